#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Configures and builds one build directory.
#   scripts/build.sh release   -> build/release (Release)
#   scripts/build.sh asan      -> build/asan (AddressSanitizer + UBSan, warnings are errors)
#   scripts/build.sh test      -> build/release with warnings as errors
#   scripts/build.sh portable  -> build/portable: the engine and its tests with the
#                                 standard-C++ platform unit (no Linux calls, no SIMD)
#   scripts/build.sh tsan      -> build/tsan: the command line and the engine's tests
#                                 under ThreadSanitizer (see scripts/stress.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-release}"
targets=()
case "$kind" in
    release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
    test)    dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release -DVISTALOOM_WERROR=ON) ;;
    asan)    dir=build/asan;    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTALOOM_SANITIZE=ON
                                       -DVISTALOOM_WERROR=ON -DVISTALOOM_BUILD_BENCH=OFF) ;;
    portable) dir=build/portable; flags=(-DCMAKE_BUILD_TYPE=Release -DVISTALOOM_PORTABLE_PLATFORM=ON
                                       -DVISTALOOM_WERROR=ON -DVISTALOOM_BUILD_BENCH=OFF)
              targets=(--target engine_tests) ;;
    tsan)    dir=build/tsan;    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTALOOM_TSAN=ON
                                       -DVISTALOOM_WERROR=ON -DVISTALOOM_BUILD_BENCH=OFF)
              targets=(--target vistaloom-cli engine_tests) ;;
    *) echo "usage: $0 release|test|asan|portable|tsan" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$root/$dir" --parallel "$(nproc)" "${targets[@]}"

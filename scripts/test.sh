#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is missing, builds, and runs every test through ctest: once
# in the Release build and once under AddressSanitizer and UBSan; then the
# engine's tests once more on the portable platform unit.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

"$root/scripts/build.sh" test
ctest --test-dir "$root/build/release" --output-on-failure --parallel "$(nproc)"

"$root/scripts/build.sh" asan
ctest --test-dir "$root/build/asan" --output-on-failure --parallel "$(nproc)"

"$root/scripts/build.sh" portable
ctest --test-dir "$root/build/portable" --output-on-failure --parallel "$(nproc)" -L engine

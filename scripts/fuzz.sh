#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UBSan
# (build/fuzz) and runs each for SECONDS (default 60), starting from a corpus
# of tiny valid files that the project makes itself plus the saved
# regression inputs (fuzz/regressions/). Findings go to build/fuzz/artifacts/;
# the script fails when any target finds a crash, leak, hang or report.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
"$root/scripts/install-deps.sh"

dir="$root/build/fuzz"
targets=(caption_render clip_decode heif_decode image_completeness image_fit motion_photo music_decode project_read)
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVISTALOOM_FUZZ=ON -DVISTALOOM_BUILD_TESTS=OFF -DVISTALOOM_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target make_fuzz_seeds "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"

seeds="$dir/seeds"
rm -rf "$seeds"
"$dir/fuzz/make_fuzz_seeds" "$seeds"
mkdir -p "$dir/artifacts"

seeds_of() {
    case "$1" in
        heif_*) echo "$seeds/heif" ;;
        image_*) echo "$seeds/image" ;;
        music_*) echo "$seeds/music" ;;
        caption_*) echo "$seeds/text" ;;
        clip_*) echo "$seeds/clip" ;;
        project_*) echo "$seeds/project" ;;
        motion_*) echo "$seeds/motion" ;;
    esac
}

failed=()
for target in "${targets[@]}"; do
    corpus="$dir/corpus/$target"
    mkdir -p "$corpus"
    echo "== fuzz_$target for ${seconds} s"
    if ! "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
            -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" \
            "$corpus" "$(seeds_of "$target")" "$root/fuzz/regressions/$target" \
            2> "$dir/$target.log"; then
        failed+=("$target")
        tail -n 60 "$dir/$target.log"
    fi
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$dir/$target.log" || true
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing found problems in: ${failed[*]} (inputs in $dir/artifacts/)" >&2
    exit 1
fi

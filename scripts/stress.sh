#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Renders under load. Makes three photos of very different sizes (13, 10
# and 1.5 megapixels) and renders them with a seed and a plan file, fitted,
# four renders at once for ROUNDS rounds, with the AddressSanitizer build's
# command line (build/asan) and with the ThreadSanitizer build's (build/tsan);
# then runs the engine's tests of its threads under ThreadSanitizer. Fails
# when a render fails or leaves no video, or on any sanitizer report.
#   scripts/stress.sh [ROUNDS] [--no-build]   (default 2 rounds)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-2}"
if [[ "${2:-}" != --no-build ]]; then
    "$root/scripts/build.sh" asan
    "$root/scripts/build.sh" tsan
fi
at_once=4

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Plasma, so that the photos are as costly to decode as real ones.
convert -size 4416x2944 -seed 1 plasma:fractal -quality 92 "$work/dragonfly.jpg"
convert -size 2736x3648 -seed 2 plasma:fractal -interlace JPEG -quality 85 "$work/wine.jpg"
convert -size 1500x1000 -seed 3 plasma:fractal "$work/freespace.jpg"

# One render: its log kept only when it fails.
render() {
    local cli="$1" name="$2" dir="$work/$2"
    mkdir -p "$dir"
    if (cd "$work" && "$cli" render --seed 42 --plan "$dir/plan.json" -o "$dir/video.mp4" \
            dragonfly.jpg wine.jpg freespace.jpg) >"$dir/log" 2>&1 &&
        [[ -s "$dir/video.mp4" && -s "$dir/plan.json" ]] &&
        ! grep -q "Sanitizer" "$dir/log"; then
        rm -rf "$dir"
    else
        echo "stress: render $name failed:" >&2
        cat "$dir/log" >&2
        return 1
    fi
}

failed=0
for build in asan tsan; do
    for ((round = 1; round <= rounds; ++round)); do
        pids=()
        for ((i = 1; i <= at_once; ++i)); do
            render "$root/build/$build/cli/vistaloom-cli" "$build-$round-$i" &
            pids+=($!)
        done
        for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    done
    echo "stress: $((rounds * at_once)) renders under $build, $at_once at once"
done

# The tests of the pool, the parallel loops, the frame streams, the plan,
# the writer and the renders, each a program of its own under the sanitizer.
ctest --test-dir "$root/build/tsan" --output-on-failure --parallel "$at_once" -L engine \
    -R '^(WorkerPool|WorkerPoolDeathTest|TaskGroup|ParallelFor|FrameStream|PrefetchQueue|SlideshowPlan|CreateVideo|Mp4Writer|ProgressWatcher|Player[A-Za-z]*)\.' \
    || failed=1
exit "$failed"

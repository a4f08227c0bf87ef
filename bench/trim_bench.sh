#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Cost of a trimmed clip by where its part lies: a 300-second 1920 × 1080
# 30 fps H.264 clip with AAC sound (a key frame every 2 s, B-frames, as a
# phone records), 3 s of it rendered alone as a slide, from its start
# (in=0 out=3) and from near its end (in=291 out=294). The clip is sought to
# its in point, picture and sound alike, so the two cost about the same.
#
# Usage: bench/trim_bench.sh [BUILD_DIR]
#   BUILD_DIR defaults to build/release and must hold cli/vistaloom-cli
#   (scripts/build.sh release). Work files go to $BENCH_DIR (default
#   /tmp/vistaloom-trim-bench) and stay for later runs; the clip is made
#   once, by FFmpeg's own tool. Each render runs three times; the best counts.
# Target: the trim at 291 s ≤ 1.5 × the trim at the start, in wall time.
# Run it on an otherwise idle machine (or under taskset, on the same cores).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/measure.sh"
bench_start trim "${1:-}"

clip="$work/clip-1080p-300s.mp4"
if [ ! -s "$clip" ]; then
    ffmpeg -hide_banner -loglevel error -y \
        -f lavfi -i "testsrc2=s=1920x1080:r=30:d=300" \
        -f lavfi -i "sine=f=440:sample_rate=48000:d=300" \
        -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p -c:a aac -b:a 128k -shortest "$clip"
fi
printf '%s\t\t\tin=0\tout=3\n' "$clip" > "$work/start.story"
printf '%s\t\t\tin=291\tout=294\n' "$clip" > "$work/end.story"

# The best wall time of three renders of a story, with its CPU time.
best_of_three() {
    local best="" line
    for _ in 1 2 3; do
        line="$(measure "$cli" render --quiet --story "$1" -o "$work/out.mp4")"
        if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN {exit !(a < b)}'; then
            best="$line"
        fi
    done
    echo "$best"
}

read -r start_wall start_cpu start_rss < <(best_of_three "$work/start.story")
read -r end_wall end_cpu end_rss < <(best_of_three "$work/end.story")
echo "3 s trimmed at 0 s:   ${start_wall} s wall, ${start_cpu} s CPU, ${start_rss} MB"
echo "3 s trimmed at 291 s: ${end_wall} s wall, ${end_cpu} s CPU, ${end_rss} MB"
awk -v e="$end_wall" -v s="$start_wall" 'BEGIN {printf "end / start wall: %.2f (target <= 1.5)\n", e / s}'

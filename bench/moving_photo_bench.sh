#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Cost of moving photos: a render of ten Motion Photos (a 1920 × 1080 JPEG
# with 3 s of 1080p 30 fps HEVC appended after Samsung's marker, played up
# to its middle) with --moving-photos, against the same ten rendered as
# stills; wall time, CPU time and peak resident memory of both.
#
# Usage: bench/moving_photo_bench.sh [BUILD_DIR]
#   BUILD_DIR defaults to build/release and must hold cli/vistaloom-cli.
#   Work files go to $BENCH_DIR (default /tmp/vistaloom-moving-bench) and
#   stay for later runs.
# Targets: moving / still wall time within bench/clip_bench.sh's clip / photo
# ratio (1.5); peak memory within a render's (bench/render_bench.sh memory: 800 MB).
# On a shared machine run it a few times, paired, and compare the CPU times.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/measure.sh"
bench_start moving "${1:-}"

video="$work/moment.mp4"
if [ ! -s "$video" ]; then
    ffmpeg -hide_banner -loglevel error -y -f lavfi \
        -i "testsrc2=s=960x540:r=30:d=3,scale=1920:1080:flags=bicubic,noise=alls=12:allf=t" \
        -c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p \
        -color_primaries bt709 -color_trc bt709 -colorspace bt709 "$video"
fi
: > "$work/ten.story"
for i in $(seq 1 10); do
    photo="$work/motion-$i.jpg"
    if [ ! -s "$photo" ]; then
        ffmpeg -hide_banner -loglevel error -y -ss "0.$i" -i "$video" -frames:v 1 -q:v 3 "$work/still-$i.jpg"
        { cat "$work/still-$i.jpg"; printf 'MotionPhoto_Data'; cat "$video"; } > "$photo"
        rm -f "$work/still-$i.jpg"
    fi
    printf '%s\n' "$photo" >> "$work/ten.story"
done

read -r still_wall still_cpu still_rss < <(measure "$cli" render --quiet --seed 1 --story "$work/ten.story" -o "$work/still.mp4")
read -r moving_wall moving_cpu moving_rss < <(measure "$cli" render --quiet --seed 1 --moving-photos --story "$work/ten.story" -o "$work/moving.mp4")
echo "ten photos as stills: ${still_wall} s wall, ${still_cpu} s CPU, peak ${still_rss} MB"
echo "ten moving photos:    ${moving_wall} s wall, ${moving_cpu} s CPU, peak ${moving_rss} MB"
awk -v m="$moving_wall" -v s="$still_wall" -v mc="$moving_cpu" -v sc="$still_cpu" \
    'BEGIN {printf "moving / still: wall %.2f, CPU %.2f (target <= 1.5)\n", m / s, mc / sc}'

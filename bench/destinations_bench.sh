#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Each destination's file against the standard one: size, SSIM against the
# lossless frames, and wall time.
#
# Usage: bench/destinations_bench.sh [BUILD_DIR]
#   BUILD_DIR defaults to build/release and must hold cli/vistaloom-cli.
#   Work files go to $BENCH_DIR (default /tmp/vistaloom-destinations-bench).
#
# The video: a minute of 20 photos (3 s each, every transition) with music,
# --seed 1. The photos are the real photographs dlib ships as examples
# (libdlib19.1, a dependency of the build), taken in turn; the music is a
# minute of tones and noise made by the ffmpeg tool.
#
# The lossless frames are the same video rendered with --frames (PNG), kept
# as libx264rgb -qp 0. SSIM is ffmpeg's ssim filter ("All") on yuv420p: the
# lossless frames are turned into BT.709 limited-range 4:2:0, the matrix our
# files are tagged with, then scaled to the destination's picture when it
# is smaller, by area averaging as the program scales them. The reference
# for the size-capped destination is FFmpeg's own libx264 "medium"
# two-pass at the video bit rate of our `small` file, from the same
# lossless frames.
#
# Wall times are paired: each destination's render runs right after the
# standard one, RUNS times (default 2), and the best of each is kept; the
# ratio is destination / standard. Goals: the capped destination's SSIM
# within 0.003 of the reference; the others at least the standard file's
# SSIM in at most half its size; every destination within 2.5 × the
# standard render's wall time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/measure.sh"
bench_start destinations "${1:-}"
runs="${RUNS:-2}"

dlib_photos "$work/photos" 20
music="$work/music.m4a"
tone_song "$music" 0.4 0.05
common=(render --quiet --seed 1 --seconds 3 --music "$music")

reference="$work/lossless.mkv"
if [ ! -s "$reference" ]; then
    rm -rf "$work/frames"
    "$cli" render --quiet --seed 1 --seconds 3 --frames "$work/frames" "${photos[@]}"
    ffmpeg -hide_banner -loglevel error -y -framerate 24 -i "$work/frames/frame-%06d.png" \
        -c:v libx264rgb -qp 0 -preset ultrafast "$reference"
    rm -rf "$work/frames"
fi

# ssim FILE: the SSIM of FILE's picture against the lossless frames at its size.
ssim() {
    local size
    size="$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$1")"
    ffmpeg -hide_banner -nostats -i "$1" -i "$reference" -lavfi \
        "[0:v]format=yuv420p[a];[1:v]scale=out_color_matrix=bt709:out_range=tv,format=yuv420p,scale=${size/x/:}:flags=area[b];[a][b]ssim" \
        -f null - 2>&1 | sed -n 's/.*All:\([0-9.]*\).*/\1/p'
}

video_rate() {
    ffprobe -v error -select_streams v:0 -show_entries stream=bit_rate -of csv=p=0 "$1"
}

# best_wall OUTPUT ARGS...: the best wall time of RUNS renders.
declare -A best
render_timed() {
    local key="$1"; shift
    local wall
    read -r wall _ _ < <(measure "$cli" "${common[@]}" "$@" "${photos[@]}")
    if [ -z "${best[$key]:-}" ] || awk -v a="$wall" -v b="${best[$key]}" 'BEGIN { exit !(a < b) }'; then
        best[$key]="$wall"
    fi
}

destinations=(instagram tiktok youtube-shorts x line small)
for name in "${destinations[@]}"; do
    for _ in $(seq 1 "$runs"); do
        render_timed "standard-before-$name" -o "$work/standard.mp4"
        render_timed "$name" --destination "$name" -o "$work/$name.mp4"
    done
done

standard_size="$(stat -c %s "$work/standard.mp4")"
standard_ssim="$(ssim "$work/standard.mp4")"
printf "%-16s %10s %8s %9s %7s %8s\n" destination bytes "× std" picture SSIM "time ×"
printf "%-16s %10d %8s %9s %7s %8s\n" standard "$standard_size" 1.00 \
    "$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$work/standard.mp4")" \
    "$standard_ssim" 1.00
for name in "${destinations[@]}"; do
    file="$work/$name.mp4"
    size="$(stat -c %s "$file")"
    printf "%-16s %10d %8.2f %9s %7s %8.2f\n" "$name" "$size" \
        "$(awk -v a="$size" -v b="$standard_size" 'BEGIN { print a / b }')" \
        "$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$file")" \
        "$(ssim "$file")" \
        "$(awk -v a="${best[$name]}" -v b="${best[standard-before-$name]}" 'BEGIN { print a / b }')"
done

# FFmpeg's own libx264 medium two-pass at the size of our `small` file.
rate="$(video_rate "$work/small.mp4")"
size="$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$work/small.mp4")"
medium="$work/medium-two-pass.mp4"
for pass in 1 2; do
    output="$medium"; [ "$pass" = 1 ] && output=/dev/null
    (cd "$work" && ffmpeg -hide_banner -loglevel error -y -i "$reference" \
        -vf "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p,scale=${size/x/:}:flags=area" \
        -c:v libx264 -preset medium -b:v "$rate" -pass "$pass" -passlogfile "$work/medium" \
        -threads 4 -f mp4 "$output")
done
printf "%-16s %10d %8s %9s %7s %8s\n" "medium 2-pass" "$(stat -c %s "$medium")" "-" "$size" "$(ssim "$medium")" "-"
echo "(video bit rate of small: $rate bit/s; best of $runs paired runs each; times × are destination / standard)"

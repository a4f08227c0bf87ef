#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Choosing from a camera roll: speed against a render, and peak memory.
#
# Usage: bench/pick_bench.sh [speed|memory|heic|all] [BUILD_DIR]
#   BUILD_DIR defaults to build/release and must hold cli/vistaloom-cli (and,
#   for heic, bench/make_heic_roll).
#   Work files go to $BENCH_DIR (default /tmp/vistaloom-pick-bench) and stay
#   for later runs.
#
# speed:  makes 200 photo-like JPEGs of 6, 12 and 13 megapixels (3000 × 2000,
#         4000 × 3000, 4160 × 3120 in turn), then times, in turn three times
#         each, `vistaloom-cli pick --count 50` over the 200 and
#         `vistaloom-cli render --seconds 3` of 50 of them. Target: pick ≤ 0.5 ×
#         render.
# memory: peak resident memory of `pick` over 5000 small (640 × 480) JPEGs,
#         on two cores (taskset -c 0,1) and on all. Target ≤ 300 MB.
# heic:   the same over 175 iPhone-like HEIC photos of 12 megapixels
#         (make_heic_roll: grids of 8 × 6 HEVC tiles of 512 pixels, a quarter
#         shot upright; a third with a 320 × 240 thumbnail, a third with a
#         160-pixel one, a third without; EXIF times with their offset), on
#         two, four and eight cores and on all, with the wall time. Target
#         ≤ 650 MB on each.
set -euo pipefail

mode="${1:-all}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/measure.sh"
bench_start pick "${2:-}"
large_dir="$work/roll-200"
small_dir="$work/roll-5000"
heic_dir="$work/roll-heic-175"

# Gradients with a blotchy texture, like detail in a photo, at quality ~90.
make_large() {
    mkdir -p "$large_dir"
    # Four at a time: ffmpeg's filters here run on one thread.
    seq 1 200 | xargs -P 4 -I{} bash -c '
        i={}; file="$0/photo-$(printf %03d "$i").jpg"
        [ -s "$file" ] && exit 0
        sizes=(3000:2000 4000:3000 4160:3120); size="${sizes[$((i % 3))]}"
        w="${size%:*}"; h="${size#*:}"
        ffmpeg -hide_banner -loglevel error -y -f lavfi \
            -i "gradients=s=$((w / 4))x$((h / 4)):seed=$i:nb_colors=6:type=radial,noise=alls=30:allf=u,scale=$w:$h:flags=bicubic" \
            -frames:v 1 -q:v 5 "$file"' "$large_dir"
}

# 5000 frames of moving gradients, each a photo of its own.
make_small() {
    mkdir -p "$small_dir"
    [ -s "$small_dir/photo-5000.jpg" ] && return
    ffmpeg -hide_banner -loglevel error -y -f lavfi \
        -i "gradients=s=640x480:seed=7:nb_colors=6:speed=0.05,noise=alls=20:allf=t" \
        -frames:v 5000 -q:v 5 -start_number 1 "$small_dir/photo-%04d.jpg"
}

speed() {
    make_large
    local story="$work/story.tsv" video="$work/render.mp4"
    local photos50
    photos50=$(ls "$large_dir"/photo-*.jpg | head -n 50)
    for run in 1 2 3; do
        read -r pick_wall pick_cpu pick_rss < <(measure "$cli" pick --quiet --count 50 -o "$story" "$large_dir")
        # shellcheck disable=SC2086
        read -r render_wall render_cpu render_rss < <(measure "$cli" render --quiet --seconds 3 --seed 1 -o "$video" $photos50)
        awk -v r="$run" -v pw="$pick_wall" -v pc="$pick_cpu" -v pr="$pick_rss" -v rw="$render_wall" -v rc="$render_cpu" -v rr="$render_rss" \
            'BEGIN {printf "run %d: pick 200 photos %.2f s (CPU %.2f s, %d MB); render 50 %.2f s (CPU %.2f s, %d MB); pick / render %.2f (target <= 0.5)\n", r, pw, pc, pr, rw, rc, rr, pw / rw}'
    done
}

# 175 HEIC photos, their tiles coded by libheif's encoder (about five
# minutes on 15 cores the first time).
make_heic() {
    [ -x "$build/bench/make_heic_roll" ] || { echo "no $build/bench/make_heic_roll: build it first" >&2; exit 2; }
    "$build/bench/make_heic_roll" "$heic_dir" 175
}

# pick_peak WHAT TARGET FOLDER [CORES...]: pick over FOLDER on each set of
# cores (taskset's list, or all), two and all when none are given.
pick_peak() {
    local what="$1" target="$2" folder="$3"
    shift 3
    local sets=("$@")
    [ ${#sets[@]} -gt 0 ] || sets=("0,1" "all")
    for cores in "${sets[@]}"; do
        local pin=()
        [ "$cores" = all ] || pin=(taskset -c "$cores")
        read -r wall cpu rss < <(measure "${pin[@]}" "$cli" pick --quiet --count 50 -o "$work/story.tsv" "$folder")
        echo "pick $what, cores $cores: ${wall} s (CPU ${cpu} s), peak ${rss} MB (target <= $target)"
    done
}

memory() {
    make_small
    pick_peak "5000 photos" 300 "$small_dir"
}

heic() {
    make_heic
    pick_peak "175 HEIC photos" 650 "$heic_dir" "0,1" "0-3" "0-7" "all"
}

case "$mode" in
    speed) speed ;;
    memory) memory ;;
    heic) heic ;;
    all) speed; memory; heic ;;
    *) echo "usage: $0 [speed|memory|heic|all] [BUILD_DIR]" >&2; exit 2 ;;
esac

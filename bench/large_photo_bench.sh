#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Cost of a 200-megapixel phone photo (16320 × 12240 JPEG): wall time and
# peak resident memory (/usr/bin/time -v) of `vistaloom-cli still` in both
# fitting modes, landscape and portrait, and what decoding it at a reduced
# size changes in the fitted frame against a full decode.
#
# Usage: bench/large_photo_bench.sh [BUILD_DIR]
#   BUILD_DIR defaults to build/release and must hold cli/vistaloom-cli and
#   bench/vistaloom_bench (scripts/build.sh release). The photos go to
#   $BENCH_DIR (default /tmp/vistaloom-large-photo-bench) and stay for later
#   runs. Target: at most 1.2 GB peak and a few seconds per still.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/measure.sh"
bench_start large-photo "${1:-}"
bench="$build/bench/vistaloom_bench"

# Photo-like: a fractal scene (hard edges, smooth gradients, fine detail)
# drawn at a quarter of the size and enlarged, as a lens softens a 200 MP
# sensor's picture, then grain at full size like the sensor's noise.
make_photo() {
    local file="$1" size="$2"
    [ -s "$file" ] && return
    local quarter="$(( ${size%x*} / 4 ))x$(( ${size#*x} / 4 ))"
    ffmpeg -hide_banner -loglevel error -y -f lavfi \
        -i "mandelbrot=s=$quarter:maxiter=300:start_scale=0.8:end_scale=0.8:start_x=-0.7436:start_y=0.1318:inner=period,format=rgb24,scale=${size/x/:}:flags=bicubic,noise=alls=20:allf=u,format=yuvj420p" \
        -frames:v 1 -q:v 3 -threads 1 "$file"
}

make_photo "$work/landscape-200mp.jpg" 16320x12240
make_photo "$work/portrait-200mp.jpg" 12240x16320
for photo in landscape portrait; do
    for mode in fit fill; do
        read -r wall cpu rss < <(measure "$cli" still --resize "$mode" "$work/$photo-200mp.jpg" "$work/$photo-$mode.png")
        echo "still $photo 200 MP, $mode: ${wall} s wall, ${cpu} s CPU, peak ${rss} MB (target <= 1200 MB)"
    done
done

if [ -x "$bench" ]; then
    for photo in landscape portrait; do
        echo "reduced against full decode, $photo:"
        VISTALOOM_LARGE_PHOTO="$work/$photo-200mp.jpg" "$bench" \
            --benchmark_filter='BM_ReducedDecodeDifference' 2>/dev/null | grep -E '^BM_'
    done
fi

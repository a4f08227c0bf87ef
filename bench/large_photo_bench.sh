#!/usr/bin/env bash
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
build="${1:-$root/build/release}"
cli="$build/cli/vistaloom-cli"
bench="$build/bench/vistaloom_bench"
work="${BENCH_DIR:-/tmp/vistaloom-large-photo-bench}"
[ -x "$cli" ] || { echo "no $cli: build it first (scripts/build.sh release)" >&2; exit 2; }
mkdir -p "$work"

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

# Prints "<wall seconds> <CPU seconds> <peak RSS in MB>" of a command. CPU
# time (user + system) is the fairer figure on a machine shared with other
# work; wall time is the target's measure on an idle one.
measure() {
    local log
    log="$(mktemp)"
    /usr/bin/time -v -o "$log" "$@" >/dev/null
    awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); wall = (n == 3) ? t[1]*3600 + t[2]*60 + t[3] : t[1]*60 + t[2]}
                /User time|System time/ {cpu += $2}
                /Maximum resident set size/ {rss = $2 / 1024}
                END {printf "%.2f %.2f %.0f\n", wall, cpu, rss}' "$log"
    rm -f "$log"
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

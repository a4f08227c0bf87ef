#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Cost of a phone clip in the video: a 10-second 3840 × 2160 30 fps HEVC
# clip (10-bit, as phones record) between two photos, against the same
# render with a 3840 × 2160 photo held 10 s in its place; and the peak
# resident memory of a render of ten such clips.
#
# `hlg` does both with the clip a phone records in HDR instead: BT.2020 HLG,
# stored sideways with a display matrix, so it fills the portrait canvas
# (the tone mapping's work and buffers at their largest).
#
# `transcode` renders the clip alone against the ffmpeg tool's own
# transcode of it to the canvas (fitted, padded, 24 fps, libx264 ultrafast on
# four threads, as the video's encoder), pinned to two cores and on all:
# the clip's cost beside what decoding and encoding it costs anyway.
# Targets: ≤ 1.0 × pinned to two, ≤ 1.2 × on all cores.
#
# Usage: bench/clip_bench.sh [speed|memory|hlg|transcode|all] [BUILD_DIR]
#   BUILD_DIR defaults to build/release and must hold cli/vistaloom-cli
#   (scripts/build.sh release). Work files go to $BENCH_DIR (default
#   /tmp/vistaloom-clip-bench) and stay for later runs.
# Targets: clip render ≤ 1.5 × the photo render's wall time; ten clips ≤ 900 MB.
# Run it on an otherwise idle machine; run it a few times and keep the best.
set -euo pipefail

mode="${1:-all}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/measure.sh"
bench_start clip "${2:-}"

# A moving, textured picture (so the decoder has real work), HEVC Main 10.
clip="$work/clip-4k.mp4"
if [ ! -s "$clip" ]; then
    ffmpeg -hide_banner -loglevel error -y -f lavfi \
        -i "testsrc2=s=960x540:r=30:d=10,scale=3840:2160:flags=bicubic,noise=alls=12:allf=t" \
        -c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p10le \
        -color_primaries bt709 -color_trc bt709 -colorspace bt709 "$clip"
fi
# The same picture in HLG (BT.2408's reference white at SDR white), turned.
hlg="$work/clip-4k-hlg-portrait.mp4"
if [ "$mode" = hlg ] && [ ! -s "$hlg" ]; then
    ffmpeg -hide_banner -loglevel error -y -f lavfi \
        -i "testsrc2=s=960x540:r=30:d=10,scale=3840:2160:flags=bicubic,noise=alls=12:allf=t" \
        -vf "format=gbrp,zscale=tin=iec61966-2-1:pin=709:min=gbr:rin=full:t=arib-std-b67:p=2020:m=2020_ncl:r=limited:npl=203,format=yuv420p10le" \
        -c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p10le \
        -color_primaries bt2020 -color_trc arib-std-b67 -colorspace bt2020nc "$work/hlg-landscape.mp4"
    # The rotation becomes a display matrix only when the stream is copied.
    ffmpeg -hide_banner -loglevel error -y -i "$work/hlg-landscape.mp4" -c copy -metadata:s:v:0 rotate=90 "$hlg"
    rm -f "$work/hlg-landscape.mp4"
fi
photo="$work/photo-4k.jpg"
[ -s "$photo" ] || ffmpeg -hide_banner -loglevel error -y -i "$clip" -frames:v 1 -q:v 3 "$photo"
printf '%s\t3\n%s\t10\n%s\t3\n' "$photo" "$photo" "$photo" > "$work/photo.story"
printf '%s\t3\n%s\n%s\t3\n' "$photo" "$clip" "$photo" > "$work/clip.story"
: > "$work/ten-clips.story"
for _ in $(seq 1 10); do printf '%s\n' "$clip" >> "$work/ten-clips.story"; done

printf '%s\t3\n%s\n%s\t3\n' "$photo" "$hlg" "$photo" > "$work/hlg.story"
: > "$work/ten-hlg.story"
for _ in $(seq 1 10); do printf '%s\n' "$hlg" >> "$work/ten-hlg.story"; done

if [ "$mode" = speed ] || [ "$mode" = all ]; then
    read -r photo_wall photo_cpu photo_rss < <(measure "$cli" render --quiet --story "$work/photo.story" -o "$work/photo.mp4")
    read -r clip_wall clip_cpu clip_rss < <(measure "$cli" render --quiet --story "$work/clip.story" -o "$work/clip.mp4")
    echo "photo held 10 s: ${photo_wall} s wall, ${photo_cpu} s CPU, ${photo_rss} MB"
    echo "10 s 4K HEVC clip: ${clip_wall} s wall, ${clip_cpu} s CPU, ${clip_rss} MB"
    awk -v c="$clip_wall" -v p="$photo_wall" 'BEGIN {printf "clip / photo wall: %.2f (target <= 1.5)\n", c / p}'
fi
if [ "$mode" = memory ] || [ "$mode" = all ]; then
    read -r wall cpu rss < <(measure "$cli" render --quiet --story "$work/ten-clips.story" -o "$work/ten.mp4")
    echo "ten 10 s 4K HEVC clips: ${wall} s wall, ${cpu} s CPU, peak ${rss} MB (target <= 900)"
fi
if [ "$mode" = transcode ]; then
    for cores in "0,1" "0-$(($(nproc) - 1))"; do
        read -r clip_wall clip_cpu clip_rss < <(measure taskset -c "$cores" "$cli" render --quiet --seed 1 -o "$work/alone.mp4" "$clip")
        read -r ff_wall ff_cpu ff_rss < <(measure taskset -c "$cores" ffmpeg -hide_banner -loglevel error -y -i "$clip" \
            -vf "scale=1080:608:flags=bilinear,pad=1080:1920:0:656,fps=24,format=yuv420p" \
            -c:v libx264 -preset ultrafast -threads 4 -an "$work/transcode.mp4")
        awk -v c="$cores" -v a="$clip_wall" -v f="$ff_wall" -v ar="$clip_rss" -v fr="$ff_rss" 'BEGIN {
            printf "10 s 4K HEVC clip alone on cores %s: %.2f s (%d MB) against the transcode %.2f s (%d MB): %.2f x\n", c, a, ar, f, fr, a / f }'
    done
fi
if [ "$mode" = hlg ]; then
    read -r photo_wall photo_cpu photo_rss < <(measure "$cli" render --quiet --story "$work/photo.story" -o "$work/photo.mp4")
    read -r clip_wall clip_cpu clip_rss < <(measure "$cli" render --quiet --story "$work/hlg.story" -o "$work/hlg.mp4")
    echo "photo held 10 s: ${photo_wall} s wall, ${photo_cpu} s CPU, ${photo_rss} MB"
    echo "10 s 4K HLG portrait clip: ${clip_wall} s wall, ${clip_cpu} s CPU, ${clip_rss} MB"
    awk -v c="$clip_wall" -v p="$photo_wall" 'BEGIN {printf "clip / photo wall: %.2f\n", c / p}'
    read -r wall cpu rss < <(measure "$cli" render --quiet --story "$work/ten-hlg.story" -o "$work/ten-hlg.mp4")
    echo "ten 10 s 4K HLG portrait clips: ${wall} s wall, ${cpu} s CPU, peak ${rss} MB"
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What bringing the sound to a loudness costs a render: a minute of 20
# photos (3 s each, every transition) with music, --loudness -14 against
# --loudness off, in pairs, RUNS times each (default 5), and the median of
# each's wall and CPU time, with their ratio. Two songs: a plain one whose
# raised peaks stay far under the ceiling (one gain, no limiter: the two
# passes alone), and a loud clipped master whose peaks the limiter takes
# and the encoder's check measures. Goal: the plain song within 1.05 ×.
#
# Usage: bench/loudness_bench.sh [BUILD_DIR]
#   BUILD_DIR defaults to build/release and must hold cli/vistaloom-cli.
#   Work files go to $BENCH_DIR (default /tmp/vistaloom-loudness-bench).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/measure.sh"
bench_start loudness "${1:-}"
runs="${RUNS:-5}"

dlib_photos "$work/photos" 20
plain="$work/plain.m4a"
tone_song "$plain" 0.1 0.02
loud="$work/loud.m4a"
[ -s "$loud" ] || ffmpeg -hide_banner -loglevel error -y -f lavfi \
    -i "aevalsrc='1.6*(0.7*sin(2*PI*55*t)*exp(-6*mod(t,0.5))+0.3*sin(2*PI*3000*t)*exp(-20*mod(t,0.25)))':d=60:s=44100" \
    -ac 2 -c:a aac "$loud"

for song in "$plain" "$loud"; do
    walls_on=(); walls_off=(); cpus_on=(); cpus_off=()
    for _ in $(seq "$runs"); do
        read -r wall cpu _ < <(measure "$cli" render --quiet --seed 1 --seconds 3 --music "$song" \
            --loudness off -o "$work/off.mp4" "${photos[@]}")
        walls_off+=("$wall"); cpus_off+=("$cpu")
        read -r wall cpu _ < <(measure "$cli" render --quiet --seed 1 --seconds 3 --music "$song" \
            --loudness -14 -o "$work/on.mp4" "${photos[@]}")
        walls_on+=("$wall"); cpus_on+=("$cpu")
    done
    off_wall="$(printf '%s\n' "${walls_off[@]}" | median)"; on_wall="$(printf '%s\n' "${walls_on[@]}" | median)"
    off_cpu="$(printf '%s\n' "${cpus_off[@]}" | median)"; on_cpu="$(printf '%s\n' "${cpus_on[@]}" | median)"
    printf '%s: wall %.2f s off, %.2f s on (%.3f ×); CPU %.2f s off, %.2f s on (%.3f ×)\n' \
        "$(basename "$song")" "$off_wall" "$on_wall" "$(echo "$on_wall / $off_wall" | bc -l)" \
        "$off_cpu" "$on_cpu" "$(echo "$on_cpu / $off_cpu" | bc -l)"
done

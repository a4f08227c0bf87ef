# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the benchmark scripts.
#
# measure COMMAND...: runs the command with its output discarded and prints
# "<wall seconds> <CPU seconds> <peak RSS in MB>" read from /usr/bin/time -v.
# CPU time (user + system) is the fairer figure on a machine shared with other
# work; wall time is the targets' measure on an idle one.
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

# need_cli BUILD_DIR: stops the script (exit 2) with a hint when BUILD_DIR
# holds no vistaloom-cli to measure.
need_cli() {
    [ -x "$1/cli/vistaloom-cli" ] || { echo "no $1/cli/vistaloom-cli: build it first (scripts/build.sh release)" >&2; exit 2; }
}

# bench_start NAME [BUILD_DIR]: the build measured (BUILD_DIR, else the
# release build) and its vistaloom-cli, in `build` and `cli`, and the
# benchmark's own folder made (BENCH_DIR, else /tmp/vistaloom-NAME-bench), in
# `work`. Wants `root`, the checkout, set before.
bench_start() {
    build="${2:-$root/build/release}"
    need_cli "$build"
    cli="$build/cli/vistaloom-cli"
    work="${BENCH_DIR:-/tmp/vistaloom-$1-bench}"
    mkdir -p "$work"
}

# median: the median of the numbers read, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# tone_song FILE VOLUME NOISE: a minute of a 330 Hz tone at VOLUME over
# white noise of amplitude NOISE, as stereo AAC in FILE, made once.
tone_song() {
    [ -s "$1" ] || ffmpeg -hide_banner -loglevel error -y -f lavfi \
        -i "sine=frequency=330:duration=60,volume=$2[a];anoisesrc=d=60:a=$3[b];[a][b]amix" \
        -ac 2 -c:a aac "$1"
}

# dlib_photos DIR COUNT: COUNT real photographs in DIR (photo-00.jpg, ...),
# the ones dlib ships as examples (libdlib19.1, a dependency of the build)
# taken in turn, copied once; their paths in the array `photos`.
dlib_photos() {
    local examples=/usr/share/doc/libdlib19.1/examples
    local sources
    mapfile -t sources < <(ls "$examples"/faces/*.jpg "$examples"/*.jpg)
    mkdir -p "$1"
    photos=()
    for i in $(seq 0 $(($2 - 1))); do
        local photo
        photo="$1/photo-$(printf %02d "$i").jpg"
        [ -s "$photo" ] || cp "${sources[i % ${#sources[@]}]}" "$photo"
        photos+=("$photo")
    done
}

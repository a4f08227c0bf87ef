#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Whole-generation speed against the encoder's own limit, and peak memory.
#
# Usage: bench/render_bench.sh [speed|phases|memory|faces|captions|views|mix|large|all] [BUILD_DIR]
#   BUILD_DIR defaults to build/release and must hold cli/vistaloom-cli
#   (scripts/build.sh release). Work files go to $BENCH_DIR (default
#   /tmp/vistaloom-render-bench) and stay for later runs.
#
# speed:  makes 20 photo-like 4000 × 3000 JPEGs, times
#         `vistaloom-cli render --seconds 3` on them (1440 frames), then times
#         the ffmpeg tool encoding 1440 raw 1080 × 1920 rgb24 frames with the
#         same encoder settings (libx264, preset ultrafast with deblocking,
#         4 threads, yuv420p). The raw frames are 3 seconds of our own video (a
#         transition and a zoom) played in a loop, read from memory, so both
#         encode comparable pictures. Target: render ≤ 1.3 × encode.
# phases: the time from the start to "placing pictures" (all 50 12-megapixel
#         photos loaded and fitted) and from "writing 0%" to "done" (writing),
#         read off the progress line of a render of 50 photos at 3 seconds; the
#         most threads the process had in each of those phases (sampled every
#         5 ms, the encoder's own included); and the writing progress every
#         report showed, to see it climb.
# memory: peak resident memory (/usr/bin/time -v) of a render of 50
#         12-megapixel JPEGs at 3 and at 15 seconds per image. Target ≤ 650 MB.
# faces:  a render of 50 photos (fill, 3 seconds) with --framing faces
#         against --framing center, in turn: wall time and peak memory. Twice:
#         on the photos above, which show no face, so every one takes both
#         detection passes (the slowest case), and on the same photos with a
#         portrait pasted on each at phone-photo scale (a face about 430
#         pixels across, found by the first pass: the usual case). The
#         portrait is python-matplotlib-data's. Targets: ≤ 1.15 × the wall
#         time, ≤ +80 MB peak.
#
# captions: a render of the 50 photos (3 seconds) from a story file that
#         gives every photo a caption (one to three lines, Japanese, Latin and
#         an emoji, two of them long enough to shrink and end in "…"), with
#         --date-stamp, against the same story without captions and without
#         --date-stamp, in turn: wall time, CPU time and peak memory. The
#         photos are copies of those above with an EXIF block naming the
#         day each was taken, so every one gets its date drawn too.
#         Targets: ≤ 1.05 × the wall time, ≤ +50 MB peak.
#
# views:  a render of the 50 photos (3 seconds) from a story file that gives
#         every slide a view path (pans across at 1.2× and 1.5×, zooms in to a
#         point, zooms out, a crop that stands still), against the same story
#         without them, whose slides zoom as the random choice makes them
#         (in, out or none), in turn, both filling the canvas (--resize fill:
#         a view shows its crop of the photo whatever the resizing, so fit's
#         blurred bands, cheap to encode, would not compare): wall time, CPU
#         time and peak memory. Target: ≤ 1.15 × the wall time.
# mix:    50 photos of mixed sizes and kinds, made with ImageMagick (a
#         plasma with noise drawn at a quarter of the size and enlarged):
#         ten each of 13 MP (4416 × 2944), 10 MP (3872 × 2592) and 6 MP
#         (3000 × 2000) JPEGs, 1.5 MP (1500 × 1000) JPEGs and 4096 × 4096
#         WebPs, in turn, 3 s each (3,600 frames). On 2, 4 and 8 cores and on
#         all (taskset), $MIX_RUNS runs each (default 3), medians: the peak
#         resident memory, the loading (start to "placing pictures"), the
#         writing ("writing 0%" to done) and their ratio, the percent the
#         writing showed halfway through its time. Then the encoder's limit:
#         the render's own frames decoded once to raw YUV 4:2:0 (the first
#         600, looped to 3,600, in /dev/shm) and encoded by the ffmpeg tool
#         with libx264 as the render's encoder is set (ultrafast, deblocking
#         on, 4 threads): its wall time against the render's, on the same
#         cores. Targets: peak ≤ 650 MB at every core count; loading ≤ 0.15
#         of the writing on all cores; the render ≤ 1.15 × the encoder on all
#         cores, ≤ 1.5 × on two.
# large:  peak resident memory of 50 photos of 50 MP (8160 × 6120 JPEGs) and
#         of 49 of the mix with one of 200 MP (16320 × 12240), on 2 cores
#         and on all. Target ≤ 650 MB.
#
# Run it on an otherwise idle machine; run it a few times and keep the best.
set -euo pipefail

mode="${1:-all}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/measure.sh"
bench_start render "${2:-}"
raw_dir="/dev/shm"
photo_dir="$work/photos-textured"
portrait_dir="$work/photos-with-a-face"
dated_dir="$work/photos-dated"
mkdir -p "$photo_dir"

# Photo-like JPEGs, 4000 × 3000 (12 megapixels), about 6.5 MB each at
# quality ~90: colour gradients with a blotchy texture (noise drawn at a
# quarter of the size and enlarged), like detail in a photo.
make_photos() {
    local count="$1"
    for i in $(seq 1 "$count"); do
        local file="$photo_dir/photo-$(printf %02d "$i").jpg"
        [ -s "$file" ] && continue
        ffmpeg -hide_banner -loglevel error -y -f lavfi \
            -i "gradients=s=1000x750:seed=$i:nb_colors=6:type=radial,noise=alls=30:allf=u,scale=4000:3000:flags=bicubic" \
            -frames:v 1 -q:v 5 "$file"
    done
}

photos() { ls "$photo_dir"/photo-*.jpg | head -n "$1"; }

speed() {
    make_photos 20
    local output="$work/render.mp4"
    read -r render_wall render_cpu render_rss < <(measure "$cli" render --quiet --seconds 3 --seed 1 -o "$output" $(photos 20))
    local frames=1440
    # Three seconds of our own video as raw frames, looped to the same count.
    local raw="$raw_dir/vistaloom-bench-frames.rgb"
    ffmpeg -hide_banner -loglevel error -y -ss 2.5 -i "$output" -frames:v 72 -f rawvideo -pix_fmt rgb24 "$raw"
    read -r encode_wall encode_cpu encode_rss < <(measure ffmpeg -hide_banner -loglevel error -y \
        -stream_loop -1 -f rawvideo -pix_fmt rgb24 -s 1080x1920 -r 24 -i "$raw" -frames:v "$frames" \
        -c:v libx264 -preset ultrafast -deblock 0:0 -threads 4 -pix_fmt yuv420p "$work/encode-only.mp4")
    rm -f "$raw"
    echo "render 20 photos x 3 s ($frames frames): ${render_wall} s wall, ${render_cpu} s CPU, peak ${render_rss} MB"
    echo "ffmpeg encode of $frames raw frames:        ${encode_wall} s wall, ${encode_cpu} s CPU, peak ${encode_rss} MB"
    awk -v r="$render_wall" -v e="$encode_wall" -v rc="$render_cpu" -v ec="$encode_cpu" \
        'BEGIN { printf "ratio render / encode: %.2f wall (target <= 1.30), %.2f CPU\n", r / e, rc / ec }'
}

# Prints each progress report of a render with the seconds since its start
# at which it was shown,
# and between them "threads N": the render's thread count, sampled from
# /proc every 5 ms; at the end "peak N", its peak resident memory in kB.
timed_reports() {
    perl -MTime::HiRes=time -e '
        my $pid = open(my $in, "-|", "sh", "-c", q{exec "$0" "$@" 2>&1 >/dev/null}, @ARGV) or die "$!";
        # A line is timed when it begins to arrive: a progress line ends
        # only with the carriage return that starts the next one.
        my ($start, $buffer, $peak, $began) = (time, "", 0, undef);
        while (1) {
            my $ready = "";
            vec($ready, fileno($in), 1) = 1;
            if (select($ready, undef, undef, 0.005) > 0) {
                my $read = sysread($in, my $chunk, 4096);
                next if !defined $read && $!{EINTR};
                last unless $read;
                $buffer .= $chunk;
                while ($buffer =~ s/^([^\r\n]*)[\r\n]//) {
                    my $line = $1;
                    $line =~ s/\s+$//;
                    printf "%.2f %s\n", $began // (time - $start), $line if length $line;
                    undef $began;
                }
                $began = time - $start if length $buffer && !defined $began;
            }
            if (open(my $status, "<", "/proc/$pid/status")) {
                while (<$status>) {
                    printf "%.2f threads %d\n", time - $start, $1 if /^Threads:\s+(\d+)/;
                    $peak = $1 if /^VmHWM:\s+(\d+)/;
                }
            }
        }
        close $in;
        printf "peak %d\n", $peak;' "$cli" render --seconds 3 --seed 1 -o "$work/phases.mp4" "$@"
}

phases() {
    make_photos 50
    local log="$work/phases.log"
    timed_reports $(photos 50) > "$log"
    awk '
        / threads / { if (writing) write_peak = ($3 > write_peak ? $3 : write_peak); else if (!loaded) load_peak = ($3 > load_peak ? $3 : load_peak); next }
        /% placing pictures$/ && !loaded { loaded = $1 }
        /% writing [0-9]+%$/ && !writing { writing = $1 }
        /% done$/ { done = $1 }
        /% writing [0-9]+%$/ { shown = shown " " $(NF) }
        END {
            printf "render 50 photos x 3 s: loaded in %.2f s, written in %.2f s (writing 0 %% to done), %.2f s in all\n", loaded, done - writing, done
            printf "threads at most: %d while loading, %d while writing\n", load_peak, write_peak
            printf "writing progress shown:%s\n", shown
        }' "$log"
}

memory() {
    make_photos 50
    for seconds in 3 15; do
        read -r wall cpu rss < <(measure "$cli" render --quiet --seconds "$seconds" --seed 1 -o "$work/memory-$seconds.mp4" $(photos 50))
        echo "render 50 photos x $seconds s: peak ${rss} MB (target <= 650), ${wall} s"
    done
}

# The 50 photos with the portrait pasted on each, right of the middle.
make_portrait_photos() {
    make_photos 50
    local portrait=/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg
    mkdir -p "$portrait_dir"
    for photo in $(photos 50); do
        local file="$portrait_dir/$(basename "$photo")"
        [ -s "$file" ] && continue
        ffmpeg -hide_banner -loglevel error -y -i "$photo" -i "$portrait" \
            -filter_complex "[1]scale=1024:1200[face];[0][face]overlay=2400:600" \
            -frames:v 1 -q:v 5 "$file"
    done
}

faces() {
    make_portrait_photos
    local runs="${FACES_RUNS:-3}"
    for set in "$photo_dir" "$portrait_dir"; do
        for run in $(seq 1 "$runs"); do
            for framing in center faces; do
                read -r wall cpu rss < <(measure "$cli" render --quiet --seconds 3 --seed 1 --resize fill \
                    --framing "$framing" -o "$work/faces-$framing.mp4" $(ls "$set"/photo-*.jpg | head -n 50))
                echo "$(basename "$set"), run $run: render 50 photos x 3 s, --framing $framing: ${wall} s wall, ${cpu} s CPU, peak ${rss} MB"
            done
        done
    done
}

# The 50 photos, each with an EXIF block (APP1 after the JPEG's start)
# whose DateTimeOriginal is a day of April 2023: a little-endian TIFF
# header, a first directory pointing to the Exif directory, and that one
# holding the date.
make_dated_photos() {
    make_photos 50
    mkdir -p "$dated_dir"
    local i=0
    for photo in $(photos 50); do
        i=$((i + 1))
        local file="$dated_dir/$(basename "$photo")"
        [ -s "$file" ] && continue
        perl -e '
            my ($in, $out, $day) = @ARGV;
            open(my $f, "<:raw", $in) or die "$in: $!";
            local $/; my $jpeg = <$f>;
            my $date = sprintf("2023:04:%02d 10:20:30\0", $day);
            my $tiff = "II" . pack("v V", 42, 8)
                . pack("v v v V V V", 1, 0x8769, 4, 1, 26, 0)
                . pack("v v v V V V", 1, 0x9003, 2, length($date), 44, 0) . $date;
            my $payload = "Exif\0\0" . $tiff;
            open(my $o, ">:raw", $out) or die "$out: $!";
            print $o substr($jpeg, 0, 2), "\xFF\xE1", pack("n", length($payload) + 2), $payload,
                substr($jpeg, 2);
        ' "$photo" "$file" $((1 + (i - 1) % 30))
    done
}

# A story of the 50 dated photos, each with a caption or none.
write_story() {
    local with_captions="$1" file="$2" i=0
    : > "$file"
    for photo in $(ls "$dated_dir"/photo-*.jpg | head -n 50); do
        i=$((i + 1))
        local caption=""
        if [ "$with_captions" = yes ]; then
            case $((i % 5)) in
                0) caption="京都にて" ;;
                1) caption="夏休みの思い出\\n海がきれいだった！" ;;
                2) caption="Good morning, 東京 🌸" ;;
                3) caption="友だちと行った初めての旅行。駅からずっと歩いて、やっと着いた山の上の小さな神社で、みんなで写真を撮りました。帰りの電車では全員が眠ってしまい、気がつけば終点でした。" ;;
                4) caption="2024 Osaka → Kobe\\n一日目\\nたこ焼き🐙" ;;
            esac
        fi
        printf '%s\t\t%s\n' "$photo" "$caption" >> "$file"
    done
}

captions() {
    make_dated_photos
    local runs="${CAPTION_RUNS:-3}"
    write_story yes "$work/captions.tsv"
    write_story no "$work/no-captions.tsv"
    for run in $(seq 1 "$runs"); do
        for story in no-captions captions; do
            read -r wall cpu rss < <(measure "$cli" render --quiet --seconds 3 --seed 1 \
                $([ "$story" = captions ] && echo --date-stamp) --story "$work/$story.tsv" -o "$work/$story.mp4")
            echo "run $run: render 50 photos x 3 s, $story: ${wall} s wall, ${cpu} s CPU, peak ${rss} MB"
        done
    done
}

# A story of the 50 photos, each with a view path or none.
write_view_story() {
    local with_views="$1" file="$2" i=0
    # A pan across, a zoom in to a point, a zoom out, a pan down and across,
    # and a crop that stands still ("no zoom on this one").
    local starts=(0.3,0.5,1.2 0.5,0.5,1 0.4,0.6,2 0.35,0.35,1.5 0.6,0.45,1.4)
    local ends=(0.7,0.5,1.2 0.6,0.4,1.8 0.5,0.5,1 0.65,0.6,1.5 "")
    : > "$file"
    for photo in $(photos 50); do
        if [ "$with_views" = yes ] && [ -n "${ends[$((i % 5))]}" ]; then
            printf '%s\t\t\tfrom=%s\tto=%s\n' "$photo" "${starts[$((i % 5))]}" "${ends[$((i % 5))]}" >> "$file"
        elif [ "$with_views" = yes ]; then
            printf '%s\t\t\tfrom=%s\n' "$photo" "${starts[$((i % 5))]}" >> "$file"
        else
            printf '%s\n' "$photo" >> "$file"
        fi
        i=$((i + 1))
    done
}

views() {
    make_photos 50
    local runs="${VIEW_RUNS:-3}"
    write_view_story yes "$work/views.tsv"
    write_view_story no "$work/zooms.tsv"
    for run in $(seq 1 "$runs"); do
        for story in zooms views; do
            read -r wall cpu rss < <(measure "$cli" render --quiet --seconds 3 --seed 1 --resize fill \
                --story "$work/$story.tsv" -o "$work/$story.mp4")
            echo "run $run: render 50 photos x 3 s, $story: ${wall} s wall, ${cpu} s CPU, peak ${rss} MB"
        done
    done
}

# A photo-like picture of SIZE (WxH) in FILE, of a random plasma with noise
# drawn at a quarter of the size and enlarged, like detail in a photo.
make_plasma() {
    local file="$1" size="$2" seed="$3"
    [ -s "$file" ] && return
    local w="${size%x*}" h="${size#*x}"
    if [ "$w" -le 16000 ] && [ "$h" -le 16000 ]; then
        convert -seed "$seed" -size "$((w / 4))x$((h / 4))" plasma:fractal -attenuate 0.6 +noise Gaussian \
            -resize "${w}x${h}!" -quality 90 "$file"
        return
    fi
    # Beyond ImageMagick's own limit of 16000 pixels a side, enlarged by ffmpeg.
    convert -seed "$seed" -size "$((w / 4))x$((h / 4))" plasma:fractal -attenuate 0.6 +noise Gaussian "$file.png"
    ffmpeg -hide_banner -loglevel error -y -i "$file.png" -vf "scale=$w:$h:flags=bicubic,format=yuvj420p" \
        -frames:v 1 -q:v 3 "$file"
    rm -f "$file.png"
}

mix_dir="$work/photos-mixed"
mix_kinds=(4416x2944:jpg 3872x2592:jpg 3000x2000:jpg 1500x1000:jpg 4096x4096:webp)

make_mix() {
    mkdir -p "$mix_dir"
    for i in $(seq 1 50); do
        local kind="${mix_kinds[$(((i - 1) % 5))]}"
        make_plasma "$mix_dir/mix-$(printf %02d "$i").${kind#*:}" "${kind%:*}" "$i" &
        [ $((i % 8)) -eq 0 ] && wait
    done
    wait
}

mix_photos() { ls "$mix_dir"/mix-*; }

# One render of the mix on CPUS with its progress timed: prints the loading,
# the writing and the whole in seconds, the writing's percent halfway through
# its time and the peak resident memory in MB.
timed_mix_render() {
    local cpus="$1" log="$work/mix-phases.log"
    (taskset -pc "$cpus" "$BASHPID" > /dev/null; timed_reports $(mix_photos)) > "$log"
    awk '
        / threads / { next }
        /^peak / { rss = $2 }
        /% placing pictures$/ && !loaded { loaded = $1 }
        /% writing [0-9]+%$/ { if (!writing) writing = $1; at[++n] = $1; pct[n] = $3 }
        /% done$/ { done = $1 }
        END {
            half = writing + (done - writing) / 2
            for (i = 1; i <= n; i++) if (at[i] <= half) shown = pct[i]
            printf "%.2f %.2f %.2f %s %.0f\n", loaded, done - writing, done, shown, rss / 1024
        }' "$log"
}

# The encoder alone on CPUS over 3,600 frames of our own video as raw YUV.
encoder_limit() {
    local cpus="$1" raw="$2"
    taskset -c "$cpus" /usr/bin/time -f %e -o "$work/encode-time.txt" ffmpeg -hide_banner -loglevel error -y \
        -stream_loop -1 -f rawvideo -pix_fmt yuv420p -s 1080x1920 -r 24 -i "$raw" -frames:v 3600 \
        -c:v libx264 -preset ultrafast -deblock 0:0 -threads 4 -pix_fmt yuv420p -f mp4 "$work/encode-only.mp4"
    cat "$work/encode-time.txt"
}

mix() {
    make_mix
    local runs="${MIX_RUNS:-3}" all="0-$(($(nproc) - 1))"
    local raw="$raw_dir/vistaloom-bench-mix.yuv"
    "$cli" render --quiet --seconds 3 --seed 1 -o "$work/mix.mp4" $(mix_photos)
    ffmpeg -hide_banner -loglevel error -y -i "$work/mix.mp4" -frames:v 600 -f rawvideo -pix_fmt yuv420p "$raw"
    for cpus in 0,1 0-3 0-7 "$all"; do
        : > "$work/mix-runs.txt"
        for _ in $(seq 1 "$runs"); do
            timed_mix_render "$cpus" >> "$work/mix-runs.txt"
            encoder_limit "$cpus" "$raw" >> "$work/mix-encodes.txt.$cpus"
        done
        local load write whole shown rss encode
        load=$(cut -d' ' -f1 "$work/mix-runs.txt" | median)
        write=$(cut -d' ' -f2 "$work/mix-runs.txt" | median)
        whole=$(cut -d' ' -f3 "$work/mix-runs.txt" | median)
        shown=$(cut -d' ' -f4 "$work/mix-runs.txt" | tr -d % | median)
        rss=$(cut -d' ' -f5 "$work/mix-runs.txt" | median)
        encode=$(median < "$work/mix-encodes.txt.$cpus")
        rm -f "$work/mix-encodes.txt.$cpus"
        awk -v c="$cpus" -v l="$load" -v w="$write" -v t="$whole" -v s="$shown" -v r="$rss" -v e="$encode" 'BEGIN {
            printf "mix on cores %s: peak %d MB (target <= 650), loading %.2f s, writing %.2f s, load / writing %.2f, writing %d%% halfway, render %.2f s against the encoder alone %.2f s: %.2f x\n", c, r, l, w, l / w, s, t, e, t / e }'
    done
    rm -f "$raw"
}

large() {
    local dir="$work/photos-50mp"
    mkdir -p "$dir"
    for i in $(seq 1 50); do
        make_plasma "$dir/large-$(printf %02d "$i").jpg" 8160x6120 "$i" &
        [ $((i % 4)) -eq 0 ] && wait
    done
    wait
    make_mix
    make_plasma "$work/photo-200mp.jpg" 16320x12240 200
    for cpus in 0,1 "0-$(($(nproc) - 1))"; do
        read -r wall cpu rss < <(measure taskset -c "$cpus" "$cli" render --quiet --seconds 3 --seed 1 -o "$work/large.mp4" "$dir"/large-*.jpg)
        echo "50 photos of 50 MP on cores $cpus: peak ${rss} MB (target <= 650), ${wall} s"
        read -r wall cpu rss < <(measure taskset -c "$cpus" "$cli" render --quiet --seconds 3 --seed 1 -o "$work/large.mp4" "$work/photo-200mp.jpg" $(mix_photos | tail -n 49))
        echo "one photo of 200 MP and 49 of the mix on cores $cpus: peak ${rss} MB (target <= 650), ${wall} s"
    done
}

case "$mode" in
    speed) speed ;;
    memory) memory ;;
    phases) phases ;;
    faces) faces ;;
    captions) captions ;;
    views) views ;;
    mix) mix ;;
    large) large ;;
    all) speed; phases; memory; faces; captions; views; mix; large ;;
    *) echo "usage: $0 [speed|phases|memory|faces|captions|views|mix|large|all] [BUILD_DIR]" >&2; exit 2 ;;
esac

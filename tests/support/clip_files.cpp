// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_files.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dovi_meta.h>
}

#include "ffmpeg_ptr.h"

// Makes video files for tests, in two ways. Most clips come from the ffmpeg program: a function
// puts together its arguments and run_ffmpeg starts it, waits for it and throws if it fails. The
// Dolby Vision record is instead written through libavformat in this process, copying packets from
// a finished file into a new MP4. Failures are reported as std::runtime_error, and an output file
// that exists is overwritten.
extern char** environ;

namespace vistaloom::test_support {

void run_ffmpeg(const std::vector<std::string>& args) {
    std::vector<std::string> all{"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must not change or go away until the
    // process is spawned. posix_spawnp finds the end of the list by the null pointer added last.
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number instead of setting errno, so anything but 0 means there
    // is no child to wait for.
    if (spawned != 0) throw std::runtime_error("cannot start ffmpeg");
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status, so WIFEXITED is asked first; either way the
    // arguments go into the message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& arg : args) line += " " + arg;
        throw std::runtime_error("ffmpeg failed:" + line);
    }
}

// Asks the libavcodec linked into this process, not the ffmpeg program that run_ffmpeg starts.
bool has_encoder(const std::string& name) { return avcodec_find_encoder_by_name(name.c_str()) != nullptr; }

std::string picture_encoder() { return has_encoder("libx264") ? "libx264" : "mpeg4"; }

void make_clip(const std::string& path, const std::string& source,
               const std::vector<std::string>& output_options) {
    std::vector<std::string> args{"-f", "lavfi", "-i", source};
    args.insert(args.end(), output_options.begin(), output_options.end());
    // Options that name "-c:v" are taken as they stand, so such a caller also chooses the pixel
    // format; otherwise both are added here.
    if (std::find(output_options.begin(), output_options.end(), "-c:v") == output_options.end()) {
        args.insert(args.end(), {"-c:v", picture_encoder(), "-pix_fmt", "yuv420p"});
    }
    args.push_back(path);
    run_ffmpeg(args);
}

// Each second of the clip tells its number: the luma rises by 20 and the tone by 100 Hz at every
// whole second. Second 3, for instance, has luma 76 and a tone of 600 Hz. The frequencies are
// whole numbers of hertz, so the sine is at zero when it changes and the sound has no jump.
void make_telling_clip(const std::string& path, const TellingClip& clip) {
    const std::string seconds = std::to_string(clip.seconds);
    const bool webm = path.ends_with(".webm");
    const std::vector<std::string> codecs =
        webm ? std::vector<std::string>{"-c:v", "libvpx-vp9", "-deadline", "realtime", "-c:a", "libopus"}
             : std::vector<std::string>{"-c:v", "libx264", "-bf", "2", "-c:a", "aac", "-b:a", "192k"};
    std::vector<std::string> args{"-f", "lavfi", "-i",
                "color=c=black:s=" + std::to_string(clip.width) + "x" + std::to_string(clip.height) +
                    ":r=" + std::to_string(clip.fps) + ":d=" + seconds +
                    ",format=yuv420p,geq=lum='16+20*floor(T)':cb=128:cr=128",
                "-f", "lavfi", "-i",
                "aevalsrc='0.5*sin(2*PI*(300+100*floor(t))*t)|0.5*sin(2*PI*(300+100*floor(t))*t)':s=48000:d=" +
                    seconds,
                "-g", std::to_string(clip.key_interval), "-pix_fmt", "yuv420p", "-shortest"};
    args.insert(args.end(), codecs.begin(), codecs.end());
    args.push_back(path);
    run_ffmpeg(args);
}

// Takes a full-range grey level (0 to 255) back to the second that make_telling_clip drew. Luma 76
// is shown as about 70; 70 × 219 / 255 is 60.1, and divided by 20 it rounds to 3. The rounding
// absorbs small coding errors, up to about half a step of 20.
int telling_second(int level) { return static_cast<int>(std::lround((level * 219.0 / 255.0) / 20.0)); }

// The packets are copied without being encoded again, so the pictures stay as stored and the angle
// goes only into the first video stream's metadata.
void tag_rotation(const std::string& from, const std::string& to, int degrees) {
    run_ffmpeg({"-i", from, "-c", "copy", "-metadata:s:v:0", "rotate=" + std::to_string(degrees), to});
}

// Copies only stream 0 of `from`, which has to be the HEVC video, since the output is tagged hvc1.
void mark_dolby_vision(const std::string& from, const std::string& to, int compatibility) {
    const auto check = [&](int code, const char* step) {
        if (code < 0) throw std::runtime_error(std::string("cannot mark ") + to + ": " + step);
    };
    AVFormatContext* opened = nullptr;
    check(avformat_open_input(&opened, from.c_str(), nullptr, nullptr), "open");
    const InputContextPtr input(opened);
    check(avformat_find_stream_info(input.get(), nullptr), "streams");
    AVFormatContext* made = nullptr;
    check(avformat_alloc_output_context2(&made, nullptr, "mp4", to.c_str()), "muxer");
    const OutputContextPtr output(made);
    // The muxer writes the record only when told that unofficial boxes may go in.
    output->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    const AVStream& source = *input->streams[0];
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!stream) throw std::runtime_error("cannot mark " + to + ": stream");
    check(avcodec_parameters_copy(stream->codecpar, source.codecpar), "parameters");
    stream->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
    // The container says nothing of the transfer either: only the record does.
    stream->codecpar->color_trc = AVCOL_TRC_UNSPECIFIED;
    stream->time_base = source.time_base;
    std::size_t size = 0;
    AVDOVIDecoderConfigurationRecord* record = av_dovi_alloc(&size);
    if (!record) throw std::runtime_error("cannot mark " + to + ": record");
    record->dv_version_major = 1;
    record->dv_profile = 8;
    record->dv_level = 1;
    record->rpu_present_flag = 1;
    record->bl_present_flag = 1;
    record->dv_bl_signal_compatibility_id = static_cast<std::uint8_t>(compatibility);
    // Once added, the stream owns the record.
    if (av_stream_add_side_data(stream, AV_PKT_DATA_DOVI_CONF, reinterpret_cast<std::uint8_t*>(record), size) < 0) {
        av_free(record);
        throw std::runtime_error("cannot mark " + to + ": record");
    }
    check(avio_open(&output->pb, to.c_str(), AVIO_FLAG_WRITE), "file");
    // Writing the header may change the stream's time base, so the packets below are rescaled to
    // the value it has afterwards.
    check(avformat_write_header(output.get(), nullptr), "header");
    const PacketPtr packet(av_packet_alloc());
    if (!packet) throw std::runtime_error("cannot mark " + to + ": packet");
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == 0) {
            av_packet_rescale_ts(packet.get(), source.time_base, stream->time_base);
            check(av_interleaved_write_frame(output.get(), packet.get()), "packet");
        }
        // A written packet is already blank here, as the muxer took its reference; this releases
        // the packets of other streams before the next read.
        av_packet_unref(packet.get());
    }
    // The MP4 index is written here; without it the file cannot be played.
    check(av_write_trailer(output.get()), "trailer");
}

}  // namespace vistaloom::test_support

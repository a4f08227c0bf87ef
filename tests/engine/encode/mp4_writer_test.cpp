// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include <vistaloom/engine_error.h>
#include "mp4_writer.h"
#include "pass_statistics.h"
#include "support/engine_failure.h"
#include "support/scratch_directory.h"
#include "support/silent_stream.h"
#include "support/test_images.h"
#include "support/video_probe.h"
#include "yuv420_bt709.h"

namespace vistaloom {
namespace {

using test_support::engine_failure;
using test_support::ScratchDirectory;

constexpr VideoFormat small_format{64, 112, 24};

FramePtr solid_frame(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    RgbImage image(width, height);
    auto bytes = image.bytes();
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        bytes[i] = r;
        bytes[i + 1] = g;
        bytes[i + 2] = b;
    }
    return make_frame(std::move(image));
}

FramePtr noise_frame(int width, int height, unsigned seed) {
    RgbImage image(width, height);
    std::mt19937 generator(seed);
    for (auto& byte : image.bytes()) byte = static_cast<std::uint8_t>(generator());
    return make_frame(std::move(image));
}

// Y, Cb, Cr of a full-range RGB colour in BT.709 limited range.
std::array<double, 3> bt709_limited(double r, double g, double b) {
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    return {16 + 219 * y / 255, 128 + 224 * ((b - y) / 1.8556) / 255,
            128 + 224 * ((r - y) / 1.5748) / 255};
}

void expect_colour(const std::vector<std::uint8_t>& ycbcr, std::array<double, 3> expected) {
    ASSERT_EQ(ycbcr.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ycbcr[i], expected[i], 2.0) << "component " << i;
}

void write_video(const std::filesystem::path& file, const FrameSequence& frames,
                 MuxedStream* extra = nullptr) {
    Mp4Writer writer(file, file.string(), small_format, rgb_to_yuv420_bt709, extra);
    for (const auto& frame : frames) writer.write_frame(frame);
    writer.finish();
}

TEST(Mp4Writer, WritesAPlayableTaggedH264FileWithTheIndexFirst) {
    ScratchDirectory dir;
    const auto file = dir / "clip.mp4";
    // Saturated colours tell BT.709 from BT.601 by far more than the
    // encoder's rounding.
    const auto green = solid_frame(64, 112, 40, 200, 90);
    const auto red = solid_frame(64, 112, 220, 30, 60);
    FrameSequence frames(15, green);
    frames.insert(frames.end(), 15, red);
    write_video(file, frames);

    const auto probe = test_support::probe_video(file);
    EXPECT_EQ(probe.video_codec, "h264");
    EXPECT_EQ(probe.width, 64);
    EXPECT_EQ(probe.height, 112);
    EXPECT_EQ(probe.pixel_format, AV_PIX_FMT_YUV420P);
    EXPECT_DOUBLE_EQ(probe.frame_rate, 24.0);
    EXPECT_EQ(probe.video_frames, 30);
    EXPECT_NEAR(probe.video_seconds, 30.0 / 24, 1e-3);
    EXPECT_EQ(probe.primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(probe.transfer, AVCOL_TRC_BT709);
    EXPECT_EQ(probe.colorspace, AVCOL_SPC_BT709);
    EXPECT_EQ(probe.range, AVCOL_RANGE_MPEG);
    EXPECT_TRUE(probe.audio_codec.empty());
    expect_colour(probe.first_centre_ycbcr, bt709_limited(40, 200, 90));
    expect_colour(probe.last_centre_ycbcr, bt709_limited(220, 30, 60));

    const auto boxes = test_support::mp4_top_level_boxes(file);
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    ASSERT_NE(moov, boxes.end());
    ASSERT_NE(mdat, boxes.end());
    EXPECT_LT(moov, mdat) << "the index must come before the media data";

    // libx264 notes its settings in the stream: the deblocking filter that
    // "ultrafast" turns off is on.
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stream), {}};
    EXPECT_NE(bytes.find(" deblock=1:0:0 "), std::string::npos);
}

TEST(Mp4Writer, MuxesAnExtraStreamFedAfterEveryFrame) {
    ScratchDirectory dir;
    const auto file = dir / "with-sound.mp4";
    test_support::SilentStream silence;
    write_video(file, FrameSequence(48, solid_frame(64, 112, 10, 20, 30)), &silence);

    EXPECT_EQ(silence.calls_before_finish, 48);
    const auto probe = test_support::probe_video(file);
    EXPECT_EQ(probe.video_frames, 48);
    EXPECT_NEAR(probe.video_seconds, 2.0, 1e-3);
    EXPECT_EQ(probe.audio_codec, "aac");
    EXPECT_GT(probe.audio_seconds, 1.9);
    EXPECT_LE(probe.audio_seconds, 2.0 + 1024.0 / 44100 + 1e-3);  // at most one AAC frame over
}

TEST(Mp4Writer, RejectsSizesItCannotEncodeAndFramesOfAnotherSize) {
    ScratchDirectory dir;
    const auto file = dir / "clip.mp4";
    EXPECT_THROW(Mp4Writer(file, "clip.mp4", VideoFormat{63, 112, 24}, rgb_to_yuv420_bt709), EngineError);
    EXPECT_THROW(Mp4Writer(file, "clip.mp4", VideoFormat{64, 112, 0}, rgb_to_yuv420_bt709), EngineError);
    Mp4Writer writer(file, "clip.mp4", small_format, rgb_to_yuv420_bt709);
    EXPECT_THROW(writer.write_frame(*solid_frame(112, 64, 0, 0, 0)), EngineError);
}

TEST(Mp4Writer, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
    ScratchDirectory dir;
    const auto failure = engine_failure([&] {
        Mp4Writer writer(dir / "missing" / "clip.mp4", "my-output.mp4", small_format, rgb_to_yuv420_bt709);
    });
    ASSERT_TRUE(failure) << "opened a file in a missing directory";
    EXPECT_NE(std::string(failure->what()).find("my-output.mp4"), std::string::npos) << failure->what();
    EXPECT_EQ(failure->kind(), ErrorKind::output_not_writable);
    EXPECT_EQ(failure->file(), "my-output.mp4");
}

// Caps the size of files this process may write, as a full disk would, and
// lifts the cap again when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST(Mp4Writer, AWriteThatRunsOutOfSpaceIsADiskFullFailureNamingTheFile) {
    ScratchDirectory dir;
    const auto file = dir / "full.mp4";
    // Noise does not compress, so a second of it outgrows the cap at once.
    FrameSequence frames;
    for (unsigned i = 0; i < 24; ++i) frames.push_back(noise_frame(64, 112, i));
    FileSizeLimit limit(16 * 1024);
    const auto failure = engine_failure([&] { write_video(file, frames); });
    ASSERT_TRUE(failure) << "a write past the size limit was reported as a success";
    EXPECT_NE(std::string(failure->what()).find(file.string()), std::string::npos) << failure->what();
    EXPECT_EQ(failure->kind(), ErrorKind::disk_full) << failure->what();
}

}  // namespace
}  // namespace vistaloom

namespace vistaloom {
namespace {

// Two passes at a set average land near it, the first writing no file and
// the statistics going when no longer needed.
TEST(Mp4WriterTwoPass, TheSecondPassLandsNearTheAverageTheFirstMeasured) {
    ScratchDirectory dir;
    constexpr VideoFormat format{320, 576, 24};
    FrameSequence frames;
    for (unsigned i = 0; i < 96; ++i) frames.push_back(test_support::photo_like_frame(i / 12, 320, 576));
    VideoEncoding encoding = encoding_for(Destination::instagram, {320, 576}, 24, 4, false);
    encoding.average_bit_rate = 400'000;
    const auto file = dir / "two-pass.mp4";
    std::filesystem::path statistics_file;
    {
        const PassStatistics statistics(file.string());
        statistics_file = statistics.file();
        encoding.stats_file = statistics.file().string();
        for (const int pass : {1, 2}) {
            encoding.pass = pass;
            Mp4Writer writer(file, file.string(), format, rgb_to_yuv420_bt709, nullptr, encoding);
            for (const auto& frame : frames) writer.write_frame(frame);
            writer.finish();
            if (pass == 1) {
                EXPECT_FALSE(std::filesystem::exists(file)) << "the first pass writes no video";
            }
        }
        EXPECT_TRUE(std::filesystem::exists(statistics_file));
    }
    for (const char* added : {"", ".mbtree", ".temp", ".mbtree.temp"}) {
        EXPECT_FALSE(std::filesystem::exists(statistics_file.string() + added)) << added;
    }
    const double bits = static_cast<double>(std::filesystem::file_size(file)) * 8;
    EXPECT_NEAR(bits / 4.0, 400'000, 60'000);
    const auto probe = test_support::probe_video(file);
    EXPECT_EQ(probe.video_frames, 96);
    EXPECT_EQ(probe.width, 320);
}

// Frames larger than the video are scaled to it as a whole; the standard
// file refuses them, as it always has.
TEST(Mp4WriterScaling, ScalesFramesOfAnotherSizeOnlyForADestination) {
    ScratchDirectory dir;
    const auto file = dir / "scaled.mp4";
    const VideoEncoding encoding = encoding_for(Destination::small, {64, 112}, 24, 1, false);
    {
        Mp4Writer writer(file, file.string(), small_format, rgb_to_yuv420_bt709, nullptr, encoding);
        const auto big = solid_frame(128, 224, 40, 200, 90);
        for (int i = 0; i < 12; ++i) writer.write_frame(big);
        writer.finish();
    }
    const auto probe = test_support::probe_video(file);
    EXPECT_EQ(probe.width, 64);
    EXPECT_EQ(probe.height, 112);
    expect_colour(probe.first_centre_ycbcr, bt709_limited(40, 200, 90));

    Mp4Writer standard(dir / "standard.mp4", "standard.mp4", small_format, rgb_to_yuv420_bt709);
    EXPECT_THROW(standard.write_frame(solid_frame(128, 224, 0, 0, 0)), EngineError);
}

}  // namespace
}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
// Videos made for a destination, read back as the places' checks read
// them: length, size, picture, profile, level, key frames, colour tags,
// the index first, the sound; and the standard file as it always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <vistaloom/destination.h>
#include <vistaloom/destination_check.h>
#include <vistaloom/render.h>
#include <vistaloom/slideshow_plan.h>
#include "plan_on_canvas.h"
#include "support/clip_files.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"
#include "support/test_images.h"
#include "support/video_probe.h"

namespace vistaloom {
namespace {

using test_support::ImageFiles;
using test_support::ScratchDirectory;

// What the places look at in a file's streams.
struct StreamFacts {
    int profile = 0;
    int level = 0;
    int width = 0;
    int height = 0;
    AVRational sample_aspect{0, 1};
    AVPixelFormat pixel_format = AV_PIX_FMT_NONE;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace colorspace = AVCOL_SPC_UNSPECIFIED;
    double seconds = 0;
    std::vector<std::int64_t> key_frames;  // frame numbers
    std::int64_t frames = 0;
    std::string audio_codec;
    int audio_profile = 0;
    int sample_rate = 0;
    int channels = 0;
};

StreamFacts read_streams(const std::filesystem::path& file) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("open");
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> input(
        raw, [](AVFormatContext* context) { avformat_close_input(&context); });
    if (avformat_find_stream_info(input.get(), nullptr) < 0) throw std::runtime_error("info");
    StreamFacts facts;
    int video = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* codec = input->streams[i]->codecpar;
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
            video = static_cast<int>(i);
            facts.profile = codec->profile;
            facts.level = codec->level;
            facts.width = codec->width;
            facts.height = codec->height;
            facts.sample_aspect = codec->sample_aspect_ratio;
            facts.pixel_format = static_cast<AVPixelFormat>(codec->format);
            facts.primaries = codec->color_primaries;
            facts.transfer = codec->color_trc;
            facts.colorspace = codec->color_space;
        } else if (codec->codec_type == AVMEDIA_TYPE_AUDIO) {
            facts.audio_codec = avcodec_get_name(codec->codec_id);
            facts.audio_profile = codec->profile;
            facts.sample_rate = codec->sample_rate;
            facts.channels = codec->ch_layout.nb_channels;
        }
    }
    facts.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input.get(), packet) >= 0) {
        if (packet->stream_index == video) {
            const AVRational base = input->streams[video]->time_base;
            const std::int64_t frame = av_rescale_q(packet->pts, base, AVRational{1, 24});
            if (packet->flags & AV_PKT_FLAG_KEY) facts.key_frames.push_back(frame);
            ++facts.frames;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    std::sort(facts.key_frames.begin(), facts.key_frames.end());
    return facts;
}

class DestinationVideo : public testing::Test {
protected:
    Slideshow slideshow(CanvasShape canvas, Destination destination, bool with_music) const {
        Slideshow show;
        show.canvas = canvas;
        show.seed = 7;
        show.seconds_per_slide = 2;
        show.destination = destination;
        for (const auto& path : photos_) show.slides.push_back({path, {}, {}});
        if (with_music) show.music.songs = {music_};
        return show;
    }

    void SetUp() override {
        photos_ = {files_.save(test_support::photo_like_qimage(400, 300), "a.jpg", "jpg", 90),
                   files_.save(test_support::photo_like_qimage(300, 400), "b.jpg", "jpg", 90),
                   files_.save(test_support::photo_like_qimage(320, 320), "c.jpg", "jpg", 90)};
        music_ = (dir_ / "music.wav").string();
        test_support::write_wav(music_, {44100, 2, 8.0, 0.3});
    }

    ImageFiles files_;
    ScratchDirectory dir_;
    std::vector<std::string> photos_;
    std::string music_;
};

TEST_F(DestinationVideo, EachPlaceGetsAFileWithinItsLimits) {
    for (const Destination destination : ALL_DESTINATIONS) {
        if (destination == Destination::standard) continue;
        SCOPED_TRACE(std::string(name_of(destination)));
        const auto file = dir_ / (std::string(name_of(destination)) + ".mp4");
        const SlideshowPlan made = plan(slideshow(CanvasShape::tall_9_16, destination, true));
        render(made, file.string());

        StreamFacts facts = read_streams(file);
        const DestinationLimits& limits = limits_of(destination);
        const CanvasSize picture = picture_size(destination, {1080, 1920});
        EXPECT_EQ(facts.width, picture.width);
        EXPECT_EQ(facts.height, picture.height);
        if (limits.portrait_bounds) {
            EXPECT_LE(facts.width, limits.portrait_bounds->width);
            EXPECT_LE(facts.height, limits.portrait_bounds->height);
        }
        EXPECT_EQ(facts.profile, FF_PROFILE_H264_HIGH);
        EXPECT_LE(facts.level, 42);
        EXPECT_EQ(facts.pixel_format, AV_PIX_FMT_YUV420P);
        EXPECT_EQ(facts.sample_aspect.num, facts.sample_aspect.den);  // square, or unset
        EXPECT_EQ(facts.primaries, AVCOL_PRI_BT709);
        EXPECT_EQ(facts.transfer, AVCOL_TRC_BT709);
        EXPECT_EQ(facts.colorspace, AVCOL_SPC_BT709);
        EXPECT_EQ(facts.frames, 144);
        if (limits.longest_seconds) {
            EXPECT_LE(facts.seconds, *limits.longest_seconds);
        }
        if (limits.largest_bytes) {
            EXPECT_LE(static_cast<std::int64_t>(std::filesystem::file_size(file)), *limits.largest_bytes);
        }
        // A key frame opens the video and none is further than 2 s from the next.
        ASSERT_FALSE(facts.key_frames.empty());
        EXPECT_EQ(facts.key_frames.front(), 0);
        facts.key_frames.push_back(facts.frames);
        for (std::size_t i = 1; i < facts.key_frames.size(); ++i) {
            EXPECT_LE(facts.key_frames[i] - facts.key_frames[i - 1], 48) << "after frame " << facts.key_frames[i - 1];
        }
        EXPECT_EQ(facts.audio_codec, "aac");
        EXPECT_EQ(facts.audio_profile, FF_PROFILE_AAC_LOW);
        EXPECT_EQ(facts.sample_rate, 48000);
        EXPECT_EQ(facts.channels, 2);
        const auto boxes = test_support::mp4_top_level_boxes(file);
        const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
        const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
        ASSERT_NE(moov, boxes.end());
        ASSERT_NE(mdat, boxes.end());
        EXPECT_LT(moov, mdat) << "the index must come first";
    }
}

TEST_F(DestinationVideo, ThePictureIsScaledWithinTheBoundsForEveryCanvasShape) {
    for (const CanvasShape shape : ALL_CANVAS_SHAPES) {
        SCOPED_TRACE(std::string(name_of(shape)));
        const auto file = dir_ / (std::string("small-") + std::to_string(static_cast<int>(shape)) + ".mp4");
        render(plan(slideshow(shape, Destination::small, false)), file.string());
        const auto probe = test_support::probe_video(file);
        const CanvasSize expected = picture_size(Destination::small, canvas_size(shape));
        EXPECT_EQ(probe.width, expected.width);
        EXPECT_EQ(probe.height, expected.height);
        EXPECT_LE(std::max(probe.width, probe.height), 1280);
        EXPECT_LE(std::min(probe.width, probe.height), 720);
        EXPECT_EQ(probe.video_frames, 144);
    }
}

TEST_F(DestinationVideo, TheStandardFileIsTheDefaultFileByteForByte) {
    const auto chosen = dir_ / "standard.mp4";
    const auto plain = dir_ / "default.mp4";
    Slideshow show = slideshow(CanvasShape::tall_9_16, Destination::standard, true);
    render(plan(show), chosen.string());
    show.destination = Slideshow{}.destination;
    render(plan(show), plain.string());
    EXPECT_EQ(test_support::file_bytes(chosen.string()), test_support::file_bytes(plain.string()));
    const StreamFacts facts = read_streams(chosen);
    EXPECT_EQ(facts.profile, FF_PROFILE_H264_CONSTRAINED_BASELINE);
    EXPECT_EQ(facts.width, 1080);
    EXPECT_EQ(facts.height, 1920);
}

TEST(DescribedSeconds, IsThePlannedLengthWhenTheDescriptionFixesIt) {
    ImageFiles files;
    Slideshow show;
    show.seconds_per_slide = 1.5;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        show.slides.push_back({files.save(test_support::photo_like_qimage(64, 48), name), {}, {}});
    }
    show.slides[1].seconds = 2.5;
    const std::optional<double> described = described_seconds(show);
    ASSERT_TRUE(described);
    EXPECT_DOUBLE_EQ(*described, plan(show).seconds());
    // Music timing and clips leave the length to the plan.
    show.music.songs = {"song.mp3"};
    show.music.beat_sync = true;
    EXPECT_EQ(described_seconds(show), std::nullopt);
    show.music = {};
    show.slides.push_back({"clip.mp4", {}, {}});
    EXPECT_EQ(described_seconds(show), std::nullopt);
}

// A video longer than its place takes is refused by its own kind of error,
// naming the place, its limit and the length: from the description alone,
// before any photo is read (the paths need not exist), or from the plan
// where clips leave the length to it.
TEST(DestinationCheck, ATooLongVideoIsRefusedWithItsKindNamingTheLimitAndTheLength) {
    struct Case {
        Destination destination;
        double seconds_per_slide;  // ten slides
        const char* refusal;       // none: it fits
    };
    for (const Case& c : {Case{Destination::x, 15, "x takes videos of at most 140 s; this one is 150 s"},
                          Case{Destination::x, 14, nullptr},  // exactly the limit
                          Case{Destination::instagram, 15, nullptr},
                          Case{Destination::standard, 15, nullptr}}) {
        SCOPED_TRACE(std::string(name_of(c.destination)) + " " + std::to_string(c.seconds_per_slide));
        Slideshow show;
        show.destination = c.destination;
        show.seconds_per_slide = c.seconds_per_slide;
        for (int i = 0; i < 10; ++i) show.slides.push_back({"/nowhere/" + std::to_string(i) + ".jpg", {}, {}});
        if (!c.refusal) {
            EXPECT_NO_THROW(check_destination(show));
            continue;
        }
        try {
            check_destination(show);
            ADD_FAILURE() << "not refused";
        } catch (const TooLongForDestination& error) {
            EXPECT_EQ(error.kind(), ErrorKind::too_long_for_destination);
            EXPECT_EQ(error.destination(), c.destination);
            EXPECT_DOUBLE_EQ(error.seconds(), 150);
            EXPECT_STREQ(error.what(), c.refusal);
            EXPECT_EQ(error.file(), "");
        }
    }
}

TEST(DestinationCheck, AVideoWhoseClipsFixItsLengthIsRefusedOncePlanned) {
    ImageFiles files;
    ScratchDirectory dir;
    const std::string clip = (dir / "clip.mp4").string();
    test_support::make_clip(clip, "color=c=blue:s=32x32:r=24:d=1", {"-c:v", test_support::picture_encoder()});
    Slideshow show;
    show.destination = Destination::x;
    show.seconds_per_slide = 15;
    show.transition_interval = NO_TRANSITIONS;
    const std::string photo = files.save(test_support::photo_like_qimage(64, 48), "a.png");
    for (int i = 0; i < 9; ++i) show.slides.push_back({photo, {}, {}});
    show.slides.push_back({clip, {}, {}});
    // 135 s of photos and a clip of 1 s fit; a tenth photo more does not.
    EXPECT_NO_THROW(check_destination(show));
    EXPECT_NO_THROW(check_destination(plan_on_canvas(show, {32, 32}, nullptr, nullptr)));
    show.slides.insert(show.slides.begin(), {photo, {}, {}});
    EXPECT_NO_THROW(check_destination(show)) << "the length is the plan's to tell";
    const SlideshowPlan planned = plan_on_canvas(show, {32, 32}, nullptr, nullptr);
    EXPECT_THROW(check_destination(planned), TooLongForDestination);
}

}  // namespace
}  // namespace vistaloom

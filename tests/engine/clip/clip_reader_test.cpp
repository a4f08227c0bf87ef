// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <vistaloom/engine_error.h>
#include "clip_reader.h"
#include "open_clips.h"
#include "support/clip_files.h"
#include "support/engine_failure.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"

namespace vistaloom {
namespace {

using test_support::engine_failure;
using test_support::make_clip;
using test_support::ScratchDirectory;

struct Rgb {
    int r, g, b;
};

Rgb pixel(const Frame& frame, int x, int y) {
    const std::uint8_t* p = frame.view().row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// Within `tolerance` levels on every channel.
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult colour_is(Rgb got, Rgb want, int tolerance) {
    if (near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b
                                         << "), want (" << want.r << ", " << want.g << ", "
                                         << want.b << ") within " << tolerance;
}

ClipPicture whole(int width, int height) { return {ClipPicture::Shape::within, width, height}; }

// A phone stores a portrait clip as a landscape picture and a display
// matrix; the stored picture here is blue with a red corner at its top left.
TEST(ClipReaderTest, DisplayMatrixTurnsThePictureUpright) {
    ScratchDirectory dir;
    const std::string stored = (dir / "stored.mp4").string();
    make_clip(stored, "color=c=blue:s=64x32:d=0.2:r=10,drawbox=x=0:y=0:w=16:h=8:c=red:t=fill");
    struct Case {
        int tag;  // counterclockwise, as the container states it
        int rotation, width, height;
        int red_x, red_y;  // where the red corner is once upright
    };
    for (const Case& c : std::array<Case, 4>{{{0, 0, 64, 32, 2, 2},
                                                {90, 270, 32, 64, 2, 61},
                                                {180, 180, 64, 32, 61, 29},
                                                {270, 90, 32, 64, 29, 2}}}) {
        SCOPED_TRACE(c.tag);
        const std::string path = (dir / ("turned" + std::to_string(c.tag) + ".mp4")).string();
        test_support::tag_rotation(stored, path, c.tag);
        ClipReader reader(path, whole(c.width, c.height));
        EXPECT_EQ(reader.info().rotation, c.rotation);
        EXPECT_EQ(reader.info().width, c.width);
        EXPECT_EQ(reader.info().height, c.height);
        const FramePtr picture = reader.picture_at(0);
        ASSERT_EQ(picture->width(), c.width);
        ASSERT_EQ(picture->height(), c.height);
        EXPECT_TRUE(colour_is(pixel(*picture, c.red_x, c.red_y), {255, 0, 0}, 40));
        EXPECT_TRUE(colour_is(pixel(*picture, c.width - 1 - c.red_x, c.height - 1 - c.red_y),
                              {0, 0, 255}, 40));
    }
}

// Frame n is shown at n² / 100 s (0, 0.01, 0.04, ... 1.0) and is grey of
// level 16 + 18 n, so the picture tells which frame it is.
constexpr int FRAMES = 11;
double frame_time(int n) { return n * n / 100.0; }
int frame_of_picture(const Frame& picture) {
    const double grey = pixel(picture, 8, 8).g * 219.0 / 255.0;
    return static_cast<int>(std::lround(grey / 18.0));
}
std::string irregular_clip(const ScratchDirectory& dir, std::vector<std::string> options = {}) {
    const std::string path = (dir / "irregular.mp4").string();
    options.insert(options.end(), {"-fps_mode", "passthrough", "-video_track_timescale", "1000",
                                   "-movflags", "+faststart"});
    make_clip(path, "color=c=black:s=32x32:r=25:d=0.44,geq=lum='16+18*N':cb=128:cr=128,"
                    "settb=1/1000,setpts='N*N*10'",
              options);
    return path;
}

// A clip of ten frames a second, frame n grey 16 + 36 n, so each picture
// tells which frame it is.
const char* const STEADY_SOURCE = "color=c=black:s=64x64:r=10:d=0.6,format=yuv420p,geq=lum='16+36*N':cb=128:cr=128";
int steady_frame(const Frame& picture) {
    const double grey = pixel(picture, 32, 32).g * 219.0 / 255.0;
    return static_cast<int>(std::lround(grey / 36.0));
}

int frame_due(double t) {
    int due = 0;
    for (int n = 0; n < FRAMES; ++n)
        if (frame_time(n) <= t + 1e-9) due = n;
    return due;
}

TEST(ClipReaderTest, ShowsTheLatestFrameAtOrBeforeEachTime) {
    ScratchDirectory dir;
    const std::string path = irregular_clip(dir);
    {
        ClipReader reader(path, whole(32, 32));
        EXPECT_NEAR(reader.info().seconds, 1.0, 0.2);
        // Rising times, times on and just off a frame's own, a few frames
        // back (as the video's makers ask out of order), past the end, and
        // far back again (a seek).
        for (const double t : {0.0, 0.005, 0.01, 0.039, 0.04, 0.2, 0.25, 0.26, 0.63, 0.64, 0.37, 0.5,
                               0.99, 1.0, 1.5, 0.3, 0.0, 0.81}) {
            SCOPED_TRACE(t);
            EXPECT_EQ(frame_of_picture(*reader.picture_at(t)), frame_due(t));
        }
    }
    // Asked as a video asks, whole frames of its rate (hundredths here):
    // frames no such time shows are dropped and the others go once asked,
    // so times asked again, out of order or past a frame already done with
    // must still find their own frame, not an older one kept.
    ClipReader reader(path, whole(32, 32), {100, 1.0});
    for (const int k : {0, 1, 2, 4, 3, 5, 9, 16, 12, 25, 30, 36, 35, 16, 49, 49, 64, 50, 81, 99, 36, 100, 0}) {
        const double t = k / 100.0;
        SCOPED_TRACE(t);
        EXPECT_EQ(frame_of_picture(*reader.picture_at(t)), frame_due(t));
    }
    // A clip of the video's own rate, each frame shown at one time: one
    // done with ahead of older ones still to come is asked again.
    const std::string steady = (dir / "steady.mp4").string();
    make_clip(steady, STEADY_SOURCE, {"-c:v", "libx264", "-crf", "1", "-pix_fmt", "yuv420p"});
    ClipReader at_its_rate(steady, whole(64, 64), {10, 0.6});
    for (const int n : {2, 2, 0, 1, 3, 1, 5, 4, 4}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(steady_frame(*at_its_rate.picture_at(n / 10.0)), n);
    }
}

// Played to the end of its run, a clip closes its file and decoder; a time
// of it asked again opens them once more, at the right frame.
TEST(ClipReaderTest, ClosesItsDecoderOncePlayedAndOpensItAgainWhenAsked) {
    ScratchDirectory dir;
    ClipReader reader(irregular_clip(dir), whole(32, 32), {100, 0.5});
    EXPECT_TRUE(reader.decoding());
    for (int k = 0; k < 50; ++k) reader.picture_at(k / 100.0);
    EXPECT_FALSE(reader.decoding());
    // Held at its last frame of the run, then beyond it, and back to its
    // start, long before the frames kept.
    EXPECT_EQ(frame_of_picture(*reader.picture_at(0.49)), frame_due(0.49));
    EXPECT_FALSE(reader.decoding());
    EXPECT_EQ(frame_of_picture(*reader.picture_at(0.81)), frame_due(0.81));
    EXPECT_EQ(frame_of_picture(*reader.picture_at(0.0)), 0);
    EXPECT_TRUE(reader.decoding());
}

// Each codec a phone records, in each container it comes in, decoded by
// Debian's FFmpeg at its frames' own times, forward and when sought back
// (decoding from the key frame, the frames no picture uses skipped).
TEST(ClipReaderTest, EveryCodecAndContainerIsReadAtItsOwnTimes) {
    ScratchDirectory dir;
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases{
        {"H.264 in MP4", "h264.mp4", {"-c:v", "libx264", "-crf", "1", "-pix_fmt", "yuv420p"}},
        {"H.264 in M4V", "h264.m4v", {"-c:v", "libx264", "-crf", "1", "-pix_fmt", "yuv420p"}},
        {"HEVC 8-bit in MOV", "hevc8.mov",
         {"-c:v", "libx265", "-crf", "4", "-x265-params", "log-level=error", "-pix_fmt", "yuv420p", "-tag:v", "hvc1"}},
        {"HEVC 10-bit in MP4", "hevc10.mp4",
         {"-c:v", "libx265", "-crf", "4", "-x265-params", "log-level=error", "-pix_fmt", "yuv420p10le", "-tag:v",
          "hvc1"}},
        {"VP9 in WebM", "vp9.webm",
         {"-c:v", "libvpx-vp9", "-crf", "4", "-b:v", "0", "-deadline", "realtime", "-cpu-used", "8", "-pix_fmt",
          "yuv420p"}},
        {"AV1 in WebM", "av1.webm", {"-c:v", "libaom-av1", "-crf", "4", "-cpu-used", "8", "-pix_fmt", "yuv420p"}},
        {"AV1 in MP4", "av1.mp4", {"-c:v", "libaom-av1", "-crf", "4", "-cpu-used", "8", "-pix_fmt", "yuv420p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.file).string();
        make_clip(path, STEADY_SOURCE, c.options);
        ClipReader reader(path, whole(64, 64), {10, 0.6});
        EXPECT_NEAR(reader.info().seconds, 0.6, 0.05);
        for (const int n : {0, 1, 2, 3, 5, 4, 1, 5, 2, 0, 3}) {
            SCOPED_TRACE(n);
            const FramePtr picture = reader.picture_at(n / 10.0);
            ASSERT_EQ(picture->width(), 64);
            ASSERT_EQ(picture->height(), 64);
            EXPECT_EQ(steady_frame(*picture), n) << "grey " << pixel(*picture, 32, 32).g;
        }
    }
}

// Patches in BT.709 RGB: red, green, blue and grey; white beside them.
constexpr std::array<Rgb, 4> PATCHES{{{200, 50, 40}, {40, 160, 60}, {40, 60, 200}, {128, 128, 128}}};
const char* const PATCH_SOURCE =
    "color=c=0x808080:s=80x16:d=0.2:r=10,drawbox=x=0:y=0:w=16:h=16:c=0xC83228:t=fill,"
    "drawbox=x=16:y=0:w=16:h=16:c=0x28A03C:t=fill,drawbox=x=32:y=0:w=16:h=16:c=0x283CC8:t=fill,"
    "drawbox=x=64:y=0:w=16:h=16:c=white:t=fill";

void expect_patches(const std::string& path, int tolerance) {
    ClipReader reader(path, whole(80, 16));
    const FramePtr picture = reader.picture_at(0);
    for (std::size_t i = 0; i < PATCHES.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(colour_is(pixel(*picture, 8 + 16 * static_cast<int>(i), 8), PATCHES[i], tolerance));
    }
}

// The same colours stored with each matrix and range come back the same;
// a picture read with the wrong matrix or range misses by far more.
TEST(ClipReaderTest, StandardClipsKeepTheirColoursWithTheirOwnMatrixAndRange) {
    ScratchDirectory dir;
    struct Case {
        const char* name;
        const char* matrix;  // swscale's and the tag's names
        const char* tag;
        const char* range;
    };
    for (const Case& c : std::array<Case, 4>{{{"bt601 limited", "bt601", "smpte170m", "tv"},
                                                {"bt709 limited", "bt709", "bt709", "tv"},
                                                {"bt601 full", "bt601", "bt470bg", "pc"},
                                                {"bt709 full", "bt709", "bt709", "pc"}}}) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / (std::string(c.tag) + c.range + ".mp4")).string();
        make_clip(path, PATCH_SOURCE,
                  {"-vf", std::string("scale=out_color_matrix=") + c.matrix + ":out_range=" + c.range +
                              ",format=yuv444p",
                   "-c:v", "libx264", "-qp", "0", "-colorspace", c.tag, "-color_range", c.range});
        expect_patches(path, 6);
    }
}

// HDR clips of 10-bit HEVC in BT.2020, as phones record them: HLG, PQ
// (with its content's light level) and Dolby Vision 8.4, whose HLG base
// here carries no transfer of its own, only the Dolby Vision record. The
// known colours come back near themselves, not greyed, and white stays
// near white (a plain BT.709 reading, or tone mapping as if white were a
// highlight, makes every one of them grey).
TEST(ClipReaderTest, HdrClipsAreToneMappedToTheirColours) {
    ScratchDirectory dir;
    const std::string to_hlg =
        "format=gbrp,zscale=tin=iec61966-2-1:pin=709:min=gbr:rin=full:t=arib-std-b67:p=2020:"
        "m=2020_ncl:r=limited:npl=203,format=yuv420p10le";
    const std::string to_pq =
        "format=gbrp,zscale=tin=iec61966-2-1:pin=709:min=gbr:rin=full:t=smpte2084:p=2020:"
        "m=2020_ncl:r=limited:npl=203,format=yuv420p10le";
    const std::vector<std::string> hevc{"-c:v", "libx265", "-x265-params", "log-level=error", "-color_primaries",
                                        "bt2020", "-colorspace", "bt2020nc", "-color_range", "tv"};
    const auto with = [&](std::vector<std::string> options, std::vector<std::string> more) {
        options.insert(options.end(), more.begin(), more.end());
        return options;
    };
    const std::string hlg = (dir / "hlg.mp4").string();
    make_clip(hlg, PATCH_SOURCE, with({"-vf", to_hlg, "-color_trc", "arib-std-b67"}, hevc));
    const std::string pq = (dir / "pq.mp4").string();
    make_clip(pq, PATCH_SOURCE,
              with({"-vf", to_pq, "-color_trc", "smpte2084"},
                   {"-c:v", "libx265", "-x265-params", "log-level=error:max-cll=1000,400", "-color_primaries",
                    "bt2020", "-colorspace", "bt2020nc", "-color_range", "tv"}));
    // The HLG clip with its transfer taken out of the stream: its VUI, and
    // the SEI in which the encoder repeats it.
    const std::string base = (dir / "base.mp4").string();
    test_support::run_ffmpeg({"-i", hlg, "-c", "copy", "-bsf:v",
                              "hevc_metadata=transfer_characteristics=2,filter_units=remove_types=39", base});
    const std::string dolby = (dir / "dolby.mp4").string();
    test_support::mark_dolby_vision(base, dolby, 4);

    for (const auto& [path, light] : std::vector<std::pair<std::string, ClipColour::Light>>{
             {hlg, ClipColour::Light::hlg}, {pq, ClipColour::Light::pq}, {dolby, ClipColour::Light::hlg}}) {
        SCOPED_TRACE(path);
        ClipReader reader(path, whole(80, 16));
        EXPECT_EQ(reader.info().colour.light, light);
        expect_patches(path, 16);
        const Rgb white = pixel(*reader.picture_at(0), 72, 8);
        EXPECT_GE(std::min({white.r, white.g, white.b}), 222) << white.r << " " << white.g << " " << white.b;
    }
}

TEST(ClipReaderTest, FillCoversTheCanvasAndFitShowsTheWholeOverABackdrop) {
    ScratchDirectory dir;
    const std::string path = (dir / "wide.mp4").string();
    // Red left half, blue right half, a white band at the very left.
    make_clip(path, "color=c=blue:s=128x64:d=0.2:r=10,drawbox=x=0:y=0:w=64:h=64:c=red:t=fill,"
                    "drawbox=x=0:y=0:w=8:h=64:c=white:t=fill");
    {
        ClipReader fill(path, {ClipPicture::Shape::fill, 64, 64});
        const FramePtr picture = fill.picture_at(0);
        ASSERT_EQ(picture->width(), 64);
        ASSERT_EQ(picture->height(), 64);
        // The overhang (and the white band with it) is cut off both sides.
        EXPECT_TRUE(colour_is(pixel(*picture, 1, 32), {255, 0, 0}, 40));
        EXPECT_TRUE(colour_is(pixel(*picture, 62, 32), {0, 0, 255}, 40));
    }
    {
        ClipReader fit(path, {ClipPicture::Shape::fit, 64, 128});
        const FramePtr picture = fit.picture_at(0);
        ASSERT_EQ(picture->width(), 64);
        ASSERT_EQ(picture->height(), 128);
        // The whole picture in the middle rows, white band included...
        EXPECT_TRUE(colour_is(pixel(*picture, 1, 64), {255, 255, 255}, 40));
        EXPECT_TRUE(colour_is(pixel(*picture, 62, 64), {0, 0, 255}, 40));
        // ...and above and below it a blurred, stretched copy: a mix of red
        // and blue in the middle, never black.
        const Rgb above = pixel(*picture, 32, 4);
        EXPECT_GT(above.r, 40);
        EXPECT_GT(above.b, 40);
    }
}

TEST(ClipReaderTest, UnreadableClipsFailAsUnreadablePhotosDo) {
    ScratchDirectory dir;
    const std::string avi = (dir / "clip.avi").string();
    make_clip(avi, "color=c=red:s=32x32:d=0.2:r=10", {"-c:v", "mpeg4"});
    const std::string no_picture = (dir / "sound.m4a").string();
    test_support::run_ffmpeg({"-f", "lavfi", "-i", "sine=d=0.5", "-c:a", "aac", no_picture});
    const std::string no_frames = (dir / "no-frames.mp4").string();
    make_clip(no_frames, "color=c=red:s=32x32:d=0.2:r=10", {"-frames:v", "0"});
    const std::string empty = (dir / "empty.mp4").string();
    std::ofstream{empty};
    const std::string huge = (dir / "huge.mp4").string();
    make_clip(huge, "color=c=red:s=8200x16:d=0.1:r=10");
    const std::string text = (dir / "notes.mp4").string();
    std::ofstream(text) << "not a clip at all";
    const std::string damaged = (dir / "damaged.mp4").string();
    make_clip(damaged, "color=c=red:s=32x32:d=0.2:r=10");
    test_support::damage_file(damaged, 0.0, 64);

    struct Case {
        std::string path;
        ErrorKind kind;
    };
    for (const Case& c : std::vector<Case>{{(dir / "gone.mp4").string(), ErrorKind::image_missing},
                                           {avi, ErrorKind::image_unsupported},
                                           {no_picture, ErrorKind::image_unsupported},
                                           {text, ErrorKind::image_unsupported},
                                           {damaged, ErrorKind::image_unsupported},
                                           {no_frames, ErrorKind::image_unsupported},
                                           {empty, ErrorKind::image_unsupported},
                                           {huge, ErrorKind::image_too_large}}) {
        SCOPED_TRACE(c.path);
        const auto error = engine_failure([&] { ClipReader(c.path, whole(32, 32)); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind) << error->what();
        EXPECT_EQ(error->file(), c.path);
    }
}

// Junk in the middle of the picture data loses the frames it touches: the
// clip still plays to its end, each time showing a frame no later than its
// own, and never a frame before one already shown.
TEST(ClipReaderTest, DamageInTheMiddleHoldsAnEarlierFrame) {
    ScratchDirectory dir;
    // Every frame a key frame, so what the junk spares decodes.
    const std::string path = irregular_clip(dir, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "1"});
    test_support::damage_file(path, 0.6, 200);
    ClipReader reader(path, whole(32, 32));
    int previous = 0;
    for (double t = 0; t <= 1.2; t += 0.02) {
        SCOPED_TRACE(t);
        int due = 0;
        for (int n = 0; n < FRAMES; ++n)
            if (frame_time(n) <= t + 1e-9) due = n;
        const int shown = frame_of_picture(*reader.picture_at(t));
        EXPECT_LE(shown, due);
        EXPECT_GE(shown, previous);
        previous = shown;
    }
}

struct ColourClips {
    ScratchDirectory dir;
    std::vector<OpenClips::Clip> clips;
    static constexpr std::array<Rgb, 3> COLOURS{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
    ColourClips() {
        for (const char* colour : {"red", "lime", "blue"}) {
            clips.push_back({(dir / (std::string(colour) + ".mp4")).string(), {10, 1.0}});
            make_clip(clips.back().path, std::string("color=c=") + colour + ":s=32x32:d=1:r=10");
        }
    }
};

// Two videos (a player's and a render's) share the two readers: asking a
// third clip closes the one asked for longest ago, whichever video it is
// of, and a closed one opens again when asked.
TEST(OpenClipsTest, KeepsAtMostTwoReadersOpenInTheProgram) {
    const ColourClips fixture;
    OpenClips player(fixture.clips, whole(32, 32));
    OpenClips render(fixture.clips, whole(32, 32));
    for (const auto& [clips, clip] : std::vector<std::pair<OpenClips*, std::size_t>>{
             {&player, 0}, {&render, 1}, {&render, 2}, {&player, 0}, {&player, 2}, {&render, 1}}) {
        SCOPED_TRACE(clip);
        EXPECT_TRUE(colour_is(pixel(*clips->picture_at(clip, 0.1), 16, 16), ColourClips::COLOURS[clip], 40));
        EXPECT_LE(OpenClips::open_in_program(), 2u);
    }
    EXPECT_EQ(player.open_count() + render.open_count(), 2u);
}

// Several threads asking one video's frames in order, a few at once, as
// its makers do, across three clips: every picture right, never more than
// two readers open, and nothing waits for ever.
TEST(OpenClipsTest, ThreadsAskingAtOnceShareTheReaders) {
    const ColourClips fixture;
    OpenClips video(fixture.clips, whole(32, 32));
    constexpr int FRAMES_EACH = 10;  // of each clip, at ten a second
    std::atomic<int> next{0};
    std::atomic<int> wrong{0};
    std::atomic<std::size_t> most_open{0};
    std::vector<std::thread> makers;
    for (int t = 0; t < 4; ++t) {
        makers.emplace_back([&] {
            for (int k = next++; k < 3 * FRAMES_EACH; k = next++) {
                const auto clip = static_cast<std::size_t>(k / FRAMES_EACH);
                const FramePtr picture = video.picture_at(clip, (k % FRAMES_EACH) / 10.0);
                if (!near(pixel(*picture, 16, 16), ColourClips::COLOURS[clip], 40)) ++wrong;
                std::size_t open = OpenClips::open_in_program();
                for (std::size_t seen = most_open; open > seen && !most_open.compare_exchange_weak(seen, open);) {
                }
            }
        });
    }
    for (std::thread& maker : makers) maker.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_LE(most_open, 2u);
}

}  // namespace
}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
// A clip's own sound in the video: under its picture and nowhere else, and
// under the music (lowered to 30 %) only when asked; the window's player
// plays the same sound.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/player_plan.h>
#include <vistaloom/render.h>
#include <vistaloom/slideshow_plan.h>
#include "plan_on_canvas.h"
#include "plan_sound.h"
#include "support/clip_files.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"

namespace vistaloom {
namespace {

using test_support::ScratchDirectory;
using test_support::Sound;

constexpr double CLIP_TONE = 1000;   // Hz, at FFmpeg's sine level of 1/8
constexpr double MUSIC_TONE = 440;   // Hz, at 0.5

struct Fixture {
    ScratchDirectory dir;
    std::string photo = (dir / "red.png").string();
    std::string clip = (dir / "clip.mp4").string();
    std::string music = (dir / "music.wav").string();
    Fixture() {
        QImage image(40, 40, QImage::Format_RGB888);
        image.fill(Qt::red);
        image.save(QString::fromStdString(photo));
        test_support::run_ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=32x32:r=24:d=2", "-f", "lavfi", "-i",
                                  "sine=f=1000:d=2:sample_rate=44100", "-c:v", test_support::picture_encoder(),
                                  "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", clip});
        test_support::write_wav(music, {48000, 2, 10.0, 0.5});
    }
};

// Photo (2 s), clip (2 s), photo (2 s), joined by cuts: the clip's sound
// belongs to [2, 4) s.
Slideshow photo_clip_photo(const Fixture& f, bool with_music, bool clip_sound) {
    Slideshow show;
    show.slides = {{f.photo, 2.0, {}}, {f.clip, std::nullopt, {}}, {f.photo, 2.0, {}}};
    show.transition_interval = NO_TRANSITIONS;
    show.seed = 1;
    if (with_music) show.music.songs = {f.music};
    show.music.clip_sound = clip_sound;
    return show;
}

Sound render_sound(const Fixture& f, bool with_music, bool clip_sound) {
    const SlideshowPlan plan =
        plan_on_canvas(photo_clip_photo(f, with_music, clip_sound), {64, 64}, nullptr, nullptr);
    const std::string out = (f.dir / (std::string(with_music ? "m" : "-") + (clip_sound ? "c" : "-") + ".mp4")).string();
    render(plan, out);
    return test_support::decode_sound(out);
}

// What the player plays of the same slideshow, planned for the player.
Sound player_heard(const Fixture& f, bool with_music, bool clip_sound) {
    const std::vector<std::int16_t> samples =
        player_sound(plan_for_player(photo_clip_photo(f, with_music, clip_sound)));
    Sound sound;
    sound.sample_rate = PLAYER_SAMPLE_RATE;
    sound.channels = PLAYER_CHANNELS;
    sound.samples.resize(PLAYER_CHANNELS);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sound.samples[i % PLAYER_CHANNELS].push_back(static_cast<float>(samples[i]) / 32767.0f);
    }
    return sound;
}

TEST(ClipSound, TheClipsSoundPlaysUnderItsPictureAndTheMusicOnlyWhenAsked) {
    const Fixture fixture;
    struct Case {
        const char* label;
        bool music;
        bool clip_sound;
        double clip_during;   // the clip's tone under its picture
        double music_during;  // the music under the clip
        double music_around;  // the music under the photos
    };
    for (const Case& c : {Case{"no music: the clip's sound", false, false, 0.125, 0, 0},
                          Case{"music: the clips are silent", true, false, 0, 0.5, 0.5},
                          Case{"music and the clips' sound", true, true, 0.125, 0.15, 0.5}}) {
        for (const bool player : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (player ? ", in the player" : ", in the video"));
            const Sound sound = player ? player_heard(fixture, c.music, c.clip_sound)
                                       : render_sound(fixture, c.music, c.clip_sound);
            ASSERT_EQ(sound.sample_rate, 48000);
            ASSERT_EQ(sound.channels, 2);
            EXPECT_NEAR(sound.seconds(), 6.0, 0.05);
            EXPECT_NEAR(sound.tone_level(CLIP_TONE, 2.2, 3.8), c.clip_during, 0.03);
            EXPECT_LT(sound.tone_level(CLIP_TONE, 0.2, 1.9), 0.01);
            EXPECT_LT(sound.tone_level(CLIP_TONE, 4.1, 5.8), 0.01);
            EXPECT_NEAR(sound.tone_level(MUSIC_TONE, 2.2, 3.8), c.music_during, 0.03);
            EXPECT_NEAR(sound.tone_level(MUSIC_TONE, 0.2, 1.9), c.music_around, 0.03);
            EXPECT_NEAR(sound.tone_level(MUSIC_TONE, 4.1, 5.8), c.music_around, 0.03);
        }
    }
}

// A transition into and out of the clip fades its sound over the half of
// each that its run shares: silent before its run, full in its middle.
TEST(ClipSound, TransitionsFadeTheClipsSoundAcrossThem) {
    const Fixture fixture;
    Slideshow show;
    show.slides = {{fixture.photo, 2.0, {}}, {fixture.clip, std::nullopt, {}}, {fixture.photo, 2.0, {}}};
    show.transition_interval = 0;
    show.seed = 1;
    const SlideshowPlan plan = plan_on_canvas(show, {64, 64}, nullptr, nullptr);
    const std::vector<PlanSound::Clip> clips = plan_sound(plan.video()).clips;
    ASSERT_EQ(clips.size(), 1u);
    // The transition into the clip starts at 1.5 s; its run at 2 s.
    const PlacedSound& placed = clips[0].placed;
    EXPECT_NEAR(placed.start, 2.0, 1e-9);
    EXPECT_NEAR(placed.seconds, 2.0, 1e-9);
    EXPECT_NEAR(placed.fade_in, 0.5, 1e-9);
    EXPECT_NEAR(placed.fade_out, 0.5, 1e-9);
    const std::string out = (fixture.dir / "faded.mp4").string();
    render(plan, out);
    const Sound sound = test_support::decode_sound(out);
    EXPECT_LT(sound.tone_level(CLIP_TONE, 1.0, 1.95), 0.01);
    EXPECT_NEAR(sound.tone_level(CLIP_TONE, 2.0, 2.5), 0.125 / 2, 0.02);
    EXPECT_NEAR(sound.tone_level(CLIP_TONE, 2.5, 3.5), 0.125, 0.02);
    EXPECT_NEAR(sound.tone_level(CLIP_TONE, 3.5, 4.0), 0.125 / 2, 0.02);
    EXPECT_LT(sound.tone_level(CLIP_TONE, 4.05, 5.0), 0.01);
}

// The player keeps its sound across a change only while the clips' sound
// stays where it was and their files as they were.
TEST(ClipSound, ThePlayerKeepsItsSoundOnlyWhileTheClipsStayAsTheyWere) {
    const Fixture fixture;
    const Slideshow show = photo_clip_photo(fixture, false, false);
    const SlideshowPlan earlier = plan_for_player(show);
    Slideshow captioned = show;
    captioned.slides[1].caption = "京都にて";
    EXPECT_TRUE(same_sound(earlier, plan_for_player(captioned)));
    Slideshow moved = show;
    std::swap(moved.slides[0], moved.slides[1]);
    EXPECT_FALSE(same_sound(earlier, plan_for_player(moved)));
    // The clip made again as long, with another tone.
    test_support::run_ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=32x32:r=24:d=2", "-f", "lavfi", "-i",
                              "sine=f=500:d=2:sample_rate=44100", "-c:v", test_support::picture_encoder(),
                              "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", fixture.clip});
    EXPECT_FALSE(same_sound(earlier, plan_for_player(show)));
}

}  // namespace
}  // namespace vistaloom

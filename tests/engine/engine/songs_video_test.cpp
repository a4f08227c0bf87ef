// SPDX-License-Identifier: GPL-2.0-or-later
// Several songs under one video: where each plays and is heard, the ones
// that cannot be read left out, fit to music over all of them, and beat
// sync on each song's own beats with no join inside a crossfade.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <vistaloom/frame_rate.h>
#include <vistaloom/render.h>
#include <vistaloom/slideshow_plan.h>
#include "plan_on_canvas.h"
#include "support/music_fixtures.h"
#include "support/report_recorder.h"
#include "support/scratch_directory.h"

namespace vistaloom {
namespace {

using test_support::ScratchDirectory;
using test_support::Tone;

class SongsVideo : public testing::Test {
protected:
    void SetUp() override {
        QImage image(48, 48, QImage::Format_RGB888);
        image.fill(Qt::darkYellow);
        image.save(QString::fromStdString(photo_));
    }

    std::string tone(const std::string& name, const Tone& tone, double frequency) const {
        const std::string path = (dir_ / name).string();
        test_support::write_tone_wav(path, tone, frequency);
        return path;
    }

    Slideshow slideshow(std::vector<std::string> songs, std::size_t photos, double seconds) const {
        Slideshow show;
        show.seed = 5;
        show.seconds_per_slide = seconds;
        show.slides.assign(photos, Slide{photo_, {}, {}});
        show.music.songs = std::move(songs);
        return show;
    }

    ScratchDirectory dir_;
    std::string photo_ = (dir_ / "photo.png").string();
};

// Two songs of other rates and channels under a 12 s video: the first from
// 0 to 6 s, the second from 4 s, crossfaded over 4-6 s, each heard alone
// at its level outside the crossfade, as in the plan.
TEST_F(SongsVideo, EachSongPlaysInItsPlaceAtItsOwnLevel) {
    const std::string first = tone("first.wav", {44100, 1, 6, 0.4}, 440);
    const std::string second = tone("second.wav", {48000, 2, 20, 0.4}, 660);
    const SlideshowPlan plan = plan_on_canvas(slideshow({first, second}, 4, 3), {64, 64}, nullptr, nullptr);
    const std::vector<RenderPlan::Song>& songs = plan.choices().songs;
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].path, first);
    EXPECT_DOUBLE_EQ(songs[0].start, 0);
    EXPECT_NEAR(songs[0].seconds, 6, 0.001);
    EXPECT_NEAR(songs[1].start, 4, 0.001);
    EXPECT_DOUBLE_EQ(songs[1].crossfade_in, SONG_CROSSFADE_SECONDS);
    EXPECT_NEAR(songs[1].start + songs[1].seconds, 12, 0.001);  // cut at the video's end

    const std::string out = (dir_ / "two.mp4").string();
    render(plan, out);
    const test_support::Sound sound = test_support::decode_sound(out);
    const auto level = [&](double frequency, double from, double to) {
        return test_support::tone_amplitude(sound.samples.at(1), sound.sample_rate, frequency, from, to);
    };
    EXPECT_NEAR(sound.seconds(), 12, 0.05);
    EXPECT_NEAR(level(440, 0.5, 3.5), 0.4, 0.03);
    EXPECT_LT(level(660, 0.5, 3.5), 0.01);
    EXPECT_NEAR(level(660, 6.5, 11.5), 0.4, 0.03);
    EXPECT_LT(level(440, 6.5, 11.5), 0.01);
    EXPECT_GT(level(440, 4.2, 4.8), level(660, 4.2, 4.8));
    EXPECT_LT(level(440, 5.2, 5.8), level(660, 5.2, 5.8));
}

// Three songs, the middle one no sound at all: it is left out with a
// notice naming it, and the third follows the first.
TEST_F(SongsVideo, ASongThatCannotBeReadIsLeftOut) {
    const std::string first = tone("a.wav", {44100, 2, 5, 0.4}, 440);
    const std::string broken = (dir_ / "broken.mp3").string();
    {
        std::FILE* file = std::fopen(broken.c_str(), "wb");
        std::fputs("not a song at all", file);
        std::fclose(file);
    }
    const std::string third = tone("c.wav", {22050, 1, 10, 0.4}, 990);
    test_support::ReportRecorder recorder;
    const SlideshowPlan plan = plan_on_canvas(slideshow({first, broken, third}, 3, 3), {64, 64}, &recorder, nullptr);
    const std::vector<RenderPlan::Song>& songs = plan.choices().songs;
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[1].path, third);
    EXPECT_NEAR(songs[1].start, 3, 0.001);
    EXPECT_TRUE(recorder.has("notice: song unreadable: " + broken));
}

// Fit to music spans all the songs: the video ends where the last ends,
// the crossfades' overlap counted once.
TEST_F(SongsVideo, FitToMusicEndsWithTheLastSong) {
    const std::string first = tone("a.wav", {44100, 2, 10, 0.4}, 440);
    const std::string second = tone("b.wav", {48000, 2, 12, 0.4}, 660);
    Slideshow show = slideshow({first, second}, 5, 3);
    show.music.fit_music = true;
    const SlideshowPlan plan = plan_on_canvas(show, {64, 64}, nullptr, nullptr);
    EXPECT_NEAR(plan.seconds(), 10 + 12 - SONG_CROSSFADE_SECONDS, 1.0 / VIDEO_FPS);
}

// Two click tracks of other tempi: every join lies on a beat of the song
// playing there, and none inside the crossfade, where both play.
TEST_F(SongsVideo, BeatSyncFollowsEachSongsBeatsAndLeavesTheCrossfadeAlone) {
    const std::string fast = (dir_ / "fast.wav").string();
    const std::string slow = (dir_ / "slow.wav").string();
    test_support::write_click_wav(fast, {44100, 2, 14, test_support::steady_beats(120, 0.3, 14)});
    test_support::write_click_wav(slow, {48000, 2, 20, test_support::steady_beats(100, 0.3, 20)});
    Slideshow show = slideshow({fast, slow}, 10, 2.5);
    show.music.beat_sync = true;
    show.transition_interval = NO_TRANSITIONS;
    const SlideshowPlan plan = plan_on_canvas(show, {64, 64}, nullptr, nullptr);
    const RenderPlan& choices = plan.choices();
    ASSERT_TRUE(choices.music_timing && choices.music_timing->on_beats);
    ASSERT_EQ(choices.songs.size(), 2u);
    const double crossfade_from = choices.songs[1].start;
    const double crossfade_to = crossfade_from + choices.songs[1].crossfade_in;
    EXPECT_NEAR(crossfade_from, 12, 0.001);
    const std::vector<double> fast_beats = test_support::steady_beats(120, 0.3, 14);
    std::vector<double> slow_beats;
    for (const double beat : test_support::steady_beats(100, 0.3, 20)) slow_beats.push_back(crossfade_from + beat);
    const auto on_one_of = [](const std::vector<double>& beats, double seconds) {
        return std::any_of(beats.begin(), beats.end(),
                           [&](double beat) { return std::abs(beat - seconds) <= 1.0 / VIDEO_FPS + 0.015; });
    };
    std::size_t in_second = 0;
    for (std::size_t i = 1; i < choices.images.size(); ++i) {
        const double join = choices.images[i].start;
        SCOPED_TRACE(join);
        EXPECT_FALSE(join > crossfade_from && join < crossfade_to);
        if (join < crossfade_from) {
            EXPECT_TRUE(on_one_of(fast_beats, join));
        } else {
            EXPECT_TRUE(on_one_of(slow_beats, join));
            ++in_second;
        }
    }
    EXPECT_GE(in_second, 2u);
}

}  // namespace
}  // namespace vistaloom

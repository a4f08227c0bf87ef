// SPDX-License-Identifier: GPL-2.0-or-later
// Whole generations whose pictures follow the music: what the plan and the
// reports say, for music made here with known beats.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/music_fixtures.h"
#include "support/report_recorder.h"
#include "support/test_images.h"
#include <vistaloom/render_options.h>
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

using test_support::ClickTrack;
using test_support::Report;
using test_support::ReportRecorder;
using test_support::steady_beats;

constexpr double ONE_FRAME = 1.0 / 24;
const Report BUILT{50, "assembled"};
// The music is analysed once the images are loaded, before the pictures are
// placed by the timing it gives.
const Report ANALYSING{25, "analysing beats"};
const Report MEASURING{25, "measuring music"};
const Report MIXING{52, "attaching music"};
const Report NO_PULSE{25, "notice: no pulse"};

double distance_to_nearest(double time, const std::vector<double>& beats) {
    double best = 1e9;
    for (const double beat : beats) best = std::min(best, std::abs(beat - time));
    return best;
}

class MusicTiming : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            const QString name = QStringLiteral("image%1.png").arg(i);
            images.push_back(
                test_support::write_image(dir, name, 40 + 8 * i, 30, QColor::fromHsv(i * 70, 200, 220))
                    .toStdString());
        }
    }

    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

    std::string click_track(const std::vector<double>& beats, double seconds) const {
        const std::string music = path("clicks.wav");
        test_support::write_click_wav(music, {44100, 2, seconds, beats});
        return music;
    }

    // Renders the images with the music and returns the plan.
    RenderPlan render(const std::string& music, int interval, bool beat_sync, bool fit_music) {
        RenderOptions options;
        options.seed = 3;
        options.beat_sync = beat_sync;
        options.fit_music = fit_music;
        std::optional<RenderPlan> plan;
        options.on_plan = [&](const RenderPlan& made) { plan = made; };
        ReportRecorder recorder;
        engine.create_video(images, music, path("video.mp4"), 3, interval, "fit", "none", &recorder,
                            options);
        reports = recorder.reports();
        EXPECT_TRUE(plan.has_value());
        return plan.value_or(RenderPlan{});
    }

    // The reports before writing starts, but for each image's loading and placing.
    std::vector<Report> steps_before_writing() const {
        std::vector<Report> before;
        for (const Report& report : reports) {
            if (report.first >= 55) break;
            if (report.second.starts_with("loading") || report.second.starts_with("assembling")) continue;
            before.push_back(report);
        }
        return before;
    }

    const VideoEngine engine{64, 112};
    QTemporaryDir dir;
    std::vector<std::string> images;
    std::vector<Report> reports;  // of the latest render
};

TEST_F(MusicTiming, PicturesChangeOnTheBeatsOfTheMusic) {
    std::vector<double> change = steady_beats(120, 0.41, 8);
    const std::vector<double> slower = steady_beats(90, change.back() + 0.5, 25);
    change.insert(change.end(), slower.begin(), slower.end());
    const struct {
        const char* label;
        std::vector<double> beats;
        int interval;
    } cases[] = {
        {"100 bpm, a transition at every join", steady_beats(100, 0.3137, 25), 0},
        {"128 bpm, every third join", steady_beats(128, 0.05, 25), 3},
        {"120 then 90 bpm, cuts only", change, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case writes the same file anew, of the same size: its own
        // beats are found, not the last file's.
        const RenderPlan plan = render(click_track(c.beats, 25), c.interval, true, false);
        ASSERT_TRUE(plan.music_timing.has_value());
        EXPECT_TRUE(plan.music_timing->on_beats);
        const double end = static_cast<double>(plan.total_frames) / 24;
        ASSERT_FALSE(plan.music_timing->beats.empty());
        EXPECT_LE(plan.music_timing->beats.back(), end);

        double previous = 0;
        for (std::size_t i = 1; i <= plan.images.size(); ++i) {
            const double join = i < plan.images.size() ? plan.images[i].start : end;
            EXPECT_LE(distance_to_nearest(join, c.beats), ONE_FRAME) << "join " << i << " at " << join;
            EXPECT_GE(join - previous, 1.0);
            EXPECT_LE(join - previous, 15.0);
            previous = join;
        }

        EXPECT_EQ(steps_before_writing(), (std::vector<Report>{ANALYSING, BUILT, MIXING}));
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end(),
                                   [](const Report& a, const Report& b) { return a.first < b.first; }));
    }
}

TEST_F(MusicTiming, MusicWithoutAPulseKeepsTheFixedTimingAndSaysSo) {
    const std::string silence = path("silence.wav");
    test_support::write_constant_wav(silence, 44100, 30, 0.0);
    const std::string noise = path("noise.wav");
    test_support::write_noise_wav(noise, 44100, 30, 0.5);
    for (const std::string& music : {silence, noise}) {
        SCOPED_TRACE(music);
        const RenderPlan plan = render(music, 0, true, false);
        EXPECT_EQ(plan.total_frames, 5u * 72);
        ASSERT_TRUE(plan.music_timing.has_value());
        EXPECT_FALSE(plan.music_timing->on_beats);
        EXPECT_TRUE(plan.music_timing->beats.empty());
        for (std::size_t i = 1; i < plan.images.size(); ++i) EXPECT_DOUBLE_EQ(plan.images[i].start, 3.0 * i - 0.5);
        EXPECT_EQ(steps_before_writing(), (std::vector<Report>{ANALYSING, NO_PULSE, BUILT, MIXING}));
    }
}

TEST_F(MusicTiming, FittedToTheMusicTheVideoEndsWithIt) {
    const std::vector<double> beats = steady_beats(100, 0.3137, 20.3);
    const std::string music = click_track(beats, 20.3);

    RenderPlan plan = render(music, 0, false, true);
    EXPECT_EQ(plan.total_frames, static_cast<std::size_t>(std::lround(20.3 * 24)));
    EXPECT_DOUBLE_EQ(plan.seconds_per_image, 20.3 / 5);
    EXPECT_EQ(steps_before_writing(), (std::vector<Report>{MEASURING, BUILT, MIXING}));

    plan = render(music, 0, true, true);
    EXPECT_LE(std::abs(static_cast<double>(plan.total_frames) / 24 - 20.3), 0.6);
    for (std::size_t i = 1; i < plan.images.size(); ++i) {
        EXPECT_LE(distance_to_nearest(plan.images[i].start, beats), ONE_FRAME) << plan.images[i].start;
    }

    // Three seconds of music cannot give five pictures a second each.
    plan = render(click_track(steady_beats(100, 0.3137, 3), 3), 0, false, true);
    EXPECT_EQ(plan.total_frames, 5u * 24);
    EXPECT_EQ(steps_before_writing(),
              (std::vector<Report>{MEASURING, {25, "notice: music too short"}, BUILT, MIXING}));
}

TEST_F(MusicTiming, WithoutTheOptionsOrTheMusicTheTimingIsTodays) {
    const std::string music = click_track(steady_beats(100, 0.3137, 25), 25);
    const RenderPlan without_music = render("", 0, false, false);
    const std::vector<Report> today = reports;

    const struct {
        const char* label;
        std::string music;
        bool beat_sync;
        bool fit_music;
    } cases[] = {
        {"music, no option", music, false, false},
        {"options, no music", "", true, true},
        {"options, music removed since", path("gone.mp3"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const RenderPlan plan = render(c.music, 0, c.beat_sync, c.fit_music);
        EXPECT_FALSE(plan.music_timing.has_value());
        EXPECT_EQ(plan.total_frames, without_music.total_frames);
        for (std::size_t i = 0; i < plan.images.size(); ++i) {
            EXPECT_EQ(plan.images[i].start, without_music.images[i].start);
        }
        // The same reports, the music step's own aside; the watcher's vary,
        // in number as in percent (55 itself while the first frames go in).
        const auto steps = [](std::vector<Report> all) {
            std::erase(all, MIXING);
            std::erase_if(all, [](const Report& report) {
                return report.second.starts_with("writing ") && report.second != "writing starts";
            });
            return all;
        };
        EXPECT_EQ(steps(reports), steps(today));
    }

    // Music that cannot be read: the fixed timing, and a line saying so.
    const std::string text = path("notes.mp3");
    std::ofstream(text) << "not music at all\n";
    const RenderPlan plan = render(text, 0, true, false);
    EXPECT_EQ(plan.total_frames, without_music.total_frames);
    EXPECT_EQ(steps_before_writing(),
              (std::vector<Report>{ANALYSING, {25, "notice: music unreadable"}, BUILT, MIXING}));
}

}  // namespace
}  // namespace vistaloom

#include <functional>

#include "support/synth_music.h"
#include <vistaloom/slideshow_plan.h>

namespace vistaloom {
namespace {

// Played music with its beats and bars marked: with beat sync the joins land
// on the marked beats, and holds of a bar or more start on its first beat.
TEST(PlayedMusicTiming, JoinsFallOnItsBeatsAndBars) {
    QTemporaryDir dir;
    Slideshow show;
    for (int i = 0; i < 12; ++i) {
        show.slides.push_back({test_support::write_image(dir, QStringLiteral("p%1.png").arg(i), 40, 30,
                                                         QColor::fromHsv(i * 25, 200, 220))
                                   .toStdString(),
                               {},
                               {}});
    }
    show.seconds_per_slide = 3;
    show.transition_interval = NO_TRANSITIONS;
    show.music.beat_sync = true;
    const struct {
        const char* name;
        std::function<test_support::MarkedMusic(double)> make;
    } pieces[] = {{"waltz", test_support::guitar_waltz},
                  // Cut every bar of three, not every one and a half beats.
                  {"bass-led waltz", [](double s) { return test_support::bass_led_waltz(s); }},
                  {"pop", test_support::pop_mix}};
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const test_support::MarkedMusic music = piece.make(40);
        show.music.songs = {dir.filePath(QString::fromUtf8(piece.name) + ".wav").toStdString()};
        test_support::write_mono_wav(show.music.songs.front(), music.sample_rate, music.samples);
        const RenderPlan made = plan(show).choices();
        ASSERT_TRUE(made.music_timing && made.music_timing->on_beats);
        EXPECT_FALSE(made.music_timing->downbeats.empty());
        int on_beats = 0, on_bars = 0, joins = 0;
        for (std::size_t i = 1; i < made.images.size(); ++i) {
            const double join = made.images[i].start;
            ++joins;
            if (distance_to_nearest(join, music.beats) <= ONE_FRAME) ++on_beats;
            if (distance_to_nearest(join, music.downbeats) <= ONE_FRAME) ++on_bars;
        }
        EXPECT_GE(on_beats, 0.95 * joins);
        EXPECT_GE(on_bars, 0.8 * joins);
    }
}

}  // namespace
}  // namespace vistaloom

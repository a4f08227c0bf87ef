// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <vistaloom/engine_error.h>
#include "picture_timing.h"
#include "support/music_fixtures.h"
#include "timeline.h"
#include "zoom.h"

namespace vistaloom {
namespace {

using test_support::steady_beats;

constexpr int fps = 24;
constexpr double ONE_FRAME = 1.0 / fps;

std::vector<Beat> beats_at(const std::vector<double>& times) {
    std::vector<Beat> beats;
    for (const double time : times) beats.push_back({time, true});
    return beats;
}

TimingRequest request_for(std::size_t pictures, double seconds, int interval) {
    TimingRequest request;
    request.pictures = pictures;
    request.seconds_per_image = seconds;
    request.fps = fps;
    request.trans_frames_n = 24;
    request.transition_interval = interval;
    return request;
}

Timeline splice(const std::vector<int>& runs, int interval, const std::vector<Join>& joins = {}) {
    TimelineBuilder builder(fps, 24, interval, ALL_TRANSITIONS);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        TimelineImage image{"image" + std::to_string(i) + ".png", 1080, 1920, ZoomType::in};
        if (i < joins.size()) image.join = joins[i];
        builder.add_image_frames(image, runs[i]);
    }
    return builder.take();
}

int image_of(const Timeline& timeline, std::size_t recipe) {
    while (const auto* transition = std::get_if<TransitionRecipe>(&timeline.recipes[recipe])) {
        recipe = transition->incoming;
    }
    return std::get<ShotRecipe>(timeline.recipes[recipe]).image;
}

// The frame at which each picture after the first starts to show (the first
// frame of its transition, or its cut), then the video's end, as the
// spliced timeline has them.
std::vector<double> joins_in_seconds(const std::vector<int>& runs, int interval,
                                     const std::vector<Join>& chosen = {}) {
    const Timeline timeline = splice(runs, interval, chosen);
    std::vector<double> joins;
    int next = 1;
    for (std::size_t entry = 0; entry < timeline.entries.size(); ++entry) {
        if (image_of(timeline, timeline.entries[entry]) == next) {
            joins.push_back(static_cast<double>(entry) / fps);
            ++next;
        }
    }
    EXPECT_EQ(next, static_cast<int>(runs.size())) << "a picture never shows";
    joins.push_back(static_cast<double>(timeline.entries.size()) / fps);
    return joins;
}

double distance_to_nearest(double time, const std::vector<double>& beats) {
    double best = 1e9;
    for (const double beat : beats) best = std::min(best, std::abs(beat - time));
    return best;
}

// Holds between consecutive joins, the first from the start of the video.
std::vector<double> holds_of(const std::vector<double>& joins) {
    std::vector<double> holds;
    double previous = 0;
    for (const double join : joins) {
        holds.push_back(join - previous);
        previous = join;
    }
    return holds;
}

// The beats in one hold of `target` seconds at `bpm`: bars of 4, 2 or 1.
double bar_seconds(double bpm, double target) {
    const double period = 60 / bpm;
    const double beats_in_target = target / period;
    return period * (beats_in_target >= 8 ? 4 : beats_in_target >= 4 ? 2 : 1);
}

using OwnSeconds = std::vector<std::optional<double>>;

// Each picture's target: its own seconds, or the setting.
std::vector<double> targets_of(const OwnSeconds& own, std::size_t pictures, double seconds) {
    std::vector<double> targets;
    for (std::size_t i = 0; i < pictures; ++i) targets.push_back(own.empty() ? seconds : own[i].value_or(seconds));
    return targets;
}

void expect_holds_within_bounds(const std::vector<double>& joins) {
    for (const double hold : holds_of(joins)) {
        EXPECT_GE(hold, 1.0 - 1e-9);
        EXPECT_LE(hold, 15.0 + 1e-9);
    }
}

TEST(PictureTiming, WithoutMusicTimingTheRunsAndTheTimelineAreTodays) {
    const struct {
        std::size_t pictures;
        double seconds;
        int interval;
    } cases[] = {{3, 3.0, 0}, {7, 2.5, 3}, {13, 1.0, 5}, {4, 15.0, 999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pictures) + " pictures of " + std::to_string(c.seconds) + " s");
        TimingRequest request = request_for(c.pictures, c.seconds, c.interval);
        // Beats and a length given, but neither option: they change nothing.
        request.beats = beats_at(steady_beats(120, 0.3, 300));
        request.music_seconds = 100;
        const PictureTiming timing = time_pictures(request);
        EXPECT_EQ(timing.run_frames,
                  std::vector<int>(c.pictures, run_frame_count(c.seconds, fps)));
        EXPECT_EQ(timing.seconds_per_image, c.seconds);
        EXPECT_FALSE(timing.on_beats);
        EXPECT_TRUE(timing.notices.empty());

        TimelineBuilder by_duration(fps, 24, c.interval, ALL_TRANSITIONS);
        for (std::size_t i = 0; i < c.pictures; ++i) {
            by_duration.add_image({"image" + std::to_string(i) + ".png", 1080, 1920, ZoomType::in}, c.seconds);
        }
        const Timeline expected = by_duration.take();
        const Timeline actual = splice(timing.run_frames, c.interval);
        EXPECT_EQ(actual.entries, expected.entries);
        ASSERT_EQ(actual.recipes.size(), expected.recipes.size());
        for (std::size_t r = 0; r < expected.recipes.size(); ++r) {
            EXPECT_EQ(actual.recipes[r].index(), expected.recipes[r].index()) << "recipe " << r;
        }
    }
}

TEST(PictureTiming, EveryJoinLandsOnABeatAndEveryHoldIsTheClosestCountOfBars) {
    const struct {
        double bpm;
        double first;
        double seconds;
        int interval;
    } cases[] = {
        {72, 0.3137, 3, 0}, {100, 0.3137, 1, 0}, {128, 0.05, 3, 3}, {150, 1.0021, 7, 999},
        {90, 0.3137, 15, 5}, {174, 0.2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bpm) + " bpm, " + std::to_string(c.seconds) + " s, interval " +
                     std::to_string(c.interval));
        constexpr std::size_t pictures = 7;
        const std::vector<double> beats = steady_beats(c.bpm, c.first, pictures * 15.0 + 10);
        TimingRequest request = request_for(pictures, c.seconds, c.interval);
        request.beat_sync = true;
        request.beats = beats_at(beats);
        const PictureTiming timing = time_pictures(request);
        EXPECT_TRUE(timing.on_beats);
        EXPECT_TRUE(timing.notices.empty());

        const std::vector<double> joins = joins_in_seconds(timing.run_frames, c.interval);
        for (const double join : joins) EXPECT_LE(distance_to_nearest(join, beats), ONE_FRAME) << join;
        expect_holds_within_bounds(joins);
        // The bar is 4, 2 or 1 beats; a closer count of bars would be within
        // half a bar of the target.
        const double period = 60 / c.bpm;
        const double beats_in_target = c.seconds / period;
        const double bar = period * (beats_in_target >= 8 ? 4 : beats_in_target >= 4 ? 2 : 1);
        const std::vector<double> holds = holds_of(joins);
        for (std::size_t i = 1; i < holds.size(); ++i) {
            EXPECT_LE(std::abs(holds[i] - std::round(holds[i] / bar) * bar), ONE_FRAME)
                << "hold " << i << ": " << holds[i];
            const bool bound = holds[i] + bar > 15 || holds[i] - bar < 1;
            if (!bound) {
                EXPECT_LE(std::abs(holds[i] - c.seconds), bar / 2 + ONE_FRAME) << "hold " << i;
            }
        }
    }
}

// Transitions the slides chose, of their own lengths (an odd one too), or
// cuts where the interval has transitions: each join still lands on a beat.
TEST(PictureTiming, ChosenTransitionsStartOnTheBeatsToo) {
    const std::vector<double> beats = steady_beats(100, 0.3137, 120);
    const std::vector<Join> joins = {
        {}, {true, TransitionKind::flash, 12}, {}, {false}, {true, std::nullopt, 31}, {}, {std::nullopt, std::nullopt, 48},
    };
    TimingRequest request = request_for(joins.size(), 3, 3);
    request.beat_sync = true;
    request.beats = beats_at(beats);
    request.joins = joins;
    const PictureTiming timing = time_pictures(request);
    ASSERT_TRUE(timing.on_beats);
    const Timeline timeline = splice(timing.run_frames, 3, joins);
    std::vector<int> made;
    for (const TimelineTransition& transition : timeline.transitions) made.push_back(transition.frames);
    // Boundary 3, the interval's, is cut; 1 and 4 were chosen; 6 is the
    // interval's, 2 s long.
    EXPECT_EQ(made, (std::vector<int>{12, 31, 48}));
    for (const double join : joins_in_seconds(timing.run_frames, 3, joins))
        EXPECT_LE(distance_to_nearest(join, beats), ONE_FRAME) << join;
}

// The music ends long before the video: while it lasts the joins follow
// its beats, then the pictures keep their fixed holds, and no picture is
// squeezed into what is left of the music.
TEST(PictureTiming, MusicShorterThanTheVideoLeavesEveryHoldNearItsTarget) {
    const struct {
        const char* label;
        std::size_t pictures;
        double seconds;
        OwnSeconds own;
        double bpm;
        double music;
        int interval;
    } cases[] = {
        {"four photos of 15 s, 40 s at 120 bpm", 4, 15, {}, 120, 40, 0},
        {"ten of 3 s, 14 s at 128 bpm", 10, 3, {}, 128, 14, 3},
        {"six of 7 s, 20 s at 90 bpm, cuts", 6, 7, {}, 90, 20, 999},
        {"own seconds among them, 25 s at 100 bpm", 5, 4, {15, std::nullopt, 2.5, std::nullopt, 12}, 100, 25, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<double> beats = steady_beats(c.bpm, 0.5, c.music);
        TimingRequest request = request_for(c.pictures, c.seconds, c.interval);
        request.own_seconds = c.own;
        request.beat_sync = true;
        request.beats = beats_at(beats);
        const PictureTiming timing = time_pictures(request);
        EXPECT_TRUE(timing.on_beats);
        EXPECT_TRUE(timing.notices.empty());

        const std::vector<double> targets = targets_of(c.own, c.pictures, c.seconds);
        const std::vector<double> joins = joins_in_seconds(timing.run_frames, c.interval);
        const std::vector<double> holds = holds_of(joins);
        ASSERT_EQ(holds.size(), c.pictures);
        double wanted = 0;
        for (std::size_t i = 0; i < c.pictures; ++i) {
            const double bar = bar_seconds(c.bpm, targets[i]);
            EXPECT_GE(holds[i], targets[i] - bar - ONE_FRAME) << "picture " << i + 1 << " cut short";
            EXPECT_LE(holds[i], std::min(targets[i] + bar, 15.0) + ONE_FRAME) << "picture " << i + 1;
            wanted += targets[i];
            // While the music goes on past where the picture could end, it
            // ends on a beat.
            const double start = joins[i] - holds[i];
            if (start + targets[i] + bar <= beats.back()) {
                EXPECT_LE(distance_to_nearest(joins[i], beats), ONE_FRAME) << "picture " << i + 1;
            }
        }
        // Past the music the holds are the fixed ones: the last picture's
        // target, to the frame, and the video about as long as without beats.
        EXPECT_NEAR(holds.back(), targets.back(), ONE_FRAME / 2);
        EXPECT_NEAR(joins.back(), wanted, bar_seconds(c.bpm, c.seconds) * 2);
    }
}

TEST(PictureTiming, APictureKeepsItsOwnSecondsRoundedToFrames) {
    // 2.53 s is 60.72 frames, truncated as ever; a picture's own 1.03 s is
    // 24.72 frames, rounded to 25, and its 2.52 s (60.48) to 60.
    const OwnSeconds own = {std::nullopt, 4.5, std::nullopt, 1.03, 15, 2.52};
    const std::vector<int> expected = {60, 108, 60, 25, 360, 60};
    EXPECT_EQ(fixed_timing(own.size(), 2.53, fps, own).run_frames, expected);
    EXPECT_EQ(fixed_timing(3, 2.53, fps).run_frames, std::vector<int>(3, 60));

    TimingRequest request = request_for(own.size(), 2.53, 0);
    request.own_seconds = own;
    const PictureTiming timing = time_pictures(request);
    EXPECT_EQ(timing.run_frames, expected);
    EXPECT_EQ(timing.seconds_per_image, 2.53);
    // An entry for every picture, none of its own: the setting for each.
    request.own_seconds = OwnSeconds(own.size());
    EXPECT_EQ(time_pictures(request).run_frames, std::vector<int>(own.size(), 60));
}

TEST(PictureTiming, OwnSecondsOutsideTheBoundsOrNotOnePerPictureAreRefused) {
    const struct {
        const char* label;
        OwnSeconds own;
    } cases[] = {
        {"under a second", {3.0, 0.99}},
        {"over fifteen", {15.01, std::nullopt}},
        {"not a number", {std::numeric_limits<double>::quiet_NaN(), 3.0}},
        {"fewer than the pictures", {3.0}},
        {"more than the pictures", {3.0, 3.0, 3.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TimingRequest request = request_for(2, 3, 0);
        request.own_seconds = c.own;
        EXPECT_THROW(time_pictures(request), EngineError);
        EXPECT_THROW(fixed_timing(2, 3, fps, c.own), EngineError);
    }
}

TEST(PictureTiming, OnBeatsEachPictureTakesTheBarsClosestToItsOwnTarget) {
    const OwnSeconds own = {std::nullopt, 8, std::nullopt, 2.2, 13, 1.5};
    const std::vector<double> beats = steady_beats(120, 0.3, 60);
    TimingRequest request = request_for(own.size(), 3, 0);
    request.own_seconds = own;
    request.beat_sync = true;
    request.beats = beats_at(beats);
    const std::vector<double> joins = joins_in_seconds(time_pictures(request).run_frames, 0);
    const std::vector<double> holds = holds_of(joins);
    const std::vector<double> targets = targets_of(own, own.size(), 3);
    for (const double join : joins) EXPECT_LE(distance_to_nearest(join, beats), ONE_FRAME) << join;
    // The first hold starts at 0, not on a beat: from the second on, each
    // is a whole number of its own bars, the one closest to its target.
    for (std::size_t i = 1; i < holds.size(); ++i) {
        const double bar = bar_seconds(120, targets[i]);
        EXPECT_LE(std::abs(holds[i] - std::round(holds[i] / bar) * bar), ONE_FRAME) << "hold " << i;
        EXPECT_LE(std::abs(holds[i] - targets[i]), bar / 2 + ONE_FRAME) << "hold " << i;
    }
}

// Fitted to the music, pictures with their own seconds keep them and the
// others share the rest.
TEST(PictureTiming, FittedToTheMusicOwnSecondsStayAndTheOthersShareTheRest) {
    const struct {
        const char* label;
        OwnSeconds own;
        double music;
        bool beat_sync;
        double shared;  // each of the others' target
        std::vector<TimingNotice> notices;
    } cases[] = {
        {"the rest shared", {std::nullopt, 10, std::nullopt, 2.5, std::nullopt}, 30.5, false, 6, {}},
        {"the rest shared on beats", {std::nullopt, 10, std::nullopt, 2.5, std::nullopt}, 30.5, true, 6, {}},
        {"too little left for the others", {std::nullopt, 10, std::nullopt, 12, std::nullopt}, 23, false, 1,
         {TimingNotice::music_too_short}},
        {"too much left for the others", {std::nullopt, 2, std::nullopt, 2, std::nullopt}, 60, false, 15,
         {TimingNotice::music_too_long}},
        {"all their own, the music longer", {4, 5, 6}, 20, false, 3, {TimingNotice::music_too_long}},
        {"all their own, the music shorter", {4, 5, 6}, 12, false, 3, {TimingNotice::music_too_short}},
        {"all their own, the music as long", {4, 5, 6}, 15, false, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<double> beats = steady_beats(128, 0.3137, c.music);
        TimingRequest request = request_for(c.own.size(), 3, 999);
        request.own_seconds = c.own;
        request.fit_music = true;
        request.music_seconds = c.music;
        request.beat_sync = c.beat_sync;
        request.beats = beats_at(beats);
        const PictureTiming timing = time_pictures(request);
        EXPECT_EQ(timing.notices, c.notices);
        EXPECT_DOUBLE_EQ(timing.seconds_per_image, c.shared);

        const std::vector<double> holds = holds_of(joins_in_seconds(timing.run_frames, 999));
        const std::vector<double> targets = targets_of(c.own, c.own.size(), c.shared);
        double end = 0;
        for (std::size_t i = 0; i < holds.size(); ++i) {
            end += holds[i];
            if (c.beat_sync) {
                EXPECT_LE(std::abs(holds[i] - targets[i]), bar_seconds(128, targets[i])) << "picture " << i + 1;
            } else if (c.own[i]) {
                EXPECT_EQ(timing.run_frames[i], std::lround(*c.own[i] * fps)) << "picture " << i + 1;
            } else {
                EXPECT_NEAR(holds[i], c.shared, ONE_FRAME) << "picture " << i + 1;
            }
        }
        if (c.notices.empty()) {
            EXPECT_NEAR(end, c.music, c.beat_sync ? 60.0 / 128 : ONE_FRAME / 2);
        }
    }
}

TEST(PictureTiming, JoinsAvoidBeatsWithoutAnOnsetWhileOthersAreNear) {
    // 120 bpm, 3 s: joins at whole bars of 2 beats. The beat at 3.1 s, where
    // the first join would go, has nothing starting in the sound.
    std::vector<Beat> beats = beats_at(steady_beats(120, 0.1, 60));
    for (Beat& beat : beats) beat.on_onset = std::abs(beat.seconds - 3.1) > 1e-9;
    TimingRequest request = request_for(3, 3, 999);
    request.beat_sync = true;
    request.beats = beats;
    const std::vector<double> joins = joins_in_seconds(time_pictures(request).run_frames, 999);
    EXPECT_GT(std::abs(joins[0] - 3.1), 0.25);
    for (const double join : joins) EXPECT_LE(distance_to_nearest(join, steady_beats(120, 0.1, 60)), ONE_FRAME);
}

TEST(PictureTiming, OnceTheBeatsRunOutTheHoldsAreFixed) {
    const std::vector<double> beats = steady_beats(120, 0.25, 10);
    TimingRequest request = request_for(6, 3, 0);
    request.beat_sync = true;
    request.beats = beats_at(beats);
    const PictureTiming timing = time_pictures(request);
    const std::vector<double> joins = joins_in_seconds(timing.run_frames, 0);
    for (const double join : joins) {
        if (join <= 10) {
            EXPECT_LE(distance_to_nearest(join, beats), ONE_FRAME) << join;
        }
    }
    const std::vector<double> holds = holds_of(joins);
    EXPECT_DOUBLE_EQ(holds.back(), 3.0);
    EXPECT_DOUBLE_EQ(holds[holds.size() - 2], 3.0);
}

TEST(PictureTiming, FittedToTheMusicTheVideoEndsWithIt) {
    const struct {
        std::size_t pictures;
        double music;
        bool beat_sync;
        int interval;
    } cases[] = {{7, 37.3, false, 0}, {3, 44.98, false, 999}, {9, 40.0, true, 0},
                 {5, 61.7, true, 3}, {20, 31.5, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pictures) + " pictures, " + std::to_string(c.music) + " s");
        const std::vector<double> beats = steady_beats(128, 0.3137, c.music);
        TimingRequest request = request_for(c.pictures, 3, c.interval);
        request.fit_music = true;
        request.music_seconds = c.music;
        request.beat_sync = c.beat_sync;
        request.beats = beats_at(beats);
        const PictureTiming timing = time_pictures(request);
        EXPECT_TRUE(timing.notices.empty());
        EXPECT_DOUBLE_EQ(timing.seconds_per_image, c.music / static_cast<double>(c.pictures));
        EXPECT_EQ(timing.on_beats, c.beat_sync);

        const std::vector<double> joins = joins_in_seconds(timing.run_frames, c.interval);
        expect_holds_within_bounds(joins);
        const double end = joins.back();
        EXPECT_LE(std::abs(end - c.music), c.beat_sync ? 60.0 / 128 : ONE_FRAME / 2);
        if (c.beat_sync) {
            for (std::size_t i = 0; i + 1 < joins.size(); ++i) {
                EXPECT_LE(distance_to_nearest(joins[i], beats), ONE_FRAME) << joins[i];
            }
        } else {
            const auto [shortest, longest] = std::minmax_element(timing.run_frames.begin(), timing.run_frames.end());
            EXPECT_LE(*longest - *shortest, 1);
        }
    }
}

TEST(PictureTiming, MusicTooShortOrTooLongToFitKeepsTheNearerBound) {
    const struct {
        const char* label;
        std::size_t pictures;
        double music;
        bool longer;
        bool beat_sync;
        double target;
        TimingNotice notice;
    } cases[] = {
        {"too short", 4, 3.5, false, false, 1, TimingNotice::music_too_short},
        {"too long", 4, 61, false, false, 15, TimingNotice::music_too_long},
        {"longer than the limit", 4, 60, true, false, 15, TimingNotice::music_too_long},
        {"too short, on beats", 4, 3.5, false, true, 1, TimingNotice::music_too_short},
        {"too long, on beats", 4, 200, false, true, 15, TimingNotice::music_too_long},
        // 1.075 s a picture, but at 128 bpm a hold of at least 1 s is 3 beats.
        {"too short for holds of whole beats", 20, 21.5, false, true, 1.075,
         TimingNotice::music_too_short},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<double> beats = steady_beats(128, 0.3137, 200);
        TimingRequest request = request_for(c.pictures, 3, 0);
        request.fit_music = true;
        request.music_seconds = c.music;
        request.music_longer = c.longer;
        request.beat_sync = c.beat_sync;
        request.beats = beats_at(beats);
        const PictureTiming timing = time_pictures(request);
        EXPECT_EQ(timing.notices, std::vector<TimingNotice>{c.notice});
        EXPECT_EQ(timing.seconds_per_image, c.target);
        const std::vector<double> joins = joins_in_seconds(timing.run_frames, 0);
        if (c.beat_sync) {
            expect_holds_within_bounds(joins);
            for (const double join : joins) EXPECT_LE(distance_to_nearest(join, beats), ONE_FRAME);
        } else {
            // The fixed timing of that many seconds.
            EXPECT_EQ(timing.run_frames, std::vector<int>(c.pictures, static_cast<int>(c.target * fps)));
        }
        if (c.notice == TimingNotice::music_too_short) {
            EXPECT_GT(joins.back(), c.music);
        } else {
            EXPECT_LE(joins.back(), c.music);
        }
    }
}

TEST(PictureTiming, WithoutAPulseTheTimingIsFixedAndSaysSo) {
    TimingRequest request = request_for(5, 3, 0);
    request.beat_sync = true;
    PictureTiming timing = time_pictures(request);
    EXPECT_EQ(timing.run_frames, std::vector<int>(5, 72));
    EXPECT_FALSE(timing.on_beats);
    EXPECT_EQ(timing.notices, std::vector<TimingNotice>{TimingNotice::no_pulse});

    // Fitting still fits, without beats.
    request.fit_music = true;
    request.music_seconds = 20.5;
    timing = time_pictures(request);
    EXPECT_EQ(timing.notices, std::vector<TimingNotice>{TimingNotice::no_pulse});
    int total = 0;
    for (const int run : timing.run_frames) total += run;
    EXPECT_EQ(total, 492);
}

}  // namespace
}  // namespace vistaloom

namespace vistaloom {
namespace {

// A clip runs its own length to the frame whether the timing is fixed,
// on beats, fitted to the music or both, with or without transitions, and
// whatever its length (under 1 s, over 15 s, first or last); the photos
// around it keep their bounds, join on beats when asked, and with a fit
// the video still ends with the music (a clip at the end keeps its length).
TEST(PictureTiming, AClipRunsItsOwnLengthWhateverTheMusic) {
    const struct {
        const char* label;
        bool beat_sync;
        bool fit;
        int interval;
        std::vector<std::optional<double>> clips;
    } cases[] = {
        {"fixed", false, false, 0, {std::nullopt, 2.3, std::nullopt, 42.0, std::nullopt}},
        {"fixed, clips first and last", false, false, 999, {0.5, std::nullopt, std::nullopt, 60.0}},
        {"beats", true, false, 0, {std::nullopt, 2.3, std::nullopt, 42.0, std::nullopt}},
        {"beats every third", true, false, 3, {7.1, std::nullopt, std::nullopt, std::nullopt, 0.6}},
        {"fit", false, true, 0, {std::nullopt, 2.3, std::nullopt, 22.0, std::nullopt}},
        {"fit on beats", true, true, 0, {std::nullopt, 2.3, std::nullopt, 22.0, std::nullopt}},
        {"fit on beats, clip last", true, true, 3, {std::nullopt, 2.3, std::nullopt, std::nullopt, 5.0}},
    };
    const double music = 60;
    const std::vector<double> beats = steady_beats(120, 0.3137, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TimingRequest request = request_for(c.clips.size(), 4, c.interval);
        request.clip_seconds = c.clips;
        request.beat_sync = c.beat_sync;
        request.beats = beats_at(beats);
        request.fit_music = c.fit;
        request.music_seconds = music;
        const PictureTiming timing =
            c.beat_sync || c.fit ? time_pictures(request)
                                 : fixed_timing(c.clips.size(), 4, fps, {}, c.clips);
        ASSERT_EQ(timing.run_frames.size(), c.clips.size());
        for (std::size_t i = 0; i < c.clips.size(); ++i) {
            if (c.clips[i]) {
                EXPECT_EQ(timing.run_frames[i], std::lround(*c.clips[i] * fps)) << "clip " << i;
            } else {
                EXPECT_GE(timing.run_frames[i], fps) << "photo " << i;
                EXPECT_LE(timing.run_frames[i], 15 * fps + 12) << "photo " << i;
            }
        }
        const std::vector<double> joins = joins_in_seconds(timing.run_frames, c.interval);
        if (c.beat_sync) {
            // The join into a photo that follows a photo lies on a beat.
            for (std::size_t i = 1; i + 1 < c.clips.size(); ++i) {
                if (!c.clips[i] && !c.clips[i - 1]) {
                    EXPECT_LE(distance_to_nearest(joins[i - 1], beats), ONE_FRAME) << "join " << i;
                }
            }
        }
        if (c.fit && !c.clips.back()) {
            EXPECT_LE(std::abs(joins.back() - music), c.beat_sync ? 0.5 : ONE_FRAME / 2);
        }
    }
}

TEST(PictureTiming, ClipLengthsOutOfBoundsOrNotOnePerPictureAreRefused) {
    for (const std::vector<std::optional<double>>& clips :
         {std::vector<std::optional<double>>{0.0, std::nullopt},
          std::vector<std::optional<double>>{60.5, std::nullopt}, std::vector<std::optional<double>>{2.0}}) {
        EXPECT_THROW(fixed_timing(2, 3, fps, {}, clips), EngineError);
    }
}

}  // namespace
}  // namespace vistaloom

namespace vistaloom {
namespace {

// Music in 3/4 at 120 bpm, its downbeats known: holds of about a bar or more
// start on a downbeat, plain and fitted to the music, with and without
// transitions; a hold shorter than a bar keeps to the nearest beat.
TEST(PictureTiming, HoldsOfABarOrMoreStartOnADownbeat) {
    const std::vector<double> times = steady_beats(120, 0.3, 120);
    std::vector<Beat> beats = beats_at(times);
    std::vector<double> downbeats;
    for (std::size_t k = 0; k < beats.size(); k += 3) {
        beats[k].downbeat = true;
        downbeats.push_back(times[k]);
    }
    const struct {
        double seconds;
        int interval;
        bool fit;
        bool on_bars;
        bool off_bars_without;  // whether without the bars some join is off them
    } cases[] = {{3, 999, false, true, false}, {4, 1, false, true, true}, {2.2, 3, false, true, true},
                 {5, 1, true, true, true},     {1.0, 999, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.fit ? " fitted" : ""));
        TimingRequest request = request_for(8, c.seconds, c.interval);
        request.beat_sync = true;
        request.beats = beats;
        request.bar_beats = 3;
        request.fit_music = c.fit;
        request.music_seconds = 8 * c.seconds + 0.3;
        request.music_longer = true;
        const PictureTiming timing = time_pictures(request);
        ASSERT_TRUE(timing.on_beats);
        std::vector<double> joins = joins_in_seconds(timing.run_frames, c.interval);
        joins.pop_back();  // the end of the video
        for (const double join : joins) {
            EXPECT_LE(distance_to_nearest(join, c.on_bars ? downbeats : times), ONE_FRAME) << join;
        }
        // Without the bars the same holds fall on any beat of the bar (six
        // beats are two bars of 3/4 either way).
        request.bar_beats = 0;
        for (Beat& beat : request.beats) beat.downbeat = false;
        joins = joins_in_seconds(time_pictures(request).run_frames, c.interval);
        joins.pop_back();
        if (c.off_bars_without) {
            EXPECT_TRUE(std::any_of(joins.begin(), joins.end(), [&](double join) {
                return distance_to_nearest(join, downbeats) > ONE_FRAME;
            }));
        }
    }
}

}  // namespace
}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include "support/mode_printing.h"
#include "timeline.h"
#include "zoom.h"

namespace vistaloom {
namespace {

constexpr int fps = 24;

// Streams its parts into one string.
template <typename... Parts>
std::string text(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}
constexpr int trans_frames_n = 24;

// The pool in the fixed order, so a kind tells its pool position.
TransitionPool ordered_pool() { return ALL_TRANSITIONS; }

int pool_position(TransitionKind kind) {
    const auto& kinds = ALL_TRANSITIONS;
    return static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}

// Full-size images zooming in: every frame of a run of up to 72 frames has
// its own scaled size, so every entry names its run frame exactly.
TimelineImage zooming_image(int index) {
    return {text("image", index, ".png"), 1080, 1920, ZoomType::in};
}

Timeline build(int n_images, double seconds, int interval, ZoomType zoom = ZoomType::in) {
    TimelineBuilder builder(fps, trans_frames_n, interval, ordered_pool());
    for (int i = 0; i < n_images; ++i) {
        TimelineImage image = zooming_image(i);
        image.zoom_type = zoom;
        builder.add_image(image, seconds);
    }
    return builder.take();
}

// "R{image}[{k}]" for frame k of an image's run, "T{boundary}.{index}" for a
// transition frame (with its inputs when asked).
std::string label(const Timeline& timeline, std::size_t recipe, int run_length, bool with_inputs = false) {
    if (const auto* shot = std::get_if<ShotRecipe>(&timeline.recipes[recipe])) {
        for (int k = 0; k < run_length; ++k) {
            if (run_frame_scale(ZoomType::in, k, run_length) == shot->scale) {
                return text("R", shot->image, "[", k, "]");
            }
        }
        return text("R", shot->image, "[?]");
    }
    const auto& transition = std::get<TransitionRecipe>(timeline.recipes[recipe]);
    if (!with_inputs) return text("T", transition.kind, ".", transition.index);
    return text("T", transition.kind, ".", transition.index, "(",
                label(timeline, transition.outgoing, run_length, true), "->",
                label(timeline, transition.incoming, run_length, true), ")");
}

std::vector<std::string> labels(const Timeline& timeline, int run_length, bool with_inputs = false) {
    std::vector<std::string> result;
    for (const auto recipe : timeline.entries) result.push_back(label(timeline, recipe, run_length, with_inputs));
    return result;
}

std::vector<std::string> run_part(int image, int from, int to) {
    std::vector<std::string> result;
    for (int k = from; k <= to; ++k) result.push_back(text("R", image, "[", k, "]"));
    return result;
}

std::vector<std::string> transition_part(int boundary, const std::string& outgoing, const std::string& incoming) {
    std::vector<std::string> result;
    const std::string_view kind = TRANSITION_NAMES[boundary % 12];
    for (int index = 0; index < 24; ++index) {
        result.push_back(text("T", kind, ".", index, "(", outgoing, "->", incoming, ")"));
    }
    return result;
}

template <typename... Parts>
std::vector<std::string> concat(const Parts&... parts) {
    std::vector<std::string> result;
    (result.insert(result.end(), parts.begin(), parts.end()), ...);
    return result;
}

TEST(UseTransition, SelectsTheBoundariesOfThirteenImages) {
    struct Case {
        int interval;
        std::vector<int> boundaries;
    };
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {3, {3, 6, 9, 12}},
        {5, {5, 10}},
        {999, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> chosen;
        for (int idx = 1; idx <= 12; ++idx) {
            if (use_transition(c.interval, idx)) chosen.push_back(idx);
        }
        EXPECT_EQ(chosen, c.boundaries) << "interval " << c.interval;
        // The same choice shows in a built timeline.
        std::vector<int> made;
        for (const auto& transition : build(13, 1.0, c.interval).transitions) made.push_back(transition.boundary);
        EXPECT_EQ(made, c.boundaries) << "interval " << c.interval;
    }
    EXPECT_FALSE(use_transition(3, 0));
    EXPECT_TRUE(use_transition(0, 0));
    EXPECT_FALSE(use_transition(999, 999));
}

TEST(TimelineBuilder, SplicesTheWorkedExampleOfThreeImages) {
    const Timeline timeline = build(3, 3.0, 0);
    ASSERT_EQ(timeline.entries.size(), 216u);
    const auto expected =
        concat(run_part(0, 0, 59), transition_part(1, "R0[71]", "R1[0]"), run_part(1, 12, 59),
               transition_part(2, "R1[71]", "R2[0]"), run_part(2, 12, 71));
    const auto actual = labels(timeline, 72, true);
    for (std::size_t entry = 0; entry < expected.size(); ++entry) {
        // Shots are compared without inputs; transitions with them.
        ASSERT_EQ(actual[entry], expected[entry]) << "entry " << entry;
    }
    // A straight cut keeps the runs whole, back to back.
    EXPECT_EQ(labels(build(3, 3.0, 999), 72), concat(run_part(0, 0, 71), run_part(1, 0, 71), run_part(2, 0, 71)));
}

TEST(TimelineBuilder, KeepsTheLengthAndCentresTransitionsForRunsOfTwelveFramesOrMore) {
    struct Case {
        int images;
        double seconds;
        int interval;
    };
    const Case cases[] = {{13, 1.0, 0}, {13, 1.0, 3}, {7, 2.5, 1}, {6, 0.5, 5}, {4, 15.0, 0}, {50, 3.0, 5}, {5, 3.0, 999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(text("images ", c.images, ", seconds ", c.seconds, ", interval ", c.interval));
        const Timeline timeline = build(c.images, c.seconds, c.interval);
        const auto run_length = static_cast<std::size_t>(run_frame_count(c.seconds, fps));
        ASSERT_EQ(timeline.entries.size(), c.images * run_length);
        for (const auto& transition : timeline.transitions) {
            const std::size_t first = transition.boundary * run_length - 12;
            for (std::size_t entry = first; entry < first + 24; ++entry) {
                const auto* frame = std::get_if<TransitionRecipe>(&timeline.recipes[timeline.entries[entry]]);
                ASSERT_NE(frame, nullptr) << "entry " << entry;
                EXPECT_EQ(frame->index, static_cast<int>(entry - first));
                EXPECT_EQ(frame->kind, transition.kind);
            }
        }
    }
}

TEST(TimelineBuilder, PicksEachKindByTheBoundaryIndex) {
    struct Case {
        int images;
        int interval;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {13, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}},
        {16, 3, {3, 6, 9, 0, 3}},
        {50, 5, {5, 10, 3, 8, 1, 6, 11, 4, 9}},
    };
    for (const auto& c : cases) {
        std::vector<int> positions;
        for (const auto& transition : build(c.images, 1.0, c.interval).transitions) {
            positions.push_back(pool_position(transition.kind));
        }
        EXPECT_EQ(positions, c.positions) << "interval " << c.interval;
    }
}

TEST(TimelineBuilder, RunsShorterThanTheOverlapStartTransitionsFromTransitionFrames) {
    // 6-frame runs: the first transition replaces all of the first run and
    // shows none of the second, so the second transition starts from the
    // first one's last frame.
    const Timeline two = build(2, 0.25, 0);
    EXPECT_EQ(two.entries.size(), 24u);
    const Timeline three = build(3, 0.25, 0);
    ASSERT_EQ(three.entries.size(), 36u);
    const auto entries = labels(three, 6, true);
    EXPECT_EQ(entries[0], "Tzoom_cross.0(R0[5]->R1[0])");
    EXPECT_EQ(entries[11], "Tzoom_cross.11(R0[5]->R1[0])");
    EXPECT_EQ(entries[12], "Tslide_left.0(Tzoom_cross.23(R0[5]->R1[0])->R2[0])");
    EXPECT_EQ(entries[35], "Tslide_left.23(Tzoom_cross.23(R0[5]->R1[0])->R2[0])");
    // 18-frame runs keep the length: 18 − 12 + 24 + 6.
    EXPECT_EQ(build(2, 0.75, 0).entries.size(), 36u);
}

TEST(TimelineBuilder, ShareOneRecipeForEqualFramesOfARun) {
    const Timeline still = build(2, 3.0, 999, ZoomType::none);
    EXPECT_EQ(still.recipes.size(), 2u);
    // A zoom on a small canvas repeats scaled sizes.
    TimelineBuilder builder(fps, trans_frames_n, 999, ordered_pool());
    builder.add_image({"small.png", 54, 96, ZoomType::out}, 3.0);
    const Timeline small = builder.take();
    EXPECT_EQ(small.entries.size(), 72u);
    std::set<std::pair<int, int>> sizes;
    bool unzoomed = false;
    for (int k = 0; k < 72; ++k) {
        const double scale = run_frame_scale(ZoomType::out, k, 72);
        const auto size = zoom_scaled_size(54, 96, scale);
        if (zoom_is_identity(scale)) {
            unzoomed = true;
        } else {
            sizes.insert({size.width, size.height});
        }
    }
    EXPECT_EQ(small.recipes.size(), sizes.size() + (unzoomed ? 1 : 0));
}

TEST(TimelineBuilder, RunsWithoutFrames) {
    // No frames and no transitions: an empty video.
    EXPECT_TRUE(build(3, 0.02, 999).entries.empty());
    // A transition needs a frame on each side.
    try {
        build(2, 0.02, 0);
        FAIL() << "a transition between runs of no frames was made";
    } catch (const EngineError& error) {
        EXPECT_NE(std::string(error.what()).find("image1.png"), std::string::npos) << error.what();
    }
    TimelineBuilder builder(fps, trans_frames_n, 0, ordered_pool());
    builder.add_image(zooming_image(0), 1.0);
    EXPECT_THROW(builder.add_image(zooming_image(1), 0.0), EngineError);
}

TEST(TimelineBuilder, AnEmptyListMakesAnEmptyTimeline) {
    TimelineBuilder builder(fps, trans_frames_n, 0, ordered_pool());
    const Timeline timeline = builder.take();
    EXPECT_TRUE(timeline.entries.empty());
    EXPECT_TRUE(timeline.transitions.empty());
}

}  // namespace
}  // namespace vistaloom

namespace vistaloom {
namespace {

// "S{image}@{moment}" for a shot, "T.{index}({outgoing}->{incoming})" for a
// transition frame.
std::string moment_label(const Timeline& timeline, std::size_t recipe) {
    if (const auto* shot = std::get_if<ShotRecipe>(&timeline.recipes[recipe])) {
        return text("S", shot->image, "@", shot->moment);
    }
    const auto& transition = std::get<TransitionRecipe>(timeline.recipes[recipe]);
    return text("T.", transition.index, "(", moment_label(timeline, transition.outgoing), "->",
                moment_label(timeline, transition.incoming), ")");
}

// A clip between two still photos: it plays at one picture per frame of its
// run, holds its first picture through the first half of the transition in
// and plays on through the first half of the one out, then holds its last.
TEST(TimelineBuilder, AClipPlaysThroughTheTransitionsIntoAndOutOfIt) {
    for (const int interval : {0, NO_TRANSITIONS}) {
        SCOPED_TRACE(interval);
        TimelineBuilder builder(fps, trans_frames_n, interval, ordered_pool());
        builder.add_image_frames({"before.png", 1080, 1920, ZoomType::none}, 72);
        builder.add_image_frames({"clip.mp4", 1080, 1920, ZoomType::in, true}, 48);
        builder.add_image_frames({"after.png", 1080, 1920, ZoomType::none}, 72);
        const Timeline timeline = builder.take();
        ASSERT_EQ(timeline.entries.size(), 192u);
        std::vector<std::string> expected;
        const auto repeat = [&](const std::string& label, int times) {
            for (int k = 0; k < times; ++k) expected.push_back(label);
        };
        if (interval == NO_TRANSITIONS) {
            repeat("S0@0", 72);
            for (int moment = 0; moment < 48; ++moment) expected.push_back(text("S1@", moment));
            repeat("S2@0", 72);
        } else {
            repeat("S0@0", 60);
            for (int index = 0; index < 24; ++index)
                expected.push_back(text("T.", index, "(S0@0->S1@", std::max(0, index - 12), ")"));
            for (int moment = 12; moment < 36; ++moment) expected.push_back(text("S1@", moment));
            for (int index = 0; index < 24; ++index)
                expected.push_back(text("T.", index, "(S1@", std::min(47, 36 + index), "->S2@0)"));
            repeat("S2@0", 60);
        }
        for (std::size_t entry = 0; entry < expected.size(); ++entry) {
            ASSERT_EQ(moment_label(timeline, timeline.entries[entry]), expected[entry]) << "entry " << entry;
        }
    }
}

// A moving photo: its video's moments first, played on through the second
// half of the transition into it as a clip's are, then its still zoomed
// from there to the run's end (ZoomType::none: one picture), which the
// transition out holds as a photo's; a motion longer than the run is cut.
TEST(TimelineBuilder, AMovingPhotoPlaysItsMotionThenHoldsItsStill) {
    const auto label = [](const Timeline& timeline, std::size_t recipe) {
        const std::string shown = moment_label(timeline, recipe);
        const auto* shot = std::get_if<ShotRecipe>(&timeline.recipes[recipe]);
        return shot && shot->motion ? "M" + shown : shown;
    };
    for (const auto& [motion_frames, played] : {std::pair{30, 30}, std::pair{100, 72}}) {
        SCOPED_TRACE(motion_frames);
        TimelineBuilder builder(fps, trans_frames_n, 0, ordered_pool());
        builder.add_image_frames({"before.png", 1080, 1920, ZoomType::none}, 72);
        TimelineImage photo{"moving.jpg", 1080, 1920, ZoomType::none};
        photo.motion_frames = motion_frames;
        builder.add_image_frames(photo, 72);
        builder.add_image_frames({"after.png", 1080, 1920, ZoomType::none}, 72);
        const Timeline timeline = builder.take();
        std::vector<std::string> expected(60, "S0@0");
        for (int index = 0; index < 24; ++index)
            expected.push_back(text("T.", index, "(S0@0->MS1@", std::max(0, index - 12), ")"));
        for (int moment = 12; moment < 60; ++moment)
            expected.push_back(moment < played ? text("MS1@", moment) : std::string("S1@0"));
        const std::string last = played == 72 ? text("MS1@", 71) : std::string("S1@0");
        for (int index = 0; index < 24; ++index)
            expected.push_back(text("T.", index, "(", last, "->S2@0)"));
        for (std::size_t entry = 0; entry < expected.size(); ++entry) {
            const std::size_t recipe = timeline.entries[entry];
            std::string shown = label(timeline, recipe);
            if (const auto* mix = std::get_if<TransitionRecipe>(&timeline.recipes[recipe]))
                shown = text("T.", mix->index, "(", label(timeline, mix->outgoing), "->", label(timeline, mix->incoming), ")");
            ASSERT_EQ(shown, expected[entry]) << "entry " << entry;
        }
    }
}

}  // namespace
}  // namespace vistaloom

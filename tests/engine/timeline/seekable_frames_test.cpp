// SPDX-License-Identifier: GPL-2.0-or-later
// Frames asked for in any order equal the frames the stream hands out in
// order: shots, transitions (also those that start from transition frames),
// forward and backward jumps.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "frame_stream.h"
#include "seekable_frames.h"
#include "support/pattern_frames.h"
#include "timeline.h"

namespace vistaloom {
namespace {

using test_support::random_frame;
using test_support::same_pixels;

struct Video {
    std::vector<FramePtr> fitted;
    Timeline timeline;
};

// Four images held for these seconds, a transition at every join. A
// quarter-second image's transitions start from transition frames.
Video small_video(const std::array<double, 4>& seconds = {1.0, 0.25, 2.0, 1.0}) {
    Video video;
    TimelineBuilder builder(24, 24, 0, ALL_TRANSITIONS);
    const ZoomType zooms[] = {ZoomType::in, ZoomType::out, ZoomType::none, ZoomType::in};
    for (std::size_t i = 0; i < 4; ++i) {
        video.fitted.push_back(random_frame(36, 64, 40 + static_cast<unsigned>(i)));
        builder.add_image({"image.png", 36, 64, zooms[i]}, seconds[i]);
    }
    video.timeline = builder.take();
    return video;
}

TEST(SeekableFrames, AnyFrameInAnyOrderIsTheStreamedFrame) {
    const Video video = small_video();
    std::vector<FramePtr> streamed;
    {
        FrameStream stream(video.timeline, fitted_image_maker(video.fitted), {});
        for (std::size_t entry = 0; entry < stream.size(); ++entry) streamed.push_back(stream.frame(entry));
    }
    const std::size_t last = streamed.size() - 1;
    ASSERT_GT(last, 60u);
    // Into the first transition, back to the start, across the short image's
    // two transitions, a jump to the end and back into the middle, the same
    // frame twice.
    const std::size_t order[] = {13, 12, 0, 1, 23, 24, 25, 30, 36, last, 40, 41, 41, 2, last - 1, 11};
    SeekableFrames frames(video.timeline, fitted_image_maker(video.fitted));
    for (const std::size_t entry : order) {
        const FramePtr frame = frames.frame(entry);
        ASSERT_TRUE(same_pixels(frame->view(), streamed[entry]->view())) << "entry " << entry;
    }
    // Every frame once more, from the end back.
    for (std::size_t entry = streamed.size(); entry-- > 0;) {
        ASSERT_TRUE(same_pixels(frames.frame(entry)->view(), streamed[entry]->view())) << "entry " << entry;
    }
    EXPECT_THROW(frames.frame(streamed.size()), std::out_of_range);
}

TEST(SeekableFrames, PlayingForwardMakesEachRecipeOnce) {
    const Video video = small_video({1.0, 3.0, 2.0, 1.5});
    std::vector<int> made(video.timeline.recipes.size(), 0);
    const RecipeMaker counted = [&, inner = fitted_image_maker(video.fitted)](
                                    const FrameRecipe& recipe, std::span<const FramePtr> inputs) {
        ++made[static_cast<std::size_t>(&recipe - video.timeline.recipes.data())];
        return inner(recipe, inputs);
    };
    SeekableFrames frames(video.timeline, counted);
    for (std::size_t entry = 0; entry < frames.size(); ++entry) frames.frame(entry);
    for (std::size_t recipe = 0; recipe < made.size(); ++recipe) {
        EXPECT_LE(made[recipe], 1) << "recipe " << recipe;
    }
}

}  // namespace
}  // namespace vistaloom

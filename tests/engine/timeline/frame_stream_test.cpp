// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "fault_injection.h"
#include "support/pattern_frames.h"
#include <vistaloom/engine_error.h>
#include "frame_stream.h"
#include "timeline.h"
#include "transitions.h"
#include "worker_pool.h"
#include "zoom.h"

namespace vistaloom {
namespace {

using test_support::random_frame;
using test_support::same_pixels;

// The timeline made the direct way: every run made whole, then spliced frame
// by frame, the outgoing frame taken before the overlap is removed.
FrameSequence eager_timeline(const std::vector<FramePtr>& fitted,
                             const std::vector<std::string>& zooms, double seconds, int interval,
                             const TransitionPool& pool) {
    std::vector<FrameSequence> runs;
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        runs.push_back(zoom_run(fitted[i], parse_zoom_type(zooms[i]), run_frame_count(seconds, 24)));
    }
    FrameSequence final_frames;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const FrameSequence& run = runs[i];
        if (i >= 1 && use_transition(interval, static_cast<int>(i))) {
            const FrameSequence transition =
                transition_frames(*final_frames.back(), *run.front(), pool[i % 12], 24);
            const std::size_t overlap = std::min<std::size_t>(12, final_frames.size());
            final_frames.resize(final_frames.size() - overlap);
            final_frames.insert(final_frames.end(), transition.begin(), transition.end());
            if (run.size() > 12) final_frames.insert(final_frames.end(), run.begin() + 12, run.end());
        } else {
            final_frames.insert(final_frames.end(), run.begin(), run.end());
        }
    }
    return final_frames;
}

TEST(FrameStream, ShowsExactlyTheFramesOfTheDirectSplice) {
    struct Case {
        int images;
        double seconds;
        int interval;
    };
    // 13 images with every boundary use each kind once; quarter-second runs
    // start transitions from transition frames.
    const Case cases[] = {{13, 1.0, 0}, {4, 0.25, 0}, {5, 2.5, 3}, {3, 0.5, 999}};
    const std::string zoom_cycle[] = {"in", "out", "none"};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.images << " images of " << c.seconds << " s, interval " << c.interval);
        std::vector<FramePtr> fitted;
        std::vector<std::string> zooms;
        TimelineBuilder builder(24, 24, c.interval, ALL_TRANSITIONS);
        for (int i = 0; i < c.images; ++i) {
            fitted.push_back(random_frame(54, 96, 100 + i));
            zooms.push_back(zoom_cycle[i % 3]);
            builder.add_image({"image.png", 54, 96, parse_zoom_type(zooms.back())}, c.seconds);
        }
        const FrameSequence expected =
            eager_timeline(fitted, zooms, c.seconds, c.interval, ALL_TRANSITIONS);
        const Timeline timeline = builder.take();
        ASSERT_EQ(timeline.entries.size(), expected.size());
        FrameStream stream(timeline, fitted_image_maker(fitted), {});
        for (std::size_t entry = 0; entry < expected.size(); ++entry) {
            const FramePtr frame = stream.frame(entry);
            ASSERT_TRUE(same_pixels(frame->view(), expected[entry]->view())) << "entry " << entry;
        }
    }
}

// Small labelled frames, counting how often each recipe is made and keeping
// an eye on every frame made.
class CountingMaker {
public:
    explicit CountingMaker(const Timeline& timeline) : timeline_(timeline) {}

    RecipeMaker maker(std::size_t failing_recipe = static_cast<std::size_t>(-1)) {
        return [this, failing_recipe](const FrameRecipe& recipe, std::span<const FramePtr> inputs) {
            const std::size_t id = static_cast<std::size_t>(&recipe - timeline_.recipes.data());
            if (id == failing_recipe) throw EngineError("recipe " + std::to_string(id) + " failed");
            std::uint8_t value = static_cast<std::uint8_t>(id);
            for (const auto& input : inputs) value = static_cast<std::uint8_t>(value + input->data()[0]);
            FramePtr frame = make_frame(RgbImage::filled(4, 4, value));
            std::lock_guard lock(mutex_);
            ++made_[id];
            alive_.push_back(frame);
            return frame;
        };
    }
    std::map<std::size_t, int> made() {
        std::lock_guard lock(mutex_);
        return made_;
    }
    int alive() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(alive_.begin(), alive_.end(), [](const auto& frame) { return !frame.expired(); }));
    }

private:
    const Timeline& timeline_;
    std::mutex mutex_;
    std::map<std::size_t, int> made_;
    std::vector<std::weak_ptr<const Frame>> alive_;
};

Timeline zooming_timeline(int images, double seconds, int interval) {
    TimelineBuilder builder(24, 24, interval, ALL_TRANSITIONS);
    for (int i = 0; i < images; ++i) {
        builder.add_image({"image.png", 1080, 1920, i % 2 ? ZoomType::in : ZoomType::none}, seconds);
    }
    return builder.take();
}

TEST(FrameStream, MakesEachFrameOnceAndHoldsOnlyAFewAtATime) {
    const Timeline timeline = zooming_timeline(8, 3.0, 0);
    CountingMaker counting(timeline);
    FrameStream::Options options;
    options.workers = 2;
    options.lookahead = 4;
    FrameStream stream(timeline, counting.maker(), options);
    int most_alive = 0;
    for (std::size_t entry = 0; entry < stream.size(); ++entry) {
        const FramePtr frame = stream.frame(entry);
        most_alive = std::max(most_alive, counting.alive());
    }
    // Every recipe the video shows or mixes from is made exactly once, and
    // nothing else is made (the run frames hidden by transitions are not).
    std::map<std::size_t, int> needed;
    std::vector<std::size_t> pending(timeline.entries.begin(), timeline.entries.end());
    while (!pending.empty()) {
        const std::size_t recipe = pending.back();
        pending.pop_back();
        needed[recipe] = 1;
        if (const auto* transition = std::get_if<TransitionRecipe>(&timeline.recipes[recipe])) {
            pending.push_back(transition->outgoing);
            pending.push_back(transition->incoming);
        }
    }
    EXPECT_EQ(counting.made(), needed);
    EXPECT_LT(needed.size(), timeline.recipes.size());
    // Held at once: the look-ahead, the frame shown, and a transition's two inputs.
    EXPECT_LE(most_alive, options.lookahead + 1 + 2 + options.workers);
}

TEST(FrameStream, AFailedFrameFailsWhenItsEntryIsReached) {
    const Timeline timeline = zooming_timeline(3, 1.0, 0);
    const std::size_t failing_entry = 30;  // inside the first transition
    const std::size_t failing_recipe = timeline.entries[failing_entry];
    CountingMaker counting(timeline);
    FrameStream stream(timeline, counting.maker(failing_recipe), {});
    for (std::size_t entry = 0; entry < failing_entry; ++entry) EXPECT_NO_THROW(stream.frame(entry));
    try {
        stream.frame(failing_entry);
        FAIL() << "a frame whose making failed was handed out";
    } catch (const EngineError& error) {
        EXPECT_EQ(std::string(error.what()), "recipe " + std::to_string(failing_recipe) + " failed");
    }
}

TEST(FrameStream, AFailedInputFailsTheTransitionsMadeFromIt) {
    const Timeline timeline = zooming_timeline(2, 1.0, 0);
    const auto& first_transition = std::get<TransitionRecipe>(timeline.recipes[timeline.entries[12]]);
    CountingMaker counting(timeline);
    FrameStream stream(timeline, counting.maker(first_transition.outgoing), {});
    EXPECT_THROW(stream.frame(12), EngineError);
}

TEST(FrameStream, CancellingStopsTheNextFrame) {
    const Timeline timeline = zooming_timeline(3, 1.0, 0);
    CountingMaker counting(timeline);
    std::atomic<bool> cancel = false;
    FrameStream::Options options;
    options.cancel = &cancel;
    FrameStream stream(timeline, counting.maker(), options);
    EXPECT_NO_THROW(stream.frame(0));
    cancel = true;
    EXPECT_THROW(stream.frame(1), RenderCancelled);
}

TEST(FrameStream, MakesItsFramesWithoutStartingThreadsOfItsOwn) {
    const Timeline timeline = zooming_timeline(2, 1.0, 0);
    CountingMaker counting(timeline);
    WorkerPool::shared();
    const fault_injection::ArmedFault no_threads(fault_injection::Fault::thread_start);
    FrameStream stream(timeline, counting.maker(), {});
    for (std::size_t entry = 0; entry < stream.size(); ++entry) EXPECT_NO_THROW(stream.frame(entry));
}

TEST(FrameStream, EntriesAreAskedForInOrderAndWithinTheVideo) {
    const Timeline timeline = zooming_timeline(2, 1.0, 999);
    CountingMaker counting(timeline);
    FrameStream stream(timeline, counting.maker(), {});
    EXPECT_NO_THROW(stream.frame(10));
    EXPECT_NO_THROW(stream.frame(10));
    EXPECT_THROW(stream.frame(9), EngineError);
    EXPECT_THROW(stream.frame(48), EngineError);
    EXPECT_NO_THROW(stream.frame(47));
}

}  // namespace
}  // namespace vistaloom

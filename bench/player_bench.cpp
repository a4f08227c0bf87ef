// SPDX-License-Identifier: GPL-2.0-or-later
// The window's player without the window: 50 twelve-megapixel photos
// planned at the player's size, then its frame pipeline (frames made ahead
// on the worker pool, paced by PlaybackPacer as the pane paces them).
// Reported as counters:
// - plan_s: the plan at the player's size (photos decoded reduced);
// - BM_PlayerReplanCaption: a caption changed, planned again from the plan
//   on screen (its time), against afresh_ms;
// - BM_PlayerReplanLiveCaption: the same over ten Live Photos played as
//   moving photos (a 1920 × 1080 JPEG, 3 s of 1080p HEVC in the MOV beside
//   it), whose videos the plan on screen lends as it found them;
// - BM_PlayerFirstFrame: from a new pipeline to its first frame, the plan made;
// - on_time_pct: of 60 s at 24 fps on the system clock, the frames shown
//   at their time (the others were dropped late);
// - scrub_mean_ms / scrub_max_ms: from a jump to a random time to its frame;
// - extra_mb: the peak resident memory the plan and 60 s of play added
//   (the kernel's high-water mark, reset before the plan);
// - thumbnails_s, first_frame_s, first_frame_after_thumbnails_ms: the 50
//   photos added as the window adds them, their thumbnails made on the
//   window's two threads while the player plans them on its own, and how
//   long after the last thumbnail the player's first frame is there to play.
// - seek_mean_ms / seek_max_ms: from a jump inside a trimmed 4K clip to
//   its frame.
// The goals: first frame ≤ 1 s once the thumbnails are made, ≥ 98 % on
// time, scrubs ≤ 300 ms, ≤ 300 MB; a seek inside the trimmed clip ≤ 100 ms
// on two cores.
// With VISTALOOM_PLAYER_PHOTOS naming a folder, its files in name order
// stand for the 50 photos, such as the mix of sizes and kinds that
// bench/render_bench.sh mix makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <QFile>

#include <vistaloom/player_frames.h>
#include <vistaloom/player_plan.h>
#include "player/playback_pacer.h"
#include "support/clip_files.h"
#include "support/moving_photo_files.h"
#include "support/scratch_directory.h"
#include "support/test_images.h"
#include "document/thumbnail_loader.h"

namespace vistaloom {
namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in MB: VmRSS (resident now) or VmHWM (its peak).
double status_mb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}
double resident_mb() { return status_mb("VmRSS"); }

// Starts the peak of resident memory afresh, at what is resident now.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 50 photos of 4000 × 3000 (every third one upright) in JPEG: five
// distinct pictures, each copied to ten files.
struct Photos {
    test_support::ImageFiles files;
    Slideshow show;
    Photos() {
        if (const char* folder = std::getenv("VISTALOOM_PLAYER_PHOTOS")) {
            std::vector<std::string> paths;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path().string());
            std::sort(paths.begin(), paths.end());
            for (const std::string& path : paths) show.slides.push_back({path, std::nullopt, {}});
            show.seed = 3;
            return;
        }
        std::vector<std::string> originals;
        for (int i = 0; i < 5; ++i) {
            const bool upright = i % 3 == 2;
            originals.push_back(files.save(
                test_support::photo_like_qimage(upright ? 3000 : 4000, upright ? 4000 : 3000),
                QString("original%1.jpg").arg(i), "jpg", 90));
        }
        for (int i = 0; i < 50; ++i) {
            const std::string path = files.path(QString("photo%1.jpg").arg(i));
            QFile::copy(QString::fromStdString(originals[i % 5]), QString::fromStdString(path));
            show.slides.push_back({path, std::nullopt, {}});
        }
        show.seed = 3;
    }
};

const Photos& photos() {
    static const Photos made;
    return made;
}

// The memory before any plan, and the plan, made once.
double memory_before_plan = 0;
double plan_seconds = 0;
const SlideshowPlan& player_plan() {
    static const SlideshowPlan planned = [] {
        const Slideshow& show = photos().show;
        reset_peak_memory();
        memory_before_plan = resident_mb();
        const auto start = Clock::now();
        SlideshowPlan made = plan_for_player(show);
        plan_seconds = ms_since(start) / 1000;
        return made;
    }();
    return planned;
}

// Frames made, told through the pipeline's callback.
class Arrivals {
public:
    std::function<void()> callback() {
        return [this] {
            const std::lock_guard lock(mutex_);
            changed_.notify_all();
        };
    }
    // Waits until `frames` holds frame `index`.
    void wait_for(const PlayerFrames& frames, std::size_t index) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return frames.ready(index) != nullptr; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

void BM_PlayerPlan(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(&player_plan());
    state.counters["plan_s"] = plan_seconds;
    state.counters["plan_mb"] = resident_mb() - memory_before_plan;
}
BENCHMARK(BM_PlayerPlan)->Unit(benchmark::kMillisecond)->Iterations(1);

// A caption typed in the window over slide `typed_on` of `show`: the
// slideshow planned again with `earlier`, the plan on screen, lending what
// it made, against the same plan made afresh.
void replan_after_caption(benchmark::State& state, const Slideshow& show, const SlideshowPlan& earlier,
                          std::size_t typed_on) {
    Slideshow changed = show;
    changed.slides[typed_on].caption = "京都にて、友だちと";
    for (auto _ : state) {
        benchmark::DoNotOptimize(plan_for_player(changed, nullptr, nullptr, &earlier));
    }
    const auto start = Clock::now();
    benchmark::DoNotOptimize(plan_for_player(changed));
    state.counters["afresh_ms"] = ms_since(start);
}

// The plan on screen lends its fitted photos.
void BM_PlayerReplanCaption(benchmark::State& state) {
    replan_after_caption(state, photos().show, player_plan(), 7);
}
BENCHMARK(BM_PlayerReplanCaption)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Ten Live Photos: one still and one MOV, copied under ten names.
struct LivePhotos {
    test_support::ScratchDirectory dir;
    Slideshow show;
    LivePhotos() {
        const std::string still = (dir / "still.jpg").string();
        test_support::make_still(still, "teal", 1920, 1080);
        const std::string mov = (dir / "moment.mov").string();
        test_support::make_clip(mov, "testsrc2=s=1920x1080:r=30:d=3",
                                {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error",
                                 "-pix_fmt", "yuv420p"});
        for (int i = 0; i < 10; ++i) {
            const std::string name = "IMG_000" + std::to_string(i);
            std::filesystem::copy_file(still, dir / (name + ".JPG"));
            std::filesystem::copy_file(mov, dir / (name + ".MOV"));
            show.slides.push_back({(dir / (name + ".JPG")).string(), std::nullopt, {}});
        }
        show.moving_photos = true;
        show.seed = 3;
    }
};

// The plan on screen lends its fitted stills and their videos as it found them.
void BM_PlayerReplanLiveCaption(benchmark::State& state) {
    static const LivePhotos live;
    replan_after_caption(state, live.show, plan_for_player(live.show), 3);
}
BENCHMARK(BM_PlayerReplanLiveCaption)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PlayerFirstFrame(benchmark::State& state) {
    const SlideshowPlan& planned = player_plan();
    Arrivals arrivals;
    for (auto _ : state) {
        PlayerFrames frames(planned, planned.canvas(), arrivals.callback());
        frames.aim(0, true);
        arrivals.wait_for(frames, 0);
    }
}
BENCHMARK(BM_PlayerFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Sixty seconds played as the pane plays them: a turn every 5 ms.
void BM_PlayerPlaysOnTime(benchmark::State& state) {
    const SlideshowPlan& planned = player_plan();
    std::size_t shown = 0;
    std::size_t dropped = 0;
    std::size_t due = 0;
    for (auto _ : state) {
        Arrivals arrivals;
        PlayerFrames frames(planned, planned.canvas(), arrivals.callback());
        PlaybackPacer pacer(planned.fps(), planned.frame_count());
        const auto start = Clock::now();
        const auto now = [&] {
            return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        };
        pacer.play(now());
        frames.aim(0, true);
        constexpr double SECONDS = 60;
        while (pacer.position(now()) < SECONDS) {
            const std::int64_t t = now();
            const PlaybackPacer::Step step =
                pacer.step(t, 0, [&](std::size_t i) { return frames.ready(i) != nullptr; });
            if (step.show) ++shown;
            dropped += step.dropped;
            frames.aim(pacer.frame_at(pacer.position(t)), true);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        due = static_cast<std::size_t>(SECONDS * planned.fps());
    }
    state.counters["on_time_pct"] = 100.0 * static_cast<double>(shown) / static_cast<double>(due);
    state.counters["dropped"] = static_cast<double>(dropped);
    state.counters["extra_mb"] = status_mb("VmHWM") - memory_before_plan;
}
BENCHMARK(BM_PlayerPlaysOnTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Jumps to `jumps` random frames of `planned`, paused, each a pass of the
// benchmark's loop: the mean and the longest time from a jump to its frame,
// as counters `name`_mean_ms and `name`_max_ms.
void time_jumps(benchmark::State& state, const SlideshowPlan& planned, int jumps, unsigned seed,
                const std::string& name) {
    Arrivals arrivals;
    PlayerFrames frames(planned, planned.canvas(), arrivals.callback());
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> anywhere(0, planned.frame_count() - 1);
    double total_ms = 0;
    double max_ms = 0;
    int made = 0;
    for (auto _ : state) {
        for (int i = 0; i < jumps; ++i) {
            const std::size_t index = anywhere(random);
            const auto start = Clock::now();
            frames.aim(index, false);
            arrivals.wait_for(frames, index);
            const double took = ms_since(start);
            total_ms += took;
            max_ms = std::max(max_ms, took);
            ++made;
        }
    }
    state.counters[name + "_mean_ms"] = total_ms / made;
    state.counters[name + "_max_ms"] = max_ms;
}

void BM_PlayerScrub(benchmark::State& state) { time_jumps(state, player_plan(), 50, 11, "scrub"); }
BENCHMARK(BM_PlayerScrub)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A phone's 4K clip trimmed to 4 s of its 12 (3840 × 2160 HEVC Main 10 at
// 30 fps with a key frame a second, a moving and noisy picture), alone in
// the slideshow.
struct TrimmedClip {
    test_support::ScratchDirectory dir;
    Slideshow show;
    TrimmedClip() {
        const std::string clip = (dir / "clip-4k.mp4").string();
        test_support::make_clip(clip, "testsrc2=s=960x540:r=30:d=12,scale=3840:2160:flags=bicubic,noise=alls=12:allf=t",
                                {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error:keyint=30",
                                 "-pix_fmt", "yuv420p10le"});
        Slide slide{clip, std::nullopt, {}};
        slide.clip_in = 6;
        slide.clip_out = 10;
        show.slides.push_back(slide);
        show.seed = 3;
    }
};

// Jumps to random frames of the trimmed clip's slide, paused, each from the
// key frame before its moment: seek_mean_ms and seek_max_ms from the jump
// to its frame. Goal: ≤ 100 ms on two cores (taskset -c 0,1).
void BM_PlayerSeekInTrimmedClip(benchmark::State& state) {
    static const TrimmedClip trimmed;
    time_jumps(state, plan_for_player(trimmed.show), 30, 5, "seek");
}
BENCHMARK(BM_PlayerSeekInTrimmedClip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The photos added to the window: at once the thumbnails start on two
// threads, as the window's loader makes them, and the player plans on a
// thread of its own; the player is ready to play once its first frame is
// made. Counted from the last thumbnail, which is when the list looks done.
void BM_PlayerAfterThumbnails(benchmark::State& state) {
    const Slideshow& show = photos().show;
    double thumbnails_s = 0, first_frame_s = 0, after_ms = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::atomic<std::size_t> next{0};
        std::optional<Clock::time_point> thumbnails_done;
        std::optional<Clock::time_point> first_frame;
        {
            std::jthread planning([&] {
                const SlideshowPlan planned = plan_for_player(show);
                Arrivals arrivals;
                PlayerFrames frames(planned, planned.canvas(), arrivals.callback());
                frames.aim(0, false);
                arrivals.wait_for(frames, 0);
                first_frame = Clock::now();
            });
            std::vector<std::jthread> loaders;
            std::mutex done_mutex;
            std::size_t loaders_left = 2;
            for (int i = 0; i < 2; ++i) {
                loaders.emplace_back([&] {
                    for (std::size_t k; (k = next++) < show.slides.size();) {
                        const auto thumbnail = ThumbnailLoader::load(
                            QString::fromStdString(show.slides[k].path), QSize(64, 64));
                        benchmark::DoNotOptimize(thumbnail.image.constBits());
                    }
                    const std::lock_guard lock(done_mutex);
                    if (--loaders_left == 0) thumbnails_done = Clock::now();
                });
            }
        }
        const auto seconds = [&](Clock::time_point at) {
            return std::chrono::duration<double>(at - start).count();
        };
        thumbnails_s = seconds(*thumbnails_done);
        first_frame_s = seconds(*first_frame);
        after_ms = std::max(0.0, (first_frame_s - thumbnails_s) * 1000);
    }
    state.counters["thumbnails_s"] = thumbnails_s;
    state.counters["first_frame_s"] = first_frame_s;
    state.counters["first_frame_after_thumbnails_ms"] = after_ms;
}
BENCHMARK(BM_PlayerAfterThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace vistaloom

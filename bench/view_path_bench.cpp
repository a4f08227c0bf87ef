// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include "parallel.h"
#include "support/test_images.h"
#include "view_path.h"
#include "zoom.h"

namespace vistaloom {
namespace {

// One canvas frame of a slide moving along a view path, made on one thread
// as the video's frames are: a pan at the path's widest view (0), a sub-pixel
// shift of its picture, or a view 1.3 times narrower (1), a bilinear window;
// and, to compare, the slideshow's own zoom of a fitted frame by 1.05 (2).
void BM_ViewPathFrame(benchmark::State& state) {
    const ScopedSerialKernels one_thread;
    const FramePtr picture = test_support::photo_like_frame(1, 2000, 2000);
    const FramePtr fitted = test_support::photo_like_frame(2);
    const double width = state.range(0) == 1 ? 1080 / 1.3 : 1080;
    const Box box{333.37, 0.61, width, width * 1920 / 1080};
    for (auto _ : state) {
        if (state.range(0) == 2) {
            FramePtr zoomed = zoom_frame(fitted, 1.05);
            benchmark::DoNotOptimize(zoomed->data());
        } else {
            RgbImage frame = view_frame(picture->view(), box, 1080, 1920);
            benchmark::DoNotOptimize(frame.data());
        }
    }
}
BENCHMARK(BM_ViewPathFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace vistaloom

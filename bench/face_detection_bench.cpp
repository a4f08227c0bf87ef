// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <QPainter>

#include "face_detector.h"
#include "qimage_pixels.h"
#include "support/face_photos.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

// Face detection on a 12-megapixel (4032 × 3024) photo-like picture: with
// no face (0), both passes run; with the portrait pasted at phone-photo
// scale, a face of about 430 pixels (1), the first pass finds it and no
// second pass runs. One thread, as on each loading worker.
void BM_DetectFaces12mp(benchmark::State& state) {
    QImage photo = test_support::photo_like_qimage(4032, 3024);
    if (state.range(0)) {
        QPainter painter(&photo);
        painter.drawImage(QPoint(2400, 600), test_support::portrait().scaled(1024, 1200));
    }
    const RgbImage pixels = to_rgb(photo);
    detect_faces(pixels.view());  // the thread's detectors are made once
    std::size_t found = 0;
    for (auto _ : state) found = detect_faces(pixels.view()).size();
    state.counters["faces"] = static_cast<double>(found);
}
BENCHMARK(BM_DetectFaces12mp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace vistaloom

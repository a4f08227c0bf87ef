// A very large photo (200 megapixels from a phone) fitted to the canvas, and
// what decoding it at a reduced size (JPEG's scaled IDCT) changes in the
// fitted frame against a full decode.
//
// The photo comes from bench/large_photo_bench.sh (or any JPEG) through
// $VISTALOOM_LARGE_PHOTO; without it these benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "image_decoder.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

const char* large_photo() { return std::getenv("VISTALOOM_LARGE_PHOTO"); }

void BM_ProcessImageLargePhoto(benchmark::State& state, const char* mode) {
    if (large_photo() == nullptr) return state.SkipWithError("set VISTALOOM_LARGE_PHOTO to a JPEG");
    const VideoEngine engine;
    for (auto _ : state) {
        FramePtr frame = engine.process_image(large_photo(), mode);
        benchmark::DoNotOptimize(frame->data());
    }
}
BENCHMARK_CAPTURE(BM_ProcessImageLargePhoto, fit, "fit")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_ProcessImageLargePhoto, fill, "fill")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The fitted frame of the JPEG (decoded reduced where allowed) against the
// fitted frame of its full decode saved as an uncompressed BMP, which is
// never reduced. Reported as counters: mean and largest difference in levels.
void BM_ReducedDecodeDifference(benchmark::State& state, const char* mode) {
    if (large_photo() == nullptr) return state.SkipWithError("set VISTALOOM_LARGE_PHOTO to a JPEG");
    static QTemporaryDir dir(QDir::tempPath() + "/vistaloom-bench-XXXXXX");
    static const std::string full_path = [] {
        const RgbImage full = decode_image(large_photo());
        const QImage image(full.data(), full.width(), full.height(), full.stride(), QImage::Format_RGB888);
        const QString path = dir.filePath("full.bmp");
        if (!QImageWriter(path, "bmp").write(image)) throw std::runtime_error("cannot write the full decode");
        return path.toStdString();
    }();
    const VideoEngine engine;
    double mean = 0;
    int max = 0;
    for (auto _ : state) {
        const FramePtr reduced = engine.process_image(large_photo(), mode);
        const FramePtr full = engine.process_image(full_path, mode);
        long long sum = 0;
        max = 0;
        for (std::size_t i = 0; i < reduced->bytes().size(); ++i) {
            const int d = std::abs(int(reduced->bytes()[i]) - int(full->bytes()[i]));
            sum += d;
            max = std::max(max, d);
        }
        mean = static_cast<double>(sum) / reduced->bytes().size();
    }
    state.counters["mean_levels"] = mean;
    state.counters["max_levels"] = max;
}
BENCHMARK_CAPTURE(BM_ReducedDecodeDifference, fit, "fit")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ReducedDecodeDifference, fill, "fill")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vistaloom

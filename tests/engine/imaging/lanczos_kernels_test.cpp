// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lanczos_kernels.h"

namespace vistaloom {
namespace {

// The vectorised kernels must give exactly the integers of the plain loops;
// only one of the two runs inside the resampler on a given processor, so
// they are compared here directly, on awkward lengths (tails shorter than a
// vector, odd tap counts) and extreme sample values.
TEST(LanczosKernels, Avx2FormsGiveExactlyThePortableResults) {
    const std::optional<LanczosKernels> avx2 = avx2_lanczos_kernels();
    if (!avx2) GTEST_SKIP() << "this processor has no AVX2";
    const LanczosKernels portable = portable_lanczos_kernels();

    std::uint32_t state = 99;
    auto next_byte = [&] {
        state = state * 1664525u + 1013904223u;
        const std::uint32_t r = state >> 24;
        return static_cast<std::uint8_t>(r < 40 ? 0 : r > 215 ? 255 : r);  // plenty of extremes
    };

    for (auto [source, target] : {std::pair{97, 26}, std::pair{40, 17}, std::pair{13, 41}, std::pair{500, 60}}) {
        const TapTable rows = make_taps(source, target, 0, target);
        const TapTable columns = make_taps(source, target, 0, target);
        std::vector<std::vector<std::uint8_t>> image(source, std::vector<std::uint8_t>(3 * source));
        for (auto& row : image)
            for (auto& v : row) v = next_byte();

        for (int y = 0; y < target; ++y) {
            std::vector<const std::uint8_t*> taps;
            for (int k = 0; k < rows.count[y]; ++k) taps.push_back(image[rows.start[y] + k].data());
            const int samples = 3 * source;
            std::vector<std::int32_t> plain(samples), fast(samples);
            portable.weigh_rows(taps.data(), rows.weights_of(y), rows.count[y], samples, plain.data());
            avx2->weigh_rows(taps.data(), rows.weights_of(y), rows.count[y], samples, fast.data());
            ASSERT_EQ(plain, fast) << source << " -> " << target << " row " << y;

            const int plane = source + columns.stride;
            std::vector<std::int16_t> planes(3 * plane, 0);
            to_planes(plain.data(), source, planes.data(), planes.data() + plane, planes.data() + 2 * plane);
            std::vector<std::uint8_t> plain_out(3 * target), fast_out(3 * target);
            portable.weigh_columns(planes.data(), planes.data() + plane, planes.data() + 2 * plane, columns, 0,
                                   plain_out.data());
            avx2->weigh_columns(planes.data(), planes.data() + plane, planes.data() + 2 * plane, columns, 0,
                                fast_out.data());
            ASSERT_EQ(plain_out, fast_out) << source << " -> " << target << " row " << y;
        }
    }
}

}  // namespace
}  // namespace vistaloom

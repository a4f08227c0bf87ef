// SPDX-License-Identifier: GPL-2.0-or-later
// A camera roll's readers within the memory budget: how many photos of a
// kind read at once on a machine, each holding what its file, its decode
// and its judging cost, at most one a core.
#include <gtest/gtest.h>

#include <QImage>

#include <deque>
#include <optional>
#include <vector>

#include "read_budget.h"
#include "support/heif_files.h"
#include "roll_fixtures.h"

namespace vistaloom {
namespace {

using namespace test_support;

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;

// Shares of `cost` the budget's gate gives at once, at most one a reader.
int read_at_once(ReadBudget& budget, std::uint64_t cost) {
    std::vector<MemoryGate::Share> held;
    while (static_cast<int>(held.size()) < budget.readers) {
        std::optional<MemoryGate::Share> share = budget.gate.try_take(cost);
        if (!share) break;
        held.push_back(std::move(*share));
    }
    return static_cast<int>(held.size());
}

QImage flat(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(90, 140, 200));
    return image;
}

struct Photo {
    const char* what;
    QByteArray file;
};

TEST(ReadBudget, PhotosReadAtOnceByWhatEachCosts) {
    HeifEncoding with_thumbnail, with_small_thumbnail, grid;
    with_thumbnail.thumbnail_side = 320;
    with_small_thumbnail.thumbnail_side = 160;
    grid.grid_tile = 512;
    const HeifPicture iphone = heif_picture(flat(4032, 3024));
    const Photo photos[] = {
        {"a 640 × 480 JPEG", encoded(flat(640, 480), "jpeg")},
        {"a 12-megapixel JPEG, decoded at an eighth", encoded(flat(4000, 3000), "jpeg")},
        {"a 12-megapixel HEIC with its 320 × 240 thumbnail", encode_heif(iphone, with_thumbnail)},
        {"a 12-megapixel HEIC of one picture without one, its decoder holding all of it", encode_heif(iphone)},
        {"a 12-megapixel HEIC with a thumbnail too small to judge, alike", encode_heif(iphone, with_small_thumbnail)},
        {"an iPhone's grid of 512-pixel tiles without a thumbnail, decoded a tile at a time", encode_heif(iphone, grid)},
    };
    struct MachineRow {
        Machine machine;
        int at_once[std::size(photos) + 1];  // each photo's, then a 4K clip's
        int decoder_threads[std::size(photos)];
    };
    const MachineRow machines[] = {
        // 256 MiB: a HEIC picture's decoder holds a fifth, so runs on the
        // cores of three readers; a clip's decoder with seven threads holds
        // most of it.
        {{24 * GiB, 15}, {15, 15, 15, 5, 5, 15, 1}, {1, 1, 1, 3, 3, 1}},
        // Two cores: never more than two readers, nor threads.
        {{24 * GiB, 2}, {2, 2, 2, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 1}},
        // More cores than the budget holds small photos: about 4.5 MiB
        // each, a grid's about 9, each more than a reader's share (4 MiB),
        // so a decoder may run on two readers' cores (a HEIC of one
        // picture on twelve).
        {{64 * GiB, 64}, {59, 52, 55, 5, 5, 31, 1}, {2, 2, 2, 12, 12, 2}},
        // 128 MiB.
        {{2 * GiB, 8}, {8, 8, 8, 2, 2, 8, 1}, {1, 1, 1, 3, 3, 1}},
    };
    std::deque<ImageFile> images;
    for (const Photo& photo : photos) {
        images.emplace_back(photo.what, std::span(reinterpret_cast<const std::uint8_t*>(photo.file.constData()),
                                                  static_cast<std::size_t>(photo.file.size())));
    }
    for (const MachineRow& row : machines) {
        SCOPED_TRACE(testing::Message() << row.machine.memory_bytes / GiB << " GiB, " << row.machine.cores << " cores");
        ReadBudget budget(row.machine, 5000);
        for (std::size_t i = 0; i < std::size(photos); ++i) {
            // As a reader takes it: the threads its cost gives, then the cost on them.
            const auto file_size = static_cast<std::size_t>(photos[i].file.size());
            const int threads = budget.decoder_threads(photo_read_cost(images[i], file_size));
            EXPECT_EQ(threads, row.decoder_threads[i]) << photos[i].what;
            EXPECT_EQ(read_at_once(budget, photo_read_cost(images[i], file_size, threads)), row.at_once[i]) << photos[i].what;
        }
        EXPECT_EQ(read_at_once(budget, budget.clip_cost), row.at_once[std::size(photos)]) << "a 4K clip";
    }
    // Fewer files than cores: a reader each.
    EXPECT_EQ(ReadBudget({24 * GiB, 15}, 3).readers, 3);
}

}  // namespace
}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
// make_heic_roll FOLDER COUNT: a camera roll of COUNT iPhone-like HEIC photos
// of 12 megapixels in FOLDER, for the pick benchmark.
//
// Each is stored as iPhones store one: a grid of 512 × 512 HEVC tiles (8 × 6
// over 4032 × 3024), EXIF with DateTimeOriginal and OffsetTimeOriginal, a
// quarter of them shot upright (stored sideways, turned by the file's irot).
// A third hold a 320 × 240 thumbnail as iPhones do, a third a 160-pixel one
// (too small to judge by) and a third none, as some phones and converted
// files have none, so that the whole decode is measured too. Shots come in
// bursts of up to three of one scene a few seconds apart. Files already
// there are kept, so a second run makes only what is missing.
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/roll/roll_fixtures.h"
#include "support/exif_files.h"
#include "support/heif_files.h"

namespace {

using namespace vistaloom::test_support;

constexpr int kWidth = 4032, kHeight = 3024;
constexpr int kTile = 512;

// "YYYY:MM:DD HH:MM:SS" for photo `index`: bursts of three, a burst an hour
// and a quarter after the last, from 1 August 2026 at 08:00.
std::string shot_date(int index) {
    const int burst = index / 3, in_burst = index % 3;
    const long seconds = 8 * 3600L + burst * 4500L + in_burst * 4L;
    char text[32];
    std::snprintf(text, sizeof text, "2026:08:%02ld %02ld:%02ld:%02ld", 1 + seconds / 86400, seconds / 3600 % 24,
                  seconds / 60 % 60, seconds % 60);
    return text;
}

QByteArray photo(int index) {
    const int burst = index / 3;
    // A burst's shots are one scene, moved a little between them.
    const QImage scene = roll_scene(static_cast<unsigned>(burst) + 1, kWidth, kHeight, 12 * (index % 3));
    HeifEncoding encoding;
    encoding.quality = 40;  // 2–3 MB, about what an iPhone spends on a 12-megapixel photo
    encoding.grid_tile = kTile;
    encoding.orientation = burst % 4 == 3 ? 6 : 1;
    encoding.exif = camera_exif_block(shot_date(index), "+09:00", "Apple");
    encoding.thumbnail_side = index % 3 == 0 ? 320 : index % 3 == 1 ? 160 : 0;
    return encode_heif(heif_picture(scene), encoding);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: %s FOLDER COUNT\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int count = std::atoi(argv[2]);
    std::filesystem::create_directories(folder);
    std::atomic<int> next{0}, failed{0};
    std::vector<std::thread> workers;
    for (unsigned n = std::max(1u, std::thread::hardware_concurrency()); n > 0; --n) {
        workers.emplace_back([&] {
            for (int i; (i = next++) < count;) {
                char name[32];
                std::snprintf(name, sizeof name, "photo-%03d.heic", i + 1);
                const std::filesystem::path path = folder / name;
                if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) continue;
                try {
                    // Written whole under another name first, so that a run cut
                    // short leaves no partial photo to be kept.
                    const std::filesystem::path partial = path.string() + ".part";
                    write_file(partial, photo(i));
                    std::filesystem::rename(partial, path);
                } catch (const std::exception& error) {
                    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
                    ++failed;
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    return failed > 0 ? 1 : 0;
}

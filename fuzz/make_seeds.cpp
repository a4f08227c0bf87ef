// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the fuzzers' starting corpus: tiny valid files of every format each
// target reads, made here rather than kept as binaries.
//   make_seeds DIR   ->  DIR/image/..., DIR/heif/..., DIR/music/..., DIR/text/..., DIR/project/...
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/clip_files.h"
#include "support/moving_photo_files.h"
#include "support/heif_files.h"
#include "support/music_fixtures.h"

namespace {

namespace fs = std::filesystem;
using vistaloom::test_support::Tone;

// A small picture with gradients, so encoders keep some structure.
QImage picture(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, (x ^ y) * 16 % 256,
                                       x < width / 2 ? 255 : 128));
        }
    }
    return image.convertToFormat(format);
}

bool save(const QImage& image, const fs::path& file, const char* format, int quality = -1,
          bool progressive = false) {
    QImageWriter writer(QString::fromStdString(file.string()), format);
    if (quality >= 0) writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    const bool written = writer.write(image);
    if (!written) std::fprintf(stderr, "skipped %s: %s\n", file.c_str(), qPrintable(writer.errorString()));
    return written;
}

void make_images(const fs::path& dir) {
    fs::create_directories(dir);
    save(picture(8, 6, QImage::Format_RGB888), dir / "rgb.png", "png");
    save(picture(8, 6, QImage::Format_ARGB32), dir / "alpha.png", "png");
    save(picture(8, 6, QImage::Format_Grayscale8), dir / "grey.png", "png");
    save(picture(8, 6, QImage::Format_Indexed8), dir / "palette.png", "png");
    save(picture(16, 8, QImage::Format_RGB888), dir / "baseline.jpg", "jpeg", 50);
    save(picture(16, 8, QImage::Format_RGB888), dir / "progressive.jpg", "jpeg", 50, true);
    save(picture(5, 3, QImage::Format_RGB888), dir / "rgb.bmp", "bmp");
    save(picture(8, 6, QImage::Format_ARGB32), dir / "alpha.webp", "webp", 50);
    save(picture(8, 6, QImage::Format_RGB888), dir / "rgb.tiff", "tiff");
}

void make_heif(const fs::path& dir) {
    using namespace vistaloom::test_support;
    fs::create_directories(dir);
    const QImage image = picture(16, 12, QImage::Format_ARGB32);
    // A grid of 2 × 2 tiles as phones store photos, turned, with a thumbnail.
    const QImage tiled = picture(128, 96, QImage::Format_RGB888);
    HeifEncoding grid{HeifCodec::hevc, 6, false, 50};
    grid.grid_tile = 64;
    grid.thumbnail_side = 96;
    HeifEncoding deep_grid{HeifCodec::hevc, 1, false, 50};
    deep_grid.grid_tile = 64;
    struct Seed {
        const char* name;
        int bits;
        HeifEncoding encoding;
        const QImage& picture;
    };
    const Seed seeds[] = {
        {"plain.heic", 8, {HeifCodec::hevc, 1, false, 50}, image},
        {"turned.heic", 8, {HeifCodec::hevc, 6, false, 50}, image},
        {"deep.heic", 10, {HeifCodec::hevc, 1, false, 50}, image},
        {"plain.avif", 8, {HeifCodec::av1, 1, false, 50}, image},
        {"mirrored.avif", 8, {HeifCodec::av1, 2, false, 50}, image},
        {"grid.heic", 8, grid, tiled},
        {"deep_grid.heic", 10, deep_grid, tiled},
    };
    for (const Seed& seed : seeds) {
        try {
            const QByteArray file = encode_heif(heif_picture(seed.picture, seed.bits), seed.encoding);
            std::FILE* out = std::fopen((dir / seed.name).c_str(), "wb");
            if (!out) throw std::runtime_error("cannot write the seed");
            std::fwrite(file.constData(), 1, static_cast<std::size_t>(file.size()), out);
            std::fclose(out);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "skipped %s: %s\n", seed.name, error.what());
        }
    }
}

void make_music(const fs::path& dir) {
    using namespace vistaloom::test_support;
    fs::create_directories(dir);
    const Tone tone{22050, 1, 0.2, 0.5};
    // Stereo at 44.1 kHz: the rate and layout every encoder here takes.
    const Tone encoded{44100, 2, 0.2, 0.5};
    write_wav((dir / "tone.wav").string(), tone);
    write_wav((dir / "cut-short.wav").string(), tone, 0.5);
    for (const auto& [name, encoder] : {std::pair{"tone.mp3", "libmp3lame"},
                                        std::pair{"tone.ogg", "libvorbis"},
                                        std::pair{"tone.m4a", "aac"},
                                        std::pair{"tone.aac", "aac"}}) {
        try {
            if (!encode_tone((dir / name).string(), encoder, encoded)) {
                std::fprintf(stderr, "skipped %s: no %s encoder\n", name, encoder);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "skipped %s: %s\n", name, error.what());
        }
    }
}

// Captions, each after the byte that picks the canvas: Japanese with its
// marks, emoji, typed breaks, Latin, and one too long for three lines.
void make_captions(const fs::path& dir) {
    fs::create_directories(dir);
    std::string long_caption;
    for (int i = 0; i < 12; ++i) long_caption += "春の京都を歩きました。桜が満開でした！";
    const std::pair<const char*, std::string> captions[] = {
        {"japanese.txt", std::string(1, char(0)) + "京都にて、「清水寺」へ。ちょっと一休み…"},
        {"emoji.txt", std::string(1, char(1)) + "桜🌸と富士山🗻 👨‍👩‍👧 ❤️"},
        {"lines.txt", std::string(1, char(2)) + "一行目\n二行目\r\n三行目\n四行目"},
        {"latin.txt", std::string(1, char(3)) + "Supercalifragilisticexpialidocious! Kyoto 2023"},
        {"long.txt", std::string(1, char(0)) + long_caption},
    };
    for (const auto& [name, caption] : captions) {
        std::FILE* out = std::fopen((dir / name).c_str(), "wb");
        if (!out) throw std::runtime_error("cannot write the seed");
        std::fwrite(caption.data(), 1, caption.size(), out);
        std::fclose(out);
    }
}

// Projects: every setting, slides with and without their seconds and
// captions, a clip and a trimmed one, a plain story, CRLF endings with a
// byte order mark.
void make_projects(const fs::path& dir) {
    fs::create_directories(dir);
    const std::pair<const char*, std::string> projects[] = {
        {"full.vistaloom",
         "# Vistaloom\n#@ aspect 4:5\n#@ seconds 2.5\n#@ transitions 3\n#@ resize fill\n#@ framing faces\n"
         "#@ cover 2\n#@ seed 42\n#@ music song.mp3\n#@ fade both\n#@ beat-sync on\n#@ fit-music off\n"
         "#@ clip-sound on\n#@ date-stamp on\na.jpg\nday 2/b.jpg\t4.5\t海へ\\n二行目\nc.mov\t7\n"
         "d.mp4\t\tCake\tin=12.5\tout=15\tsound=off\n"},
        {"story.tsv", "# our trip\na.jpg\t3\tBy the sea\n\nb.jpg\n"},
        {"crlf.vistaloom", "\xEF\xBB\xBF#@ aspect 1:1\r\n#@ unknown x\r\n/abs/a.png\t\tCap\r\n"},
    };
    for (const auto& [name, text] : projects) {
        std::FILE* out = std::fopen((dir / name).c_str(), "wb");
        if (!out) throw std::runtime_error("cannot write the seed");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
}

}  // namespace

// Tiny clips of every kind the clip decoder meets: H.264, HEVC (10-bit
// HLG), VP9 in WebM, MPEG-4 in MOV, one turned by its display matrix.
void make_clips(const fs::path& dir) {
    using vistaloom::test_support::make_clip;
    fs::create_directories(dir);
    const std::string source = "testsrc2=s=32x24:d=0.3:r=10";
    const struct {
        const char* name;
        std::vector<std::string> options;
    } seeds[] = {
        {"plain.mp4", {"-c:v", "libx264", "-pix_fmt", "yuv420p"}},
        {"hlg.mp4", {"-c:v", "libx265", "-x265-params", "log-level=error", "-pix_fmt", "yuv420p10le",
                     "-color_primaries", "bt2020", "-color_trc", "arib-std-b67", "-colorspace", "bt2020nc"}},
        {"plain.webm", {"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p"}},
        {"plain.mov", {"-c:v", "mpeg4"}},
    };
    for (const auto& seed : seeds) {
        try {
            make_clip((dir / seed.name).string(), source, seed.options);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "skipped %s: %s\n", seed.name, error.what());
        }
    }
    try {
        vistaloom::test_support::tag_rotation((dir / "plain.mp4").string(), (dir / "turned.mp4").string(), 90);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skipped turned.mp4: %s\n", error.what());
    }
}

// Motion Photos of each form a tiny JPEG takes: the camera's directory,
// the older Micro Video offset and Samsung's marker.
void make_motion_photos(const fs::path& dir) {
    namespace support = vistaloom::test_support;
    fs::create_directories(dir);
    try {
        const std::string video = support::motion_video((dir / "video").string(), "blue", 0.2);
        fs::remove(dir / "video.mp4");
        for (const auto& [name, form] : {std::pair{"camera.jpg", support::MotionForm::camera},
                                         std::pair{"micro.jpg", support::MotionForm::micro_video},
                                         std::pair{"samsung.jpg", support::MotionForm::samsung}}) {
            const std::string path = (dir / name).string();
            support::make_still(path, "red", 16, 16);
            support::make_motion_photo(path, form, video, 100000);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skipped the Motion Photos: %s\n", error.what());
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    QGuiApplication::setAttribute(Qt::AA_PluginApplication);
    const fs::path root = argv[1];
    make_images(root / "image");
    // The HEIF files serve both the HEIF decoder and the whole image entry.
    make_heif(root / "heif");
    make_heif(root / "image");
    make_music(root / "music");
    make_captions(root / "text");
    make_clips(root / "clip");
    make_projects(root / "project");
    make_motion_photos(root / "motion");
    return 0;
}

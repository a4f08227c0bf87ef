// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/moving_photo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>

// exiv2 0.27 still hands its objects out in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <vistaloom/clip_types.h>
#include <vistaloom/engine_error.h>
#include "clip_reader.h"
#include "exif_tags.h"
#include "exiv2_access.h"
#include "file_bytes.h"
#include "ffmpeg_error.h"
#include "ffmpeg_options.h"
#include "ffmpeg_ptr.h"

namespace vistaloom {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Samsung's marker before the video in a JPEG's trailer.
constexpr std::string_view SAMSUNG_MARKER = "MotionPhoto_Data";
// Apple's key of the content identifier in a Live Photo's MOV, and the
// maker-note tag of the same identifier in its still.
constexpr const char* MOV_IDENTIFIER_KEY = "com.apple.quicktime.content.identifier";
constexpr const char* APPLE_IDENTIFIER_KEY = "Exif.Image.0x0011";

// What a photo's metadata says of its motion.
struct PhotoMetadata {
    std::map<std::string, std::string> xmp;  // key → value, the keys this file reads
    std::string apple_identifier;            // from the maker notes, when there
};

std::optional<long long> number(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

// Apple's maker note: "Apple iOS\0", a version, "MM" and a big-endian
// directory whose offsets count from the note's start. With its first
// eight bytes made a TIFF header pointing at that directory, exiv2 reads
// it as a block's first directory.
std::string apple_identifier(std::string note) {
    constexpr std::string_view header("Apple iOS\0", 10);
    if (note.size() < 16 || !note.starts_with(header) || note.substr(12, 2) != "MM") return {};
    note.replace(0, 8, std::string("MM\0\x2a\0\0\0\x0e", 8));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(note.data());
    return exif_text({bytes, note.size()}, {APPLE_IDENTIFIER_KEY}).value_or("");
}

PhotoMetadata read_metadata(Bytes file) {
    PhotoMetadata metadata;
    std::string maker_note;
    if (file.empty() || file.size() > static_cast<std::size_t>(std::numeric_limits<long>::max())) return metadata;
    auto lock = exiv2_access();
    try {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.data(), static_cast<long>(file.size()));
#pragma GCC diagnostic pop
        if (!image.get()) return metadata;
        image->readMetadata();
        for (const Exiv2::Xmpdatum& datum : image->xmpData()) {
            const std::string& key = datum.key();
            if (key.starts_with("Xmp.GCamera.") || key.starts_with("Xmp.Container."))
                metadata.xmp[key] = datum.toString();
        }
        const Exiv2::ExifData& exif = image->exifData();
        if (const auto note = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote")); note != exif.end()) {
            maker_note.resize(note->size());
            note->copy(reinterpret_cast<Exiv2::byte*>(maker_note.data()), Exiv2::invalidByteOrder);
        }
    } catch (const std::exception&) {
        // Metadata that cannot be read states no motion.
    }
    lock.unlock();
    metadata.apple_identifier = apple_identifier(std::move(maker_note));
    return metadata;
}

std::optional<long long> xmp_number(const PhotoMetadata& metadata, const std::string& key) {
    const auto found = metadata.xmp.find(key);
    if (found == metadata.xmp.end()) return std::nullopt;
    return number(found->second);
}

bool xmp_says(const PhotoMetadata& metadata, const std::string& key) {
    return xmp_number(metadata, key) == 1;
}

// The bytes of the file from `offset`, at most `count` of them.
std::string_view bytes_at(Bytes file, std::uint64_t offset, std::size_t count) {
    if (offset >= file.size()) return {};
    const auto at = static_cast<std::size_t>(offset);
    return {reinterpret_cast<const char*>(file.data()) + at, std::min(count, file.size() - at)};
}

// An MP4 or MOV starts with a box whose type is "ftyp".
bool video_starts_at(Bytes file, std::uint64_t offset) {
    const std::string_view head = bytes_at(file, offset, 8);
    return head.size() == 8 && head.substr(4) == "ftyp";
}

// The video's place from the end of the file: `length` bytes that end
// `after` bytes before it.
void place_from_end(MovingPhoto& photo, std::uint64_t size, long long length, long long after) {
    if (length <= 0 || after < 0) {
        photo.fault = MotionFault::video_not_found;
    } else if (static_cast<std::uint64_t>(length) > size ||
               static_cast<std::uint64_t>(after) > size - static_cast<std::uint64_t>(length)) {
        photo.fault = MotionFault::video_cut_short;
    } else {
        photo.video_offset = size - static_cast<std::uint64_t>(after) - static_cast<std::uint64_t>(length);
        photo.video_length = static_cast<std::uint64_t>(length);
    }
}

// Container:Directory: the items of the file in order, the primary image
// first; each later one appended after it, `Item:Length` bytes (and
// `Item:Padding` before the next). The video is the "MotionPhoto" item.
void place_by_directory(MovingPhoto& photo, const PhotoMetadata& metadata, std::uint64_t size) {
    std::optional<long long> video_length;
    long long after = 0;
    for (int item = 1;; ++item) {
        const std::string prefix = "Xmp.Container.Directory[" + std::to_string(item) + "]/Container:Item/Item:";
        const auto semantic = metadata.xmp.find(prefix + "Semantic");
        if (semantic == metadata.xmp.end()) break;
        const long long length = xmp_number(metadata, prefix + "Length").value_or(0);
        const long long padding = xmp_number(metadata, prefix + "Padding").value_or(0);
        if (video_length) {
            if (length < 0 || padding < 0) return place_from_end(photo, size, 0, 0);
            after += length + padding;
        } else if (semantic->second == "MotionPhoto") {
            video_length = length;
            after += padding;
        }
    }
    place_from_end(photo, size, video_length.value_or(0), after);
}

// A HEIF file's top-level "mpvd" box (Samsung): its contents are the video.
bool place_in_mpvd_box(MovingPhoto& photo, Bytes file) {
    const std::uint64_t size = file.size();
    std::uint64_t at = 0;
    while (at + 8 <= size) {
        const std::string_view head = bytes_at(file, at, 16);
        if (head.size() < 8) return false;
        const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(head[i])); };
        std::uint64_t box = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        std::uint64_t header = 8;
        if (box == 1) {
            if (head.size() < 16) return false;
            box = 0;
            for (std::size_t i = 8; i < 16; ++i) box = box << 8 | byte(i);
            header = 16;
        } else if (box == 0) {
            box = size - at;
        }
        if (box < header) return false;
        if (head.substr(4, 4) == "mpvd") {
            if (box > size - at) {
                photo.fault = MotionFault::video_cut_short;
            } else {
                photo.video_offset = at + header;
                photo.video_length = box - header;
            }
            return true;
        }
        if (box > size - at) return false;
        at += box;
    }
    return false;
}

// The offset just after the last Samsung marker in the file, if any.
std::optional<std::uint64_t> after_samsung_marker(Bytes file) {
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    const std::size_t at = bytes.rfind(SAMSUNG_MARKER);
    if (at == std::string_view::npos) return std::nullopt;
    return at + SAMSUNG_MARKER.size();
}

bool is_heif_file(Bytes file) { return bytes_at(file, 4, 4) == "ftyp"; }

bool is_jpeg_file(Bytes file) { return bytes_at(file, 0, 2) == "\xFF\xD8"; }

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The MOV of the same name in the same folder, in any case.
std::optional<std::filesystem::path> mov_beside(const std::filesystem::path& still) {
    const std::string stem = lowered(still.stem().string());
    std::error_code error;
    const std::filesystem::path folder = still.has_parent_path() ? still.parent_path() : ".";
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& candidate = it->path();
        if (lowered(candidate.extension().string()) != ".mov" || lowered(candidate.stem().string()) != stem) continue;
        std::error_code kind;
        if (it->is_regular_file(kind)) return still.has_parent_path() ? candidate : candidate.filename();
    }
    return std::nullopt;
}

// A MOV's content identifier and length, read by FFmpeg from its keys and
// its header; none when it does not open as a MOV.
struct MovFacts {
    std::string identifier;
    double seconds = 0;
};

std::optional<MovFacts> read_mov(const std::string& path) {
    quiet_ffmpeg_log();
    DictionaryPtr options;
    try {
        options = make_options(path, {{"protocol_whitelist", FILES_ONLY}, {"format_whitelist", "mov"}});
    } catch (const EngineError&) {
        return std::nullopt;
    }
    const std::string url = file_url(path);
    AVFormatContext* context = nullptr;
    const int opened = with_options(options, [&](AVDictionary** raw) {
        return avformat_open_input(&context, url.c_str(), nullptr, raw);
    });
    if (opened < 0) return std::nullopt;
    const InputContextPtr input(context);
    MovFacts facts;
    if (const AVDictionaryEntry* entry = av_dict_get(input->metadata, MOV_IDENTIFIER_KEY, nullptr, 0))
        facts.identifier = entry->value;
    if (input->duration > 0 && input->duration != AV_NOPTS_VALUE)
        facts.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    return facts;
}

void find_live_video(MovingPhoto& photo, const std::string& path, const PhotoMetadata& metadata) {
    const std::optional<std::filesystem::path> mov = mov_beside(path);
    if (!mov) return;
    photo.kind = MovingPhotoKind::live_photo;
    photo.video_path = mov->string();
    const std::optional<MovFacts> facts = read_mov(photo.video_path);
    if (!facts) {
        photo.fault = MotionFault::video_undecodable;
        return;
    }
    if (!facts->identifier.empty() && !metadata.apple_identifier.empty() &&
        facts->identifier != metadata.apple_identifier) {
        photo.fault = MotionFault::identifier_mismatch;
        return;
    }
    if (facts->seconds > 0) photo.still_seconds = facts->seconds / 2;
}

void find_motion_video(MovingPhoto& photo, const std::string& path, const PhotoMetadata& metadata, Bytes file) {
    const std::uint64_t size = file.size();
    const bool motion_photo = xmp_says(metadata, "Xmp.GCamera.MotionPhoto");
    const bool micro_video = xmp_says(metadata, "Xmp.GCamera.MicroVideo");
    const bool heif = is_heif_file(file);
    if (motion_photo || micro_video) {
        photo.kind = MovingPhotoKind::motion_photo;
        photo.video_path = path;
        const char* stamp_key = motion_photo ? "Xmp.GCamera.MotionPhotoPresentationTimestampUs"
                                             : "Xmp.GCamera.MicroVideoPresentationTimestampUs";
        if (const auto stamp = xmp_number(metadata, stamp_key); stamp && *stamp >= 0)
            photo.still_seconds = static_cast<double>(*stamp) / 1e6;
        if (heif && place_in_mpvd_box(photo, file)) {
            // The box states the video's bytes itself.
        } else if (motion_photo) {
            place_by_directory(photo, metadata, size);
        } else {
            // MicroVideoOffset counts from the file's end: the video is the
            // file's last that many bytes.
            const long long offset = xmp_number(metadata, "Xmp.GCamera.MicroVideoOffset").value_or(0);
            place_from_end(photo, size, offset, 0);
        }
    } else if (is_jpeg_file(file)) {
        const std::optional<std::uint64_t> start = after_samsung_marker(file);
        if (!start) return;
        photo.kind = MovingPhotoKind::motion_photo;
        photo.video_path = path;
        if (*start >= size) {
            photo.fault = MotionFault::video_outside_file;
            return;
        }
        photo.video_offset = *start;
        photo.video_length = size - *start;
    } else if (heif) {
        MovingPhoto boxed;
        if (!place_in_mpvd_box(boxed, file)) return;
        photo = boxed;
        photo.kind = MovingPhotoKind::motion_photo;
        photo.video_path = path;
    } else {
        return;
    }
    if (photo.fault == MotionFault::none && !video_starts_at(file, photo.video_offset))
        photo.fault = MotionFault::video_not_found;
}

bool may_move(const std::string& path) {
    const std::string extension = lowered(std::filesystem::path(path).extension().string());
    return extension == ".jpg" || extension == ".jpeg" || extension == ".heic" || extension == ".heif";
}

// The path as the system resolves it, so two spellings of one file compare
// equal; as given where it cannot be resolved.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical;
}

// `read` of the bytes of the photo at `path`, for one whose name says it may
// move; a still for any other, and for a file that cannot be read.
MovingPhoto with_bytes(const std::string& path, const std::function<MovingPhoto(Bytes)>& read) {
    if (is_clip_path(path) || !may_move(path)) return {};
    try {
        return read(read_whole_file(path));
    } catch (const EngineError&) {
        return {};
    }
}

}  // namespace

MovingPhoto find_moving_photo(const std::string& path, std::span<const std::uint8_t> file) {
    MovingPhoto photo;
    if (is_clip_path(path) || !may_move(path)) return photo;
    const PhotoMetadata metadata = read_metadata(file);
    find_motion_video(photo, path, metadata, file);
    if (photo.kind == MovingPhotoKind::none) find_live_video(photo, path, metadata);
    return photo;
}

MovingPhoto find_moving_photo(const std::string& path) {
    return with_bytes(path, [&](Bytes file) { return find_moving_photo(path, file); });
}

MovingPhoto check_moving_photo(const std::string& path, std::span<const std::uint8_t> file) {
    MovingPhoto photo = find_moving_photo(path, file);
    if (photo.plays() && !moving_video_seconds(photo)) photo.fault = MotionFault::video_undecodable;
    return photo;
}

std::optional<double> moving_video_seconds(const MovingPhoto& photo) {
    if (!photo.plays()) return std::nullopt;
    try {
        // As small a picture as the reader makes: only the length is read.
        const ClipReader reader(photo.video_path, {ClipPicture::Shape::within, 64, 64}, {},
                                {photo.video_offset, photo.video_length});
        return reader.info().seconds;
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

MovingPhoto check_moving_photo(const std::string& path) {
    return with_bytes(path, [&](Bytes file) { return check_moving_photo(path, file); });
}

std::vector<std::size_t> live_videos_among(std::span<const std::string> paths) {
    // The listed MOVs by their name in any case: a still is looked at only
    // when a MOV of its name is among them, so a roll of thousands of photos
    // is not read for pairs it cannot hold.
    const auto pair_key = [](const std::filesystem::path& path) { return lowered(path.stem().string()); };
    std::map<std::string, std::vector<std::size_t>> listed_movs;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::filesystem::path path(paths[i]);
        if (lowered(path.extension().string()) == ".mov") listed_movs[pair_key(path)].push_back(i);
    }
    std::vector<std::size_t> videos;
    if (listed_movs.empty()) return videos;
    for (const std::string& path : paths) {
        if (is_clip_path(path) || !may_move(path)) continue;
        const auto listed = listed_movs.find(pair_key(path));
        if (listed == listed_movs.end()) continue;
        const std::optional<std::filesystem::path> mov = mov_beside(path);
        if (!mov) continue;
        const MovingPhoto photo = find_moving_photo(path);
        if (photo.kind != MovingPhotoKind::live_photo || photo.fault == MotionFault::identifier_mismatch) continue;
        for (const std::size_t i : listed->second) {
            if (resolved(paths[i]) == resolved(*mov)) videos.push_back(i);
        }
    }
    std::sort(videos.begin(), videos.end());
    videos.erase(std::unique(videos.begin(), videos.end()), videos.end());
    return videos;
}

}  // namespace vistaloom

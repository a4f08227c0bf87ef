// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/camera_roll.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include <vistaloom/clip_types.h>
#include <vistaloom/image_types.h>
#include <vistaloom/moving_photo.h>

namespace vistaloom {
namespace {

namespace fs = std::filesystem;

// Turns the given files and folders into one list of shots. list_roll_files checks each input, and
// add_folder walks a folder for what is named as a photo or clip. Both put paths into one sorted
// set, so the walk's order does not matter and a path met twice counts once. Live Photo videos are
// then dropped and the list is cut at MAX_ROLL_FILES.
bool is_hidden(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

bool named_as_shot(const fs::path& path) {
    const std::string name = path.string();
    return has_image_extension(name) || is_clip_path(name);
}

// The photos and clips under `folder`, hidden ones and hidden folders left out.
void add_folder(const fs::path& folder, std::set<std::string>& found, std::vector<SkippedRollFile>& skipped) {
    std::error_code error;
    // A subfolder that may not be read is left out, as a hidden one is.
    fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    if (error) {
        skipped.push_back({folder.string(), "the folder cannot be read: " + error.message()});
        return;
    }
    for (; entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        if (error) {
            skipped.push_back({folder.string(), "the folder cannot be read to its end: " + error.message()});
            return;
        }
        const fs::directory_entry& entry = *entries;
        if (is_hidden(entry.path())) {
            // The `continue` passes over only the folder's own entry; without this call the walk
            // would still go down into it.
            if (entry.is_directory(error)) entries.disable_recursion_pending();
            continue;
        }
        if (entry.is_regular_file(error) && named_as_shot(entry.path())) found.insert(entry.path().string());
    }
}

}  // namespace

RollFiles list_roll_files(std::span<const std::string> inputs) {
    RollFiles roll;
    std::set<std::string> found;
    for (const std::string& input : inputs) {
        std::error_code error;
        const fs::file_status status = fs::status(input, error);
        const fs::path path = fs::path(input).lexically_normal();
        if (!fs::exists(status)) {
            roll.skipped.push_back({input, "no such file or folder", ErrorKind::image_missing});
        } else if (fs::is_directory(status)) {
            add_folder(path, found, roll.skipped);
        } else {
            // A file named outright is taken whatever its extension, even a hidden one: the tests
            // on names apply only inside folders.
            found.insert(path.string());
        }
    }
    // A Live Photo is one shot, its still's: the MOV beside it is its motion.
    std::vector<std::string> files(found.begin(), found.end());
    // Indexes into `files`, which must keep its order until the loop below ends.
    const std::vector<std::size_t> live_videos = live_videos_among(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (std::ranges::find(live_videos, i) != live_videos.end()) continue;
        // Tested before adding, so a roll of exactly the limit leaves the flag unset. A Live
        // Photo's video, passed over above, cannot set it either.
        if (roll.files.size() == MAX_ROLL_FILES) {
            roll.more_than_allowed = true;
            break;
        }
        roll.files.push_back(files[i]);
    }
    return roll;
}

}  // namespace vistaloom

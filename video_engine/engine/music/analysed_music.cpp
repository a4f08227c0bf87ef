// SPDX-License-Identifier: GPL-2.0-or-later
#include "analysed_music.h"

#include <deque>
#include <mutex>
#include <optional>

#include <vistaloom/slideshow.h>
#include "file_stamp.h"

namespace vistaloom {
namespace {

// Remembers recent music analyses for the whole process. analysed_music() looks for an entry whose
// path, stamp and settings all match, and otherwise analyses the song and stores the result at the
// front.
struct Analysis {
    std::string path;
    FileStamp stamp;
    double limit_sec = 0;
    bool with_beats = false;
    double start_sec = 0;
    MusicRhythm rhythm;
};

// The song's whole for its best part, and each of the songs under the video.
constexpr std::size_t KEPT = MAX_SONGS + 1;

}  // namespace

MusicRhythm analysed_music(const std::string& path, double limit_sec, bool with_beats, double start_sec,
                           const std::atomic<bool>* cancel) {
    static std::mutex mutex;
    static std::deque<Analysis> kept;
    // Taken before the analysis, so a file changed meanwhile is kept under its old stamp and not
    // matched later.
    const std::optional<FileStamp> stamp = file_stamp(path);
    if (stamp) {
        const std::lock_guard lock(mutex);
        for (const Analysis& earlier : kept) {
            if (earlier.path == path && earlier.stamp == *stamp && earlier.limit_sec == limit_sec &&
                earlier.with_beats == with_beats && earlier.start_sec == start_sec)
                return earlier.rhythm;
        }
    }
    // Runs outside the lock so that other callers need not wait; two alike requests at once may
    // both analyse.
    MusicRhythm rhythm = analyse_music(path, limit_sec, with_beats, cancel, start_sec);
    if (stamp) {
        const std::lock_guard lock(mutex);
        kept.push_front(Analysis{path, *stamp, limit_sec, with_beats, start_sec, rhythm});
        // Drops the entry stored longest ago, even if it was reused since.
        if (kept.size() > KEPT) kept.pop_back();
    }
    return rhythm;
}

}  // namespace vistaloom

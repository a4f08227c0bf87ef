// SPDX-License-Identifier: GPL-2.0-or-later
#include "open_clips.h"

#include <algorithm>

#include <vistaloom/engine_error.h>

namespace vistaloom {

OpenClips::OpenClips(std::vector<std::string> paths, ClipPicture picture, std::size_t most_open)
    : paths_(std::move(paths)), picture_(picture), most_open_(std::max<std::size_t>(1, most_open)) {}

OpenClips::~OpenClips() = default;

FramePtr OpenClips::picture_at(std::size_t clip, double seconds) {
    if (clip >= paths_.size())
        throw EngineError(ErrorKind::internal, "clip " + std::to_string(clip) + " asked of " +
                                                   std::to_string(paths_.size()));
    std::shared_ptr<ClipReader> reader;
    {
        std::lock_guard lock(mutex_);
        reader = reader_for(clip);
    }
    return reader->picture_at(seconds);
}

std::shared_ptr<ClipReader> OpenClips::reader_for(std::size_t clip) {
    auto found = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.clip == clip; });
    if (found == open_.end()) {
        if (open_.size() >= most_open_) {
            // The clip asked for longest ago is done with (frames come in order).
            open_.erase(std::min_element(open_.begin(), open_.end(), [](const Open& a, const Open& b) {
                return a.last_use < b.last_use;
            }));
        }
        open_.push_back({clip, std::make_shared<ClipReader>(paths_[clip], picture_), 0});
        found = std::prev(open_.end());
    }
    found->last_use = ++uses_;
    return found->reader;
}

std::size_t OpenClips::open_count() const {
    std::lock_guard lock(mutex_);
    return open_.size();
}

}  // namespace vistaloom

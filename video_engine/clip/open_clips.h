// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <vistaloom/frame.h>
#include "clip_reader.h"

namespace vistaloom {

// The clips of one video, each decoded as its pictures are asked for, with
// at most `most_open` decoders open at once (two: one clip and the next,
// through a transition between them). Asking a clip whose decoder was
// closed opens it again. Safe to use from several threads: each clip
// decodes one call at a time, and its pictures are made at once.
class OpenClips {
public:
    OpenClips(std::vector<std::string> paths, ClipPicture picture, std::size_t most_open = 2);
    ~OpenClips();

    // The picture of clip `clip` (an index into the paths) at `seconds`
    // from its start. Throws EngineError naming the clip.
    FramePtr picture_at(std::size_t clip, double seconds);

    // How many decoders are open now.
    std::size_t open_count() const;

private:
    // The clip's reader, opened if need be. Called with the lock held.
    std::shared_ptr<ClipReader> reader_for(std::size_t clip);

    struct Open {
        std::size_t clip;
        std::shared_ptr<ClipReader> reader;  // kept by a caller until its call ends
        std::uint64_t last_use;
    };

    std::vector<std::string> paths_;
    ClipPicture picture_;
    std::size_t most_open_;
    mutable std::mutex mutex_;
    std::vector<Open> open_;
    std::uint64_t uses_ = 0;
};

}  // namespace vistaloom

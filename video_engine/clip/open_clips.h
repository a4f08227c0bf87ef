// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <vistaloom/frame.h>
#include "clip_reader.h"

namespace vistaloom {

// The clips of one video, each decoded as its pictures are asked for.
// Every OpenClips of the program shares MOST_OPEN readers: one clip and
// the next, through a transition between them. Asking another clip closes
// the reader asked for longest ago that no call is using (of any video),
// or waits until one is free; asking a clip whose reader was closed opens
// it again. Safe to use from several threads: each clip decodes one call
// at a time, and its pictures are made at once.
class OpenClips {
public:
    struct Clip {
        std::string path;
        ClipPlayback playback;  // how the video asks for its pictures
        ClipBytes bytes{};      // the part of the file that holds it
    };

    OpenClips(std::vector<Clip> clips, ClipPicture picture);
    // Closes this video's readers; no call may be running.
    ~OpenClips();
    OpenClips(const OpenClips&) = delete;
    OpenClips& operator=(const OpenClips&) = delete;

    // The picture of clip `clip` (an index into the clips) at `seconds`
    // from its start. Throws EngineError naming the clip.
    FramePtr picture_at(std::size_t clip, double seconds);

    // How many readers of this video are open now, and how many of the
    // whole program.
    std::size_t open_count() const;
    static std::size_t open_in_program();

    static constexpr std::size_t MOST_OPEN = 2;

private:
    std::vector<Clip> clips_;
    ClipPicture picture_;
};

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include "open_clips.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include <vistaloom/engine_error.h>

namespace vistaloom {
namespace {

// The readers open in the program, of every video. A reader is closed only
// while no call uses it, and outside the lock (closing frees its decoder).
struct Readers {
    struct Open {
        const OpenClips* owner;
        std::size_t clip;
        std::shared_ptr<ClipReader> reader;  // none while it is being opened
        std::uint64_t last_use;
        int users;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Open> open;
    std::uint64_t uses = 0;

    static Readers& shared() {
        static Readers readers;
        return readers;
    }

    std::vector<Open>::iterator find(const OpenClips* owner, std::size_t clip) {
        return std::find_if(open.begin(), open.end(),
                            [&](const Open& o) { return o.owner == owner && o.clip == clip; });
    }
};

}  // namespace

OpenClips::OpenClips(std::vector<Clip> clips, ClipPicture picture)
    : clips_(std::move(clips)), picture_(picture) {}

OpenClips::~OpenClips() {
    Readers& readers = Readers::shared();
    std::vector<std::shared_ptr<ClipReader>> closing;
    {
        std::lock_guard lock(readers.mutex);
        for (auto& o : readers.open)
            if (o.owner == this) closing.push_back(std::move(o.reader));
        std::erase_if(readers.open, [&](const Readers::Open& o) { return o.owner == this; });
    }
    readers.changed.notify_all();
}

FramePtr OpenClips::picture_at(std::size_t clip, double seconds) {
    if (clip >= clips_.size())
        throw EngineError(ErrorKind::internal, "clip " + std::to_string(clip) + " asked of " +
                                                   std::to_string(clips_.size()));
    Readers& readers = Readers::shared();
    std::shared_ptr<ClipReader> reader;
    std::vector<std::shared_ptr<ClipReader>> closing;
    {
        std::unique_lock lock(readers.mutex);
        for (;;) {
            const auto found = readers.find(this, clip);
            if (found != readers.open.end()) {
                // Being opened by another call: wait for it.
                if (!found->reader) {
                    readers.changed.wait(lock);
                    continue;
                }
                ++found->users;
                found->last_use = ++readers.uses;
                reader = found->reader;
                break;
            }
            // Another clip of this video still being decoded by a call
            // ends first: clips play one after the other, so two decoders
            // never fill their frames at once.
            const bool other_decoding = std::any_of(readers.open.begin(), readers.open.end(), [&](const auto& o) {
                return o.owner == this && o.clip != clip && o.users > 0 && o.reader && o.reader->decoding();
            });
            if (other_decoding) {
                readers.changed.wait(lock);
                continue;
            }
            if (readers.open.size() < MOST_OPEN) {
                // Its place is taken now; the clip is opened outside the lock.
                readers.open.push_back({this, clip, nullptr, ++readers.uses, 1});
                break;
            }
            // The free reader asked for longest ago makes room; with none
            // free, a call using one ends soon.
            auto idle = readers.open.end();
            for (auto it = readers.open.begin(); it != readers.open.end(); ++it) {
                if (it->users == 0 && it->reader && (idle == readers.open.end() || it->last_use < idle->last_use))
                    idle = it;
            }
            if (idle == readers.open.end()) {
                readers.changed.wait(lock);
                continue;
            }
            closing.push_back(std::move(idle->reader));
            readers.open.erase(idle);
        }
    }
    closing.clear();

    if (!reader) {
        try {
            reader = std::make_shared<ClipReader>(clips_[clip].path, picture_, clips_[clip].playback,
                                                  clips_[clip].bytes);
        } catch (...) {
            {
                std::lock_guard lock(readers.mutex);
                readers.open.erase(readers.find(this, clip));
            }
            readers.changed.notify_all();
            throw;
        }
        {
            std::lock_guard lock(readers.mutex);
            readers.find(this, clip)->reader = reader;
        }
        readers.changed.notify_all();
    }
    // The reader stays open until the call ends, whatever it ends with.
    struct Release {
        Readers& readers;
        const OpenClips* owner;
        std::size_t clip;
        ~Release() {
            {
                std::lock_guard lock(readers.mutex);
                --readers.find(owner, clip)->users;
            }
            readers.changed.notify_all();
        }
    } release{readers, this, clip};
    return reader->picture_at(seconds);
}

std::size_t OpenClips::open_count() const {
    Readers& readers = Readers::shared();
    std::lock_guard lock(readers.mutex);
    return static_cast<std::size_t>(std::count_if(readers.open.begin(), readers.open.end(),
                                                  [&](const Readers::Open& o) { return o.owner == this; }));
}

std::size_t OpenClips::open_in_program() {
    Readers& readers = Readers::shared();
    std::lock_guard lock(readers.mutex);
    return readers.open.size();
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "audio_decoder.h"
#include "audio_handles.h"
#include "music_fades.h"
#include "sound_source.h"

namespace vistaloom {

// The music under the video: a file's sound in the engine's music format
// (audio_format.h), decoded as it is read, optionally cut and faded.
//
// Fades use a linear gain. The fade-out ends at the true end of the sound:
// the cut, or wherever decoding really stops (a container that announces
// more than it holds, damage at the end), whichever comes first. To know
// that end in time the track decodes one fade-out length ahead of what it
// hands out.
// So no length is needed up front, and none is trusted: what a file
// announces can be an estimate, in either direction.
//
// Once the file has been opened, nothing the track reads can fail: damaged
// packets are skipped, and any later decoding failure ends the sound there
// (faded out if a fade-out was chosen).
class MusicTrack final : public SoundSource {
public:
    // Opens the file and decodes its first samples, from `start_sec` on (the
    // sound before it decoded and dropped, so that the start is exact to
    // the sample whatever the container's index). Throws EngineError naming
    // the file when it cannot be opened or no sound at all decodes from it
    // (or from the start on).
    explicit MusicTrack(const std::string& path, double start_sec = 0);
    // The sound from `seconds` on the file's own clock (its timestamps),
    // gone to by the container's index rather than decoded from the start
    // (a clip's in point, minutes into it), exact to the sample all the same.
    struct SoughtStart {
        double seconds = 0;
    };
    MusicTrack(const std::string& path, SoughtStart start);

    const std::string& path() const { return path_; }
    const std::string& name() const override { return path_; }

    // Keeps only the first `end_sec` seconds; a shorter track stays whole.
    // Call before reading.
    void cut(double end_sec);

    // Applies the fades: the fade-in over the first `in_sec` seconds, the
    // fade-out over the last `out_sec` seconds of the (cut) track.
    void apply(const MusicFades& fades);

    // Copies the next samples (at most `max_samples` per channel) into the
    // planes of a music-format frame and returns how many. Fewer than asked
    // means the track has ended; 0 once it has.
    int read(uint8_t** planes, int max_samples) override;

private:
    void decode_first(double start_sec);
    bool end_known() const { return source_ended_ || decoded_ >= limit_; }
    void decode_until(std::int64_t wanted);
    // Applies the fades and keeps every sample finite and within full scale.
    void shape(uint8_t** planes, int count) const;

    std::string path_;
    AudioDecoder decoder_;
    AudioFifoPtr pending_;
    std::int64_t limit_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t decoded_ = 0;  // samples ever put into pending_
    std::int64_t emitted_ = 0;  // samples ever handed out
    std::int64_t fade_in_samples_ = 0;
    std::int64_t fade_out_samples_ = 0;
    bool source_ended_ = false;
};

}  // namespace vistaloom

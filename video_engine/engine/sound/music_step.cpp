// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_step.h"

#include "aac_stream.h"
#include "music_chosen.h"
#include "music_fades.h"

namespace vistaloom {

std::optional<MusicTrack> open_music(const std::string& audio_path, FadeMode fade_audio,
                                     double total_sec, const ProgressReport& report,
                                     double start_sec) {
    if (!music_chosen(audio_path)) return std::nullopt;
    report.attaching_music();
    try {
        MusicTrack track(audio_path, start_sec);
        // The cut shortens only a track longer than the video. It is made
        // whatever length the file announces, since that can be an estimate
        // (MP3 without an index, raw AAC) and the true end shows only while
        // decoding; for a track that really is shorter it changes nothing.
        track.cut(total_sec);
        const double FADE_DUR = fade_duration(total_sec);
        track.apply(fades_for(fade_audio, FADE_DUR));
        return track;
    } catch (...) {
        // Music never fails the video: it is then written without it.
        return std::nullopt;
    }
}

std::unique_ptr<MuxedStream> muxed_sound(std::unique_ptr<SoundSource> sound) {
    if (!sound) return nullptr;
    try {
        return std::make_unique<AacStream>(std::move(sound));
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<MuxedStream> attach_music(const std::string& audio_path,
                                          FadeMode fade_audio, double total_sec,
                                          const ProgressReport& report, double start_sec) {
    std::optional<MusicTrack> track = open_music(audio_path, fade_audio, total_sec, report, start_sec);
    if (!track) return nullptr;
    return muxed_sound(std::make_unique<MusicTrack>(std::move(*track)));
}

}  // namespace vistaloom

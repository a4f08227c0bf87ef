// SPDX-License-Identifier: GPL-2.0-or-later
// A music file through the track the video carries: opening (FFmpeg's
// demuxers and decoders behind our format rules), resampling, the cut, the
// fades and reading every sample; then through the beat analysis. Bytes in,
// samples and beats or a clean EngineError out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <vistaloom/engine_error.h>
#include "audio_format.h"
#include "fuzz_input_file.h"
#include "music_rhythm.h"
#include "music_track.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vistaloom::fuzz::FuzzInputFile input("music");
    const std::string& path = input.write(data, size);
    try {
        vistaloom::MusicTrack track(path);
        // A few seconds bound the work a tiny file can announce.
        track.cut(4.0);
        track.apply({0.4, 0.4});
        std::vector<float> left(1024), right(1024);
        std::uint8_t* planes[] = {reinterpret_cast<std::uint8_t*>(left.data()),
                                  reinterpret_cast<std::uint8_t*>(right.data())};
        while (const int count = track.read(planes, 1024)) {
            for (int i = 0; i < count; ++i) {
                if (!std::isfinite(left[i]) || !std::isfinite(right[i]) ||
                    std::abs(left[i]) > 1.0f || std::abs(right[i]) > 1.0f) {
                    throw std::logic_error("a sample outside full scale");
                }
            }
        }
    } catch (const vistaloom::EngineError&) {
        // A clean refusal is a correct answer to damaged bytes.
    }
    try {
        // Long enough for the tracker to look for beats at all.
        constexpr double seconds = 10;
        const vistaloom::MusicRhythm rhythm = vistaloom::analyse_music(path, seconds, true);
        double previous = -1;
        for (const vistaloom::TrackedBeat& beat : rhythm.beats.beats) {
            if (!(beat.seconds > previous) || beat.seconds > seconds) {
                throw std::logic_error("a beat out of order or past the sound analysed");
            }
            previous = beat.seconds;
        }
    } catch (const vistaloom::EngineError&) {
    }
    return 0;
}

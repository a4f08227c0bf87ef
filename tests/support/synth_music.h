// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

// Music made in the tests with its beats and downbeats known, the way
// people would mark them: plucked strings (Karplus-Strong), drums, bass and
// chords, in several meters, with tempo that drifts and notes off the beat.
// And sound that has no beat: speech-like syllables and slow pads.
namespace vistaloom::test_support {

struct MarkedMusic {
    int sample_rate = 44100;
    std::vector<double> samples;    // mono
    std::vector<double> beats;      // seconds, at the marked level
    std::vector<double> downbeats;  // the first beat of each bar
};

// A guitar in 3/4 at about 140 bpm: a bass string on the bar's first beat,
// a chord on the others, an eighth off the beat now and then; the tempo
// drifts slowly by ±5 %.
MarkedMusic guitar_waltz(double seconds);
// A fingerpicked guitar in 3/4 at 140 bpm, as such waltzes are played: a
// low bass string rung loud on each bar's first beat, then even eighths
// plucked softly across the chord, the second and third beats no louder
// than the eighths between them; `strummed` strums the eighths as short
// chords instead. The bass alone marks the bar.
MarkedMusic bass_led_waltz(double seconds, bool strummed = false);
// The same waltz played freely: its tempo breathes (±15 %) and every few
// bars it stops on a held chord for one to two and a half seconds.
MarkedMusic breathing_waltz(double seconds);
// A solo guitar in 4/4 at about 92 bpm arpeggiating eighths whose tempo
// breathes (±9 % over eight seconds) and pauses on a held note once.
MarkedMusic breathing_guitar(double seconds);
// A guitar in 6/8: eighths in two groups of three, marked at the dotted
// quarter (about 80 a minute).
MarkedMusic guitar_six_eight(double seconds);
// A pop mix in 4/4 at 112 bpm: kick, snare, hi-hat, a syncopated bass and
// chords that change on the bar.
MarkedMusic pop_mix(double seconds);

// A made-up song at 120 bpm: a soft intro, a verse, a loud chorus with
// drums, the verse and the chorus again, a quiet bridge of other chords, the
// chorus a third time and a soft end (96 s).
struct MadeUpSong {
    int sample_rate = 44100;
    std::vector<double> samples;
    std::vector<double> chorus_starts;  // seconds, on the first beat of a bar
};
MadeUpSong made_up_song();

// Sound without a beat: syllables of voiced, formant-coloured buzz at
// uneven times with pauses between phrases; slow overlapping pad chords.
std::vector<double> speech_like(int sample_rate, double seconds);
std::vector<double> ambient_pads(int sample_rate, double seconds);

// 16-bit stereo PCM WAV of mono samples (clipped to ±1).
void write_mono_wav(const std::string& path, int sample_rate, const std::vector<double>& samples);

// The F-measure of `found` against `marked` beats (±`tolerance`), the best
// of the marked level, its double (a beat between each two) and its half
// (every other beat, either phase).
double beat_f_measure(const std::vector<double>& found, const std::vector<double>& marked,
                      double tolerance = 0.07);
// The F-measure at the one given level.
double f_measure_at_level(const std::vector<double>& found, const std::vector<double>& marked,
                          double tolerance);

}  // namespace vistaloom::test_support

// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/synth_music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <stdexcept>

namespace vistaloom::test_support {
namespace {

constexpr double TAU = 2 * std::numbers::pi;

// A fixed pseudo-random sequence, so that every run hears the same music.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {  // in [-1, 1)
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }
    double between(double low, double high) { return low + (high - low) * (next() + 1) / 2; }

private:
    std::uint32_t state_;
};

std::size_t sample_of(double seconds, int rate) {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate)));
}

// A plucked string (Karplus-Strong): a burst of filtered noise circulating
// in a delay line of one period, losing a little on each pass.
void add_pluck(std::vector<double>& out, int rate, double at, double frequency, double amplitude,
               Noise& noise, double ring_seconds = 2.0) {
    const auto period = static_cast<std::size_t>(std::max(2.0, std::round(rate / frequency)));
    std::vector<double> line(period);
    double previous = 0;
    for (double& value : line) {
        previous = 0.5 * previous + 0.5 * noise.next();
        value = previous;
    }
    // The loss per pass that leaves a thousandth after ring_seconds.
    const double loss = std::pow(0.001, static_cast<double>(period) / (ring_seconds * rate));
    const std::size_t start = sample_of(at, rate);
    const std::size_t length = sample_of(ring_seconds, rate);
    std::size_t index = 0;
    for (std::size_t n = 0; n < length && start + n < out.size(); ++n) {
        const std::size_t next = (index + 1) % period;
        const double value = line[index];
        out[start + n] += amplitude * value;
        line[index] = loss * 0.5 * (value + line[next]);
        index = next;
    }
}

void add_kick(std::vector<double>& out, int rate, double at, double amplitude) {
    const std::size_t start = sample_of(at, rate);
    double phase = 0;
    for (std::size_t n = 0; n < sample_of(0.3, rate) && start + n < out.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        phase += TAU * (50 + 90 * std::exp(-t / 0.03)) / rate;
        out[start + n] += amplitude * std::exp(-t / 0.12) * std::sin(phase);
    }
}

void add_noise_hit(std::vector<double>& out, int rate, double at, double amplitude, double decay,
                   double tone, Noise& noise, bool bright) {
    const std::size_t start = sample_of(at, rate);
    double previous = 0;
    for (std::size_t n = 0; n < sample_of(6 * decay, rate) && start + n < out.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        const double white = noise.next();
        const double shaped = bright ? white - previous : white;
        previous = white;
        out[start + n] += amplitude * std::exp(-t / decay) * (shaped + (tone > 0 ? std::sin(TAU * tone * t) : 0));
    }
}

// A tone of a few partials with a soft attack and release.
void add_swell(std::vector<double>& out, int rate, double at, double seconds, double frequency,
               double amplitude, double attack) {
    const std::size_t start = sample_of(at, rate);
    const std::size_t length = sample_of(seconds, rate);
    for (std::size_t n = 0; n < length && start + n < out.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        const double envelope = std::min({1.0, t / attack, (seconds - t) / attack});
        const double wobble = 1 + 0.003 * std::sin(TAU * 5 * t);
        double value = 0;
        for (int partial = 1; partial <= 3; ++partial) {
            value += std::sin(TAU * frequency * partial * wobble * t) / partial;
        }
        out[start + n] += amplitude * envelope * value;
    }
}

double note(int semitones_from_a) { return 220.0 * std::pow(2.0, semitones_from_a / 12.0); }

// Beat times from a tempo that changes with time.
std::vector<double> beats_of(double first, double until, const std::function<double(double)>& bpm) {
    std::vector<double> beats;
    for (double t = first; t < until; t += 60.0 / bpm(t)) beats.push_back(t);
    return beats;
}

void normalise(std::vector<double>& samples) {
    double peak = 0;
    for (const double value : samples) peak = std::max(peak, std::abs(value));
    if (peak > 0)
        for (double& value : samples) value *= 0.8 / peak;
}

MarkedMusic marked(int rate, double seconds, std::vector<double> beats, int beats_per_bar) {
    MarkedMusic music;
    music.sample_rate = rate;
    music.samples.assign(sample_of(seconds, rate), 0.0);
    for (std::size_t k = 0; k < beats.size(); k += static_cast<std::size_t>(beats_per_bar)) {
        music.downbeats.push_back(beats[k]);
    }
    music.beats = std::move(beats);
    return music;
}

// A chord of four notes for each bar, going round.
const int CHORDS[][4] = {{0, 7, 12, 16}, {-4, 3, 8, 12}, {-7, 0, 5, 9}, {-5, 2, 7, 11}};

}  // namespace

MarkedMusic guitar_waltz(double seconds) {
    const int rate = 44100;
    MarkedMusic music = marked(rate, seconds,
                               beats_of(0.35, seconds - 0.5, [](double t) { return 140 * (1 + 0.05 * std::sin(TAU * t / 20)); }), 3);
    Noise noise(31);
    for (std::size_t k = 0; k < music.beats.size(); ++k) {
        const int bar = static_cast<int>(k / 3);
        const auto& chord = CHORDS[bar % 4];
        const double t = music.beats[k];
        if (k % 3 == 0) {
            add_pluck(music.samples, rate, t, note(chord[0] - 12), 0.9, noise, 2.5);
        } else {
            for (int string = 1; string < 4; ++string) {
                add_pluck(music.samples, rate, t + 0.012 * string, note(chord[string]), 0.35, noise, 1.2);
            }
        }
        // Off the beat now and then: an eighth after the second beat.
        if (k % 3 == 1 && bar % 2 == 1 && k + 1 < music.beats.size()) {
            add_pluck(music.samples, rate, (t + music.beats[k + 1]) / 2, note(chord[3] + 12), 0.3, noise, 0.8);
        }
    }
    normalise(music.samples);
    return music;
}

namespace {

// A waltz led by its bass over `music.beats`: the low string rung loud on
// each bar's first beat, even eighths plucked softly across the chord (a
// chord for two bars), or strummed as short chords.
void play_bass_led_waltz(MarkedMusic& music, Noise& noise, bool strummed) {
    const int rate = music.sample_rate;
    const double usual_half = 60.0 / 140 / 2;
    for (std::size_t k = 0; k < music.beats.size(); ++k) {
        const auto& chord = CHORDS[(k / 6) % 4];
        const double t = music.beats[k];
        const double next = k + 1 < music.beats.size() ? music.beats[k + 1] : t + 2 * usual_half;
        // Through a held chord the eighth comes where it would have.
        const double half = std::min(usual_half, (next - t) / 2);
        if (k % 3 == 0) add_pluck(music.samples, rate, t, note(chord[0] - 24), 1.0, noise, 3.0);
        for (int e = 0; e < 2; ++e) {
            if (k % 3 == 0 && e == 0) continue;  // the bass plays the one
            const double at = t + e * half;
            const double level = 0.28 * (1 + 0.1 * noise.next());
            if (strummed) {
                for (int string = 1; string < 4; ++string)
                    add_pluck(music.samples, rate, at + 0.008 * string, note(chord[string]), level * 0.6, noise, 0.5);
            } else {
                const int step = static_cast<int>((2 * (k % 3) + e) % 4);
                add_pluck(music.samples, rate, at, note(chord[1 + step % 3] + (step == 3 ? 12 : 0)), level, noise, 1.0);
            }
        }
    }
    normalise(music.samples);
}

}  // namespace

MarkedMusic bass_led_waltz(double seconds, bool strummed) {
    MarkedMusic music = marked(44100, seconds, beats_of(0.4, seconds - 0.5, [](double) { return 140.0; }), 3);
    Noise noise(strummed ? 43 : 29);
    play_bass_led_waltz(music, noise, strummed);
    return music;
}

MarkedMusic breathing_waltz(double seconds) {
    std::vector<double> beats;
    Noise pauses(61);
    for (double t = 0.4; t < seconds - 0.5;) {
        beats.push_back(t);
        t += 60.0 / (140 * (1 + 0.15 * std::sin(TAU * t / 7)));
        // At the end of every third or fourth bar, a held chord.
        const std::size_t k = beats.size();
        if (k % 3 == 0 && (k / 3) % (3 + k % 2) == 0) t += pauses.between(1.0, 2.5);
    }
    MarkedMusic music = marked(44100, seconds, beats, 3);
    Noise noise(67);
    play_bass_led_waltz(music, noise, false);
    return music;
}

MarkedMusic breathing_guitar(double seconds) {
    const int rate = 44100;
    // The pause: one beat held twice as long at a third of the way.
    const double pause_at = seconds / 3;
    std::vector<double> beats;
    double t = 0.4;
    bool paused = false;
    while (t < seconds - 0.5) {
        beats.push_back(t);
        double step = 60.0 / (92 * (1 + 0.09 * std::sin(TAU * t / 8)));
        if (!paused && t > pause_at && beats.size() % 4 == 0) {
            step *= 2;
            paused = true;
        }
        t += step;
    }
    MarkedMusic music = marked(rate, seconds, beats, 4);
    Noise noise(57);
    for (std::size_t k = 0; k < music.beats.size(); ++k) {
        const auto& chord = CHORDS[(k / 4) % 4];
        const double beat = music.beats[k];
        const double next = k + 1 < music.beats.size() ? music.beats[k + 1] : beat + 0.6;
        const double accent = k % 4 == 0 ? 1.0 : 0.6;
        add_pluck(music.samples, rate, beat, note(chord[(k % 2) * 2] - (k % 4 == 0 ? 12 : 0)), accent, noise, 1.8);
        add_pluck(music.samples, rate, (beat + next) / 2, note(chord[1 + (k % 3)]), 0.3, noise, 1.0);
    }
    normalise(music.samples);
    return music;
}

MarkedMusic guitar_six_eight(double seconds) {
    const int rate = 44100;
    const double eighth = 60.0 / 80 / 3;
    MarkedMusic music = marked(rate, seconds, beats_of(0.3, seconds - 0.5, [](double) { return 80.0; }), 2);
    Noise noise(83);
    for (std::size_t k = 0; k < music.beats.size(); ++k) {
        const auto& chord = CHORDS[(k / 2) % 4];
        for (int e = 0; e < 3; ++e) {
            const double at = music.beats[k] + e * eighth;
            if (e == 0) {
                add_pluck(music.samples, rate, at, note(chord[0] - (k % 2 == 0 ? 12 : 0)), k % 2 == 0 ? 1.0 : 0.75, noise, 2.0);
            } else {
                add_pluck(music.samples, rate, at, note(chord[e + 1]), 0.3, noise, 0.9);
            }
        }
    }
    normalise(music.samples);
    return music;
}

MarkedMusic pop_mix(double seconds) {
    const int rate = 44100;
    const double beat = 60.0 / 112;
    MarkedMusic music = marked(rate, seconds, beats_of(0.5, seconds - 0.5, [](double) { return 112.0; }), 4);
    Noise noise(101);
    for (std::size_t k = 0; k < music.beats.size(); ++k) {
        const double t = music.beats[k];
        const auto& chord = CHORDS[(k / 4) % 4];
        if (k % 2 == 0) add_kick(music.samples, rate, t, 0.9);
        if (k % 4 == 3) add_kick(music.samples, rate, t + beat / 2, 0.6);  // syncopated kick
        if (k % 2 == 1) add_noise_hit(music.samples, rate, t, 0.5, 0.06, 190, noise, false);
        add_noise_hit(music.samples, rate, t, 0.15, 0.015, 0, noise, true);
        add_noise_hit(music.samples, rate, t + beat / 2, 0.1, 0.015, 0, noise, true);
        // Bass: on the beat, then pushed an eighth early into the next.
        add_pluck(music.samples, rate, t + (k % 4 == 2 ? beat / 2 : 0), note(chord[0] - 24), 0.5, noise, 0.6);
        if (k % 4 == 0) {
            for (int string = 1; string < 4; ++string) {
                add_swell(music.samples, rate, t, 4 * beat, note(chord[string]), 0.05, 0.02);
            }
        }
    }
    normalise(music.samples);
    return music;
}

MadeUpSong made_up_song() {
    const int rate = 44100;
    const double beat = 0.5;
    const double first = 0.25;
    enum class Part { intro, verse, chorus, bridge };
    const struct {
        Part part;
        int bars;
    } plan[] = {{Part::intro, 4}, {Part::verse, 6}, {Part::chorus, 8}, {Part::verse, 6},
                {Part::chorus, 8}, {Part::bridge, 4}, {Part::chorus, 8}, {Part::intro, 4}};
    const int CHORUS[][4] = {{2, 9, 14, 18}, {5, 12, 17, 21}, {-3, 4, 9, 12}, {7, 14, 19, 23}};
    const int BRIDGE[][4] = {{1, 8, 13, 17}, {6, 13, 18, 22}};
    MadeUpSong song;
    song.sample_rate = rate;
    song.samples.assign(sample_of(96.5, rate), 0.0);
    Noise noise(5);
    int bar_index = 0;
    for (const auto& section : plan) {
        for (int b = 0; b < section.bars; ++b, ++bar_index) {
            const double bar_start = first + bar_index * 4 * beat;
            if (b == 0 && section.part == Part::chorus) song.chorus_starts.push_back(bar_start);
            for (int k = 0; k < 4; ++k) {
                const double t = bar_start + k * beat;
                switch (section.part) {
                    case Part::intro:
                        if (k == 0)
                            for (int s = 0; s < 4; ++s) add_swell(song.samples, rate, t, 4 * beat, note(CHORDS[0][s]), 0.02, 0.3);
                        break;
                    case Part::bridge:
                        if (k == 0)
                            for (int s = 0; s < 4; ++s)
                                add_swell(song.samples, rate, t, 4 * beat, note(BRIDGE[b % 2][s]), 0.03, 0.3);
                        break;
                    case Part::verse: {
                        const auto& chord = CHORDS[(b % 3) * 1 + (b / 3) % 2];
                        add_pluck(song.samples, rate, t, note(chord[k % 4] - (k == 0 ? 12 : 0)), 0.35, noise, 1.2);
                        break;
                    }
                    case Part::chorus: {
                        const auto& chord = CHORUS[b % 4];
                        for (int s = 0; s < 4; ++s) add_pluck(song.samples, rate, t + 0.01 * s, note(chord[s]), 0.5, noise, 1.0);
                        add_pluck(song.samples, rate, t, note(chord[0] - 24), 0.7, noise, 0.6);
                        if (k % 2 == 0) add_kick(song.samples, rate, t, 0.9);
                        if (k % 2 == 1) add_noise_hit(song.samples, rate, t, 0.5, 0.06, 190, noise, false);
                        add_noise_hit(song.samples, rate, t + beat / 2, 0.12, 0.015, 0, noise, true);
                        break;
                    }
                }
            }
        }
    }
    normalise(song.samples);
    return song;
}

std::vector<double> speech_like(int rate, double seconds) {
    std::vector<double> out(sample_of(seconds, rate), 0.0);
    Noise noise(7);
    double t = 0.3;
    int in_phrase = 0;
    while (t < seconds - 0.5) {
        const double length = noise.between(0.09, 0.32);
        const double f0 = noise.between(95, 170);
        const double formants[] = {noise.between(300, 800), noise.between(900, 2300)};
        // Two resonators over a buzz at f0.
        double y1[2] = {0, 0}, y2[2] = {0, 0};
        double phase = 0;
        const std::size_t start = sample_of(t, rate);
        for (std::size_t n = 0; n < sample_of(length, rate) && start + n < out.size(); ++n) {
            const double u = static_cast<double>(n) / rate;
            phase += f0 * (1 + 0.1 * u / length) / rate;
            const double buzz = (phase - std::floor(phase)) * 2 - 1 + 0.2 * noise.next();
            double value = 0;
            for (int f = 0; f < 2; ++f) {
                const double r = 0.97;
                const double c = 2 * r * std::cos(TAU * formants[f] / rate);
                const double y = buzz + c * y1[f] - r * r * y2[f];
                y2[f] = y1[f];
                y1[f] = y;
                value += y * 0.02;
            }
            out[start + n] += std::pow(std::sin(std::numbers::pi * u / length), 2) * value;
        }
        t += length + noise.between(0.02, 0.22);
        if (++in_phrase > 4 + static_cast<int>(noise.between(0, 8))) {
            t += noise.between(0.35, 1.1);
            in_phrase = 0;
        }
    }
    normalise(out);
    return out;
}

std::vector<double> ambient_pads(int rate, double seconds) {
    std::vector<double> out(sample_of(seconds, rate), 0.0);
    Noise noise(11);
    for (double t = 0; t < seconds; t += noise.between(2.5, 5.0)) {
        const auto& chord = CHORDS[static_cast<std::size_t>(noise.between(0, 3.99))];
        const double length = noise.between(5, 8);
        for (int string = 0; string < 4; ++string) {
            add_swell(out, rate, t, length, note(chord[string]), 0.1, 2.0);
        }
    }
    normalise(out);
    return out;
}

void write_mono_wav(const std::string& path, int rate, const std::vector<double>& samples) {
    std::ofstream out(path, std::ios::binary);
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 4);
    out.write("RIFF", 4);
    put(36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 4, 4);
    put(4, 2);
    put(16, 2);
    out.write("data", 4);
    put(data_bytes, 4);
    for (const double sample : samples) {
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0));
        put(static_cast<std::uint16_t>(value), 2);
        put(static_cast<std::uint16_t>(value), 2);
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

namespace {

// Beats of the usual evaluations: the first five seconds, where a listener
// (and a tracker) is still finding the beat, are left out.
constexpr double SETTLE_SECONDS = 5.0;

std::vector<double> settled(const std::vector<double>& beats) {
    std::vector<double> kept;
    for (const double beat : beats)
        if (beat >= SETTLE_SECONDS) kept.push_back(beat);
    return kept;
}

}  // namespace

double f_measure_at_level(const std::vector<double>& found_all, const std::vector<double>& marked_all,
                          double tolerance) {
    const std::vector<double> found = settled(found_all);
    const std::vector<double> marked = settled(marked_all);
    if (found.empty() || marked.empty()) return 0;
    std::vector<bool> used(found.size(), false);
    std::size_t hits = 0;
    for (const double beat : marked) {
        std::size_t best = found.size();
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (used[i] || std::abs(found[i] - beat) > tolerance) continue;
            if (best == found.size() || std::abs(found[i] - beat) < std::abs(found[best] - beat)) best = i;
        }
        if (best < found.size()) {
            used[best] = true;
            ++hits;
        }
    }
    const double precision = static_cast<double>(hits) / static_cast<double>(found.size());
    const double recall = static_cast<double>(hits) / static_cast<double>(marked.size());
    return hits == 0 ? 0 : 2 * precision * recall / (precision + recall);
}

double beat_f_measure(const std::vector<double>& found, const std::vector<double>& marked, double tolerance) {
    std::vector<double> doubled, half_even, half_odd;
    for (std::size_t k = 0; k < marked.size(); ++k) {
        doubled.push_back(marked[k]);
        if (k + 1 < marked.size()) doubled.push_back((marked[k] + marked[k + 1]) / 2);
        (k % 2 == 0 ? half_even : half_odd).push_back(marked[k]);
    }
    double best = 0;
    for (const std::vector<double>* level : std::initializer_list<const std::vector<double>*>{&marked, &doubled, &half_even, &half_odd}) {
        best = std::max(best, f_measure_at_level(found, *level, tolerance));
    }
    return best;
}

}  // namespace vistaloom::test_support

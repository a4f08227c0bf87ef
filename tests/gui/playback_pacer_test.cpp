// SPDX-License-Identifier: GPL-2.0-or-later
// The player's timing on a clock the test moves: which frame shows when,
// which come too late and are dropped, and the sound it hands out whatever
// the pictures do.
#include <set>

#include <QtTest>

#include "player/playback_pacer.h"

using vistaloom::PlaybackPacer;

namespace {


std::int64_t frame_time(std::size_t frame) { return static_cast<std::int64_t>(frame) * 1'000'000 / 24 + 1; }

}  // namespace

class PlaybackPacerTest : public QObject {
    Q_OBJECT
private slots:
    // A table of turns on one run: when a frame is late it is skipped for
    // the newest due one, and the ones passed count as dropped.
    void shows_the_due_frame_and_drops_late_ones() {
        PlaybackPacer pacer(24, 240);
        pacer.play(0);
        std::set<std::size_t> ready;
        const struct Turn {
            std::size_t at_frame;  // the clock stands at this frame's time
            std::set<std::size_t> made;
            std::optional<std::size_t> show;
            std::size_t dropped;
        } turns[] = {
            {0, {0}, 0, 0},
            {0, {0}, std::nullopt, 0},      // shown already: nothing new
            {1, {}, std::nullopt, 0},       // due but not made: the old one stays
            {2, {1}, std::nullopt, 0},      // 1 made too late: never shown
            {3, {2, 3}, 3, 2},              // 1 and 2 dropped, 3 shown on time
            {4, {4, 5, 6}, 4, 0},           // frames made ahead wait for their time
            {5, {}, 5, 0},
            {9, {}, std::nullopt, 0},       // 9 not made
            {10, {9, 10}, 10, 4},           // 6 to 9 dropped
        };
        for (const Turn& turn : turns) {
            ready.insert(turn.made.begin(), turn.made.end());
            const PlaybackPacer::Step step = pacer.step(
                frame_time(turn.at_frame), 0, [&](std::size_t i) { return ready.contains(i); });
            QCOMPARE(step.show, turn.show);
            QCOMPARE(step.dropped, turn.dropped);
        }
    }

    // Pictures that never come do not hold back the sound: a sink that
    // plays 5 ms at a time is kept topped up until the music's end, each
    // piece following the last.
    void sound_never_starves_while_frames_are_late() {
        constexpr std::size_t RATE = 48000;
        constexpr std::size_t BUFFER = RATE * 150 / 1000;  // the sink's 150 ms
        constexpr std::size_t MUSIC = RATE * 3;
        PlaybackPacer pacer(24, 24 * 3, MUSIC, RATE);
        std::size_t buffered = 0;
        std::size_t next_sample = 0;
        pacer.play(0);
        for (std::int64_t now = 0; now < 3'000'000; now += 5000) {
            const PlaybackPacer::Step step =
                pacer.step(now, BUFFER - buffered, [](std::size_t) { return false; });
            QCOMPARE(step.sound_from, next_sample);
            next_sample += step.sound_count;
            buffered += step.sound_count;
            if (next_sample < MUSIC) QCOMPARE(buffered, BUFFER);
            QVERIFY(!step.show);
            buffered -= std::min(buffered, RATE * 5 / 1000);
        }
        QCOMPARE(next_sample, MUSIC);
    }

    void pauses_seeks_and_stops_at_the_end() {
        PlaybackPacer pacer(24, 48);  // 2 s
        const auto all_ready = [](std::size_t) { return true; };
        QCOMPARE(pacer.duration(), 2.0);
        pacer.play(1'000'000);
        QCOMPARE(pacer.position(1'500'000), 0.5);
        pacer.pause(1'500'000);
        QCOMPARE(pacer.position(9'000'000), 0.5);  // the clock runs on, the position not
        pacer.play(9'000'000);
        QCOMPARE(pacer.position(9'250'000), 0.75);

        // A seek forward skips frames without dropping them.
        QCOMPARE(pacer.step(9'250'000, 0, all_ready).show, std::optional<std::size_t>(18));
        pacer.seek(1.5, 9'250'000);
        const PlaybackPacer::Step after_seek = pacer.step(9'250'000, 0, all_ready);
        QCOMPARE(after_seek.show, std::optional<std::size_t>(36));
        QCOMPARE(after_seek.dropped, std::size_t{0});
        // Seeks stay inside the video.
        pacer.seek(-3, 9'250'000);
        QCOMPARE(pacer.position(9'250'000), 0.0);
        pacer.seek(1.5, 9'250'000);

        // Playing past the end stops there, on the last frame.
        const PlaybackPacer::Step end = pacer.step(9'250'000 + 600'000, 0, all_ready);
        QVERIFY(end.ended);
        QVERIFY(!pacer.playing());
        QCOMPARE(pacer.position(20'000'000), 2.0);
        QCOMPARE(pacer.frame_at(pacer.position(20'000'000)), std::size_t{47});
        // From the end, play starts over.
        pacer.play(30'000'000);
        QCOMPARE(pacer.position(30'000'000), 0.0);
    }

    void hands_out_sound_only_while_playing_and_from_where_it_stands() {
        PlaybackPacer pacer(24, 48, 96000, 48000);
        const auto none_ready = [](std::size_t) { return false; };
        QCOMPARE(pacer.step(0, 4800, none_ready).sound_count, std::size_t{0});  // paused
        pacer.seek(1.25, 0);
        pacer.play(0);
        const PlaybackPacer::Step step = pacer.step(0, 4800, none_ready);
        QCOMPARE(step.sound_from, std::size_t{60000});
        QCOMPARE(step.sound_count, std::size_t{4800});
        // Near the end only what is left.
        pacer.seek(1.99, 0);
        QCOMPARE(pacer.step(0, 4800, none_ready).sound_count, std::size_t{480});
    }
};

QTEST_GUILESS_MAIN(PlaybackPacerTest)
#include "playback_pacer_test.moc"

// SPDX-License-Identifier: GPL-2.0-or-later
// The timeline strip under the player: its geometry against the plan, a
// click that seeks, a drag of a slide's right edge that asks for a hold
// (on a beat under beat sync) or a clip's out point, and the zoom.
#include <QSignalSpy>
#include <QtTest>

#include <optional>
#include <string>

#include <vistaloom/render_plan.h>
#include "player/timeline_strip.h"
#include "player/timeline_strip_geometry.h"
#include "support/mouse_drag.h"

using vistaloom::RenderPlan;
using vistaloom::StripView;
using vistaloom::TimelineStrip;
using vistaloom::test_support::drag_with_mouse;

namespace {

// Three pictures joined at 3 s and 6.5 s, a transition into the second,
// 10 s in all; beats every half second from 0.25 s, downbeats every four.
RenderPlan three_pictures(bool on_beats) {
    RenderPlan plan;
    plan.fps = 24;
    plan.total_frames = 240;
    plan.transition_frames = 24;
    for (const double start : {0.0, 3.0, 6.5}) {
        RenderPlan::Image image;
        image.path = std::to_string(plan.images.size());
        image.path.append(".png");
        image.start = start;
        plan.images.push_back(image);
    }
    plan.transitions = {{1, vistaloom::TransitionKind::crossfade}};
    RenderPlan::MusicTiming timing;
    timing.on_beats = on_beats;
    for (double beat = 0.25; beat < 10; beat += 0.5) timing.beats.push_back(beat);
    for (std::size_t k = 0; k < timing.beats.size(); k += 4) timing.downbeats.push_back(timing.beats[k]);
    plan.music_timing = timing;
    return plan;
}

}  // namespace

class TimelineStripTest : public QObject {
    Q_OBJECT
private slots:
    void geometry_follows_the_plan();
    void a_dragged_hold_keeps_to_the_beats_and_the_bounds();
    void a_click_seeks_and_a_drag_asks_for_a_hold();
    void zoom_stays_within_the_video();
    void a_clips_own_time_and_its_dragged_out_point_follow_its_run();
};

void TimelineStripTest::geometry_follows_the_plan() {
    const StripView view{20, 1};  // 20 px a second, from 1 s
    const vistaloom::StripGeometry on = vistaloom::strip_geometry(three_pictures(true), view);
    QCOMPARE(on.slides.size(), std::size_t{3});
    QCOMPARE(on.slides[0].from, -20.0);
    QCOMPARE(on.slides[0].to, 40.0);
    QCOMPARE(on.slides[1].to, 110.0);
    QCOMPARE(on.slides[2].to, 180.0);  // the video's end
    QCOMPARE(on.transitions.size(), std::size_t{1});
    QCOMPARE(on.transitions[0].from, 40.0);
    QCOMPARE(on.transitions[0].to, 60.0);
    QCOMPARE(on.beats.size(), std::size_t{20});
    QCOMPARE(on.beats.front(), -15.0);
    QCOMPARE(on.downbeats.size(), std::size_t{5});
    QCOMPARE(on.downbeats[1], (2.25 - 1) * 20);
    // Beats the joins do not follow are not drawn.
    const vistaloom::StripGeometry off = vistaloom::strip_geometry(three_pictures(false), view);
    QVERIFY(off.beats.empty());
    QVERIFY(off.downbeats.empty());
    QVERIFY(on.songs.empty());

    // Several songs: each one's span, and the crossfade before each after the first.
    RenderPlan songs = three_pictures(true);
    songs.songs = {{"/m/a.mp3", 0, 0, 4, 0}, {"/m/b.mp3", 0, 2, 6, 2}};
    const vistaloom::StripGeometry both = vistaloom::strip_geometry(songs, view);
    QCOMPARE(both.songs.size(), std::size_t{2});
    QCOMPARE(both.songs[1].from, 20.0);
    QCOMPARE(both.songs[1].to, 140.0);
    QCOMPARE(both.crossfades.size(), std::size_t{1});
    QCOMPARE(both.crossfades[0].from, 20.0);
    QCOMPARE(both.crossfades[0].to, 60.0);
}

void TimelineStripTest::a_dragged_hold_keeps_to_the_beats_and_the_bounds() {
    // The second picture's run starts half its transition (0.5 s) after its join at 3 s.
    QCOMPARE(vistaloom::dragged_hold(three_pictures(false), 1, 7.4), 3.9);
    QCOMPARE(vistaloom::dragged_hold(three_pictures(true), 1, 7.4), 3.75);  // the beat at 7.25 s
    // The first's run ends where the second's starts.
    QCOMPARE(vistaloom::dragged_hold(three_pictures(false), 0, 4.0), 4.5);
    QCOMPARE(vistaloom::dragged_hold(three_pictures(false), 1, 3.2), 1.0);
    QCOMPARE(vistaloom::dragged_hold(three_pictures(false), 0, 40), 15.0);
}

void TimelineStripTest::a_click_seeks_and_a_drag_asks_for_a_hold() {
    TimelineStrip strip;
    strip.resize(500, 90);
    strip.show();
    strip.show_plan(three_pictures(true), {});
    QCOMPARE(strip.view().pixels_per_second, 50.0);  // the whole video fits
    QSignalSpy seeks(&strip, &TimelineStrip::seek_requested);
    QSignalSpy holds(&strip, &TimelineStrip::hold_requested);

    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(200, 70));  // in the waveform
    QCOMPARE(seeks.count(), 1);
    QCOMPARE(seeks.takeFirst().at(0).toDouble(), 4.0);

    // The second picture's right edge, at 6.5 s (325 px), dragged to 7.4 s.
    drag_with_mouse(strip, QPoint(326, 20), QPoint(370, 20));
    QCOMPARE(seeks.count(), 0);
    QCOMPARE(holds.count(), 1);
    QCOMPARE(holds.at(0).at(0).value<std::size_t>(), std::size_t{1});
    QCOMPARE(holds.at(0).at(1).toDouble(), 3.75);
}

// The second picture made a clip trimmed from 2 s, 3 s of it: its run from
// 3.5 s (half its transition after its join) to the next join at 6.5 s.
void TimelineStripTest::a_clips_own_time_and_its_dragged_out_point_follow_its_run() {
    RenderPlan plan = three_pictures(false);
    plan.images[1].clip_seconds = 3.0;
    plan.images[1].clip_in = 2.0;
    plan.images[1].clip_out = 5.0;
    const struct {
        std::size_t image, frame;
        std::optional<double> shown;
    } cases[] = {
        {1, 71, std::nullopt},    // the first picture's last frame
        {1, 72, 2.0},             // the transition's first: the clip held at its in point
        {1, 84, 2.0},             // its run's first
        {1, 85, 2.0 + 1.0 / 24},
        {1, 155, 2.0 + 71.0 / 24},  // its run's last
        {1, 156, std::nullopt},   // the next picture's
        {0, 10, std::nullopt},    // a photo has no time of its own
    };
    for (const auto& c : cases) {
        const std::optional<double> shown = vistaloom::clip_time_at(plan, c.image, c.frame);
        QVERIFY2(shown.has_value() == c.shown.has_value(), std::to_string(c.frame).c_str());
        if (shown) QCOMPARE(*shown, *c.shown);
    }
    // Its edge dragged to 7.4 s: a run of 3.9 s from the in point; never
    // shorter than a frame or longer than 60 s.
    QCOMPARE(vistaloom::dragged_clip_out(plan, 1, 7.4), 5.9);
    QCOMPARE(vistaloom::dragged_clip_out(plan, 1, 3.0), 2.0 + 1.0 / 24);
    QCOMPARE(vistaloom::dragged_clip_out(plan, 1, 100), 62.0);

    TimelineStrip strip;
    strip.resize(500, 90);
    strip.show();
    strip.show_plan(plan, {});
    QSignalSpy holds(&strip, &TimelineStrip::hold_requested);
    QSignalSpy outs(&strip, &TimelineStrip::clip_out_requested);
    drag_with_mouse(strip, QPoint(326, 20), QPoint(370, 20));
    QCOMPARE(holds.count(), 0);
    QCOMPARE(outs.count(), 1);
    QCOMPARE(outs.at(0).at(0).value<std::size_t>(), std::size_t{1});
    QCOMPARE(outs.at(0).at(1).toDouble(), 5.9);
}

void TimelineStripTest::zoom_stays_within_the_video() {
    TimelineStrip strip;
    strip.resize(500, 90);
    strip.show_plan(three_pictures(false), {});
    strip.zoom(4, 250);  // around 5 s
    QCOMPARE(strip.view().pixels_per_second, 200.0);
    QCOMPARE(strip.view().seconds_at(250), 5.0);
    strip.zoom(100, 0);
    QCOMPARE(strip.view().pixels_per_second, 400.0);
    strip.zoom(0.001, 0);  // never below the whole video
    QCOMPARE(strip.view().pixels_per_second, 50.0);
    QCOMPARE(strip.view().first_second, 0.0);
}

QTEST_MAIN(TimelineStripTest)
#include "timeline_strip_test.moc"

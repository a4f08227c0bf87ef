// SPDX-License-Identifier: GPL-2.0-or-later
// BM_WindowResponsiveness: the real window, off screen, at its first size,
// with 50 slides (40 twelve-megapixel JPEGs and 10 Motion Photos with 3 s
// of video each) and a four-minute song under beat sync, played by the
// player as the window plans it. Once the first plan is on screen, a
// caption of 40 characters is typed into the inspector at 10 characters a
// second, and a slide's right edge is dragged along the strip under the
// player; each change is planned again as the window plans it. Reported:
// - max_stall_ms: the longest the event loop was kept from a timer due
//   every millisecond, over the typing, the drag and the plans they make
//   (goal: at most 50 ms, pinned to two cores: taskset -c 0,1);
// - typing_stall_ms, drag_stall_ms: the same over each part alone;
// - replan_ms: from the last key to the new plan on screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "document/slideshow_document.h"
#include "inspector/caption_editor.h"
#include "inspector/caption_field.h"
#include "inspector/inspector_pane.h"
#include "panes/music_pane.h"
#include "panes/photo_list_pane.h"
#include "panes/slide_selection.h"
#include "player/player_pane.h"
#include "player/timeline_strip.h"
#include "player/timeline_strip_geometry.h"
#include "support/moving_photo_files.h"
#include "support/music_fixtures.h"
#include "support/offscreen_application.h"
#include "support/test_images.h"
#include "window/main_window.h"

#include <QCheckBox>

namespace vistaloom {
namespace {

constexpr int CAPTION_CHARACTERS = 40;
constexpr int KEY_INTERVAL_MS = 100;  // 10 characters a second
constexpr int DRAG_STEPS = 20;
constexpr int DRAG_STEP_MS = 25;
constexpr int PLAN_TIMEOUT_MS = 600000;

// The slides: five distinct 4000 × 3000 JPEGs (every third upright) copied
// to 40 files, and ten Motion Photos.
struct Slides {
    test_support::ImageFiles files;
    QStringList paths;
    Slides() {
        std::vector<std::string> originals;
        for (int i = 0; i < 5; ++i) {
            const bool upright = i % 3 == 2;
            originals.push_back(files.save(test_support::photo_like_qimage(upright ? 3000 : 4000, upright ? 4000 : 3000),
                                           QString("original%1.jpg").arg(i), "jpg", 90));
        }
        const std::string video =
            test_support::motion_video(files.path(QStringLiteral("motion.mp4")), "teal", 3.0);
        for (int i = 0; i < 50; ++i) {
            const std::string path = files.path(QString("slide%1.jpg").arg(i));
            if (i % 5 == 4) {
                test_support::make_still(path, "orange", 1920, 1440);
                test_support::make_motion_photo(path, test_support::MotionForm::camera, video, 1500000);
            } else {
                QFile::copy(QString::fromStdString(originals[static_cast<std::size_t>(i % 5)]),
                            QString::fromStdString(path));
            }
            paths.append(QString::fromStdString(path));
        }
    }
};

// The longest the event loop kept a timer due every millisecond waiting.
class StallProbe {
public:
    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            worst_ms_ = std::max(worst_ms_, static_cast<double>(now - last_) / 1e6 - 1.0);
            last_ = now;
        });
    }
    void start() {
        worst_ms_ = 0;
        clock_.start();
        last_ = clock_.nsecsElapsed();
        timer_.start();
    }
    double stop() {
        timer_.stop();
        return worst_ms_;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    double worst_ms_ = 0;
};

// Runs the event loop for `ms`.
void run_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the player shows a plan of the window's slideshow.
bool wait_for_plan(MainWindow& window) {
    QElapsedTimer waited;
    waited.start();
    const auto current = [&] {
        const auto& plan = window.player()->current_plan();
        return plan && plan->slideshow() == window.document().slideshow();
    };
    while (!current()) {
        if (waited.elapsed() > PLAN_TIMEOUT_MS) return false;
        run_for(5);
    }
    return true;
}

void send_mouse(QWidget& widget, QEvent::Type type, double x, double y, Qt::MouseButtons buttons) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void BM_WindowResponsiveness(benchmark::State& state) {
    test_support::offscreen_application();
    const std::string song = test_support::four_minute_click_mp3();
    if (song.empty()) {
        state.SkipWithError("no MP3 encoder");
        return;
    }
    const Slides slides;
    double worst = 0, typing = 0, dragging = 0, replan = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MainWindow window;
        window.show();
        window.dialogs().open_file = [&](QWidget*, const QString&, const QString&, const QString&) {
            return QString::fromStdString(song);
        };
        window.photo_list()->add_files(slides.paths);
        window.music()->choose_music();
        window.music()->beat_sync()->setChecked(true);
        if (!wait_for_plan(window)) {
            state.SkipWithError("the first plan never came");
            return;
        }
        run_for(500);
        state.ResumeTiming();

        StallProbe probe;
        probe.start();
        // Typed into the inspector, a key every tenth of a second.
        window.photo_list()->selection().select({10});
        CaptionEditor& editor = *window.inspector()->caption()->editor();
        editor.setFocus();
        QElapsedTimer last_key;
        for (int i = 0; i < CAPTION_CHARACTERS; ++i) {
            run_for(KEY_INTERVAL_MS);
            const QString typed(QChar(u'a' + i % 26));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, typed);
            QApplication::sendEvent(&editor, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, typed);
            QApplication::sendEvent(&editor, &release);
            last_key.start();
        }
        if (!wait_for_plan(window)) {
            state.SkipWithError("the caption's plan never came");
            return;
        }
        replan = static_cast<double>(last_key.elapsed());
        if (window.document().slides()[10].caption.size() != CAPTION_CHARACTERS) {
            state.SkipWithError("the caption was not typed");
            return;
        }
        run_for(500);
        typing = probe.stop();

        // The fifth slide's right edge dragged two seconds on.
        probe.start();
        TimelineStrip& strip = *window.player()->strip;
        const StripGeometry geometry = strip_geometry(*strip.plan(), strip.view());
        const double edge = geometry.slides[4].to;
        const double to = strip.view().x_of(strip.view().seconds_at(edge) + 2);
        send_mouse(strip, QEvent::MouseButtonPress, edge, 20, Qt::LeftButton);
        for (int step = 1; step <= DRAG_STEPS; ++step) {
            run_for(DRAG_STEP_MS);
            send_mouse(strip, QEvent::MouseMove, edge + (to - edge) * step / DRAG_STEPS, 20, Qt::LeftButton);
        }
        send_mouse(strip, QEvent::MouseButtonRelease, to, 20, Qt::NoButton);
        const std::size_t dragged = strip.plan()->images[4].slide;
        if (!window.document().slides()[dragged].seconds) {
            state.SkipWithError("the edge was not dragged");
            return;
        }
        if (!wait_for_plan(window)) {
            state.SkipWithError("the drag's plan never came");
            return;
        }
        run_for(500);
        dragging = probe.stop();
        worst = std::max(typing, dragging);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["typing_stall_ms"] = typing;
    state.counters["drag_stall_ms"] = dragging;
    state.counters["replan_ms"] = replan;
}
BENCHMARK(BM_WindowResponsiveness)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
// The project file and undo, against a frame's time (42 ms at 24 fps; the
// goal is under 10 ms each):
// - BM_ProjectSave: a 50-slide project with its captions made into text and
//   written atomically, as the window saves it;
// - BM_ProjectOpen: the same file read and parsed;
// - BM_WindowUndoCaption / BM_WindowUndoRemove: one undo in the window of
//   50 photos, of a caption typed (rows updated in place) and of a removal
//   (the list made anew).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "commands/edit_slides.h"
#include "commands/remove_slides.h"
#include "document/slideshow_document.h"
#include "panes/photo_list_pane.h"
#include "window/edit_menu.h"
#include "support/offscreen_application.h"
#include "window/main_window.h"
#include <vistaloom/project_file.h>

namespace vistaloom {
namespace {

constexpr const char* FOLDER = "/albums/trip";

Slideshow fifty_slides() {
    Slideshow slideshow;
    for (std::size_t i = 0; i < MAX_SLIDES; ++i) {
        slideshow.slides.push_back({std::string(FOLDER) + "/day " + std::to_string(i / 10) + "/IMG_" +
                                        std::to_string(1000 + i) + ".jpg",
                                    i % 3 == 0 ? std::optional<double>(2.5) : std::nullopt,
                                    "京都にて、清水寺へ。\n写真 " + std::to_string(i)});
    }
    slideshow.music.songs = {std::string(FOLDER) + "/song.mp3"};
    slideshow.seed = 42;
    return slideshow;
}

void BM_ProjectSave(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trip.vistaloom"));
    const Slideshow slideshow = fifty_slides();
    for (auto _ : state) {
        const std::string text = project_text(slideshow, FOLDER);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write");
        file.write(text.data(), static_cast<qint64>(text.size()));
        if (!file.commit()) state.SkipWithError("cannot commit");
    }
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);

void BM_ProjectOpen(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trip.vistaloom"));
    {
        const std::string text = project_text(fifty_slides(), FOLDER);
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.commit();
    }
    for (auto _ : state) benchmark::DoNotOptimize(read_project_file(path.toStdString()));
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond);

std::unique_ptr<MainWindow> window_of_fifty() {
    test_support::offscreen_application();
    auto window = std::make_unique<MainWindow>();
    QStringList paths;
    for (const Slide& slide : fifty_slides().slides) paths.append(QString::fromStdString(slide.path));
    window->photo_list()->add_files(paths);
        return window;
}

void BM_WindowUndoCaption(benchmark::State& state) {
    const std::unique_ptr<MainWindow> window = window_of_fifty();
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SlideshowDocument& document = window->document();
        const std::string caption = std::to_string(++typed);
        document.push(std::make_unique<EditSlides>(document, SlideField::caption, std::vector<int>{25},
                                                   [&](Slide& slide) { slide.caption = caption; }));
                state.ResumeTiming();
        window->edit_menu()->undo_action()->trigger();
    }
}
BENCHMARK(BM_WindowUndoCaption)->Unit(benchmark::kMillisecond);

void BM_WindowUndoRemove(benchmark::State& state) {
    const std::unique_ptr<MainWindow> window = window_of_fifty();
    for (auto _ : state) {
        state.PauseTiming();
        window->document().push(std::make_unique<RemoveSlides>(window->document(), std::vector<int>{10, 20, 30}));
                state.ResumeTiming();
        window->edit_menu()->undo_action()->trigger();
    }
}
BENCHMARK(BM_WindowUndoRemove)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vistaloom

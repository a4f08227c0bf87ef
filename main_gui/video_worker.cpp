// SPDX-License-Identifier: GPL-2.0-or-later
#include "video_worker.h"

#include <cmath>

#include <string>
#include <vector>

#include "failure_text.h"
#include <vistaloom/render_options.h>
#include <vistaloom/video_engine.h>

namespace vistaloom {

// Runs one engine call on its own thread and turns its reports into Qt signals. The constructor
// only stores the job; run() hands it to create_video() with this object as the progress sink, so
// reports arrive at the progress() override and leave as signals. cancel() shares one atomic flag
// with the engine.
VideoWorker::VideoWorker(std::shared_ptr<const VideoEngine> engine, QStringList images,
                         QString audio, QString output, int duration, int interval, QString mode,
                         QString fade_audio, Framing framing, bool beat_sync, bool fit_music)
    : engine(std::move(engine)),
      images(std::move(images)),
      audio(std::move(audio)),
      output(std::move(output)),
      duration(duration),
      interval(interval),
      mode(std::move(mode)),
      fade_audio(std::move(fade_audio)),
      framing(framing),
      beat_sync(beat_sync),
      fit_music(fit_music) {}

VideoWorker::~VideoWorker() {
    // Whoever owns the worker lets its thread end first; this is the last
    // line of defence against destroying a running QThread.
    cancel();
    // Has to return before the members are destroyed, because run() reads them and the engine
    // holds the flag's address.
    wait();
}

void VideoWorker::progress(const Progress& progress) {
    // Rounds to the nearest whole percent: a fraction of 0.296 gives 30.
    update_progress(static_cast<int>(std::lround(progress.fraction * 100)), "");
}

void VideoWorker::update_progress(int percent, const std::string& text) {
    emit progress(percent, QString::fromStdString(text));
}

void VideoWorker::cancel() {
    // Nothing clears the flag, so a worker cancelled before it starts hands the engine a flag
    // already set.
    cancel_requested_.store(true);
}

void VideoWorker::run() {
    try {
        std::vector<std::string> paths;
        paths.reserve(static_cast<std::size_t>(images.size()));
        for (const QString& image : images) paths.push_back(image.toStdString());

        RenderOptions options;
        options.cancel = &cancel_requested_;
        options.framing = framing;
        options.beat_sync = beat_sync;
        options.fit_music = fit_music;
        const std::string written = engine->create_video(
            paths, audio.toStdString(), output.toStdString(), duration, interval,
            mode.toStdString(), fade_audio.toStdString(), this, options);
        emit finished(QString::fromStdString(written));
    } catch (...) {
        // An exception leaving run() would end the whole program, so it becomes a message here.
        emit error(failure_text(std::current_exception()));
    }
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <memory>

#include <QString>
#include <QStringList>
#include <QThread>

#include <vistaloom/modes.h>
#include <vistaloom/progress_sink.h>

namespace vistaloom {

class VideoEngine;

// Runs one generation on its own thread and relays its progress, its result
// and its failure to the window as signals.
class VideoWorker : public QThread, public ProgressSink {
    Q_OBJECT
public:
    VideoWorker(std::shared_ptr<const VideoEngine> engine, QStringList images, QString audio,
                QString output, int duration, int interval, QString mode,
                QString fade_audio = QStringLiteral("none"),
                Framing framing = Framing::center, bool beat_sync = false,
                bool fit_music = false);
    ~VideoWorker() override;

    // Relays one report as `progress`. Safe from any thread.
    void progress(const Progress& progress) override;
    void update_progress(int percent, const std::string& text);

    // Asks the running generation to stop between frames. Safe from any
    // thread; the run then ends with `error` and leaves no output file.
    void cancel();

    // Set before the thread starts and only read by run().
    const std::shared_ptr<const VideoEngine> engine;
    const QStringList images;
    const QString audio;
    const QString output;
    const int duration;
    const int interval;
    const QString mode;
    const QString fade_audio;
    const Framing framing;
    // RenderOptions::beat_sync and fit_music.
    const bool beat_sync;
    const bool fit_music;

signals:
    // The worker's own result signal; it hides QThread::finished, which
    // only says that the thread has ended.
    void finished(const QString& path);
    void progress(int percent, const QString& text);
    void error(const QString& message);

protected:
    void run() override;

private:
    std::atomic<bool> cancel_requested_{false};
};

}  // namespace vistaloom

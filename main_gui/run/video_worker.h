// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>

#include <QString>
#include <QThread>

#include <vistaloom/progress_sink.h>
#include <vistaloom/slideshow.h>

namespace vistaloom {

// What one generation makes: the slideshow, and where its MP4 goes.
struct RenderRequest {
    Slideshow slideshow;
    QString output;
};

// Runs one generation on its own thread (plan, then render) and relays its
// progress, its result and its failure to the window as signals.
class VideoWorker : public QThread, public ProgressSink {
    Q_OBJECT
public:
    explicit VideoWorker(RenderRequest request);
    ~VideoWorker() override;

    // Relay each report as a signal. Safe from any thread.
    void progress(const Progress& progress) override;
    void notice(ProgressNotice notice) override;
    void file_notice(ProgressNotice notice, const std::string& file) override;
    void loudness(const SoundLoudness& loudness) override;

    // Asks the running generation to stop between frames. Safe from any
    // thread; the run then ends with `error` and leaves no output file.
    void cancel();

    // Set before the thread starts and only read by run().
    const RenderRequest request;

signals:
    // The worker's own result signal; it hides QThread::finished, which
    // only says that the thread has ended.
    void finished(const QString& path);
    void progress_reported(const vistaloom::Progress& progress);
    void notice_reported(vistaloom::ProgressNotice notice);
    void file_notice_reported(vistaloom::ProgressNotice notice, const QString& file);
    // The sound's loudness as written (LUFS), when brought to one.
    void loudness_reported(double lufs);
    void error(const QString& message);

protected:
    void run() override;

private:
    std::atomic<bool> cancel_requested_{false};
};

}  // namespace vistaloom

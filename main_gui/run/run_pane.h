// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

#include <vistaloom/progress_sink.h>

#include "run/video_worker.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vistaloom {

struct Dialogs;
class PhotoStatuses;
class SlideshowDocument;

// The status line, the progress bar and the two actions: "👁  プレビュー"
// and "▶  動画を生成 (MP4)", with the checks before a run, the running and
// writing looks while it goes, and the result when it ends. At most one
// run at a time; it works on its own copy of the slideshow.
class RunPane : public QWidget {
    Q_OBJECT
public:
    RunPane(SlideshowDocument& document, const PhotoStatuses& statuses, Dialogs& dialogs,
            QWidget* parent = nullptr);
    // A run still going (the window closed during it) is stopped, and its
    // thread let end.
    ~RunPane() override;

    void generate_video();
    void show_preview();
    // A line of the window's own in the status line.
    void show_status(const QString& text);

    bool running() const;
    // The latest run's worker; kept after its run until the next one.
    VideoWorker* worker() const { return worker_.get(); }
    // Whether the run shows the writing look.
    bool writing() const { return writing_; }
    // The window closes during the run: it is stopped, and nothing it
    // reports after is shown.
    void abandon();

    QLabel* status_label() const { return status_label_; }
    QProgressBar* progress_bar() const { return progress_bar_; }
    QPushButton* preview_button() const { return preview_button_; }
    QPushButton* generate_button() const { return generate_button_; }

    // The worker's reports, on the interface thread.
    void on_progress(const Progress& progress);
    void on_notice(ProgressNotice notice);
    void on_finished(const QString& path);
    void on_error(const QString& message);

signals:
    // "▶  動画を生成 (MP4)" pressed: whatever plays stops.
    void generation_asked();
    void run_started();
    // The run has ended, before its result is shown.
    void run_ended();

private:
    void reset();
    // Refuses a run while a listed photo cannot be read; says which.
    bool photos_usable();
    // A video longer than its destination takes: says so and offers
    // shorter seconds per photo. Whether the generation may go on.
    bool fits_destination();
    // Whether the output path passes the engine's checks; says why not.
    bool output_usable(const QString& path);

    SlideshowDocument& document_;
    const PhotoStatuses& statuses_;
    Dialogs& dialogs_;
    std::unique_ptr<VideoWorker> worker_;
    bool writing_ = false;
    bool abandoned_ = false;
    // The loudness the run's sound was written at, when brought to one.
    std::optional<double> written_lufs_;
    QLabel* status_label_ = nullptr;
    QProgressBar* progress_bar_ = nullptr;
    QPushButton* preview_button_ = nullptr;
    QPushButton* generate_button_ = nullptr;
};

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/run_pane.h"

#include <exception>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_constants.h"
#include "app/styles.h"
#include "dialogs/dialogs.h"
#include "dialogs/preview_dialog.h"
#include "document/photo_statuses.h"
#include "document/slideshow_document.h"
#include "panes/setting_controls.h"
#include "texts/destination_text.h"
#include "texts/failure_text.h"
#include "texts/progress_text.h"
#include "texts/window_texts.h"
#include <vistaloom/canvas.h>
#include <vistaloom/destination.h>
#include <vistaloom/destination_check.h>
#include <vistaloom/output_file.h>
#include <vistaloom/slideshow_plan.h>
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

// The box's title: a problem of the place chosen, or of the file there.
QString output_problem_title(OutputProblem problem) {
    switch (problem) {
    case OutputProblem::names_folder:
    case OutputProblem::special_file:
    case OutputProblem::file_read_only:
    case OutputProblem::file_not_writable: return texts::file_access_error_title();
    default: return texts::destination_error_title();
    }
}

}  // namespace

RunPane::RunPane(SlideshowDocument& document, const PhotoStatuses& statuses, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), document_(document), statuses_(statuses), dialogs_(dialogs) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    status_label_ = new QLabel(QString(), this);
    status_label_->setObjectName(QStringLiteral("status"));
    status_label_->setStyleSheet(STATUS_STYLE);
    status_label_->setWordWrap(true);
    layout->addWidget(status_label_);
    progress_bar_ = new QProgressBar(this);
    progress_bar_->setVisible(false);
    progress_bar_->setTextVisible(true);
    progress_bar_->setFixedHeight(26);
    progress_bar_->setStyleSheet(STYLE_PROGRESS_NORMAL);
    layout->addWidget(progress_bar_);
    auto* actions = new QHBoxLayout();
    preview_button_ = new QPushButton(texts::preview(), this);
    preview_button_->setObjectName(QStringLiteral("preview"));
    preview_button_->setFixedHeight(46);
    preview_button_->setStyleSheet(PREVIEW_BUTTON_STYLE);
    connect(preview_button_, &QPushButton::clicked, this, &RunPane::show_preview);
    actions->addWidget(preview_button_);
    generate_button_ = new QPushButton(texts::generate(), this);
    generate_button_->setObjectName(QStringLiteral("generate"));
    generate_button_->setFixedHeight(46);
    generate_button_->setStyleSheet(GENERATE_STYLE);
    connect(generate_button_, &QPushButton::clicked, this, &RunPane::generate_video);
    actions->addWidget(generate_button_);
    layout->addLayout(actions);
}

RunPane::~RunPane() {
    // A run cancelled by closing the window ends within a moment; the
    // process must not tear the thread down under it.
    if (worker_) {
        worker_->cancel();
        worker_->wait();
    }
}

bool RunPane::running() const { return worker_ && worker_->isRunning(); }

void RunPane::show_status(const QString& text) { status_label_->setText(text); }

void RunPane::generate_video() {
    // Writing takes the machine; the player waits, paused, until asked again.
    emit generation_asked();
    if (document_.slide_count() == 0) {
        dialogs_.message(this, QMessageBox::Warning, texts::error_title(), texts::needs_an_image());
        return;
    }
    if (!photos_usable() || !fits_destination()) return;
    // Written exactly where the dialog says: it has added ".mp4" to a bare
    // name and asked before replacing a file there, so any other name would
    // replace a file the user never confirmed.
    const QString output = dialogs_.save_file(this, texts::save_video_caption(), QStringLiteral("output.mp4"),
                                              QStringLiteral("Video (*.mp4)"));
    if (output.isEmpty() || !output_usable(output)) return;

    // Nor does the player plan while the video is written.
    emit run_started();
    generate_button_->setEnabled(false);
    preview_button_->setEnabled(false);
    progress_bar_->setVisible(true);
    progress_bar_->setValue(0);
    progress_bar_->setStyleSheet(STYLE_PROGRESS_NORMAL);
    writing_ = false;
    status_label_->setText(texts::starting());

    // The previous worker has reported its end; let its thread finish
    // before it is released.
    if (worker_) worker_->wait();
    worker_ = std::make_unique<VideoWorker>(RenderRequest{document_.slideshow(), output});
    connect(worker_.get(), &VideoWorker::progress_reported, this, &RunPane::on_progress, Qt::QueuedConnection);
    connect(worker_.get(), &VideoWorker::notice_reported, this, &RunPane::on_notice, Qt::QueuedConnection);
    connect(worker_.get(), &VideoWorker::file_notice_reported, this,
            [this](ProgressNotice notice, const QString& file) {
                if (!abandoned_) status_label_->setText(file_notice_text(notice, file));
            },
            Qt::QueuedConnection);
    written_lufs_.reset();
    connect(worker_.get(), &VideoWorker::loudness_reported, this, [this](double lufs) { written_lufs_ = lufs; },
            Qt::QueuedConnection);
    connect(worker_.get(), &VideoWorker::finished, this, &RunPane::on_finished, Qt::QueuedConnection);
    connect(worker_.get(), &VideoWorker::error, this, &RunPane::on_error, Qt::QueuedConnection);
    worker_->start();
}

void RunPane::show_preview() {
    const Slideshow& slideshow = document_.slideshow();
    if (slideshow.slides.empty()) {
        dialogs_.message(this, QMessageBox::Warning, texts::error_title(), texts::preview_needs_an_image());
        return;
    }
    // The preview frames each photo on the canvas the video will have.
    const CanvasSize canvas = canvas_size(slideshow.canvas);
    QStringList paths;
    PreviewText text;
    text.date_stamp = slideshow.date_stamp;
    text.covered = limits_of(slideshow.destination).covered;
    for (const Slide& slide : slideshow.slides) {
        paths.append(QString::fromStdString(slide.path));
        text.captions.append(QString::fromStdString(slide.caption));
        text.styles.push_back(slide.caption_style.over(slideshow.caption_style));
    }
    PreviewDialog dialog(paths, std::make_shared<const VideoEngine>(canvas.width, canvas.height),
                         QString::fromLatin1(name_of(slideshow.resize)), slideshow.framing, std::move(text),
                         window());
    dialogs_.run_modal(dialog);
}

bool RunPane::photos_usable() {
    const QStringList unreadable = statuses_.unreadable_paths();
    if (unreadable.isEmpty()) return true;
    QStringList names;
    for (const QString& path : unreadable) names.append(texts::list_item(QFileInfo(path).fileName()));
    dialogs_.message(this, QMessageBox::Warning, texts::unreadable_title(), texts::unreadable_text(names.join(u'\n')));
    return false;
}

bool RunPane::fits_destination() {
    const Slideshow& slideshow = document_.slideshow();
    double seconds = 0;
    try {
        // A length known only once planned is checked by the run itself.
        check_destination(slideshow);
        return true;
    } catch (const TooLongForDestination& too_long) {
        seconds = too_long.seconds();
    }
    const std::optional<int> fitting = fitting_seconds_per_slide(slideshow);
    if (!fitting) {
        dialogs_.message(this, QMessageBox::Warning, texts::too_long_title(),
                         too_long_text(slideshow.destination, seconds) + texts::too_long_fewer_photos());
        return false;
    }
    const QMessageBox::StandardButton answer = dialogs_.choose(
        this, texts::too_long_title(), too_long_text(slideshow.destination, seconds) + texts::too_long_fits_at(*fitting),
        {{QMessageBox::Yes, texts::shorten_seconds()}, {QMessageBox::Cancel, texts::cancel()}});
    if (answer != QMessageBox::Yes) return false;
    change_setting(document_, Setting::seconds_per_slide, static_cast<double>(*fitting));
    return true;
}

bool RunPane::output_usable(const QString& path) {
    // The engine's own check, as the command line makes it: before minutes
    // of work, and changing nothing.
    try {
        check_output_file(path.toStdString());
        return true;
    } catch (const OutputFileError& error) {
        dialogs_.message(this, QMessageBox::Critical, output_problem_title(error.problem()),
                         failure_text(std::current_exception()));
        return false;
    }
}

void RunPane::on_progress(const Progress& progress) {
    if (abandoned_) return;
    const ProgressDisplay display = progress_display(progress);
    progress_bar_->setValue(display.percent);
    status_label_->setText(display.text);
    // Once per run, from the moment the writer starts.
    const bool writing = progress.phase == ProgressPhase::writing_starts || progress.phase == ProgressPhase::writing ||
                         progress.phase == ProgressPhase::first_pass || progress.phase == ProgressPhase::second_pass;
    if (writing && !writing_) {
        writing_ = true;
        progress_bar_->setStyleSheet(STYLE_PROGRESS_WRITING);
        generate_button_->setStyleSheet(GENERATE_WRITING_STYLE);
        generate_button_->setText(texts::generate_writing());
    }
}

void RunPane::on_notice(ProgressNotice notice) {
    if (abandoned_) return;
    status_label_->setText(notice_text(notice));
}

void RunPane::on_finished(const QString& path) {
    if (abandoned_) return;
    reset();
    QString text = texts::finished_text(path);
    // A file made for a destination says how large it came out.
    const QFileInfo written(path);
    if (worker_ && worker_->request.slideshow.destination != Destination::standard && written.exists())
        text += texts::finished_size(size_text(written.size()));
    if (written_lufs_) text += texts::finished_loudness(*written_lufs_);
    dialogs_.message(this, QMessageBox::Information, texts::finished_title(), text);
}

void RunPane::on_error(const QString& message) {
    if (abandoned_) return;
    reset();
    dialogs_.message(this, QMessageBox::Critical, texts::failed_title(), message);
}

void RunPane::reset() {
    // The window's question whether to stop the run asks about a run that is over.
    emit run_ended();
    generate_button_->setEnabled(true);
    preview_button_->setEnabled(true);
    generate_button_->setText(texts::generate());
    generate_button_->setStyleSheet(GENERATE_STYLE);
    progress_bar_->setVisible(false);
    progress_bar_->setStyleSheet(STYLE_PROGRESS_NORMAL);
    status_label_->setText(QString());
    writing_ = false;
}

void RunPane::abandon() {
    abandoned_ = true;
    if (!worker_) return;
    // Stopped cooperatively rather than killed: it leaves between two
    // frames, removes its unfinished file and ends within a moment.
    worker_->cancel();
    disconnect(worker_.get(), nullptr, this, nullptr);
}

}  // namespace vistaloom

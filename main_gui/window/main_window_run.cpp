// SPDX-License-Identifier: GPL-2.0-or-later
// The generation run: the checks before it starts, the running and writing
// looks while it goes, and the result when it ends.
#include <exception>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "app/app_constants.h"
#include "panes/music_start_controls.h"
#include "texts/destination_text.h"
#include "texts/failure_text.h"
#include "panes/generation_settings.h"
#include "window/main_window.h"
#include "texts/progress_text.h"
#include "texts/window_styles.h"
#include <vistaloom/canvas.h>
#include <vistaloom/destination.h>
#include <vistaloom/slideshow_plan.h>
#include <vistaloom/modes.h>
#include <vistaloom/output_file.h>

namespace vistaloom {
namespace {

// The box's title: a problem of the place chosen, or of the file there.
QString output_problem_title(OutputProblem problem) {
    switch (problem) {
    case OutputProblem::names_folder:
    case OutputProblem::special_file:
    case OutputProblem::file_read_only:
    case OutputProblem::file_not_writable: return QStringLiteral("ファイルアクセスエラー");
    default: return QStringLiteral("保存先エラー");
    }
}

}  // namespace

void MainWindow::generate_video() {
    // Writing takes the machine; the player waits, paused, until asked again.
    player->pause();
    if (photos->rowCount() == 0) {
        dialogs.message(this, QMessageBox::Warning, QStringLiteral("エラー"),
                        QStringLiteral("画像を1枚以上選択してください。"));
        return;
    }
    if (!_photos_usable()) return;
    if (!_fits_destination()) return;
    // Written exactly where the dialog says: it has added ".mp4" to a bare
    // name and asked before replacing a file there, so any other name would
    // replace a file the user never confirmed.
    const QString output = dialogs.save_file(this, QStringLiteral("保存先"),
                                             QStringLiteral("output.mp4"),
                                             QStringLiteral("Video (*.mp4)"));
    if (output.isEmpty()) return;
    if (!_output_usable(output)) return;

    // Nor does it plan while the video is written.
    player->hold(true);
    btn_generate->setEnabled(false);
    btn_preview->setEnabled(false);
    progress_bar->setVisible(true);
    progress_bar->setValue(0);
    progress_bar->setStyleSheet(STYLE_PROGRESS_NORMAL);
    _writing = false;
    status_label->setText(QStringLiteral("開始しています..."));

    // The previous worker has reported its end; let its thread finish
    // before it is released.
    if (worker) worker->wait();
    worker = std::make_unique<VideoWorker>(RenderRequest{_slideshow(), output});
    connect(worker.get(), &VideoWorker::progress_reported, this, &MainWindow::on_progress,
            Qt::QueuedConnection);
    connect(worker.get(), &VideoWorker::notice_reported, this, &MainWindow::on_notice,
            Qt::QueuedConnection);
    connect(worker.get(), &VideoWorker::finished, this, &MainWindow::on_finished,
            Qt::QueuedConnection);
    connect(worker.get(), &VideoWorker::error, this, &MainWindow::on_error,
            Qt::QueuedConnection);
    worker->start();
}

Slideshow MainWindow::_slideshow() const {
    Slideshow slideshow;
    slideshow.canvas = chosen<CanvasShape>(combo_canvas);
    slideshow.slides = photos->slides();
    slideshow.cover = static_cast<std::size_t>(photos->cover());
    slideshow.seconds_per_slide = spin_duration->value();
    slideshow.transition_interval = chosen<int>(combo_interval);
    slideshow.resize = chosen<ResizeMode>(combo_resize);
    slideshow.framing = chosen<Framing>(combo_framing);
    slideshow.date_stamp = chk_date_stamp->isChecked();
    slideshow.moving_photos = chk_moving_photos->isChecked();
    slideshow.seed = _seed;
    slideshow.music.path = audio_file.toStdString();
    slideshow.music.fade = parse_fade_mode(_fade_mode.toStdString());
    // A box left ticked while no music is chosen asks for nothing.
    const bool with_music = !audio_file.isEmpty();
    slideshow.music.beat_sync = with_music && chk_beat_sync->isChecked();
    slideshow.music.fit_music = with_music && chk_fit_music->isChecked();
    slideshow.music.clip_sound = with_music && chk_clip_sound->isChecked();
    if (with_music) slideshow.music.start = music_start->value();
    slideshow.destination = chosen<Destination>(combo_destination);
    return slideshow;
}

void MainWindow::_update_expected_size() {
    const Slideshow slideshow = _slideshow();
    const std::optional<double> seconds = described_seconds(slideshow);
    const std::optional<std::int64_t> bytes =
        seconds && !slideshow.slides.empty()
            ? expected_file_bytes(slideshow.destination, canvas_size(slideshow.canvas), *seconds,
                                  !slideshow.music.path.empty())
            : std::nullopt;
    expected_size_label->setText(bytes ? size_text(*bytes) : QString());
}

bool MainWindow::_fits_destination() {
    const Slideshow slideshow = _slideshow();
    const std::optional<double> seconds = described_seconds(slideshow);
    // A length known only once planned is checked by the run itself.
    if (!seconds || fits_length(slideshow.destination, *seconds)) return true;
    const std::optional<int> fitting = fitting_seconds_per_slide(slideshow);
    if (!fitting) {
        dialogs.message(this, QMessageBox::Warning, QStringLiteral("動画が長すぎます"),
                        too_long_text(slideshow.destination, *seconds) +
                            QStringLiteral("\n\n写真を減らしてから作成し直してください。"));
        return false;
    }
    const QMessageBox::StandardButton answer = dialogs.choose(
        this, QStringLiteral("動画が長すぎます"),
        too_long_text(slideshow.destination, *seconds) +
            QStringLiteral("\n\n1枚の滞在時間を %1 秒にすると収まります。").arg(*fitting),
        {{QMessageBox::Yes, QStringLiteral("秒数を短くして合わせる")},
         {QMessageBox::Cancel, QStringLiteral("キャンセル")}});
    if (answer != QMessageBox::Yes) return false;
    spin_duration->setValue(*fitting);
    return true;
}

bool MainWindow::_photos_usable() {
    const QStringList unreadable = photos->unreadable_paths();
    if (unreadable.isEmpty()) return true;
    QStringList names;
    for (const QString& path : unreadable) names.append(QStringLiteral("・") + QFileInfo(path).fileName());
    dialogs.message(this, QMessageBox::Warning, QStringLiteral("読み込めない画像"),
                    QStringLiteral("次の画像を読み込めないため、動画を作成できません。\n\n%1\n\n"
                                   "リストで選んで「✕ 削除」を押し、外してから作成し直してください。")
                        .arg(names.join(u'\n')));
    return false;
}

bool MainWindow::_output_usable(const QString& path) {
    // The engine's own check, as the command line makes it: before minutes
    // of work, and changing nothing.
    try {
        check_output_file(path.toStdString());
        return true;
    } catch (const OutputFileError& error) {
        dialogs.message(this, QMessageBox::Critical, output_problem_title(error.problem()),
                        failure_text(std::current_exception()));
        return false;
    }
}

void MainWindow::on_progress(const Progress& progress) {
    if (_closing) return;
    const ProgressDisplay display = progress_display(progress);
    progress_bar->setValue(display.percent);
    status_label->setText(display.text);
    // Once per run, from the moment the writer starts.
    const bool writing = progress.phase == ProgressPhase::writing_starts ||
                         progress.phase == ProgressPhase::writing ||
                         progress.phase == ProgressPhase::first_pass ||
                         progress.phase == ProgressPhase::second_pass;
    if (writing && !_writing) {
        _writing = true;
        progress_bar->setStyleSheet(STYLE_PROGRESS_WRITING);
        btn_generate->setStyleSheet(GENERATE_WRITING_STYLE);
        btn_generate->setText(GENERATE_WRITING_TEXT);
    }
}

void MainWindow::on_notice(ProgressNotice notice) {
    if (_closing) return;
    status_label->setText(notice_text(notice));
}

void MainWindow::on_finished(const QString& path) {
    if (_closing) return;
    _reset_ui();
    QString text = QStringLiteral("動画が完成しました！\n\n保存先:\n%1").arg(path);
    // A file made for a destination says how large it came out.
    const QFileInfo written(path);
    if (worker && worker->request.slideshow.destination != Destination::standard && written.exists()) {
        text += QStringLiteral("\n\nファイルサイズ: %1").arg(size_text(written.size()));
    }
    dialogs.message(this, QMessageBox::Information, QStringLiteral("完了 🎉"), text);
}

void MainWindow::on_error(const QString& message) {
    if (_closing) return;
    _reset_ui();
    dialogs.message(this, QMessageBox::Critical, QStringLiteral("エラーが発生しました"), message);
}

void MainWindow::_reset_ui() {
    // A question whether to stop the run asks about a run that is over.
    if (_asking_to_close) dialogs.dismiss_question();
    btn_generate->setEnabled(true);
    btn_preview->setEnabled(true);
    btn_generate->setText(GENERATE_TEXT);
    btn_generate->setStyleSheet(GENERATE_STYLE);
    progress_bar->setVisible(false);
    progress_bar->setStyleSheet(STYLE_PROGRESS_NORMAL);
    status_label->setText(QString());
    _writing = false;
    player->hold(false);
}

}  // namespace vistaloom

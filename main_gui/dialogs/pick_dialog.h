// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include <QDialog>
#include <QStringList>

#include <vistaloom/camera_roll.h>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace vistaloom {

// "フォルダから選ぶ": reads a camera roll on a thread of its own with a
// progress bar (cancellable), then shows every shot in shooting order, the
// chosen ones marked and each reject with its reason; the count or the
// length aimed at chooses again, a click takes a shot in or out, and "追加"
// accepts the chosen ones (chosen_paths(), in shooting order).
class PickDialog : public QDialog {
    Q_OBJECT
public:
    // `seconds_per_slide`: the window's, which a length is counted in.
    PickDialog(const QStringList& inputs, double seconds_per_slide, QWidget* parent = nullptr);
    ~PickDialog() override;

    QStringList chosen_paths() const;

    QProgressBar* progress_bar = nullptr;
    QLabel* status_label = nullptr;
    QListWidget* shot_list = nullptr;
    QSpinBox* spin_count = nullptr;
    QSpinBox* spin_length = nullptr;
    QPushButton* btn_add = nullptr;
    QPushButton* btn_cancel = nullptr;

    // The text under a shot's picture: its time as the camera's clock
    // showed it, with the year when the roll spans more than one.
    static QString shot_text(const RollShot& shot, bool with_year);

signals:
    // The roll has been read (or failed to be): the list shows it.
    void roll_shown();

private:
    void read_finished(std::shared_ptr<CameraRoll> roll, QString failure);
    void show_progress(int done, int total);
    void choose_count(int count);
    void choose_length(int seconds);
    void toggle_shot(QListWidgetItem* item);
    void refresh_items();

    double seconds_per_slide_;
    CameraRoll roll_;
    bool spans_years_ = false;  // the roll's shots were taken in more than one year
    std::atomic<bool> cancel_{false};
    std::thread reader_;
};

}  // namespace vistaloom

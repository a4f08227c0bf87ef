// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialogs/pick_dialog.h"

#include <QDate>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include "texts/failure_text.h"
#include <vistaloom/slideshow.h>
#include "texts/dialog_texts.h"
#include "document/rgb_qimage.h"

namespace vistaloom {
namespace {

// Set once per item in read_finished; toggle_shot and refresh_items go from an item back to its
// shot through it.
constexpr int kShotRole = Qt::UserRole + 1;  // int: the shot's index in the roll

QString reject_text(RejectReason reason) {
    switch (reason) {
    case RejectReason::blurred: return texts::rejected_blurred();
    case RejectReason::similar: return texts::rejected_similar();
    case RejectReason::screenshot: return texts::rejected_screenshot();
    // A shot taken out by a click may have no reject reason; it gets the empty text below. With no
    // default case, compilers can warn when a new reason is not handled.
    case RejectReason::none: break;
    }
    return {};
}

}  // namespace

// Two lines: the time, then the chosen mark or the reject reason. Without the year, 5 August at
// 02:30 reads "8/5 02:30:00". Chosen is tested first, so a reject that the user takes in shows the
// mark and not its reason.
QString PickDialog::shot_text(const RollShot& shot, bool with_year) {
    // The day and the time apart, in no time zone: a clock's 02:30 stays
    // 02:30 even on a night the local clocks skip it.
    const ShootingTime& clock = shot.clock;
    const QString day = QDate(clock.date.year, clock.date.month, clock.date.day)
                            .toString(with_year ? QStringLiteral("yyyy/M/d") : QStringLiteral("M/d"));
    const QString time = day + QStringLiteral(" ") +
                         QTime(clock.hour, clock.minute, clock.second).toString(QStringLiteral("HH:mm:ss"));
    if (shot.chosen) return time + QStringLiteral("\n") + texts::chosen_mark();
    return time + QStringLiteral("\n") + reject_text(shot.reject);
}

PickDialog::PickDialog(const QStringList& inputs, double seconds_per_slide, QWidget* parent)
    : QDialog(parent), seconds_per_slide_(seconds_per_slide) {
    setWindowTitle(texts::pick_title());
    resize(820, 640);
    auto* layout = new QVBoxLayout(this);
    status_label = new QLabel(texts::reading_roll(), this);
    layout->addWidget(status_label);
    progress_bar = new QProgressBar(this);
    // A range of 0 to 0 shows a busy bar, as the total is unknown until the first show_progress().
    progress_bar->setRange(0, 0);
    layout->addWidget(progress_bar);

    shot_list = new QListWidget(this);
    shot_list->setViewMode(QListView::IconMode);
    shot_list->setIconSize(QSize(ROLL_PICTURE_SIDE, ROLL_PICTURE_SIDE));
    // Room under each picture for its time and its mark, on lines of their own.
    shot_list->setGridSize(QSize(ROLL_PICTURE_SIDE + 40, ROLL_PICTURE_SIDE + 56));
    shot_list->setWordWrap(true);
    shot_list->setTextElideMode(Qt::ElideNone);
    shot_list->setResizeMode(QListView::Adjust);
    shot_list->setMovement(QListView::Static);
    // Being chosen is kept in RollShot::chosen and shown by the background, not by Qt's selection;
    // itemClicked is still emitted.
    shot_list->setSelectionMode(QAbstractItemView::NoSelection);
    shot_list->setToolTip(texts::pick_list_tooltip());
    connect(shot_list, &QListWidget::itemClicked, this, &PickDialog::toggle_shot);
    layout->addWidget(shot_list, 1);

    auto* aim = new QHBoxLayout();
    aim->addWidget(new QLabel(texts::pick_count(), this));
    spin_count = new QSpinBox(this);
    spin_count->setRange(1, static_cast<int>(MAX_SLIDES));
    spin_count->setValue(static_cast<int>(MAX_SLIDES));
    aim->addWidget(spin_count);
    aim->addWidget(new QLabel(texts::pick_or_length(), this));
    spin_length = new QSpinBox(this);
    // Whole seconds, rounded up at both ends: at 2.5 seconds a slide the shortest length is 3.
    spin_length->setRange(static_cast<int>(std::ceil(seconds_per_slide_)),
                          static_cast<int>(std::ceil(seconds_per_slide_ * static_cast<double>(MAX_SLIDES))));
    spin_length->setSuffix(texts::seconds_suffix());
    spin_length->setValue(spin_length->maximum());
    aim->addWidget(spin_length);
    aim->addStretch();
    btn_add = new QPushButton(texts::pick_add(), this);
    btn_add->setDefault(true);
    btn_cancel = new QPushButton(texts::cancel(), this);
    aim->addWidget(btn_add);
    aim->addWidget(btn_cancel);
    layout->addLayout(aim);
    // There is no roll to choose from yet; read_finished enables these once it has one.
    spin_count->setEnabled(false);
    spin_length->setEnabled(false);
    btn_add->setEnabled(false);
    // Connected after the starting values are set, so those do not run a choice on the empty roll.
    connect(spin_count, &QSpinBox::valueChanged, this, &PickDialog::choose_count);
    connect(spin_length, &QSpinBox::valueChanged, this, &PickDialog::choose_length);
    connect(btn_add, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    std::vector<std::string> paths;
    for (const QString& input : inputs) paths.push_back(input.toStdString());
    // Started last, when the widgets its queued calls use exist. The thread owns its copy of the
    // paths and touches no widget itself.
    reader_ = std::thread([this, paths = std::move(paths)] {
        // Shared so that the queued call below can carry the roll to the interface thread without
        // copying its pictures.
        auto roll = std::make_shared<CameraRoll>();
        QString failure;
        try {
            RollFiles files = list_roll_files(paths);
            if (files.more_than_allowed) {
                failure = texts::roll_too_large(static_cast<int>(MAX_ROLL_FILES));
            } else if (files.files.empty()) {
                failure = texts::roll_empty();
            } else {
                RollReading reading;
                // The reader watches cancel_ through this pointer; the destructor joins the thread
                // before that member goes.
                reading.cancel = &cancel_;
                reading.progress = [this](std::size_t done, std::size_t total) {
                    // Queued, so the widgets are changed on the dialog's own thread.
                    QMetaObject::invokeMethod(
                        this, [this, done, total] { show_progress(int(done), int(total)); }, Qt::QueuedConnection);
                };
                *roll = read_camera_roll(files.files, reading);
                // Files skipped while listing go ahead of those skipped while reading, so the
                // tooltip names both.
                roll->skipped.insert(roll->skipped.begin(), files.skipped.begin(), files.skipped.end());
            }
        } catch (const RenderCancelled&) {
            // Cancelling comes from the destructor, so no result is posted.
            return;
        } catch (const std::exception& error) {
            failure = texts::roll_unreadable(QString::fromStdString(error.what()));
        }
        QMetaObject::invokeMethod(
            this, [this, roll, failure] { read_finished(roll, failure); }, Qt::QueuedConnection);
    });
}

PickDialog::~PickDialog() {
    // Set before join(), which would otherwise wait for the whole roll to be read. The join itself
    // is required: destroying a std::thread that is still joinable ends the program.
    cancel_ = true;
    if (reader_.joinable()) reader_.join();
}

void PickDialog::show_progress(int done, int total) {
    progress_bar->setRange(0, total);
    progress_bar->setValue(done);
    status_label->setText(texts::reading_roll_progress(done, total));
}

void PickDialog::read_finished(std::shared_ptr<CameraRoll> roll, QString failure) {
    progress_bar->hide();
    // On failure the spin boxes and the add button stay disabled, but roll_shown is still emitted
    // so that a listener learns the reading is over.
    if (!failure.isEmpty()) {
        status_label->setText(failure);
        emit roll_shown();
        return;
    }
    roll_ = std::move(*roll);
    // Comparing with the first shot is enough: 2023, 2023, 2024 differs at the third. For an empty
    // roll the lambda never runs, so front() is not called.
    spans_years_ = std::ranges::any_of(roll_.shots, [&](const RollShot& shot) {
        return shot.clock.date.year != roll_.shots.front().clock.date.year;
    });
    for (std::size_t i = 0; i < roll_.shots.size(); ++i) {
        auto* item = new QListWidgetItem(shot_list);
        // The index stays valid because roll_.shots is neither reordered nor resized by this class
        // after this point.
        item->setData(kShotRole, static_cast<int>(i));
        item->setIcon(QIcon(QPixmap::fromImage(qimage_of(roll_.shots[i].picture))));
        roll_.shots[i].picture = RgbImage();  // the icon holds it now
        item->setToolTip(QString::fromStdString(roll_.shots[i].path));
    }
    spin_count->setEnabled(true);
    spin_length->setEnabled(true);
    // Called directly because the box's value has not changed and so no signal would make the
    // first choice.
    choose_count(spin_count->value());
    emit roll_shown();
}

void PickDialog::choose_count(int count) {
    choose_shots(roll_, count);
    // Without the blocker, the new length would call choose_length, which would work out a count
    // again and could replace the one just asked for.
    const QSignalBlocker blocker(spin_length);
    // 5 slides of 2.5 seconds make 12.5, shown as 13. The box holds the value within its range:
    // one slide of 2.4 seconds rounds to 2 but shows as 3, the minimum.
    spin_length->setValue(static_cast<int>(std::lround(count * seconds_per_slide_)));
    refresh_items();
}

void PickDialog::choose_length(int seconds) {
    const int count = slides_for_length(seconds, seconds_per_slide_);
    {
        // The same guard the other way round: the count shown must not call choose_count, which
        // would overwrite the length the user is typing.
        const QSignalBlocker blocker(spin_count);
        spin_count->setValue(count);
    }
    choose_shots(roll_, count);
    refresh_items();
}

void PickDialog::toggle_shot(QListWidgetItem* item) {
    RollShot& shot = roll_.shots[static_cast<std::size_t>(item->data(kShotRole).toInt())];
    const auto chosen = std::ranges::count_if(roll_.shots, &RollShot::chosen);
    // The limit stops only additions; at MAX_SLIDES a chosen shot can still be taken out, making
    // room for another.
    if (!shot.chosen && chosen >= static_cast<std::ptrdiff_t>(MAX_SLIDES)) return;
    // The spin boxes keep their values here, so after a click they may differ from the number
    // chosen; the status line has the true count.
    shot.chosen = !shot.chosen;
    refresh_items();
}

// Rebuilds texts, colours, status and button from roll_, so whatever changes a `chosen` flag has
// to call this afterwards.
void PickDialog::refresh_items() {
    int chosen = 0;
    for (int row = 0; row < shot_list->count(); ++row) {
        QListWidgetItem* item = shot_list->item(row);
        const RollShot& shot = roll_.shots[static_cast<std::size_t>(item->data(kShotRole).toInt())];
        item->setText(shot_text(shot, spans_years_));
        item->setBackground(shot.chosen ? QColor(0xC8, 0xE6, 0xC9) : QColor(Qt::transparent));
        chosen += shot.chosen;
    }
    QString status = texts::chosen_of(static_cast<int>(roll_.shots.size()), chosen);
    if (!roll_.skipped.empty()) {
        status += texts::unreadable_files(static_cast<int>(roll_.skipped.size()));
        QString reasons;
        for (const SkippedRollFile& skipped : roll_.skipped)
            reasons += failure_sentence(skipped.kind, QString::fromStdString(skipped.path)) + QStringLiteral("\n");
        // trimmed() drops the line break after the last reason.
        status_label->setToolTip(reasons.trimmed());
    }
    status_label->setText(status);
    // With nothing chosen the dialog cannot be accepted through this button.
    btn_add->setEnabled(chosen > 0);
}

// Follows the order of roll_.shots, not the order of clicks; empty until a roll has been read.
QStringList PickDialog::chosen_paths() const {
    QStringList paths;
    for (const RollShot& shot : roll_.shots)
        if (shot.chosen) paths.append(QString::fromStdString(shot.path));
    return paths;
}

}  // namespace vistaloom

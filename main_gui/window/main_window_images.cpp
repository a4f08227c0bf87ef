// SPDX-License-Identifier: GPL-2.0-or-later
// The photo list and its cover: adding, ordering, removing, each photo's
// own seconds, and the count label. The list itself is the model; these
// are the window's handlers that change it.
#include <optional>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QSpinBox>

#include "inspector/caption_editor.h"
#include "window/main_window.h"
#include "texts/moving_photo_text.h"
#include "texts/window_styles.h"
#include <vistaloom/clip_types.h>
#include <vistaloom/image_types.h>

namespace vistaloom {
namespace {

// "*.png *.jpg ...": every extension of the formats given.
template <std::size_t N>
QString patterns_of(const std::array<ImageFormat, N>& formats) {
    // An empty extension in a format's list is skipped, because it would otherwise leave a bare
    // "*." in the dialog's filter.
    QStringList patterns;
    for (const ImageFormat& format : formats) {
        for (const std::string_view extension : format.extensions) {
            if (!extension.empty())
                patterns.append(QStringLiteral("*.") + QString::fromLatin1(extension));
        }
    }
    return patterns.join(u' ');
}

// Photos and clips together first, then each kind alone.
QString image_dialog_filter() {
    const QString images = patterns_of(IMAGE_FORMATS);
    const QString clips = patterns_of(CLIP_FORMATS);
    // Qt splits the filters at ";;". Both markers stand twice, and the two-argument arg fills
    // every place of each in one pass: with "*.png" and "*.mp4" the first filter takes both
    // patterns, the second only "*.png" and the third only "*.mp4".
    return QStringLiteral("画像・動画 (%1 %2);;Images (%1);;動画 (%2)").arg(images, clips);
}

}  // namespace

void MainWindow::add_images() {
    const QStringList chosen =
        dialogs.open_files(this, QStringLiteral("画像を選択"), QString(), image_dialog_filter());
    add_image_files(chosen);
}

// The dialog, the folder picker and the command line all add their files through here, so the
// pairing of Live Photos, the limit and the thumbnails are handled alike. Photos already listed
// are passed to the pairing too, not just the new ones.
void MainWindow::add_image_files(const QStringList& given) {
    // A Live Photo is one row: its still's, which plays the MOV beside it.
    const QStringList paths =
        chk_moving_photos->isChecked() ? without_live_videos(photos->paths(), given) : given;
    for (const QString& path : paths) {
        const PhotoListModel::Added added = photos->add(path);
        if (added == PhotoListModel::Added::full) {
            // A full list ends the loop, so the message comes once however many files are left.
            // The photos added before it stay.
            dialogs.message(this, QMessageBox::Warning, QStringLiteral("上限"),
                            QStringLiteral("最大50枚までです。"));
            break;
        }
        // A thumbnail is asked for only when a row was really made. The id is read from the last
        // row, so this relies on add() putting a new photo at the end of the list.
        if (added == PhotoListModel::Added::added)
            _thumbnails.request(photos->id_at(photos->rowCount() - 1), path);
    }
}

void MainWindow::find_file(int row) {
    // The row is checked first because its path is read to start the dialog in the photo's own
    // folder. A cancelled dialog leaves the row as it was.
    if (row < 0 || row >= photos->rowCount()) return;
    const QString chosen = dialogs.open_file(this, QStringLiteral("ファイルを探す"),
                                             QFileInfo(photos->path(row)).absolutePath(), image_dialog_filter());
    if (chosen.isEmpty()) return;
    _thumbnails.request(photos->relink(row, chosen), chosen);
}

// Moves the current row alone, whatever else is selected. With no current photo row() is -1, so
// the one test covers both that and the top row. The photo is made current again at its new place,
// so that pressing repeatedly carries the same photo on up.
void MainWindow::move_up() {
    const int row = img_list->currentIndex().row();
    if (row <= 0) return;
    photos->move_row(row, row - 1);
    img_list->setCurrentIndex(photos->index(row - 1));
}

void MainWindow::move_down() {
    const int row = img_list->currentIndex().row();
    // Here -1 for no current photo needs its own test, since it would pass the one for the last
    // row.
    if (row < 0 || row >= photos->rowCount() - 1) return;
    photos->move_row(row, row + 1);
    img_list->setCurrentIndex(photos->index(row + 1));
}

void MainWindow::remove_image() {
    // The rows go to the model in one call: removed one by one, each removal would shift the rows
    // below it and the remaining numbers would point at other photos.
    photos->remove_rows(_selected_rows());
}

void MainWindow::clear_images() {
    photos->clear();
}

void MainWindow::set_cover_image() {
    const std::vector<int> selected = _selected_rows();
    if (selected.empty()) {
        dialogs.message(this, QMessageBox::Information, QStringLiteral("カバー設定"),
                        QStringLiteral("カバーにしたい画像をリストから選択してから\n"
                                       "「⭐ カバーに設定」を押してください。"));
        return;
    }
    // One photo can be the cover, so of several selected rows the first that the selection model
    // gives is taken, which need not be the topmost.
    photos->set_cover(selected.front());
}

void MainWindow::set_photo_seconds() {
    for (const int row : _selected_rows()) photos->set_seconds(row, spin_photo_seconds->value());
}

void MainWindow::reset_photo_seconds() {
    // No value means that the photo has no seconds of its own; the spin box then falls back to the
    // general duration for it, as in _selection_changed.
    for (const int row : _selected_rows()) photos->set_seconds(row, std::nullopt);
}

// Row numbers of the selection, in the order the selection model gives them. Qt does not sort
// them, so a caller that needs the list's order must sort them itself.
std::vector<int> MainWindow::_selected_rows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : img_list->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    return rows;
}

void MainWindow::_selection_changed() {
    _caption_target_changed();
    const std::vector<int> rows = _selected_rows();
    spin_photo_seconds->setEnabled(!rows.empty());
    btn_set_seconds->setEnabled(!rows.empty());
    btn_reset_seconds->setEnabled(!rows.empty());
    if (rows.empty()) return;
    // The spin box starts from what the first selected photo shows now.
    const QVariant own = photos->index(rows.front()).data(PhotoListModel::SecondsRole);
    // A photo without its own seconds gives an invalid value, and the general duration is shown
    // instead: with a duration of 5, a photo set to 2.5 shows 2.5 and one left alone shows 5.
    // Nothing is written to the photo here; set_photo_seconds does that.
    spin_photo_seconds->setValue(own.isValid() ? own.toDouble() : spin_duration->value());
}

void MainWindow::_caption_target_changed() {
    const QModelIndex current = img_list->currentIndex();
    // The current row can be deselected and still be current, so both are tested: the caption is
    // open for writing only while its photo is visibly selected.
    const bool editable = current.isValid() && img_list->selectionModel()->isSelected(current);
    caption_edit->setEnabled(editable);
    const QModelIndex target = editable ? current : QModelIndex();
    // The same photo: keep the cursor and the undo.
    if (target.isValid() && target == _caption_row) return;
    _caption_row = target;
    // Showing another photo's caption is no edit of it.
    const QSignalBlocker quiet(caption_edit);
    // With no target the index is invalid and its data reads as an empty string, so the same line
    // clears the field.
    caption_edit->setPlainText(target.data(PhotoListModel::CaptionRole).toString());
    caption_edit->moveCursor(QTextCursor::End);  // ready to go on writing
}

void MainWindow::_caption_edited() {
    // The text goes to the row remembered by _caption_target_changed, not to the list's current
    // one, so it lands on the photo whose caption the field was filled from.
    if (_caption_row.isValid())
        photos->setData(_caption_row, caption_edit->toPlainText(), PhotoListModel::CaptionRole);
}

void MainWindow::_update_count() {
    const int count = photos->rowCount();
    // An empty list returns early, since the text below reads the path of the cover's row.
    if (count == 0) {
        img_count_label->setText(EMPTY_COUNT_TEXT);
        return;
    }
    // Only the photos that can be read count; the others are named apart.
    const int unreadable = static_cast<int>(photos->unreadable_paths().size());
    const QString photos_text =
        unreadable == 0
            ? QStringLiteral("画像: %1 枚").arg(count)
            : QStringLiteral("画像: %1 枚（読み込めない画像: %2 枚）").arg(count - unreadable).arg(unreadable);
    // The cover's row counts from 0 and is shown from 1, so row 0 reads [1]. The file name is
    // filled in last, so a "%1" within it is not taken for a marker. Of 10 photos with 2
    // unreadable, the label counts 8 and names the 2 apart.
    img_count_label->setText(QStringLiteral("%1  ／  ⭐ カバー: [%2] %3")
                                 .arg(photos_text)
                                 .arg(photos->cover() + 1)
                                 .arg(QFileInfo(photos->path(photos->cover())).fileName()));
}

void MainWindow::_show_list_menu(const QPoint& at) {
    const QModelIndex under = img_list->indexAt(at);
    if (!under.isValid()) return;
    // A right click within the selection keeps it, so the menu can act on several photos; one
    // outside it first makes the row under the pointer current.
    if (!img_list->selectionModel()->isSelected(under)) img_list->setCurrentIndex(under);
    QMenu menu(img_list);
    const QAction* find = menu.addAction(QStringLiteral("ファイルを探す..."));
    // Stays null for a photo that is not a moving one. A dismissed menu returns null as well, so
    // the choice is tested for null before it is compared with this.
    QAction* play = nullptr;
    if (under.data(PhotoListModel::MovingRole).toBool()) {
        play = menu.addAction(QStringLiteral("動く写真を再生"));
        play->setCheckable(true);
        play->setChecked(!under.data(PhotoListModel::KeepStillRole).toBool());
    }
    const QAction* chosen = menu.exec(img_list->viewport()->mapToGlobal(at));
    if (chosen == find) {
        find_file(under.row());
    } else if (chosen && chosen == play) {
        // The menu has already toggled the check mark when exec returns, and the role holds its
        // opposite: unticking the item sets "keep still" to true. All selected moving photos take
        // this one state, whatever each had before, and the others are left alone.
        for (const int row : _selected_rows()) {
            const QModelIndex index = photos->index(row);
            if (index.data(PhotoListModel::MovingRole).toBool())
                photos->setData(index, !play->isChecked(), PhotoListModel::KeepStillRole);
        }
    }
}

}  // namespace vistaloom

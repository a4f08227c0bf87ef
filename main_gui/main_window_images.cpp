// SPDX-License-Identifier: GPL-2.0-or-later
// The image list and its cover: adding, ordering, removing, and the refresh
// of the count label, the row texts and the row thumbnails.
#include <algorithm>

#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QStyle>

#include "main_window.h"
#include "window_styles.h"

namespace vistaloom {
namespace {

constexpr int MAX_IMAGES = 50;

QString base_name(const QString& path) {
    return QFileInfo(path).fileName();
}

}  // namespace

void MainWindow::add_images() {
    const QStringList chosen = dialogs.open_files(
        this, QStringLiteral("画像を選択"), QString(),
        QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.webp *.tiff *.tif *.heic *.heif *.avif)"));
    add_image_files(chosen);
}

void MainWindow::add_image_files(const QStringList& paths) {
    for (const QString& path : paths) {
        // The limit comes before the duplicate test: a full list warns even
        // for images it already holds.
        if (image_files.size() >= MAX_IMAGES) {
            dialogs.message(this, QMessageBox::Warning, QStringLiteral("上限"),
                            QStringLiteral("最大50枚までです。"));
            break;
        }
        if (image_files.contains(path)) continue;
        image_files.append(path);
        img_list->addItem(base_name(path));
        _thumbnails.request(path);
    }
    _update_count();
}

void MainWindow::move_up() {
    const int row = img_list->currentRow();
    if (row <= 0) return;
    image_files.swapItemsAt(row - 1, row);
    QListWidgetItem* item = img_list->takeItem(row);
    img_list->insertItem(row - 1, item);
    img_list->setCurrentRow(row - 1);
}

void MainWindow::move_down() {
    const int row = img_list->currentRow();
    if (row < 0 || row >= img_list->count() - 1) return;
    image_files.swapItemsAt(row, row + 1);
    QListWidgetItem* item = img_list->takeItem(row);
    img_list->insertItem(row + 1, item);
    img_list->setCurrentRow(row + 1);
}

void MainWindow::remove_image() {
    std::vector<int> rows;
    for (const QListWidgetItem* item : img_list->selectedItems()) rows.push_back(img_list->row(item));
    // From the highest row down, so the lower row numbers stay valid.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        image_files.removeAt(row);
        delete img_list->takeItem(row);
    }
    _update_count();
}

void MainWindow::clear_images() {
    image_files.clear();
    img_list->clear();
    _update_count();
}

void MainWindow::set_cover_image() {
    const QList<QListWidgetItem*> selected = img_list->selectedItems();
    if (selected.isEmpty()) {
        dialogs.message(this, QMessageBox::Information, QStringLiteral("カバー設定"),
                        QStringLiteral("カバーにしたい画像をリストから選択してから\n"
                                       "「⭐ カバーに設定」を押してください。"));
        return;
    }
    cover_index = img_list->row(selected.first());
    _update_count();
}

void MainWindow::_update_count() {
    const int count = static_cast<int>(image_files.size());
    if (count == 0) {
        cover_index = 0;
        img_count_label->setText(EMPTY_COUNT_TEXT);
        return;
    }
    if (cover_index >= count) cover_index = 0;
    img_count_label->setText(QStringLiteral("画像: %1 枚  ／  ⭐ カバー: [%2] %3")
                                 .arg(count)
                                 .arg(cover_index + 1)
                                 .arg(base_name(image_files.at(cover_index))));
    for (int row = 0; row < img_list->count(); ++row) {
        const QString name = base_name(image_files.at(row));
        img_list->item(row)->setText(row == cover_index ? QStringLiteral("⭐ ") + name : name);
    }
}

void MainWindow::_show_thumbnail(const QString& path, const QImage& image) {
    // Rows move while thumbnails decode: find the row by its path now.
    const qsizetype row = image_files.indexOf(path);
    if (row < 0) return;
    QListWidgetItem* item = img_list->item(static_cast<int>(row));
    item->setIcon(QIcon(QPixmap::fromImage(image)));
    item->setToolTip(QString());
}

void MainWindow::_show_unreadable(const QString& path, const QString& reason) {
    const qsizetype row = image_files.indexOf(path);
    if (row < 0) return;
    QListWidgetItem* item = img_list->item(static_cast<int>(row));
    item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    item->setToolTip(reason);
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/photo_list_pane.h"

#include <array>
#include <memory>

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/styles.h"
#include "commands/add_slides.h"
#include "commands/clear_slides.h"
#include "commands/edit_slides.h"
#include "commands/play_moving_photos.h"
#include "commands/remove_slides.h"
#include "commands/reorder_slides.h"
#include "commands/set_cover.h"
#include "dialogs/dialogs.h"
#include "dialogs/pick_dialog.h"
#include "document/photo_statuses.h"
#include "document/shooting_order.h"
#include "document/slideshow_document.h"
#include "panes/image_list_input.h"
#include "panes/photo_list_model.h"
#include "panes/photo_list_view.h"
#include "panes/photo_row_delegate.h"
#include "panes/slide_selection.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"
#include <vistaloom/clip_types.h>
#include <vistaloom/image_types.h>

namespace vistaloom {
namespace {

// Puts together the photo list, its buttons, its file drops, its context menu and the line that
// counts the slides. User actions end in handlers that read the current or selected rows, work out
// the result and push a command to the document, or do nothing when there is nothing to change.
// The handlers never touch the list's rows themselves: the model follows the document's signals,
// and the count follows both the document and the file statuses. Files from the dialog, the folder
// picker and a drop all enter through add_files, so the limit is handled in one place.
constexpr QSize ROW_ICON_SIZE(40, 40);
// The buttons two a row: the pane stays narrow, and the list takes the
// window's height.
constexpr int BUTTONS_PER_ROW = 2;

// "*.png *.jpg ...": every extension of the formats given.
template <std::size_t N>
QString patterns_of(const std::array<ImageFormat, N>& formats) {
    QStringList patterns;
    for (const ImageFormat& format : formats) {
        for (const std::string_view extension : format.extensions) {
            // An empty entry would turn into a bare "*." pattern, so it is passed over.
            if (!extension.empty()) patterns.append(QStringLiteral("*.") + QString::fromLatin1(extension));
        }
    }
    return patterns.join(u' ');
}

// Photos and clips together first, then each kind alone.
QString image_dialog_filter() {
    // Adding a format to the engine's tables is enough for the dialog to offer it, since no
    // extension is written here.
    const QString images = patterns_of(IMAGE_FORMATS);
    const QString clips = patterns_of(CLIP_FORMATS);
    return texts::images_and_clips_filter(images, clips);
}

}  // namespace

PhotoListPane::PhotoListPane(SlideshowDocument& document, const PhotoStatuses& statuses, Dialogs& dialogs,
                             QWidget* parent)
    : QGroupBox(texts::photo_list_title(), parent), document_(document), statuses_(statuses), dialogs_(dialogs) {
    auto* layout = new QVBoxLayout(this);
    model_ = new PhotoListModel(document, statuses, this);
    list_ = new PhotoListView(this);
    list_->setModel(model_);
    // A view does not take ownership of its delegate; the list is given as parent so that it is
    // deleted with it.
    list_->setItemDelegate(new PhotoRowDelegate(list_));
    list_->setIconSize(ROW_ICON_SIZE);
    // A taller window shows more rows.
    layout->addWidget(list_, 1);
    // Must come after setModel, which gives the view a new selection model; one taken earlier
    // would no longer be the view's.
    selection_ = new SlideSelection(*list_->selectionModel(), this);

    auto* buttons = new QGridLayout();
    int placed = 0;
    const auto add_button = [&](const QString& text, const char* name, void (PhotoListPane::*handler)()) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, handler);
        // Cells fill from left to right: the third button has placed at 2 and lands in row 1,
        // column 0. The order of the calls below is therefore the order on screen.
        buttons->addWidget(button, placed / BUTTONS_PER_ROW, placed % BUTTONS_PER_ROW);
        ++placed;
        return button;
    };
    add_button(texts::add_images(), "add_images", &PhotoListPane::add_images);
    add_button(texts::pick_from_folder(), "pick_from_folder", &PhotoListPane::pick_from_folder);
    add_button(texts::move_up(), "move_up", &PhotoListPane::move_up);
    add_button(texts::move_down(), "move_down", &PhotoListPane::move_down);
    add_button(texts::remove(), "remove", &PhotoListPane::remove_selected);
    add_button(texts::clear_all(), "clear", &PhotoListPane::clear);
    add_button(texts::sort_by_shooting_time(), "sort_by_shooting_time", &PhotoListPane::sort_by_shooting_time);
    QPushButton* cover = add_button(texts::set_cover(), "set_cover", &PhotoListPane::set_cover);
    cover->setToolTip(wrapped_tooltip(texts::set_cover_tooltip()));
    cover->setStyleSheet(COVER_BUTTON_STYLE);
    layout->addLayout(buttons);

    count_label_ = new QLabel(texts::empty_count(), this);
    count_label_->setObjectName(QStringLiteral("count"));
    layout->addWidget(count_label_);

    auto* input = new ImageListInput(list_);
    connect(input, &ImageListInput::files_dropped, this, &PhotoListPane::add_files);
    connect(input, &ImageListInput::delete_pressed, this, &PhotoListPane::remove_selected);
    // Rows dragged within the list come back as a signal and become a command; files from outside
    // arrive through the input filter above.
    connect(list_, &PhotoListView::rows_dropped, this, &PhotoListPane::move_selected);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, &PhotoListPane::show_menu);
    // The count follows every change of the list, whoever makes it.
    connect(&document, &SlideshowDocument::changed, this, &PhotoListPane::update_count);
    // A file found to be unreadable changes the count without any change to the document.
    connect(&statuses, &PhotoStatuses::status_changed, this, &PhotoListPane::update_count);
    connect(&document, &SlideshowDocument::selection_asked, selection_, &SlideSelection::select);
}

void PhotoListPane::add_images() {
    // A cancelled dialog should be no special case: an empty list of paths goes the same way as a
    // full one.
    add_files(dialogs_.open_files(this, texts::choose_images(), QString(), image_dialog_filter()));
}

void PhotoListPane::add_files(const QStringList& paths) {
    SlidesToAdd adding = slides_to_add(document_.slideshow(), paths);
    // The slides that were let in are added first, as one command, and the message about the limit
    // follows. A selection that only partly fits is thus still added as far as it goes.
    if (!adding.slides.empty()) document_.push(std::make_unique<AddSlides>(document_, std::move(adding.slides)));
    if (adding.full) dialogs_.message(this, QMessageBox::Warning, texts::limit_title(), texts::limit_text());
}

void PhotoListPane::move_up() { move_current(-1); }

void PhotoListPane::move_down() { move_current(1); }

void PhotoListPane::move_current(int by) {
    // Without a current row this is -1, and row + by can fall before the first or after the last
    // slide. Both go to order_moving_one as they are, and nothing is pushed when it gives no
    // order.
    const int row = list_->currentIndex().row();
    if (const auto order = order_moving_one(document_.slide_count(), row, row + by))
        document_.push(std::make_unique<ReorderSlides>(document_, texts::move_step(), *order, std::vector<int>{row}));
}

void PhotoListPane::move_selected(int before) {
    // Unlike the up and down buttons, which move the current row alone, a drag moves the whole
    // selection.
    const std::vector<int> rows = selection_->rows();
    if (const auto order = order_moving(document_.slide_count(), rows, before))
        document_.push(std::make_unique<ReorderSlides>(document_, texts::move_step(), *order, rows));
}

void PhotoListPane::remove_selected() {
    const std::vector<int> rows = selection_->rows();
    // Removing several rows is a single command, so it is also a single step to undo.
    if (!rows.empty()) document_.push(std::make_unique<RemoveSlides>(document_, rows));
}

void PhotoListPane::clear() {
    if (document_.slide_count() > 0) document_.push(std::make_unique<ClearSlides>(document_));
}

void PhotoListPane::set_cover() {
    // The first of the selection in the order it was made.
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    // The one handler here that explains itself when nothing is selected, instead of quietly doing
    // nothing.
    if (selected.isEmpty()) {
        dialogs_.message(this, QMessageBox::Information, texts::cover_title(), texts::cover_needs_selection());
        return;
    }
    const int row = selected.first().row();
    // Choosing the present cover again would only leave an empty step in the undo history.
    if (row != document_.cover()) document_.push(std::make_unique<SetCover>(document_, row));
}

void PhotoListPane::pick_from_folder() {
    const QString folder = dialogs_.open_folder(this, texts::choose_photo_folder(), QString(), QString());
    if (folder.isEmpty()) return;
    // The dialog gets the slideshow's seconds per slide as they are now, and the top window as its
    // parent.
    PickDialog dialog({folder}, document_.slideshow().seconds_per_slide, window());
    dialogs_.run_modal(dialog);
    // The result is read only after run_modal returns; anything but acceptance leaves the
    // slideshow as it was.
    if (dialog.result() == QDialog::Accepted) add_files(dialog.chosen_paths());
}

void PhotoListPane::sort_by_shooting_time() {
    QStringList paths;
    // The paths are listed in row order, so a position in this list is also a row number, which is
    // what the new order is made of.
    for (const Slide& slide : document_.slides()) paths.append(QString::fromStdString(slide.path));
    std::vector<int> order = shooting_order(paths);
    // Worked out before the order is moved into the command below. An empty answer means the
    // slides already stand in shooting order, and no step is made.
    std::vector<int> moved = rows_moved_by(order);
    if (moved.empty()) return;
    document_.push(std::make_unique<ReorderSlides>(document_, texts::sort_by_shooting_time(), std::move(order),
                                                   std::move(moved)));
}

void PhotoListPane::find_file(int row) {
    if (row < 0 || row >= document_.slide_count()) return;
    const QString path = QString::fromStdString(document_.slides()[static_cast<std::size_t>(row)].path);
    // The dialog starts in the folder the slide's path points to, even if the file itself is no
    // longer there.
    const QString chosen = dialogs_.open_file(this, texts::find_file_caption(), QFileInfo(path).absolutePath(),
                                              image_dialog_filter());
    if (chosen.isEmpty()) return;
    // Only the path is replaced, so the slide keeps its place, its caption and its seconds.
    auto command = std::make_unique<EditSlides>(document_, SlideField::path, std::vector<int>{row},
                                                [&](Slide& slide) { slide.path = chosen.toStdString(); });
    // Picking the same file again changes nothing and is not pushed.
    if (command->changes()) document_.push(std::move(command));
}

void PhotoListPane::update_count() {
    const int count = document_.slide_count();
    // An empty list has no cover slide to look up, so this return must stay ahead of the cover
    // lines below.
    if (count == 0) {
        count_label_->setText(texts::empty_count());
        return;
    }
    // Only the photos that can be read count; the others are named apart.
    const int unreadable = static_cast<int>(statuses_.unreadable_paths().size());
    // With five slides of which two cannot be read, the text is given 3 and 2.
    const QString photos = unreadable == 0 ? texts::photo_count(count)
                                           : texts::photo_count_with_unreadable(count - unreadable, unreadable);
    const QString cover = QString::fromStdString(document_.slides()[static_cast<std::size_t>(document_.cover())].path);
    // Rows count from 0 and people from 1, so a cover in row 0 is shown as number 1.
    count_label_->setText(texts::count_with_cover(photos, document_.cover() + 1, QFileInfo(cover).fileName()));
}

void PhotoListPane::show_menu(const QPoint& at) {
    const QModelIndex under = list_->indexAt(at);
    if (!under.isValid()) return;
    // A right click outside the selection moves it to the row under the pointer. A click inside
    // keeps every selected row, so that the choice about moving photos can apply to them all.
    if (!list_->selectionModel()->isSelected(under)) list_->setCurrentIndex(under);
    QMenu menu(list_);
    const QAction* find = menu.addAction(texts::find_file());
    QAction* play = nullptr;
    // For a row that is not a moving photo the entry is left out and play stays null.
    if (under.data(PhotoListModel::MovingRole).toBool()) {
        play = menu.addAction(texts::play_moving_photo());
        play->setCheckable(true);
        // The slide stores the opposite of what the menu shows: a check mark means the video
        // plays, so keep_still is turned round.
        play->setChecked(!under.data(PhotoListModel::KeepStillRole).toBool());
    }
    // The position is relative to the viewport, not to the list with its frame, so it is mapped
    // from there.
    const QAction* chosen = menu.exec(list_->viewport()->mapToGlobal(at));
    // A menu closed without a choice returns null, which matches neither entry. Finding a file
    // concerns only the row under the pointer.
    if (chosen == find) {
        find_file(under.row());
    } else if (chosen && chosen == play) {
        // The click has already flipped the check mark, so isChecked() is the state now wanted.
        play_moving_photos(document_, statuses_, selection_->rows(), play->isChecked());
    }
}

}  // namespace vistaloom

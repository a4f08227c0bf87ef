// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "app/styles.h"
#include "commands/edit_slides.h"
#include "commands/set_cover.h"
#include "document/photo_statuses.h"
#include "document/slideshow_document.h"
#include "inspector/caption_editor.h"
#include "inspector/caption_field.h"
#include "inspector/clip_frame_strip.h"
#include "inspector/clip_sound_switch.h"
#include "inspector/clip_trim_editor.h"
#include "inspector/inspector_pane.h"
#include "inspector/moving_photo_switch.h"
#include "inspector/seconds_editor.h"
#include "panes/music_pane.h"
#include "panes/music_start_controls.h"
#include "panes/photo_list_model.h"
#include "panes/photo_list_pane.h"
#include "panes/photo_list_view.h"
#include "panes/settings_pane.h"
#include "panes/slide_selection.h"
#include "player/player_pane.h"
#include "player/timeline_strip.h"
#include "run/run_pane.h"
#include "window/edit_menu.h"
#include "window/project_files.h"
#include "window/main_window.h"
#include <vistaloom/clip_types.h>

namespace vistaloom::test_support {

// What the tests do to a window's document, each as the window's own
// command would do it.

// The edit menu's undo and redo, as a click on them does, and the undo's
// text ("元に戻す: 削除").
inline void undo(MainWindow& window) { window.edit_menu()->undo_action()->trigger(); }
inline void redo(MainWindow& window) { window.edit_menu()->redo_action()->trigger(); }
inline QString undo_text(const MainWindow& window) { return window.edit_menu()->undo_action()->text(); }

// A combo's items as it shows them, in order.
inline QStringList combo_items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return items;
}

// `field` of the slide at `row` changed by `change`, as one step.
inline void edit_slide(MainWindow& window, int row, SlideField field, const std::function<void(Slide&)>& change) {
    SlideshowDocument& document = window.document();
    document.push(std::make_unique<EditSlides>(document, field, std::vector<int>{row}, change));
}

inline void set_caption(MainWindow& window, int row, const QString& caption) {
    edit_slide(window, row, SlideField::caption, [&](Slide& slide) { slide.caption = caption.toStdString(); });
}

inline void set_seconds(MainWindow& window, int row, std::optional<double> seconds) {
    edit_slide(window, row, SlideField::seconds, [&](Slide& slide) { slide.seconds = seconds; });
}

inline void set_cover(MainWindow& window, int row) {
    window.document().push(std::make_unique<SetCover>(window.document(), row));
}

// The listed paths, in list order.
inline QStringList listed_paths(const MainWindow& window) {
    QStringList paths;
    for (const Slide& slide : window.document().slides()) paths.append(QString::fromStdString(slide.path));
    return paths;
}

inline PhotoListModel& photos(const MainWindow& window) { return *window.photo_list()->model(); }
inline QListView& photo_view(const MainWindow& window) { return *window.photo_list()->list(); }

// Exactly `rows` selected, the first of them current.
inline void select_rows(MainWindow& window, const QList<int>& rows) {
    QListView& view = photo_view(window);
    view.clearSelection();
    for (const int row : rows)
        view.selectionModel()->select(view.model()->index(row, 0), QItemSelectionModel::Select);
}

// The row with the focus frame, selected alone.
inline void select_row(MainWindow& window, int row) {
    photo_view(window).setCurrentIndex(photo_view(window).model()->index(row, 0));
}

// Waits until the listed file at `path` has been read: its thumbnail (or
// why it cannot be read), and a clip's length. False after `timeout_ms`.
inline bool wait_until_read(const MainWindow& window, const QString& path, int timeout_ms = 30000) {
    QSignalSpy changed(&window.statuses(), &PhotoStatuses::status_changed);
    const auto read = [&] {
        const PhotoStatus& status = window.statuses().of(path.toStdString());
        return status.state != PhotoStatus::State::loading &&
               (status.state == PhotoStatus::State::unreadable || !is_clip_path(path.toStdString()) ||
                status.video_seconds > 0);
    };
    while (!read()) {
        if (!changed.wait(timeout_ms)) return false;
    }
    return true;
}

// `words` typed into a field as an input method commits them (Japanese
// comes so; QTest's key clicks are ASCII only), then Enter, which ends the
// typing.
inline void type_and_enter(QLineEdit* field, const QString& words) {
    field->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(words);
    QApplication::sendEvent(field, &commit);
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace vistaloom::test_support

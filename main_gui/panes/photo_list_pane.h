// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <QGroupBox>
#include <QStringList>

class QLabel;
class QPushButton;

namespace vistaloom {

struct Dialogs;
class PhotoListModel;
class PhotoListView;
class PhotoStatuses;
class SlideSelection;
class SlideshowDocument;

// "1. 画像選択": the photos in the video's order with the cover, the buttons
// that add, order, remove and clear them and choose the cover, drops and
// the Delete key, the row's menu, and the count under the list. Each
// action is one command on the document; the list shows the document.
class PhotoListPane : public QGroupBox {
    Q_OBJECT
public:
    PhotoListPane(SlideshowDocument& document, const PhotoStatuses& statuses, Dialogs& dialogs,
                  QWidget* parent = nullptr);

    PhotoListView* list() const { return list_; }
    PhotoListModel* model() const { return model_; }
    SlideSelection& selection() const { return *selection_; }
    QLabel* count_label() const { return count_label_; }

    // "📁 画像を追加": the files chosen in the dialog.
    void add_images();
    // Paths as the add dialog, a drop, the pick dialog or the command line
    // gives them, under the 50-image and duplicate rules, in one step.
    void add_files(const QStringList& paths);
    void move_up();
    void move_down();
    // The selected rows, to stand together before the row now at `before`.
    void move_selected(int before);
    void remove_selected();
    void clear();
    void set_cover();
    // "📂 フォルダから選ぶ...": a folder's shots proposed in the pick dialog,
    // the chosen ones appended.
    void pick_from_folder();
    void sort_by_shooting_time();
    // "ファイルを探す...": the row's photo looked for elsewhere.
    void find_file(int row);

private:
    // The current row a place up (-1) or down (1); nothing at an edge.
    void move_current(int by);
    void update_count();
    void show_menu(const QPoint& at);

    SlideshowDocument& document_;
    const PhotoStatuses& statuses_;
    Dialogs& dialogs_;
    PhotoListModel* model_ = nullptr;
    PhotoListView* list_ = nullptr;
    SlideSelection* selection_ = nullptr;
    QLabel* count_label_ = nullptr;
};

}  // namespace vistaloom

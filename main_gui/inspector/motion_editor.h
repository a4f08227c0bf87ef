// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <vistaloom/view_path.h>

#include "inspector/slide_field_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vistaloom {

// "動き:": how the selected photos move. "おまかせ" leaves it to the
// slideshow's random choice; "ズームイン", "ズームアウト" and "なし" choose the
// zoom; "カスタム" gives them a view path, drawn by hand over the current
// photo in the player while "枠を編集" is on. "開始" and "終了" ask the
// player for the path's first and last frames, "入れ替え" swaps its views;
// "速すぎる動きを抑えました" shows while the plan slowed the current photo's
// pan. Each change is one step.
class MotionEditor : public SlideFieldEditor {
    Q_OBJECT
public:
    enum class Motion { automatic, zoom_in, zoom_out, none, custom };

    MotionEditor(const InspectorContext& context, QWidget* parent);

    void refresh() override;
    bool shows(const DocumentChange& change) const override;

    // The selected photos' motion; a photo given "カスタム" keeps its view
    // path, or starts from a slow zoom into the middle.
    void set_motion(Motion motion);
    // The current photo's view path, as edited in the player.
    void set_views(const ViewPath& views);
    void swap_views();
    // Whether the player shows the current photo's views to edit.
    void set_editing(bool editing);
    // The row whose views the player is to show: the current photo while
    // "枠を編集" is on and it has a view path; none otherwise.
    std::optional<int> edited_row() const;
    // The rows whose pans the player's plan slowed.
    void show_slowed(const std::vector<int>& rows);

    QComboBox* combo() const { return combo_; }
    QCheckBox* edit_box() const { return edit_; }
    QPushButton* start_button() const { return start_; }
    QPushButton* end_button() const { return end_; }
    QPushButton* swap_button() const { return swap_; }
    QLabel* slowed_note() const { return slowed_; }

signals:
    // edited_row() or its views may have changed.
    void edited_views_changed();
    // The player asked to show the first (or last) frame of the row's path.
    void jump_requested(int row, bool to_end);

private:
    // The photo the editor shows: the current one while selected, else the
    // first selected; none without a selected photo.
    std::optional<int> shown_row() const;

    QComboBox* combo_ = nullptr;
    QCheckBox* edit_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* end_ = nullptr;
    QPushButton* swap_ = nullptr;
    QLabel* slowed_ = nullptr;
    bool editing_ = false;
    std::vector<int> slowed_rows_;
};

}  // namespace vistaloom

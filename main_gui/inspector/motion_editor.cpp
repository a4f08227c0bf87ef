// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/motion_editor.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vistaloom/clip_types.h>

#include "document/slideshow_document.h"
#include "panes/slide_selection.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {
namespace {

using Motion = MotionEditor::Motion;

// A photo given "カスタム" without a path of its own: the slideshow's zoom
// in, a little deeper, about the middle.
const ViewPath FIRST_CUSTOM_PATH{{0.5, 0.5, 1.0}, PhotoView{0.5, 0.5, 1.25}};

// The view path is looked at first, so it wins over any zoom. A zoom not set means automatic,
// while ZoomType::none is a choice of its own and gives Motion::none.
Motion motion_of(const Slide& slide) {
    if (slide.view) return Motion::custom;
    if (!slide.zoom) return Motion::automatic;
    switch (*slide.zoom) {
    case ZoomType::in: return Motion::zoom_in;
    case ZoomType::out: return Motion::zoom_out;
    case ZoomType::none: break;
    }
    return Motion::none;
}

}  // namespace

// A choice in the combo box goes to set_motion(), which changes the slides and then calls
// refresh(); that sets the controls from the slide shown and emits edited_views_changed(), after
// which a listener can ask edited_row().
MotionEditor::MotionEditor(const InspectorContext& context, QWidget* parent) : SlideFieldEditor(context, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(texts::motion(), this));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("slide_motion"));
    combo_->setToolTip(wrapped_tooltip(texts::motion_tooltip()));
    const std::pair<QString, Motion> items[] = {
        {texts::motion_auto(), Motion::automatic}, {texts::motion_zoom_in(), Motion::zoom_in},
        {texts::motion_zoom_out(), Motion::zoom_out}, {texts::motion_none(), Motion::none},
        {texts::motion_custom(), Motion::custom}};
    // Each item carries its motion as data, by which refresh() finds it again, so the items' order
    // is free.
    for (const auto& [text, motion] : items) combo_->addItem(text, static_cast<int>(motion));
    // activated comes only from the user, and also when the item already shown is chosen again;
    // choosing the custom motion once more thus turns editing back on.
    connect(combo_, &QComboBox::activated, this,
            [this](int index) { set_motion(static_cast<Motion>(combo_->itemData(index).toInt())); });
    row->addWidget(combo_);
    edit_ = new QCheckBox(texts::edit_views(), this);
    edit_->setToolTip(wrapped_tooltip(texts::edit_views_tooltip()));
    connect(edit_, &QCheckBox::toggled, this, &MotionEditor::set_editing);
    row->addWidget(edit_);
    slowed_ = new QLabel(texts::pan_capped(), this);
    slowed_->setObjectName(QStringLiteral("pan_capped"));
    slowed_->setToolTip(wrapped_tooltip(texts::pan_capped_tooltip()));
    slowed_->setStyleSheet(QStringLiteral("color: #b35900;"));
    slowed_->hide();
    row->addWidget(slowed_);
    row->addStretch();
    column->addLayout(row);

    auto* views = new QHBoxLayout();
    start_ = new QPushButton(texts::view_start(), this);
    start_->setToolTip(wrapped_tooltip(texts::view_start_tooltip()));
    end_ = new QPushButton(texts::view_end(), this);
    end_->setToolTip(wrapped_tooltip(texts::view_end_tooltip()));
    swap_ = new QPushButton(texts::swap_views(), this);
    swap_->setToolTip(wrapped_tooltip(texts::swap_views_tooltip()));
    for (QPushButton* button : {start_, end_}) {
        connect(button, &QPushButton::clicked, this, [this, to_end = button == end_] {
            const std::optional<int> row = shown_row();
            if (!row) return;
            // The player shows the frame itself, not the views over the photo.
            set_editing(false);
            emit jump_requested(*row, to_end);
        });
    }
    connect(swap_, &QPushButton::clicked, this, &MotionEditor::swap_views);
    for (QPushButton* button : {start_, end_, swap_}) views->addWidget(button);
    views->addStretch();
    column->addLayout(views);
}

bool MotionEditor::shows(const DocumentChange& change) const {
    // The canvas's shape changes the views' boxes.
    return change.kind != DocumentChange::Kind::music;
}

// The selection is tested first, so a current row counts only while something is selected.
std::optional<int> MotionEditor::shown_row() const {
    const std::vector<int> rows = selection().rows();
    if (rows.empty()) return std::nullopt;
    const int current = selection().current();
    return current >= 0 ? current : rows.front();
}

void MotionEditor::refresh() {
    const std::optional<int> row = shown_row();
    // A clip plays as it is.
    const bool photo = row && !is_clip_path(slide(*row).path);
    // True only with a row, which is why *row can be read further down behind this test.
    const bool custom = photo && slide(*row).view.has_value();
    combo_->setEnabled(photo);
    // Nothing selected, it stands as a photo's would, unusable.
    show_while(photo || !row);
    {
        const QSignalBlocker quiet(combo_);
        const Motion shown = photo ? motion_of(slide(*row)) : Motion::automatic;
        combo_->setCurrentIndex(combo_->findData(static_cast<int>(shown)));
    }
    for (QWidget* control : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(start_),
                             static_cast<QWidget*>(end_), static_cast<QWidget*>(swap_)})
        control->setEnabled(custom);
    {
        // The box is unticked for a slide without a view path while editing_ keeps its value, so
        // it is ticked again on return to one that has a path. Unblocked, the unticking would
        // reach set_editing() and lose that.
        const QSignalBlocker quiet(edit_);
        edit_->setChecked(custom && editing_);
    }
    slowed_->setVisible(custom && std::ranges::find(slowed_rows_, *row) != slowed_rows_.end());
    // Sent at every refresh, changed or not. A slot that calls show_slowed(), or set_editing()
    // with a new value, comes back here.
    emit edited_views_changed();
}

// Applies to the whole selection, passing over clips. A slide ends up with a view path or a zoom
// setting, not both.
void MotionEditor::set_motion(Motion motion) {
    edit(SlideField::motion, selection().rows(), [motion](Slide& slide) {
        if (is_clip_path(slide.path)) return;
        if (motion == Motion::custom) {
            // A path already there is kept, so choosing the custom motion for a mixed selection
            // fills in only the photos that lack one.
            if (!slide.view) slide.view = FIRST_CUSTOM_PATH;
            slide.zoom.reset();
            return;
        }
        // Any other motion drops the path, so a later return to the custom one starts from
        // FIRST_CUSTOM_PATH.
        slide.view.reset();
        switch (motion) {
        case Motion::automatic: slide.zoom.reset(); break;
        case Motion::zoom_in: slide.zoom = ZoomType::in; break;
        case Motion::zoom_out: slide.zoom = ZoomType::out; break;
        case Motion::none:
        // The custom motion has returned above and does not get here; it is listed so that the
        // switch names every value.
        case Motion::custom: slide.zoom = ZoomType::none; break;
        }
    });
    // A path just given is drawn to be edited.
    if (motion == Motion::custom) set_editing(true);
    // Needed even after set_editing(), which does nothing when editing is already on.
    refresh();
}

// Unlike set_motion(), this changes the shown row alone, and it gives no path to a slide that has
// none.
void MotionEditor::set_views(const ViewPath& views) {
    const std::optional<int> row = shown_row();
    if (!row || !slide(*row).view) return;
    edit(SlideField::views, {*row}, [&views](Slide& slide) { slide.view = views; });
}

void MotionEditor::swap_views() {
    const std::optional<int> row = shown_row();
    if (!row || !slide(*row).view) return;
    const ViewPath& views = *slide(*row).view;
    // The new path is built in full before set_views() changes the slide that views refers to.
    set_views({views.end(), views.from});
}

void MotionEditor::set_editing(bool editing) {
    if (editing == editing_) return;
    editing_ = editing;
    refresh();
}

// Asks the same as refresh() does to tick the box, so the two agree; editing_ alone can be true
// for a slide with no path.
std::optional<int> MotionEditor::edited_row() const {
    const std::optional<int> row = shown_row();
    if (!editing_ || !row || is_clip_path(slide(*row).path) || !slide(*row).view) return std::nullopt;
    return row;
}

// The rows are kept until the next call replaces them, and each refresh looks the shown row up
// among them.
void MotionEditor::show_slowed(const std::vector<int>& rows) {
    slowed_rows_ = rows;
    refresh();
}

}  // namespace vistaloom

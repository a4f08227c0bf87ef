// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/caption_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextCursor>

#include "inspector/caption_editor.h"
#include "panes/slide_selection.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {

CaptionField::CaptionField(const InspectorContext& context, QWidget* parent) : SlideFieldEditor(context, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(texts::caption(), this), 0, Qt::AlignTop);
    editor_ = new CaptionEditor(this);
    editor_->setObjectName(QStringLiteral("caption"));
    editor_->setPlaceholderText(texts::caption_placeholder());
    editor_->setToolTip(wrapped_tooltip(texts::caption_tooltip()));
    editor_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(editor_, 1);
    connect(editor_, &QPlainTextEdit::textChanged, this, &CaptionField::edited);
}

void CaptionField::refresh() {
    const QModelIndex target = selection().current_index();
    editor_->setEnabled(target.isValid());
    const QString caption = target.isValid() ? QString::fromStdString(slide(target.row()).caption) : QString();
    // The same photo showing what it has: keep the cursor.
    if (target.isValid() && target == shown_ && editor_->toPlainText() == caption) return;
    shown_ = target;
    // Showing a caption is no edit of it.
    const QSignalBlocker quiet(editor_);
    editor_->setPlainText(caption);
    editor_->moveCursor(QTextCursor::End);  // ready to go on writing
}

void CaptionField::edited() {
    if (!shown_.isValid()) return;
    const std::string caption = editor_->toPlainText().toStdString();
    edit(SlideField::caption, {shown_.row()}, [&](Slide& slide) { slide.caption = caption; });
}

}  // namespace vistaloom

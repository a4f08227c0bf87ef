// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/caption_look_editor.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QToolButton>

#include "panes/slide_selection.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {

CaptionLookEditor::CaptionLookEditor(const InspectorContext& context, QWidget* parent)
    : SlideFieldEditor(context, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(texts::slide_caption_look(), this));
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("slide_caption_look"));
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button_->setToolTip(wrapped_tooltip(texts::slide_caption_look_tooltip()));
    auto* menu = new QMenu(button_);
    button_->setMenu(menu);
    row->addWidget(button_);
    row->addStretch();
    for (std::size_t i = 0; i < ALL_CAPTION_CHOICES.size(); ++i) {
        const CaptionChoice choice = ALL_CAPTION_CHOICES[i];
        QMenu* submenu = menu->addMenu(caption_choice_name(choice));
        menus_[i] = submenu;
        // "既定" first, then the choice's items.
        std::vector<CaptionChoiceItem> items = caption_choice_items(choice);
        items.insert(items.begin(), {texts::as_the_video(), NO_CAPTION_CHOICE});
        auto* group = new QActionGroup(submenu);
        for (const CaptionChoiceItem& item : items) {
            QAction* action = submenu->addAction(item.text);
            action->setCheckable(true);
            action->setData(item.value);
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, choice, value = item.value] {
                edit(SlideField::caption_style, selection().rows(),
                     [&](Slide& slide) { set_caption_choice(slide.caption_style, choice, value); });
            });
        }
    }
}

QAction* CaptionLookEditor::action(CaptionChoice choice, int value) const {
    for (std::size_t i = 0; i < ALL_CAPTION_CHOICES.size(); ++i) {
        if (ALL_CAPTION_CHOICES[i] != choice) continue;
        for (QAction* action : menus_[i]->actions())
            if (action->data().toInt() == value) return action;
    }
    return nullptr;
}

void CaptionLookEditor::refresh() {
    const std::vector<int> rows = selection().rows();
    button_->setEnabled(!rows.empty());
    const CaptionStyleChoice shown = rows.empty() ? CaptionStyleChoice{} : slide(rows.front()).caption_style;
    QStringList own;
    for (std::size_t i = 0; i < ALL_CAPTION_CHOICES.size(); ++i) {
        const int value = caption_choice_of(shown, ALL_CAPTION_CHOICES[i]);
        for (QAction* action : menus_[i]->actions()) {
            const bool chosen = action->data().toInt() == value;
            action->setChecked(chosen);
            if (chosen && value != NO_CAPTION_CHOICE) own.append(action->text());
        }
    }
    button_->setText(own.isEmpty() ? texts::as_the_video() : own.join(texts::choices_separator()));
}

}  // namespace vistaloom

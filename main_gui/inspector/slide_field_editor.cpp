// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/slide_field_editor.h"

#include <memory>

#include "commands/edit_slides.h"
#include "document/slideshow_document.h"

namespace vistaloom {

SlideFieldEditor::SlideFieldEditor(const InspectorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {}

bool SlideFieldEditor::shows(const DocumentChange& change) const {
    return change.kind != DocumentChange::Kind::setting && change.kind != DocumentChange::Kind::music;
}

const Slide& SlideFieldEditor::slide(int row) const {
    return context_.document.slides()[static_cast<std::size_t>(row)];
}

void SlideFieldEditor::edit(SlideField field, const std::vector<int>& rows, const std::function<void(Slide&)>& change) {
    auto command = std::make_unique<EditSlides>(context_.document, field, rows, change);
    if (command->changes()) context_.document.push(std::move(command));
}

}  // namespace vistaloom

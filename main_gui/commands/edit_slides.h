// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <vector>

#include <QElapsedTimer>

#include <vistaloom/slideshow.h>

#include "commands/slideshow_command.h"
#include "document/slide_field.h"

namespace vistaloom {

// One field of one slide or of several, named by the field ("画像の秒数",
// "キャプション", ...). Typing in a field that merges typing is one step
// per slide and field until a pause.
class EditSlides : public SlideshowCommand {
public:
    // Typing closer together than this is one step.
    static constexpr qint64 TYPING_PAUSE_MS = 1500;

    // `edit` changes `field` of a copy of the slide at each of `rows`.
    EditSlides(SlideshowDocument& document, SlideField field, const std::vector<int>& rows,
               const std::function<void(Slide&)>& edit);

    // Whether the edit changes anything.
    bool changes() const;

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void apply() override;
    void revert() override;
    std::vector<int> selected_when_applied(bool again) const override;
    std::vector<int> selected_when_reverted() const override;

private:
    struct Edit {
        int row;
        Slide before;
        Slide after;
    };
    std::vector<int> rows() const;

    SlideField field_;
    std::vector<Edit> edits_;
    QElapsedTimer since_last_key_;
};

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <QString>
#include <QUndoCommand>

namespace vistaloom {

class SlideshowDocument;

// One action of the user on the document, named as the 編集 menu shows it
// ("元に戻す: 削除"), done as it is pushed and undone and redone from the
// stack. A step undone or redone asks for the rows it brought back or
// changed to be selected, the first of them current; the first time it is
// done it leaves the selection alone unless its action says otherwise (a
// removal selects the next row, a move keeps the moved rows selected).
class SlideshowCommand : public QUndoCommand {
public:
    void redo() final;
    void undo() final;

protected:
    SlideshowCommand(SlideshowDocument& document, const QString& name);

    SlideshowDocument& document() const { return document_; }
    virtual void apply() = 0;
    virtual void revert() = 0;
    // The rows to select once applied (`again`: redone, not done the first
    // time) or reverted; none leaves the selection as it is.
    virtual std::vector<int> selected_when_applied(bool again) const;
    virtual std::vector<int> selected_when_reverted() const;

private:
    SlideshowDocument& document_;
    bool done_before_ = false;
};

}  // namespace vistaloom

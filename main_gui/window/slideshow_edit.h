// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QString>
#include <QUndoCommand>

#include <vistaloom/slideshow.h>

namespace vistaloom {

// The name of the step from `before` to `after`, as the 編集 menu shows it
// ("削除", "キャプション", ...): told by what changed, so a change made by
// a button, a key or a drag is named alike.
QString edit_name(const Slideshow& before, const Slideshow& after);

// One change of the slideshow by the user, kept as the slideshow before
// and after it: undone and redone by showing the one or the other.
// Typing in one caption merges into one step until a pause.
class SlideshowEdit : public QUndoCommand {
public:
    using Show = std::function<void(const Slideshow&)>;
    // Typing closer together than this is one step.
    static constexpr qint64 TYPING_PAUSE_MS = 1500;

    SlideshowEdit(Slideshow before, Slideshow after, Show show);

    void undo() override;
    // The first redo, as the stack takes the step, finds it already done.
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    const Slideshow& before() const { return before_; }
    const Slideshow& after() const { return after_; }

private:
    // The slide whose caption alone the step changed; -1 for any other step.
    int caption_slide() const;

    Slideshow before_;
    Slideshow after_;
    Show show_;
    bool done_ = true;
    QElapsedTimer since_last_key_;
};

}  // namespace vistaloom

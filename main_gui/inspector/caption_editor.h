// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPlainTextEdit>

namespace vistaloom {

// The plain-text field for one photo's caption. What it holds always fits
// the video's caption: at most MAX_CAPTION_LINES lines and
// MAX_CAPTION_CHARACTERS characters as caption_length counts them, with no
// control characters but line breaks. Text that would pass a limit, typed,
// committed by an input method or pasted, is cut where it would pass it; a
// line break past the last line is not inserted. An input method's
// composition is left alone: only the text it commits is cut.
class CaptionEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MAX_CAPTION_LINES = 3;

    explicit CaptionEditor(QWidget* parent = nullptr);

protected:
    // Undo and redo keys are left to the window: its steps hold the typing
    // too, one step a pause, so the field keeps no history of its own.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QSize sizeHint() const override;

private:
    // The part of `inserted` that may replace the selection: line breaks of
    // every kind made "\n", other control characters dropped, and cut at
    // the first line or character past a limit.
    QString fitting_insertion(const QString& inserted) const;
};

}  // namespace vistaloom

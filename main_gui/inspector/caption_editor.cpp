// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/caption_editor.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <vistaloom/caption_text.h>

namespace vistaloom {
namespace {

// Line breaks of every kind as "\n", every other control character gone,
// as the engine cleans a caption (but nothing trimmed: a space typed at the
// end is a space the next word needs).
QString plain_caption_text(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        if (c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029) {
            plain += u'\n';
        } else if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F)) {
            plain += QChar(c);
        }
    }
    return plain;
}

std::size_t counted_length(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return caption_length(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// `text` cut after `characters` characters, never inside a surrogate pair.
QString first_characters(const QString& text, qsizetype characters) {
    qsizetype units = 0;
    for (qsizetype counted = 0; counted < characters && units < text.size(); ++counted)
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

qsizetype character_count(const QString& text) {
    return static_cast<qsizetype>(text.toStdU32String().size());
}

}  // namespace

CaptionEditor::CaptionEditor(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab moves on to the next control: a tab character is no caption's.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
}

bool CaptionEditor::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

QString CaptionEditor::fitting_insertion(const QString& inserted) const {
    const QTextCursor cursor = textCursor();
    const QString text = toPlainText();
    const QString before = text.left(cursor.selectionStart());
    const QString after = text.mid(cursor.selectionEnd());

    QString fitting = plain_caption_text(inserted);
    // Lines: the breaks kept are those the other text leaves room for.
    const qsizetype free_breaks =
        MAX_CAPTION_LINES - 1 - before.count(u'\n') - after.count(u'\n');
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < fitting.size(); ++i) {
        if (fitting[i] != u'\n') continue;
        if (++breaks > free_breaks) {
            fitting.truncate(i);
            break;
        }
    }

    // Characters: the count grows with every character kept (trimming takes
    // only spaces at the ends), so the longest start that fits is found by
    // halving. Nothing longer than the limit itself can fit, whatever the
    // rest is.
    fitting = first_characters(fitting, static_cast<qsizetype>(MAX_CAPTION_CHARACTERS) + 1);
    const auto fits = [&](qsizetype characters) {
        return counted_length(before + first_characters(fitting, characters) + after) <=
               MAX_CAPTION_CHARACTERS;
    };
    qsizetype low = 0, high = character_count(fitting);
    if (fits(high)) return fitting;
    while (low + 1 < high) {  // fits(low), !fits(high)
        const qsizetype middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return first_characters(fitting, low);
}

void CaptionEditor::keyPressEvent(QKeyEvent* event) {
    const bool line_break = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = line_break ? QStringLiteral("\n") : plain_caption_text(event->text());
    // A tab is no caption's: the key moves on to the next control, or does
    // nothing.
    if (typed.isEmpty() && event->text().contains(u'\t')) {
        event->ignore();
        return;
    }
    // Keys that type nothing (moving, deleting, shortcuts) work as ever.
    if (typed.isEmpty() || (!line_break && event->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString fitting = fitting_insertion(typed);
    if (fitting == typed && !line_break) {
        QPlainTextEdit::keyPressEvent(event);
    } else if (!fitting.isEmpty()) {
        insertPlainText(fitting);
    }
    event->accept();
}

void CaptionEditor::inputMethodEvent(QInputMethodEvent* event) {
    // The composition is the input method's own; the text it commits is
    // what joins the caption.
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString fitting = fitting_insertion(event->commitString());
    if (fitting == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fitting, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    event->accept();
}

bool CaptionEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void CaptionEditor::insertFromMimeData(const QMimeData* source) {
    // Plain text only, whatever else comes along.
    const QString fitting = fitting_insertion(source->text());
    if (!fitting.isEmpty()) insertPlainText(fitting);
}

QSize CaptionEditor::sizeHint() const {
    // Three lines high, and no more: the list above keeps the room.
    const int lines = fontMetrics().lineSpacing() * MAX_CAPTION_LINES;
    const int frame = 2 * (frameWidth() + static_cast<int>(document()->documentMargin()));
    return {QPlainTextEdit::sizeHint().width(), lines + frame};
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace vistaloom::test_support {

// The push button under `root` showing exactly `text`, or nullptr.
inline QPushButton* find_button(const QWidget& root, const QString& text) {
    for (QPushButton* button : root.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

}  // namespace vistaloom::test_support

// SPDX-License-Identifier: GPL-2.0-or-later
#include "generation_settings.h"

#include <vistaloom/modes.h>

namespace vistaloom {

int transition_interval_for(const QString& combo_text) {
    if (combo_text == QStringLiteral("フルオート (全切替)")) return 0;
    if (combo_text == QStringLiteral("1枚ごと")) return 1;
    if (combo_text == QStringLiteral("3枚ごと")) return 3;
    if (combo_text == QStringLiteral("5枚ごと")) return 5;
    if (combo_text == QStringLiteral("なし")) return NO_TRANSITIONS;
    return 0;
}

Framing framing_for(const QString& combo_text) {
    return combo_text == QStringLiteral("顔を優先") ? Framing::faces : Framing::center;
}

QString resize_mode_for(const QString& combo_text) {
    return combo_text.contains(QStringLiteral("収める")) ? QStringLiteral("fit")
                                                      : QStringLiteral("fill");
}

}  // namespace vistaloom

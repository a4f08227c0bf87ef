#include "generation_settings.h"

namespace vistaloom {

int transition_interval_for(const QString& combo_text) {
    if (combo_text == QStringLiteral("フルオート (全切替)")) return 0;
    if (combo_text == QStringLiteral("1枚ごと")) return 1;
    if (combo_text == QStringLiteral("3枚ごと")) return 3;
    if (combo_text == QStringLiteral("5枚ごと")) return 5;
    if (combo_text == QStringLiteral("なし")) return 999;
    return 0;
}

QString resize_mode_for(const QString& combo_text) {
    return combo_text.contains(QStringLiteral("収める")) ? QStringLiteral("fit")
                                                      : QStringLiteral("fill");
}

QStringList cover_first(QStringList images, int cover_index) {
    if (cover_index > 0 && cover_index < images.size())
        images.move(cover_index, 0);
    return images;
}

}  // namespace vistaloom

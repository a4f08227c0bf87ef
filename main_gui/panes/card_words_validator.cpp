// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/card_words_validator.h"

#include <vistaloom/caption_text.h>

namespace vistaloom {

QValidator::State CardWordsValidator::validate(QString& input, int&) const {
    return card_text_too_long(input.toStdString()) ? Invalid : Acceptable;
}

}  // namespace vistaloom

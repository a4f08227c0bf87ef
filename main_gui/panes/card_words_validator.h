// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QValidator>

namespace vistaloom {

// A card's words as they are typed: up to MAX_CARD_CHARACTERS characters
// (as the engine counts them, an emoji as one); a key or a paste that
// would make them longer is refused.
class CardWordsValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace vistaloom

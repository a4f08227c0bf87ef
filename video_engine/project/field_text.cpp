// SPDX-License-Identifier: GPL-2.0-or-later
#include "field_text.h"

namespace vistaloom {

// Turns words into text that fits one field of a project line, and back, in one pass over the
// characters each way.
std::string field_text(std::string_view words) {
    std::string field;
    for (const char c : words) {
        if (c == '\n') field += "\\n";
        else if (c == '\t') field += ' ';
        else if (c != '\r') field += c;
    }
    return field;
}

std::string words_of_field(std::string_view field) {
    std::string words;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bound keeps a lone backslash at the end as it is.
        if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
            words += '\n';
            ++i;
        } else {
            words += field[i];
        }
    }
    return words;
}

}  // namespace vistaloom

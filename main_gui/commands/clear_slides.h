// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "commands/remove_slides.h"

namespace vistaloom {

// "全クリア": every slide out of the list, as removing them all is; undone,
// they come back selected.
class ClearSlides : public RemoveSlides {
public:
    explicit ClearSlides(SlideshowDocument& document);
};

}  // namespace vistaloom

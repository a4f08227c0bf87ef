// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/free_area.h>

#include "text_area.h"

namespace vistaloom {

Box free_area(CanvasSize canvas, Destination destination) {
    const CropRect free = text_area(canvas.width, canvas.height, limits_of(destination).covered).free;
    return {static_cast<double>(free.x), static_cast<double>(free.y), static_cast<double>(free.width),
            static_cast<double>(free.height)};
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>
#include <vector>

#include <vistaloom/box.h>

namespace vistaloom {

// Where a frame should stand on an image to keep the faces in it. All boxes
// are in one image's pixels.

// What a frame keeps of a face: its box with a quarter of its height above
// (forehead and hair), a sixth below (the chin and a little room) and a
// tenth of its width at each side.
Box with_headroom(const Box& face);

// The smallest box holding all of `boxes` (which must not be empty).
Box union_of(std::span<const Box> boxes);

// The axis along which a crop window can move.
enum class Axis { horizontal, vertical };

// The boxes a window `extent` long along `axis` keeps: all of them when
// their union fits; otherwise the largest cluster: the most boxes whose
// union fits, then the largest total area. When not even one box fits, the
// largest box alone. Empty for no boxes.
std::vector<Box> boxes_to_keep(std::span<const Box> boxes, Axis axis, double extent);

// The start of a window `extent` long on an axis `length` long: centred on
// the span from `from` to `to`, then moved as little as needed to lie within
// the axis.
double window_start(double from, double to, double extent, double length);

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include <vistaloom/destination.h>
#include <vistaloom/slideshow.h>

namespace vistaloom {

// The destination as "書き出し先:" lists it: "標準", "Instagram リール", ...
QString destination_text(Destination destination);

// A file's size as the window shows it: "約 14 MB", "約 2.5 MB".
QString size_text(std::int64_t bytes);

// Why the video cannot go to its destination, for the message box.
QString too_long_text(Destination destination, double seconds);

// The largest whole seconds per photo (1 to 15) at which the slideshow's
// video fits its destination's length, photos with their own seconds
// keeping them; none when not even 1 s fits, or when the length is known
// only once planned (clips, timing that follows the music).
std::optional<int> fitting_seconds_per_slide(const Slideshow& slideshow);

}  // namespace vistaloom

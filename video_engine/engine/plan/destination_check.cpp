// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/destination_check.h>

#include <optional>
#include <sstream>
#include <string>

namespace vistaloom {
namespace {

std::string too_long_message(Destination destination, double seconds) {
    std::ostringstream message;
    message << name_of(destination) << " takes videos of at most "
            << limits_of(destination).longest_seconds.value_or(0) << " s; this one is " << seconds << " s";
    return message.str();
}

void check_length(Destination destination, double seconds) {
    if (!fits_length(destination, seconds)) throw TooLongForDestination(destination, seconds);
}

}  // namespace

TooLongForDestination::TooLongForDestination(Destination destination, double seconds, SourceLocation where)
    : EngineError(ErrorKind::too_long_for_destination, too_long_message(destination, seconds), where),
      destination_(destination),
      seconds_(seconds) {}

void check_destination(const Slideshow& slideshow) {
    if (const std::optional<double> seconds = described_seconds(slideshow))
        check_length(slideshow.destination, *seconds);
}

void check_destination(const SlideshowPlan& plan) { check_length(plan.slideshow().destination, plan.seconds()); }

}  // namespace vistaloom

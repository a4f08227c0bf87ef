// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vistaloom {

// The most characters of a card's title, subtitle or ending.
inline constexpr std::size_t MAX_CARD_CHARACTERS = 100;
// A card's hold, in seconds.
inline constexpr double MIN_CARD_SECONDS = 1.0;
inline constexpr double MAX_CARD_SECONDS = 15.0;
inline constexpr double DEFAULT_CARD_SECONDS = 3.0;

// A slide of words the video opens or ends with, over a darkened, blurred
// copy of the cover (the opening) or of the last slide (the ending),
// joined to the slides by the transitions as they are joined.
enum class CardKind { opening, ending };

// "opening", "ending": as the plan names them.
constexpr std::string_view name_of(CardKind kind) { return kind == CardKind::ending ? "ending" : "opening"; }

// The video's title and end cards ("タイトル:", "サブタイトル:",
// "エンディング:", --title, --subtitle, --ending, --card-seconds). Without
// words, no card: the video as it has always been.
struct Cards {
    std::string title;
    // Under the title; with subtitle_from_dates, the range of the days the
    // photos were taken instead (shooting_days_text), none when no photo
    // has a date.
    std::string subtitle;
    bool subtitle_from_dates = false;
    std::string ending;  // the ending card's words ("おわり")
    double seconds = DEFAULT_CARD_SECONDS;  // each card's hold
    friend bool operator==(const Cards&, const Cards&) = default;

    // Whether the video may open with a card: a title or a subtitle asked
    // for (one from the dates only once the photos tell it).
    bool asks_for_opening() const { return !title.empty() || subtitle_from_dates || !subtitle.empty(); }
};

}  // namespace vistaloom

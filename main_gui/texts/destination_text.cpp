// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts/destination_text.h"

#include <cmath>

#include <vistaloom/slideshow_plan.h>

namespace vistaloom {

// Words a destination, a file size and a length limit for the window, and searches for a slide
// time that meets the limit. too_long_text takes its name from destination_text, while the search
// asks described_seconds and fits_length and makes no text. Nothing is kept between calls.
QString destination_text(Destination destination) {
    switch (destination) {
    case Destination::instagram: return QStringLiteral("Instagram リール");
    case Destination::tiktok: return QStringLiteral("TikTok");
    case Destination::youtube_shorts: return QStringLiteral("YouTube ショート");
    case Destination::x: return QStringLiteral("X");
    case Destination::line: return QStringLiteral("LINE");
    case Destination::small: return QStringLiteral("メッセージ用（16 MB以下）");
    case Destination::standard: break;
    }
    return QStringLiteral("標準");
}

QString size_text(std::int64_t bytes) {
    // Decimal megabytes: 2,500,000 bytes show as 約 2.5 MB and 14,200,000 as 約 14 MB.
    const double megabytes = static_cast<double>(bytes) / 1e6;
    // Whole megabytes from ten on; below, one decimal says more.
    const int decimals = megabytes >= 10 ? 0 : 1;
    return QStringLiteral("約 %1 MB").arg(megabytes, 0, 'f', decimals);
}

QString too_long_text(Destination destination, double seconds) {
    return QStringLiteral("「%1」に書き出せる動画は %2 秒までです。\nこの動画は %3 秒あります。")
        .arg(destination_text(destination))
        .arg(limits_of(destination).longest_seconds.value_or(0))
        // Whole seconds as such ("150"), a fraction with its decimals ("150.5").
        .arg(QString::number(seconds, 'g', 6));
}

std::optional<int> fitting_seconds_per_slide(const Slideshow& slideshow) {
    Slideshow shorter = slideshow;
    // Longest first, so the first value that fits is also the largest.
    for (int seconds = 15; seconds >= 1; --seconds) {
        shorter.seconds_per_slide = seconds;
        const std::optional<double> length = described_seconds(shorter);
        // A length that cannot be told ends the search at once, without trying shorter times.
        if (!length) return std::nullopt;
        if (fits_length(slideshow.destination, *length)) return seconds;
    }
    return std::nullopt;
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/clear_slides.h"

#include <numeric>
#include <vector>

#include "document/slideshow_document.h"
#include "texts/window_texts.h"

namespace vistaloom {
namespace {

std::vector<int> every_row(const SlideshowDocument& document) {
    std::vector<int> rows(static_cast<std::size_t>(document.slide_count()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

}  // namespace

ClearSlides::ClearSlides(SlideshowDocument& document)
    : RemoveSlides(document, every_row(document), texts::clear_step()) {}

}  // namespace vistaloom

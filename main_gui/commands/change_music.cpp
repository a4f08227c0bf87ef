// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/change_music.h"

#include "document/slideshow_document.h"

namespace vistaloom {

ChangeMusic::ChangeMusic(SlideshowDocument& document, std::string path)
    : SlideshowCommand(document, QStringLiteral("音楽")),
      before_(document.slideshow().music.path),
      after_(std::move(path)) {}

void ChangeMusic::apply() { document().set_music(after_); }

void ChangeMusic::revert() { document().set_music(before_); }

}  // namespace vistaloom

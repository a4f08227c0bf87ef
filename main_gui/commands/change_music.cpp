// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/change_music.h"

#include "document/slideshow_document.h"

namespace vistaloom {

ChangeMusic::ChangeMusic(SlideshowDocument& document, std::vector<std::string> songs, const QString& step_name)
    : SlideshowCommand(document, step_name), before_(document.slideshow().music.songs), after_(std::move(songs)) {}

void ChangeMusic::apply() { document().set_songs(after_); }

void ChangeMusic::revert() { document().set_songs(before_); }

}  // namespace vistaloom

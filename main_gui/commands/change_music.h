// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "commands/slideshow_command.h"

namespace vistaloom {

// "音楽": the music's file chosen or taken away (empty). Its fade, its
// start and the timing boxes stay as they were chosen.
class ChangeMusic : public SlideshowCommand {
public:
    ChangeMusic(SlideshowDocument& document, std::string path);

    bool changes() const { return before_ != after_; }

protected:
    void apply() override;
    void revert() override;

private:
    std::string before_;
    std::string after_;
};

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "commands/slideshow_command.h"

namespace vistaloom {

// The music's songs changed: one added, taken away or moved, each its own
// step named for what it did ("音楽を追加", "音楽を削除", "曲順"). The
// fade, the start and the timing boxes stay as they were chosen.
class ChangeMusic : public SlideshowCommand {
public:
    ChangeMusic(SlideshowDocument& document, std::vector<std::string> songs, const QString& step_name);

    bool changes() const { return before_ != after_; }

protected:
    void apply() override;
    void revert() override;

private:
    std::vector<std::string> before_;
    std::vector<std::string> after_;
};

}  // namespace vistaloom

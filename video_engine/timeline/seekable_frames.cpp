// SPDX-License-Identifier: GPL-2.0-or-later
#include "seekable_frames.h"

#include <array>
#include <stdexcept>
#include <variant>

namespace vistaloom {

SeekableFrames::SeekableFrames(const Timeline& timeline, RecipeMaker maker, std::size_t kept)
    : timeline_(timeline), maker_(std::move(maker)), kept_(std::max<std::size_t>(kept, 3)) {}

FramePtr SeekableFrames::frame(std::size_t entry) {
    return recipe_frame(timeline_.entries.at(entry));
}

FramePtr SeekableFrames::recipe_frame(std::size_t recipe) {
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
        if (it->first == recipe) {
            recent_.splice(recent_.begin(), recent_, it);
            return recent_.front().second;
        }
    }
    const FrameRecipe& how = timeline_.recipes.at(recipe);
    FramePtr made;
    if (const auto* transition = std::get_if<TransitionRecipe>(&how)) {
        // A transition's inputs come before it in the table, so this ends.
        const std::array<FramePtr, 2> inputs = {recipe_frame(transition->outgoing),
                                                recipe_frame(transition->incoming)};
        made = maker_(how, inputs);
    } else {
        made = maker_(how, {});
    }
    recent_.emplace_front(recipe, made);
    if (recent_.size() > kept_) recent_.pop_back();
    return made;
}

}  // namespace vistaloom

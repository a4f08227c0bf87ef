// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_slides.h"

#include <algorithm>
#include <memory>
#include <variant>

#include <vistaloom/clip_types.h>
#include "clip_reader.h"
#include "open_clips.h"
#include "pixel_copy.h"
#include "text_overlay.h"

namespace vistaloom {

ClipPicture clip_picture(ResizeMode mode, CanvasSize canvas) {
    return {mode == ResizeMode::fill ? ClipPicture::Shape::fill : ClipPicture::Shape::fit, canvas.width,
            canvas.height};
}

LoadedClip load_clip(const std::string& path, std::optional<double> slide_seconds, ResizeMode mode,
                     CanvasSize canvas) {
    ClipReader reader(path, clip_picture(mode, canvas));
    LoadedClip clip;
    clip.first.frame = reader.picture_at(0);
    clip.first.window = {0, 0, static_cast<double>(reader.info().width),
                         static_cast<double>(reader.info().height)};
    clip.cut = reader.info().seconds > MAX_CLIP_SECONDS;
    clip.has_sound = reader.info().has_sound;
    clip.seconds = std::min(reader.info().seconds, MAX_CLIP_SECONDS);
    if (slide_seconds && *slide_seconds > 0) clip.seconds = std::min(clip.seconds, *slide_seconds);
    return clip;
}

RecipeMaker with_clips(RecipeMaker pictures, const std::vector<ClipRun>& clips,
                       std::vector<FramePtr> first_pictures, std::vector<PictureText> texts,
                       ResizeMode mode, CanvasSize canvas, int fps) {
    const bool any = std::any_of(clips.begin(), clips.end(), [](const ClipRun& c) { return !c.path.empty(); });
    if (!any) return pictures;
    std::vector<OpenClips::Clip> opened;
    std::vector<bool> moving;
    for (const ClipRun& clip : clips) {
        // Its moments are whole frames of the video, and its run ends the
        // playing forward.
        opened.push_back({clip.path, {fps, static_cast<double>(clip.frames) / fps}, clip.bytes});
        moving.push_back(!clip.path.empty());
    }
    texts.resize(clips.size());
    first_pictures.resize(clips.size());
    std::vector<bool> before_still;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        before_still.push_back(clips[i].before_still);
        // The plan fitted the photo, not its video's first picture.
        if (clips[i].before_still) first_pictures[i] = nullptr;
    }
    auto open = std::make_shared<OpenClips>(std::move(opened), clip_picture(mode, canvas));
    return [pictures = std::move(pictures), moving = std::move(moving), before_still = std::move(before_still),
            first_pictures = std::move(first_pictures), texts = std::move(texts), open,
            fps](const FrameRecipe& recipe, std::span<const FramePtr> inputs) -> FramePtr {
        if (const auto* shot = std::get_if<ShotRecipe>(&recipe)) {
            const auto image = static_cast<std::size_t>(shot->image);
            if (image < moving.size() && moving[image] && (shot->motion || !before_still[image])) {
                FramePtr picture = shot->moment == 0 && first_pictures[image]
                                       ? first_pictures[image]
                                       : open->picture_at(image, static_cast<double>(shot->moment) / fps);
                const PictureText& text = texts[image];
                if (!text || text->empty()) return picture;
                RgbImage pixels = copy_pixels(picture->view());
                draw_text_images(pixels, *text);
                return make_frame(std::move(pixels));
            }
        }
        return pictures(recipe, inputs);
    };
}

}  // namespace vistaloom

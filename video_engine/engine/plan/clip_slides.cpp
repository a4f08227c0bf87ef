// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_slides.h"

#include <algorithm>
#include <memory>
#include <variant>

#include <vistaloom/clip_types.h>
#include <vistaloom/frame_rate.h>
#include "clip_reader.h"
#include "open_clips.h"
#include "pixel_copy.h"
#include "text_overlay.h"

namespace vistaloom {

ClipPicture clip_picture(ResizeMode mode, CanvasSize canvas) {
    return {mode == ResizeMode::fill ? ClipPicture::Shape::fill : ClipPicture::Shape::fit, canvas.width,
            canvas.height};
}

namespace {

// The part of a clip of `length` seconds that `slide` plays, from its in
// point, at least one frame of it.
void trim(PlannedClip& clip, const Slide& slide, double length) {
    const double frame = 1.0 / VIDEO_FPS;
    clip.in = std::clamp(slide.clip_in.value_or(0), 0.0, std::max(0.0, length - frame));
    const double end = slide.clip_out ? std::min(*slide.clip_out, length) : length;
    clip.cut = end - clip.in > MAX_CLIP_SECONDS;
    clip.seconds = std::max(frame, std::min(end - clip.in, MAX_CLIP_SECONDS));
}

}  // namespace

LoadedClip load_clip(const Slide& slide, ResizeMode mode, CanvasSize canvas) {
    ClipReader reader(slide.path, clip_picture(mode, canvas));
    LoadedClip loaded;
    PlannedClip& clip = loaded.clip;
    clip.has_sound = reader.info().has_sound;
    clip.first_frame_seconds = reader.info().first_frame_seconds;
    if (slide.trimmed()) {
        trim(clip, slide, reader.info().seconds);
    } else {
        clip.cut = reader.info().seconds > MAX_CLIP_SECONDS;
        clip.seconds = std::min(reader.info().seconds, MAX_CLIP_SECONDS);
    }
    const std::optional<double>& slide_seconds = slide.seconds;
    if (slide_seconds && *slide_seconds > 0) clip.seconds = std::min(clip.seconds, *slide_seconds);
    loaded.first.frame = reader.picture_at(clip.in);
    loaded.first.window = {0, 0, static_cast<double>(reader.info().width),
                           static_cast<double>(reader.info().height)};
    return loaded;
}

RecipeMaker with_clips(RecipeMaker pictures, std::vector<ClipRun> clips, ResizeMode mode, CanvasSize canvas) {
    const bool any = std::any_of(clips.begin(), clips.end(), [](const ClipRun& c) { return !c.path.empty(); });
    if (!any) return pictures;
    std::vector<OpenClips::Clip> opened;
    for (const ClipRun& clip : clips) {
        // Its moments are whole frames of the video, and its run ends the
        // playing forward.
        opened.push_back(
            {clip.path, {VIDEO_FPS, clip.from + static_cast<double>(clip.frames) / VIDEO_FPS, clip.from}, clip.bytes});
    }
    auto open = std::make_shared<OpenClips>(std::move(opened), clip_picture(mode, canvas));
    return [pictures = std::move(pictures), clips = std::move(clips), open](
               const FrameRecipe& recipe, std::span<const FramePtr> inputs) -> FramePtr {
        if (const auto* shot = std::get_if<ShotRecipe>(&recipe)) {
            const auto image = static_cast<std::size_t>(shot->image);
            const ClipRun* clip = image < clips.size() ? &clips[image] : nullptr;
            if (clip && !clip->path.empty() && (shot->motion || !clip->before_still)) {
                FramePtr picture = shot->moment == 0 && clip->first_picture
                                       ? clip->first_picture
                                       : open->picture_at(image, clip->from + static_cast<double>(shot->moment) / VIDEO_FPS);
                if (!clip->text || clip->text->empty()) return picture;
                RgbImage pixels = copy_pixels(picture->view());
                draw_text_images(pixels, *clip->text);
                return make_frame(std::move(pixels));
            }
        }
        return pictures(recipe, inputs);
    };
}

}  // namespace vistaloom

#include "engine_error.h"
#include "video_engine.h"

namespace vistaloom {

}  // namespace vistaloom
#include "render_options.h"
namespace vistaloom {

std::string VideoEngine::create_video(const std::vector<std::string>& image_paths,
                                      const std::string& audio_path,
                                      const std::string& output_path, double duration_per_img,
                                      int transition_interval, const std::string& mode,
                                      const std::string& fade_audio, ProgressSink* logger) const {
    return create_video(image_paths, audio_path, output_path, duration_per_img,
                        transition_interval, mode, fade_audio, logger, RenderOptions{});
}

std::string VideoEngine::create_video(const std::vector<std::string>&, const std::string&,
                                      const std::string& output_path, double, int,
                                      const std::string&, const std::string&, ProgressSink*,
                                      const RenderOptions&) const {
    throw EngineError(output_path + ": video writing is not built yet");
}

}  // namespace vistaloom

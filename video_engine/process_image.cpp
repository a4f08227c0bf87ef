#include "engine_error.h"
#include "video_engine.h"

namespace vistaloom {

FramePtr VideoEngine::process_image(const std::string& image_path, const std::string&) const {
    throw EngineError(image_path + ": image fitting is not built yet");
}

}  // namespace vistaloom

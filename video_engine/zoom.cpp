#include "zoom.h"

#include "engine_error.h"
#include "video_engine.h"

namespace vistaloom {

FramePtr VideoEngine::_apply_zoom(const FramePtr&, double) const {
    throw EngineError("zoom is not built yet");
}

FrameSequence VideoEngine::_make_frames(const FramePtr&, double, const std::string&) const {
    throw EngineError("zoom is not built yet");
}

}  // namespace vistaloom

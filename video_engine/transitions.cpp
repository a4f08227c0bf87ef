/*
 * Both members ignore their arguments and end by throwing EngineError, so a caller gets an
 * exception and no frame or sequence comes back.
 */
#include "transitions.h"

#include "engine_error.h"
#include "video_engine.h"

namespace vistaloom {

FramePtr VideoEngine::_blend(const Frame&, const Frame&, double) const {
    throw EngineError("transitions are not built yet");
}

FrameSequence VideoEngine::_transition_frames(const FramePtr&, const FramePtr&, const std::string&,
                                              int) const {
    throw EngineError("transitions are not built yet");
}

}  // namespace vistaloom

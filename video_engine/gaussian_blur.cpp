#include "gaussian_blur.h"

#include "engine_error.h"

namespace vistaloom {

RgbImage gaussian_blur(ImageView, double) { throw EngineError("blur is not built yet"); }

}  // namespace vistaloom

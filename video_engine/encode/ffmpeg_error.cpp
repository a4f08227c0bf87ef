// SPDX-License-Identifier: GPL-2.0-or-later
#include "ffmpeg_error.h"

extern "C" {
#include <libavutil/error.h>
}

#include <vistaloom/engine_error.h>

namespace vistaloom {

std::string av_error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void throw_ffmpeg_error(const std::string& name, const std::string& what, int code) {
    throw EngineError(name + ": " + what + " (" + av_error_text(code) + ")");
}

}  // namespace vistaloom

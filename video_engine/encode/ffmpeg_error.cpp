// SPDX-License-Identifier: GPL-2.0-or-later
#include "ffmpeg_error.h"

#include <mutex>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <vistaloom/engine_error.h>
#include "system_error_kind.h"

namespace vistaloom {

void quiet_ffmpeg_log() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
    });
}

std::string av_error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void throw_ffmpeg_error(ErrorKind kind, const std::string& name, const std::string& what, int code,
                        SourceLocation where) {
    // AVERROR(e) is -e: the system's errors keep their number.
    throw EngineError(kind_of_system_error(-code, kind), name,
                      what + " (" + av_error_text(code) + ")", where);
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace vistaloom {

// FFmpeg's text for an AVERROR code.
std::string av_error_text(int code);

// Throws EngineError("{name}: {what} ({FFmpeg's reason})"), the form of every
// failure of an FFmpeg call: the file involved, what could not be done, and
// why.
[[noreturn]] void throw_ffmpeg_error(const std::string& name, const std::string& what, int code);

}  // namespace vistaloom

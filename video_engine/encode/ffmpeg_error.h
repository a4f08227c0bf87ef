// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include <vistaloom/engine_error.h>
#include <vistaloom/source_location.h>

namespace vistaloom {

// FFmpeg's text for an AVERROR code.
std::string av_error_text(int code);

// Keeps FFmpeg's log to its errors, for the whole program: its chatter
// (encoder statistics, muxer notes, damage met in a clip) would only garble
// a progress line, and the engine reports its failures itself.
void quiet_ffmpeg_log();

// Throws EngineError("{name}: {what} ({FFmpeg's reason})"), the form of every
// failure of an FFmpeg call: the file involved, what could not be done, and
// why. Its kind is `kind`, the step's, unless the code says that memory or
// the disk ran out.
[[noreturn]] void throw_ffmpeg_error(ErrorKind kind, const std::string& name, const std::string& what,
                                     int code,
                                     SourceLocation where = SourceLocation::current());

}  // namespace vistaloom

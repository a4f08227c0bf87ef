// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "ffmpeg_ptr.h"

// Options handed to FFmpeg, and the form in which paths reach it.
namespace vistaloom {

// FFmpeg takes every path as a URL, in which a leading "name:" picks a
// protocol: a file called "a:b.mp3" would be looked for with a protocol "a".
// With "file:" in front any path is a plain file name (the file protocol
// takes the prefix off again).
std::string file_url(const std::filesystem::path& path);

// The value of the option "protocol_whitelist" for everything the engine
// has FFmpeg open: the file itself, and any other file FFmpeg would open on
// its own from it (a playlist's entries, the MP4 muxer's second pass) stay
// on the file protocol, so no address, pipe or device is ever reached.
inline constexpr const char* FILES_ONLY = "file";

// A dictionary of options. Throws EngineError naming `name` when an entry
// cannot be set.
DictionaryPtr make_options(const std::string& name,
                           std::initializer_list<std::pair<const char*, const char*>> entries);

// Calls `call` with the address of the options' dictionary, the way FFmpeg
// takes options, keeps what it leaves there and returns its result.
template <typename Call>
int with_options(DictionaryPtr& options, Call&& call) {
    AVDictionary* raw = options.release();
    const int result = call(&raw);
    options.reset(raw);
    return result;
}

// FFmpeg leaves in the dictionary the options a call did not take, without
// failing. Throws EngineError naming `name` ("{who} does not take the
// option ...") when any is left, so a setting never goes missing unnoticed.
void check_options_taken(const std::string& name, const std::string& who,
                         const DictionaryPtr& left);

}  // namespace vistaloom

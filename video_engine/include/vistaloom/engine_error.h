// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include <vistaloom/source_location.h>

namespace vistaloom {

// What went wrong, told by what the user can do about it: the window says
// each kind in a sentence of its own, naming the file.
enum class ErrorKind {
    image_missing,        // no file at the image's path (moved or deleted)
    image_unreadable,     // the file is there but cannot be read
    image_unsupported,    // not an image, or a format that is not read
    image_undecodable,    // a format that is read, but the data is cut or damaged
    image_too_large,      // more pixels than can be loaded
    image_extreme_shape,  // too wide or too tall to fit or to fill the canvas
    output_not_writable,  // the video (or its folder) cannot be made, written or replaced
    disk_full,            // no room left where the video is written
    music_unusable,       // the music cannot be decoded or put under the video
    too_long_for_destination,  // longer than the place it is made for takes (TooLongForDestination)
    out_of_memory,
    out_of_threads,       // the system refused a new thread
    cancelled,            // stopped on request: not a failure
    internal,             // a fault of the program itself
};

// Every failure of the engine: its kind, the file it concerns, and a message
// in English that names that file and says why (what the CLI prints).
class EngineError : public std::runtime_error {
public:
    // A failure concerning `file`: the message is "{file}: {reason}".
    EngineError(ErrorKind kind, std::string file, const std::string& reason,
                SourceLocation where = SourceLocation::current())
        : std::runtime_error(file.empty() ? reason : file + ": " + reason),
          kind_(kind), file_(std::move(file)), where_(where) {}
    // A failure concerning no file in particular: the message as it is.
    EngineError(ErrorKind kind, const std::string& message,
                SourceLocation where = SourceLocation::current())
        : std::runtime_error(message), kind_(kind), where_(where) {}
    // An internal failure concerning no file.
    explicit EngineError(const std::string& message,
                         SourceLocation where = SourceLocation::current())
        : EngineError(ErrorKind::internal, message, where) {}

    ErrorKind kind() const noexcept { return kind_; }
    // The file as the engine was given it; empty when the failure concerns none.
    const std::string& file() const noexcept { return file_; }
    // Where in the program the failure was raised.
    const SourceLocation& where() const noexcept { return where_; }

private:
    ErrorKind kind_;
    std::string file_;
    SourceLocation where_;
};

// A generation stopped on request through RenderOptions::cancel.
class RenderCancelled : public EngineError {
public:
    explicit RenderCancelled(SourceLocation where = SourceLocation::current())
        : EngineError(ErrorKind::cancelled, "the video generation was cancelled", where) {}
};

}  // namespace vistaloom

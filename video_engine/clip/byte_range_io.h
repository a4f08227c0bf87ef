// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern "C" {
#include <libavformat/avio.h>
}

namespace vistaloom {

// A part of a file that holds a clip: the video a phone appends to a photo.
// A length of 0 means the whole file from the offset on.
struct ClipBytes {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool whole_file() const { return offset == 0 && length == 0; }
    friend bool operator==(const ClipBytes&, const ClipBytes&) = default;
};

// FFmpeg's reading of one byte range of a file, as if it were a file of its
// own: reads and seeks never leave the range, and the range is checked
// against the file's size when it opens, so a stated offset or length past
// the file's end reads nothing that is not there.
class ByteRangeIo {
public:
    // Throws EngineError naming `path` when the file cannot be opened or
    // the range does not lie within it.
    ByteRangeIo(const std::string& path, ClipBytes bytes);
    ~ByteRangeIo();
    ByteRangeIo(const ByteRangeIo&) = delete;
    ByteRangeIo& operator=(const ByteRangeIo&) = delete;

    // The context to set as a demuxer's pb (with AVFMT_FLAG_CUSTOM_IO);
    // it must be closed before this object goes.
    AVIOContext* context() const { return context_.get(); }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct ContextDeleter {
        void operator()(AVIOContext* context) const;
    };
    static int read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint64_t start_ = 0;
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;  // within the range
    std::unique_ptr<AVIOContext, ContextDeleter> context_;
};

}  // namespace vistaloom

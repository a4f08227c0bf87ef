// SPDX-License-Identifier: GPL-2.0-or-later
#include "byte_range_io.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <vistaloom/engine_error.h>

namespace vistaloom {
namespace {

// Presents one stretch of a file to FFmpeg as a complete stream. The constructor checks the range,
// opens the file and gives FFmpeg the two static callbacks, with the object itself as their opaque
// pointer. seek only moves position_, counted from the start of the range, and read adds start_ to
// it to find the place in the file.
constexpr int BUFFER_BYTES = 64 * 1024;

}  // namespace

void ByteRangeIo::ContextDeleter::operator()(AVIOContext* context) const {
    // The buffer may have been replaced by FFmpeg; the context owns it.
    av_freep(&context->buffer);
    // Frees the context alone, so the buffer has to go first, while the context still leads to it.
    avio_context_free(&context);
}

ByteRangeIo::ByteRangeIo(const std::string& path, ClipBytes bytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw EngineError(ErrorKind::image_unreadable, path, "cannot read the size of the file");
    // The offset is tested first so that the subtraction cannot wrap, and offset + length, which
    // could overflow, is never formed. With a size of 1000 and an offset of 900, a length of 100
    // passes and 101 throws.
    if (bytes.offset > size || (bytes.length > 0 && bytes.length > size - bytes.offset))
        throw EngineError(ErrorKind::image_undecodable, path, "the video's bytes lie past the file's end");
    start_ = bytes.offset;
    length_ = bytes.length > 0 ? bytes.length : size - bytes.offset;
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) throw EngineError(ErrorKind::image_unreadable, path, "cannot open the file");
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(BUFFER_BYTES));
    if (!buffer) throw EngineError(ErrorKind::out_of_memory, path, "out of memory for the clip's reader");
    context_.reset(avio_alloc_context(buffer, BUFFER_BYTES, 0, this, &ByteRangeIo::read, nullptr,
                                      &ByteRangeIo::seek));
    if (!context_) {
        // No context took the buffer over, so it must be freed here.
        av_free(buffer);
        throw EngineError(ErrorKind::out_of_memory, path, "out of memory for the clip's reader");
    }
}

ByteRangeIo::~ByteRangeIo() = default;

int ByteRangeIo::read(void* opaque, std::uint8_t* buffer, int size) {
    auto& io = *static_cast<ByteRangeIo*>(opaque);
    const std::uint64_t left = io.length_ - io.position_;
    if (left == 0 || size <= 0) return AVERROR_EOF;
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(size)));
    if (std::fseek(io.file_.get(), static_cast<long>(io.start_ + io.position_), SEEK_SET) != 0)
        return AVERROR(EIO);
    const std::size_t got = std::fread(buffer, 1, wanted, io.file_.get());
    if (got == 0) return std::ferror(io.file_.get()) ? AVERROR(EIO) : AVERROR_EOF;
    io.position_ += got;
    return static_cast<int>(got);
}

std::int64_t ByteRangeIo::seek(void* opaque, std::int64_t offset, int whence) {
    auto& io = *static_cast<ByteRangeIo*>(opaque);
    const auto length = static_cast<std::int64_t>(io.length_);
    // A question about the size, answered with the range's length and without moving.
    if (whence & AVSEEK_SIZE) return length;
    std::int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: break;
    case SEEK_CUR: target += static_cast<std::int64_t>(io.position_); break;
    case SEEK_END: target += length; break;
    default: return AVERROR(EINVAL);
    }
    // A target equal to the length is allowed; the next read there reports the end.
    if (target < 0 || target > length) return AVERROR(EINVAL);
    io.position_ = static_cast<std::uint64_t>(target);
    return target;
}

}  // namespace vistaloom

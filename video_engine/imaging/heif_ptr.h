// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include <libheif/heif.h>

namespace vistaloom {

// Owning pointers for libheif objects: each deleter calls the library's own
// release function, so no libheif object is ever released by hand.
struct HeifDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image* image) const { heif_image_release(image); }
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
    void operator()(heif_encoding_options* options) const { heif_encoding_options_free(options); }
};

template <typename T>
using HeifPtr = std::unique_ptr<T, HeifDeleter>;

}  // namespace vistaloom

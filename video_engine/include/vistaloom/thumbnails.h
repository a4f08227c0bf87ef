#pragma once

namespace vistaloom {

// Raises Qt's decoding memory limit (128 MB by default, too little for an
// ordinary 48-megapixel photo) so that every image the engine accepts can
// be read, also by readers of the window's own (thumbnails). Safe to call
// from any thread, any number of times.
void allow_large_images();

}  // namespace vistaloom

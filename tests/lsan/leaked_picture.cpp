// SPDX-License-Identifier: GPL-2.0-or-later
// Leaks a picture the way a fault in the engine would: a frame's QImage
// (the engine's frame_image), copied, whose storage is given back without the
// picture being destroyed. Under LeakSanitizer with the project's
// suppressions the leak must be reported: they spare the libraries' own
// keep-until-exit allocations, never a picture.
#include <memory>

#include <vistaloom/frame.h>
#include <vistaloom/frame_image.h>

int main() {
    const vistaloom::FramePtr frame = vistaloom::make_frame(vistaloom::RgbImage::filled(64, 48, 128));
    std::allocator<QImage> storage;
    QImage* picture = storage.allocate(1);
    std::construct_at(picture, vistaloom::frame_image(*frame).copy());
    storage.deallocate(picture, 1);  // never destroyed: its pixels are lost
    return 0;
}

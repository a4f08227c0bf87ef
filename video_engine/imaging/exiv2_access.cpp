// SPDX-License-Identifier: GPL-2.0-or-later
#include "exiv2_access.h"

// exiv2 0.27 still hands its objects out in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace vistaloom {

std::unique_lock<std::mutex> exiv2_access() {
    static std::mutex lock;
    std::unique_lock held(lock);
    static const bool ready = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);
        Exiv2::XmpProperties::registerNs("http://ns.google.com/photos/1.0/camera/", GOOGLE_CAMERA_PREFIX);
        Exiv2::XmpProperties::registerNs("http://ns.google.com/photos/1.0/container/", GOOGLE_CONTAINER_PREFIX);
        Exiv2::XmpProperties::registerNs("http://ns.google.com/photos/1.0/container/item/", GOOGLE_ITEM_PREFIX);
        return true;
    }();
    (void)ready;
    return held;
}

}  // namespace vistaloom

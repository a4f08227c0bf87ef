// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <mutex>

namespace vistaloom {

// exiv2, the reader of the photos' EXIF, XMP and maker notes, set up once
// (its warnings muted, its XMP toolkit started, HEIF files read, Google's
// photo namespaces known) and used under one lock: its XMP toolkit is not
// reentrant and the namespaces it knows are global. Hold the lock for
// every call into exiv2.
std::unique_lock<std::mutex> exiv2_access();

// The prefixes Google's namespaces are registered under. "Camera" (Motion
// Photo) and "GCamera" (the older Micro Video) are one namespace, so both
// read as keys of GOOGLE_CAMERA_PREFIX.
inline constexpr const char* GOOGLE_CAMERA_PREFIX = "GCamera";
inline constexpr const char* GOOGLE_CONTAINER_PREFIX = "Container";
inline constexpr const char* GOOGLE_ITEM_PREFIX = "Item";

}  // namespace vistaloom

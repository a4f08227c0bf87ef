// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <ostream>

#include <vistaloom/modes.h>

// The engine's enums print as their names in test messages and labels.
namespace vistaloom {

inline std::ostream& operator<<(std::ostream& out, ResizeMode mode) { return out << name_of(mode); }
inline std::ostream& operator<<(std::ostream& out, FadeMode mode) { return out << name_of(mode); }
inline std::ostream& operator<<(std::ostream& out, ZoomType zoom) { return out << name_of(zoom); }
inline std::ostream& operator<<(std::ostream& out, TransitionKind kind) {
    return out << name_of(kind);
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cerrno>
#include <system_error>

#include <vistaloom/engine_error.h>

namespace vistaloom {

// The kind of a failure caused by the system error `code` (an errno value):
// running out of memory or of room on the disk is told as such, whatever
// step met it, since that is what the user can mend; anything else keeps
// `otherwise`, the kind of the step. A file grown past what its file system
// takes (4 GB on FAT) counts as a full disk.
inline ErrorKind kind_of_system_error(int code, ErrorKind otherwise) {
    switch (code) {
    case ENOMEM: return ErrorKind::out_of_memory;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return ErrorKind::disk_full;
    default: return otherwise;
    }
}

inline ErrorKind kind_of_system_error(const std::error_code& code, ErrorKind otherwise) {
    const bool errno_value = code.category() == std::generic_category() ||
                             code.category() == std::system_category();
    return errno_value ? kind_of_system_error(code.value(), otherwise) : otherwise;
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include "link_target.h"

namespace vistaloom {
namespace {

// The kernel follows at most 40 links in a row.
constexpr int max_links = 40;

}  // namespace

std::filesystem::path follow_links(const std::filesystem::path& target, std::error_code& error) {
    error.clear();
    std::filesystem::path path = target;
    for (int hops = 0; hops < max_links; ++hops) {
        std::error_code not_a_link;
        if (!std::filesystem::is_symlink(path, not_a_link)) return path;
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error) return target;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return target;
}

}  // namespace vistaloom

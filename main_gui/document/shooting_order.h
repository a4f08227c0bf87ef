// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <QStringList>

namespace vistaloom {

// The rows of `paths` in the order their shots were taken (by the camera
// roll's sources of time; rows taken at the same second keep their order).
std::vector<int> shooting_order(const QStringList& paths);

}  // namespace vistaloom

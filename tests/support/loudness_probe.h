// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace vistaloom::test_support {

// A file's loudness as an independent meter reads it: the ffmpeg tool's
// ebur128 filter (BS.1770 integrated loudness and true peak) over its first
// sound stream, decoded as any player would. Throws std::runtime_error when
// ffmpeg cannot read it or says nothing of the kind.
struct ProbedLoudness {
    double integrated_lufs = 0;
    double true_peak_dbtp = 0;
};
ProbedLoudness probe_loudness(const std::string& path);

}  // namespace vistaloom::test_support

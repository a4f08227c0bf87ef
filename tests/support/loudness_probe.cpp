// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/loudness_probe.h"

#include <cstdio>
#include <memory>
#include <regex>
#include <stdexcept>

namespace vistaloom::test_support {

ProbedLoudness probe_loudness(const std::string& path) {
    // The path goes in single quotes, each of its own quotes closed and escaped.
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const std::string command = "ffmpeg -nostdin -nostats -hide_banner -i " + quoted +
                                " -map 0:a:0 -af ebur128=peak=true:framelog=verbose -f null - 2>&1";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot start ffmpeg");
    std::string output;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, got);
    // The summary at the end: "I: -14.0 LUFS" and, under "True peak:", "Peak: -1.2 dBFS".
    std::smatch integrated, peak;
    if (!std::regex_search(output, integrated, std::regex(R"(I:\s+(-?[0-9.]+|-inf) LUFS\s+Threshold)")) ||
        !std::regex_search(output, peak, std::regex(R"(True peak:\s+Peak:\s+(-?[0-9.]+|-inf) dBFS)")))
        throw std::runtime_error("ffmpeg measured no loudness of " + path + ":\n" + output);
    return {std::stod(integrated[1]), std::stod(peak[1])};
}

}  // namespace vistaloom::test_support

// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/loudness_probe.h"

#include <cstdio>
#include <memory>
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
    // The summary at the end: "Integrated loudness: I: -14.0 LUFS" and
    // "True peak: Peak: -1.2 dBFS".
    const auto number_after = [&](const std::string& section, const std::string& label) {
        const std::size_t at = output.rfind(section);
        const std::size_t value = at == std::string::npos ? at : output.find(label, at);
        if (value == std::string::npos)
            throw std::runtime_error("ffmpeg measured no loudness of " + path + ":\n" + output);
        return std::stod(output.substr(value + label.size()));
    };
    return {number_after("Integrated loudness:", "I:"), number_after("True peak:", "Peak:")};
}

}  // namespace vistaloom::test_support

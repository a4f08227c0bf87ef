// SPDX-License-Identifier: GPL-2.0-or-later
#include "destination_table.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include <vistaloom/slideshow.h>

namespace vistaloom {
namespace {

constexpr std::string_view HEADER =
    "name\tseconds\tmegabytes\tlandscape\tportrait\tfps\tsource\tlufs\tdbtp\tloudness source\ttop\tbottom\tleft\tright\tcovered";
constexpr std::size_t CELLS = 15;
// The frame the margins are given on; they leave at least half its width
// and half its height free, where the words go.
constexpr int MARGINS_WIDTH = 1080;
constexpr int MARGINS_HEIGHT = 1920;
constexpr std::string_view NO_LIMIT = "-";
constexpr std::int64_t BYTES_PER_MEGABYTE = 1'000'000;

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

class RowReader {
public:
    explicit RowReader(int line) : line_(line) {}

    [[noreturn]] void fail(const std::string& why) const {
        throw EngineError(ErrorKind::internal, "destinations table, line " +
                                                   std::to_string(line_) + ": " + why);
    }

    template <typename Number>
    Number number(std::string_view text, std::string_view column) const {
        Number value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) {
            fail(std::string(column) + " is not a number over 0: \"" + std::string(text) + "\"");
        }
        return value;
    }

    template <typename Number>
    std::optional<Number> limit(std::string_view text, std::string_view column) const {
        if (text == NO_LIMIT) return std::nullopt;
        return number<Number>(text, column);
    }

    // A margin in pixels: a whole number, 0 or more.
    int margin(std::string_view text, std::string_view column) const {
        int value = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0) {
            fail(std::string(column) + " is not a margin in pixels: \"" + std::string(text) + "\"");
        }
        return value;
    }

    std::optional<CanvasSize> bounds(std::string_view text, std::string_view column) const {
        if (text == NO_LIMIT) return std::nullopt;
        const std::vector<std::string_view> sides = split(text, 'x');
        if (sides.size() != 2) fail(std::string(column) + " is not WIDTHxHEIGHT: \"" + std::string(text) + "\"");
        const CanvasSize size{number<int>(sides[0], column), number<int>(sides[1], column)};
        if (size.width % 2 || size.height % 2) fail(std::string(column) + " must have even sides");
        return size;
    }

    // A level in dB of full scale: a number under 0.
    double decibels(std::string_view text, std::string_view column) const {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !(value < 0))
            fail(std::string(column) + " is not a level under 0: \"" + std::string(text) + "\"");
        return value;
    }

    // A loudness the program can bring sound to, or - for none.
    std::optional<double> loudness(std::string_view text, std::string_view column) const {
        if (text == NO_LIMIT) return std::nullopt;
        const double lufs = decibels(text, column);
        if (lufs < MIN_LOUDNESS_LUFS || lufs > MAX_LOUDNESS_LUFS)
            fail(std::string(column) + " must be a loudness the sound can be brought to");
        return lufs;
    }

private:
    int line_;
};

}  // namespace

DestinationTable parse_destination_table(std::string_view text) {
    DestinationTable table;
    std::array<bool, ALL_DESTINATIONS.size()> seen{};
    bool header_read = false;
    int line_number = 0;
    for (std::string_view line : split(text, '\n')) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const RowReader row(line_number);
        if (!header_read) {
            if (line != HEADER) row.fail("the header must read \"" + std::string(HEADER) + "\"");
            header_read = true;
            continue;
        }
        const std::vector<std::string_view> cells = split(line, '\t');
        if (cells.size() != CELLS) row.fail("a row has " + std::to_string(CELLS) + " cells separated by tabs");
        const std::optional<Destination> destination = parse_destination(cells[0]);
        if (!destination) row.fail("no destination is named \"" + std::string(cells[0]) + "\"");
        const auto index = static_cast<std::size_t>(*destination);
        if (seen[index]) row.fail("\"" + std::string(cells[0]) + "\" comes twice");
        seen[index] = true;
        DestinationLimits& limits = table[index];
        limits.longest_seconds = row.limit<double>(cells[1], "seconds");
        if (const auto megabytes = row.limit<std::int64_t>(cells[2], "megabytes")) {
            limits.largest_bytes = *megabytes * BYTES_PER_MEGABYTE;
        }
        limits.landscape_bounds = row.bounds(cells[3], "landscape");
        limits.portrait_bounds = row.bounds(cells[4], "portrait");
        limits.highest_fps = row.number<int>(cells[5], "fps");
        if (cells[6].empty()) row.fail("every row names the source of its limits");
        limits.source = std::string(cells[6]);
        limits.loudness_lufs = row.loudness(cells[7], "lufs");
        limits.true_peak_dbtp = row.decibels(cells[8], "dbtp");
        if (cells[9].empty()) row.fail("every row names the source of its loudness");
        limits.loudness_source = std::string(cells[9]);
        // All four margins, or "-" for all four: the standard file's.
        const std::size_t unset = static_cast<std::size_t>(std::count(cells.begin() + 10, cells.begin() + 14, NO_LIMIT));
        if (unset != 0 && unset != 4) row.fail("the margins are four numbers, or - for all four");
        if (unset == 0) {
            limits.covered = {row.margin(cells[10], "top"), row.margin(cells[11], "bottom"),
                              row.margin(cells[12], "left"), row.margin(cells[13], "right")};
            const CoveredMargins& covered = limits.covered;
            if (2 * (covered.left + covered.right) > MARGINS_WIDTH ||
                2 * (covered.top + covered.bottom) > MARGINS_HEIGHT) {
                row.fail("the margins must leave half the frame free each way");
            }
        }
        if (cells[14].empty()) row.fail("every row names the source of its margins");
        limits.covered_source = std::string(cells[14]);
    }
    for (const Destination destination : ALL_DESTINATIONS) {
        if (!seen[static_cast<std::size_t>(destination)]) {
            throw EngineError(ErrorKind::internal, "destinations table: no row for \"" +
                                                       std::string(name_of(destination)) + "\"");
        }
    }
    return table;
}

}  // namespace vistaloom

#include "plan_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vistaloom::cli {
namespace {

void append_string(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;  // UTF-8 passes through
                }
        }
    }
    out += '"';
}

// Whole numbers without a fraction; others in the shortest form that reads
// back as the same double.
void append_number(std::string& out, double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void append_key(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

}  // namespace

std::string plan_json(const RenderPlan& plan) {
    std::string out = "{";
    append_key(out, "fps");
    out += std::to_string(plan.fps);
    out += ',';
    append_key(out, "width");
    out += std::to_string(plan.width);
    out += ',';
    append_key(out, "height");
    out += std::to_string(plan.height);
    out += ',';
    append_key(out, "seconds_per_image");
    append_number(out, plan.seconds_per_image);
    out += ',';
    append_key(out, "transition_interval");
    out += std::to_string(plan.transition_interval);
    out += ',';
    append_key(out, "resize");
    append_string(out, plan.resize);
    out += ',';
    append_key(out, "total_frames");
    out += std::to_string(plan.total_frames);
    out += ',';
    append_key(out, "images");
    out += '[';
    for (std::size_t i = 0; i < plan.images.size(); ++i) {
        if (i) out += ',';
        out += '{';
        append_key(out, "path");
        append_string(out, plan.images[i].path);
        out += ',';
        append_key(out, "zoom");
        append_string(out, plan.images[i].zoom);
        out += '}';
    }
    out += "],";
    append_key(out, "transition_pool");
    out += '[';
    for (std::size_t i = 0; i < plan.transition_pool.size(); ++i) {
        if (i) out += ',';
        append_string(out, plan.transition_pool[i]);
    }
    out += "],";
    append_key(out, "transitions");
    out += '[';
    for (std::size_t i = 0; i < plan.transitions.size(); ++i) {
        if (i) out += ',';
        out += '{';
        append_key(out, "boundary");
        out += std::to_string(plan.transitions[i].boundary);
        out += ',';
        append_key(out, "kind");
        append_string(out, plan.transitions[i].kind);
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace vistaloom::cli

// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes read as a project: a slideshow or a clean ProjectError out, never
// more than MAX_SLIDES slides or a cover outside them; and what is read,
// written and read again, writes the same text again.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <vistaloom/project_file.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path folder = "/fuzz/project";
    vistaloom::Project project;
    try {
        project = vistaloom::parse_project(bytes, "fuzz", folder);
    } catch (const vistaloom::ProjectError&) {
        // A clean refusal is a correct answer to damaged bytes.
        return 0;
    }
    const vistaloom::Slideshow& read = project.slideshow;
    if (read.slides.size() > vistaloom::MAX_SLIDES) throw std::logic_error("more slides than a slideshow holds");
    if (read.cover > 0 && read.cover >= read.slides.size()) throw std::logic_error("a cover outside the slides");
    std::string written;
    try {
        written = vistaloom::project_text(read, folder);
    } catch (const vistaloom::ProjectError&) {
        return 0;  // a path no line can hold
    }
    const vistaloom::Project again = vistaloom::parse_project(written, "written", folder);
    if (vistaloom::project_text(again.slideshow, folder) != written)
        throw std::logic_error("a project written twice differs");
    if (!again.notes.empty()) throw std::logic_error("a written project has settings it does not know");
    return 0;
}

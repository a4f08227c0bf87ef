// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace vistaloom::cli {

// One subcommand of vistaloom-cli. `run` gets the arguments after the
// command's name and returns the exit code; it throws UsageError for a bad
// command line and any other exception for a failure. `err` carries what a
// command shows while it works (progress), never its result.
struct Command {
    const char* name;
    const char* usage;  // the lines after "usage: ", one per form
    const char* help;   // what --help shows below the usage: the options, one a line
    int (*run)(std::span<const std::string> args, std::ostream& out, std::ostream& err);
};

int run_still(std::span<const std::string> args, std::ostream& out, std::ostream& err);
inline constexpr Command kStillCommand{
    "still",
    "vistaloom-cli still [--resize fit|fill] [--framing center|faces] [--caption TEXT] [--date-stamp]"
    " IMAGE OUTPUT.png",
    "Writes the fitted 1080 × 1920 frame of one image as a lossless PNG.\n"
    "\n"
    "  --resize fit|fill        fit: the whole image over a blurred copy of itself;\n"
    "                           fill: enlarged to cover the frame, then cropped (default fit)\n"
    "  --framing center|faces   center: the crop at the middle; faces: the crop placed to\n"
    "                           keep the faces in the picture (default center)\n"
    "  --caption TEXT           a caption over the picture, at most 200 characters, in up\n"
    "                           to three lines (a line break in TEXT starts a new one)\n"
    "  --date-stamp             the day the photo was taken (its EXIF date) at the top left;\n"
    "                           nothing for a photo without one\n"
    "  -h, --help               show this help\n",
    run_still};

int run_render(std::span<const std::string> args, std::ostream& out, std::ostream& err);
inline constexpr Command kRenderCommand{
    "render",
    "vistaloom-cli render [--seconds 1-15] [--transitions all|1|3|5|none] [--resize fit|fill]"
    " [--framing center|faces] [--cover N] [--seed N] [--plan FILE] [--frames DIR] [--music FILE]"
    " [--fade none|in|out|both] [--beat-sync] [--fit-music] [--quiet] -o OUTPUT.mp4 IMAGE...",
    "Makes the slideshow video of the images: 1080 × 1920, 24 fps, H.264 (AAC with music).\n"
    "\n"
    "  -o OUTPUT.mp4            the video to write; it appears only once complete\n"
    "  --seconds N              seconds each image is held, 1 to 15 (default 3)\n"
    "  --transitions WHICH      all or 1: a transition at every join; 3 or 5: at every\n"
    "                           third or fifth join; none: never (default all)\n"
    "  --resize fit|fill        fit: the whole image over a blurred copy of itself;\n"
    "                           fill: enlarged to cover the frame, then cropped (default fit)\n"
    "  --framing center|faces   center: crop and zoom at the middle; faces: the crop placed\n"
    "                           to keep the faces, the zoom grown around them (default center)\n"
    "  --cover N                the image (1-based) that opens the video (default 1)\n"
    "  --seed N                 repeat the random choices of an earlier run\n"
    "  --plan FILE              write the random choices as JSON\n"
    "  --frames DIR             write every frame as a PNG instead of the video\n"
    "                           (not with -o, --music or --fade)\n"
    "  --music FILE             music under the video, cut to its length\n"
    "  --fade none|in|out|both  which ends of the music fade (needs --music; default none)\n"
    "  --beat-sync              change pictures on the music's beats, each held the number\n"
    "                           of beats closest to --seconds (needs --music)\n"
    "  --fit-music              choose the seconds per image so that the video ends with\n"
    "                           the music, 1 to 15 each (needs --music)\n"
    "  --quiet                  no progress line on stderr\n"
    "  -h, --help               show this help\n",
    run_render};

}  // namespace vistaloom::cli

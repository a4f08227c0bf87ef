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

// The options of a caption's look, in the help of both commands that take
// them (a macro, so that it joins the literals around it).
#define VISTALOOM_CAPTION_STYLE_HELP \
    "  --caption-position POS   where the caption's lines stand in the part of the frame\n" \
    "                           the apps leave free: bottom, middle or top (default bottom)\n" \
    "  --caption-size SIZE      small (4.5 % of the frame's short side), medium (6 %) or\n" \
    "                           large (8 %) (default medium)\n" \
    "  --caption-look LOOK      shadow: white over a dark outline and a soft shadow;\n" \
    "                           outline: a thick dark outline alone; band: over a\n" \
    "                           translucent dark band behind each line (default shadow)\n" \
    "  --caption-font FONT      gothic (Noto Sans CJK JP) or mincho (Noto Serif CJK JP)\n" \
    "                           (default gothic)\n" \
    "  --caption-direction DIR  horizontal, or vertical: top to bottom, the lines from\n" \
    "                           right to left, at the right of the free part (default\n" \
    "                           horizontal)\n"

int run_still(std::span<const std::string> args, std::ostream& out, std::ostream& err);
inline constexpr Command kStillCommand{
    "still",
    "vistaloom-cli still [--aspect 9:16|4:5|1:1|16:9] [--resize fit|fill] [--framing center|faces]"
    " [--caption TEXT] [--caption-position bottom|middle|top] [--caption-size small|medium|large]"
    " [--caption-look shadow|outline|band] [--caption-font gothic|mincho]"
    " [--caption-direction horizontal|vertical] [--date-stamp] IMAGE OUTPUT.png",
    "Writes the fitted frame of one image as a lossless PNG, 1080 × 1920 unless --aspect.\n"
    "\n"
    "  --aspect SHAPE           the frame's shape: 9:16 (1080 × 1920), 4:5 (1080 × 1350),\n"
    "                           1:1 (1080 × 1080) or 16:9 (1920 × 1080) (default 9:16)\n"
    "  --resize fit|fill        fit: the whole image over a blurred copy of itself;\n"
    "                           fill: enlarged to cover the frame, then cropped (default fit)\n"
    "  --framing center|faces   center: the crop at the middle; faces: the crop placed to\n"
    "                           keep the faces in the picture (default center)\n"
    "  --caption TEXT           a caption over the picture, at most 200 characters, in up\n"
    "                           to three lines (a line break in TEXT starts a new one)\n"
    VISTALOOM_CAPTION_STYLE_HELP
    "  --date-stamp             the day the photo was taken (its EXIF date) at the top left;\n"
    "                           nothing for a photo without one\n"
    "  -h, --help               show this help\n",
    run_still};

int run_render(std::span<const std::string> args, std::ostream& out, std::ostream& err);
inline constexpr Command kRenderCommand{
    "render",
    "vistaloom-cli render [--aspect 9:16|4:5|1:1|16:9] [--seconds 1-15]"
    " [--transitions all|1|3|5|none] [--resize fit|fill] [--framing center|faces] [--cover N]"
    " [--seed N] [--plan FILE] [--frames DIR] [--music FILE]... [--fade none|in|out|both]"
    " [--beat-sync] [--fit-music] [--clip-sound] [--music-start auto|SECONDS] [--date-stamp] [--moving-photos]"
    " [--destination NAME] [--loudness LUFS|auto|off] [--title TEXT] [--subtitle TEXT|auto] [--ending TEXT]"
    " [--card-seconds 1-15] [--caption-position POS] [--caption-size SIZE] [--caption-look LOOK]"
    " [--caption-font FONT] [--caption-direction DIR] [--quiet] -o OUTPUT.mp4"
    " (--story FILE | IMAGE...)",
    "Makes the slideshow video of the images: 1080 × 1920 unless --aspect, 24 fps, H.264\n"
    "(AAC with music or a clip's sound). An IMAGE may be a phone's video clip (MP4, MOV,\n"
    "M4V or WebM): it plays upright at its real speed for its own length, at most 60 s.\n"
    "\n"
    "  -o OUTPUT.mp4            the video to write; it appears only once complete\n"
    "  --story FILE             the slides from a story file instead of IMAGE arguments\n"
    "                           (below)\n"
    "  --aspect SHAPE           the video's shape: 9:16 (1080 × 1920), 4:5 (1080 × 1350),\n"
    "                           1:1 (1080 × 1080) or 16:9 (1920 × 1080) (default 9:16)\n"
    "  --seconds N              seconds each image is held, 1 to 15, decimals allowed,\n"
    "                           rounded to whole frames (default 3)\n"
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
    "  --music FILE             music under the video, cut to its length; given again\n"
    "                           (up to 20 songs), each song plays after the one before,\n"
    "                           crossfaded over its last 2 s; a song that cannot be read is\n"
    "                           left out with a note\n"
    "  --fade none|in|out|both  which ends of the music fade (needs --music; default none)\n"
    "  --beat-sync              change pictures on the music's beats, each held the number\n"
    "                           of beats closest to its seconds (needs --music)\n"
    "  --fit-music              choose the seconds per image so that the video ends with\n"
    "                           the music, 1 to 15 each; a story's own seconds are kept\n"
    "                           (needs --music)\n"
    "  --clip-sound             keep the clips' own sound under the music, which is lowered\n"
    "                           to 30 % under it; without music it always plays (needs --music)\n"
    "  --music-start auto|SECONDS  start the music where the song's best part (its most\n"
    "                           repeated loud section) begins, or that far into the song;\n"
    "                           fades, beat sync and fit to music work from there (needs\n"
    "                           --music; default 0)\n"
    "  --date-stamp             each photo's shooting day (its EXIF date) at the top left;\n"
    "                           nothing for a photo without one\n"
    "  --moving-photos          a Live Photo (a MOV of the same name beside it) or Motion\n"
    "                           Photo plays its video up to the still's moment, then holds\n"
    "                           the still\n"
    "  --destination NAME       made for where it is posted: standard (the default file),\n"
    "                           instagram, tiktok, youtube-shorts, x, line or small (16 MB\n"
    "                           at most): H.264 High, a key frame every 2 s, the picture\n"
    "                           within the place's bounds; a video longer than the place\n"
    "                           takes is refused (exit 2). Not with --frames\n"
    "  --loudness LUFS|auto|off the whole sound (music and clips) brought to that\n"
    "                           integrated loudness, -30 to -9 LUFS (BS.1770), its true\n"
    "                           peaks under the destination's ceiling (-1 dBTP); auto, the\n"
    "                           default, is the destination's (-14 LUFS), none for standard\n"
    "  --title TEXT             an opening card with this title, at most 100 characters,\n"
    "                           over a darkened, blurred copy of the cover\n"
    "  --subtitle TEXT|auto     the opening card's line under the title; auto: the days\n"
    "                           the photos were taken (2026年8月3日〜7日), none without dates\n"
    "  --ending TEXT            an ending card with these words (おわり) over a darkened,\n"
    "                           blurred copy of the last slide\n"
    "  --card-seconds N         how long each card stays, 1 to 15 (default 3)\n"
    VISTALOOM_CAPTION_STYLE_HELP    "                           (a story's slide may choose its own: below)\n"
    "  --quiet                  no progress line or notes on stderr\n"
    "  -h, --help               show this help\n"
    "\n"
    "A story file is UTF-8 text, one slide a line, in the order of the video:\n"
    "PATH<TAB>SECONDS<TAB>CAPTION. SECONDS (1 to 15, decimals allowed; empty: --seconds;\n"
    "for a clip over 0 up to 60, how much of it plays from its start) and CAPTION (up to\n"
    "200 characters set over the picture in up to three lines; \\n breaks its line) may be\n"
    "left out. A relative PATH is taken from the story file's folder. Blank lines and\n"
    "lines starting with # are skipped. At most 50 slides. Fields after the caption are the\n"
    "slide's own, in any order: \"still\" shows a moving photo as its still even with\n"
    "--moving-photos; zoom=in|out|none|auto; from=X,Y,S and to=X,Y,S, the start and end\n"
    "views of a motion over the photo (X, Y its centre as fractions of the photo's width\n"
    "and height, S 1 to 4, 1 the largest canvas-shaped crop; from alone stands still);\n"
    "transition=NAME|none|auto and transition-seconds=0.5 to 2, the join into the next\n"
    "slide; in=SECONDS and out=SECONDS play only that part of a clip (or of a moving\n"
    "photo's video), in seconds of its own time, at most 60 s of it; sound=off silences a\n"
    "clip. A trim that cannot play (an in point below 0 or past the clip's end, an out\n"
    "point not after the in point, a photo without a video) is refused with its line\n"
    "before any work; an out point past the end plays to the end, with a note;\n"
    "caption-position=, caption-size=, caption-look=, caption-font= and caption-direction=\n"
    "give its caption a look of its own. A field not known here is skipped with a note.\n",
    run_render};

int run_pick(std::span<const std::string> args, std::ostream& out, std::ostream& err);
inline constexpr Command kPickCommand{
    "pick",
    "vistaloom-cli pick [--count N | --length SECONDS] [--seconds 1-15] [--quiet] -o STORY.tsv"
    " FOLDER|FILE...",
    "Chooses the slides of a video from a camera roll and writes them as a story file for\n"
    "render --story, in the order they were taken. Folders are read with their subfolders\n"
    "(up to 5000 photos and clips; hidden ones left out). Shots taken seconds apart that\n"
    "look alike, and byte copies, are one moment, which gives at most its best shot (the\n"
    "sharpest, well exposed, faces showing); screenshots and badly blurred photos are never\n"
    "chosen. The chosen moments are spread over the roll's time.\n"
    "\n"
    "  -o STORY.tsv             the story file to write; it appears only once complete\n"
    "  --count N                how many slides, 1 to 50 (default 50)\n"
    "  --length SECONDS         as many slides as a video of that length holds\n"
    "                           (not with --count)\n"
    "  --seconds N              seconds each photo is held, 1 to 15, written into the story\n"
    "                           (default 3, left out of the story)\n"
    "  --quiet                  no progress line on stderr, no line for each shot\n"
    "  -h, --help               show this help\n"
    "\n"
    "A shot's time is its EXIF DateTimeOriginal (with its OffsetTimeOriginal), else a date\n"
    "and time in its name (IMG_20260801_101500), else the file's time. Files that cannot\n"
    "be read are listed on stderr (\"skipped: FILE: reason\") and left out.\n"
    "\n"
    "Each shot is listed on stdout in the order they were taken, as the window's pick\n"
    "dialog shows it: its time as the camera's clock showed it (YYYY-MM-DD HH:MM:SS, the\n"
    "offset not applied; a time from the name or the file in the local time), then\n"
    "\"選択\" for a chosen shot or why it was left out (\"ぶれ\" blurred, \"似た写真\" a\n"
    "better shot of its moment, \"スクリーンショット\" a screenshot, \"未選択\" more than\n"
    "asked for), then the file.\n",
    run_pick};

}  // namespace vistaloom::cli

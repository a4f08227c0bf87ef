// SPDX-License-Identifier: GPL-2.0-or-later
// A story file read line by line: what each good line becomes, and each bad
// one refused with the file and the line it stands on.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include "arguments.h"
#include "story_file.h"
#include "support/scratch_directory.h"

namespace vistaloom {

// Readable failures: a slide as its three fields.
void PrintTo(const Slide& slide, std::ostream* out) {
    *out << "{\"" << slide.path << "\", ";
    if (slide.seconds) *out << *slide.seconds;
    else *out << "default";
    *out << ", \"" << slide.caption << "\"}";
}

namespace cli {
namespace {

const std::filesystem::path kFolder = "/albums/trip";

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(StoryFile, GoodLinesBecomeSlides) {
    struct Case {
        const char* label;
        std::string text;
        std::vector<Slide> slides;
    };
    const std::string caption_200 = repeated("あ", 200);  // 600 bytes, 200 characters
    const std::vector<Case> cases = {
        {"a path alone", "a.jpg\n", {{"/albums/trip/a.jpg", std::nullopt, ""}}},
        {"all three fields", "a.jpg\t4.5\tBy the sea\n", {{"/albums/trip/a.jpg", 4.5, "By the sea"}}},
        {"empty seconds keep the video's", "a.jpg\t\tHello\n", {{"/albums/trip/a.jpg", std::nullopt, "Hello"}}},
        {"seconds at both bounds, spaces around them", "a.jpg\t 1 \nb.jpg\t15\n",
         {{"/albums/trip/a.jpg", 1.0, ""}, {"/albums/trip/b.jpg", 15.0, ""}}},
        {"an absolute path stays", "/photos/b.jpg\t2\n", {{"/photos/b.jpg", 2.0, ""}}},
        {"a path in a subfolder, spaces kept", "day 1/c d.jpg\n", {{"/albums/trip/day 1/c d.jpg", std::nullopt, ""}}},
        {"backslash n breaks the caption; other backslashes stay", "a.jpg\t\tOne\\nTwo \\t C:\\\\x\\\n",
         {{"/albums/trip/a.jpg", std::nullopt, "One\nTwo \\t C:\\\\x\\"}}},
        {"CRLF endings", "a.jpg\t3\tEnd\r\nb.jpg\r\n",
         {{"/albums/trip/a.jpg", 3.0, "End"}, {"/albums/trip/b.jpg", std::nullopt, ""}}},
        {"no final line ending", "a.jpg\t2", {{"/albums/trip/a.jpg", 2.0, ""}}},
        {"a byte order mark before the first line", "\xEF\xBB\xBF" "a.jpg\n", {{"/albums/trip/a.jpg", std::nullopt, ""}}},
        {"blank lines and comments skipped, order kept",
         "# our trip\n\n  \t \nb.jpg\n#c.jpg\na.jpg\t\t日本語\n",
         {{"/albums/trip/b.jpg", std::nullopt, ""}, {"/albums/trip/a.jpg", std::nullopt, "日本語"}}},
        {"a caption of 200 characters", "a.jpg\t\t" + caption_200 + "\n",
         {{"/albums/trip/a.jpg", std::nullopt, caption_200}}},
        // Counted as it is set: the spaces around it and control characters
        // are not drawn, so they do not count.
        {"200 characters between spaces and a control character",
         "a.jpg\t\t   " + caption_200 + "\x07   \n",
         {{"/albums/trip/a.jpg", std::nullopt, "   " + caption_200 + "\x07   "}}},
        {"a clip's seconds from just over 0 up to 60", "a.MP4\t0.2\nb.webm\t60\nc.mov\t30\td.jpg\n",
         {{"/albums/trip/a.MP4", 0.2, ""}, {"/albums/trip/b.webm", 60.0, ""}, {"/albums/trip/c.mov", 30.0, "d.jpg"}}},
        {"a fourth field \"still\" keeps a moving photo still", "a.jpg\t\tHi\tstill\nb.jpg\t2\t\tstill\n",
         {{"/albums/trip/a.jpg", std::nullopt, "Hi", true}, {"/albums/trip/b.jpg", 2.0, "", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(parse_story(c.text, "story.tsv", kFolder), c.slides);
    }
}

TEST(StoryFile, ARelativePathWithoutAFolderStaysRelative) {
    EXPECT_EQ(parse_story("a.jpg\n", "story.tsv", "").at(0).path, "a.jpg");
}

TEST(StoryFile, BadLinesAreRefusedWithTheirLine) {
    struct Case {
        std::string text;
        std::string message;  // what the error starts with
    };
    std::string fifty = repeated("a.jpg\n", 50);
    const std::vector<Case> cases = {
        {"a.jpg\tabc\n", "story.tsv:1: seconds must be a number from 1 to 15, not \"abc\""},
        // Skipped lines still count.
        {"# trip\n\nb.jpg\na.jpg\t0.5\n", "story.tsv:4: seconds must be a number from 1 to 15, not \"0.5\""},
        {"a.jpg\t15.01\n", "story.tsv:1: seconds must be a number"},
        {"a.jpg\t16\r\n", "story.tsv:1: seconds must be a number from 1 to 15, not \"16\""},
        {"a.jpg\t-3\n", "story.tsv:1: seconds must be"},
        {"a.jpg\t3,5\n", "story.tsv:1: seconds must be"},
        {"a.jpg\t1e1\n", "story.tsv:1: seconds must be"},
        {"a.jpg\tnan\n", "story.tsv:1: seconds must be"},
        {"a.jpg\tinf\n", "story.tsv:1: seconds must be"},
        {"a.jpg\t3 s\n", "story.tsv:1: seconds must be"},
        {"a.m4v\t0\n", "story.tsv:1: seconds of a clip must be a number over 0 up to 60, not \"0\""},
        {"a.mp4\t60.5\n", "story.tsv:1: seconds of a clip must be"},
        {"a.jpg\t30\n", "story.tsv:1: seconds must be a number from 1 to 15, not \"30\""},
        {"b.jpg\n\ta.jpg\n", "story.tsv:2: no photo path"},
        {"a.jpg\t3\tOne\tstill\tstill\n", "story.tsv:1: the slide's setting \"still\" is given twice"},
        {"a.jpg\t3\tOne\tzoom=sideways\n", "story.tsv:1: the slide's setting \"zoom\" does not take \"sideways\""},
        {"a.jpg\t\t" + repeated("あ", 201) + "\n", "story.tsv:1: the caption has 201 characters, more than 200"},
        // The line break a "\n" makes is one character.
        {"a.jpg\t\t" + repeated("x", 199) + "\\n" + "y" + "\n", "story.tsv:1: the caption has 201 characters"},
        // Not UTF-8: a stray byte, an overlong slash, a surrogate, a cut
        // sequence at the line's end, beyond U+10FFFF, even in a comment.
        {"a\xFF.jpg\n", "story.tsv:1: not UTF-8 text"},
        {"a.jpg\n\xC0\xAF.jpg\n", "story.tsv:2: not UTF-8 text"},
        {"a.jpg\t\t\xED\xA0\x80\n", "story.tsv:1: not UTF-8 text"},
        {"a.jpg\t\t\xE3\x81\nb.jpg\n", "story.tsv:1: not UTF-8 text"},
        {"a.jpg\t\t\xF4\x90\x80\x80\n", "story.tsv:1: not UTF-8 text"},
        {"# caf\xE9\na.jpg\n", "story.tsv:1: not UTF-8 text"},
        {fifty + "# more\nz.jpg\n", "story.tsv:52: more than 50 slides"},
        {"", "story.tsv: no slides"},
        {"# only a comment\r\n\r\n", "story.tsv: no slides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            parse_story(c.text, "story.tsv", kFolder);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
        }
    }
    EXPECT_EQ(parse_story(fifty, "story.tsv", kFolder).size(), 50u);
}

TEST(StoryFile, WrittenStoriesReadBackAsTheSameSlides) {
    const test_support::ScratchDirectory folder;
    const std::string story = (folder / "story.tsv").string();
    const std::vector<Slide> slides = {
        {(folder / "a.jpg").string(), std::nullopt, ""},
        {(folder / "day 2" / "b.jpg").string(), 4.5, ""},
        {(folder / "c.jpg").string(), std::nullopt, "The dunes\nat dawn"},
        {(folder / "clip.mp4").string(), 7.25, "Waves"},
    };
    write_story_file(story, slides);
    EXPECT_EQ(read_story_file(story), slides);

    // A name the format cannot hold is refused, and the earlier story stays.
    const std::vector<Slide> bad = {{(folder / "tab\there.jpg").string(), std::nullopt, ""}};
    EXPECT_THROW(write_story_file(story, bad), std::invalid_argument);
    EXPECT_EQ(read_story_file(story), slides);
    EXPECT_EQ(folder.entries().size(), 1u);
    // So is a folder that is not there, with nothing made.
    EXPECT_THROW(write_story_file((folder / "missing" / "story.tsv").string(), slides), EngineError);
}

}  // namespace
}  // namespace cli
}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
// A project written and read back is the same slideshow, setting by setting;
// a plain story is a project at the defaults; each bad file is refused with
// its line and what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <vistaloom/destination.h>
#include <vistaloom/project_file.h>

namespace vistaloom {
namespace {

const std::filesystem::path kFolder = "/albums/trip";

Slideshow two_slides() {
    Slideshow slideshow;
    slideshow.slides = {{"/albums/trip/a.jpg", std::nullopt, ""},
                        {"/albums/trip/day 2/b.jpg", 4.5, "海へ\n二行目"}};
    return slideshow;
}

Slideshow read_back(const Slideshow& slideshow) {
    return parse_project(project_text(slideshow, kFolder), "p.vistaloom", kFolder).slideshow;
}

TEST(ProjectFile, EverySettingRoundTrips) {
    struct Case {
        const char* key;
        void (*change)(Slideshow&);
    };
    const std::vector<Case> cases = {
        {"aspect", [](Slideshow& s) { s.canvas = CanvasShape::wide_16_9; }},
        {"seconds", [](Slideshow& s) { s.seconds_per_slide = 2.5; }},
        {"transitions", [](Slideshow& s) { s.transition_interval = NO_TRANSITIONS; }},
        {"resize", [](Slideshow& s) { s.resize = ResizeMode::fill; }},
        {"framing", [](Slideshow& s) { s.framing = Framing::faces; }},
        {"cover", [](Slideshow& s) { s.cover = 1; }},
        {"seed", [](Slideshow& s) { s.seed = 18446744073709551615ULL; }},
        {"music", [](Slideshow& s) { s.music.path = "/music/song one.mp3"; }},
        {"fade", [](Slideshow& s) { s.music.fade = FadeMode::both; }},
        {"beat-sync", [](Slideshow& s) { s.music.beat_sync = true; }},
        {"fit-music", [](Slideshow& s) { s.music.fit_music = true; }},
        {"clip-sound", [](Slideshow& s) { s.music.clip_sound = true; }},
        {"music-start", [](Slideshow& s) { s.music.start = {false, 48.25}; }},
        {"music-start", [](Slideshow& s) { s.music.start = {true, 0}; }},
        {"date-stamp", [](Slideshow& s) { s.date_stamp = true; }},
        {"moving-photos", [](Slideshow& s) { s.moving_photos = true; }},
        {"destination", [](Slideshow& s) { s.destination = Destination::youtube_shorts; }},
        {"title", [](Slideshow& s) { s.cards.title = "夏の 京都\n2026"; }},
        {"subtitle", [](Slideshow& s) { s.cards.subtitle = "家族旅行"; }},
        {"subtitle", [](Slideshow& s) { s.cards.subtitle_from_dates = true; }},
        {"ending", [](Slideshow& s) { s.cards.ending = "おわり"; }},
        {"card-seconds", [](Slideshow& s) { s.cards.seconds = 4.5; }},
        {"caption-position", [](Slideshow& s) { s.caption_style.position = CaptionPosition::top; }},
        {"caption-size", [](Slideshow& s) { s.caption_style.size = CaptionSize::large; }},
        {"caption-look", [](Slideshow& s) { s.caption_style.look = CaptionLook::band; }},
        {"caption-font", [](Slideshow& s) { s.caption_style.font = CaptionFont::mincho; }},
        {"caption-direction", [](Slideshow& s) { s.caption_style.direction = CaptionDirection::vertical; }},
    };
    // The table covers every key the file has, and only those.
    std::vector<std::string_view> keys;
    for (const Case& c : cases) {
        if (keys.empty() || keys.back() != c.key) keys.push_back(c.key);
    }
    EXPECT_EQ(keys, project_setting_keys());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Slideshow changed = two_slides();
        c.change(changed);
        ASSERT_NE(changed, two_slides());
        EXPECT_EQ(read_back(changed), changed);
        // And copied alone, as the command line takes a setting it does not give.
        Slideshow copy = two_slides();
        copy_project_setting(c.key, changed, copy);
        EXPECT_EQ(copy, changed);
    }
}

TEST(ProjectFile, SlidesAndPathsRoundTrip) {
    Slideshow slideshow = two_slides();
    slideshow.slides.push_back({"/elsewhere/c.mov", 7.25, "tab\there"});
    slideshow.slides.push_back({"/albums/trip/#1.jpg", 15.0, ""});
    slideshow.slides.push_back({"/albums/trip/live.heic", std::nullopt, "", true});
    slideshow.music.path = "/albums/trip/song.mp3";
    const std::string text = project_text(slideshow, kFolder);
    // Beneath the folder: relative; elsewhere: as it is.
    EXPECT_NE(text.find("\na.jpg\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nday 2/b.jpg\t4.5\t海へ\\n二行目\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n/elsewhere/c.mov\t7.25\ttab here\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n#@ music song.mp3\n"), std::string::npos) << text;
    // A name starting with '#' is not read as a comment.
    EXPECT_NE(text.find("\n./#1.jpg\t15\n"), std::string::npos) << text;

    // A moving photo kept still, without seconds or caption.
    EXPECT_NE(text.find("\nlive.heic\t\t\tstill\n"), std::string::npos) << text;

    const Project project = parse_project(text, "p.vistaloom", kFolder);
    ASSERT_EQ(project.slideshow.slides.size(), 5u);
    EXPECT_EQ(project.slideshow.slides[1], slideshow.slides[1]);
    EXPECT_TRUE(project.slideshow.slides[4].keep_still);
    EXPECT_EQ(project.slideshow.slides[2].caption, "tab here");
    EXPECT_EQ(project.slideshow.music.path, "/albums/trip/song.mp3");
    // Moved with its folder, the project finds its photos there.
    const Project moved = parse_project(text, "p.vistaloom", "/backup/trip");
    EXPECT_EQ(moved.slideshow.slides[0].path, "/backup/trip/a.jpg");
    EXPECT_TRUE(project.notes.empty());
}

TEST(ProjectFile, PlainStoryIsAProjectAtTheDefaults) {
    const Project project = parse_project("# old story\na.jpg\t3\tHi\n", "s.tsv", kFolder);
    Slideshow expected;
    expected.slides = {{"/albums/trip/a.jpg", 3.0, "Hi"}};
    EXPECT_EQ(project.slideshow, expected);
    EXPECT_TRUE(project.settings.empty());
    EXPECT_TRUE(parse_project("", "empty", kFolder).slideshow.slides.empty());
}

TEST(ProjectFile, UnknownSettingIsSkippedWithANote) {
    const Project project =
        parse_project("#@ aspect 1:1\n#@ sparkles lots\na.jpg\n#@\n", "p.vistaloom", kFolder);
    EXPECT_EQ(project.slideshow.canvas, CanvasShape::square_1_1);
    ASSERT_EQ(project.notes.size(), 1u);
    EXPECT_EQ(project.notes[0].line, 2u);
    EXPECT_EQ(project.notes[0].key, "sparkles");
    EXPECT_EQ(project.settings, (std::vector<ProjectSettingLine>{{1, "aspect", "1:1"}}));
}

TEST(ProjectFile, BadFilesAreRefusedWithTheirLine) {
    struct Case {
        const char* label;
        std::string text;
        ProjectProblem problem;
        std::size_t line;
        std::string message;
    };
    std::string fifty_one;
    for (int i = 0; i < 51; ++i) fifty_one.append("p").append(std::to_string(i)).append(".jpg\n");
    const std::vector<Case> cases = {
        {"not UTF-8", "a.jpg\nb\xFF.jpg\n", ProjectProblem::not_utf8, 2, "p:2: not UTF-8 text"},
        {"a setting not UTF-8", "#@ music \xC3\n", ProjectProblem::not_utf8, 1, "p:1: not UTF-8 text"},
        {"bad seconds", "#@ aspect 9:16\na.jpg\t16\n", ProjectProblem::bad_seconds, 2,
         "p:2: seconds must be a number from 1 to 15, not \"16\""},
        {"four fields", "a.jpg\t1\tx\ty\n", ProjectProblem::too_many_fields, 1, ""},
        {"no path", "\t3\n", ProjectProblem::no_path, 1, "p:1: no photo path before the first tab"},
        {"the 51st slide", fifty_one, ProjectProblem::too_many_slides, 51, "p:51: more than 50 slides"},
        {"a known setting with a wrong value", "a.jpg\n#@ fade loud\n", ProjectProblem::bad_setting, 2,
         "p:2: the setting \"fade\" does not take \"loud\""},
        {"a seconds setting out of range", "#@ seconds 0.5\n", ProjectProblem::bad_setting, 1, ""},
        {"a music start before the song", "#@ music-start -5\n", ProjectProblem::bad_setting, 1, ""},
        {"a cover beyond the slides", "#@ cover 3\na.jpg\nb.jpg\n", ProjectProblem::bad_setting, 1,
         "p:1: the cover 3 is not one of the 2 slides"},
        {"a title over 100 characters", "#@ title " + std::string(101, 'x') + "\n", ProjectProblem::bad_setting,
         1, ""},
        {"card seconds out of range", "a.jpg\n#@ card-seconds 16\n", ProjectProblem::bad_setting, 2,
         "p:2: the setting \"card-seconds\" does not take \"16\""},
        {"an unknown caption look", "#@ caption-look glow\n", ProjectProblem::bad_setting, 1, ""},
        {"a slide's unknown caption position", "a.jpg\t\tHi\tcaption-position=left\n", ProjectProblem::bad_setting,
         1, "p:1: the slide's setting \"caption-position\" does not take \"left\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            parse_project(c.text, "p", kFolder);
            ADD_FAILURE() << "read";
        } catch (const ProjectError& error) {
            EXPECT_EQ(error.problem(), c.problem);
            EXPECT_EQ(error.line(), c.line);
            if (!c.message.empty()) {
                EXPECT_STREQ(error.what(), c.message.c_str());
            }
        }
    }
}

// The slide's own settings after its caption go through their table: a
// line read is written back as it was, and a field that is none of them (a
// switch given a value, another case, one given twice, an empty one) is
// refused as a field too many, as ever.
TEST(ProjectFile, TheSlidesOwnSettingsAfterTheCaptionGoThroughTheirTable) {
    for (const std::string line : {"a.jpg\t\t\tstill\n", "a.jpg\t2\tHi\tstill\n", "a.jpg\t2\n"}) {
        SCOPED_TRACE(line);
        const std::vector<Slide> slides = parse_project(line, "p", kFolder).slideshow.slides;
        ASSERT_EQ(slides.size(), 1u);
        EXPECT_EQ(slides[0].keep_still, line.ends_with("still\n"));
        EXPECT_EQ(story_text(slides, kFolder), line);
    }
    // A caption's own look, in any order; written back in the table's.
    const Slide looked = parse_project("a.jpg\t\tHi\tcaption-direction=vertical\tcaption-look=band\t"
                                       "caption-font=mincho\tcaption-size=small\tcaption-position=middle\n",
                                       "p", kFolder)
                             .slideshow.slides.at(0);
    EXPECT_EQ(looked.caption_style, (CaptionStyleChoice{CaptionPosition::middle, CaptionSize::small,
                                                        CaptionLook::band, CaptionFont::mincho,
                                                        CaptionDirection::vertical}));
    EXPECT_EQ(story_text(std::span(&looked, 1), kFolder),
              "a.jpg\t\tHi\tcaption-position=middle\tcaption-size=small\tcaption-look=band\tcaption-font=mincho\t"
              "caption-direction=vertical\n");
    for (const char* line : {"a.jpg\t\t\tstill=on\n", "a.jpg\t\t\tStill\n", "a.jpg\t\tHi\tstill\tstill\n",
                             "a.jpg\t\t\t\n"}) {
        SCOPED_TRACE(line);
        try {
            parse_project(line, "p", kFolder);
            ADD_FAILURE() << "read";
        } catch (const ProjectError& error) {
            EXPECT_EQ(error.problem(), ProjectProblem::too_many_fields);
            EXPECT_STREQ(error.what(), "p:1: more than three fields; PATH, SECONDS and CAPTION are separated by "
                                       "tabs, and a caption holds none");
        }
    }
}

TEST(ProjectFile, PathsNoLineCanHoldAreRefusedOnWriting) {
    Slideshow slideshow = two_slides();
    slideshow.slides[0].path = "/albums/trip/a\nb.jpg";
    EXPECT_THROW(project_text(slideshow, kFolder), ProjectError);
}

}  // namespace
}  // namespace vistaloom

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

// Slideshows are turned into project text and back, as strings in memory, and compared with what
// went in or with exact lines. project_text and story_text write; parse_project reads, taking a
// name to put before its error messages and a folder that relative paths start from. Most tests
// run a table of cases, each with one change, one line or one bad input, and compare whole
// slideshows or slides, so that a setting spilling into another shows too. kFolder is the folder
// on both sides, and no test creates it or a photo in it.
const std::filesystem::path kFolder = "/albums/trip";

// The base that the round trips change: one slide at its defaults, and one with seconds, a space
// in its path and a line break in its caption. The cover case needs slides here, since a cover
// beyond them is refused on reading.
Slideshow two_slides() {
    Slideshow slideshow;
    slideshow.slides = {{"/albums/trip/a.jpg", std::nullopt, ""},
                        {"/albums/trip/day 2/b.jpg", 4.5, "海へ\n二行目"}};
    return slideshow;
}

// Writing and reading use the same folder, so a path shortened on writing comes back whole. The
// notes are dropped; tests that need them call parse_project themselves.
Slideshow read_back(const Slideshow& slideshow) {
    return parse_project(project_text(slideshow, kFolder), "p.vistaloom", kFolder).slideshow;
}

// A new setting needs a row here, at the place its key has in project_setting_keys(), as the two
// lists are compared in order.
TEST(ProjectFile, EverySettingRoundTrips) {
    // `change` is a plain function pointer, so the lambdas in the table can capture nothing.
    struct Case {
        const char* key;
        void (*change)(Slideshow&);
    };
    // A key has several rows where its value takes several forms, such as one song or three, or a
    // loudness that is off or a target. The seed is 2^64 - 1, the largest 64-bit value, which a
    // signed number or a double on the way would spoil.
    const std::vector<Case> cases = {
        {"aspect", [](Slideshow& s) { s.canvas = CanvasShape::wide_16_9; }},
        {"seconds", [](Slideshow& s) { s.seconds_per_slide = 2.5; }},
        {"transitions", [](Slideshow& s) { s.transition_interval = NO_TRANSITIONS; }},
        {"resize", [](Slideshow& s) { s.resize = ResizeMode::fill; }},
        {"framing", [](Slideshow& s) { s.framing = Framing::faces; }},
        {"cover", [](Slideshow& s) { s.cover = 1; }},
        {"seed", [](Slideshow& s) { s.seed = 18446744073709551615ULL; }},
        {"music", [](Slideshow& s) { s.music.songs = {"/music/song one.mp3"}; }},
        {"music", [](Slideshow& s) { s.music.songs = {"/music/first.mp3", "/music/second.m4a", "/music/third.ogg"}; }},
        {"fade", [](Slideshow& s) { s.music.fade = FadeMode::both; }},
        {"beat-sync", [](Slideshow& s) { s.music.beat_sync = true; }},
        {"fit-music", [](Slideshow& s) { s.music.fit_music = true; }},
        {"clip-sound", [](Slideshow& s) { s.music.clip_sound = true; }},
        {"music-start", [](Slideshow& s) { s.music.start = {false, 48.25}; }},
        {"music-start", [](Slideshow& s) { s.music.start = {true, 0}; }},
        {"date-stamp", [](Slideshow& s) { s.date_stamp = true; }},
        {"moving-photos", [](Slideshow& s) { s.moving_photos = true; }},
        {"destination", [](Slideshow& s) { s.destination = Destination::youtube_shorts; }},
        {"loudness", [](Slideshow& s) { s.loudness = {LoudnessSetting::Choice::off}; }},
        {"loudness", [](Slideshow& s) { s.loudness = {LoudnessSetting::Choice::target, -16.5}; }},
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
    // Neighbouring rows of one key count once: the two music rows give one "music". Rows of a key
    // must therefore stand together, or it would be listed twice and the comparison fail.
    for (const Case& c : cases) {
        if (keys.empty() || keys.back() != c.key) keys.push_back(c.key);
    }
    EXPECT_EQ(keys, project_setting_keys());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each row starts from a fresh base, so changes do not pile up.
        Slideshow changed = two_slides();
        c.change(changed);
        // A row that sets a default, or a member that the comparison of slideshows leaves out,
        // would pass the round trip without testing anything; it stops here instead.
        ASSERT_NE(changed, two_slides());
        EXPECT_EQ(read_back(changed), changed);
        // And copied alone, as the command line takes a setting it does not give.
        Slideshow copy = two_slides();
        // Only this key differs between the two, so equality afterwards shows that the whole
        // setting was carried over, for instance a loudness target together with its choice.
        copy_project_setting(c.key, changed, copy);
        EXPECT_EQ(copy, changed);
    }
}

// The expected lines are searched for with the line breaks around them, so that a match is a whole
// line and not the tail of a longer path.
TEST(ProjectFile, SlidesAndPathsRoundTrip) {
    Slideshow slideshow = two_slides();
    slideshow.slides.push_back({"/elsewhere/c.mov", 7.25, "tab\there"});
    // 15 is the longest time a slide may have, and is written without decimals.
    slideshow.slides.push_back({"/albums/trip/#1.jpg", 15.0, ""});
    slideshow.slides.push_back({"/albums/trip/live.heic", std::nullopt, "", true});
    slideshow.music.songs = {"/albums/trip/song.mp3"};
    const std::string text = project_text(slideshow, kFolder);
    // Beneath the folder: relative; elsewhere: as it is.
    EXPECT_NE(text.find("\na.jpg\n"), std::string::npos) << text;
    // The caption's line break is written as a backslash and an n, which keeps the slide on one
    // line.
    EXPECT_NE(text.find("\nday 2/b.jpg\t4.5\t海へ\\n二行目\n"), std::string::npos) << text;
    // Tabs separate the fields, so one inside a caption becomes a space. That loses the tab for
    // good, which is why this slide's caption is compared with "tab here" further down and not
    // with the original.
    EXPECT_NE(text.find("\n/elsewhere/c.mov\t7.25\ttab here\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n#@ music song.mp3\n"), std::string::npos) << text;
    // A name starting with '#' is not read as a comment.
    EXPECT_NE(text.find("\n./#1.jpg\t15\n"), std::string::npos) << text;

    // A moving photo kept still, without seconds or caption.
    EXPECT_NE(text.find("\nlive.heic\t\t\tstill\n"), std::string::npos) << text;

    const Project project = parse_project(text, "p.vistaloom", kFolder);
    // Stops the test before the slides are indexed, up to number 4.
    ASSERT_EQ(project.slideshow.slides.size(), 5u);
    EXPECT_EQ(project.slideshow.slides[1], slideshow.slides[1]);
    EXPECT_TRUE(project.slideshow.slides[4].keep_still);
    EXPECT_EQ(project.slideshow.slides[2].caption, "tab here");
    EXPECT_EQ(project.slideshow.music.songs, std::vector<std::string>{"/albums/trip/song.mp3"});
    // Moved with its folder, the project finds its photos there.
    const Project moved = parse_project(text, "p.vistaloom", "/backup/trip");
    EXPECT_EQ(moved.slideshow.slides[0].path, "/backup/trip/a.jpg");
    EXPECT_TRUE(project.notes.empty());
}

// "# old story" lacks the "@" that marks a setting, so it is a comment and leaves `settings`
// empty. An empty text is no error either: it gives a slideshow without slides.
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
    // An empty `message` leaves the wording unchecked; the problem and the line are compared in
    // every case.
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
        {"a slide's setting twice", "a.jpg\t1\tx\tzoom=in\tzoom=out\n", ProjectProblem::repeated_field, 1,
         "p:1: the slide's setting \"zoom\" is given twice"},
        {"no path", "\t3\n", ProjectProblem::no_path, 1, "p:1: no photo path before the first tab"},
        {"the 51st slide", fifty_one, ProjectProblem::too_many_slides, 51, "p:51: more than 50 slides"},
        {"a known setting with a wrong value", "a.jpg\n#@ fade loud\n", ProjectProblem::bad_setting, 2,
         "p:2: the setting \"fade\" does not take \"loud\""},
        {"a seconds setting out of range", "#@ seconds 0.5\n", ProjectProblem::bad_setting, 1, ""},
        {"a music start before the song", "#@ music-start -5\n", ProjectProblem::bad_setting, 1, ""},
        {"a cover beyond the slides", "#@ cover 3\na.jpg\nb.jpg\n", ProjectProblem::bad_setting, 1,
         "p:1: the cover 3 is not one of the 2 slides"},
        {"a negative in point", "c.mp4\t\t\tin=-1\n", ProjectProblem::bad_setting, 1,
         "p:1: the slide's setting \"in\" does not take \"-1\""},
        {"an in point that is no number", "c.mp4\t\t\tin=nan\n", ProjectProblem::bad_setting, 1, ""},
        {"a sound neither on nor off", "c.mp4\t\t\tsound=quiet\n", ProjectProblem::bad_setting, 1, ""},
        {"an out point at the in point", "a.jpg\nc.mp4\t\t\tout=2.5\tin=2.5\n", ProjectProblem::bad_trim, 2,
         "p:2: the clip's out point must come after its in point (in=2.5 out=2.5)"},
        {"an out point before the clip's start", "c.mp4\t\t\tout=0\n", ProjectProblem::bad_trim, 1, ""},
        {"a part over 60 s", "c.mp4\t\t\tin=10\tout=70.5\n", ProjectProblem::bad_trim, 1,
         "p:1: the part of the clip from its in point to its out point is longer than 60 seconds "
         "(in=10 out=70.5)"},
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
        // Caught by hand rather than with EXPECT_THROW, because the error's content is checked. If
        // the text is read after all, the failure is recorded and the next case still runs.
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

// The slide's own settings after its caption go through their table: each
// field read into its slide (any order, each key once) and written back in
// the table's order, a default left out.
TEST(ProjectFile, EachSlideFieldIsReadAndWrittenBack) {
    // `expect` makes the same change to a default slide that `fields` should make on reading;
    // `written` differs from `fields` where the order changes or a default falls away.
    struct Case {
        const char* fields;  // after "a.jpg<TAB><TAB><TAB>"
        void (*expect)(Slide&);
        const char* written;  // the fields as written back; "" for a slide at its defaults
    };
    using Choice = SlideTransition::Choice;
    // The rows zoom=auto, transition=auto and transition-seconds=1 name defaults, so nothing is
    // written back. in=0 is kept: an in point given as 0 is not the same as none given.
    const std::vector<Case> cases = {
        {"still", [](Slide& s) { s.keep_still = true; }, "still"},
        {"zoom=in", [](Slide& s) { s.zoom = ZoomType::in; }, "zoom=in"},
        {"zoom=out", [](Slide& s) { s.zoom = ZoomType::out; }, "zoom=out"},
        {"zoom=none", [](Slide& s) { s.zoom = ZoomType::none; }, "zoom=none"},
        {"zoom=auto", [](Slide&) {}, ""},
        {"from=0.25,0.5,2", [](Slide& s) { s.view = ViewPath{{0.25, 0.5, 2}, std::nullopt}; }, "from=0.25,0.5,2"},
        {"to=1,0,4\tfrom=0,1,1", [](Slide& s) { s.view = ViewPath{{0, 1, 1}, PhotoView{1, 0, 4}}; },
         "from=0,1,1\tto=1,0,4"},
        {"transition=curtain", [](Slide& s) { s.transition = {Choice::chosen, TransitionKind::curtain}; },
         "transition=curtain"},
        {"transition=none", [](Slide& s) { s.transition.choice = Choice::cut; }, "transition=none"},
        {"transition=auto", [](Slide&) {}, ""},
        {"transition-seconds=1.5", [](Slide& s) { s.transition.seconds = 1.5; }, "transition-seconds=1.5"},
        {"transition-seconds=1", [](Slide&) {}, ""},
        {"transition-seconds=0.5\ttransition=flash\tzoom=out\tstill",
         [](Slide& s) {
             // Given last on the line, "still" is nevertheless written first, and the seconds end
             // up in the same SlideTransition as the kind.
             s.keep_still = true;
             s.zoom = ZoomType::out;
             s.transition = {Choice::chosen, TransitionKind::flash, 0.5};
         },
         "still\tzoom=out\ttransition=flash\ttransition-seconds=0.5"},
        {"in=2.5\tout=4\tsound=off",
         [](Slide& s) {
             s.clip_in = 2.5;
             s.clip_out = 4.0;
             s.clip_sound = false;
         },
         "in=2.5\tout=4\tsound=off"},
        {"out=0.1", [](Slide& s) { s.clip_out = 0.1; }, "out=0.1"},
        {"in=0", [](Slide& s) { s.clip_in = 0.0; }, "in=0"},
        {"sound=on\tout=4\tin=1.5",
         [](Slide& s) {
             // sound=on is the default, so it is neither expected as a change here nor written
             // back.
             s.clip_in = 1.5;
             s.clip_out = 4.0;
         },
         "in=1.5\tout=4"},
        // A caption's own look, in any order; written back in the table's.
        {"caption-direction=vertical\tcaption-look=band\tcaption-font=mincho\tcaption-size=small\tcaption-position=middle",
         [](Slide& s) {
             s.caption_style = {CaptionPosition::middle, CaptionSize::small, CaptionLook::band, CaptionFont::mincho,
                                CaptionDirection::vertical};
         },
         "caption-position=middle\tcaption-size=small\tcaption-look=band\tcaption-font=mincho\tcaption-direction=vertical"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The three tabs leave the seconds and the caption empty; a slide's own settings start at
        // the fourth field.
        const Project project = parse_project(std::string("a.jpg\t\t\t") + c.fields + "\n", "p", kFolder);
        ASSERT_EQ(project.slideshow.slides.size(), 1u);
        Slide expected{"/albums/trip/a.jpg", std::nullopt, ""};
        c.expect(expected);
        // The whole slide is compared, so a field that also changed something else would fail.
        EXPECT_EQ(project.slideshow.slides[0], expected);
        EXPECT_TRUE(project.notes.empty());
        const std::string written = c.written;
        // At the defaults the path stands alone, without trailing tabs. With any field written,
        // the empty seconds and caption keep their tabs, or the field would be read in their
        // place.
        EXPECT_EQ(story_text(project.slideshow.slides, kFolder), written.empty() ? "a.jpg\n" : "a.jpg\t\t\t" + written + "\n");
    }
}

// A value a field does not take is refused with its line, and so is a field
// that needs another the line lacks, before anything else is read.
TEST(ProjectFile, BadSlideFieldValuesAreRefusedWithTheirLine) {
    // `reason` is given only where the message is not the usual one about a key and its value.
    struct Case {
        const char* field;
        const char* reason;  // after "p:2: "; empty: the field's key and value, as for every other one
    };
    // The three numbers of a view are checked against 0 to 1 for the first two and 1 to 4 for the
    // third; the ends themselves are accepted in the table of the test before. nan has a row
    // because it reads as a number, yet any comparison with a bound is false, so a plain test for
    // too small or too large would let it through. Names are matched by case, and text after a
    // number, as in 1s, is refused.
    const std::vector<Case> cases = {
        {"zoom=In", ""},
        {"zoom=", ""},
        {"zoom=sideways", ""},
        {"from=0.5,0.5", ""},
        {"from=0.5,0.5,1,2", ""},
        {"from=0.5,,1", ""},
        {"from=1.5,0.5,1", ""},
        {"from=0.5,-0.1,1", ""},
        {"from=0.5,0.5,0.5", ""},
        {"from=0.5,0.5,4.5", ""},
        {"from=nan,0.5,1", ""},
        {"to=0.5,0.5,2", "the slide's setting \"to\" needs \"from\" on its line"},
        {"transition=Crossfade", ""},
        {"transition=fade", ""},
        {"transition-seconds=0.4", ""},
        {"transition-seconds=2.01", ""},
        {"transition-seconds=1s", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string field = c.field;
        // The field is split at its first '=' to build the usual message: "zoom=In" must give: the
        // slide's setting "zoom" does not take "In". For "zoom=" the quoted value is empty.
        const std::size_t equals = field.find('=');
        const std::string reason = *c.reason ? std::string(c.reason)
                                             : "the slide's setting \"" + field.substr(0, equals) +
                                                   "\" does not take \"" + field.substr(equals + 1) + "\"";
        try {
            parse_project("b.jpg\na.jpg\t2\tHi\t" + field + "\n", "p", kFolder);
            ADD_FAILURE() << "read";
        } catch (const ProjectError& error) {
            EXPECT_EQ(error.problem(), ProjectProblem::bad_setting);
            EXPECT_EQ(error.what(), "p:2: " + reason);
        }
    }
}

// A field the table does not know (a later version's, a switch given a
// value, another case, a caption's tab) is skipped with a note naming its
// line and key, as an unknown setting line is; the slide keeps the rest.
TEST(ProjectFile, UnknownSlideFieldsAreSkippedWithANote) {
    // Six fields follow the caption "One". Only zoom=in is known as written; "Two" is what a tab
    // inside the caption leaves behind, and the empty field after the last tab is passed over
    // without a note.
    const Project project =
        parse_project("b.jpg\na.jpg\t2\tOne\tTwo\tsparkle=yes\tzoom=in\tstill=on\tStill\t\n", "p", kFolder);
    ASSERT_EQ(project.slideshow.slides.size(), 2u);
    const Slide& slide = project.slideshow.slides[1];
    EXPECT_EQ(slide.caption, "One");
    EXPECT_EQ(slide.zoom, ZoomType::in);
    // "still" is a switch that takes no value, so still=on does not turn it on.
    EXPECT_FALSE(slide.keep_still);
    std::vector<std::string> skipped;
    for (const ProjectNote& note : project.notes) {
        EXPECT_EQ(note.line, 2u);
        skipped.push_back(note.key);
    }
    // A note holds the key alone, without "=yes" or "=on", and the notes come in the order of the
    // fields.
    EXPECT_EQ(skipped, (std::vector<std::string>{"Two", "sparkle", "still", "Still"}));
}

// A line break in a caption can be escaped, but one in a path is refused on writing; put out as it
// is, it would split the slide into two lines, each read as a slide of its own.
TEST(ProjectFile, PathsNoLineCanHoldAreRefusedOnWriting) {
    Slideshow slideshow = two_slides();
    slideshow.slides[0].path = "/albums/trip/a\nb.jpg";
    EXPECT_THROW(project_text(slideshow, kFolder), ProjectError);
}

}  // namespace
}  // namespace vistaloom

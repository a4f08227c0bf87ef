// SPDX-License-Identifier: GPL-2.0-or-later
// The CLI's progress line: a bar from the run's fraction and a few English
// words for each phase; notices on lines of their own.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "progress_line.h"

namespace vistaloom::cli {
namespace {

std::string bar(int filled) {
    std::string shown = "[";
    shown.append(filled, '#').append(30 - filled, '.').append("]");
    return shown;
}

TEST(ProgressLine, ShowsTheFractionAsABarAndEachPhaseInWords) {
    struct Case {
        Progress progress;
        std::string shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        // Reported before the third of fifty is loaded.
        {{ProgressPhase::loading, 2, 50, 0.01}, bar(0) + "   1% loading 3/50"},
        {{ProgressPhase::loading, 0, 1, 0}, bar(0) + "   0% loading 1/1"},
        {{ProgressPhase::analysing_beats, 0, 0, 0.25}, bar(7) + "  25% analysing beats"},
        {{ProgressPhase::measuring_music, 0, 0, 0.25}, bar(7) + "  25% measuring the music"},
        {{ProgressPhase::assembling, 3, 50, 0.3}, bar(9) + "  30% placing pictures"},
        {{ProgressPhase::assembled, 50, 50, 0.5}, bar(15) + "  50% placing pictures"},
        {{ProgressPhase::attaching_music, 0, 0, 0.52}, bar(15) + "  52% attaching music"},
        {{ProgressPhase::writing_starts, 0, 240, 0.55}, bar(16) + "  55% writing 0%"},
        // The writing's own percent is of the frames, truncated.
        {{ProgressPhase::writing, 101, 240, 0.74}, bar(22) + "  74% writing 42%"},
        {{ProgressPhase::writing, 0, 0, 0.55}, bar(16) + "  55% writing 0%"},
        // Of two passes, each says which runs, with its own share of the frames.
        {{ProgressPhase::first_pass, 120, 240, 0.66}, bar(19) + "  66% first pass 50%"},
        {{ProgressPhase::second_pass, 120, 240, 0.88}, bar(26) + "  88% second pass 50%"},
        {{ProgressPhase::finished, 0, 0, 1}, bar(30) + " 100% done"},
        // A fraction out of range is held to the bar.
        {{ProgressPhase::finished, 0, 0, 1.2}, bar(30) + " 100% done"},
        {{ProgressPhase::loading, 0, 5, -0.1}, bar(0) + "   0% loading 1/5"},
        {{ProgressPhase::loading, 0, 5, nan}, bar(0) + "   0% loading 1/5"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ProgressLine line(out);
        line.progress(c.progress);
        EXPECT_EQ(out.str(), std::string("\r") + c.shown);
    }
}

TEST(ProgressLine, RewritesItselfAndGivesNoticesTheirOwnLines) {
    std::ostringstream out;
    ProgressLine line(out);
    line.progress({ProgressPhase::analysing_beats, 0, 0, 0.25});
    line.notice(ProgressNotice::no_pulse);
    line.progress({ProgressPhase::assembling, 1, 2, 0.4});
    line.progress({ProgressPhase::writing, 5, 10, 0.8});  // shorter: padded over
    line.notice(ProgressNotice::music_too_short);
    line.finish();
    line.finish();  // nothing more to end
    std::string expected = "\r";
    expected += bar(7) + "  25% analysing beats\n";
    expected += "note: no beat found in the music; the pictures change at even intervals\n";
    expected += "\r";
    expected += bar(12) + "  40% placing pictures";
    expected += "\r";
    expected += bar(24) + "  80% writing 50%     \n";
    expected += "note: the music is short; the video runs longer than the music\n";
    EXPECT_EQ(out.str(), expected);

    // Nothing shown, nothing to end.
    std::ostringstream quiet;
    ProgressLine unused(quiet);
    unused.finish();
    EXPECT_EQ(quiet.str(), "");
}

}  // namespace
}  // namespace vistaloom::cli

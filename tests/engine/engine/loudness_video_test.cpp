// SPDX-License-Identifier: GPL-2.0-or-later
// The video's sound brought to a loudness, measured on the written MP4 by
// an independent meter (the ffmpeg tool's ebur128 filter): a quiet song
// and a loud one both come out at the target with their true peaks under
// the ceiling; the whole sound counts, clips' sound too; near silence is
// not raised past 30 dB, with a notice.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/render.h>
#include <vistaloom/slideshow_plan.h>
#include "plan_on_canvas.h"
#include "support/clip_files.h"
#include "support/loudness_probe.h"
#include "support/music_fixtures.h"
#include "support/report_recorder.h"
#include "support/scratch_directory.h"
#include "support/synth_music.h"

namespace vistaloom {
namespace {

using test_support::ScratchDirectory;

// Records the loudness the engine says it wrote, beside the other reports.
class LoudnessRecorder : public test_support::ReportRecorder {
public:
    void loudness(const SoundLoudness& loudness) override { written = loudness; }
    std::optional<SoundLoudness> written;
};

class LoudnessVideo : public testing::Test {
protected:
    void SetUp() override {
        QImage image(48, 48, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        image.save(QString::fromStdString(photo_));
    }

    // `samples` at 44.1 kHz as a song, scaled by `gain` and kept within full scale.
    std::string song(const std::string& name, std::vector<double> samples, double gain) const {
        for (double& sample : samples) sample = std::clamp(sample * gain, -1.0, 1.0);
        const std::string path = (dir_ / (name + ".wav")).string();
        test_support::write_mono_wav(path, 44100, samples);
        return path;
    }

    Slideshow slideshow(std::vector<std::string> songs, LoudnessSetting loudness,
                        Destination destination = Destination::standard) const {
        Slideshow show;
        show.seed = 3;
        show.seconds_per_slide = 5;
        show.slides.assign(4, Slide{photo_, {}, {}});
        show.music.songs = std::move(songs);
        show.loudness = loudness;
        show.destination = destination;
        return show;
    }

    std::string render_to(const Slideshow& show, const std::string& name, ProgressSink* sink) const {
        const std::string out = (dir_ / (name + ".mp4")).string();
        render(plan_on_canvas(show, {64, 64}, nullptr, nullptr), out, sink);
        return out;
    }

    ScratchDirectory dir_;
    std::string photo_ = (dir_ / "photo.png").string();
};

// Made music: a plucked guitar recorded far too quietly (about -38 LUFS)
// and a pop mix mastered loud and clipped (about -11 LUFS, its true peaks
// well over full scale), which the limiter and the encoder's check must
// hold under the ceiling.
TEST_F(LoudnessVideo, QuietAndLoudSongsComeOutAtTheTargetUnderTheCeiling) {
    const std::vector<double> guitar = test_support::guitar_waltz(20).samples;
    const std::vector<double> pop = test_support::pop_mix(20).samples;
    const struct {
        const char* name;
        std::string path;
        Destination destination;
        LoudnessSetting loudness;
        double target;
    } cases[] = {
        {"quiet, for instagram", song("quiet", guitar, 0.08), Destination::instagram, {}, -14},
        {"loud, for instagram", song("loud", pop, 2.2), Destination::instagram, {}, -14},
        {"quiet, asked for -20", song("quiet2", guitar, 0.08), Destination::standard,
         {LoudnessSetting::Choice::target, -20}, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test_support::ProbedLoudness before = test_support::probe_loudness(c.path);
        EXPECT_GT(std::abs(before.integrated_lufs - c.target), 2.0) << before.integrated_lufs;
        LoudnessRecorder recorder;
        const std::string out = render_to(slideshow({c.path}, c.loudness, c.destination), c.name, &recorder);
        const test_support::ProbedLoudness after = test_support::probe_loudness(out);
        EXPECT_NEAR(after.integrated_lufs, c.target, 1.0);
        EXPECT_LE(after.true_peak_dbtp, -1.0);
        ASSERT_TRUE(recorder.written.has_value());
        EXPECT_NEAR(recorder.written->lufs, after.integrated_lufs, 0.5);
    }
}

// A clip's own sound, with no music: the whole sound is what is measured.
TEST_F(LoudnessVideo, TheClipsSoundIsBroughtToTheTargetToo) {
    const std::string clip = (dir_ / "clip.mp4").string();
    test_support::run_ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=32x32:r=24:d=6", "-f", "lavfi", "-i",
                              "sine=f=500:d=6:sample_rate=44100", "-af", "volume=0.05", "-c:v",
                              test_support::picture_encoder(), "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", clip});
    Slideshow show = slideshow({}, {LoudnessSetting::Choice::target, -18});
    show.slides = {{clip, std::nullopt, {}}};
    const std::string out = render_to(show, "clip", nullptr);
    EXPECT_NEAR(test_support::probe_loudness(out).integrated_lufs, -18, 1.0);
}

// The standard file keeps the sound as its file has it unless asked, and
// "off" keeps it so for any destination.
TEST_F(LoudnessVideo, TheSoundStaysAsItIsWithoutALoudness) {
    const std::string quiet = song("quiet", test_support::guitar_waltz(20).samples, 0.08);
    const double as_it_is = test_support::probe_loudness(quiet).integrated_lufs;
    for (const auto& [destination, loudness] : {std::pair{Destination::standard, LoudnessSetting{}},
                                                std::pair{Destination::tiktok, LoudnessSetting{LoudnessSetting::Choice::off}}}) {
        SCOPED_TRACE(std::string(name_of(destination)));
        LoudnessRecorder recorder;
        const std::string out = render_to(slideshow({quiet}, loudness, destination), std::string(name_of(destination)), &recorder);
        EXPECT_NEAR(test_support::probe_loudness(out).integrated_lufs, as_it_is, 0.5);
        EXPECT_FALSE(recorder.written.has_value());
    }
}

// Near silence is raised by 30 dB at most, and the notice says so.
TEST_F(LoudnessVideo, NearSilenceIsNotRaisedToTheTarget) {
    const std::string hiss = (dir_ / "hiss.wav").string();
    test_support::write_noise_wav(hiss, 44100, 20, 0.0003);
    const double as_it_is = test_support::probe_loudness(hiss).integrated_lufs;
    LoudnessRecorder recorder;
    const std::string out = render_to(slideshow({hiss}, {}, Destination::youtube_shorts), "hiss", &recorder);
    const double after = test_support::probe_loudness(out).integrated_lufs;
    EXPECT_LT(after, -14 - 5);
    EXPECT_NEAR(after - as_it_is, 30, 1.5);
    EXPECT_TRUE(recorder.has("notice: sound too quiet"));
}

}  // namespace
}  // namespace vistaloom

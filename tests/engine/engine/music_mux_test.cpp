// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "ffmpeg_ptr.h"
#include "mp4_writer.h"
#include "music_step.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"
#include "support/video_probe.h"
#include "yuv420_bt709.h"

namespace vistaloom {
namespace {

using test_support::ScratchDirectory;

// Packets must follow the video's time: after each frame the stream has
// written what ends by then and not much less, so the muxer never has to
// hold a long run of one stream.
TEST(AacStream, KeepsPaceWithTheVideoFrameByFrame) {
    ScratchDirectory dir;
    const std::string music = (dir / "tone.wav").string();
    test_support::write_wav(music, {44100, 2, 5.0, 0.5});
    auto stream = attach_music(music, FadeMode::none, 3.0, ProgressReport(nullptr));
    ASSERT_NE(stream, nullptr);

    AVFormatContext* raw = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&raw, nullptr, "mp4", nullptr), 0);
    OutputContextPtr muxer(raw);
    stream->add_stream(muxer.get());
    const AVRational time_base = muxer->streams[0]->time_base;

    double written_until = 0;  // end of the last packet, in seconds
    const PacketWriter record = [&](AVPacket* packet) {
        written_until = static_cast<double>(packet->pts + packet->duration) * av_q2d(time_base);
        av_packet_unref(packet);
    };
    for (int k = 1; k <= 72; ++k) {
        const double now = k / 24.0;
        stream->encode_until(now, record);
        ASSERT_LE(written_until, now) << "frame " << k;
        // The encoder holds back about two frames of 1024 samples.
        if (k > 6) {
            ASSERT_GE(written_until, now - 0.1) << "frame " << k;
        }
    }
    stream->finish(3.0, record);
    EXPECT_NEAR(written_until, 3.0, 1e-9);
}

TEST(AacStream, ThroughTheVideoWriterGivesOneTrackNoLongerThanThePictures) {
    ScratchDirectory dir;
    const std::string music = (dir / "long.wav").string();
    test_support::write_wav(music, {44100, 1, 4.0, 0.5});
    auto stream = attach_music(music, FadeMode::both, 2.5, ProgressReport(nullptr));
    ASSERT_NE(stream, nullptr);

    const auto file = dir / "clip.mp4";
    {
        RgbImage image(64, 112);
        const FramePtr grey = make_frame(std::move(image));
        Mp4Writer writer(file, file.string(), VideoFormat{64, 112, 24}, rgb_to_yuv420_bt709, stream.get());
        for (int k = 0; k < 60; ++k) writer.write_frame(*grey);
        writer.finish();
    }
    const test_support::VideoProbe probe = test_support::probe_video(file);
    EXPECT_EQ(probe.video_frames, 60);
    EXPECT_EQ(probe.audio_codec, "aac");
    EXPECT_NEAR(probe.audio_seconds, 2.5, 1e-3);
    EXPECT_LE(probe.audio_seconds, probe.video_seconds + 1e-6);
    const test_support::Sound sound = test_support::decode_sound(file.string());
    EXPECT_NEAR(sound.rms(0, 1.0, 1.5), 0.354, 0.04);
    EXPECT_NEAR(sound.rms(1, 1.0, 1.5), 0.354, 0.04);
}

}  // namespace
}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <vistaloom/box.h>
#include <vistaloom/frame.h>
#include <vistaloom/player_frames.h>
#include <vistaloom/slideshow.h>
#include <vistaloom/slideshow_plan.h>
#include <vistaloom/view_path.h>
#include "player/playback_pacer.h"
#include "player/sound_output.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace vistaloom {

class TimelineStrip;
class ViewPathOverlay;

// A photo's view path shown to edit in the player, in place of its frames.
struct ViewEditing {
    std::string path;
    CanvasSize canvas;
    ViewPath views;
};

// The player beside the list: plays the video the list and the settings
// describe, with its motion, text and music, before it is written. Each
// slideshow is planned on a thread of its own at the player's size; the
// frames are made ahead on the worker pool and shown on the sound's clock
// (the system's when there is no sound), late ones dropped.
class PlayerPane : public QWidget {
    Q_OBJECT
public:
    // `sound`: where the music is heard; null plays silently.
    explicit PlayerPane(std::unique_ptr<SoundOutput> sound, QWidget* parent = nullptr);
    ~PlayerPane() override;

    // Plans `slideshow` unless it is the one already shown; once planned it
    // takes over at the same time, playing if playing was.
    void show_slideshow(const Slideshow& slideshow);
    // The slideshow last asked for; none before the first.
    const std::optional<Slideshow>& slideshow() const { return slideshow_; }
    // While a video is written: paused, and planning nothing, so the player
    // takes no time from the writing; a slideshow asked for meanwhile is
    // planned once it is let go.
    void hold(bool held);
    bool held() const { return held_; }
    // Whether the slideshow last asked for is being planned.
    bool planning() const;

    void toggle_play();
    void play();
    void pause();
    void go_to_start();
    // Shows the frame at `frame` (the slider's value), playing on if playing.
    void seek_to_frame(int frame);
    // Plays from `from` seconds and pauses at `to`, there.
    void play_between(double from, double to);

    // Shows `editing`'s views over its whole photo in place of the frames,
    // paused; none: the frames again. Playing shows the frames again.
    void edit_views(const std::optional<ViewEditing>& editing);
    bool editing_views() const;
    ViewPathOverlay* view_editor() const { return overlay_; }

    bool playing() const;
    // Seconds from the start.
    double position() const;
    // The index of the plan's frame on screen; none before its first is
    // made (the last plan's picture stays meanwhile).
    std::optional<std::size_t> shown_index() const { return shown_index_; }
    const QImage& picture() const { return picture_; }
    // The plan being played; none while the first is being made.
    const std::optional<SlideshowPlan>& current_plan() const { return plan_; }
    // Whether the plan being played has sound.
    bool has_sound() const { return !music_->empty(); }
    // Frames passed by before they were made, since the plan was taken.
    std::size_t dropped_frames() const { return dropped_; }
    // The outline "安全領域を表示" draws over the picture, in parts of it
    // (0 to 1 across and down): where the words may stand for the video's
    // destination. None while the box is clear or nothing is planned.
    const std::optional<Box>& free_area_shown() const { return free_area_; }

    QWidget* view = nullptr;
    QPushButton* btn_play = nullptr;
    QSlider* slider = nullptr;
    QLabel* time_label = nullptr;
    // "安全領域を表示".
    QCheckBox* free_area_box = nullptr;
    QLabel* status_label = nullptr;
    // The slideshow over time, under the controls.
    TimelineStrip* strip = nullptr;

signals:
    void frame_shown(std::size_t index);
    // A plan has been taken (or has failed, with the reason in the status).
    void plan_taken();
    // play_between() has reached its end.
    void range_played();
    // Playing took the place of the views being edited.
    void view_editing_left();

private:
    struct Planned;
    struct Planning {
        std::uint64_t generation = 0;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };

    void start_planning();
    void take_plan(std::uint64_t generation, std::shared_ptr<Planned> planned);
    void plan_failed(std::uint64_t generation, const QString& reason);
    void clear_plan();
    void start_sound();
    std::int64_t now() const;
    void tick();
    void refresh_controls();
    void refresh_free_area();

    std::unique_ptr<SoundOutput> sound_;
    bool sound_active_ = false;  // the plan has music and the sound plays it
    QElapsedTimer system_clock_;
    QTimer timer_;

    std::optional<Slideshow> slideshow_;
    bool held_ = false;
    std::uint64_t generation_ = 0;
    std::list<Planning> plannings_;

    std::optional<SlideshowPlan> plan_;
    // The video's sound as the player plays it; shared with the plan being
    // made, which keeps it when the change leaves the sound as it was.
    std::shared_ptr<const std::vector<std::int16_t>> music_ = no_sound();
    // Its waveform as the strip draws it.
    std::shared_ptr<const std::vector<float>> peaks_;
    static std::shared_ptr<const std::vector<std::int16_t>> no_sound();
    std::unique_ptr<PlayerFrames> frames_;
    PlaybackPacer pacer_{24, 0};
    std::optional<std::size_t> shown_index_;
    FramePtr shown_frame_;
    QImage picture_;  // over shown_frame_'s pixels
    QString hint_;    // shown while there is no picture
    std::optional<Box> free_area_;
    std::size_t dropped_ = 0;
    std::optional<double> stop_at_;  // where play_between() pauses
    QStackedWidget* screen_ = nullptr;  // the frames, or the views being edited
    ViewPathOverlay* overlay_ = nullptr;
};

}  // namespace vistaloom

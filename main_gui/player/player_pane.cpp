// SPDX-License-Identifier: GPL-2.0-or-later
#include "player/player_pane.h"

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "texts/failure_text.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"
#include <cmath>

#include <vistaloom/free_area.h>
#include <vistaloom/frame_rate.h>
#include <vistaloom/player_plan.h>
#include "player/timeline_strip.h"
#include "player/timeline_strip_geometry.h"
#include "player/view_path_overlay.h"

namespace vistaloom {
namespace {

// How often the player looks at its clock while playing: several times a
// frame, so a frame is shown within a few milliseconds of its time.
constexpr int TICK_MS = 5;

// "m:ss", whole seconds cut off.
QString clock_text(double seconds) {
    // 75.9 gives "1:15"; a negative time counts as 0.
    const int whole = static_cast<int>(std::max(seconds, 0.0));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// The free area's outline over the picture: dashed, light over dark.
const QColor FREE_AREA_COLOUR(255, 235, 59);

// The picture fitted to the widget, between black bars, with the free
// area's outline over it when there is one (in parts of the picture); the
// pane's hint when there is no picture.
class FrameView : public QWidget {
public:
    // Keeps references, not copies: the pane changes its own picture, hint and outline in place
    // and calls update(), so all three must outlive this view.
    FrameView(const QImage& picture, const QString& hint, const std::optional<Box>& outline, QWidget* parent)
        : QWidget(parent), picture_(picture), hint_(hint), outline_(outline) {
        setMinimumSize(180, 240);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (picture_.isNull()) {
            painter.setPen(QColor(0xbb, 0xbb, 0xbb));
            painter.drawText(rect(), Qt::AlignCenter, hint_);
            return;
        }
        // A 1920x1080 picture in a 400x400 widget becomes 400x225, placed 87 pixels down.
        const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                           fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture_);
        if (!outline_) return;
        const QRectF area(target.x() + outline_->x * target.width(), target.y() + outline_->y * target.height(),
                          outline_->width * target.width(), outline_->height * target.height());
        // A wider dark line first, so that the bright dashes stand out on light pictures too.
        painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
        painter.drawRect(area);
        painter.setPen(QPen(FREE_AREA_COLOUR, 1.5, Qt::DashLine));
        painter.drawRect(area);
    }

private:
    const QImage& picture_;
    const QString& hint_;
    const std::optional<Box>& outline_;
};

}  // namespace

// What a planning thread hands over.
struct PlayerPane::Planned {
    explicit Planned(SlideshowPlan plan) : plan(std::move(plan)) {}
    SlideshowPlan plan;
    // Shared, so that sound and waveform pass from one plan to the next without copying when the
    // change leaves them as they were.
    std::shared_ptr<const std::vector<std::int16_t>> music;
    std::shared_ptr<const std::vector<float>> peaks;
};

// Stands in music_ while there is no plan, so that the pointer is not null when its size is asked
// for.
std::shared_ptr<const std::vector<std::int16_t>> PlayerPane::no_sound() {
    static const auto none = std::make_shared<const std::vector<std::int16_t>>();
    return none;
}

PlayerPane::PlayerPane(std::unique_ptr<SoundOutput> sound, QWidget* parent)
    : QWidget(parent), sound_(std::move(sound)) {
    system_clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(TICK_MS);
    connect(&timer_, &QTimer::timeout, this, &PlayerPane::tick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hint_ = texts::player_empty();
    screen_ = new QStackedWidget(this);
    view = new FrameView(picture_, hint_, free_area_, screen_);
    screen_->addWidget(view);
    overlay_ = new ViewPathOverlay(screen_);
    screen_->addWidget(overlay_);
    layout->addWidget(screen_, 1);

    auto* controls = new QHBoxLayout();
    btn_play = new QPushButton(texts::play(), this);
    btn_play->setToolTip(texts::play_tooltip());
    connect(btn_play, &QPushButton::clicked, this, &PlayerPane::toggle_play);
    controls->addWidget(btn_play);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(0, 0);
    // Meant for the user's moves: refresh_controls blocks this signal when it moves the slider
    // itself, or each tick would seek.
    connect(slider, &QSlider::valueChanged, this, &PlayerPane::seek_to_frame);
    controls->addWidget(slider, 1);
    time_label = new QLabel(QStringLiteral("0:00 / 0:00"), this);
    controls->addWidget(time_label);
    free_area_box = new QCheckBox(texts::show_free_area(), this);
    free_area_box->setObjectName(QStringLiteral("show_free_area"));
    free_area_box->setToolTip(wrapped_tooltip(texts::show_free_area_tooltip()));
    connect(free_area_box, &QCheckBox::toggled, this, &PlayerPane::refresh_free_area);
    controls->addWidget(free_area_box);
    layout->addLayout(controls);
    strip = new TimelineStrip(this);
    connect(strip, &TimelineStrip::seek_requested, this, [this](double seconds) {
        // Rounded to the nearest frame: 2.5 s at 30 frames a second is frame 75.
        if (plan_) seek_to_frame(static_cast<int>(std::lround(seconds * plan_->fps())));
    });
    layout->addWidget(strip);

    status_label = new QLabel(QString(), this);
    status_label->setStyleSheet(QStringLiteral("font-size: 11px; color: #555;"));
    status_label->setWordWrap(true);
    layout->addWidget(status_label);
    refresh_controls();
}

PlayerPane::~PlayerPane() {
    timer_.stop();
    // All are told to stop before any is waited for, so they wind down together and not one after
    // another.
    for (Planning& planning : plannings_) planning.cancel->store(true);
    // The threads post their results to this object: they end before it does.
    plannings_.clear();
    frames_.reset();
}

void PlayerPane::show_slideshow(const Slideshow& slideshow) {
    if (slideshow_ == slideshow) return;
    slideshow_ = slideshow;
    start_planning();
}

void PlayerPane::hold(bool held) {
    if (held == held_) return;
    // Set before start_planning is called, which reads it to decide whether to plan or only to
    // cancel.
    held_ = held;
    if (held) {
        pause();
        // A plan being made is dropped and made again afterwards.
        if (planning()) start_planning();
        return;
    }
    // Changes that came while held were stored but not planned. If the slideshow ended up as the
    // plan has it, nothing needs making.
    const bool planned = plan_ && slideshow_ && plan_->slideshow() == *slideshow_;
    if (slideshow_ && !planned) start_planning();
}

bool PlayerPane::planning() const {
    // Only the newest run counts. Cancelled ones may still be in the list, and a hold or an empty
    // slideshow raises the generation without adding a run, which makes this false.
    return !plannings_.empty() && plannings_.back().generation == generation_ &&
           !plannings_.back().done->load();
}

void PlayerPane::start_planning() {
    const Slideshow& slideshow = *slideshow_;
    // From here on take_plan and plan_failed refuse whatever earlier runs deliver, even results
    // already queued.
    const std::uint64_t generation = ++generation_;
    for (Planning& planning : plannings_) planning.cancel->store(true);
    // Erasing an entry joins its thread, so only runs that have set done go; the others stay in
    // the list rather than make the interface wait for them.
    std::erase_if(plannings_, [](const Planning& planning) { return planning.done->load(); });
    // While held, the plan on screen stays and hold(false) starts the planning. An empty slideshow
    // is not held back, as clearing takes no planning.
    if (held_ && !slideshow.slides.empty()) {
        status_label->setText(texts::player_held());
        if (!plan_) hint_ = texts::player_held();
        view->update();
        return;
    }
    if (slideshow.slides.empty()) {
        hint_ = texts::player_empty();
        clear_plan();
        status_label->clear();
        emit plan_taken();
        return;
    }
    status_label->setText(texts::player_planning());
    hint_ = texts::player_planning();
    view->update();
    Planning& planning = plannings_.emplace_back();
    planning.generation = generation;
    planning.cancel = std::make_shared<std::atomic<bool>>(false);
    planning.done = std::make_shared<std::atomic<bool>>(false);
    // The plan on screen lends the new one the photos it fitted alike, and
    // its sound where the change leaves that as it was.
    // Its waveform too, made here once a song rather than on the interface
    // thread.
    planning.thread = std::jthread([this, slideshow, generation, cancel = planning.cancel, done = planning.done,
                                    earlier = plan_, earlier_sound = music_, earlier_peaks = peaks_] {
        // The thread works on its own copies of the slideshow and the earlier plan, so the pane
        // may replace plan_ meanwhile. The pane's members are touched only in the calls queued to
        // the interface thread.
        try {
            auto planned = std::make_shared<Planned>(
                plan_for_player(slideshow, nullptr, cancel.get(), earlier ? &*earlier : nullptr));
            if (earlier && same_sound(*earlier, planned->plan)) {
                planned->music = earlier_sound;
                planned->peaks = earlier_peaks;
            } else {
                planned->music = std::make_shared<const std::vector<std::int16_t>>(
                    player_sound(planned->plan, cancel.get()));
                planned->peaks = std::make_shared<const std::vector<float>>(sound_peaks(*planned->music));
            }
            QMetaObject::invokeMethod(
                this, [this, generation, planned] { take_plan(generation, planned); },
                Qt::QueuedConnection);
        } catch (const RenderCancelled&) {
        } catch (...) {
            // Put into words here, while the exception is still being handled. A cancelled run
            // posts nothing, since the call that cancelled it has already set the state to show.
            const QString reason = describe_failure(std::current_exception()).sentence;
            QMetaObject::invokeMethod(
                this, [this, generation, reason] { plan_failed(generation, reason); },
                Qt::QueuedConnection);
        }
        // The thread's last act, after success, failure or cancelling alike, so that joining a run
        // marked done hardly waits.
        done->store(true);
    });
}

void PlayerPane::take_plan(std::uint64_t generation, std::shared_ptr<Planned> planned) {
    if (generation != generation_) return;
    // Both are read before anything is replaced: the position comes from the old pacer and from
    // the clock that sound_active_ selects, and both change below.
    const double at = position();
    const bool was_playing = playing();
    plan_ = planned->plan;
    music_ = std::move(planned->music);
    peaks_ = std::move(planned->peaks);
    sound_active_ = sound_ && !music_->empty();
    status_label->setText(!sound_ && !music_->empty() ? texts::no_sound() : QString());
    strip->show_plan(plan_->choices(), peaks_);
    refresh_free_area();
    // Queued, so tick runs from the event loop and not inside the call from frames_. While paused
    // the timer is stopped, and this is what brings a frame made later to the screen.
    frames_ = std::make_unique<PlayerFrames>(*plan_, plan_->canvas(), [this] {
        QMetaObject::invokeMethod(this, &PlayerPane::tick, Qt::QueuedConnection);
    });
    // music_ holds the channels interleaved, the pacer counts per channel: with two channels,
    // 960000 values are 480000 samples.
    pacer_ = PlaybackPacer(plan_->fps(), frames_->frame_count(), music_->size() / PLAYER_CHANNELS,
                           PLAYER_SAMPLE_RATE);
    dropped_ = 0;
    // The last plan's picture stays until this plan's frame comes.
    shown_index_.reset();
    // The new pacer begins stopped, so playing is taken up again where it was. If the new video is
    // shorter, say 30 s when the old one stood at 40, seek stops at 30 and play, finding the end,
    // starts from 0; while paused it stays at 30.
    if (was_playing) {
        start_sound();
        pacer_.seek(at, now());
        pacer_.play(now());
    } else {
        if (sound_) sound_->stop();
        pacer_.seek(at, now());
    }
    refresh_controls();
    tick();
    emit plan_taken();
}

void PlayerPane::plan_failed(std::uint64_t generation, const QString& reason) {
    if (generation != generation_) return;
    // Set before clear_plan, which removes the picture and so makes the view paint the hint.
    hint_ = texts::cannot_play();
    clear_plan();
    status_label->setText(hint_ + QStringLiteral(": ") + reason);
    emit plan_taken();
}

void PlayerPane::clear_plan() {
    timer_.stop();
    if (sound_) sound_->stop();
    frames_.reset();
    plan_.reset();
    strip->clear();
    music_ = no_sound();
    peaks_.reset();
    sound_active_ = false;
    // Without frames the duration is 0; the rate is given only because the pacer divides by it.
    pacer_ = PlaybackPacer(VIDEO_FPS, 0);
    // The picture first: it reads the frame's pixels.
    picture_ = QImage();
    shown_index_.reset();
    shown_frame_.reset();
    refresh_free_area();
    refresh_controls();
}

void PlayerPane::refresh_free_area() {
    free_area_.reset();
    if (plan_ && free_area_box->isChecked()) {
        // Where the video's words may stand, in parts of its canvas.
        const Slideshow& shown = plan_->slideshow();
        const CanvasSize canvas = canvas_size(shown.canvas);
        const Box area = free_area(canvas, shown.destination);
        // An area starting at 108 on a canvas 1080 wide gives 0.1, so the outline fits the picture
        // at whatever size the view draws it.
        free_area_ = Box{area.x / canvas.width, area.y / canvas.height, area.width / canvas.width,
                         area.height / canvas.height};
    }
    view->update();
}

void PlayerPane::start_sound() {
    // sound_active_ is set only when there is an output and music to play, so sound_ needs no test
    // of its own here.
    if (sound_active_) sound_->restart();
}

std::int64_t PlayerPane::now() const {
    // The two clocks have no common zero. Whoever changes sound_active_ must also give the pacer a
    // new start from now(), as take_plan and tick do, or the position jumps.
    if (sound_active_) return sound_->clock();
    return system_clock_.nsecsElapsed() / 1000;
}

bool PlayerPane::playing() const { return pacer_.playing(); }

double PlayerPane::position() const { return pacer_.position(now()); }

void PlayerPane::toggle_play() {
    if (playing()) {
        pause();
    } else {
        play();
    }
}

void PlayerPane::play() {
    if (!frames_ || playing()) return;
    // Playing needs the picture in front, so the view editing is left, and the signal tells
    // whoever opened it.
    if (editing_views()) {
        screen_->setCurrentWidget(view);
        emit view_editing_left();
    }
    double at = pacer_.position(now());
    if (at >= pacer_.duration()) at = 0;
    start_sound();
    pacer_.seek(at, now());
    pacer_.play(now());
    timer_.start();
    refresh_controls();
    // Shows the first frame and hands out the first sound at once, without waiting for the timer.
    tick();
}

void PlayerPane::pause() {
    // Cleared even when nothing is playing, so that a later play() runs on to the end of the
    // video.
    stop_at_.reset();
    if (!playing()) return;
    // Before the sound stops, because now() may be reading the sound's clock.
    pacer_.pause(now());
    if (sound_) sound_->stop();
    timer_.stop();
    refresh_controls();
    tick();
}

void PlayerPane::go_to_start() { seek_to_frame(0); }

void PlayerPane::seek_to_frame(int frame) {
    if (!frames_) return;
    // A seek by hand ends a range being played: playing then goes on past the range's end.
    stop_at_.reset();
    // Frame 45 at 30 frames a second is 1.5 s. A frame past the end is brought back by the pacer's
    // seek.
    const double at = static_cast<double>(std::max(frame, 0)) / plan_->fps();
    if (playing()) start_sound();
    pacer_.seek(at, now());
    refresh_controls();
    tick();
}

void PlayerPane::play_between(double from, double to) {
    if (!frames_) return;
    seek_to_frame(static_cast<int>(std::lround(std::max(from, 0.0) * plan_->fps())));
    play();
    // Set last, since seek_to_frame clears it.
    stop_at_ = std::min(to, pacer_.duration());
}

void PlayerPane::edit_views(const std::optional<ViewEditing>& editing) {
    if (!editing) {
        screen_->setCurrentWidget(view);
        return;
    }
    // Playing stops before the overlay covers the picture; play() brings the picture back.
    pause();
    overlay_->show_path(editing->path, editing->canvas, editing->views);
    screen_->setCurrentWidget(overlay_);
}

bool PlayerPane::editing_views() const { return screen_->currentWidget() == overlay_; }

void PlayerPane::tick() {
    if (!frames_) return;
    if (stop_at_ && playing() && pacer_.position(now()) >= *stop_at_) {
        // Copied, because pause() clears stop_at_. It also calls tick again, which passes over
        // this block as playing has stopped. The seek then sets the exact end, as a tick notices
        // it slightly late.
        const double at = *stop_at_;
        pause();
        pacer_.seek(at, now());
        refresh_controls();
        emit range_played();
    }
    if (sound_active_ && sound_->failed()) {
        // The device went away: the picture goes on, silently.
        const double at = pacer_.position(now());
        // The position was read above while now() still meant the sound's clock. From here it
        // means the system's, so the position pause() works out is worthless and the seek that
        // follows puts the right one back.
        sound_active_ = false;
        status_label->setText(texts::no_sound());
        const bool was_playing = playing();
        pacer_.pause(now());
        pacer_.seek(at, now());
        if (was_playing) pacer_.play(now());
    }
    // One reading for the whole turn, so that the step and the frame aimed at below agree.
    const std::int64_t t = now();
    const std::size_t room = sound_active_ && playing() ? sound_->room() : 0;
    const PlaybackPacer::Step step =
        pacer_.step(t, room, [&](std::size_t index) { return frames_->ready(index) != nullptr; });
    if (step.sound_count > 0) {
        // From samples per channel to interleaved values: with two channels, 50 samples from 100
        // are 100 values from 200.
        sound_->write(std::span(*music_).subspan(step.sound_from * PLAYER_CHANNELS,
                                                step.sound_count * PLAYER_CHANNELS));
    }
    dropped_ += step.dropped;
    if (step.ended) {
        // Stopped at the end: back to the cover's first frame.
        if (sound_) sound_->stop();
        timer_.stop();
        // The pacer has already stopped itself, so the tick below cannot end again: it shows frame
        // 0 if that is ready. Returning after it leaves out the last frame this step may have
        // named.
        pacer_.seek(0, now());
        refresh_controls();
        tick();
        return;
    }
    if (step.show) {
        // QImage uses the frame's pixels without copying them. The old image is let go before its
        // frame is, and shown_frame_ keeps the new frame alive as long as picture_ points into it.
        picture_ = QImage();
        shown_frame_ = frames_->ready(*step.show);
        shown_index_ = step.show;
        picture_ = QImage(shown_frame_->data(), shown_frame_->width(), shown_frame_->height(),
                          shown_frame_->stride(), QImage::Format_RGB888);
        view->update();
    }
    // Told at each turn, even when no new frame was shown, so that frames_ follows seeks and
    // pauses too.
    frames_->aim(pacer_.frame_at(pacer_.position(t)), playing());
    refresh_controls();
    // Last, so that whoever listens finds the picture and the controls already up to date.
    if (step.show) emit frame_shown(*step.show);
}

void PlayerPane::refresh_controls() {
    const bool usable = frames_ != nullptr;
    btn_play->setEnabled(usable);
    btn_play->setText(playing() ? texts::pause() : texts::play());
    slider->setEnabled(usable);
    {
        // Without this, setting the range or value would call seek_to_frame, which comes back here
        // and would end a range being played.
        const QSignalBlocker quiet(slider);
        const int last = usable ? static_cast<int>(frames_->frame_count()) - 1 : 0;
        slider->setRange(0, std::max(last, 0));
        // While the user holds the handle, playing must not pull it away.
        if (usable && !slider->isSliderDown()) {
            slider->setValue(static_cast<int>(pacer_.frame_at(position())));
        }
    }
    strip->set_playhead(usable ? position() : 0);
    time_label->setText(clock_text(usable ? position() : 0) + QStringLiteral(" / ") +
                        clock_text(pacer_.duration()));
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/clip_frame_strip.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QMouseEvent>
#include <QPainter>

#include <vistaloom/clip_thumbnail.h>
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"
#include "document/rgb_qimage.h"

namespace vistaloom {
namespace {

// Paints a clip as a row of frames with two draggable handles. show_clip() takes the length and
// points and, for a new path, hands the decoding to the pool; the images come back to take()
// through the event queue, so the worker never touches the strip's fields. A drag moves only
// drag_x_, which paintEvent() draws in place of the point held. in_ and out_ stay as they were
// until the owner answers the release signal with another show_clip().
constexpr int STRIP_HEIGHT = 26;
// Each frame decoded within this, then drawn into its cell.
constexpr int FRAME_BOUNDS = 96;
// How near a handle a press grabs it.
constexpr double HANDLE_REACH = 6;
const QColor HANDLE_COLOUR(0xFF, 0xC1, 0x07);
const QColor OUTSIDE_COLOUR(0, 0, 0, 150);

// Runs on the pool's thread, so it works from the path alone and catches here: Qt does not support
// an exception leaving a pool task. On failure the list holds what was converted before it, often
// nothing.
QList<QImage> decoded_frames(const std::string& path) {
    QList<QImage> images;
    try {
        const ClipFrames frames = decode_clip_frames(path, ClipFrameStrip::FRAME_COUNT, FRAME_BOUNDS, FRAME_BOUNDS);
        for (const RgbImage& picture : frames.pictures) images.append(qimage_of(picture));
    } catch (const std::exception&) {
        // A clip that cannot be read shows no frames; its row says why.
    }
    return images;
}

}  // namespace

ClipFrameStrip::ClipFrameStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clip_frames"));
    setMinimumHeight(STRIP_HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // over a handle.
    setMouseTracking(true);
    setToolTip(wrapped_tooltip(texts::clip_frames_tooltip()));
    // One thread decodes the clips one after another, in the order they were shown.
    pool_.setMaxThreadCount(1);
}

// The task posts its result to this strip, so the strip must outlive it.
ClipFrameStrip::~ClipFrameStrip() {
    pool_.clear();
    pool_.waitForDone();
}

QSize ClipFrameStrip::sizeHint() const { return {160, STRIP_HEIGHT}; }

void ClipFrameStrip::show_clip(const std::string& path, double seconds, double in, double out) {
    seconds_ = seconds;
    in_ = in;
    out_ = out;
    if (path != path_) {
        path_ = path;
        frames_.clear();
        // Counted up for an empty path too, so that frames still on their way for the clip before
        // are refused by take().
        const quint64 generation = ++generation_;
        if (!path.empty()) {
            pool_.start([this, generation, path] {
                const QList<QImage> frames = decoded_frames(path);
                // Queued, so take() runs on the strip's thread and can compare generations without
                // a lock.
                QMetaObject::invokeMethod(this, [this, generation, frames] { take(generation, frames); },
                                          Qt::QueuedConnection);
            });
        }
    }
    update();
}

void ClipFrameStrip::take(quint64 generation, const QList<QImage>& frames) {
    // The path changed while these were decoded; they belong to another clip.
    if (generation != generation_) return;
    frames_ = frames;
    update();
    emit frames_shown();
}

double ClipFrameStrip::x_of(double seconds) const {
    return seconds_ > 0 ? std::clamp(seconds / seconds_, 0.0, 1.0) * width() : 0;
}

double ClipFrameStrip::seconds_at(double x) const {
    // Held to the strip, so a release beyond its edge gives the clip's start or end. At x 50 of
    // 160 pixels, a 12 s clip gives 3.75, which rounds to 3.8.
    const double seconds = width() > 0 ? std::clamp(x / width(), 0.0, 1.0) * seconds_ : 0;
    return std::round(seconds * 10) / 10;
}

ClipFrameStrip::Handle ClipFrameStrip::handle_at(double x) const {
    if (path_.empty() || seconds_ <= 0 || !isEnabled()) return Handle::none;
    const double to_in = std::abs(x - x_of(in_));
    const double to_out = std::abs(x - x_of(out_));
    if (std::min(to_in, to_out) > HANDLE_REACH) return Handle::none;
    // With both handles equally near, as when the points coincide, the out handle is taken.
    return to_in < to_out ? Handle::in : Handle::out;
}

void ClipFrameStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x33, 0x33, 0x33));
    if (path_.empty() || seconds_ <= 0) return;
    // Each frame fills its cell, cropped about its middle.
    const double cell = static_cast<double>(width()) / FRAME_COUNT;
    for (int k = 0; k < frames_.size(); ++k) {
        const QImage& frame = frames_[k];
        const QRectF target(k * cell, 0, cell, height());
        // The larger ratio covers the cell both ways. A 96 by 54 frame in a 20 by 26 cell scales
        // by 26/54, so about 41.5 of its 96 columns show, from about 27.2 on.
        const double scale = std::max(target.width() / frame.width(), target.height() / frame.height());
        const QSizeF shown(target.width() / scale, target.height() / scale);
        const QRectF source((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2,
                            shown.width(), shown.height());
        painter.drawImage(target, frame, source);
    }
    double in_x = x_of(in_);
    double out_x = x_of(out_);
    if (dragging_ == Handle::in) in_x = drag_x_;
    if (dragging_ == Handle::out) out_x = drag_x_;
    painter.fillRect(QRectF(0, 0, in_x, height()), OUTSIDE_COLOUR);
    painter.fillRect(QRectF(out_x, 0, width() - out_x, height()), OUTSIDE_COLOUR);
    painter.setPen(QPen(isEnabled() ? HANDLE_COLOUR : Qt::gray, 3));
    painter.drawLine(QPointF(in_x, 0), QPointF(in_x, height()));
    painter.drawLine(QPointF(out_x, 0), QPointF(out_x, height()));
    painter.drawLine(QPointF(in_x, 1), QPointF(out_x, 1));
    painter.drawLine(QPointF(in_x, height() - 1), QPointF(out_x, height() - 1));
}

void ClipFrameStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = handle_at(event->position().x());
    drag_x_ = event->position().x();
}

void ClipFrameStrip::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->position().x();
    if (dragging_ != Handle::none) {
        drag_x_ = std::clamp(x, 0.0, static_cast<double>(width()));
        update();
        return;
    }
    setCursor(handle_at(x) != Handle::none ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void ClipFrameStrip::mouseReleaseEvent(QMouseEvent* event) {
    // The drag is over before the signals go out, so a slot that calls show_clip() finds no handle
    // held.
    const Handle dragged = std::exchange(dragging_, Handle::none);
    update();
    const double seconds = seconds_at(event->position().x());
    if (dragged == Handle::in) emit in_dragged(seconds);
    if (dragged == Handle::out) emit out_dragged(seconds);
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include "player/timeline_strip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QMouseEvent>
#include <QFileInfo>
#include <QPainter>
#include <QWheelEvent>

#include <vistaloom/player_plan.h>
#include "player/music_view_colours.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {

namespace {

// Draws a plan along a time axis and turns mouse input on it into signals. One StripView, a scale
// in pixels per second and the second at the left edge, converts times to x for painting and x
// back to times for the mouse, so what is drawn and what is hit always agree. The plan itself is
// never edited here: dropping an edge only asks for a new length, and the spans move once
// show_plan() brings another plan. A changed scale or left edge must go through keep_in_range()
// before it is painted.
constexpr int STRIP_HEIGHT = 84;
// The slides' row, from the top; the waveform starts 2 pixels below it. Mouse input uses the same
// limit: edges are grabbed and slides selected only at or above it, while a press further down
// only seeks.
constexpr int SLIDES_HEIGHT = 44;
// Room for the slide's number before its thumbnail, and the least width
// a thumbnail is drawn in.
constexpr double THUMBNAIL_INSET = 18;
constexpr double MIN_THUMBNAIL_WIDTH = 12;
// How near a slide's right edge a press grabs it.
constexpr double EDGE_REACH = 4;
constexpr double MAX_PIXELS_PER_SECOND = 400;
constexpr double WHEEL_ZOOM = 1.25;

// Taken in turn by image index, so that neighbours stay distinct.
const QColor SLIDE_COLOURS[] = {QColor(0x90, 0xCA, 0xF9), QColor(0xA5, 0xD6, 0xA7)};
const QColor TRANSITION_COLOUR(255, 255, 255, 140);

}  // namespace

TimelineStrip::TimelineStrip(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(STRIP_HEIGHT);
    // Without tracking, move events come only while a button is down, and the cursor could not
    // change over an edge.
    setMouseTracking(true);
    setToolTip(wrapped_tooltip(texts::strip_tooltip()));
}

QSize TimelineStrip::sizeHint() const { return {400, STRIP_HEIGHT}; }

void TimelineStrip::show_plan(const RenderPlan& plan, std::shared_ptr<const std::vector<float>> peaks) {
    // Read before plan_ is replaced. After clear() the next plan counts as the first again and is
    // fitted to the width.
    const bool first = !plan_;
    plan_ = plan;
    peaks_ = std::move(peaks);
    // A new plan of the same slideshow keeps the zoom the user chose.
    if (first || view_.pixels_per_second < fitting_pixels_per_second()) {
        view_ = {fitting_pixels_per_second(), 0};
    }
    // The new plan may be shorter and leave the kept left edge too far along.
    keep_in_range();
    update();
}

void TimelineStrip::set_thumbnail_source(ThumbnailSource source) {
    thumbnails_ = std::move(source);
    update();
}

// `image` indexes the plan's images, cards included. The null icon returned without a plan, a
// source or such an image is skipped by paintEvent().
QIcon TimelineStrip::thumbnail_of(std::size_t image) const {
    if (!plan_ || !thumbnails_ || image >= plan_->images.size()) return {};
    return thumbnails_(plan_->images[image]);
}

// A drag under way ends too, since its index belongs to the plan being dropped. The thumbnail
// source stays for the next plan.
void TimelineStrip::clear() {
    plan_.reset();
    peaks_.reset();
    dragging_.reset();
    update();
}

void TimelineStrip::set_playhead(double seconds) {
    if (seconds == playhead_) return;
    playhead_ = seconds;
    update();
}

// The scale at which the whole video just fills the width: 20 seconds in 800 pixels give 40. The
// least width of 1 and the 10 for an empty plan keep it above zero, as other methods divide by it.
double TimelineStrip::fitting_pixels_per_second() const {
    const double seconds = plan_ ? plan_seconds(*plan_) : 0;
    return seconds > 0 ? std::max(1.0, static_cast<double>(width())) / seconds : 10;
}

// The left edge may go no further than leaves the video's end at the right: 60 seconds at 40
// pixels per second in 800 pixels show 20, so it stops at 40. When everything fits, it stays at 0.
void TimelineStrip::keep_in_range() {
    const double seconds = plan_ ? plan_seconds(*plan_) : 0;
    const double shown = width() / view_.pixels_per_second;
    view_.first_second = std::clamp(view_.first_second, 0.0, std::max(0.0, seconds - shown));
}

void TimelineStrip::zoom(double factor, double x) {
    // The second under `x` is taken at the old scale and put back under `x` at the new one. At 40
    // pixels per second from 0, x = 200 is second 5; doubled to 80, the left edge becomes 5 - 2.5
    // = 2.5. Near either end keep_in_range() may still shift it.
    const double at = view_.seconds_at(x);
    view_.pixels_per_second =
        std::clamp(view_.pixels_per_second * factor, fitting_pixels_per_second(), MAX_PIXELS_PER_SECOND);
    view_.first_second = at - x / view_.pixels_per_second;
    keep_in_range();
    update();
}

// Where several edges are within reach, the earliest slide's is taken.
std::optional<std::size_t> TimelineStrip::edge_at(double x) const {
    if (!plan_) return std::nullopt;
    const StripGeometry geometry = strip_geometry(*plan_, view_);
    for (std::size_t i = 0; i < geometry.slides.size(); ++i) {
        // A card's length is the cards' setting.
        if (plan_->images[i].card) continue;
        if (std::abs(geometry.slides[i].to - x) <= EDGE_REACH) return i;
    }
    return std::nullopt;
}

void TimelineStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), music_view::BACKGROUND);
    if (!plan_) return;
    const StripGeometry geometry = strip_geometry(*plan_, view_);
    const int wave_top = SLIDES_HEIGHT + 2;
    const int wave_height = height() - wave_top;

    int number = 0;  // the slides' own, the cards not counted
    for (std::size_t i = 0; i < geometry.slides.size(); ++i) {
        const StripSpan& span = geometry.slides[i];
        const std::optional<CardKind> card = plan_->images[i].card;
        double to = span.to;
        // Only the dragged slide's right side follows the mouse; the other spans stay as planned.
        if (dragging_ && *dragging_ == i) to = drag_x_;
        // At least a pixel wide, even when the edge is dragged left of the slide's start.
        const QRectF box(span.from, 0, std::max(1.0, to - span.from), SLIDES_HEIGHT);
        painter.fillRect(box, SLIDE_COLOURS[i % 2]);
        painter.setPen(music_view::BACKGROUND);
        painter.drawRect(box);
        const QString label = !card ? QString::number(++number)
                              : *card == CardKind::opening ? texts::opening_card() : texts::ending_card();
        painter.drawText(box.adjusted(4, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, label);
        // The thumbnail after the number, where the span leaves room for it.
        const QRectF picture = box.adjusted(THUMBNAIL_INSET, 3, -2, -3);
        if (!card && thumbnails_ && picture.width() >= MIN_THUMBNAIL_WIDTH) {
            const QIcon icon = thumbnail_of(i);
            if (!icon.isNull()) icon.paint(&painter, picture.toRect(), Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    for (const StripSpan& span : geometry.transitions) {
        painter.fillRect(QRectF(span.from, SLIDES_HEIGHT / 2.0, span.to - span.from, SLIDES_HEIGHT / 2.0),
                         QBrush(TRANSITION_COLOUR, Qt::BDiagPattern));
    }

    // The waveform: one line per pixel across, as high as the loudest sample there.
    painter.setPen(music_view::WAVE);
    const double middle = wave_top + wave_height / 2.0;
    const std::vector<float> no_sound;
    const std::vector<float>& peaks = peaks_ ? *peaks_ : no_sound;
    for (int x = 0; x < width() && !peaks.empty(); ++x) {
        // `from` and `to` are the peaks under this pixel's two sides. Zoomed out, a pixel covers
        // several and the loudest is drawn; zoomed in, both may be the same peak, and the `to + 1`
        // below keeps the range from being empty.
        const auto from = static_cast<std::ptrdiff_t>(view_.seconds_at(x) / PEAK_SECONDS);
        const auto to = static_cast<std::ptrdiff_t>(view_.seconds_at(x + 1) / PEAK_SECONDS);
        const auto size = static_cast<std::ptrdiff_t>(peaks.size());
        // The video may run on after the sound ends; nothing is drawn there.
        if (from >= size || to < 0) continue;
        const float loudest = *std::max_element(peaks.begin() + std::clamp<std::ptrdiff_t>(from, 0, size - 1),
                                                peaks.begin() + std::clamp<std::ptrdiff_t>(to + 1, 1, size));
        const double half = loudest * wave_height / 2.0;
        painter.drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
    }
    // Several songs: each named at its start, the crossfades crossed.
    painter.setPen(music_view::SONG);
    // The geometry has one span per song, in the plan's order, so `k` serves both.
    for (std::size_t k = 0; k < geometry.songs.size(); ++k) {
        const StripSpan& song = geometry.songs[k];
        const QString name = QFileInfo(QString::fromStdString(plan_->songs[k].path)).fileName();
        painter.drawText(QRectF(song.from + 3, wave_top, std::max(0.0, song.to - song.from - 3), wave_height),
                         Qt::AlignLeft | Qt::AlignBottom, name);
    }
    for (const StripSpan& fade : geometry.crossfades) {
        const QRectF band(fade.from, wave_top, fade.to - fade.from, wave_height);
        painter.fillRect(band, QBrush(music_view::SONG, Qt::DiagCrossPattern));
        painter.drawLine(band.topLeft(), band.bottomRight());
        painter.drawLine(band.bottomLeft(), band.topRight());
    }
    painter.setPen(QPen(music_view::BEAT, 1));
    for (const double x : geometry.beats) painter.drawLine(QPointF(x, wave_top), QPointF(x, wave_top + 6));
    painter.setPen(QPen(music_view::BAR, 2));
    // Drawn after the beats, over the full height of the waveform, so a downbeat that is also a
    // beat shows as the longer line.
    for (const double x : geometry.downbeats) painter.drawLine(QPointF(x, wave_top), QPointF(x, height()));

    // Painted last, to stay visible over everything else.
    const double playhead = view_.x_of(playhead_);
    painter.setPen(QPen(music_view::CURSOR, 2));
    painter.drawLine(QPointF(playhead, 0), QPointF(playhead, height()));
}

void TimelineStrip::mousePressEvent(QMouseEvent* event) {
    if (!plan_ || event->button() != Qt::LeftButton) return;
    const double x = event->position().x();
    // Edges are tried before seeking, so grabbing one does not move the playhead.
    if (event->position().y() <= SLIDES_HEIGHT) {
        if (const std::optional<std::size_t> edge = edge_at(x)) {
            dragging_ = edge;
            drag_x_ = x;
            return;
        }
    }
    // At its ends a press could otherwise ask for a time outside the video.
    const double seconds = std::clamp(view_.seconds_at(x), 0.0, plan_seconds(*plan_));
    emit seek_requested(seconds);
    // A click on a slide's span selects that slide too.
    if (event->position().y() <= SLIDES_HEIGHT) {
        const StripGeometry geometry = strip_geometry(*plan_, view_);
        for (std::size_t i = 0; i < geometry.slides.size(); ++i) {
            // The right side is left out: x on a join belongs to the slide that starts there.
            if (x >= geometry.slides[i].from && x < geometry.slides[i].to) {
                emit slide_clicked(i);
                break;
            }
        }
    }
}

void TimelineStrip::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->position().x();
    // Nothing is asked for until the release, so a drag costs repaints and no planning.
    if (dragging_) {
        drag_x_ = x;
        update();
        return;
    }
    setCursor(edge_at(x) && event->position().y() <= SLIDES_HEIGHT ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void TimelineStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || !plan_) return;
    // The drag is over before the signals go out, so a plan shown in answer to them is not painted
    // with the old edge.
    const std::size_t slide = *dragging_;
    dragging_.reset();
    update();
    const double seconds = view_.seconds_at(event->position().x());
    // A clip's length is its part: the edge moves its out point.
    if (plan_->images[slide].clip_seconds)
        emit clip_out_requested(slide, dragged_clip_out(*plan_, slide, seconds));
    else
        emit hold_requested(slide, dragged_hold(*plan_, slide, seconds));
}

void TimelineStrip::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch is 120 units. With Ctrl, one up multiplies the scale by 1.25 and one
    // down by 0.8, so the two cancel out.
    const double steps = event->angleDelta().y() / 120.0;
    if (event->modifiers() & Qt::ControlModifier) {
        zoom(std::pow(WHEEL_ZOOM, steps), event->position().x());
    } else {
        // A notch scrolls a tenth of the width, 2 seconds at 40 pixels per second in 800 pixels;
        // turning up goes towards the start.
        view_.first_second -= steps * width() / 10.0 / view_.pixels_per_second;
        keep_in_range();
        update();
    }
    // Accepted, the event is not passed on to the parent widget, which might scroll as well.
    event->accept();
}

void TimelineStrip::resizeEvent(QResizeEvent*) {
    // Widening raises the fitting scale: 20 seconds need 40 at 800 pixels but 60 at 1200. A view
    // zoomed in further keeps its scale.
    if (plan_ && view_.pixels_per_second < fitting_pixels_per_second()) view_.pixels_per_second = fitting_pixels_per_second();
    keep_in_range();
}

}  // namespace vistaloom

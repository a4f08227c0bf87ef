// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/song_waveform.h"

#include <algorithm>
#include <exception>

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

#include "player/music_view_colours.h"
#include "texts/window_texts.h"

namespace vistaloom {

namespace {

// Draws a song's loudness as a row of vertical lines and turns a left click on it into a time in
// the song. show_song starts a thread that analyses the file and posts the result back to the
// interface thread, which stores it, repaints and emits analysed. A generation number and a cancel
// flag made anew for each song keep an earlier analysis from replacing a later one. A click only
// emits picked: the mark moves when set_marked is called.
constexpr int WAVEFORM_HEIGHT = 24;

}  // namespace

SongWaveform::SongWaveform(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(WAVEFORM_HEIGHT);
    setCursor(Qt::PointingHandCursor);
}

SongWaveform::~SongWaveform() {
    // This only asks the analysis to stop; thread_ joins in its own destructor, so the thread does
    // not outlive the widget it posts to.
    if (cancel_) cancel_->store(true);
}

QSize SongWaveform::sizeHint() const { return {300, WAVEFORM_HEIGHT}; }

void SongWaveform::show_song(const QString& path) {
    if (cancel_) cancel_->store(true);
    path_ = path;
    overview_.reset();
    unreadable_ = false;
    update();
    // Counted up for an empty path too, so that a result already queued for the song before is
    // refused when it arrives.
    const std::uint64_t generation = ++generation_;
    if (path.isEmpty()) return;
    // A new flag for each run: clearing the old one would let the earlier thread carry on.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // The earlier analysis, told to stop, ends before this one starts.
    thread_ = std::jthread([this, generation, file = path.toStdString(), cancel = cancel_] {
        std::optional<MusicOverview> overview;
        try {
            overview = music_overview(file, 0, cancel.get());
        } catch (const std::exception&) {
            return;  // cancelled
        }
        // The members and the painting belong to the interface thread, so the result is queued
        // there; an empty one marks the song unreadable.
        QMetaObject::invokeMethod(
            this,
            [this, generation, overview = std::move(overview)] {
                if (generation != generation_) return;
                overview_ = overview;
                unreadable_ = !overview;
                update();
                emit analysed();
            },
            Qt::QueuedConnection);
    });
}

void SongWaveform::set_marked(double seconds) {
    marked_ = seconds;
    update();
}

void SongWaveform::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), music_view::BACKGROUND);
    if (!overview_ || overview_->seconds <= 0) {
        painter.setPen(music_view::WAVE);
        painter.drawText(rect(), Qt::AlignCenter,
                         path_.isEmpty()  ? QString()
                         : unreadable_    ? texts::waveform_unreadable()
                                          : texts::song_analysing());
        return;
    }
    // Seconds of song under one column. With 150 s over 300 pixels that is 0.5 s; at 0.25 s a
    // level, column 10 takes levels 20 to 22.
    const double per_pixel = overview_->seconds / std::max(1, width());
    float loudest = 0;
    for (const float level : overview_->levels) loudest = std::max(loudest, level);
    painter.setPen(music_view::WAVE);
    const double middle = height() / 2.0;
    for (int x = 0; x < width() && loudest > 0; ++x) {
        const auto from = static_cast<std::size_t>(x * per_pixel / overview_->level_seconds);
        // The added one leaves at least one level in the range when a column is narrower than a
        // level, as max_element's result is dereferenced.
        const auto to = static_cast<std::size_t>((x + 1) * per_pixel / overview_->level_seconds) + 1;
        if (from >= overview_->levels.size()) break;
        const float level = *std::max_element(overview_->levels.begin() + static_cast<std::ptrdiff_t>(from),
                                              overview_->levels.begin() + static_cast<std::ptrdiff_t>(
                                                  std::min(to, overview_->levels.size())));
        // Scaled to the song's own loudest level, two pixels short of each edge: at height 24 the
        // loudest line runs from 2 to 22. A silent song never gets here, so there is no division
        // by zero.
        const double half = level / loudest * (height() / 2.0 - 2);
        painter.drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
    }
    painter.setPen(QPen(music_view::BAR, 1, Qt::DashLine));
    const double best = overview_->best_part / per_pixel;
    painter.drawLine(QPointF(best, 0), QPointF(best, height()));
    painter.setPen(QPen(music_view::CURSOR, 2));
    const double marked = marked_ / per_pixel;
    painter.drawLine(QPointF(marked, 0), QPointF(marked, height()));
}

void SongWaveform::mousePressEvent(QMouseEvent* event) {
    if (!overview_ || overview_->seconds <= 0 || event->button() != Qt::LeftButton) return;
    // The inverse of the painting's scale: x 75 of 300 in a song of 120 s gives 30 s.
    const double seconds = event->position().x() / std::max(1, width()) * overview_->seconds;
    emit picked(std::clamp(seconds, 0.0, overview_->seconds));
}

}  // namespace vistaloom

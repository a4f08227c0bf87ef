// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QIcon>
#include <QWidget>

#include <vistaloom/render_plan.h>
#include "player/timeline_strip_geometry.h"

namespace vistaloom {

// The strip under the player: the slideshow over time as the player plays
// it. Each slide's span with its number, the transitions over the joins, the
// music's waveform with the beats and downbeats the pictures follow, and
// the playhead. A click seeks; dragging a slide's right edge asks for its
// hold (on a beat under beat sync), or for a clip's its out point; the
// wheel scrolls, with Ctrl it zooms.
class TimelineStrip : public QWidget {
    Q_OBJECT
public:
    explicit TimelineStrip(QWidget* parent = nullptr);

    // The plan shown and its sound's waveform (sound_peaks; empty without
    // sound); the whole video fits the width until zoomed.
    void show_plan(const RenderPlan& plan, std::shared_ptr<const std::vector<float>> peaks);
    void clear();
    void set_playhead(double seconds);
    // Where each slide's thumbnail comes from, by the planned image (its
    // slide's row in the list); a null icon draws none.
    using ThumbnailSource = std::function<QIcon(const RenderPlan::Image& image)>;
    void set_thumbnail_source(ThumbnailSource source);

    // The thumbnail drawn in image `image`'s span (video order).
    QIcon thumbnail_of(std::size_t image) const;

    const StripView& view() const { return view_; }
    const std::optional<RenderPlan>& plan() const { return plan_; }
    // Zooms by `factor` around `x` pixels, never below the whole video.
    void zoom(double factor, double x);

    QSize sizeHint() const override;

signals:
    void seek_requested(double seconds);
    // A click on image `image` (in video order) of the plan.
    void slide_clicked(std::size_t image);
    // Slide `slide` (in video order) to be held `seconds`.
    void hold_requested(std::size_t slide, double seconds);
    // Clip slide `slide` (in video order) to end at `seconds` of its own time.
    void clip_out_requested(std::size_t slide, double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double fitting_pixels_per_second() const;
    void keep_in_range();
    std::optional<std::size_t> edge_at(double x) const;

    std::optional<RenderPlan> plan_;
    ThumbnailSource thumbnails_;
    std::shared_ptr<const std::vector<float>> peaks_;
    StripView view_;
    double playhead_ = 0;
    std::optional<std::size_t> dragging_;
    double drag_x_ = 0;
};

}  // namespace vistaloom

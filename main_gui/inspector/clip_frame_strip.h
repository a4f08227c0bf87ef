// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include <QImage>
#include <QList>
#include <QThreadPool>
#include <QWidget>

namespace vistaloom {

// A clip's frames across its whole length as a small strip, with two
// handles at the in and out points of the part that plays (the rest shown
// dimmed). Dragging a handle moves its point, in tenths of a second, told
// once the handle is let go. The frames are decoded on a thread of the
// strip's own, each found by seeking, so a long 4K clip never holds up the
// window.
class ClipFrameStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int FRAME_COUNT = 8;

    explicit ClipFrameStrip(QWidget* parent = nullptr);
    // Drops a decoding not begun and waits for the one under way.
    ~ClipFrameStrip() override;

    // The clip at `path`, `seconds` long, with its part from `in` to `out`;
    // its frames are decoded again only when the path changes. An empty path
    // shows none.
    void show_clip(const std::string& path, double seconds, double in, double out);
    // The frames shown, once decoded.
    int frame_count() const { return static_cast<int>(frames_.size()); }
    // Where `seconds` of the clip stands across the strip, in pixels.
    double x_of(double seconds) const;

    QSize sizeHint() const override;

signals:
    void in_dragged(double seconds);
    void out_dragged(double seconds);
    // The frames of the clip now shown have been decoded and drawn.
    void frames_shown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Handle { none, in, out };
    Handle handle_at(double x) const;
    double seconds_at(double x) const;
    void take(quint64 generation, const QList<QImage>& frames);

    QThreadPool pool_;
    std::string path_;
    double seconds_ = 0;
    double in_ = 0;
    double out_ = 0;
    quint64 generation_ = 0;  // of the clip whose frames are awaited
    QList<QImage> frames_;
    Handle dragging_ = Handle::none;
    double drag_x_ = 0;
};

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <vistaloom/canvas.h>
#include <vistaloom/view_path.h>

namespace vistaloom {

// A photo's view path to edit, over the whole photo: the start view
// (green, "開始") and the end view (orange, "終了"), the rest of the photo
// dimmed. A view is dragged to move, resized by dragging a corner or with
// the wheel over it, and a click with Alt moves the end view's centre to
// the point (the point the zoom goes to); every view is kept within the
// photo. An edit is told once made: at the drag's release, at the click,
// and a moment after the wheel stops. The photo is read on a thread of its
// own, upright, at the size the pane shows it.
class ViewPathOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ViewPathOverlay(QWidget* parent = nullptr);
    ~ViewPathOverlay() override;

    // The path over the photo at `path` on a canvas of `canvas`.
    void show_path(const std::string& path, CanvasSize canvas, const ViewPath& views);
    const ViewPath& views() const { return views_; }
    // Whether the photo has been read (views are drawn and edited over it).
    bool has_photo() const { return !photo_.isNull(); }

    // Where a point of the photo (fractions of its width and height) and a
    // view's box stand on the widget; an empty rectangle before the photo.
    QPointF widget_point(double x, double y) const;
    QRectF view_rect(const PhotoView& view) const;

signals:
    void views_edited(const vistaloom::ViewPath& views);
    // The photo has been read, or could not be.
    void photo_read();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Which { start, end };
    // What a press holds until its release: a view moved from where it
    // was, or resized about its opposite corner.
    struct Drag {
        Which which = Which::start;
        QPointF pressed;  // in photo fractions
        PhotoView before;
        std::optional<QPointF> fixed_corner;  // in photo pixels: a resize
        bool moved = false;
    };

    void take_photo(std::uint64_t generation, QImage photo);
    ViewFrame frame() const;
    QRectF photo_rect() const;
    QPointF photo_fraction(QPointF at) const;
    PhotoView& view(Which which);
    // The view under `at` (the end's first, being the one usually inside
    // the other); with `corner`, the fixed corner of a resize from there.
    std::optional<Which> view_at(QPointF at, std::optional<QPointF>* corner) const;
    void tell_edit();

    std::string path_;
    CanvasSize canvas_;
    ViewPath given_;  // as last shown: the document's
    ViewPath views_;  // as shown, with the edit being made
    QImage photo_;
    std::optional<Drag> drag_;
    QTimer wheel_settled_;
    std::uint64_t generation_ = 0;
    std::jthread reader_;
};

}  // namespace vistaloom

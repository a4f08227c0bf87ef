// SPDX-License-Identifier: GPL-2.0-or-later
#include "player/view_path_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

#include <vistaloom/thumbnails.h>

#include "texts/window_texts.h"
#include "document/rgb_qimage.h"

namespace vistaloom {
namespace {

// The photo read at most this large: sharper than any pane shows it.
constexpr int PHOTO_SIDE = 1600;
// Room around the photo, and how near a corner a press resizes.
constexpr int MARGIN = 8;
constexpr double CORNER_REACH = 10;
// One notch of the wheel enlarges or reduces a view by this much.
constexpr double WHEEL_STEP = 1.1;
// The wheel's turns closer together than this are one edit.
constexpr int WHEEL_SETTLE_MS = 400;

const QColor START_COLOUR(0x3d, 0xdc, 0x84);
const QColor END_COLOUR(0xff, 0x9f, 0x1a);

QRectF scaled_rect(const Box& box, const QRectF& onto, double sx, double sy) {
    return {onto.x() + box.x * sx, onto.y() + box.y * sy, box.width * sx, box.height * sy};
}

}  // namespace

ViewPathOverlay::ViewPathOverlay(QWidget* parent) : QWidget(parent) {
    setMinimumSize(180, 240);
    wheel_settled_.setSingleShot(true);
    wheel_settled_.setInterval(WHEEL_SETTLE_MS);
    connect(&wheel_settled_, &QTimer::timeout, this, &ViewPathOverlay::tell_edit);
}

// The reader posts to this object: it ends before the object does.
ViewPathOverlay::~ViewPathOverlay() = default;

void ViewPathOverlay::show_path(const std::string& path, CanvasSize canvas, const ViewPath& views) {
    // The same again (the inspector shown anew): an edit being made, a
    // drag or the wheel's, goes on.
    if (path == path_ && canvas == canvas_ && views == given_) return;
    given_ = views;
    views_ = views;
    canvas_ = canvas;
    drag_.reset();
    wheel_settled_.stop();
    if (path != path_) {
        path_ = path;
        photo_ = QImage();
        const std::uint64_t generation = ++generation_;
        reader_ = std::jthread([this, path, generation] {
            QImage photo;
            try {
                const RgbImage picture = decode_thumbnail(path, PHOTO_SIDE, PHOTO_SIDE);
                photo = qimage_of(picture);
            } catch (...) {
                // Told by the empty picture: the photo cannot be read.
            }
            QMetaObject::invokeMethod(
                this, [this, generation, photo = std::move(photo)] { take_photo(generation, photo); },
                Qt::QueuedConnection);
        });
    }
    update();
}

void ViewPathOverlay::take_photo(std::uint64_t generation, QImage photo) {
    if (generation != generation_) return;
    photo_ = std::move(photo);
    update();
    emit photo_read();
}

ViewFrame ViewPathOverlay::frame() const {
    return {static_cast<double>(photo_.width()), static_cast<double>(photo_.height()),
            static_cast<double>(canvas_.width), static_cast<double>(canvas_.height)};
}

QRectF ViewPathOverlay::photo_rect() const {
    if (photo_.isNull()) return {};
    const QSizeF fitted = QSizeF(photo_.size()).scaled(QSizeF(size()) - QSizeF(2 * MARGIN, 2 * MARGIN),
                                                       Qt::KeepAspectRatio);
    return {(width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height()};
}

QPointF ViewPathOverlay::widget_point(double x, double y) const {
    const QRectF onto = photo_rect();
    return {onto.x() + x * onto.width(), onto.y() + y * onto.height()};
}

QRectF ViewPathOverlay::view_rect(const PhotoView& view) const {
    const QRectF onto = photo_rect();
    if (onto.isEmpty()) return {};
    return scaled_rect(view_box(view, frame()), onto, onto.width() / photo_.width(), onto.height() / photo_.height());
}

QPointF ViewPathOverlay::photo_fraction(QPointF at) const {
    const QRectF onto = photo_rect();
    return {std::clamp((at.x() - onto.x()) / onto.width(), 0.0, 1.0),
            std::clamp((at.y() - onto.y()) / onto.height(), 0.0, 1.0)};
}

PhotoView& ViewPathOverlay::view(Which which) {
    if (which == Which::start) return views_.from;
    // Editing the end of a still view sets its end where its start is.
    if (!views_.to) views_.to = views_.from;
    return *views_.to;
}

std::optional<ViewPathOverlay::Which> ViewPathOverlay::view_at(QPointF at, std::optional<QPointF>* corner) const {
    std::vector<Which> order;
    if (views_.to) order.push_back(Which::end);
    order.push_back(Which::start);
    for (const Which which : order) {
        const PhotoView& shown = which == Which::start ? views_.from : *views_.to;
        const QRectF rect = view_rect(shown);
        const QPointF corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
        for (int k = 0; k < 4; ++k) {
            if (std::hypot(at.x() - corners[k].x(), at.y() - corners[k].y()) > CORNER_REACH) continue;
            if (corner) {
                // The opposite corner, in the photo's pixels.
                const Box box = view_box(shown, frame());
                *corner = QPointF(k % 2 == 0 ? box.right() : box.x, k < 2 ? box.bottom() : box.y);
            }
            return which;
        }
    }
    for (const Which which : order) {
        if (view_rect(which == Which::start ? views_.from : *views_.to).contains(at)) return which;
    }
    return std::nullopt;
}

void ViewPathOverlay::tell_edit() { emit views_edited(views_); }

void ViewPathOverlay::mousePressEvent(QMouseEvent* event) {
    if (photo_.isNull() || event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    if (event->modifiers() & Qt::AltModifier) {
        // The point the zoom goes to: the end view's centre.
        const QPointF point = photo_fraction(at);
        PhotoView& end = view(Which::end);
        end = clamped_view({point.x(), point.y(), end.scale}, frame());
        update();
        tell_edit();
        return;
    }
    std::optional<QPointF> corner;
    const std::optional<Which> which = view_at(at, &corner);
    if (!which) return;
    drag_ = Drag{*which, photo_fraction(at), which == Which::start ? views_.from : views_.end(), corner, false};
}

void ViewPathOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_) return;
    const ViewFrame shape = frame();
    const QPointF at = photo_fraction(event->position());
    PhotoView moved = drag_->before;
    if (drag_->fixed_corner) {
        // The dragged corner follows the pointer, the opposite one stays,
        // the box keeps the canvas's shape.
        const QPointF fixed = *drag_->fixed_corner;
        const double aspect = shape.canvas_width / shape.canvas_height;
        const double fill_width = view_box({0.5, 0.5, MIN_VIEW_SCALE}, shape).width;
        const double dx = at.x() * shape.photo_width - fixed.x();
        const double dy = at.y() * shape.photo_height - fixed.y();
        moved.scale = std::clamp(fill_width / std::max({std::abs(dx), std::abs(dy) * aspect, 1e-9}),
                                 MIN_VIEW_SCALE, MAX_VIEW_SCALE);
        const double width = fill_width / moved.scale;
        const double height = width / aspect;
        moved.x = (fixed.x() + std::copysign(width / 2, dx)) / shape.photo_width;
        moved.y = (fixed.y() + std::copysign(height / 2, dy)) / shape.photo_height;
    } else {
        moved.x += at.x() - drag_->pressed.x();
        moved.y += at.y() - drag_->pressed.y();
    }
    view(drag_->which) = clamped_view(moved, shape);
    drag_->moved = true;
    update();
}

void ViewPathOverlay::mouseReleaseEvent(QMouseEvent*) {
    const bool moved = drag_ && drag_->moved;
    drag_.reset();
    if (moved) tell_edit();
}

void ViewPathOverlay::wheelEvent(QWheelEvent* event) {
    const std::optional<Which> which = photo_.isNull() ? std::nullopt : view_at(event->position(), nullptr);
    if (!which || event->angleDelta().y() == 0) return;
    PhotoView& shown = view(*which);
    const double notches = event->angleDelta().y() / 120.0;
    shown = clamped_view({shown.x, shown.y, std::clamp(shown.scale * std::pow(WHEEL_STEP, notches),
                                                       MIN_VIEW_SCALE, MAX_VIEW_SCALE)},
                         frame());
    update();
    wheel_settled_.start();
    event->accept();
}

void ViewPathOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (photo_.isNull()) {
        painter.setPen(QColor(0xbb, 0xbb, 0xbb));
        painter.drawText(rect(), Qt::AlignCenter, path_.empty() ? QString() : texts::reading_photo());
        return;
    }
    const QRectF onto = photo_rect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(onto, photo_);
    const QRectF start = view_rect(views_.from);
    const QRectF end = view_rect(views_.end());
    // What no frame of the path shows, dimmed.
    painter.setClipRegion(QRegion(onto.toAlignedRect()) - QRegion(start.toAlignedRect()) -
                          QRegion(end.toAlignedRect()));
    painter.fillRect(onto, QColor(0, 0, 0, 120));
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing);
    if (views_.to) {
        painter.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
        painter.drawLine(start.center(), end.center());
    }
    const auto draw_view = [&](const QRectF& box, const QColor& colour, const QString& label) {
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.setBrush(colour);
        for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            painter.drawRect(QRectF(corner - QPointF(3.5, 3.5), QSizeF(7, 7)));
        const QRectF tag(box.topLeft() + QPointF(4, 4), QSizeF(painter.fontMetrics().horizontalAdvance(label) + 8,
                                                              painter.fontMetrics().height() + 2));
        painter.fillRect(tag, colour);
        painter.setPen(Qt::black);
        painter.drawText(tag, Qt::AlignCenter, label);
    };
    if (views_.to) draw_view(end, END_COLOUR, texts::view_end());
    draw_view(start, START_COLOUR, texts::view_start());
}

}  // namespace vistaloom

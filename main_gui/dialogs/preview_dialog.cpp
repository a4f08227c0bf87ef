// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialogs/preview_dialog.h"

#include <exception>
#include <stdexcept>

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "texts/failure_text.h"
#include <vistaloom/frame_image.h>
#include <vistaloom/shooting_date.h>
#include <vistaloom/slide_text.h>
#include <vistaloom/video_engine.h>
#include "texts/dialog_texts.h"

namespace vistaloom {
namespace {

constexpr int STEP_INTERVAL_MS = 2500;
constexpr QSize PICTURE_BOUNDS(300, 540);

}  // namespace

PreviewDialog::PreviewDialog(QStringList images, std::shared_ptr<const VideoEngine> engine,
                             QString mode, Framing framing, PreviewText text,
                             QWidget* parent)
    : QDialog(parent), images(std::move(images)), engine(std::move(engine)),
      mode(std::move(mode)), framing(framing), text(std::move(text)) {
    setWindowTitle(texts::preview_title());
    setFixedSize(320, 600);

    auto* layout = new QVBoxLayout(this);
    label = new QLabel(QStringLiteral("Loading..."), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background-color: black;"));
    // A failure's sentence is wider than the picture area: it wraps.
    label->setWordWrap(true);
    // The picture area is black, so its texts ("Loading...", an error) are
    // drawn in white: in the style's own text colour they would not show.
    QPalette label_palette = label->palette();
    label_palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(label_palette);
    layout->addWidget(label);

    auto* navigation = new QHBoxLayout();
    auto* btn_prev = new QPushButton(texts::previous_photo(), this);
    counter = new QLabel(QString(), this);
    counter->setAlignment(Qt::AlignCenter);
    auto* btn_next = new QPushButton(texts::next_photo(), this);
    navigation->addWidget(btn_prev);
    navigation->addWidget(counter);
    navigation->addWidget(btn_next);
    layout->addLayout(navigation);
    connect(btn_prev, &QPushButton::clicked, this, &PreviewDialog::prev);
    connect(btn_next, &QPushButton::clicked, this, &PreviewDialog::next_img);

    // The automatic step counts from the moment an image is shown, so a
    // press restarts it and an image still being fitted is never skipped.
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(STEP_INTERVAL_MS);
    connect(timer, &QTimer::timeout, this, &PreviewDialog::next_img);

    // One image at a time: the preview shows one, and the window keeps a
    // core for itself.
    _fitting.setMaxThreadCount(1);
    _show();
}

PreviewDialog::~PreviewDialog() {
    _fitting.clear();
    _fitting.waitForDone();
}

void PreviewDialog::next_img() {
    if (images.isEmpty()) return;
    idx = (idx + 1) % images.size();
    _show();
}

void PreviewDialog::prev() {
    if (images.isEmpty()) return;
    const int count = static_cast<int>(images.size());
    idx = ((idx - 1) % count + count) % count;
    _show();
}

void PreviewDialog::_show() {
    timer->stop();
    const int request = ++_request;
    const int index = idx;
    _fitting.clear();
    _fitting.start([this, index, request] { _fit(index, request); });
}

void PreviewDialog::_fit(int index, int request) {
    Fitted fitted;
    fitted.index = index;
    try {
        if (index < 0 || index >= images.size()) throw std::out_of_range("no image to show");
        const std::string path = images.at(index).toStdString();
        FramePtr frame = engine->process_image(path, mode.toStdString(), framing);
        // The words go on at the video's size, before the frame is scaled
        // down, so they look as they will; the date is read here, off the
        // window's thread.
        SlideText words{text.captions.value(index).toStdString(), {}};
        if (static_cast<std::size_t>(index) < text.styles.size()) words.style = text.styles[static_cast<std::size_t>(index)];
        words.covered = text.covered;
        if (text.date_stamp) {
            if (const auto date = read_shooting_date(path)) words.date_stamp = date_stamp_text(*date);
        }
        frame = draw_slide_text(frame, words);
        // scaled() makes a picture of its own before `frame` goes.
        fitted.picture = frame_image(*frame).scaled(PICTURE_BOUNDS, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation);
    } catch (...) {
        fitted.error = describe_failure(std::current_exception()).sentence;
    }
    // Runs on the interface thread; the dialog waits for this thread before
    // it goes, so `this` is still there when the call is queued.
    QMetaObject::invokeMethod(
        this, [this, fitted, request] { if (request == _request) _present(fitted); },
        Qt::QueuedConnection);
}

void PreviewDialog::_present(const Fitted& fitted) {
    if (fitted.picture.isNull()) {
        label->setText(texts::photo_error(fitted.error));
    } else {
        label->setPixmap(QPixmap::fromImage(fitted.picture));
    }
    counter->setText(QStringLiteral("%1 / %2").arg(fitted.index + 1).arg(images.size()));
    timer->start();
    emit shown(fitted.index);
}

}  // namespace vistaloom

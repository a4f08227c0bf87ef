// SPDX-License-Identifier: GPL-2.0-or-later
// The preview: stepping, wrap-around, failures in the picture area, the
// automatic step, and how the window opens it.
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "texts/failure_text.h"
#include "window/main_window.h"
#include "support/window_steps.h"
#include "dialogs/preview_dialog.h"
#include <vistaloom/frame_image.h>
#include <vistaloom/slide_text.h>
#include <vistaloom/video_engine.h>
#include "support/dialog_script.h"
#include "support/exif_files.h"
#include "support/face_photos.h"
#include "support/find_button.h"
#include "support/test_images.h"

using vistaloom::MainWindow;
using vistaloom::PreviewDialog;
using vistaloom::VideoEngine;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::find_button;
using vistaloom::test_support::write_image;
using namespace vistaloom::test_support;

namespace {

const QList<QColor> COLOURS = {QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200)};

// Three small solid images, red, green and blue, in list order.
QStringList three_images(const QTemporaryDir& dir) {
    return {write_image(dir, "red.png", 90, 160, COLOURS[0]),
            write_image(dir, "green.png", 90, 160, COLOURS[1]),
            write_image(dir, "blue.png", 90, 160, COLOURS[2])};
}

QColor centre_colour(const QLabel* label) {
    const QImage shown = label->pixmap().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// Does `step` and waits until the dialog shows the image it asked for.
template <typename Step>
bool shows_after(PreviewDialog& dialog, Step&& step) {
    QSignalSpy shown(&dialog, &PreviewDialog::shown);
    step();
    return shown.wait(60000);
}

// Waits for the image the dialog asked for when it opened.
bool shows_first(PreviewDialog& dialog) {
    return shows_after(dialog, [] {});
}

bool has_bright_pixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 160) return true;
    return false;
}

}  // namespace

class PreviewDialogTest : public QObject {
    Q_OBJECT
private slots:
    void opens_on_the_first_image_scaled_into_the_picture_area();
    void shows_the_framing_the_video_uses();
    void shows_the_words_the_video_draws();
    void steps_and_wraps_both_ways();
    void one_image_is_fitted_anew_on_every_step();
    void steps_faster_than_the_fitting_show_only_the_last();
    void closing_while_an_image_is_fitted_is_safe();
    void failure_shows_its_message_and_the_counter_names_it();
    void timer_counts_from_the_image_shown();
    void window_opens_it_with_the_list_order_and_chosen_mode();
    void window_warns_instead_of_opening_an_empty_preview();
};

void PreviewDialogTest::opens_on_the_first_image_scaled_into_the_picture_area() {
    QTemporaryDir dir;
    PreviewDialog dialog(three_images(dir), std::make_shared<VideoEngine>(), "fill");
    // It opens at once; the picture follows once fitted off the window's thread.
    QCOMPARE(dialog.label->text(), QStringLiteral("Loading..."));
    QVERIFY(dialog.counter->text().isEmpty());
    QVERIFY(shows_first(dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("プレビュー"));
    QCOMPARE(dialog.minimumSize(), QSize(320, 600));
    QCOMPARE(dialog.maximumSize(), QSize(320, 600));
    QCOMPARE(dialog.label->styleSheet(), QStringLiteral("background-color: black;"));
    QCOMPARE(dialog.label->alignment(), Qt::AlignCenter);
    QCOMPARE(dialog.idx, 0);
    QCOMPARE(dialog.counter->text(), QStringLiteral("1 / 3"));
    QVERIFY(dialog.label->text().isEmpty());
    QCOMPARE(dialog.label->pixmap().size(), QSize(300, 533));
    QVERIFY(near(centre_colour(dialog.label), COLOURS[0]));
}

void PreviewDialogTest::shows_the_framing_the_video_uses() {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("portrait.png"));
    QVERIFY(vistaloom::test_support::portraits_on_canvas(1000, 400, {{750, 50}}, {250, 293})
                .save(photo));
    const auto engine = std::make_shared<VideoEngine>();
    const auto shown = [&](vistaloom::Framing framing) {
        PreviewDialog dialog({photo}, engine, "fill", framing);
        if (!shows_first(dialog)) return QImage();
        return dialog.label->pixmap().toImage();
    };
    const auto expected = [&](vistaloom::Framing framing) {
        const vistaloom::FramePtr frame =
            engine->process_image(photo.toStdString(), "fill", framing);
        return QPixmap::fromImage(vistaloom::frame_image(*frame))
            .scaled(QSize(300, 540), Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .toImage();
    };
    const QImage faces = shown(vistaloom::Framing::faces);
    QCOMPARE(faces, expected(vistaloom::Framing::faces));
    QVERIFY(faces != shown(vistaloom::Framing::center));
}

// The caption and the shooting date are drawn at the video's size, as the
// video draws them, and only where there is something to draw.
void PreviewDialogTest::shows_the_words_the_video_draws() {
    QTemporaryDir dir;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(QImage(vistaloom::test_support::photo_like_qimage(300, 400)).save(&buffer, "JPG"));
    const QString dated = dir.filePath(QStringLiteral("dated.jpg"));
    QFile file(dated);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(vistaloom::test_support::jpeg_with_exif(
        jpeg, vistaloom::test_support::exif_date_block("2023:04:01 10:20:30")));
    file.close();
    const QString undated = write_image(dir, "undated.png", 300, 400);

    const auto engine = std::make_shared<VideoEngine>(1080, 1350);
    const auto shown = [&](const QString& photo, vistaloom::PreviewText text) {
        PreviewDialog dialog({photo}, engine, "fill", vistaloom::Framing::center, std::move(text));
        if (!shows_first(dialog)) return QImage();
        return dialog.label->pixmap().toImage();
    };
    const auto expected = [&](const QString& photo, const vistaloom::SlideText& text) {
        const vistaloom::FramePtr frame = vistaloom::draw_slide_text(
            engine->process_image(photo.toStdString(), "fill"), text);
        return QPixmap::fromImage(vistaloom::frame_image(*frame))
            .scaled(QSize(300, 540), Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .toImage();
    };

    const QImage plain = expected(dated, {});
    QCOMPARE(shown(dated, {}), plain);
    QCOMPARE(shown(dated, {{QString()}, false}), plain);
    const QImage captioned = shown(dated, {{QStringLiteral("京都にて\n2023春")}, false});
    QCOMPARE(captioned, expected(dated, {"京都にて\n2023春", ""}));
    QVERIFY(captioned != plain);
    const QImage both = shown(dated, {{QStringLiteral("京都にて")}, true});
    QCOMPARE(both, expected(dated, {"京都にて", "2023年4月1日"}));
    // A photo without a date gets none.
    QCOMPARE(shown(undated, {{}, true}), expected(undated, {}));
}

void PreviewDialogTest::steps_and_wraps_both_ways() {
    QTemporaryDir dir;
    PreviewDialog dialog(three_images(dir), std::make_shared<VideoEngine>(), "fill");
    QVERIFY(shows_first(dialog));
    QPushButton* back = find_button(dialog, QStringLiteral("◀ 前へ"));
    QPushButton* forward = find_button(dialog, QStringLiteral("次へ ▶"));
    QVERIFY(back && forward);

    struct Step {
        QPushButton* button;
        int shown;
    };
    const Step steps[] = {{back, 2}, {back, 1}, {forward, 2}, {forward, 0}, {forward, 1}};
    for (const Step& step : steps) {
        QVERIFY(shows_after(dialog, [&] { step.button->click(); }));
        QCOMPARE(dialog.idx, step.shown);
        QCOMPARE(dialog.counter->text(), QStringLiteral("%1 / 3").arg(step.shown + 1));
        QVERIFY(near(centre_colour(dialog.label), COLOURS[step.shown]));
    }
}

void PreviewDialogTest::one_image_is_fitted_anew_on_every_step() {
    QTemporaryDir dir;
    const QString only = write_image(dir, "only.png", 90, 160);
    PreviewDialog dialog({only}, std::make_shared<VideoEngine>(), "fit");
    QVERIFY(shows_first(dialog));
    QVERIFY(shows_after(dialog, [&] { dialog.next_img(); }));
    QCOMPARE(dialog.counter->text(), QStringLiteral("1 / 1"));
    QVERIFY(shows_after(dialog, [&] { dialog.prev(); }));
    QCOMPARE(dialog.counter->text(), QStringLiteral("1 / 1"));
    QCOMPARE(dialog.idx, 0);

    // Nothing is cached: once the file is gone the next step fails.
    QVERIFY(QFile::remove(only));
    QVERIFY(shows_after(dialog, [&] { dialog.next_img(); }));
    QVERIFY(dialog.label->text().startsWith(QStringLiteral("エラー:\n")));
    QCOMPARE(dialog.counter->text(), QStringLiteral("1 / 1"));
}

void PreviewDialogTest::steps_faster_than_the_fitting_show_only_the_last() {
    QTemporaryDir dir;
    PreviewDialog dialog(three_images(dir), std::make_shared<VideoEngine>(), "fill");
    QVERIFY(shows_first(dialog));
    QSignalSpy shown(&dialog, &PreviewDialog::shown);
    // Both steps are taken before the window hears of any result, so the
    // green image's, if it was fitted at all, is stale and never shown.
    dialog.next_img();
    dialog.next_img();
    QVERIFY(shown.wait(60000));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0][0].toInt(), 2);
    QCOMPARE(dialog.counter->text(), QStringLiteral("3 / 3"));
    QVERIFY(near(centre_colour(dialog.label), COLOURS[2]));
}

void PreviewDialogTest::closing_while_an_image_is_fitted_is_safe() {
    QTemporaryDir dir;
    const QString large = write_image(dir, "large.png", 3000, 2000, COLOURS[1]);
    auto dialog = std::make_unique<PreviewDialog>(QStringList{large},
                                                  std::make_shared<VideoEngine>(), "fit");
    // Gone before its image is ready: the result must not reach it.
    dialog.reset();
    QCoreApplication::processEvents();
}

void PreviewDialogTest::failure_shows_its_message_and_the_counter_names_it() {
    QTemporaryDir dir;
    QStringList images = three_images(dir);
    QVERIFY(QFile::remove(images[0]));
    PreviewDialog dialog(images, std::make_shared<VideoEngine>(), "fit");
    QVERIFY(shows_first(dialog));

    // The first image is gone: its sentence in the picture area, its number
    // in the counter.
    QCOMPARE(dialog.label->text(),
             QStringLiteral("エラー:\n") +
                 vistaloom::failure_sentence(vistaloom::ErrorKind::image_missing, images[0]));
    QCOMPARE(dialog.counter->text(), QStringLiteral("1 / 3"));
    QVERIFY(dialog.timer->isActive());
    // The message can be read on the black picture area, wrapped to its width.
    QVERIFY(has_bright_pixel(dialog.label->grab().toImage()));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.label->minimumSizeHint().width() <= dialog.label->contentsRect().width());

    QVERIFY(shows_after(dialog, [&] { dialog.next_img(); }));
    QCOMPARE(dialog.counter->text(), QStringLiteral("2 / 3"));
    QVERIFY(dialog.label->text().isEmpty());

    // Failing after a success names the failed image, not the last good one.
    QVERIFY(shows_after(dialog, [&] { dialog.next_img(); }));
    QVERIFY(shows_after(dialog, [&] { dialog.next_img(); }));
    QCOMPARE(dialog.idx, 0);
    QVERIFY(dialog.label->text().startsWith(QStringLiteral("エラー:\n")));
    QCOMPARE(dialog.counter->text(), QStringLiteral("1 / 3"));
}

// The automatic step comes 2.5 s after an image is shown: it waits while an
// image is being fitted, and a press starts the wait anew.
void PreviewDialogTest::timer_counts_from_the_image_shown() {
    QTemporaryDir dir;
    PreviewDialog dialog(three_images(dir), std::make_shared<VideoEngine>(), "fit");
    QVERIFY(!dialog.timer->isActive());  // the first image is still being fitted
    QVERIFY(shows_first(dialog));
    QVERIFY(dialog.timer->isActive());
    QCOMPARE(dialog.timer->interval(), 2500);
    QCOMPARE(dialog.timer->parent(), &dialog);

    // Most of the wait goes by; then "次へ ▶" is pressed.
    QTimer later;
    later.setSingleShot(true);
    QSignalSpy passed(&later, &QTimer::timeout);
    later.start(1500);
    QVERIFY(passed.wait(5000));
    QVERIFY(dialog.timer->isActive());
    QSignalSpy shown(&dialog, &PreviewDialog::shown);
    find_button(dialog, QStringLiteral("次へ ▶"))->click();
    QCOMPARE(dialog.idx, 1);
    QVERIFY(!dialog.timer->isActive());  // no step while image 2 is fitted
    QVERIFY(shown.wait(60000));

    // A whole wait from the moment it shows, not what was left of the old.
    QElapsedTimer since_shown;
    since_shown.start();
    QSignalSpy ticks(dialog.timer, &QTimer::timeout);
    QVERIFY(ticks.wait(10000));
    QVERIFY2(since_shown.elapsed() >= 2000, QByteArray::number(since_shown.elapsed()));
    QCOMPARE(dialog.idx, 2);
    QVERIFY(shown.wait(60000));
    QCOMPARE(dialog.counter->text(), QStringLiteral("3 / 3"));
}

void PreviewDialogTest::window_opens_it_with_the_list_order_and_chosen_mode() {
    QTemporaryDir dir;
    const QStringList images = three_images(dir);
    MainWindow window;
    DialogScript dialogs(window);
    dialogs.open_files_answers.append(images);
    window.photo_list()->add_images();
    set_cover(window, 2);

    struct Seen {
        QStringList images;
        QString mode;
        vistaloom::Framing framing = vistaloom::Framing::faces;
        int idx = -1;
        QWidget* parent = nullptr;
        QSize canvas;
        vistaloom::PreviewText text;
    } seen;
    dialogs.on_modal = [&](QDialog& opened) {
        auto& preview = dynamic_cast<PreviewDialog&>(opened);
        seen = {preview.images, preview.mode, preview.framing, preview.idx,
                preview.parentWidget(), QSize(preview.engine->width, preview.engine->height),
                preview.text};
    };

    window.run()->preview_button()->click();
    QCOMPARE(seen.images, images);  // the cover is not moved to the front
    QCOMPARE(seen.mode, QStringLiteral("fit"));
    QVERIFY(seen.framing == vistaloom::Framing::center);
    QCOMPARE(seen.idx, 0);
    QCOMPARE(seen.parent, &window);
    QCOMPARE(seen.canvas, QSize(1080, 1920));
    QCOMPARE(seen.text.captions, QStringList(3));
    QVERIFY(!seen.text.date_stamp);

    window.settings()->resize()->setCurrentIndex(1);
    window.settings()->framing()->setCurrentIndex(1);
    window.settings()->canvas()->setCurrentText(QStringLiteral("16:9（横）"));
    set_caption(window, 1, QStringLiteral("緑"));
    window.settings()->date_stamp()->setChecked(true);
    window.run()->show_preview();
    // Each photo's caption in list order, and the date when it is asked for.
    QCOMPARE(seen.text.captions, (QStringList{QString(), QStringLiteral("緑"), QString()}));
    QVERIFY(seen.text.date_stamp);
    QCOMPARE(seen.mode, QStringLiteral("fill"));
    QVERIFY(seen.framing == vistaloom::Framing::faces);
    // The photos are framed on the canvas the video will have.
    QCOMPARE(seen.canvas, QSize(1920, 1080));
    QVERIFY(dialogs.messages.isEmpty());
    // Nothing of the dialog outlives the call.
    QVERIFY(window.findChildren<PreviewDialog*>().isEmpty());
}

void PreviewDialogTest::window_warns_instead_of_opening_an_empty_preview() {
    MainWindow window;
    DialogScript dialogs(window);
    bool opened = false;
    dialogs.on_modal = [&](QDialog&) { opened = true; };
    window.run()->preview_button()->click();
    QVERIFY(!opened);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("エラー"));
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("画像を選択してください。"));
}

QTEST_MAIN(PreviewDialogTest)
#include "preview_dialog_test.moc"

// SPDX-License-Identifier: GPL-2.0-or-later
// The image list as the window shows it: choosing, the limit and duplicate
// rules, ordering, removal and the cover, each photo's seconds, dropped
// files, photos named at start, the Delete key and thumbnails.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "texts/failure_text.h"
#include "document/thumbnail_loader.h"
#include "window/main_window.h"
#include "support/window_steps.h"
#include "support/clip_files.h"
#include "support/dialog_script.h"
#include "support/moving_photo_files.h"
#include "support/test_images.h"

using vistaloom::ErrorKind;
using vistaloom::failure_sentence;
using vistaloom::MainWindow;
using vistaloom::PhotoListModel;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::write_garbage;
using vistaloom::test_support::write_image;
using namespace vistaloom::test_support;

namespace {

// Paths that need not exist: the list accepts paths as chosen.
QStringList fake_paths(int first, int count) {
    QStringList paths;
    // The range is half open: fake_paths(48, 5) gives img48 to img52 and fake_paths(0, 50) ends at
    // img49, so neighbouring calls join without gap or overlap. Numbers are padded to two digits.
    for (int i = first; i < first + count; ++i)
        paths.append(QStringLiteral("/photos/img%1.png").arg(i, 2, 10, QLatin1Char('0')));
    return paths;
}

// Reads the display text through the view's model, so the result carries the cover's star, unlike
// listed_paths, which the tests compare with plain paths.
QStringList row_texts(const QListView* list) {
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts.append(list->model()->index(row, 0).data().toString());
    return texts;
}

// The index is good for immediate use. A test that waits for thumbnails or moves rows stores it as
// a QPersistentModelIndex, which follows its photo.
QModelIndex row_index(const MainWindow& window, int row) {
    return photos(window).index(row);
}

// Builds the expected row texts from paths; the caller puts the star on the cover's entry
// afterwards.
QStringList base_names(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths) names.append(QFileInfo(path).fileName());
    return names;
}

// Runs the same path as the add button's dialog. The answer has to be queued before add_images()
// opens the dialog that uses it; an empty list plays a cancelled dialog.
void add(MainWindow& window, DialogScript& dialogs, const QStringList& paths) {
    dialogs.open_files_answers.append(paths);
    window.photo_list()->add_images();
}

// A null icon means that no result has arrived for the row yet. An icon alone does not prove
// success, since an unreadable photo gets a warning icon too.
QIcon icon_of(const QPersistentModelIndex& row) {
    return row.data(Qt::DecorationRole).value<QIcon>();
}

// Empty for a row without an error, and also for one whose loading has not finished, so wait for a
// result before reading emptiness as success.
QString error_of(const QPersistentModelIndex& row) {
    return row.data(PhotoListModel::ErrorRole).toString();
}

// A negative row passes an invalid index, which leaves the view without a current row; the -1 rows
// of moves_data() rely on this.
void set_current_row(MainWindow& window, int row) {
    photo_view(window).setCurrentIndex(row < 0 ? QModelIndex() : row_index(window, row));
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the test
// of the same name. Each test builds its own MainWindow and then a DialogScript on it, so no list,
// cover or message carries over, and the script is destroyed before the window it refers to.
class ImageListTest : public QObject {
    Q_OBJECT
private slots:
    void adding_follows_the_limit_and_duplicate_rules_data();
    void adding_follows_the_limit_and_duplicate_rules();
    void add_dialog_caption_and_filter();
    void same_name_in_two_folders_makes_two_rows();
    void removal_keeps_the_cover_row_number_data();
    void removal_keeps_the_cover_row_number();
    void moves_data();
    void moves();
    void cover_choice();
    void cover_without_selection_asks_for_one();
    void clear_resets_list_and_cover();
    void photo_seconds_are_set_and_reset_for_the_selection();
    void dropped_files_are_added_like_chosen_ones();
    void drop_without_image_files_is_refused();
    void photos_named_at_start_follow_the_drop_rules();
    void delete_key_removes_the_selected_rows();
    void thumbnails_arrive_for_the_right_rows();
    void a_clip_shows_its_first_upright_frame_and_length_and_its_cut();
    void rows_are_as_tall_whatever_the_thumbnails_shape();
    void a_live_pair_is_one_marked_row_and_a_bad_claim_says_why();
};

void ImageListTest::adding_follows_the_limit_and_duplicate_rules_data() {
    // The test adds "existing" first and "chosen" second; "expected" is the whole list afterwards
    // and "warnings" the number of message boxes from the second step. Values in a row must follow
    // the order of these columns.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("warnings");

    // Two places are left, so img48 and img49 enter and img50 to img52 stay out. The three refused
    // photos share one warning.
    QTest::newRow("48 plus 5 new: 2 added, 1 warning")
        << fake_paths(0, 48) << fake_paths(48, 5) << fake_paths(0, 50) << 1;
    // img03 is already listed and would change nothing, yet the warning appears: a full list
    // answers with the limit before duplicates matter.
    QTest::newRow("full list warns even for a duplicate")
        << fake_paths(0, 50) << fake_paths(3, 1) << fake_paths(0, 50) << 1;
    QTest::newRow("duplicates below the limit change nothing")
        << fake_paths(0, 3) << fake_paths(1, 2) << fake_paths(0, 3) << 0;
    // The choice is img00, img00, img01 on an empty list, so duplicates are also caught among the
    // new paths themselves.
    QTest::newRow("duplicate inside one choice is added once")
        << QStringList() << (fake_paths(0, 1) + fake_paths(0, 2)) << fake_paths(0, 2) << 0;
    // Paths are neither cleaned nor case-folded: the doubled slash and the capital P each make a
    // separate entry, even where a file system would open the same file.
    QTest::newRow("exact-string comparison: other spelling is a new entry")
        << QStringList{"/photos/a.png"} << QStringList{"/photos//a.png", "/Photos/a.png"}
        << QStringList{"/photos/a.png", "/photos//a.png", "/Photos/a.png"} << 0;
    QTest::newRow("cancelled dialog adds nothing")
        << fake_paths(0, 2) << QStringList() << fake_paths(0, 2) << 0;
}

void ImageListTest::adding_follows_the_limit_and_duplicate_rules() {
    QFETCH(QStringList, existing);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, expected);
    QFETCH(int, warnings);

    MainWindow window;
    DialogScript dialogs(window);
    // With nothing to set up the first dialog is skipped, so the test's own choice meets a list
    // that was never touched.
    if (!existing.isEmpty()) add(window, dialogs, existing);
    // The setup has to stay silent, also with exactly 50 photos, or its warnings would be counted
    // with those of the second step.
    QVERIFY(dialogs.messages.isEmpty());
    add(window, dialogs, chosen);

    QCOMPARE(listed_paths(window), expected);
    QCOMPARE(dialogs.messages.size(), warnings);
    // This loop passes without checking anything when there are no messages, which is why the
    // count is compared first.
    for (const auto& message : dialogs.messages) {
        QCOMPARE(message.icon, QMessageBox::Warning);
        QCOMPARE(message.title, QStringLiteral("上限"));
        QCOMPARE(message.text, QStringLiteral("最大50枚までです。"));
    }
    QStringList texts = base_names(expected);
    // Nobody chose a cover, so row 0 holds it. This line and expected[0] below need a non-empty
    // expected list; a table row that ends with an empty list would index out of range.
    texts[0] = QStringLiteral("⭐ ") + texts[0];
    QCOMPARE(row_texts(&photo_view(window)), texts);
    QCOMPARE(window.photo_list()->count_label()->text(),
             QStringLiteral("画像: %1 枚  ／  ⭐ カバー: [1] %2")
                 .arg(expected.size())
                 .arg(QFileInfo(expected[0]).fileName()));
}

void ImageListTest::add_dialog_caption_and_filter() {
    MainWindow window;
    DialogScript dialogs(window);
    // No answer is queued, since just the dialog's caption and filter matter here; the count below
    // shows that nothing was added.
    window.photo_list()->add_images();
    QCOMPARE(dialogs.dialog_captions, QStringList{"画像を選択"});
    // Compared as one exact string, so the order of the patterns counts. The filter entries are
    // separated by ";;", and a file type stands twice: in the combined first entry and in the one
    // for its kind.
    QCOMPARE(dialogs.dialog_filters,
             QStringList{"画像・動画 (*.png *.jpg *.jpeg *.bmp *.webp *.tiff *.tif *.heic *.heif *.avif *.mp4 *.mov *.m4v *.webm);;Images (*.png *.jpg *.jpeg *.bmp *.webp *.tiff *.tif *.heic *.heif *.avif);;動画 (*.mp4 *.mov *.m4v *.webm)"});
    // An empty list has its own wording, without star, row number or file name.
    QCOMPARE(window.photo_list()->count_label()->text(), QStringLiteral("画像: 0 枚  ／  カバー: 未設定"));
}

void ImageListTest::same_name_in_two_folders_makes_two_rows() {
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, {"/a/photo.jpg", "/b/photo.jpg"});
    // Duplicates are judged by the whole path, so equal base names in /a and /b are two photos.
    // Their rows differ just by the star.
    QCOMPARE(listed_paths(window).size(), 2);
    QCOMPARE(row_texts(&photo_view(window)), (QStringList{"⭐ photo.jpg", "photo.jpg"}));
}

void ImageListTest::removal_keeps_the_cover_row_number_data() {
    // The cover is kept as a row number, not tied to its image: after a removal the number stays
    // if that row still exists, and otherwise becomes 0.
    QTest::addColumn<int>("cover");
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("expected_cover");

    // Five images a..e on rows 0..4.
    QTest::newRow("row before the cover: star passes to the next image")
        << 2 << QList<int>{0} << QStringList{"b", "c", "d", "e"} << 2;
    // Rows a, c, e remain, so row 4 no longer exists and the cover becomes 0, although e itself is
    // still listed on row 2.
    QTest::newRow("rows around the last-row cover: cover falls back to row 0")
        << 4 << QList<int>{1, 3} << QStringList{"a", "c", "e"} << 0;
    // With c gone, d moves up to row 2 and becomes the cover without the number changing.
    QTest::newRow("the cover itself: image moving into its row takes the star")
        << 2 << QList<int>{2} << QStringList{"a", "b", "d", "e"} << 2;
    QTest::newRow("the cover on the last row: row 0 takes the star")
        << 4 << QList<int>{4} << QStringList{"a", "b", "c", "d"} << 0;
    QTest::newRow("rows after the cover leave it in place")
        << 1 << QList<int>{3, 4} << QStringList{"a", "b", "c"} << 1;
    // Rows 4, 0 and 2 name a, c and e as they stood before the removal. Taking them out one by one
    // in this order without care for shifting rows would remove the wrong images.
    QTest::newRow("selection in any order") << 0 << QList<int>{4, 0, 2} << QStringList{"b", "d"}
                                            << 0;
    QTest::newRow("nothing selected") << 3 << QList<int>{} << QStringList{"a", "b", "c", "d", "e"}
                                      << 3;
}

void ImageListTest::removal_keeps_the_cover_row_number() {
    QFETCH(int, cover);
    QFETCH(QList<int>, removed);
    QFETCH(QStringList, remaining);
    QFETCH(int, expected_cover);

    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, {"/p/a.png", "/p/b.png", "/p/c.png", "/p/d.png", "/p/e.png"});
    // set_cover() works on the selection, so the cover's row is selected first; the next
    // select_rows() then replaces that selection with the rows to remove.
    select_rows(window, {cover});
    window.photo_list()->set_cover();
    select_rows(window, removed);
    window.photo_list()->remove_selected();

    QStringList expected_paths;
    for (const QString& name : remaining) expected_paths.append("/p/" + name + ".png");
    QCOMPARE(listed_paths(window), expected_paths);
    // Checked in the document as well as in the row texts and the label below, so that the three
    // cannot drift apart.
    QCOMPARE(window.document().cover(), expected_cover);
    QStringList texts = base_names(expected_paths);
    texts[expected_cover] = QStringLiteral("⭐ ") + texts[expected_cover];
    QCOMPARE(row_texts(&photo_view(window)), texts);
    // The label counts from 1 while the document counts from 0: cover 2 among b, c, d, e reads
    // "[3] d.png".
    QCOMPARE(window.photo_list()->count_label()->text(),
             QStringLiteral("画像: %1 枚  ／  ⭐ カバー: [%2] %3.png")
                 .arg(remaining.size())
                 .arg(expected_cover + 1)
                 .arg(remaining[expected_cover]));
    // Removing with nothing selected is covered by the table too, and it raises no message, unlike
    // setting a cover without a selection.
    QVERIFY(dialogs.messages.isEmpty());
}

void ImageListTest::moves_data() {
    // Moves act on the current row, given here as a number with -1 for none. "current_after"
    // checks that the current row travels with the photo, so that repeated moves carry the same
    // photo on.
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("current_after");

    QTest::newRow("up from the middle") << 1 << true << QStringList{"b", "a", "c"} << 0;
    QTest::newRow("down from the middle") << 1 << false << QStringList{"a", "c", "b"} << 2;
    // At either end of the list the move does nothing: order and current row stay, with no
    // wrapping round to the other end.
    QTest::newRow("up on the first row") << 0 << true << QStringList{"a", "b", "c"} << 0;
    QTest::newRow("down on the last row") << 2 << false << QStringList{"a", "b", "c"} << 2;
    QTest::newRow("up without a current row") << -1 << true << QStringList{"a", "b", "c"} << -1;
    QTest::newRow("down without a current row") << -1 << false << QStringList{"a", "b", "c"}
                                                << -1;
}

void ImageListTest::moves() {
    QFETCH(int, current);
    QFETCH(bool, up);
    QFETCH(QStringList, order);
    QFETCH(int, current_after);

    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, {"/p/a.png", "/p/b.png", "/p/c.png"});
    set_current_row(window, current);
    // Both calls take the row from the view's current index, set just above.
    up ? window.photo_list()->move_up() : window.photo_list()->move_down();

    QStringList expected_paths;
    for (const QString& name : order) expected_paths.append("/p/" + name + ".png");
    QCOMPARE(listed_paths(window), expected_paths);
    QCOMPARE(photo_view(window).currentIndex().row(), current_after);
    // The cover (a, the first photo added) goes where its photo goes: the
    // star, the label and the video agree.
    const int cover = static_cast<int>(order.indexOf(QStringLiteral("a")));
    // In "up from the middle" a is pushed from row 0 to row 1, so the cover is 1 and the label
    // reads "[2] a.png". This differs from removal, where the row number is kept and the image may
    // change.
    QCOMPARE(window.document().cover(), cover);
    QStringList texts = base_names(expected_paths);
    texts[cover] = QStringLiteral("⭐ ") + texts[cover];
    QCOMPARE(row_texts(&photo_view(window)), texts);
    QCOMPARE(window.photo_list()->count_label()->text(),
             QStringLiteral("画像: 3 枚  ／  ⭐ カバー: [%1] a.png").arg(cover + 1));
    QVERIFY(dialogs.messages.isEmpty());
}

void ImageListTest::cover_choice() {
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, {"/p/a.png", "/p/b.png", "/p/c.png", "/q/d.jpg", "/p/e.png"});
    // Row 3 is d.jpg, the one file with another folder and ending, so the label is seen to take
    // the name from the chosen photo.
    select_rows(window, {3});
    window.photo_list()->set_cover();
    QCOMPARE(window.document().cover(), 3);
    QCOMPARE(window.photo_list()->count_label()->text(), QStringLiteral("画像: 5 枚  ／  ⭐ カバー: [4] d.jpg"));
    QCOMPARE(row_texts(&photo_view(window)),
             (QStringList{"a.png", "b.png", "c.png", "⭐ d.jpg", "e.png"}));

    // Several selected: the first of the selection wins.
    select_rows(window, {4, 1});
    window.photo_list()->set_cover();
    // The expected row is read from the view because the order of selectedIndexes() need not be
    // the order of the rows or of the call; a fixed 1 or 4 would depend on it. The selection must
    // therefore still be the one set_cover() used.
    QCOMPARE(window.document().cover(),
             photo_view(window).selectionModel()->selectedIndexes().first().row());
    QVERIFY(dialogs.messages.isEmpty());
}

void ImageListTest::cover_without_selection_asks_for_one() {
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, fake_paths(0, 3));
    select_rows(window, {2});
    window.photo_list()->set_cover();
    // The cover is already 2, so the second set_cover() shows that an empty selection leaves the
    // earlier choice alone rather than resetting it to 0.
    photo_view(window).clearSelection();
    window.photo_list()->set_cover();

    QCOMPARE(window.document().cover(), 2);
    // One message in total means that the first set_cover(), which had a selection, stayed silent.
    // The hint is information, not a warning.
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Information);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("カバー設定"));
    QCOMPARE(dialogs.messages[0].text,
             QStringLiteral("カバーにしたい画像をリストから選択してから\n「⭐ カバーに設定」を押してください。"));
}

void ImageListTest::clear_resets_list_and_cover() {
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, fake_paths(0, 4));
    // The cover is moved off row 0 first; otherwise the check for 0 after clearing would pass
    // without any reset.
    select_rows(window, {3});
    window.photo_list()->set_cover();
    window.photo_list()->clear();
    QVERIFY(listed_paths(window).isEmpty());
    QCOMPARE(window.document().slide_count(), 0);
    // With an empty list 0 names no row, so a reader of cover() has to look at slide_count() as
    // well, and the label says that none is set.
    QCOMPARE(window.document().cover(), 0);
    QCOMPARE(window.photo_list()->count_label()->text(), QStringLiteral("画像: 0 枚  ／  カバー: 未設定"));
}

void ImageListTest::photo_seconds_are_set_and_reset_for_the_selection() {
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, {"/p/a.png", "/p/b.png", "/p/c.png"});
    // Reads the rows anew at each call, so one helper serves before and after every change. A
    // photo without its own seconds shows "既定".
    const auto seconds_texts = [&] {
        QStringList texts;
        for (int row = 0; row < window.document().slide_count(); ++row)
            texts.append(row_index(window, row).data(PhotoListModel::SecondsTextRole).toString());
        return texts;
    };
    // The pointers are taken once, so the inspector has to keep the same three widgets while the
    // selection changes.
    const QList<QWidget*> controls = {window.inspector()->seconds()->spin(), window.inspector()->seconds()->apply_button(),
                                      window.inspector()->seconds()->reset_button()};
    QCOMPARE(seconds_texts(), (QStringList{"既定", "既定", "既定"}));
    // Adding photos selects none of them, and without a selection there is nothing to set or
    // reset.
    for (QWidget* control : controls) QVERIFY(!control->isEnabled());

    // The spin box starts from the video's seconds for a photo without its own.
    window.settings()->seconds()->setValue(5);
    select_rows(window, {0, 2});
    for (QWidget* control : controls) QVERIFY(control->isEnabled());
    QCOMPARE(window.inspector()->seconds()->spin()->value(), 5.0);
    // Changing the box alone alters no photo; the click on the apply button writes 4.5 to both
    // selected rows and leaves row 1 on the default.
    window.inspector()->seconds()->spin()->setValue(4.5);
    window.inspector()->seconds()->apply_button()->click();
    QCOMPARE(seconds_texts(), (QStringList{"4.5秒", "既定", "4.5秒"}));

    // Choosing a photo shows its own seconds; the box keeps to 1–15 in tenths.
    select_rows(window, {1});
    // Row 1 has no seconds of its own, so the box returns to the video's 5 instead of keeping the
    // 4.5 typed for the others.
    QCOMPARE(window.inspector()->seconds()->spin()->value(), 5.0);
    select_rows(window, {2});
    QCOMPARE(window.inspector()->seconds()->spin()->value(), 4.5);
    // Values outside the range are pulled to the nearest end: 20 becomes 15 and 0.5 becomes 1.
    // Neither is applied, so the photo keeps its 4.5 meanwhile.
    window.inspector()->seconds()->spin()->setValue(20);
    QCOMPARE(window.inspector()->seconds()->spin()->value(), 15.0);
    window.inspector()->seconds()->spin()->setValue(0.5);
    QCOMPARE(window.inspector()->seconds()->spin()->value(), 1.0);
    // The box holds one decimal, so 7.34 is rounded to 7.3 before it is applied. Just row 2 is
    // selected, and row 0 keeps 4.5.
    window.inspector()->seconds()->spin()->setValue(7.34);
    window.inspector()->seconds()->apply_button()->click();
    QCOMPARE(seconds_texts(), (QStringList{"4.5秒", "既定", "7.3秒"}));

    select_rows(window, {0});
    // Reset removes the photo's own value, so the row reads "既定" again and not a copy of the
    // video's seconds.
    window.inspector()->seconds()->reset_button()->click();
    QCOMPARE(seconds_texts(), (QStringList{"既定", "既定", "7.3秒"}));
    // The seconds belong to the photo: they move with it.
    set_current_row(window, 2);
    // The photo with 7.3 goes from row 2 to row 1, and the one without its own seconds takes its
    // place below.
    window.photo_list()->move_up();
    QCOMPARE(seconds_texts(), (QStringList{"既定", "7.3秒", "既定"}));
    QVERIFY(dialogs.messages.isEmpty());
}

namespace {

// Delivers a drag entering the list and a drop of `urls` on it; returns
// whether the drop was accepted.
bool drop_urls(MainWindow& window, const QList<QUrl>& urls) {
    // Both events keep a plain pointer to this object. It can live on the stack because
    // sendEvent() delivers at once and returns after the handling.
    QMimeData mime;
    mime.setUrls(urls);
    // An item view receives drag and drop through its viewport, so the events go there and the
    // position is in the viewport's coordinates.
    QWidget* viewport = photo_view(window).viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    // Both answers count: in real use a refused drag never leads to a drop, so an accepted drop
    // alone would not show that the user can do it.
    return enter.isAccepted() && drop.isAccepted();
}

}  // namespace

void ImageListTest::dropped_files_are_added_like_chosen_ones() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow window;
    DialogScript dialogs(window);
    // Leaves nine places, exactly as many as the list below has acceptable new files before its
    // last one.
    add(window, dialogs, fake_paths(0, 41));
    // A real folder with an image ending, to show that the ending alone does not make something a
    // photo.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));

    // The text file, the web address, the folder and the listed photo take up no place. The nine
    // others up to m.webm raise 41 to 50, and d.png is the one that meets the limit. Endings count
    // in either case, as b.JPG and k.MOV show. The accepted files are never created, so a drop
    // does not need them to be readable.
    const QList<QUrl> urls = {
        QUrl::fromLocalFile(dir.filePath("notes.txt")),
        QUrl::fromLocalFile(dir.filePath("b.JPG")),
        QUrl(QStringLiteral("https://example.com/remote.png")),
        QUrl::fromLocalFile(dir.filePath("folder.png")),
        QUrl::fromLocalFile(fake_paths(0, 1)[0]),  // already in the list
        QUrl::fromLocalFile(dir.filePath("a.webp")),
        QUrl::fromLocalFile(dir.filePath("c.tiff")),
        QUrl::fromLocalFile(dir.filePath("e.tif")),
        QUrl::fromLocalFile(dir.filePath("f.HEIC")),
        QUrl::fromLocalFile(dir.filePath("g.heif")),
        QUrl::fromLocalFile(dir.filePath("h.avif")),
        QUrl::fromLocalFile(dir.filePath("k.MOV")),
        QUrl::fromLocalFile(dir.filePath("m.webm")),
        QUrl::fromLocalFile(dir.filePath("d.png")),
    };
    QVERIFY(drop_urls(window, urls));

    // Only local image and clip files, in drop order, under the limit and
    // duplicate rules (clips count toward the 50).
    QCOMPARE(listed_paths(window).mid(41),
             (QStringList{dir.filePath("b.JPG"), dir.filePath("a.webp"), dir.filePath("c.tiff"),
                          dir.filePath("e.tif"), dir.filePath("f.HEIC"), dir.filePath("g.heif"),
                          dir.filePath("h.avif"), dir.filePath("k.MOV"), dir.filePath("m.webm")}));
    // One warning, caused by d.png; the entries skipped for their kind or as duplicates raise
    // none.
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("上限"));
    QCOMPARE(window.document().slide_count(), 50);
    QCOMPARE(window.photo_list()->count_label()->text(),
             QStringLiteral("画像: 50 枚  ／  ⭐ カバー: [1] img00.png"));
}

void ImageListTest::drop_without_image_files_is_refused() {
    MainWindow window;
    DialogScript dialogs(window);
    // Each address fails for a different reason: the first is local but no image or clip, the
    // second has an image ending but is not local. With nothing usable the drop itself is refused.
    QVERIFY(!drop_urls(window, {QUrl::fromLocalFile("/tmp/song.mp3"),
                                QUrl(QStringLiteral("https://example.com/a.png"))}));
    QVERIFY(listed_paths(window).isEmpty());
}

void ImageListTest::photos_named_at_start_follow_the_drop_rules() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Three cases: a readable image, a file that exists but is no image, and a path that is never
    // written.
    const QString photo = write_image(dir, QStringLiteral("photo.jpg"), 40, 30);
    const QString notes = write_garbage(dir, QStringLiteral("notes.txt"));
    const QString gone = dir.filePath(QStringLiteral("gone.heic"));
    MainWindow window;
    DialogScript dialogs(window);
    // Leaves three places for the five names below.
    add(window, dialogs, fake_paths(0, 47));

    // Every name is taken as a photo, an unreadable one marked with its sentence.
    window.photo_list()->add_files({photo, notes, photo, gone, dir.filePath(QStringLiteral("late.png"))});
    QCOMPARE(listed_paths(window).mid(47), (QStringList{photo, notes, gone}));
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("上限"));
    const QPersistentModelIndex photo_row = row_index(window, 47);
    const QPersistentModelIndex notes_row = row_index(window, 48);
    const QPersistentModelIndex gone_row = row_index(window, 49);
    // Results come in while the event loop runs, and the QTRY macros keep it running until the
    // condition holds or time is up. A plain QVERIFY here would look too early.
    QTRY_VERIFY(!icon_of(photo_row).isNull());
    // A file that cannot be decoded and a file that is not there give different sentences, each
    // naming its own path.
    QTRY_COMPARE(error_of(notes_row), failure_sentence(ErrorKind::image_unsupported, notes));
    QTRY_COMPARE(error_of(gone_row), failure_sentence(ErrorKind::image_missing, gone));
    // Checked after the icon has arrived, because the error is also empty while loading, and a
    // warning icon would satisfy the wait above.
    QVERIFY(error_of(photo_row).isEmpty());
}

void ImageListTest::delete_key_removes_the_selected_rows() {
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, {"/p/a.png", "/p/b.png", "/p/c.png"});
    select_rows(window, {0, 2});
    // The key goes to the list's view, where the user's focus would be, not to the window.
    QTest::keyClick((&photo_view(window)), Qt::Key_Delete);
    QCOMPARE(listed_paths(window), QStringList{"/p/b.png"});
    // a was the cover on row 0; b moves into that row and takes the star, by the same rule as
    // remove_selected().
    QCOMPARE(row_texts(&photo_view(window)), QStringList{"⭐ b.png"});
}

void ImageListTest::thumbnails_arrive_for_the_right_rows() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString broken = write_garbage(dir, QStringLiteral("broken.png"));
    const QString wide = write_image(dir, QStringLiteral("wide.jpg"), 400, 200);
    const QString missing = dir.filePath(QStringLiteral("missing.png"));

    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, {broken, wide, missing});
    // Move the rows before any result can arrive: results find their photo
    // wherever it went.
    set_current_row(window, 0);
    // The swap makes position and order of adding disagree: a result stored by its old row number
    // would give broken.png the picture of wide.jpg.
    window.photo_list()->move_down();  // wide, broken, missing

    // Taken after the move, so that the names match the new order.
    const QPersistentModelIndex wide_row = row_index(window, 0);
    const QPersistentModelIndex broken_row = row_index(window, 1);
    const QPersistentModelIndex missing_row = row_index(window, 2);
    QTRY_VERIFY(!icon_of(wide_row).isNull());
    QTRY_VERIFY(!error_of(broken_row).isEmpty());
    QTRY_VERIFY(!error_of(missing_row).isEmpty());

    // A scaled decode: the 400 × 200 image arrives at most 64 pixels wide.
    QCOMPARE(icon_of(wide_row).availableSizes(), QList<QSize>{QSize(64, 32)});
    // A readable photo has no tooltip at all, so the presence of one signals a problem or a
    // notice.
    QVERIFY(!wide_row.data(Qt::ToolTipRole).isValid());
    // An unreadable photo shows the warning icon and its sentence as tooltip.
    QVERIFY(!icon_of(broken_row).isNull());
    QCOMPARE(error_of(broken_row), failure_sentence(ErrorKind::image_unsupported, broken));
    QCOMPARE(error_of(missing_row), failure_sentence(ErrorKind::image_missing, missing));
    QVERIFY(broken_row.data(Qt::ToolTipRole).toString().contains(QStringLiteral("broken.png")));
    // Row texts stay the base names with the cover's star; only the photo
    // that can be read counts.
    QCOMPARE(row_texts(&photo_view(window)),
             (QStringList{"wide.jpg", "⭐ broken.png", "missing.png"}));
    // Three rows minus two unreadable ones gives 1, but the cover's number still counts rows:
    // broken.png was added first, holds the star and now stands on row 1, hence [2].
    QCOMPARE(window.photo_list()->count_label()->text(),
             QStringLiteral("画像: 1 枚（読み込めない画像: 2 枚）  ／  ⭐ カバー: [2] broken.png"));
}

// A phone clip stored sideways shows upright, with its length in the
// corner; one over 60 s says in its row and its tooltip that it is cut.
void ImageListTest::a_clip_shows_its_first_upright_frame_and_length_and_its_cut() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string stored = dir.filePath(QStringLiteral("stored.mp4")).toStdString();
    // Seven seconds of 64 × 32 green, well below the 60 second limit.
    vistaloom::test_support::make_clip(stored, "color=c=green:s=64x32:d=7:r=4");
    const QString sideways = dir.filePath(QStringLiteral("sideways.mp4"));
    // The pixels stay as stored and just the rotation tag is added, so the loader has to apply it
    // for the picture to stand upright at 32 × 64.
    vistaloom::test_support::tag_rotation(stored, sideways.toStdString(), 90);
    const QString long_clip = dir.filePath(QStringLiteral("long.webm"));
    // One second over the limit. A tiny picture at one frame per second keeps the encoding quick.
    vistaloom::test_support::make_clip(long_clip.toStdString(), "color=c=blue:s=16x16:d=61:r=1",
                                       {"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p"});

    // Called directly and answered at once, so the picture can be examined without a window or
    // waiting.
    const auto thumbnail = vistaloom::ThumbnailLoader::load(sideways, QSize(48, 48));
    QVERIFY2(thumbnail.error.isEmpty(), qPrintable(thumbnail.error));
    // Upright, 32 × 64 fits into 48 × 48 at 0.75, giving 24 × 48. Had the tag been ignored, the
    // size would be 48 × 24.
    QCOMPARE(thumbnail.image.size(), QSize(24, 48));
    QVERIFY(thumbnail.notice.isEmpty());
    // Green above, the length's dark band with light text in the corner.
    QVERIFY(thumbnail.image.pixelColor(12, 4).green() > 100);
    int light = 0;
    int dark = 0;
    // Looks through the bottom quarter across the full width and counts pixels, so the test does
    // not depend on the exact font or place of the text.
    for (int y = 36; y < 48; ++y) {
        for (int x = 0; x < 24; ++x) {
            const QColor c = thumbnail.image.pixelColor(x, y);
            light += c.red() > 180 && c.green() > 180 && c.blue() > 180;
            // Plain green has a lightness of about 64, so the limit of 60 is meant to count the
            // band and not the clip's own colour.
            dark += c.lightness() < 60;
        }
    }
    QVERIFY(light > 0);
    QVERIFY(dark > 0);
    // At the list's own size too, the whole length stands inside the narrow
    // upright picture: no stroke of it touches either side.
    const QImage listed = vistaloom::ThumbnailLoader::load(sideways, QSize(64, 64)).image;
    QCOMPARE(listed.size(), QSize(32, 64));
    for (int y = 32; y < 64; ++y) {
        // Columns 0 and 31 are the outermost of the 32. Green and the dark band both stay far
        // below 150, so a failure means light text at the edge; the message gives the row.
        for (const int x : {0, 31}) {
            QVERIFY2(listed.pixelColor(x, y).lightness() < 150, qPrintable(QString::number(y)));
        }
    }

    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files({sideways, long_clip});
    QTRY_VERIFY(!icon_of(row_index(window, 0)).isNull());
    // The index is fetched anew at each try. The tooltip is the sign to wait for, since it appears
    // when the long clip's result is in.
    QTRY_VERIFY(photos(window).data(photos(window).index(1), Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("60秒")));
    // The short clip's icon has already arrived, so a missing tooltip means no notice rather than
    // no result yet.
    QVERIFY(!photos(window).data(photos(window).index(0), Qt::ToolTipRole).isValid());
    // Being cut is a notice, not an error: the clip still counts as readable.
    QVERIFY(error_of(row_index(window, 1)).isEmpty());
    // Their rows say what length they play, the cut one without hovering.
    QCOMPARE(row_index(window, 0).data(PhotoListModel::SecondsTextRole).toString(), QStringLiteral("動画の長さ"));
    QCOMPARE(row_index(window, 1).data(PhotoListModel::SecondsTextRole).toString(), QStringLiteral("最初の60秒"));
}

// Phone camera rolls mix portrait and landscape shots: the list keeps one
// row height for all of them.
void ImageListTest::rows_are_as_tall_whatever_the_thumbnails_shape() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow window;
    DialogScript dialogs(window);
    // Fitted into 64 × 64 these become 64 × 48, 48 × 64 and 64 × 64, so rows sized by their
    // picture would differ in height.
    window.photo_list()->add_files({write_image(dir, QStringLiteral("wide.png"), 400, 300),
                            write_image(dir, QStringLiteral("tall.png"), 300, 400),
                            write_image(dir, QStringLiteral("square.png"), 300, 300)});
    // The heights are worth comparing just when the pictures are in; rows still without icons
    // could agree for the wrong reason.
    for (int row = 0; row < 3; ++row) QTRY_VERIFY(!icon_of(row_index(window, row)).isNull());
    window.resize(900, 800);
    window.show();
    // The view has to be shown and laid out before visualRect() gives the rows' real places.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int height = photo_view(window).visualRect(row_index(window, 0)).height();
    // Row 0 holds the lowest picture, so this shows that its row keeps the full icon height
    // instead of shrinking to 48.
    QVERIFY(height >= photo_view(window).iconSize().height());
    for (int row = 1; row < 3; ++row) {
        QCOMPARE(photo_view(window).visualRect(row_index(window, row)).height(), height);
    }
}

// The still and its MOV added together make one row, marked "LIVE"; its
// context menu's choice reaches the slide. A photo whose stated video is
// not there is an unmarked still whose tooltip says why. With the box off,
// the MOV is a row of its own, as any clip.
void ImageListTest::a_live_pair_is_one_marked_row_and_a_bad_claim_says_why() {
    namespace support = vistaloom::test_support;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString still = dir.filePath(QStringLiteral("IMG_0417.JPG"));
    support::make_still(still.toStdString(), "red", 96, 64);
    const QString mov = dir.filePath(QStringLiteral("IMG_0417.MOV"));
    // The MOV shares the still's base name and folder and holds a real clip. Its blue differs from
    // the still's red, so the two cannot be mixed up in the pixel checks.
    support::write_bytes(mov.toStdString(), support::motion_video(dir.filePath("made").toStdString(), "blue", 1, "mov"));
    const QString claiming = dir.filePath(QStringLiteral("claiming.jpg"));
    support::make_still(claiming.toStdString(), "red", 96, 64);
    // The photo states that a video is attached, but the 3000 bytes are just the letter x, so the
    // claim cannot be met.
    support::make_motion_photo(claiming.toStdString(), support::MotionForm::micro_video, std::string(3000, 'x'), 0);

    MainWindow window;
    DialogScript dialogs(window);
    // Pairing depends on this box, so its default is checked before any file is added.
    QVERIFY(window.settings()->moving_photos()->isChecked());
    // The MOV comes before its still on purpose: the pair still becomes one row under the still's
    // path, whatever the order of the names.
    window.photo_list()->add_files({mov, still, claiming});
    QCOMPARE(listed_paths(window), (QStringList{still, claiming}));
    const QPersistentModelIndex live = row_index(window, 0);
    const QPersistentModelIndex bad = row_index(window, 1);
    // The mark comes with the loaded result, not with the adding, so it has to be waited for.
    QTRY_VERIFY(live.data(PhotoListModel::MovingRole).toBool());
    QTRY_VERIFY(!bad.data(Qt::ToolTipRole).toString().isEmpty());
    QVERIFY(bad.data(Qt::ToolTipRole).toString().contains(QStringLiteral("静止画として表示します")));
    // The tooltip has arrived by now, so a false value is a finding and not a result still on its
    // way.
    QVERIFY(!bad.data(PhotoListModel::MovingRole).toBool());
    // The mark stands in the upper left corner, over the picture.
    const QImage marked = vistaloom::ThumbnailLoader::load(still, QSize(96, 96)).image;
    const QImage plain = vistaloom::ThumbnailLoader::load(claiming, QSize(96, 96)).image;
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    // The corner of the live photo is covered, its lower right is still the red picture, and the
    // same corner of the unmarked photo is red. The third check shows that the first is due to the
    // mark.
    QVERIFY(!red(marked.pixelColor(2, 2)));
    QVERIFY(red(marked.pixelColor(90, 60)));
    QVERIFY(red(plain.pixelColor(2, 2)));

    QVERIFY(window.document().slideshow().moving_photos);
    // The switch of the selected slide, as the row's menu sets it.
    select_row(window, 0);
    vistaloom::MovingPhotoSwitch& play = *window.inspector()->moving_photo();
    QVERIFY(play.box()->isEnabled());
    QVERIFY(play.box()->isChecked());
    play.box()->click();
    // The box and the field have opposite senses: unchecking "play" sets keep_still to true. The
    // click also goes through the undo history, as the menu text below shows.
    QVERIFY(window.document().slideshow().slides[0].keep_still);
    QCOMPARE(window.edit_menu()->undo_action()->text(), QStringLiteral("元に戻す: 動く写真を再生"));
    // A still that is no moving photo has no switch.
    select_row(window, 1);
    QVERIFY(!play.box()->isEnabled());

    // Switched off and cleared before adding again, so that the pairing is decided anew for the
    // same two files under the changed setting.
    window.settings()->moving_photos()->setChecked(false);
    window.photo_list()->clear();
    window.photo_list()->add_files({still, mov});
    // Without pairing the rows follow the order given, and the MOV keeps its own path.
    QCOMPARE(listed_paths(window), (QStringList{still, mov}));
    QVERIFY(!window.document().slideshow().moving_photos);
}

// Provides main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file and its generated code needs the full
// definition.
QTEST_MAIN(ImageListTest)
#include "image_list_test.moc"

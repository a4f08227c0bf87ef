// SPDX-License-Identifier: GPL-2.0-or-later
// The photo list's model over the document: its rows through every command
// and its undoing (Qt's model tester watching the signals), the photo a
// view holds followed wherever it goes, the cover's star, each photo's
// seconds as the inspector sets them, and the files' statuses landing on
// their rows.
#include <limits>
#include <memory>
#include <optional>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "commands/add_slides.h"
#include "commands/clear_slides.h"
#include "commands/remove_slides.h"
#include "commands/reorder_slides.h"
#include "commands/set_cover.h"
#include "document/photo_statuses.h"
#include "document/slideshow_document.h"
#include "inspector/seconds_editor.h"
#include "panes/photo_list_model.h"
#include "panes/slide_selection.h"
#include "support/test_images.h"

using vistaloom::PhotoListModel;
using vistaloom::PhotoStatus;
using vistaloom::Slide;
using vistaloom::SlideshowDocument;

namespace {

// Only the path is set; everything else keeps the defaults of Slide, including seconds that are
// unset.
Slide photo(const QString& path) {
    Slide slide;
    slide.path = path.toStdString();
    return slide;
}

// A document of /p/a.png, /p/b.png, ... for `names`, its model watched by
// Qt's tester.
struct Fixture {
    // The members below are built before this body runs, so the model and its tester already watch
    // when the first slides are pushed. An empty name pushes nothing, leaving the undo stack
    // empty.
    explicit Fixture(const QString& names) {
        std::vector<Slide> slides;
        for (const QChar name : names) slides.push_back(photo(QStringLiteral("/p/%1.png").arg(name)));
        if (!slides.empty()) document.push(std::make_unique<vistaloom::AddSlides>(document, slides));
    }
    void push(std::unique_ptr<QUndoCommand> command) { document.push(std::move(command)); }
    // The order of these members matters: statuses and model are built from the document, and the
    // tester from the model. Destruction runs the other way, so each goes before what it depends
    // on.
    SlideshowDocument document{1};
    // Thumbnails fit within this size and keep their proportions, so a 128 by 64 image gives one
    // of 64 by 32.
    vistaloom::PhotoStatuses statuses{document, QSize(64, 64)};
    PhotoListModel model{document, statuses};
    // In QtTest mode a broken model rule, such as a row count that disagrees with the signals,
    // fails the running test.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

// The rows as a view shows them: "⭐ a.png" for the cover.
QStringList shown(const PhotoListModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) rows.append(model.index(row).data().toString());
    return rows;
}

// Whether a dataChanged of `spy` covered `row`.
bool repainted(const QSignalSpy& spy, int row) {
    // The signal's first two arguments are the top and bottom corners of the changed range, both
    // included. A signal for the whole list covers each row, so the check that a row was not
    // repainted fails if the model refreshes everything.
    for (const QList<QVariant>& signal : spy) {
        if (signal.at(0).toModelIndex().row() <= row && row <= signal.at(1).toModelIndex().row()) return true;
    }
    return false;
}

}  // namespace

// Tests drive the document through undo commands and then read the model, which is never changed
// directly. Each builds its own Fixture, so every undo stack starts fresh.
class PhotoListModelTest : public QObject {
    Q_OBJECT
private slots:
    void rows_follow_every_command_and_its_undoing();
    void cover_change_repaints_both_rows();
    void seconds_data();
    void seconds();
    void statuses_land_on_their_photo_wherever_it_went();
};

void PhotoListModelTest::rows_follow_every_command_and_its_undoing() {
    Fixture fixture(QStringLiteral("abcde"));
    PhotoListModel& model = fixture.model;
    QUndoStack& steps = fixture.document.undo_stack();
    QCOMPARE(shown(model), (QStringList{"⭐ a.png", "b.png", "c.png", "d.png", "e.png"}));
    // The photo a view holds (its selection, its current row) stays on it.
    const QPersistentModelIndex d = model.index(3);
    // Rows 0 and 2 are a, the cover, and c. With a gone the star passes to b, now the first photo,
    // and d moves from row 3 to row 1.
    fixture.push(std::make_unique<vistaloom::RemoveSlides>(fixture.document, std::vector<int>{0, 2}));
    QCOMPARE(shown(model), (QStringList{"⭐ b.png", "d.png", "e.png"}));
    QCOMPARE(d.row(), 1);
    // This turns b, d, e around. The star travels with b to the last row, so the cover belongs to
    // a photo and not to a position; d, in the middle, stays at row 1.
    fixture.push(std::make_unique<vistaloom::ReorderSlides>(fixture.document, QStringLiteral("移動"),
                                                            std::vector<int>{2, 1, 0}, std::vector<int>{0}));
    QCOMPARE(shown(model), (QStringList{"e.png", "d.png", "⭐ b.png"}));
    QCOMPARE(d.row(), 1);
    // Only the first two rows swap, so the held index for d must go from 1 to 0.
    fixture.push(std::make_unique<vistaloom::ReorderSlides>(fixture.document, QStringLiteral("移動"),
                                                            std::vector<int>{1, 0, 2}, std::vector<int>{1}));
    QCOMPARE(d.row(), 0);
    fixture.push(std::make_unique<vistaloom::ClearSlides>(fixture.document));
    QCOMPARE(model.rowCount(), 0);
    // The four steps undone: the list as it was added.
    for (int step = 0; step < 4; ++step) steps.undo();
    // Five steps are on the stack, the first being the fixture's own AddSlides. Undoing four
    // leaves that one in place, and the star must be back on a, which lost it when it was removed.
    QCOMPARE(shown(model), (QStringList{"⭐ a.png", "b.png", "c.png", "d.png", "e.png"}));
    while (steps.canRedo()) steps.redo();
    // The last step redone is the clearing, so the list ends empty again.
    QCOMPARE(model.rowCount(), 0);
}

void PhotoListModelTest::cover_change_repaints_both_rows() {
    Fixture fixture(QStringLiteral("abcd"));
    // Made after the fixture has filled the list, so only signals caused by SetCover are recorded.
    QSignalSpy changed(&fixture.model, &QAbstractItemModel::dataChanged);
    fixture.push(std::make_unique<vistaloom::SetCover>(fixture.document, 3));
    QCOMPARE(shown(fixture.model), (QStringList{"a.png", "b.png", "c.png", "⭐ d.png"}));
    QVERIFY(repainted(changed, 0));
    QVERIFY(repainted(changed, 3));
    // Rows 0 and 3 lose and gain the star; b lies between them and must not be covered, so one
    // signal spanning 0 to 3 would fail here.
    QVERIFY(!repainted(changed, 1));
    QVERIFY(fixture.model.index(3).data(PhotoListModel::CoverRole).toBool());
}

// Each row gives the seconds asked for, the value kept and the text shown. Values are rounded to a
// tenth and held between 1 and 15: 12.26 is kept as 12.3, 0.2 as 1 and 40 as 15. Whole numbers
// show no decimal.
void PhotoListModelTest::seconds_data() {
    QTest::addColumn<std::optional<double>>("asked");
    QTest::addColumn<std::optional<double>>("kept");
    QTest::addColumn<QString>("text");
    QTest::newRow("a tenth") << std::optional<double>(4.5) << std::optional<double>(4.5) << "4.5秒";
    QTest::newRow("whole") << std::optional<double>(3) << std::optional<double>(3) << "3秒";
    QTest::newRow("rounded to a tenth") << std::optional<double>(12.26) << std::optional<double>(12.3) << "12.3秒";
    QTest::newRow("below the least") << std::optional<double>(0.2) << std::optional<double>(1) << "1秒";
    QTest::newRow("above the most") << std::optional<double>(40) << std::optional<double>(15) << "15秒";
    // An empty optional clears the photo's own seconds, so the text goes back to the default one.
    QTest::newRow("the video's") << std::optional<double>() << std::optional<double>() << "既定";
    // NaN must be ignored. The 7 expected here is the value that seconds() sets just before the
    // asked one.
    QTest::newRow("not a number") << std::optional<double>(std::numeric_limits<double>::quiet_NaN())
                                  << std::optional<double>(7) << "7秒";
}

// As "この秒数にする" and "既定に戻す" set them, for the selected photos.
void PhotoListModelTest::seconds() {
    QFETCH(std::optional<double>, asked);
    QFETCH(std::optional<double>, kept);
    QFETCH(QString, text);
    Fixture fixture(QStringLiteral("ab"));
    QItemSelectionModel selected(&fixture.model);
    vistaloom::SlideSelection selection(selected);
    vistaloom::SecondsEditor editor({fixture.document, fixture.statuses, selection}, nullptr);
    // Only row 1 is selected, so row 0 can show that the editor leaves other photos alone.
    selected.select(fixture.model.index(1), QItemSelectionModel::Select);
    QCOMPARE(fixture.model.index(1).data(PhotoListModel::SecondsTextRole).toString(), QStringLiteral("既定"));
    // Setting 7 first gives the empty row something to clear and the NaN row something to keep.
    editor.set_seconds(7.0);
    editor.set_seconds(asked);
    QCOMPARE(fixture.document.slides()[1].seconds, kept);
    QCOMPARE(fixture.model.index(1).data(PhotoListModel::SecondsTextRole).toString(), text);
    // The photo not selected keeps the video's seconds.
    QVERIFY(!fixture.model.index(0).data(PhotoListModel::SecondsRole).isValid());
}

void PhotoListModelTest::statuses_land_on_their_photo_wherever_it_went() {
    QTemporaryDir dir;
    const QString wide = vistaloom::test_support::write_image(dir, QStringLiteral("wide.png"), 128, 64);
    const QString broken = vistaloom::test_support::write_garbage(dir, QStringLiteral("broken.png"));
    // Starts with no slides because this test needs real files, whose paths are known only now.
    // The addition below is therefore the first step on the undo stack.
    Fixture fixture{QString()};
    fixture.push(std::make_unique<vistaloom::AddSlides>(fixture.document,
                                                        std::vector<Slide>{photo(wide), photo(broken)}));
    // Moved before any result can arrive: results find their photo.
    fixture.push(std::make_unique<vistaloom::ReorderSlides>(fixture.document, QStringLiteral("移動"),
                                                            std::vector<int>{1, 0}, std::vector<int>{0}));
    // Taken after the swap, so the broken file is at row 0 and the wide one at row 1.
    const QPersistentModelIndex broken_row = fixture.model.index(0);
    const QPersistentModelIndex wide_row = fixture.model.index(1);
    // The event loop has not run since the slides were added, so no result can have been delivered
    // yet. The QTRY macros below run it until the state matches or time runs out.
    QCOMPARE(wide_row.data(PhotoListModel::StateRole).toInt(), int(PhotoStatus::State::loading));
    QTRY_COMPARE(wide_row.data(PhotoListModel::StateRole).toInt(), int(PhotoStatus::State::ready));
    QTRY_COMPARE(broken_row.data(PhotoListModel::StateRole).toInt(), int(PhotoStatus::State::unreadable));
    QCOMPARE(wide_row.data(Qt::DecorationRole).value<QIcon>().availableSizes(), QList<QSize>{QSize(64, 32)});
    QVERIFY(!wide_row.data(Qt::ToolTipRole).isValid());
    // An unreadable file still gets an icon, so its row is not left blank.
    QVERIFY(!broken_row.data(Qt::DecorationRole).value<QIcon>().isNull());
    // The tooltip wraps (as rich text) and shows the sentence as written.
    const QString reason = broken_row.data(PhotoListModel::ErrorRole).toString();
    QVERIFY(reason.contains(QStringLiteral("broken.png")));
    // Turning the tooltip's HTML back into plain text removes the markup and escapes, so what
    // remains must equal the reason word for word.
    QTextDocument document;
    document.setHtml(broken_row.data(Qt::ToolTipRole).toString());
    QCOMPARE(document.toPlainText().trimmed(), reason);
    QCOMPARE(fixture.statuses.unreadable_paths(), QStringList{broken});
    // A file that leaves the list is forgotten, and read again when it comes back.
    fixture.document.undo_stack().undo();
    // The first undo takes back the swap and this one the addition, so both files have left the
    // list.
    fixture.document.undo_stack().undo();
    QVERIFY(fixture.statuses.unreadable_paths().isEmpty());
    // Only the addition is redone, not the swap, so the broken file is now at row 1. It must show
    // as loading, which proves the earlier result was not kept.
    fixture.document.undo_stack().redo();
    QCOMPARE(fixture.model.index(1).data(PhotoListModel::StateRole).toInt(), int(PhotoStatus::State::loading));
    QTRY_COMPARE(fixture.statuses.unreadable_paths(), QStringList{broken});
}

QTEST_MAIN(PhotoListModelTest)
#include "photo_list_model_test.moc"

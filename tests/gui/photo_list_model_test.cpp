// SPDX-License-Identifier: GPL-2.0-or-later
// The photo list model on its own: adding, removing, moving, the cover, each
// photo's seconds, and thumbnails landing on their photo. Qt's model tester
// watches every change for broken model signals.
#include <algorithm>
#include <limits>
#include <optional>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QImage>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include "panes/photo_list_model.h"

using vistaloom::PhotoListModel;
using Added = PhotoListModel::Added;
using State = PhotoListModel::State;

namespace {

// A model holding /p/a.png, /p/b.png, ... for `names`, watched by Qt's tester.
struct Fixture {
    explicit Fixture(const QString& names) {
        for (const QChar name : names) model.add(QStringLiteral("/p/%1.png").arg(name));
    }
    PhotoListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

// The rows as a view shows them: "⭐ a.png" for the cover.
QStringList shown(const PhotoListModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) rows.append(model.index(row).data().toString());
    return rows;
}

// The letters of the photos in list order, the cover's in capitals: "aBc".
QString order(const PhotoListModel& model) {
    QString letters;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QChar letter = model.path(row).at(3);
        letters += row == model.cover() ? letter.toUpper() : letter;
    }
    return letters;
}

// Whether a dataChanged of `spy` covered `row`.
bool repainted(const QSignalSpy& spy, int row) {
    for (const QList<QVariant>& signal : spy) {
        if (signal.at(0).toModelIndex().row() <= row && row <= signal.at(1).toModelIndex().row())
            return true;
    }
    return false;
}

}  // namespace

class PhotoListModelTest : public QObject {
    Q_OBJECT
private slots:
    void adding_appends_until_full_and_skips_the_same_path();
    void removal_keeps_the_cover_number_and_repaints_the_star();
    void moves_data();
    void moves();
    void cover_change_repaints_both_rows();
    void seconds_data();
    void seconds();
    void slides_carry_path_seconds_and_caption();
    void thumbnails_land_on_their_photo_wherever_it_went();
};

void PhotoListModelTest::adding_appends_until_full_and_skips_the_same_path() {
    PhotoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    QCOMPARE(model.add(QStringLiteral("/p/a.png")), Added::added);
    QCOMPARE(model.add(QStringLiteral("/p/b.png")), Added::added);
    QCOMPARE(model.add(QStringLiteral("/p/a.png")), Added::duplicate);
    QCOMPARE(model.add(QStringLiteral("/p//a.png")), Added::added);  // another string
    QCOMPARE(shown(model), (QStringList{"⭐ a.png", "b.png", "a.png"}));
    QCOMPARE(inserted.size(), 3);
    QVERIFY(model.id_at(0) != model.id_at(2));
    QCOMPARE(model.index(1).data(PhotoListModel::StateRole).toInt(), int(State::loading));

    for (int i = 3; i < PhotoListModel::MAX_PHOTOS; ++i)
        QCOMPARE(model.add(QStringLiteral("/q/%1.png").arg(i)), Added::added);
    // Full: even a photo already listed is refused as such.
    QCOMPARE(model.add(QStringLiteral("/q/new.png")), Added::full);
    QCOMPARE(model.add(QStringLiteral("/p/a.png")), Added::full);
    QCOMPARE(model.rowCount(), PhotoListModel::MAX_PHOTOS);
}

void PhotoListModelTest::removal_keeps_the_cover_number_and_repaints_the_star() {
    Fixture fixture(QStringLiteral("abcde"));
    PhotoListModel& model = fixture.model;
    model.set_cover(2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Row 0 goes: row 2 keeps the star, now on d, and the view hears of it.
    model.remove_rows({0});
    QCOMPARE(order(model), QStringLiteral("bcDe"));
    QVERIFY(repainted(changed, 2));

    // The cover's row goes past the end: the first row takes it. Repeats
    // and rows out of the list are ignored.
    model.remove_rows({3, 2, 3, 9, -1});
    QCOMPARE(order(model), QStringLiteral("Bc"));
    QCOMPARE(shown(model), (QStringList{"⭐ b.png", "c.png"}));

    model.remove_rows({});
    QCOMPARE(order(model), QStringLiteral("Bc"));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.cover(), 0);
}

void PhotoListModelTest::moves_data() {
    QTest::addColumn<int>("cover");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("after");  // the cover's letter in capitals

    // The cover is a photo: it goes where its photo goes, and a photo
    // moved past it leaves it on its own photo.
    QTest::newRow("the cover up") << 2 << 2 << 1 << true << "aCbd";
    QTest::newRow("the cover down") << 0 << 0 << 1 << true << "bAcd";
    QTest::newRow("down past the cover") << 2 << 1 << 2 << true << "aCbd";
    QTest::newRow("up past the cover") << 1 << 2 << 1 << true << "acBd";
    QTest::newRow("first to last") << 3 << 0 << 3 << true << "bcDa";
    QTest::newRow("elsewhere") << 0 << 2 << 3 << true << "Abdc";
    QTest::newRow("onto itself") << 1 << 2 << 2 << false << "aBcd";
    QTest::newRow("above the first") << 1 << 0 << -1 << false << "aBcd";
    QTest::newRow("past the last") << 1 << 3 << 4 << false << "aBcd";
    QTest::newRow("no such row") << 1 << 4 << 2 << false << "aBcd";
}

void PhotoListModelTest::moves() {
    QFETCH(int, cover);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, moved);
    QFETCH(QString, after);

    Fixture fixture(QStringLiteral("abcd"));
    PhotoListModel& model = fixture.model;
    model.set_cover(cover);
    const QPersistentModelIndex held(model.index(std::clamp(from, 0, 3)));
    const QString held_path = held.data(PhotoListModel::PathRole).toString();
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

    QCOMPARE(model.move_row(from, to), moved);
    QCOMPARE(order(model), after);
    QCOMPARE(moves.size(), moved ? 1 : 0);
    // A selection or a current row held by a view follows its photo.
    QCOMPARE(held.data(PhotoListModel::PathRole).toString(), held_path);
    if (moved) QCOMPARE(held.row(), to);
    // The star is drawn where the cover now is.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.index(row).data().toString().startsWith(QStringLiteral("⭐ ")),
                 row == model.cover());
}

void PhotoListModelTest::cover_change_repaints_both_rows() {
    Fixture fixture(QStringLiteral("abcd"));
    PhotoListModel& model = fixture.model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.set_cover(3);
    QCOMPARE(shown(model), (QStringList{"a.png", "b.png", "c.png", "⭐ d.png"}));
    QVERIFY(repainted(changed, 0));
    QVERIFY(repainted(changed, 3));
    QVERIFY(model.index(3).data(PhotoListModel::CoverRole).toBool());

    changed.clear();
    model.set_cover(4);  // no such row
    model.set_cover(-1);
    QCOMPARE(model.cover(), 3);
    QVERIFY(changed.isEmpty());
}

void PhotoListModelTest::seconds_data() {
    QTest::addColumn<QVariant>("asked");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QVariant>("kept");
    QTest::addColumn<QString>("text");

    QTest::newRow("a tenth") << QVariant(4.5) << true << QVariant(4.5) << "4.5秒";
    QTest::newRow("whole") << QVariant(3) << true << QVariant(3.0) << "3秒";
    QTest::newRow("rounded to a tenth") << QVariant(12.26) << true << QVariant(12.3) << "12.3秒";
    QTest::newRow("the least") << QVariant(1.0) << true << QVariant(1.0) << "1秒";
    QTest::newRow("below the least") << QVariant(0.2) << true << QVariant(1.0) << "1秒";
    QTest::newRow("above the most") << QVariant(40.0) << true << QVariant(15.0) << "15秒";
    QTest::newRow("the video's") << QVariant() << true << QVariant() << "既定";
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << false
                                  << QVariant(7.0) << "7秒";
    QTest::newRow("a word") << QVariant(QStringLiteral("long")) << false << QVariant(7.0) << "7秒";
}

void PhotoListModelTest::seconds() {
    QFETCH(QVariant, asked);
    QFETCH(bool, taken);
    QFETCH(QVariant, kept);
    QFETCH(QString, text);

    Fixture fixture(QStringLiteral("ab"));
    PhotoListModel& model = fixture.model;
    QCOMPARE(model.index(1).data(PhotoListModel::SecondsTextRole).toString(), QStringLiteral("既定"));
    model.set_seconds(1, 7.0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QCOMPARE(model.setData(model.index(1), asked, PhotoListModel::SecondsRole), taken);
    const QVariant seconds = model.index(1).data(PhotoListModel::SecondsRole);
    QCOMPARE(seconds.isValid(), kept.isValid());
    if (kept.isValid()) QCOMPARE(seconds.toDouble(), kept.toDouble());
    QCOMPARE(model.index(1).data(PhotoListModel::SecondsTextRole).toString(), text);
    QCOMPARE(changed.size(), taken ? 1 : 0);
    // The other photo keeps the video's seconds.
    QVERIFY(!model.index(0).data(PhotoListModel::SecondsRole).isValid());
}

void PhotoListModelTest::slides_carry_path_seconds_and_caption() {
    Fixture fixture(QStringLiteral("abc"));
    PhotoListModel& model = fixture.model;
    model.set_seconds(0, 2.5);
    QVERIFY(model.setData(model.index(2), QStringLiteral("夏の海\n2024"), PhotoListModel::CaptionRole));
    model.set_cover(1);
    model.move_row(0, 2);  // b c a, the cover still b

    const std::vector<vistaloom::Slide> slides = model.slides();
    const std::vector<vistaloom::Slide> expected = {
        {"/p/b.png", std::nullopt, ""},
        {"/p/c.png", std::nullopt, "夏の海\n2024"},
        {"/p/a.png", 2.5, ""},
    };
    QVERIFY(slides == expected);
    QCOMPARE(model.cover(), 0);
}

void PhotoListModelTest::thumbnails_land_on_their_photo_wherever_it_went() {
    Fixture fixture(QStringLiteral("abc"));
    PhotoListModel& model = fixture.model;
    const auto a = model.id_at(0), b = model.id_at(1), c = model.id_at(2);
    model.move_row(0, 2);    // b c a
    model.remove_rows({0});  // c a

    QImage picture(64, 32, QImage::Format_RGB888);
    picture.fill(Qt::red);
    model.show_thumbnail(a, picture);
    model.show_unreadable(b, QStringLiteral("gone"));  // no longer listed: lands nowhere
    // A sentence too long for one line of a tooltip, with characters of markup.
    const QString reason = QStringLiteral("<b>&</b> ") + QString(60, QChar(0x3042));
    model.show_unreadable(c, reason);

    const QModelIndex c_row = model.index(0), a_row = model.index(1);
    QCOMPARE(model.paths(), (QStringList{"/p/c.png", "/p/a.png"}));
    QCOMPARE(a_row.data(PhotoListModel::StateRole).toInt(), int(State::ready));
    QCOMPARE(a_row.data(Qt::DecorationRole).value<QIcon>().availableSizes(),
             QList<QSize>{QSize(64, 32)});
    QVERIFY(!a_row.data(Qt::ToolTipRole).isValid());
    QCOMPARE(c_row.data(PhotoListModel::StateRole).toInt(), int(State::unreadable));
    QVERIFY(!c_row.data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(c_row.data(PhotoListModel::ErrorRole).toString(), reason);
    // The tooltip wraps (as rich text) and shows the sentence as written.
    const QString tooltip = c_row.data(Qt::ToolTipRole).toString();
    QVERIFY(Qt::mightBeRichText(tooltip));
    QTextDocument document;
    document.setHtml(tooltip);
    QCOMPARE(document.toPlainText().trimmed(), reason);
    QCOMPARE(model.unreadable_paths(), QStringList{"/p/c.png"});

    // A later success clears the failure.
    model.show_thumbnail(c, picture);
    QVERIFY(model.unreadable_paths().isEmpty());
    QVERIFY(!c_row.data(Qt::ToolTipRole).isValid());
}

QTEST_MAIN(PhotoListModelTest)
#include "photo_list_model_test.moc"

// SPDX-License-Identifier: GPL-2.0-or-later
// What the window says about a failure: a Japanese sentence for every kind,
// naming the file's base name, and beneath it the engine's English message
// and where it was raised; failures from outside the engine read sensibly.
#include <exception>
#include <new>
#include <stdexcept>

#include <QtTest>

#include "texts/failure_text.h"
#include <vistaloom/engine_error.h>

using vistaloom::describe_failure;
using vistaloom::EngineError;
using vistaloom::ErrorKind;
using vistaloom::failure_sentence;
using vistaloom::failure_text;

Q_DECLARE_METATYPE(ErrorKind)
Q_DECLARE_METATYPE(std::exception_ptr)

class FailureTextTest : public QObject {
    Q_OBJECT
private slots:
    void every_kind_has_its_sentence_data();
    void every_kind_has_its_sentence();
    void engine_failures_give_their_sentence_and_technical_detail();
    void other_failures_read_as_memory_or_program_faults_data();
    void other_failures_read_as_memory_or_program_faults();
};

void FailureTextTest::every_kind_has_its_sentence_data() {
    QTest::addColumn<ErrorKind>("kind");
    QTest::addColumn<QString>("named");    // for "/home/ユーザー/写真 2024/海 1.heic"
    QTest::addColumn<QString>("unnamed");  // for a failure that names no file

    QTest::newRow("image missing")
        << ErrorKind::image_missing
        << "画像「海 1.heic」が見つかりません。移動または削除された可能性があります。"
           "リストから外して、画像を追加し直してください。"
        << "画像が見つかりません。移動または削除された可能性があります。"
           "リストから外して、画像を追加し直してください。";
    QTest::newRow("image unreadable")
        << ErrorKind::image_unreadable
        << "画像「海 1.heic」を読み取れません。ファイルを開く権限があるか確認するか、"
           "読み取れる場所にコピーしてから追加し直してください。"
        << "画像を読み取れません。ファイルを開く権限があるか確認するか、"
           "読み取れる場所にコピーしてから追加し直してください。";
    QTest::newRow("image unsupported")
        << ErrorKind::image_unsupported
        << "「海 1.heic」は対応している形式の画像ではありません。"
           "PNG・JPEG・BMP・WebP・TIFF・HEIC・AVIF のいずれかで保存した画像を使ってください。"
        << "対応している形式の画像ではありません。"
           "PNG・JPEG・BMP・WebP・TIFF・HEIC・AVIF のいずれかで保存した画像を使ってください。";
    QTest::newRow("image undecodable")
        << ErrorKind::image_undecodable
        << "画像「海 1.heic」は壊れているか途中で切れているため、読み込めません。"
           "元の画像をもう一度コピーするか、別の画像に差し替えてください。"
        << "画像が壊れているか途中で切れているため、読み込めません。"
           "元の画像をもう一度コピーするか、別の画像に差し替えてください。";
    QTest::newRow("image too large")
        << ErrorKind::image_too_large
        << "画像「海 1.heic」は画素数が多すぎるため、読み込めません。"
           "縮小して保存し直した画像を使ってください。"
        << "画像の画素数が多すぎるため、読み込めません。縮小して保存し直した画像を使ってください。";
    QTest::newRow("image of an extreme shape")
        << ErrorKind::image_extreme_shape
        << "画像「海 1.heic」は縦横の比率が極端なため、動画の画面に合わせられません。"
           "トリミングして比率を整えた画像を使ってください。"
        << "画像の縦横の比率が極端なため、動画の画面に合わせられません。"
           "トリミングして比率を整えた画像を使ってください。";
    QTest::newRow("output not writable")
        << ErrorKind::output_not_writable
        << "動画を「海 1.heic」に保存できません。保存先のフォルダに書き込めるか、"
           "同じ名前のファイルが読み取り専用や使用中になっていないかを確認し、"
           "別の場所か名前で保存してください。"
        << "動画を保存できません。保存先のフォルダに書き込めるかを確認し、"
           "別の場所か名前で保存してください。";
    QTest::newRow("disk full")
        << ErrorKind::disk_full
        << "保存先のディスクの空き容量が足りないため、「海 1.heic」を保存できませんでした。"
           "不要なファイルを削除して空きを作るか、別のドライブに保存してください。"
        << "保存先のディスクの空き容量が足りないため、動画を保存できませんでした。"
           "不要なファイルを削除して空きを作るか、別のドライブに保存してください。";
    QTest::newRow("music unusable")
        << ErrorKind::music_unusable
        << "音楽ファイル「海 1.heic」を動画に使えませんでした。"
           "別の音楽ファイルを選ぶか、音楽を削除してから作成し直してください。"
        << "音楽ファイルを動画に使えませんでした。"
           "別の音楽ファイルを選ぶか、音楽を削除してから作成し直してください。";
    QTest::newRow("out of memory")
        << ErrorKind::out_of_memory
        << "「海 1.heic」の処理中にメモリが足りなくなりました。"
           "ほかのアプリを閉じるか、画像の枚数を減らしてからもう一度お試しください。"
        << "メモリが足りなくなりました。"
           "ほかのアプリを閉じるか、画像の枚数を減らしてからもう一度お試しください。";
    QTest::newRow("out of threads")
        << ErrorKind::out_of_threads
        << "「海 1.heic」の処理に必要な作業スレッドを起動できませんでした。"
           "ほかのアプリを閉じてから、もう一度お試しください。"
        << "処理に必要な作業スレッドを起動できませんでした。"
           "ほかのアプリを閉じてから、もう一度お試しください。";
    QTest::newRow("cancelled")
        << ErrorKind::cancelled << "「海 1.heic」の作成を中止しました。"
        << "動画の作成を中止しました。";
    QTest::newRow("internal")
        << ErrorKind::internal
        << "「海 1.heic」の処理中に予期しないエラーが発生しました。もう一度お試しください。"
           "繰り返し起きる場合は、詳細を添えて製作者にお問い合わせください。"
        << "予期しないエラーが発生しました。もう一度お試しください。"
           "繰り返し起きる場合は、詳細を添えて製作者にお問い合わせください。";
}

void FailureTextTest::every_kind_has_its_sentence() {
    QFETCH(ErrorKind, kind);
    QFETCH(QString, named);
    QFETCH(QString, unnamed);
    // Only the base name shows, whatever the folders hold.
    QCOMPARE(failure_sentence(kind, QStringLiteral("/home/ユーザー/写真 2024/海 1.heic")), named);
    QCOMPARE(failure_sentence(kind, QStringLiteral("海 1.heic")), named);
    // A name that looks like a placeholder is shown as it is.
    QVERIFY(failure_sentence(kind, QStringLiteral("/tmp/%2 100%.png"))
                .contains(QStringLiteral("「%2 100%.png」")));
    QCOMPARE(failure_sentence(kind, QString()), unnamed);
    // A path that ends in a folder has no file name to give.
    QCOMPARE(failure_sentence(kind, QStringLiteral("/home/ユーザー/動画/")), unnamed);
}

void FailureTextTest::engine_failures_give_their_sentence_and_technical_detail() {
    const QString photo = QStringLiteral("/home/ユーザー/写真/cut.jpg");
    const std::string file = photo.toStdString(), reason = "the image data is truncated";
    const int line = __LINE__ + 1;
    const auto failure = std::make_exception_ptr(EngineError(ErrorKind::image_undecodable, file, reason));

    const auto description = describe_failure(failure);
    QCOMPARE(description.sentence, failure_sentence(ErrorKind::image_undecodable, photo));
    const QStringList detail = description.detail.split(u'\n');
    QCOMPARE(detail.size(), 2);
    QCOMPARE(detail[0], QStringLiteral("詳細: %1: the image data is truncated").arg(photo));
    // The source file and line of the throw, and the function around it.
    QCOMPARE(detail[1].section(QStringLiteral(", "), 0, 0),
             QStringLiteral("発生箇所: failure_text_test.cpp:%1").arg(line));
    QCOMPARE(detail[1].section(QStringLiteral(", "), 1),
             QStringLiteral("FailureTextTest::engine_failures_give_their_sentence_and_technical_detail"));
    QCOMPARE(failure_text(failure), description.sentence + QStringLiteral("\n\n") + description.detail);

    // A cancelled run is told as such, not as a fault.
    QCOMPARE(describe_failure(std::make_exception_ptr(vistaloom::RenderCancelled())).sentence,
             failure_sentence(ErrorKind::cancelled, QString()));
}

void FailureTextTest::other_failures_read_as_memory_or_program_faults_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<ErrorKind>("kind");
    QTest::addColumn<QString>("detail");

    QTest::newRow("memory") << std::make_exception_ptr(std::bad_alloc()) << ErrorKind::out_of_memory
                            << "詳細: std::bad_alloc: std::bad_alloc";
    QTest::newRow("standard exception")
        << std::make_exception_ptr(std::out_of_range("no image to show")) << ErrorKind::internal
        << "詳細: std::out_of_range: no image to show";
    QTest::newRow("anything else") << std::make_exception_ptr(42) << ErrorKind::internal
                                   << "詳細: int: unknown failure";
}

void FailureTextTest::other_failures_read_as_memory_or_program_faults() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(ErrorKind, kind);
    QFETCH(QString, detail);
    const auto description = describe_failure(failure);
    QCOMPARE(description.sentence, failure_sentence(kind, QString()));
    QCOMPARE(description.detail, detail);
}

QTEST_GUILESS_MAIN(FailureTextTest)
#include "failure_text_test.moc"

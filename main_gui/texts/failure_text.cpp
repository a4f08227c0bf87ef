// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts/failure_text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <typeinfo>

#include <QFileInfo>

#include <vistaloom/image_types.h>

namespace vistaloom {
namespace {

// A sentence with the file's base name as %1, and the same sentence for a
// failure that names no file.
struct Sentences {
    // Template that failure_sentence uses only when there is a base name to fill in.
    QString named;
    QString unnamed;
};

// Builds both forms on each call and leaves the choice to failure_sentence. The switch has no
// default: internal breaks out to the general sentence at the end, and a value outside the
// enumeration would end there too.
Sentences sentences_for(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::image_missing:
        return {QStringLiteral("画像「%1」が見つかりません。移動または削除された可能性があります。"
                               "リストから外して、画像を追加し直してください。"),
                QStringLiteral("画像が見つかりません。移動または削除された可能性があります。"
                               "リストから外して、画像を追加し直してください。")};
    case ErrorKind::image_unreadable:
        return {QStringLiteral("画像「%1」を読み取れません。ファイルを開く権限があるか確認するか、"
                               "読み取れる場所にコピーしてから追加し直してください。"),
                QStringLiteral("画像を読み取れません。ファイルを開く権限があるか確認するか、"
                               "読み取れる場所にコピーしてから追加し直してください。")};
    case ErrorKind::image_unsupported: {
        // Both forms end in the same advice, with the format names asked of image_format_names at
        // run time rather than written out here.
        const QString advice = QString::fromStdString(image_format_names("・", "・")) +
                               QStringLiteral(" のいずれかで保存した画像を使ってください。");
        return {QStringLiteral("「%1」は対応している形式の画像ではありません。") + advice,
                QStringLiteral("対応している形式の画像ではありません。") + advice};
    }
    case ErrorKind::image_undecodable:
        return {QStringLiteral("画像「%1」は壊れているか途中で切れているため、読み込めません。"
                               "元の画像をもう一度コピーするか、別の画像に差し替えてください。"),
                QStringLiteral("画像が壊れているか途中で切れているため、読み込めません。"
                               "元の画像をもう一度コピーするか、別の画像に差し替えてください。")};
    case ErrorKind::image_too_large:
        return {QStringLiteral("画像「%1」は画素数が多すぎるため、読み込めません。"
                               "縮小して保存し直した画像を使ってください。"),
                QStringLiteral("画像の画素数が多すぎるため、読み込めません。"
                               "縮小して保存し直した画像を使ってください。")};
    case ErrorKind::image_extreme_shape:
        return {QStringLiteral("画像「%1」は縦横の比率が極端なため、動画の画面に合わせられません。"
                               "トリミングして比率を整えた画像を使ってください。"),
                QStringLiteral("画像の縦横の比率が極端なため、動画の画面に合わせられません。"
                               "トリミングして比率を整えた画像を使ってください。")};
    case ErrorKind::output_not_writable:
        return {QStringLiteral("動画を「%1」に保存できません。保存先のフォルダに書き込めるか、"
                               "同じ名前のファイルが読み取り専用や使用中になっていないかを確認し、"
                               "別の場所か名前で保存してください。"),
                QStringLiteral("動画を保存できません。保存先のフォルダに書き込めるかを確認し、"
                               "別の場所か名前で保存してください。")};
    case ErrorKind::disk_full:
        return {QStringLiteral("保存先のディスクの空き容量が足りないため、「%1」を保存できませんでした。"
                               "不要なファイルを削除して空きを作るか、別のドライブに保存してください。"),
                QStringLiteral("保存先のディスクの空き容量が足りないため、動画を保存できませんでした。"
                               "不要なファイルを削除して空きを作るか、別のドライブに保存してください。")};
    case ErrorKind::music_unusable:
        return {QStringLiteral("音楽ファイル「%1」を動画に使えませんでした。"
                               "別の音楽ファイルを選ぶか、音楽を削除してから作成し直してください。"),
                QStringLiteral("音楽ファイルを動画に使えませんでした。"
                               "別の音楽ファイルを選ぶか、音楽を削除してから作成し直してください。")};
    case ErrorKind::too_long_for_destination:
        return {QStringLiteral("動画が長すぎます。写真を減らしてから作成し直してください。"),
                QStringLiteral("動画が長すぎます。写真を減らしてから作成し直してください。")};
    case ErrorKind::out_of_memory:
        return {QStringLiteral("「%1」の処理中にメモリが足りなくなりました。"
                               "ほかのアプリを閉じるか、画像の枚数を減らしてからもう一度お試しください。"),
                QStringLiteral("メモリが足りなくなりました。"
                               "ほかのアプリを閉じるか、画像の枚数を減らしてからもう一度お試しください。")};
    case ErrorKind::out_of_threads:
        return {QStringLiteral("「%1」の処理に必要な作業スレッドを起動できませんでした。"
                               "ほかのアプリを閉じてから、もう一度お試しください。"),
                QStringLiteral("処理に必要な作業スレッドを起動できませんでした。"
                               "ほかのアプリを閉じてから、もう一度お試しください。")};
    case ErrorKind::cancelled:
        return {QStringLiteral("「%1」の作成を中止しました。"),
                QStringLiteral("動画の作成を中止しました。")};
    case ErrorKind::internal:
        break;
    }
    return {QStringLiteral("「%1」の処理中に予期しないエラーが発生しました。もう一度お試しください。"
                           "繰り返し起きる場合は、詳細を添えて製作者にお問い合わせください。"),
            QStringLiteral("予期しないエラーが発生しました。もう一度お試しください。"
                           "繰り返し起きる場合は、詳細を添えて製作者にお問い合わせください。")};
}

// Sentences with the file's base name as %1 and the folder as %2; none for
// a problem that the sentence of its kind tells well enough.
std::optional<QString> output_sentence(OutputProblem problem) {
    // The first four problems use both %1 and %2, the others %1 alone. output_problem_sentence
    // groups its cases the same way, so a sentence that gains or loses %2 must change group there.
    switch (problem) {
    case OutputProblem::folder_is_file:
        return QStringLiteral("動画「%1」を保存できません。「%2」はフォルダではなくファイルです。"
                              "別のフォルダを選んでください。");
    case OutputProblem::folder_missing:
        return QStringLiteral("動画「%1」を保存できません。保存先のフォルダ「%2」が見つかりません。"
                              "移動または削除された可能性があります。別のフォルダを選んでください。");
    case OutputProblem::folder_not_writable:
        return QStringLiteral("動画「%1」を保存できません。保存先のフォルダ「%2」に書き込む権限がありません。"
                              "デスクトップやドキュメントフォルダなど、書き込み可能な場所を選んでください。");
    case OutputProblem::read_only_disk:
        return QStringLiteral("動画「%1」を保存できません。保存先「%2」は読み取り専用のディスクにあります。"
                              "書き込みできるドライブに保存してください。");
    case OutputProblem::names_folder:
        return QStringLiteral("「%1」はフォルダのため、動画をその名前で保存できません。"
                              "別の名前を指定してください。");
    case OutputProblem::special_file:
        return QStringLiteral("「%1」は通常のファイルではないため、動画をその名前で保存できません。"
                              "別の名前を指定してください。");
    case OutputProblem::file_read_only:
        return QStringLiteral("「%1」は読み取り専用のため、上書きできません。"
                              "別の名前で保存するか、読み取り専用を解除してください。");
    case OutputProblem::file_not_writable:
        return QStringLiteral("「%1」に書き込めません。ほかのアプリ（動画プレイヤーなど）で開かれているか、"
                              "書き込む権限がありません。そのアプリを閉じるか、別の名前で保存してください。");
    case OutputProblem::other:
        break;
    }
    return std::nullopt;
}

// Asks the C++ ABI library to undo the name mangling and falls back to the raw name when it
// cannot: St9bad_alloc becomes std::bad_alloc.
QString readable_type_name(const std::type_info& type) {
    int status = 0;
    // With a null buffer __cxa_demangle allocates the result with malloc, so it has to be released
    // with std::free and not with delete.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // A status of 0 means success. fromUtf8 copies the characters before demangled frees them on
    // return.
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

// "image_decoder.cpp:48, read_file": the source file, the line, and the
// function's qualified name without its return type, parameters and the
// program's own namespaces.
QString place_text(const SourceLocation& where) {
    // Traced with "int vistaloom::{anonymous}::read_file(const Path& path)": the cut at '(' leaves
    // "int vistaloom::{anonymous}::read_file", the cut after the last space leaves
    // "vistaloom::{anonymous}::read_file", and removing the namespaces leaves "read_file".
    std::string_view function = where.function_name();
    // The parameters go first, since they may hold spaces and the next step looks for the last
    // one. Without a '(' find gives npos and substr keeps the whole name.
    function = function.substr(0, function.find('('));
    if (const auto space = function.rfind(' '); space != std::string_view::npos)
        function.remove_prefix(space + 1);
    // The view has no terminating zero at its new end, so its length must be passed along.
    QString name = QString::fromUtf8(function.data(), static_cast<qsizetype>(function.size()));
    name.remove(QStringLiteral("vistaloom::")).remove(QStringLiteral("{anonymous}::"));
    // One arg call with three values fills the markers in a single pass, so a % in a file name is
    // not taken for a marker.
    return QStringLiteral("%1:%2, %3")
        .arg(QFileInfo(QString::fromUtf8(where.file_name())).fileName(),
             QString::number(where.line()), name);
}

// The detail of a failure that did not come from the engine: its type and
// its message, as nothing tells where it was raised.
QString foreign_detail(const std::type_info* type, const QString& message) {
    return QStringLiteral("詳細: %1: %2")
        .arg(type ? readable_type_name(*type) : QStringLiteral("unknown exception"), message);
}

}  // namespace

// Picks the form by the base name, not by the path: "/home/me/a.jpg" gives the named form with
// a.jpg, while an empty path, or one that ends in a slash, has no base name and gives the unnamed
// form.
QString failure_sentence(ErrorKind kind, const QString& file) {
    const Sentences sentences = sentences_for(kind);
    const QString name = QFileInfo(file).fileName();
    return name.isEmpty() ? sentences.unnamed : sentences.named.arg(name);
}

QString output_problem_sentence(OutputProblem problem, const QString& file, const QString& folder) {
    const std::optional<QString> sentence = output_sentence(problem);
    // Covers OutputProblem::other, for which output_sentence has no text.
    if (!sentence) return failure_sentence(ErrorKind::output_not_writable, file);
    const QString name = QFileInfo(file).fileName();
    switch (problem) {
    case OutputProblem::folder_is_file:
    case OutputProblem::folder_missing:
    case OutputProblem::folder_not_writable:
    // Both values go in with one call: filled one after the other, a file name that holds "%2"
    // would take in the folder.
    case OutputProblem::read_only_disk: return sentence->arg(name, folder);
    default: return sentence->arg(name);
    }
}

// Rethrows the failure so that the catch clauses can sort it by type, as an exception_ptr gives no
// direct access to what it holds. It must not be null, since rethrow_exception does not allow
// that. The order of the clauses matters: bad_alloc is a std::exception and would be told as an
// internal error if that clause came first.
FailureDescription describe_failure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const EngineError& error) {
        const QString file = QString::fromStdString(error.file());
        // Null for an EngineError of another type, which is then told by its kind and file.
        const auto* output = dynamic_cast<const OutputFileError*>(&error);
        // Out of memory or of room on the disk is told as such.
        const bool told_by_place = output && error.kind() == ErrorKind::output_not_writable;
        return {told_by_place ? output_problem_sentence(output->problem(), file,
                                                        QString::fromStdString(output->folder()))
                              : failure_sentence(error.kind(), file),
                QStringLiteral("詳細: %1\n発生箇所: %2")
                    .arg(QString::fromUtf8(error.what()), place_text(error.where()))};
    } catch (const std::bad_alloc& error) {
        // typeid on the reference gives the type that was thrown, such as
        // std::bad_array_new_length, not the one named in the catch clause.
        return {failure_sentence(ErrorKind::out_of_memory, QString()),
                foreign_detail(&typeid(error), QString::fromUtf8(error.what()))};
    } catch (const std::exception& error) {
        return {failure_sentence(ErrorKind::internal, QString()),
                foreign_detail(&typeid(error), QString::fromUtf8(error.what()))};
    } catch (...) {
        // Reached by a thrown value outside std::exception: after throw 42 the detail names int.
        // __cxa_current_exception_type knows the type only while the exception is being handled,
        // so the call must stay inside this clause.
        return {failure_sentence(ErrorKind::internal, QString()),
                foreign_detail(abi::__cxa_current_exception_type(),
                               QStringLiteral("unknown failure"))};
    }
}

// Joins the two parts from describe_failure and shares its need for a failure that is not null.
QString failure_text(const std::exception_ptr& failure) {
    const FailureDescription description = describe_failure(failure);
    return description.sentence + QStringLiteral("\n\n") + description.detail;
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include "file_bytes.h"

#include <QFileInfo>
#include <QString>

#include <vistaloom/engine_error.h>
#include <vistaloom/source_location.h>

namespace vistaloom {
namespace {

[[noreturn]] void fail(ErrorKind kind, const std::string& path, const std::string& reason,
                       SourceLocation where = SourceLocation::current()) {
    throw EngineError(kind, path, reason, where);
}

[[noreturn]] void fail_to_read(const std::string& path, const QFile& file,
                               SourceLocation where = SourceLocation::current()) {
    fail(ErrorKind::image_unreadable, path, "the file cannot be read (" + file.errorString().toStdString() + ")",
         where);
}

// `file`, of `path`, opened for reading.
void open(QFile& file, const std::string& path) {
    const QFileInfo info(file.fileName());
    if (!info.exists()) fail(ErrorKind::image_missing, path, "the file does not exist");
    if (info.isDir()) fail(ErrorKind::image_unsupported, path, "this is a folder, not an image file");
    if (!file.open(QIODevice::ReadOnly)) fail_to_read(path, file);
}

QByteArray read_all(QFile& file, const std::string& path) {
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) fail_to_read(path, file);
    return bytes;
}

}  // namespace

QByteArray read_whole_file(const std::string& path) {
    QFile file(QString::fromStdString(path));
    open(file, path);
    return read_all(file, path);
}

FileBytes::FileBytes(const std::string& path) : file_(QString::fromStdString(path)) {
    open(file_, path);
    if (file_.size() > 0) {
        if (const uchar* mapped = file_.map(0, file_.size())) {
            bytes_ = {mapped, static_cast<std::size_t>(file_.size())};
            return;
        }
    }
    copy_ = read_all(file_, path);
    bytes_ = {reinterpret_cast<const std::uint8_t*>(copy_.constData()), static_cast<std::size_t>(copy_.size())};
}

}  // namespace vistaloom

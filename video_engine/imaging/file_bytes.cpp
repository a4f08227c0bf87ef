// SPDX-License-Identifier: GPL-2.0-or-later
#include "file_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>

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

std::vector<std::uint8_t> read_all(QFile& file, const std::string& path) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)));
    std::size_t read = 0;
    while (read < bytes.size()) {
        const qint64 got =
            file.read(reinterpret_cast<char*>(bytes.data() + read), static_cast<qint64>(bytes.size() - read));
        if (got < 0) fail_to_read(path, file);
        if (got == 0) break;
        read += static_cast<std::size_t>(got);
    }
    bytes.resize(read);
    // A file that tells no size (such as those of /proc), or grew meanwhile,
    // is read on to its end.
    const QByteArray rest = file.readAll();
    if (file.error() != QFileDevice::NoError) fail_to_read(path, file);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> read_whole_file(const std::string& path) {
    QFile file(QString::fromStdString(path));
    open(file, path);
    return read_all(file, path);
}

struct FileBytes::Opened {
    explicit Opened(const std::string& path) : file(QString::fromStdString(path)) {}
    QFile file;
};

FileBytes::FileBytes(const std::string& path) : opened_(std::make_unique<Opened>(path)) {
    QFile& file = opened_->file;
    open(file, path);
    if (file.size() > 0) {
        if (const uchar* mapped = file.map(0, file.size())) {
            bytes_ = {mapped, static_cast<std::size_t>(file.size())};
            return;
        }
    }
    copy_ = read_all(file, path);
    bytes_ = copy_;
}

FileBytes::~FileBytes() = default;

}  // namespace vistaloom

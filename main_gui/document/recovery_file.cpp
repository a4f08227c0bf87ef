// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/recovery_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vistaloom {
namespace {

// The first line names the project; the rest is the project itself, its
// paths whole (the recovery lives in a folder of its own).
constexpr std::string_view PROJECT_LINE = "#@ recovery-of ";

}  // namespace

bool write_recovery(const QString& path, const Recovery& recovery) {
    std::string text;
    try {
        // The text is made before the disk is touched, so a slideshow that cannot be written as a
        // project leaves an earlier recovery as it was.
        text = project_text(recovery.slideshow, {});
    } catch (const ProjectError&) {
        return false;
    }
    text.insert(0, std::string(PROJECT_LINE) + recovery.project_path.toStdString() + "\n");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A failed write needs no check here: QSaveFile remembers it, and commit() then returns false
    // and leaves the old file in place.
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.commit();
}

std::optional<Recovery> read_recovery(const QString& path) {
    // Tested apart from open(), so that having no recovery is an ordinary answer while a file that
    // will not open is an error.
    if (!QFileInfo::exists(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProjectError(ProjectProblem::unreadable, path.toStdString(), 0, "the recovery cannot be read");
    const QByteArray bytes = file.readAll();
    // Only a view into bytes, which must therefore outlive the parsing below.
    std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!text.starts_with(PROJECT_LINE))
        throw ProjectError(ProjectProblem::bad_setting, path.toStdString(), 1, "not a recovery");
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        throw ProjectError(ProjectProblem::bad_setting, path.toStdString(), 1, "not a recovery");
    // The prefix is 15 characters, so with a newline at 21 the path is the 6 characters from 15 to
    // 20; it is empty when the newline follows the prefix directly.
    const std::string_view project_line = text.substr(PROJECT_LINE.size(), end - PROJECT_LINE.size());
    Recovery recovery;
    recovery.project_path = QString::fromUtf8(project_line.data(), static_cast<qsizetype>(project_line.size()));
    recovery.slideshow = parse_project(text.substr(end + 1), path.toStdString(), {}).slideshow;
    return recovery;
}

QString set_aside(const QString& path) {
    const QFileInfo info(path);
    const QString aside = info.absoluteDir().filePath(
        QStringLiteral("recovery-damaged-%1.vistaloom")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    // QFile::rename does not overwrite, so a file set aside within the same second has to go
    // first.
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) QFile::remove(path);
    return aside;
}

}  // namespace vistaloom

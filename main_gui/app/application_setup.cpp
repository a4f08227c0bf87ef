// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/application_setup.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

namespace vistaloom {

bool install_qt_japanese(QCoreApplication& app, const QString& directory) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"), directory) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    // Installed: the application owns it from now on.
    translator.release()->setParent(&app);
    return true;
}

QIcon application_icon() {
    return QIcon(QStringLiteral(":/vistaloom.svg"));
}

void set_up_application(QApplication& app) {
    install_qt_japanese(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication::setWindowIcon(application_icon());
    QGuiApplication::setDesktopFileName(QStringLiteral("vistaloom"));
    // Where the recent projects (QSettings) and the recovery file are kept.
    QCoreApplication::setOrganizationName(QStringLiteral("Vistaloom"));
    QCoreApplication::setApplicationName(QStringLiteral("vistaloom"));
}

QStringList photo_arguments() {
    QStringList photos;
    // The first argument is the program itself.
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (!argument.isEmpty()) photos.append(QFileInfo(argument).absoluteFilePath());
    }
    return photos;
}

}  // namespace vistaloom

#include "application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace vistaloom {

bool install_qt_japanese(QCoreApplication& app, const QString& directory) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), directory) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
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
}

}  // namespace vistaloom

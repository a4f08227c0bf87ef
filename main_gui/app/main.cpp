// SPDX-License-Identifier: GPL-2.0-or-later
#include <QApplication>

#include <vistaloom/qt_log.h>
#include "app/application_setup.h"
#include "window/main_window.h"
#include "window/project_files.h"

int main(int argc, char* argv[]) {
    vistaloom::quiet_qt_log();
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    vistaloom::set_up_application(app);
    vistaloom::MainWindow window;
    window.show();
    // Work a crash left comes first; then what the command line names.
    if (!window.project()->offer_recovery()) window.open_arguments(vistaloom::photo_arguments());
    return QApplication::exec();
}

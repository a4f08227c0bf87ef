// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringList>

class QApplication;
class QCoreApplication;
class QIcon;
class QString;

namespace vistaloom {

// Installs Qt's Japanese translation of its own texts (qtbase: the buttons
// of message boxes, the file dialogs) from `directory`, whatever the
// system's language: the whole interface is Japanese. Returns false and
// changes nothing when the translation is missing or unreadable.
bool install_qt_japanese(QCoreApplication& app, const QString& directory);

// The program's icon, the same drawing the desktop entry names.
QIcon application_icon();

// What the program sets up before its window opens: Qt's texts in Japanese
// (from Qt's translations folder; without them the program still runs, in
// Qt's English), Qt's own dialogs instead of the desktop's, which would
// follow the desktop's language and add a save dialog's suffix only after
// their overwrite question, the application icon, the desktop entry's
// name, and the names that place the program's remembered state
// (~/.config/Vistaloom/, ~/.local/share/Vistaloom/vistaloom/).
void set_up_application(QApplication& app);

// The photos named on the command line (`vistaloom PHOTO...`): every
// argument QApplication has not taken as one of Qt's own options (-platform,
// -style, ...), each a path and nothing else, a relative one resolved
// against the working folder. Call once the application exists.
QStringList photo_arguments();

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/qt_log.h>

#include <QtGlobal>

namespace vistaloom {
namespace {

QtMessageHandler qt_handler = nullptr;

void fatal_only(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && qt_handler) qt_handler(type, context, message);
}

}  // namespace

void quiet_qt_log() {
    const QtMessageHandler previous = qInstallMessageHandler(fatal_only);
    if (previous != fatal_only) qt_handler = previous;
}

}  // namespace vistaloom

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QApplication>

namespace vistaloom::test_support {

// The benchmarks' windows need an application: one for the whole program,
// off screen.
inline QApplication& offscreen_application() {
    static int argc = 1;
    static char name[] = "vistaloom_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

}  // namespace vistaloom::test_support

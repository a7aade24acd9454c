#pragma once

#include <QApplication>

#include <cstdlib>

// The one application a bench process needs for its windows: offscreen and at
// 96 dpi unless the environment says otherwise, so figures compare between
// machines with and without a display.
inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    // Left to the process's end: widgets must not outlive it in static
    // teardown, and Qt's own clean-up at exit needs it.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

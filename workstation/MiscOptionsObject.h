#pragma once

#include <cstdint>

#include "platform/WindowStation.h"

#include <QPointer>

class QObject;

// The options every screen can reach without a reference to the main window: the main window's
// handle, and the main window itself, to which the screens post their private messages.
class TMiscOptions {
public:
    // The main window's handle in the window station; zero when created.
    TWindowHandle MainHandle = 0;
    // The window MainHandle names, in this process; private messages are queued to it.
    QPointer<QObject> MainWindow;

    void PostToMain(int Message, std::int32_t WParam = 0, std::int32_t LParam = 0) const;
};

// The one instance, created and freed by the main window; null outside its life.
extern TMiscOptions* MiscOptions;

/*
 * Holds the single options pointer and forwards a screen's private message to the main window.
 */
#include "workstation/MiscOptionsObject.h"

#include "workstation/PrivateMessage.h"

TMiscOptions* MiscOptions = nullptr;

void TMiscOptions::PostToMain(int Message, std::int32_t WParam, std::int32_t LParam) const {
    PostPrivateMessage(MainWindow.data(), Message, WParam, LParam);
}

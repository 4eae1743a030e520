#pragma once

#include <Qt>

// Whether a focus change is a change of window (another window, a popup such as a menu or a
// list, the menu bar) rather than a move between controls: a box is not left by it, and nothing
// is checked or stored.
inline bool IsWindowChange(Qt::FocusReason Reason) {
    return Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason ||
           Reason == Qt::MenuBarFocusReason;
}

#pragma once

#include <span>

// Every way the focus can leave the box being edited for something other than another control of
// the same screen. Each goes through the main window's one gate (TfmMain::LeaveBoxFor): the box's
// own checks, the write of its group and the change notification run first, and a box that
// refuses its leave stops the route. A new route is a value here and a row in the table.
enum class TRoute {
    ViewMenu,   // View menu, by mouse or keyboard
    Navigator,  // a screen's item in the navigator
    NextScreen, // Next, by mouse or Alt+N
    PrevScreen, // Prev, by mouse or Alt+P
    Jump,       // the Validation screen's jump to where a result is corrected, or its Next
    VErrors,    // the V-Errors button
    Save,       // File/Save, Ctrl+S, the Save button
    Print,      // File/Print, Ctrl+P, the navigator's Print item
    Help,       // F1, the Help menu, the navigator's and the title bar's Help buttons
    About,      // Help/About, the title bar's About button
    Close,      // File/Exit, a screen's Close button or Escape, the window's close button, the
                // host's request to close; the box is left when the user answers Yes
};

struct TRouteRow {
    TRoute Route;
    const char* Name;
    // The user stays where they were: the focus returns to the box once it has been left.
    bool BackToBox;
};

// The routes, one row each, in the order of the enumeration.
std::span<const TRouteRow> RouteTable();
const TRouteRow& RouteRow(TRoute Route);

#pragma once

#include "workstation/Child.h"

#include <span>

// Makes one screen for the client panel.
using TScreenFactory = TChildForm* (*)(QWidget* Parent);

// One row of the screens table as the main window is given it: a screen (with its factory) or an
// action named by its key.
struct TScreenRow {
    // The key of the action that prints the form.
    static constexpr char PrintKey[] = "print";

    const char* Caption;
    TScreenFactory Factory; // null for an action
    const char* ActionKey;  // the key of an action; unused for a screen
    bool Visible;
    int Level;                // 1 top item, 2 under the preceding top item
    bool ListsErrors = false; // the screen the V-Errors button shows
};

// The screens of the CU form, in display order. This table is the only list of screens: adding a
// screen is one row here and the screen's own unit.
std::span<const TScreenRow> CUScreenTable();

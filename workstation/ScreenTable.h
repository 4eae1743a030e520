#pragma once

#include "workstation/Child.h"

#include <span>

// Makes one screen for the client panel.
using TScreenFactory = TChildForm* (*)(QWidget* Parent);
// The design table of a data screen's controls, known before the screen is made.
using TScreenDesign = std::span<const TControlDesign> (*)();

// One row of the screens table as the main window is given it: a screen (with its factory) or an
// action named by its key.
struct TScreenRow {
    // The key of the action that prints the form.
    static constexpr char PrintKey[] = "print";

    const char* Caption;
    TScreenFactory Factory; // null for an action
    const char* ActionKey;  // the key of an action; unused for a screen
    bool Visible;
    int Level;                      // 1 top item, 2 under the preceding top item
    bool ListsErrors = false;       // the screen the V-Errors button shows
    TScreenDesign Design = nullptr; // a data screen's controls: where a jump finds a tag's box
};

// The screens of the CU form, in display order. This table is the only list of screens: adding a
// screen is one row here and the screen's own unit.
std::span<const TScreenRow> CUScreenTable();

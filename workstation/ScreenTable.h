#pragma once

#include "workstation/Child.h"

#include <span>
#include <string_view>

// Makes one screen for the client panel.
using TScreenFactory = TChildForm* (*)(QWidget* Parent);
// The design table of a data screen's controls, known before the screen is made.
using TScreenDesign = std::span<const TControlDesign> (*)();
// Makes the navigation map of the screen that lists the errors, naming its screens by their keys
// (TScreenIndexOf resolves them in the table the main window was given).
using TNavigationMapClass =
    std::unique_ptr<TValidationNavigationList> (*)(const TScreenIndexOf& ScreenIndexOf);

// One row of the screens table as the main window is given it: a screen (with its factory) or an
// action named by its key.
struct TScreenRow {
    // The key of the action that prints the form.
    static constexpr char PrintKey[] = "print";

    const char* Caption;
    TScreenFactory Factory; // null for an action
    // A stable name of the row: how a navigation map names a screen, and how the navigator names
    // an action (it names a screen by its index).
    const char* Key;
    bool Visible;
    int Level;                      // 1 top item, 2 under the preceding top item
    bool ListsErrors = false;       // the screen the V-Errors button shows
    TScreenDesign Design = nullptr; // a data screen's controls: where a jump finds a tag's box
    TNavigationMapClass Navigation = nullptr; // where the errors the screen lists are corrected
};

// Screens are counted by their index among the table's screen rows (actions have none). The work
// starts on the first, and the last wraps round to it.
constexpr int FirstScreen = 0;

// The index of the screen row of that key among the table's screens; -1 when no screen row has
// it (an action's key included).
int ScreenIndexOf(std::span<const TScreenRow> Rows, std::string_view Key);

// The screens of the CU form, in display order. This table is the only list of screens: adding a
// screen is one row here and the screen's own unit.
std::span<const TScreenRow> CUScreenTable();

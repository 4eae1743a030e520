/*
 * Maps each validation code, and for some codes one tag, to the screen that corrects it, naming
 * the screen by its key in the screens table; Fill clears the list and adds one entry per row in
 * table order, turning each key into a screen index through ScreenIndexOf.
 */
#include "workstation/CUValidationNavigation.h"

namespace {

// One row holds a code, an optional tag that narrows it, and the screen key, all as pointers to
// string literals, so the whole table is a compile-time constant.
struct TNavigationRow {
    const char* Code;
    const char* Tag;    // empty: any tag of the code
    const char* Screen; // the key of the screen's row in the screens table
};

// Every row names its screen through one of these two keys, so the key text is written once.
constexpr char Client[] = "ClientDetails";
constexpr char Actions[] = "Actions";

// The code-table edit V35 has no entry without a tag: a code check on a tag not listed here has
// nowhere to go.
constexpr TNavigationRow CUNavigation[] = {
    {"V20", "AAD", Client},  {"V21", "AAE", Client},  {"V35", "IJB", Actions},
    {"V35", "ABD", Client},  {"V35", "ATZ", Client},  {"V35", "AMF", Client},
    {"V35", "APE", Client},  {"V35", "IJE", Client},  {"V35", "IJF", Client},

    {"V1132", "", Actions},  {"V1133", "", Actions},  {"V1136", "", Actions},
    {"V1141", "", Actions},  {"V1212", "", Actions},  {"V1924A", "", Actions},
    {"V1924B", "", Actions}, {"V1924C", "", Actions}, {"V1924D", "", Actions},
    {"V1924E", "", Actions}, {"V1924F", "", Actions}, {"V1924G", "", Actions},
    {"V1927B", "", Actions}, {"V1928A", "", Actions}, {"V1928B", "", Actions},

    {"V7", "", Client},      {"V17", "", Client},     {"V41A", "", Client},
    {"V41B", "", Client},    {"V137A", "", Client},   {"V137B", "", Client},
    {"V137C", "", Client},   {"V137D", "", Client},   {"V137E", "", Client},
    {"V138A", "", Client},   {"V138B", "", Client},   {"V138C", "", Client},
    {"V139", "", Client},    {"V140", "", Client},    {"V141", "", Client},
    {"V210A", "", Client},   {"V210B", "", Client},   {"V210C", "", Client},
    {"V210D", "", Client},   {"V210E", "", Client},   {"V210F", "", Client},
    {"V210K", "", Client},   {"V301D", "", Client},   {"V1128A", "", Client},
    {"V1200", "", Client},   {"V1203", "", Client},   {"V1204", "", Client},
    {"V1211", "", Client},   {"V1215", "", Client},   {"V1216", "", Client},
    {"V1217", "", Client},   {"V1925A", "", Client},  {"V1925B", "", Client},
    {"V1925C", "", Client},  {"V1925D", "", Client},  {"V1925E", "", Client},
    {"V1925F", "", Client},  {"V1926A", "", Client},  {"V1926B", "", Client},
    {"V1927A", "", Client},  {"V1932", "", Client},   {"V1933A", "", Client},
    {"V1933B", "", Client},  {"M501", "", Client},    {"M502", "", Client},
    {"M503", "", Client},    {"M505", "", Client},    {"M506", "", Client},
};

} // namespace

void TCUValidationNavigation::Fill() {
    // The list is cleared before any row is added, so each call starts again from the table.
    Clear();
    for (const TNavigationRow& row : CUNavigation)
        NewEntry().SetEntry(row.Code, row.Tag, ScreenIndexOf(row.Screen));
}

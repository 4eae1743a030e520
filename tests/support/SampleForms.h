/*
 * Fills a TCU2004FormFileObject with one of three fixed data sets, each a table of field index and
 * text pairs written with SetField in table order. FillValidIndividual is the base that the export
 * tests then alter field by field. FillCompleteIndividual and FillManyErrors are the benchmarks'
 * forms. Fields not named in a table are not touched, so they keep whatever the form already held.
 */
#pragma once

#include "engine/store/CU2004FormFileObject.h"

#include <utility>

// The sample forms of the tests and the benchmarks.

// A valid individual client changing address and activity statement details, with a postal
// address for notices: the form the validation tests start from and then spoil.
inline void FillValidIndividual(TCU2004FormFileObject& form) {
    // Values are stored as typed: the tax file number keeps its spaces, and the postcodes stay
    // text. The export test expects them back verbatim, for instance the row "2f. | TFN | 123 456
    // 782". It also expects 02 and 4229 1000 to print together as (02) 4229 1000 on the agent's
    // line.
    const std::pair<int, const char*> values[] = {{2, "0"},
                                                  {3, "72234561"},
                                                  {5, "Ms"},
                                                  {7, "Nguyen"},
                                                  {8, "Linh"},
                                                  {12, "123 456 782"},
                                                  {16, "14/03/1972"},
                                                  {18, "F"},
                                                  {27, "Y"},
                                                  {37, "Y"},
                                                  {41, "27 Harbour Street"},
                                                  {43, "WOLLONGONG"},
                                                  {44, "NSW"},
                                                  {45, "2500"},
                                                  {47, "PO Box 12"},
                                                  {49, "DAPTO"},
                                                  {50, "NSW"},
                                                  {51, "2530"},
                                                  {53, "NGUY0042"},
                                                  {56, "02"},
                                                  {57, "4229 1000"},
                                                  {58, "Sam Taylor"}};
    // The string literals live for the whole program, so every pointer handed to SetField stays
    // valid after the loop.
    for (auto [field, value] : values)
        form.SetField(field, value);
}

// An individual client with every field the screens fill in, valid under the ATO's edits:
// change of name and address for income tax, modified activity statement details. The form the
// benchmarks time, as the busiest form that passes.
inline void FillCompleteIndividual(TCU2004FormFileObject& form) {
    // Sets 44 fields, against 22 in FillValidIndividual, and gives every flag in the twenties and
    // thirties an explicit Y or N instead of leaving it unset.
    const std::pair<int, const char*> values[] = {{2, "0"},
                                                  {3, "72234561"},
                                                  {5, "Mr"},
                                                  {7, "Citizen"},
                                                  {8, "John"},
                                                  {9, "Paul George"},
                                                  {10, "Junior"},
                                                  {12, "123 456 782"},
                                                  {16, "07/11/1958"},
                                                  {18, "M"},
                                                  {26, "Y"},
                                                  {27, "Y"},
                                                  {28, "N"},
                                                  {29, "N"},
                                                  {30, "N"},
                                                  {31, "N"},
                                                  {32, "N"},
                                                  {35, "N"},
                                                  {36, "N"},
                                                  {37, "Y"},
                                                  {38, "N"},
                                                  {39, "N"},
                                                  {41, "Unit 2"},
                                                  {42, "1 Long Street"},
                                                  {43, "SYDNEY"},
                                                  {44, "NSW"},
                                                  {45, "2000"},
                                                  {47, "PO Box 123"},
                                                  {48, "Level 3"},
                                                  {49, "MELBOURNE"},
                                                  {50, "VIC"},
                                                  {51, "3000"},
                                                  {53, "C-0042"},
                                                  {54, "Smith"},
                                                  {56, "02"},
                                                  {57, "9876 5432"},
                                                  {58, "Agent Contact"},
                                                  {59, "N"},
                                                  {60, "Agent Street 1"},
                                                  {62, "SYDNEY"},
                                                  {63, "NSW"},
                                                  {64, "2000"},
                                                  {65, "AUSTRALIA"},
                                                  {76, "Mr John Citizen 123 456 782"}};
    // Same write loop as FillValidIndividual, in table order.
    for (auto [field, value] : values)
        form.SetField(field, value);
}

// A form that breaks many rules at once: no request, a non-individual with individual details,
// bad identifiers, a half-filled overseas address, names the ATO refuses. The benchmarks' form
// with the longest error list.
inline void FillManyErrors(TCU2004FormFileObject& form) {
    // The table is not in index order (18 comes before 16, and 12 after 21), and SetField runs in
    // table order. No index repeats, so the order does not change which value a field ends with.
    // The values include 31/02/1958, a day February lacks, names with doubled spaces, the state
    // XX, and entries of only punctuation such as --- and ...
    const std::pair<int, const char*> values[] = {{2, "1"},
                                                  {3, "12345678"},
                                                  {7, "Citizen"},
                                                  {18, "X"},
                                                  {16, "31/02/1958"},
                                                  {20, "T/A Smith  & Jones P/L"},
                                                  {21, "MRS  SMITH - EXEC"},
                                                  {12, "123 456 789"},
                                                  {22, "12 345 678 901"},
                                                  {24, "01"},
                                                  {41, "AS ABOVE"},
                                                  {43, "Sydney NSW 2000"},
                                                  {44, "XX"},
                                                  {46, "Australia"},
                                                  {47, "1 Road"},
                                                  {50, "NSW"},
                                                  {54, "---"},
                                                  {55, "..."},
                                                  {56, "0 2"},
                                                  {57, "abc"},
                                                  {58, "Agent  Contact"}};
    // Each call replaces whatever the form held for that index, so a form filled earlier keeps
    // only its fields that are absent from this table.
    for (auto [field, value] : values)
        form.SetField(field, value);
}

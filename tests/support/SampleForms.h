#pragma once

#include "engine/store/CU2004FormFileObject.h"

#include <utility>

// A valid individual client changing address and activity statement details, with a postal
// address for notices: the form the validation tests start from and then spoil.
inline void FillValidIndividual(TCU2004FormFileObject& form) {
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
    for (auto [field, value] : values)
        form.SetField(field, value);
}

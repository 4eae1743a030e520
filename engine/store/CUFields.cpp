/*
 * Gives a short human-readable meaning for each CU field number, for listings. Meanings is indexed
 * directly by field number. Meaning range-checks the number before indexing, so any int may be
 * passed.
 */
#include "engine/store/CUFields.h"

#include <array>

namespace CUField {

namespace {

// The size is LastField + 1, so an index equals its field number; numbers 0 and 1 are unused and
// stay empty. Each address block follows the offset order, so PostalAddress + AddressState is 41 +
// 3 = 44, "Postal address, state". Raising LastField without adding a line leaves the new number
// with an empty meaning, and giving more lines than LastField + 1 fails to compile.
constexpr std::array<std::string_view, LastField + 1> Meanings = {
    "",                                 // 0
    "",                                 // 1
    "Client type",                      // 2
    "Tax agent number",                 // 3
    "Client is an individual",          // 4
    "Title",                            // 5
    "Title code",                       // 6
    "Family name",                      // 7
    "First given name",                 // 8
    "Other given names",                // 9
    "Suffix",                           // 10
    "Suffix code",                      // 11
    "Tax file number",                  // 12
    "Tax file number (digits)",         // 13
    "TFN trailing numeric",             // 14
    "TFN trailing numeric (digits)",    // 15
    "Date of birth",                    // 16
    "Date of birth (ddmmyyyy)",         // 17
    "Sex",                              // 18
    "Sex code",                         // 19
    "Name, line 1",                     // 20
    "Name, line 2",                     // 21
    "ABN",                              // 22
    "ABN (digits)",                     // 23
    "ABN division part",                // 24
    "ABN division part (digits)",       // 25
    "Change of name (IT)",              // 26
    "Change of address (IT)",           // 27
    "Taxpayer deceased",                // 28
    "Add client (IT)",                  // 29
    "Delete client (IT)",               // 30
    "Further returns not necessary",    // 31
    "Return not necessary",             // 32
    "Reasons returns not required",     // 33
    "Reasons (one line)",               // 34
    "Add client (AS)",                  // 35
    "Delete client (AS)",               // 36
    "Modify client details (AS)",       // 37
    "Receive statements via ELS",       // 38
    "Stop statements via ELS",          // 39
    "Year return not required",         // 40
    "Postal address, line 1",           // 41
    "Postal address, line 2",           // 42
    "Postal address, suburb/town",      // 43
    "Postal address, state",            // 44
    "Postal address, postcode",         // 45
    "Postal address, country",          // 46
    "Service address, line 1",          // 47
    "Service address, line 2",          // 48
    "Service address, suburb/town",     // 49
    "Service address, state",           // 50
    "Service address, postcode",        // 51
    "Service address, country",         // 52
    "Client reference",                 // 53
    "Previous name, line 1",            // 54
    "Previous name, line 2",            // 55
    "Agent phone area code",            // 56
    "Agent phone number",               // 57
    "Agent contact name",               // 58
    "Test return",                      // 59
    "Agent address, line 1",            // 60
    "Agent address, line 2",            // 61
    "Agent address, suburb/town",       // 62
    "Agent address, state",             // 63
    "Agent address, postcode",          // 64
    "Agent address, country",           // 65
    "Host client address, line 1",      // 66
    "Host client address, line 2",      // 67
    "Host client address, suburb/town", // 68
    "Host client address, state",       // 69
    "Host client address, postcode",    // 70
    "Host client address, country",     // 71
    "Use agent address for postal",     // 72
    "Use agent address for service",    // 73
    "Use host address for postal",      // 74
    "Use host address for service",     // 75
    "Client summary",                   // 76
};

} // namespace

std::string_view Meaning(int FieldNo) {
    // Negative numbers and numbers above 76 give an empty view. One example is the -1 that
    // TCUFormRules::ExcludedFlag returns for a flag in no pair.
    if (FieldNo < 0 || FieldNo > LastField)
        return {};
    // The views point at string literals, so they stay valid for the whole run of the program.
    return Meanings[static_cast<std::size_t>(FieldNo)];
}

} // namespace CUField

/*
 * Defines the table of numeric kinds, one row for each TNumericType, which the edit box consults
 * for each decision it makes about a kind, and checks at compile time that the table is ordered
 * and consistent. NumericKind looks up a row by the kind's value. Each identifier kind points at a
 * TIdentifier that bundles a check from the validation code, the message shown when that check
 * fails and a formatter from the display code. A row combines the settings applied on assignment
 * with the rules for keys, stripping, the value, the display and a leave.
 */
#include "controls/NumericKind.h"

#include <array>
#include <cstddef>

#include "controls/DisplayFormats.h"
#include "engine/validation/IdentifierChecks.h"

namespace {

using E = TCustomNumEdit;
using K = TNumericKind::TKeys;
using S = TNumericKind::TStrip;
using V = TNumericKind::TValue;
using D = TNumericKind::TDisplay;
using L = TNumericKind::TLeave;
using TSuffix = TNumEditSettings::TSuffix;
using TIdentifier = TNumericKind::TIdentifier;

constexpr auto Left = TCustomNumEdit::TEditAlignment::Left;
constexpr auto Right = TCustomNumEdit::TEditAlignment::Right;
// A setting given as Keep holds nothing, and assigning the kind leaves that property of the box
// unchanged.
constexpr std::nullopt_t Keep = std::nullopt;
// What follows the valid characters: the separators in force when the kind is assigned.
constexpr auto NoSuffix = TSuffix::None;
// The suffix is appended without a comma, so each list that takes one ends in a comma: "-,0..9,"
// with Point becomes "-,0..9,." when the separator is '.', and with PointPercent it becomes
// "-,0..9,.,%".
constexpr auto Point = TSuffix::DecimalSeparator;
constexpr auto PointPercent = TSuffix::DecimalSeparatorPercent;
constexpr auto DateSep = TSuffix::DateSeparator;

// Letters, digits and the punctuation of free text; a valid comma is an element of its own.
constexpr char AnyTextChars[] = "A..Z,a..z,0..9,`,!,@,#,$,%,&,(,),_,-,=,{,},[,],|,\\,;,:,',\",.,?, "
                                ",/,,";
constexpr char Digits[] = "0..9";

// Rows refer to these by address, and as namespace-scope constants they last for the whole run;
// each row that names one must also have the Identifier display and the Identifier leave.
constexpr TIdentifier Tfn{IsValidTFN, "Invalid Tax File Number (TFN)", FormatTFN};
constexpr TIdentifier Abn{IsAcceptableABN, "Invalid Australian Business Number (ABN)", FormatABN};
constexpr TIdentifier Acn{IsValidACN, "Invalid ACN/ARBN", FormatACN};
constexpr TIdentifier Sfn{IsValidSFN, "Invalid SFN", FormatSFN};
constexpr TIdentifier Din{IsValidDIN, "Invalid Document Indentification Number (DIN)", FormatDIN};
constexpr TIdentifier Egn{IsValidEGN, "Invalid Employer group number", FormatEGN};

// By TNumericType value. Settings: decimals, alignment, maximum length, valid characters and their
// suffix; Keep leaves a setting as it was.
// clang-format off
constexpr std::array<TNumericKind, 17> Kinds = {{
//   kind              settings                                      keys                 strip         value            rounds display        leave          also identifier
    {E::ntNone,        {0, Left, Keep, AnyTextChars, NoSuffix},      K::Words,            S::Never,     V::Stored,       false, D::Text,       L::ValidChars, 0,   nullptr},
    {E::ntCurrency,    {0, Right, Keep, "-,0..9", NoSuffix},         K::Number,           S::OnEntry,   V::ReadOnAssign, true,  D::Whole,      L::Number,     0,   nullptr},
    {E::ntCurrencyCnt, {2, Right, Keep, "-,0..9,", Point},           K::Number,           S::OnEntry,   V::ReadOnAssign, true,  D::Cents,      L::Number,     0,   nullptr},
    {E::ntPercentage,  {Keep, Right, Keep, "-,0..9,", PointPercent}, K::Plain,            S::OnEntry,   V::ReadOnAssign, true,  D::Percentage, L::Number,     '%', nullptr},
    {E::ntDate,        {Keep, Left, 10, "0..9,", DateSep},           K::Plain,            S::WhenAsked, V::Stored,       false, D::Date,       L::Date,       0,   nullptr},
    {E::ntSpecial,     {0, Keep, Keep, nullptr, NoSuffix},           K::CapitalisedWords, S::WhenAsked, V::Stored,       false, D::Text,       L::Free,       0,   nullptr},
    {E::ntNumeric,     {0, Keep, Keep, Digits, NoSuffix},            K::Number,           S::WhenAsked, V::ReadOnAssign, false, D::Fixed,      L::Number,     0,   nullptr},
    {E::ntPhone,       {Keep, Left, Keep, Digits, NoSuffix},         K::Plain,            S::WhenAsked, V::Stored,       false, D::Text,       L::Number,     0,   nullptr},
    {E::ntCPI,         {Keep, Right, Keep, "0..9,", Point},          K::Number,           S::WhenAsked, V::ReadOnAssign, true,  D::Fixed,      L::Number,     0,   nullptr},
    {E::ntTFN,         {0, Left, Keep, Digits, NoSuffix},            K::Plain,            S::OnEntry,   V::Stored,       false, D::Identifier, L::Identifier, 0,   &Tfn},
    {E::ntABN,         {0, Left, Keep, Digits, NoSuffix},            K::Plain,            S::OnEntry,   V::Stored,       false, D::Identifier, L::Identifier, 0,   &Abn},
    {E::ntACN,         {0, Left, Keep, Digits, NoSuffix},            K::Plain,            S::OnEntry,   V::Stored,       false, D::Identifier, L::Identifier, 0,   &Acn},
    {E::ntSFN,         {0, Left, Keep, Digits, NoSuffix},            K::Plain,            S::OnEntry,   V::Stored,       false, D::Identifier, L::Identifier, 0,   &Sfn},
    {E::ntDIN,         {0, Left, Keep, Digits, NoSuffix},            K::Plain,            S::OnEntry,   V::Stored,       false, D::Identifier, L::Identifier, 0,   &Din},
    {E::ntEGN,         {0, Left, Keep, Digits, NoSuffix},            K::Plain,            S::OnEntry,   V::Stored,       false, D::Identifier, L::Identifier, 0,   &Egn},
    {E::ntPCode,       {0, Left, Keep, Digits, NoSuffix},            K::Plain,            S::WhenAsked, V::Stored,       false, D::Text,       L::ValidChars, 0,   nullptr},
    {E::ntDec2,        {2, Right, 6, "0..9,", Point},                K::Plain,            S::WhenAsked, V::Read,         true,  D::Fixed,      L::Number,     0,   nullptr},
}};
// clang-format on

// Each row stands at its kind's value, and a row shows or checks an identifier exactly when it
// names one.
constexpr bool RowsInPlace() {
    // Runs inside the static_assert below, so a broken table stops the build instead of
    // misbehaving when the program runs.
    for (std::size_t i = 0; i < Kinds.size(); ++i) {
        const TNumericKind& row = Kinds[i];
        const bool identifier = row.Identifier != nullptr;
        // The index check makes the row at index i hold the kind whose value is i; for example,
        // the tenth row, ntTFN, must have a Kind that converts to 9, or NumericKind would hand
        // back another kind's row.
        if (static_cast<std::size_t>(row.Kind) != i ||
            (row.Display == D::Identifier) != identifier ||
            (row.Leave == L::Identifier) != identifier)
            return false;
    }
    return true;
}
// Adding a row out of order, or with identifier fields that do not match, fails compilation.
static_assert(RowsInPlace());

} // namespace

const TNumericKind& NumericKind(TCustomNumEdit::TNumericType Kind) {
    // at() throws std::out_of_range for a value beyond the 17 rows; because of the assert, the
    // returned row's Kind equals the Kind that was asked for.
    return Kinds.at(static_cast<std::size_t>(Kind));
}

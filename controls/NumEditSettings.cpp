/*
 * Holds the settings that each ATO data type applies to an edit box, in a table indexed by the
 * type's value, and builds a setting's valid-character text. DataTypeSettings looks up a row.
 * ValidCharsText turns the row's character list into the text the box parses, appending the
 * separator that is in force at the moment it is called rather than when the table was built.
 */
#include "controls/NumEditSettings.h"

#include <array>

#include "controls/ShortDate.h"

namespace {

using TAlign = TCustomNumEdit::TEditAlignment;
using TSuffix = TNumEditSettings::TSuffix;

constexpr auto L = TAlign::Left;
constexpr auto R = TAlign::Right;
// A setting given as Keep holds nothing, so applying the row leaves that property of the box as it
// was.
constexpr std::nullopt_t Keep = std::nullopt;

// The longer valid-character texts: letters and digits, then single characters. A valid comma
// is an element of its own.
constexpr char NameTextChars[] = "A..Z,a..z,0..9,`,!,@,#,$,%,&,(,),_,-,=,{,},[,],\\,;,:,',\",.,?, "
                                 ",/,|";
// The ",,," after the quote is a comma element between two separators, which makes the comma
// itself a valid character.
constexpr char TextChars[] = "A..Z,a..z,0..9,!,@,$,%,&,*,(,),-,=,[,],;,:,',\",,,.,?, ,/";
constexpr char FreeTextChars[] =
    "A..Z,a..z,0..9,!,@,$,%,&,*,(,),-,=,[,],;,:,',\",,,.,?, ,/,#,`,{,},|,\\,+,<,>,_";
constexpr char WebAddressChars[] =
    "A..Z,a..z,0..9,!,@,$,%,&,*,(,),-,=,[,],;,:,',\",,,.,?, ,/,#,`,{,},|,\\,+,<,>,_,|";
constexpr char EmailAddressChars[] = "A..Z,a..z,0..9,!,@,$,%,&,*,-,=,.,?, ,/,#,`,{,},|,+,_,|,'";

constexpr char Digits[] = "0..9";

// By TATODataType value.
constexpr std::array<TNumEditSettings, 15> DataTypeTable = {{
    {0, L, Keep, "A..Z,a..z,0..9,&,',/,-,(, ,)", TSuffix::None}, // atAddressText
    {0, L, 8, Digits, TSuffix::None},                            // atDate
    {0, L, 10, "0..9,", TSuffix::DateSeparator},                 // atDate8
    {0, R, Keep, Digits, TSuffix::None},                         // atDollar
    {2, R, Keep, ".,0..9", TSuffix::None},                       // atDollarCents
    {0, R, Keep, "-,0..9", TSuffix::None},                       // atDollarNegative
    {0, L, Keep, Digits, TSuffix::None},                         // atInteger
    {0, L, Keep, NameTextChars, TSuffix::None},                  // atNameText
    {Keep, Keep, Keep, nullptr, TSuffix::None},                  // atNone
    {0, L, 1, "Y, ,N", TSuffix::None},                           // atQuestion
    {0, L, Keep, "A..Z,a..z,0..9,-, ,'", TSuffix::None},         // atRestrictedNameText
    {0, L, Keep, TextChars, TSuffix::None},                      // atText
    {0, L, Keep, FreeTextChars, TSuffix::None},                  // atFreeText
    {0, L, Keep, EmailAddressChars, TSuffix::None},              // atEmailAddress
    {0, L, Keep, WebAddressChars, TSuffix::None},                // atWebAddress
}};

} // namespace

// A null list (the atNone row) gives nothing, so the box's valid characters are left alone; any
// other list comes back with its suffix appended.
std::optional<QString> TNumEditSettings::ValidCharsText() const {
    if (!ValidChars)
        return std::nullopt;
    QString text = QString::fromLatin1(ValidChars);
    switch (Suffix) {
    case TSuffix::None:
        break;
    case TSuffix::DecimalSeparator:
        // The separator is appended with no comma before it, so a list that takes a suffix must
        // end in a comma: "0..9," becomes "0..9,." when the separator is '.', and the '.' stands
        // as its own element.
        text += QChar::fromLatin1(TCustomNumEdit::DecimalSeparator);
        break;
    case TSuffix::DecimalSeparatorPercent:
        text += QChar::fromLatin1(TCustomNumEdit::DecimalSeparator);
        // The separator and the percent sign each become an element: "-,0..9," becomes
        // "-,0..9,.,%" when the separator is '.'.
        text += QStringLiteral(",%");
        break;
    case TSuffix::DateSeparator:
        // With DateSeparator '/', the atDate8 list "0..9," becomes "0..9,/".
        text += QChar::fromLatin1(DateSeparator);
        break;
    }
    return text;
}

const TNumEditSettings& DataTypeSettings(TCustomNumEdit::TATODataType DataType) {
    // The rows must stand in TATODataType's order; at() throws std::out_of_range for a value past
    // the fifteen rows rather than reading beyond the table.
    return DataTypeTable.at(static_cast<std::size_t>(DataType));
}

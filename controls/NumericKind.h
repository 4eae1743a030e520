#pragma once

#include <string>
#include <string_view>

#include "controls/CustomNumEdit.h"
#include "controls/NumEditSettings.h"

// Everything a numeric kind of the edit box decides, as one row of the kind table: the settings
// assigning it applies, and how the box treats keys, entry, the value, the display and a leave.
// A new kind is a new row; no step of the box lists kinds of its own.
struct TNumericKind {
    // What is done to a typed character that is in the valid-character set.
    enum class TKeys {
        // Taken as it is, words capitalised; with no set at all every character is taken.
        Words,
        // Taken as it is, words capitalised.
        CapitalisedWords,
        // Taken as it is.
        Plain,
        // One hyphen, always put in front; one full stop; room kept for the decimals.
        Number,
    };
    // When the display form is stripped down to digits, hyphens and the decimal separator.
    enum class TStrip { Never, WhenAsked, OnEntry };
    // Where NumValue comes from.
    enum class TValue {
        // The value last assigned; the text is never read.
        Stored,
        // Read from the text.
        Read,
        // Read from the text, and also read and shown again when a screen assigns the text.
        ReadOnAssign,
    };
    // What the display form is.
    enum class TDisplay {
        Text,       // the text as it is
        Date,       // the entered date, or nothing
        Identifier, // the identifier's digit groups
        Whole,      // the value with no decimals
        Cents,      // the value with two decimals
        Percentage, // the value with two decimals and a percent sign
        Fixed,      // the value with the box's decimals
    };
    // What must hold for the focus to leave the box.
    enum class TLeave { Free, ValidChars, Date, Identifier, Number };

    // An identifier's check on leaving, the message when it fails, and its display form.
    struct TIdentifier {
        bool (*Check)(std::string_view Text);
        const char* Message;
        std::string (*Format)(std::string_view Text);
    };

    TCustomNumEdit::TNumericType Kind;
    TNumEditSettings Settings;
    TKeys Keys;
    TStrip Strip;
    TValue Value;
    // The value is rounded to the box's decimals before it is shown.
    bool Rounds;
    TDisplay Display;
    TLeave Leave;
    // Accepted on leaving besides the valid characters; 0 for none.
    char AlsoValidOnLeave;
    // For the identifier kinds; null for the others.
    const TIdentifier* Identifier;
};

const TNumericKind& NumericKind(TCustomNumEdit::TNumericType Kind);

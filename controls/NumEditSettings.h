#pragma once

#include <optional>

#include "controls/CustomNumEdit.h"

#include <QString>

// What assigning a numeric kind or an ATO data type does to an edit box. An empty setting leaves
// the box as it was. The kinds' settings stand in their rows of the kind table (NumericKind.h).
struct TNumEditSettings {
    // What follows the valid-character text: the separators in force when the setting is applied.
    enum class TSuffix { None, DecimalSeparator, DecimalSeparatorPercent, DateSeparator };

    std::optional<ushort> Decimals;
    std::optional<TCustomNumEdit::TEditAlignment> Alignment;
    std::optional<int> MaxLength;
    const char* ValidChars = nullptr;
    TSuffix Suffix = TSuffix::None;

    // The valid-character text with its suffix; empty when the setting leaves the text alone.
    std::optional<QString> ValidCharsText() const;
};

const TNumEditSettings& DataTypeSettings(TCustomNumEdit::TATODataType DataType);

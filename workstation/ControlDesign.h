#pragma once

#include "controls/CustomNumEdit.h"
#include "workstation/Anchors.h"

#include <QRect>

// The kinds of control a data screen places.
enum class TControlKind {
    Label, // a caption beside a box
    Edit,  // a tax edit box (single line)
    Date,  // the date box with its drop-down calendar
    Memo,  // a multi-line text; its lines are stored with CR LF between them
    Check, // a check box, stored as "Y" or "N"
    Combo, // a fixed list; its text is stored
};

// One control of a data screen, as designed. A screen describes all its controls as a constant
// table of these; the screen base builds them, loads them from the form record when the screen
// is shown, and stores a control's whole group when the focus leaves one of its boxes or a check
// box is clicked.
struct TControlDesign {
    const char* Name; // component name, e.g. "ebSurname"
    TControlKind Kind;
    const char* Group;   // name of the group box it sits in (made with AddGroupBox)
    QRect Place;         // in the group box's designed coordinates
    int TabOrder;        // within the group; -1 for none (labels)
    int Field;           // form field, -1 for none
    const char* Caption; // a label's or check box's text; a box's accessible name
    TCustomNumEdit::TATODataType DataType = TCustomNumEdit::atNone; // edit boxes
    int MaxLength = 0; // typing limit of an edit box; 0 for the data type's own
    TCustomNumEdit::TNumericType NumericType = TCustomNumEdit::ntNone; // edit boxes
    int Anchors = TAnchors::akLeft | TAnchors::akTop;
};

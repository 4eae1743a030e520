#pragma once

#include "workstation/ControlDesign.h"

#include <span>
#include <string_view>
#include <vector>

// The form fields an ELS tag's value is typed into, in the order of the tag's lines: each field
// the tag builder writes, or, for one it computes (a code, digits, one line), the field it
// computes it from. None for a tag the form never writes.
std::vector<int> EnteredFieldsOfTag(std::string_view Tag);

// The items of a screen that hold an ELS tag's value, in the order the Validation screen's jump
// tries them: field by field in EnteredFieldsOfTag order, and the boxes of one field in design
// order (a field has a box on each name layout, only one of which is shown, or a pair of check
// boxes). DesignOf gives an item's design row; a label shows a value but is no place to correct it.
template <class TItem, class TDesignOf>
std::vector<const TItem*> BoxesOfTag(std::string_view Tag, std::span<const TItem> Items,
                                     TDesignOf DesignOf) {
    std::vector<const TItem*> boxes;
    for (int field : EnteredFieldsOfTag(Tag))
        for (const TItem& item : Items) {
            const TControlDesign& design = DesignOf(item);
            if (design.Field == field && design.Kind != TControlKind::Label)
                boxes.push_back(&item);
        }
    return boxes;
}

// The rows of a design table that hold an ELS tag's value, in the order above.
std::vector<const TControlDesign*> BoxesOfTag(std::string_view Tag,
                                              std::span<const TControlDesign> Designs);

#pragma once

#include "engine/store/TagItemList.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Writes the description of a tag from the form's ELS tag table into Description (left empty
// when the table has no entry for the tag).
using TagDescriber = std::function<void(std::string_view Tag, std::string& Description)>;

// Parses ELS tag lines into Items (cleared first). The lines are read as one text with CR LF
// after each line. Raises Exception "Tag file is invalid" when the text does not begin with
// "^", and "Invalid tag value found. Tag is not 3 characters in length" at the end of a line
// whose tag is shorter. A line's value runs on over line breaks (one blank each) up to the next
// "^"; the last item of the text is never emitted, which drops the closing "^ZZZ".
void ParseTagLines(const std::vector<std::string>& Lines, TTagItemList& Items,
                   const TagDescriber& Describe);

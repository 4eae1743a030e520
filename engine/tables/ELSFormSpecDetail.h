#pragma once

#include "engine/tables/ELSDataType.h"

#include <string>
#include <string_view>
#include <vector>

// One tag's entry in a form's ELS tag table.
class TELSFormSpecDetail {
public:
    bool Mandatory = false;          // missing tag is reported as V17
    int Occurs = 0;                  // 2: the very next line of the same tag is checked too
    std::vector<std::string> VEdits; // V-edit codes, in table order
    std::string Description;         // names the tag in validation messages
    std::string FormLabel;           // item label on the paper form; for reference only
    std::string Tag;                 // three upper-case letters, without "^"
    TELSDataType DataType = edtInteger;
    int Length = 0;                 // maximum length; 0 when not given
    std::vector<std::string> Notes; // note codes, in table order

    virtual ~TELSFormSpecDetail() = default;
    virtual void ResetSpec();

    // Fills the entry from the nine texts of a table row. Raises Exception for an unknown
    // data type name.
    void DefineSpec(std::string_view ATag, std::string_view AMandatory, std::string_view ADataType,
                    std::string_view AOccurs, std::string_view ADescription,
                    std::string_view AFormLabel, std::string_view ALength, std::string_view AVEdits,
                    std::string_view ANotes);

    // Converts a type name, in any case, to its type; raises Exception
    // "Unknown ATO data type " + the upper-cased name for any other name.
    static TELSDataType ParseDataType(std::string_view Name);
};

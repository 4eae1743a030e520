/*
 * Converts the nine texts of one tag-table row into a typed entry: flags, numbers, a data type and
 * code lists.
 */
#include "engine/tables/ELSFormSpecDetail.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"

namespace {

// A blank or non-numeric text, such as an empty Occurs, becomes 0.
int integerOrZero(std::string_view text) {
    int value = 0;
    return TryParseInt(text, value) ? value : 0;
}

std::vector<std::string> codeList(std::string_view text) {
    std::vector<std::string> codes;
    // "V35 V1928A" gives the two codes V35 and V1928A, in order.
    SplitAtBlanks(text, [&](std::string_view code) { codes.emplace_back(code); });
    return codes;
}

} // namespace

void TELSFormSpecDetail::ResetSpec() {
    Mandatory = false;
    Occurs = 0;
    Length = 0;
    Description.clear();
    FormLabel.clear();
    Tag.clear();
    DataType = edtInteger;
    VEdits.clear();
    Notes.clear();
}

// Matching the upper-cased name makes "Rstd name text" and "RSTD NAME TEXT" give the same type.
TELSDataType TELSFormSpecDetail::ParseDataType(std::string_view Name) {
    const std::string upper = UpperCase(Name);
    // Depends on the codes running without gaps from edtInteger to edtDate8, so a new type added
    // after edtDate8 needs this bound moved.
    for (int code = edtInteger; code <= edtDate8; ++code) {
        auto type = static_cast<TELSDataType>(code);
        if (ELSDataTypeName(type) == upper)
            return type;
    }
    throw Exception("Unknown ATO data type " + upper);
}

void TELSFormSpecDetail::DefineSpec(std::string_view ATag, std::string_view AMandatory,
                                    std::string_view ADataType, std::string_view AOccurs,
                                    std::string_view ADescription, std::string_view AFormLabel,
                                    std::string_view ALength, std::string_view AVEdits,
                                    std::string_view ANotes) {
    Tag = ATag;
    // Only "Y" or "y" count as mandatory, and any other text, including an empty one, gives false.
    Mandatory = UpperCase(AMandatory) == "Y";
    // If this throws, Tag and Mandatory already hold the new row while the other fields keep their
    // old values.
    DataType = ParseDataType(ADataType);
    Occurs = integerOrZero(AOccurs);
    Description = ADescription;
    FormLabel = AFormLabel;
    Length = integerOrZero(ALength);
    VEdits = codeList(AVEdits);
    Notes = codeList(ANotes);
}

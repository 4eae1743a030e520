/*
 * Resolves a tag to its fields and to its control designs by handing the work to the form file's
 * lookups and to the generic overload of BoxesOfTag.
 */
#include "workstation/TagBoxes.h"

#include "engine/store/CU2004FormFileObject.h"

// Each field of the tag is replaced in place by its SourceField, in the same order.
std::vector<int> EnteredFieldsOfTag(std::string_view Tag) {
    std::vector<int> fields = TCU2004FormFileObject::FieldsOfTag(Tag);
    for (int& field : fields)
        field = TCU2004FormFileObject::SourceField(field);
    return fields;
}

std::vector<const TControlDesign*> BoxesOfTag(std::string_view Tag,
                                              std::span<const TControlDesign> Designs) {
    return BoxesOfTag(Tag, Designs,
                      [](const TControlDesign& Design) -> const TControlDesign& { return Design; });
}

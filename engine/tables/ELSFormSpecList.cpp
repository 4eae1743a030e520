/*
 * Thin forwarders to the tag-indexed table; FindSpec turns the -1 that IndexOfTag gives for an
 * absent tag into a null result.
 */
#include "engine/tables/ELSFormSpecList.h"

void TELSFormSpecList::ClearSpecs() {
    FSpecs.Clear();
}

int TELSFormSpecList::AddSpec(std::unique_ptr<TELSFormSpecDetail> Spec) {
    return FSpecs.Add(std::move(Spec));
}

TELSFormSpecDetail* TELSFormSpecList::NewSpec() {
    return FSpecs.AddNew();
}

const TELSFormSpecDetail* TELSFormSpecList::FindSpec(std::string_view Tag) const {
    const int index = IndexOfTag(Tag);
    return index < 0 ? nullptr : SpecAt(index);
}

#pragma once

#include "engine/tables/ELSFormSpecDetail.h"
#include "engine/tables/TagIndexedList.h"

#include <memory>
#include <string_view>

// A form's ELS tag table: one entry per ELS tag, in the order validation visits them.
// A concrete form fills it in Populate; as a base constructor cannot reach the derived class,
// the concrete list's constructor calls Populate.
class TELSFormSpecList {
public:
    TELSFormSpecList() = default;
    TELSFormSpecList(const TELSFormSpecList&) = delete;
    TELSFormSpecList& operator=(const TELSFormSpecList&) = delete;
    virtual ~TELSFormSpecList() = default;

    virtual void Populate() = 0;
    virtual void ClearSpecs();

    int AddSpec(std::unique_ptr<TELSFormSpecDetail> Spec);
    TELSFormSpecDetail* NewSpec();
    int SpecCount() const { return FSpecs.Count(); }
    // Raises EListError outside 0 .. SpecCount() - 1.
    const TELSFormSpecDetail* SpecAt(int Index) const { return FSpecs.At(Index); }
    // Position of the first entry whose Tag equals Tag exactly (case-sensitive), or -1.
    int IndexOfTag(std::string_view Tag) const { return FSpecs.IndexOfTag(Tag); }
    // That entry, or null.
    const TELSFormSpecDetail* FindSpec(std::string_view Tag) const;

    // What a validation run builds from the table once and keeps: the same identity means the
    // same entries, and holding SharedEntries keeps them unchanged (TagIndexedList).
    const void* EntriesIdentity() const { return FSpecs.EntriesIdentity(); }
    std::shared_ptr<const void> SharedEntries() const { return FSpecs.SharedEntries(); }

protected:
    using SpecTable = TagIndexedList<TELSFormSpecDetail>;

    // Makes this list use the entries of a table built once for the process.
    void ShareSpecs(const SpecTable& Table) { FSpecs.ShareFrom(Table); }

private:
    SpecTable FSpecs;
};

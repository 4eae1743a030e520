#pragma once

#include "base/Exceptions.h"
#include "engine/tables/TagKeyIndex.h"

#include <memory>
#include <string_view>
#include <vector>

// An owned list of entries that have a Tag, with a fast first-match lookup by tag.
//
// The constant tables of the engine are built once per process and then shared: ShareFrom
// makes a list use another list's entries without copying them, and the first change to a
// shared list copies the entries first (copy on write), so no list ever sees another's changes.
// Lookup goes through an index of the regular tags (three upper-case letters, keyed by TagKey) that
// is rebuilt after the list changes; other tags are searched in order. Either way the first entry
// in list order whose Tag equals the text exactly is found.
template <class T> class TagIndexedList {
public:
    int Count() const { return FData ? static_cast<int>(FData->Items.size()) : 0; }

    const T* At(int Index) const {
        if (Index < 0 || Index >= Count())
            throw EListError::outOfBounds(Index);
        return FData->Items[static_cast<std::size_t>(Index)].get();
    }

    int Add(std::unique_ptr<T> Item) {
        Data& data = own();
        data.Items.push_back(std::move(Item));
        data.IndexValid = false;
        return Count() - 1;
    }

    // The new entry may be filled in until the next lookup, which indexes it.
    T* AddNew() {
        auto item = std::make_unique<T>();
        T* result = item.get();
        Add(std::move(item));
        return result;
    }

    void Clear() { FData.reset(); }

    int IndexOfTag(std::string_view Tag) const {
        if (!FData)
            return -1;
        BuildIndex();
        const int key = TagKey(Tag);
        if (key != NoTagKey)
            return FData->Index[static_cast<std::size_t>(key)];
        for (int i : FData->Irregular)
            if (FData->Items[static_cast<std::size_t>(i)]->Tag == Tag)
                return i;
        return -1;
    }

    // Builds the index now rather than at the first lookup. A table built once for the process
    // calls it while it is constructed, so shared data is never written afterwards.
    void BuildIndex() const {
        if (FData && !FData->IndexValid)
            rebuildIndex(*FData);
    }

    // The entries as they are now. Lists that share their entries give the same identity, and a
    // change gives a list a new one. While a holder of SharedEntries keeps them, they stay as they
    // are: a list that changes shared entries copies them first.
    const void* EntriesIdentity() const { return FData.get(); }
    std::shared_ptr<const void> SharedEntries() const {
        BuildIndex();
        return FData;
    }

    void ShareFrom(const TagIndexedList& Other) {
        Other.BuildIndex();
        FData = Other.FData;
    }

private:
    struct Data {
        std::vector<std::unique_ptr<T>> Items;
        std::vector<int> Index;     // first position per regular tag, -1 when absent
        std::vector<int> Irregular; // positions of entries whose tag is not regular
        bool IndexValid = false;
    };

    static void rebuildIndex(Data& data) {
        data.Index.assign(TagKeyCount, -1);
        data.Irregular.clear();
        for (std::size_t i = 0; i < data.Items.size(); ++i) {
            const int key = TagKey(data.Items[i]->Tag);
            if (key == NoTagKey)
                data.Irregular.push_back(static_cast<int>(i));
            else if (data.Index[static_cast<std::size_t>(key)] < 0)
                data.Index[static_cast<std::size_t>(key)] = static_cast<int>(i);
        }
        data.IndexValid = true;
    }

    Data& own() {
        if (!FData) {
            FData = std::make_shared<Data>();
        } else if (FData.use_count() > 1) {
            auto copy = std::make_shared<Data>();
            copy->Items.reserve(FData->Items.size() + 1);
            for (const auto& item : FData->Items)
                copy->Items.push_back(std::make_unique<T>(*item));
            FData = std::move(copy);
        }
        return *FData;
    }

    std::shared_ptr<Data> FData;
};

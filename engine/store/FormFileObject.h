#pragma once

#include "engine/store/BaseFormFileObject.h"
#include "engine/store/PageGroup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The form store: numbered text values, worksheet pages, and the binary form file.
//
// Field numbers 0 to 499 address Fields; 500 and above address the values of CurrentPage
// (value number = field number - 500). Reading beyond the end of either list gives empty text;
// writing beyond it first extends the list with empty values. Negative numbers raise EListError.
//
// File layout, little-endian, no padding: the identification text's bytes; one value record
// (2-byte length, then the bytes) per field, field 0 first; then, per group and page in
// ascending order, a page block (0xFFFF 0xFFFF, group in 1 byte, page in 2 bytes, count in 2
// bytes, then count value records). The number of fields is not stored: values run to the end
// of the file or to the first page marker.
class TFormFileObject : public TBaseFormFileObject {
public:
    using TPage = TPageGroup::TPage;
    using TGroup = TPageGroup;

    static constexpr int FirstPageField = 500;
    static constexpr std::size_t MaxValueLength = 65535;
    // Every value of fields 0 to 499 at the longest length fills 32 MB; a file larger than
    // twice that is no form file, and is refused before it is read.
    static constexpr std::size_t MaxFileSize = 64u << 20;
    // Records are the values (of fields and of pages) and the worksheet page blocks. A CU form
    // has a few hundred and no worksheet comes near a million; a file with more is damaged, and
    // is refused before any record is built: 64 MiB of empty values would otherwise become 33
    // million empty strings, over a gigabyte. The save refuses a form the reader would refuse.
    static constexpr std::size_t MaxRecords = 1'000'000;

    std::vector<std::string> Fields;
    std::vector<std::unique_ptr<TGroup>> Groups; // a null entry is a hole
    TGroup* CurrentGroup = nullptr;
    TPage* CurrentPage = nullptr;

    TFormFileObject() = default;

    void ReadHeader() override;
    void WriteHeader() override;
    bool LoadFromFile() override;
    bool SaveToFile() override;
    virtual void SetField(int FieldNo, std::string Value);
    virtual void CheckField(int FieldNo);
    virtual void UncheckField(int FieldNo);
    virtual void SetFieldFlag(int FieldNo, bool Checked);
    virtual const std::string& GetField(int FieldNo) const;
    virtual bool IsFieldChecked(int FieldNo) const;
    virtual void SelectPage(int Group, int Page);
    virtual void DeletePage(int Group, int Page);
    virtual void ListPages(int Group, std::vector<std::string>& Target);
    virtual int PageCount(int Group);
    virtual void ClearPageSelection();
    virtual int SelectGroup(int Group);

protected:
    // Where a value being written sits, for the message of a range error.
    struct ValuePlace {
        int Group; // -1 for a form field
        int Page;
        int Index;
    };

    void WriteValue(std::string_view Value, const ValuePlace& Place);
    std::string ReadValue();
    bool IsPageMarkerAhead();
    void ReadPageHeader(int& Group, int& Page, int& Count);
    void ReadPage();
    void WritePageHeader(int Group, int Page, int Count);
    void WritePages();
    void FreePages();

private:
    // The open file: the whole content read at once on load, the whole content assembled in
    // memory on save. Only one of them is set, and only inside LoadFromFile or SaveToFile.
    struct ReadCursor {
        std::string_view Data;
        std::size_t Pos = 0;
    };
    ReadCursor* FReadFile = nullptr;
    std::string* FWriteFile = nullptr;
    // The file whose last load failed. What was read of it is kept, but saving that over the
    // file would lose the rest, so SaveToFile refuses this name until a load succeeds.
    std::string FUnreadFileName;

    ReadCursor& readFile();
    std::string& writeFile();
    void readFileContent();
    std::string_view readBytes(std::size_t Count);
    std::uint16_t readWord();
    void writeWord(std::uint16_t Word);
    std::vector<std::string>& valueListFor(int FieldNo, std::size_t& Index);
    void checkRecordCount(std::string_view Data, std::size_t Pos) const;
    void checkSavable(std::size_t HeaderSize) const;
};

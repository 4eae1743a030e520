#include "engine/store/FormFileObject.h"

#include "base/AtomicFile.h"
#include "base/Exceptions.h"
#include "base/TextUtils.h"
#include "base/WholeFile.h"

#include <algorithm>

namespace {

const std::string EmptyValue;
constexpr std::uint16_t PageMarkerWord = 0xFFFF;
constexpr int MaxGroupNumber = 255;
constexpr int MaxWordNumber = 65535;

[[noreturn]] void readBeyondEnd() {
    throw EInOutError("Read beyond end of file");
}

// The little-endian word at Pos; the caller has checked that it is there.
std::uint16_t wordAt(std::string_view Data, std::size_t Pos) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(Data[Pos]) |
                                      static_cast<unsigned char>(Data[Pos + 1]) << 8);
}

// How many whole values follow Pos before a page marker or the end: counted first, so that the
// field list is allocated once rather than grown value by value.
std::size_t countValues(std::string_view Data, std::size_t Pos) {
    std::size_t count = 0;
    while (Data.size() - Pos >= 2) {
        const std::uint16_t length = wordAt(Data, Pos);
        if (length == PageMarkerWord && Data.size() - Pos >= 4 &&
            wordAt(Data, Pos + 2) == PageMarkerWord)
            break;
        if (Data.size() - Pos - 2 < length)
            break;
        Pos += 2 + std::size_t{length};
        ++count;
    }
    return count;
}

// The records after the header (each value, and each page block with its values), counted
// without building any and only as far as Limit + 1. Where the layout breaks off the count
// stops, and the reader reports that damage itself when it gets there.
std::size_t countRecords(std::string_view Data, std::size_t Pos, std::size_t Limit) {
    constexpr std::size_t PageHeaderSize = 9; // marker, group, page, count
    std::size_t count = 0;
    std::size_t pageValuesLeft = 0;
    while (count <= Limit && Data.size() - Pos >= 2) {
        const std::uint16_t length = wordAt(Data, Pos);
        if (pageValuesLeft == 0 && length == PageMarkerWord && Data.size() - Pos >= 4 &&
            wordAt(Data, Pos + 2) == PageMarkerWord) {
            if (Data.size() - Pos < PageHeaderSize)
                break;
            pageValuesLeft = wordAt(Data, Pos + PageHeaderSize - 2);
            Pos += PageHeaderSize;
            ++count;
            continue;
        }
        if (Data.size() - Pos - 2 < length)
            break;
        Pos += 2 + std::size_t{length};
        ++count;
        if (pageValuesLeft > 0)
            --pageValuesLeft;
    }
    return count;
}

std::string recordLimitText() {
    return std::to_string(TFormFileObject::MaxRecords) + " records (values and worksheet pages)";
}

[[noreturn]] void tooLargeToSave(std::size_t Bytes) {
    throw ERangeError(
        "The form would fill " + std::to_string(Bytes) + " bytes; a form file holds at most " +
        std::to_string(TFormFileObject::MaxFileSize) + " bytes, so it could not be read back");
}

void checkIndex(long long Index) {
    if (Index < 0)
        throw EListError::outOfBounds(Index);
}

// Forgets the open file when a load or save ends, however it ends.
template <class File> struct ClosesOnExit {
    File*& file;
    ~ClosesOnExit() { file = nullptr; }
};

std::string describe(int Group, int Page, int Index) {
    if (Group < 0)
        return "Field " + std::to_string(Index);
    return "Value " + std::to_string(Index) + " of worksheet page " + std::to_string(Page) +
           " of group " + std::to_string(Group);
}

} // namespace

// ---- field access --------------------------------------------------------------------------

std::vector<std::string>& TFormFileObject::valueListFor(int FieldNo, std::size_t& Index) {
    checkIndex(FieldNo);
    if (FieldNo < FirstPageField) {
        Index = static_cast<std::size_t>(FieldNo);
        return Fields;
    }
    if (!CurrentPage)
        throw EWorksheetNotDefined();
    Index = static_cast<std::size_t>(FieldNo - FirstPageField);
    return *CurrentPage;
}

void TFormFileObject::SetField(int FieldNo, std::string Value) {
    std::size_t index = 0;
    auto& values = valueListFor(FieldNo, index);
    if (index >= values.size())
        values.resize(index + 1);
    values[index] = std::move(Value);
}

const std::string& TFormFileObject::GetField(int FieldNo) const {
    checkIndex(FieldNo);
    const std::vector<std::string>* values = &Fields;
    std::size_t index = static_cast<std::size_t>(FieldNo);
    if (FieldNo >= FirstPageField) {
        if (!CurrentPage)
            throw EWorksheetNotDefined();
        values = CurrentPage;
        index -= FirstPageField;
    }
    return index < values->size() ? (*values)[index] : EmptyValue;
}

void TFormFileObject::CheckField(int FieldNo) {
    SetField(FieldNo, "Y");
}

void TFormFileObject::UncheckField(int FieldNo) {
    SetField(FieldNo, "N");
}

void TFormFileObject::SetFieldFlag(int FieldNo, bool Checked) {
    SetField(FieldNo, Checked ? "Y" : "N");
}

bool TFormFileObject::IsFieldChecked(int FieldNo) const {
    return GetField(FieldNo) == "Y";
}

// ---- worksheet pages -----------------------------------------------------------------------

int TFormFileObject::SelectGroup(int Group) {
    checkIndex(Group);
    auto index = static_cast<std::size_t>(Group);
    if (Groups.size() <= index)
        Groups.resize(index + 1);
    if (!Groups[index])
        Groups[index] = std::make_unique<TGroup>();
    CurrentGroup = Groups[index].get();
    return Group;
}

void TFormFileObject::SelectPage(int Group, int Page) {
    checkIndex(Page);
    SelectGroup(Group);
    CurrentPage = &CurrentGroup->make(static_cast<std::size_t>(Page));
}

void TFormFileObject::DeletePage(int Group, int Page) {
    checkIndex(Page);
    SelectGroup(Group);
    auto index = static_cast<std::size_t>(Page);
    if (index >= CurrentGroup->size())
        return;
    if (CurrentPage && (*CurrentGroup)[index] == CurrentPage)
        CurrentPage = nullptr;
    CurrentGroup->erase(index);
}

void TFormFileObject::ListPages(int /*Group*/, std::vector<std::string>& Target) {
    Target.clear();
    if (!CurrentGroup)
        return;
    TPage* remembered = CurrentPage;
    // A hole lists as empty text, so positions in Target match page numbers.
    for (std::size_t position = 0; position < CurrentGroup->size(); ++position) {
        const TPage* page = (*CurrentGroup)[position];
        Target.push_back(page && !page->empty() ? page->front() : std::string());
    }
    CurrentPage = remembered;
}

int TFormFileObject::PageCount(int Group) {
    SelectGroup(Group);
    int count = static_cast<int>(CurrentGroup->size());
    CurrentGroup = nullptr;
    return count;
}

void TFormFileObject::ClearPageSelection() {
    CurrentPage = nullptr;
    CurrentGroup = nullptr;
}

void TFormFileObject::FreePages() {
    ClearPageSelection();
    Groups.clear();
}

// ---- reading the open file -----------------------------------------------------------------

TFormFileObject::ReadCursor& TFormFileObject::readFile() {
    if (!FReadFile)
        throw EInOutError("File not open");
    return *FReadFile;
}

std::string_view TFormFileObject::readBytes(std::size_t Count) {
    auto& file = readFile();
    if (file.Data.size() - file.Pos < Count)
        readBeyondEnd();
    auto bytes = file.Data.substr(file.Pos, Count);
    file.Pos += Count;
    return bytes;
}

std::uint16_t TFormFileObject::readWord() {
    return wordAt(readBytes(2), 0);
}

void TFormFileObject::ReadHeader() {
    HeaderRead = std::string(readBytes(Identification.size()));
    if (HeaderRead != Identification)
        HeaderMismatch();
}

std::string TFormFileObject::ReadValue() {
    auto bytes = readBytes(readWord());
    // A value is text: an embedded zero byte ends it.
    return std::string(bytes.substr(0, bytes.find('\0')));
}

bool TFormFileObject::IsPageMarkerAhead() {
    auto& file = readFile();
    const std::size_t remembered = file.Pos;
    bool marker = readWord() == PageMarkerWord && readWord() == PageMarkerWord;
    file.Pos = remembered;
    return marker;
}

void TFormFileObject::ReadPageHeader(int& Group, int& Page, int& Count) {
    readBytes(4); // the page marker
    Group = static_cast<unsigned char>(readBytes(1)[0]);
    Page = readWord();
    Count = readWord();
}

void TFormFileObject::ReadPage() {
    int group = 0, page = 0, count = 0;
    ReadPageHeader(group, page, count);
    // The values are read before the page is touched, so a block cut short changes no page.
    TPage values;
    for (int i = 0; i < count; ++i)
        values.push_back(ReadValue());
    SelectPage(group, page);
    *CurrentPage = std::move(values);
    ClearPageSelection();
}

void TFormFileObject::checkRecordCount(std::string_view Data, std::size_t Pos) const {
    if (countRecords(Data, Pos, MaxRecords) > MaxRecords)
        throw EInOutError("Damaged form file: it holds more than " + recordLimitText() +
                          ", more than any form has");
}

void TFormFileObject::readFileContent() {
    std::string content;
    try {
        content = ReadWholeFile(FileName, MaxFileSize);
    } catch (const EInOutError&) {
        // A form file that is not there gives an empty form. Asking only when the file cannot be
        // read saves every load a look-up of its own.
        if (!FileExists(FileName))
            return;
        throw;
    }
    ReadCursor cursor{content, 0};
    FReadFile = &cursor;
    ClosesOnExit<ReadCursor> close{FReadFile};

    ReadHeader();
    checkRecordCount(cursor.Data, cursor.Pos);
    // The fields run to the first page marker. A form has dozens, so they are read here in one
    // loop rather than through IsPageMarkerAhead and ReadValue, with the same checks and errors.
    const std::string_view data = cursor.Data;
    Fields.reserve(Fields.size() + countValues(data, cursor.Pos));
    while (cursor.Pos < data.size()) {
        const std::size_t left = data.size() - cursor.Pos;
        if (left < 2)
            readBeyondEnd();
        const std::uint16_t length = wordAt(data, cursor.Pos);
        if (length == PageMarkerWord) {
            if (left < 4)
                readBeyondEnd();
            if (wordAt(data, cursor.Pos + 2) == PageMarkerWord) {
                ReadPage();
                continue;
            }
        }
        if (left - 2 < length)
            readBeyondEnd();
        const std::string_view value = data.substr(cursor.Pos + 2, length);
        cursor.Pos += 2 + std::size_t{length};
        // A value is text: an embedded zero byte ends it.
        Fields.emplace_back(value.substr(0, value.find('\0')));
    }
}

bool TFormFileObject::LoadFromFile() {
    RemoveLeftoverTemporary(FileName); // a killed save's copy of client data goes now
    LastError.clear();
    if (TrimBlanks(FileName).empty()) {
        LastError = "No filename selected";
        return false;
    }
    Fields.clear();
    try {
        readFileContent();
    } catch (...) {
        // However the load ends, no worksheet page stays selected, and the file is not
        // saved over with the part that was read.
        ClearPageSelection();
        FUnreadFileName = FileName;
        throw;
    }
    FUnreadFileName.clear();
    return true;
}

// ---- writing -------------------------------------------------------------------------------

std::string& TFormFileObject::writeFile() {
    if (!FWriteFile)
        throw EInOutError("File not open");
    return *FWriteFile;
}

void TFormFileObject::writeWord(std::uint16_t Word) {
    auto& out = writeFile();
    out += static_cast<char>(Word & 0xFF);
    out += static_cast<char>(Word >> 8);
}

void TFormFileObject::WriteHeader() {
    writeFile() += Identification;
}

void TFormFileObject::WriteValue(std::string_view Value, const ValuePlace& Place) {
    if (Value.size() > MaxValueLength)
        throw ERangeError(describe(Place.Group, Place.Page, Place.Index) + " is " +
                          std::to_string(Value.size()) +
                          " bytes long; a form file holds at most 65535 bytes per value");
    // A form field of length 0xFFFF followed by 0xFF 0xFF would read back as a page marker.
    // A page's values are read by its count, with no marker check, so they may hold it.
    if (Place.Group < 0 && Value.size() == MaxValueLength && Value.substr(0, 2) == "\xFF\xFF")
        throw ERangeError(describe(Place.Group, Place.Page, Place.Index) +
                          " is 65535 bytes long and begins with two 0xFF bytes, which a form "
                          "file cannot hold");
    writeWord(static_cast<std::uint16_t>(Value.size()));
    writeFile() += Value;
}

void TFormFileObject::WritePageHeader(int Group, int Page, int Count) {
    if (Group > MaxGroupNumber)
        throw ERangeError("Worksheet group " + std::to_string(Group) +
                          " cannot be saved; a form file holds groups 0 to 255");
    if (Page > MaxWordNumber)
        throw ERangeError("Worksheet page " + std::to_string(Page) + " of group " +
                          std::to_string(Group) +
                          " cannot be saved; a form file holds pages 0 to 65535");
    if (Count > MaxWordNumber)
        throw ERangeError("Worksheet page " + std::to_string(Page) + " of group " +
                          std::to_string(Group) + " has " + std::to_string(Count) +
                          " values; a form file holds at most 65535 per page");
    writeWord(PageMarkerWord);
    writeWord(PageMarkerWord);
    writeFile() += static_cast<char>(Group);
    writeWord(static_cast<std::uint16_t>(Page));
    writeWord(static_cast<std::uint16_t>(Count));
}

void TFormFileObject::WritePages() {
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        if (!Groups[g])
            continue;
        Groups[g]->forEachPage([&](std::size_t p, const TPage& page) {
            const int group = static_cast<int>(g);
            const int number = static_cast<int>(std::min<std::size_t>(p, INT32_MAX));
            WritePageHeader(group, number,
                            static_cast<int>(std::min<std::size_t>(page.size(), INT32_MAX)));
            for (std::size_t v = 0; v < page.size(); ++v)
                WriteValue(page[v], {group, number, static_cast<int>(v)});
        });
    }
}

// Refuses, before anything is assembled, a form that the reader would refuse: one with more
// records than a form file may hold, or whose file would exceed the size the reader accepts.
void TFormFileObject::checkSavable(std::size_t HeaderSize) const {
    std::size_t records = Fields.size();
    std::size_t bytes = HeaderSize;
    const auto addValues = [&bytes](const std::vector<std::string>& Values) {
        // Summing stops past the limit, so that it cannot wrap where size_t has 32 bits.
        for (const std::string& value : Values)
            if (bytes <= MaxFileSize)
                bytes += 2 + std::min(value.size(), MaxFileSize);
    };
    addValues(Fields);
    for (const auto& group : Groups) {
        if (!group)
            continue;
        group->forEachPage([&](std::size_t, const TPage& page) {
            records += 1 + page.size();
            bytes += 9;
            if (records <= MaxRecords)
                addValues(page);
        });
    }
    if (records > MaxRecords)
        throw ERangeError("The form holds " + std::to_string(records) +
                          " records; a form file holds at most " + recordLimitText());
    if (bytes > MaxFileSize)
        tooLargeToSave(bytes);
}

bool TFormFileObject::SaveToFile() {
    LastError.clear();
    if (TrimBlanks(FileName).empty()) {
        LastError = "No filename selected";
        return false;
    }
    if (!FUnreadFileName.empty() && FileName == FUnreadFileName)
        throw EInOutError("The form file \"" + FileName +
                          "\" could not be read completely when it was opened; it is not saved "
                          "over, so nothing in it is lost");
    checkSavable(Identification.size());
    // The file is assembled in memory first, so a value the format cannot hold fails before
    // the form file is touched, and the old file is replaced only by a complete new one.
    std::string content;
    FWriteFile = &content;
    ClosesOnExit<std::string> close{FWriteFile};

    WriteHeader();
    for (std::size_t i = 0; i < Fields.size(); ++i)
        WriteValue(Fields[i], {-1, 0, static_cast<int>(i)});
    if (!Groups.empty())
        WritePages();
    if (content.size() > MaxFileSize) // a header of another length than the identification
        tooLargeToSave(content.size());
    WriteFileAtomically(FileName, content);
    return true;
}

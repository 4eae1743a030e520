/*
 * Exercises the form store's binary file format and its in-memory fields and worksheet pages,
 * through a subclass that counts header mismatches. A file is the identification string, then one
 * record per field (a little-endian 16-bit length followed by the bytes), then page blocks of two
 * 0xFFFF words, a group byte, a page word and a count word, each followed by that many records.
 * Field numbers from 500 up address the selected page, so SelectPage must come before them. The
 * tests also fix the limits on value length, group number, record count and file size, and which
 * failures keep the old file or what was already read.
 */
#include "engine/store/FormFileObject.h"
#include "base/Exceptions.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A form with a short identification, so byte layouts stay readable.
class TestForm : public TFormFileObject {
public:
    TestForm() { Identification = "HDR1"; }
    // Counting the calls lets a test see that a foreign header is reported while loading carries
    // on.
    void HeaderMismatch() override { ++Mismatches; }
    void BuildTagList() override {}
    int Mismatches = 0;
};

// Little-endian 16-bit word: word(0x0102) gives the bytes 0x02, 0x01.
std::string word(unsigned w) {
    return {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}
// A record is its length word and then the bytes, so record("xyz") is 03 00 'x' 'y' 'z' and
// record("") is just two zero bytes.
std::string record(const std::string& value) {
    return word(static_cast<unsigned>(value.size())) + value;
}
// Nine bytes: two 0xFFFF marker words, the group as a single byte, then the page number and the
// count of records that follow.
std::string pageBlock(unsigned group, unsigned page, unsigned count) {
    return word(0xFFFF) + word(0xFFFF) + std::string(1, static_cast<char>(group)) + word(page) +
           word(count);
}

class FormFileObjectTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir.path("1234.FRM");

    // Loading into a fresh form means the result holds only what the file carries, not what the
    // saved form still had in memory.
    std::unique_ptr<TestForm> saveAndReload(TestForm& form) {
        form.FileName = file;
        EXPECT_TRUE(form.SaveToFile());
        auto loaded = std::make_unique<TestForm>();
        loaded->FileName = file;
        EXPECT_TRUE(loaded->LoadFromFile());
        return loaded;
    }
};

TEST_F(FormFileObjectTest, SavesTheByteLayoutOfFieldsAndPages) {
    TestForm form;
    form.FileName = file;
    form.SetField(0, "A");
    form.SetField(2, "xyz");
    form.SelectPage(1, 0); // group 0 stays a hole
    form.SetField(500, "p");
    form.SetField(501, "");
    ASSERT_TRUE(form.SaveToFile());

    // Field 1 was never set but lies below the highest field, so it is written as an empty record.
    // Group 0 has no pages and gets no block, and the empty page value still counts toward the
    // block's count of 2.
    const std::string expected = "HDR1" + record("A") + record("") + record("xyz") +
                                 pageBlock(1, 0, 2) + record("p") + record("");
    EXPECT_EQ(TempDir::readBytes(file), expected);
}

TEST_F(FormFileObjectTest, LoadsAHandBuiltFile) {
    TempDir::writeBytes(file, "HDR1" + record("one") + record("") + record("three") +
                                  pageBlock(0, 1, 1) + record("first of page 1") +
                                  pageBlock(3, 2, 0));
    TestForm form;
    form.FileName = file;
    ASSERT_TRUE(form.LoadFromFile());

    EXPECT_THAT(form.Fields, ElementsAre("one", "", "three"));
    EXPECT_EQ(form.HeaderRead, "HDR1");
    EXPECT_EQ(form.Mismatches, 0);
    // The block for group 3 makes the list four long, and groups 1 and 2, which no block names,
    // stay null holes.
    ASSERT_EQ(form.Groups.size(), 4u);
    EXPECT_EQ(form.Groups[1], nullptr);
    EXPECT_EQ(form.Groups[2], nullptr);
    ASSERT_EQ(form.Groups[0]->size(), 2u);
    // Naming page 1 makes page 0 of the same group a null hole, while page 2 of group 3 with a
    // count of 0 is a real, empty page.
    EXPECT_EQ((*form.Groups[0])[0], nullptr);
    EXPECT_THAT(*(*form.Groups[0])[1], ElementsAre("first of page 1"));
    ASSERT_EQ(form.Groups[3]->size(), 3u);
    EXPECT_THAT(*(*form.Groups[3])[2], IsEmpty());
    EXPECT_EQ(form.CurrentPage, nullptr) << "reading a page leaves no page selected";
}

TEST_F(FormFileObjectTest, EmptyStoreSavesTheHeaderAlone) {
    TestForm form;
    auto loaded = saveAndReload(form);
    EXPECT_EQ(TempDir::readBytes(file), "HDR1");
    EXPECT_THAT(loaded->Fields, IsEmpty());
    EXPECT_THAT(loaded->Groups, IsEmpty());
}

// Fields are written up to the highest one set, so the gap between indexes 0 and 5 comes back as
// empty strings.
TEST_F(FormFileObjectTest, UnsetFieldsBelowTheLastAreSavedEmpty) {
    TestForm form;
    form.SetField(0, "a");
    form.SetField(5, "f");
    auto loaded = saveAndReload(form);
    EXPECT_THAT(loaded->Fields, ElementsAre("a", "", "", "", "", "f"));
}

TEST_F(FormFileObjectTest, ValuesRoundTripExceptAfterAZeroByte) {
    TestForm form;
    form.SetField(1, "line one\r\nline two");
    form.SetField(2, std::string("cut\0here", 8));
    form.SetField(3, std::string("\xE9t\xE9 \x80", 5)); // single-byte text survives as is
    auto loaded = saveAndReload(form);
    EXPECT_EQ(loaded->GetField(1), "line one\r\nline two");
    // The eight bytes of "cut\0here" reload as "cut": the value ends at its zero byte.
    EXPECT_EQ(loaded->GetField(2), "cut");
    EXPECT_EQ(loaded->GetField(3), std::string("\xE9t\xE9 \x80", 5));
}

TEST_F(FormFileObjectTest, ReadingBeyondTheEndGivesEmptyAndWritingExtends) {
    TestForm form;
    // Reading past the end returns an empty string without growing the list, while writing pads
    // the list with empty values up to the index.
    EXPECT_EQ(form.GetField(499), "");
    form.SetField(3, "x");
    EXPECT_THAT(form.Fields, ElementsAre("", "", "", "x"));

    form.SelectPage(0, 0);
    // Field 500 is position 0 of the current page and 503 is position 3, so page 1 grows to four
    // values.
    form.SetField(500, "a");
    form.SetField(501, "b");
    form.SetField(502, "c");
    EXPECT_EQ(form.GetField(1000), "");
    form.SelectPage(0, 1);
    form.SetField(500, "only");
    form.SetField(503, "fourth");
    EXPECT_THAT(*form.CurrentPage, ElementsAre("only", "", "", "fourth"));
}

TEST_F(FormFileObjectTest, WorksheetFieldsNeedASelectedPage) {
    TestForm form;
    // Every field number from 500 up, such as 512, needs a current page and throws otherwise.
    EXPECT_THROW(form.GetField(500), EWorksheetNotDefined);
    try {
        form.SetField(512, "x");
        FAIL() << "no exception";
    } catch (const EWorksheetNotDefined& e) {
        EXPECT_STREQ(e.what(), "Current worksheet page has not been initialised");
        EXPECT_STREQ(e.className(), "EWorksheetNotDefined");
    }
    // SelectGroup sets a current group but no current page, so page fields still throw.
    form.SelectGroup(0); // a group alone is not a page
    EXPECT_THROW(form.GetField(500), EWorksheetNotDefined);
}

TEST_F(FormFileObjectTest, NegativeNumbersRaiseTheListIndexError) {
    TestForm form;
    try {
        form.GetField(-1);
        FAIL() << "no exception";
    } catch (const EListError& e) {
        // The message carries the index, and no call that throws lets Fields grow.
        EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
    }
    EXPECT_THROW(form.SetField(-7, "x"), EListError);
    EXPECT_THROW(form.CheckField(-1), EListError);
    EXPECT_THROW(form.SelectGroup(-1), EListError);
    EXPECT_THROW(form.SelectPage(0, -1), EListError);
    EXPECT_THROW(form.DeletePage(0, -1), EListError);
    EXPECT_THROW(form.PageCount(-2), EListError);
    EXPECT_THAT(form.Fields, IsEmpty());
}

TEST_F(FormFileObjectTest, OnlyAnUpperCaseYIsChecked) {
    TestForm form;
    // SetFieldFlag stores "Y" for true and "N" for false.
    form.SetFieldFlag(10, true);
    EXPECT_TRUE(form.IsFieldChecked(10));
    form.SetFieldFlag(10, false);
    EXPECT_EQ(form.GetField(10), "N");
    form.CheckField(11);
    EXPECT_EQ(form.GetField(11), "Y");
    form.UncheckField(11);
    EXPECT_FALSE(form.IsFieldChecked(11));
    // The check compares the whole value with an upper-case "Y", so case, extra text and leading
    // spaces all count as unchecked.
    for (const char* value : {"y", "", "Yes", " Y", "1"}) {
        form.SetField(12, value);
        EXPECT_FALSE(form.IsFieldChecked(12)) << '"' << value << '"';
    }
}

TEST_F(FormFileObjectTest, ABlankFileNameFailsWithoutTouchingTheStore) {
    TestForm form;
    form.SetField(0, "kept");
    // A name that is empty or only whitespace makes both calls return false and set LastError,
    // without throwing and without changing the store.
    for (const char* name : {"", "   ", "\t"}) {
        form.FileName = name;
        EXPECT_FALSE(form.LoadFromFile());
        EXPECT_EQ(form.LastError, "No filename selected");
        EXPECT_FALSE(form.SaveToFile());
        EXPECT_EQ(form.LastError, "No filename selected");
    }
    EXPECT_EQ(form.GetField(0), "kept");
}

TEST_F(FormFileObjectTest, AMissingFileLoadsAsAnEmptyFormButKeepsPages) {
    TestForm form;
    form.SetField(0, "old");
    form.SelectPage(0, 0);
    form.SetField(500, "page");
    form.ClearPageSelection();
    form.LastError = "stale";
    form.FileName = dir.path("missing.FRM");
    // A missing file is not an error: LastError is cleared and Fields emptied, but pages already
    // in memory stay, so group 0 still counts one page.
    EXPECT_TRUE(form.LoadFromFile());
    EXPECT_EQ(form.LastError, "");
    EXPECT_THAT(form.Fields, IsEmpty());
    EXPECT_EQ(form.PageCount(0), 1);
}

TEST_F(FormFileObjectTest, LoadingReplacesFieldsAndOnlyThePagesTheFileHolds) {
    TempDir::writeBytes(file, "HDR1" + record("new") + pageBlock(0, 1, 1) + record("from file"));
    TestForm form;
    form.SetField(0, "old 0");
    form.SetField(1, "old 1");
    form.SelectPage(0, 0);
    form.SetField(500, "kept page");
    form.SelectPage(0, 1);
    form.SetField(500, "replaced");
    form.SetField(501, "dropped with its page");
    form.FileName = file;
    ASSERT_TRUE(form.LoadFromFile());

    EXPECT_THAT(form.Fields, ElementsAre("new"));
    // Page 0 is not in the file and keeps its value.
    EXPECT_THAT(*(*form.Groups[0])[0], ElementsAre("kept page"));
    // Page 1 is in the file and is replaced whole, so its second value goes.
    EXPECT_THAT(*(*form.Groups[0])[1], ElementsAre("from file"));
}

TEST_F(FormFileObjectTest, AForeignHeaderIsReportedAndLoadingGoesOn) {
    TempDir::writeBytes(file, "XXXX" + record("value"));
    TestForm form;
    form.FileName = file;
    ASSERT_TRUE(form.LoadFromFile());
    // HeaderMismatch runs once, HeaderRead keeps the foreign bytes, and the field records after
    // them still load.
    EXPECT_EQ(form.Mismatches, 1);
    EXPECT_EQ(form.HeaderRead, "XXXX");
    EXPECT_THAT(form.Fields, ElementsAre("value"));
}

TEST_F(FormFileObjectTest, TruncatedFilesRaiseAnInputOutputErrorAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> fieldsRead;
    };
    const Case cases[] = {
        {"shorter than the header", "HD", {}},
        {"inside a length", "HDR1" + record("a") + "\x05", {"a"}},
        {"inside a value", "HDR1" + record("a") + word(5) + "ab", {"a"}},
        {"inside a page header",
         "HDR1" + record("a") + word(0xFFFF) + word(0xFFFF) + "\x01",
         {"a"}},
        {"inside a page's values", "HDR1" + record("a") + pageBlock(0, 0, 2) + record("v"), {"a"}},
        {"a lone marker half", "HDR1" + record("a") + word(0xFFFF), {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir::writeBytes(file, c.bytes);
        TestForm form;
        form.FileName = file;
        try {
            form.LoadFromFile();
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& e) {
            EXPECT_STREQ(e.what(), "Read beyond end of file");
        }
        // Records read before the cut stay in Fields even though the load throws.
        EXPECT_EQ(form.Fields, c.fieldsRead);
    }
}

TEST_F(FormFileObjectTest, AFolderCannotBeLoaded) {
    TestForm form;
    // The path of the folder itself is refused with an input/output error.
    form.FileName = dir.path("");
    EXPECT_THROW(form.LoadFromFile(), EInOutError);
}

TEST_F(FormFileObjectTest, AValueTooLongForTheFormatFailsTheSaveAndKeepsTheOldFile) {
    TestForm form;
    form.FileName = file;
    form.SetField(0, "original");
    ASSERT_TRUE(form.SaveToFile());
    const std::string before = TempDir::readBytes(file);

    // This value is 65535 bytes long, so its length word is 0xFFFF, and its first two bytes are
    // 0xFF 0xFF; the record would start with the two marker words and read back as a page block.
    const std::string markerLike = "\xFF\xFF" + std::string(65533, 'x');
    // 65536 bytes does not fit a 16-bit length.
    const std::vector<std::string> unrepresentable = {std::string(65536, 'x'), markerLike};
    for (const std::string& value : unrepresentable) {
        form.SetField(1, value);
        EXPECT_THROW(form.SaveToFile(), ERangeError);
        // Each refused save throws ERangeError and leaves the earlier bytes on disk.
        EXPECT_EQ(TempDir::readBytes(file), before);
    }
    form.SetField(1, "");
    form.SelectPage(0, 0);
    // Page values obey the same 65535-byte length limit as fields.
    form.SetField(500, std::string(70000, 'p'));
    EXPECT_THROW(form.SaveToFile(), ERangeError);
    EXPECT_EQ(TempDir::readBytes(file), before);
    // The folder holds only the form file, so no temporary file is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(FormFileObjectTest, TheLongestValuesRoundTrip) {
    TestForm form;
    form.SetField(0, std::string(65535, 'x'));
    // A length word of 0xFFFF followed by 0xFF and then 'y' is not two marker words, so this field
    // is representable.
    form.SetField(1, "\xFF" + std::string(65534, 'y')); // one 0xFF byte is no marker
    auto loaded = saveAndReload(form);
    EXPECT_EQ(loaded->GetField(0), form.GetField(0));
    EXPECT_EQ(loaded->GetField(1), form.GetField(1));
}

// A page's values are read by count, never taken for a page marker, so a page value that
// begins like one loads, and must save back.
TEST_F(FormFileObjectTest, APageValueThatBeginsLikeAMarkerLoadsAndSavesBack) {
    const std::string markerLike = "\xFF\xFF" + std::string(65533, 'x');
    // The page block's count of 1 tells the reader to take the next record as a value whatever its
    // bytes.
    TempDir::writeBytes(file, "HDR1" + record("a") + pageBlock(0, 0, 1) + record(markerLike));
    TestForm form;
    form.FileName = file;
    ASSERT_TRUE(form.LoadFromFile());
    auto loaded = saveAndReload(form);
    loaded->SelectPage(0, 0);
    EXPECT_EQ(loaded->GetField(500), markerLike);
    EXPECT_EQ(loaded->GetField(0), "a");
}

TEST_F(FormFileObjectTest, GroupNumbersAbove255CannotBeSaved) {
    TestForm form;
    form.FileName = file;
    // The group is written as one byte, so 256 cannot be saved, and no file is created.
    form.SelectPage(256, 0);
    EXPECT_THROW(form.SaveToFile(), ERangeError);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FormFileObjectTest, SavingWhereNoFileCanBeCreatedRaisesAnInputOutputError) {
    TestForm form;
    form.FileName = dir.path("no such folder/1234.FRM");
    EXPECT_THROW(form.SaveToFile(), EInOutError);
}

TEST_F(FormFileObjectTest, SavingKeepsPermissionsAndReplacesTheTargetOfALink) {
    TestForm form;
    form.FileName = file;
    ASSERT_TRUE(form.SaveToFile());
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string link = dir.path("link.FRM");
    std::filesystem::create_symlink(file, link);

    form.FileName = link;
    form.SetField(0, "through the link");
    // Saving through the link writes to its target, keeps the link a link and keeps the target's
    // 0640 mode.
    ASSERT_TRUE(form.SaveToFile());

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(TempDir::readBytes(file), "HDR1" + record("through the link"));
}

TEST_F(FormFileObjectTest, APageOfAHighGroupCreatesHolesAndSavesOnlyItsBlock) {
    const std::string bytes = "HDR1" + pageBlock(2, 0, 1) + record("g2");
    TempDir::writeBytes(file, bytes);
    TestForm form;
    form.FileName = file;
    ASSERT_TRUE(form.LoadFromFile());
    // A page in group 2 makes groups 0 and 1 null holes.
    ASSERT_EQ(form.Groups.size(), 3u);
    EXPECT_EQ(form.Groups[0], nullptr);
    EXPECT_EQ(form.Groups[1], nullptr);

    form.FileName = dir.path("copy.FRM");
    ASSERT_TRUE(form.SaveToFile());
    // Holes write no blocks, so saving reproduces the loaded bytes.
    EXPECT_EQ(TempDir::readBytes(form.FileName), bytes);
}

TEST_F(FormFileObjectTest, PagesAreSelectedCountedListedAndDeleted) {
    TestForm form;
    // PageCount creates groups up to the one asked for (five entries for group 4) without
    // selecting any of them.
    EXPECT_EQ(form.PageCount(4), 0) << "counting creates the group";
    EXPECT_EQ(form.CurrentGroup, nullptr);
    EXPECT_EQ(form.Groups.size(), 5u);

    for (int page : {0, 1, 3}) {
        form.SelectPage(4, page);
        form.SetField(500, "page " + std::to_string(page));
    }
    // Pages 0, 1 and 3 make four positions, with page 2 a hole.
    EXPECT_EQ(form.PageCount(4), 4);

    std::vector<std::string> listed{"stale"};
    form.SelectPage(4, 1);
    TFormFileObject::TPage* selected = form.CurrentPage;
    // ListPages replaces what the list held, gives each page's value at field 500, and an empty
    // string for a hole.
    form.ListPages(4, listed);
    EXPECT_THAT(listed, ElementsAre("page 0", "page 1", "", "page 3"));
    EXPECT_EQ(form.CurrentPage, selected) << "the selection is restored";

    // Deleting the selected page clears the page selection.
    form.DeletePage(4, 1);
    EXPECT_EQ(form.CurrentPage, nullptr) << "the deleted page was current";
    form.ListPages(4, listed);
    EXPECT_THAT(listed, ElementsAre("page 0", "", "page 3"));
    form.DeletePage(4, 9); // beyond the end: nothing happens
    EXPECT_EQ(form.PageCount(4), 3);

    // ListPages needs a current group, so after the selection is cleared it leaves the list empty.
    form.ClearPageSelection();
    form.ListPages(4, listed);
    EXPECT_THAT(listed, IsEmpty()) << "no current group lists nothing";
}

TEST_F(FormFileObjectTest, AFailedLoadLeavesNoPageSelectedAndNoHalfReadPage) {
    // Page 0 is whole; the block of page 1 announces two values and ends after one.
    TempDir::writeBytes(file, "HDR1" + record("a") + pageBlock(0, 0, 1) + record("whole") +
                                  pageBlock(0, 1, 2) + record("half"));
    TestForm form;
    // The selection made before the load goes too, so a page field written afterwards throws.
    form.SelectPage(3, 0); // a selection from before the load goes too
    form.FileName = file;
    EXPECT_THROW(form.LoadFromFile(), EInOutError);

    EXPECT_EQ(form.CurrentPage, nullptr);
    EXPECT_EQ(form.CurrentGroup, nullptr);
    EXPECT_THROW(form.SetField(500, "x"), EWorksheetNotDefined);
    EXPECT_THAT(form.Fields, ElementsAre("a"));
    // Page 1 announced two values and held one, so it is not created; page 0, read whole before
    // it, stays.
    EXPECT_EQ(form.PageCount(0), 1) << "the page cut short is not made";
    form.SelectPage(0, 0);
    EXPECT_THAT(*form.CurrentPage, ElementsAre("whole"));
}

TEST_F(FormFileObjectTest, AFileThatFailedToLoadIsNeverSavedOver) {
    const std::string damaged = "HDR1" + record("kept") + record("lost") + word(9) + "cut";
    TempDir::writeBytes(file, damaged);
    TestForm form;
    form.FileName = file;
    EXPECT_THROW(form.LoadFromFile(), EInOutError);
    // Fields read before the failure stay in memory, which is why saving over the same file is
    // refused.
    EXPECT_THAT(form.Fields, ElementsAre("kept", "lost")) << "what was read stays readable";

    form.SetField(3, "new");
    try {
        form.SaveToFile();
        ADD_FAILURE() << "saved over a file that was not read completely";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The form file \"" + file +
                      "\" could not be read completely when it was opened; it is not saved "
                      "over, so nothing in it is lost");
    }
    // The refused save leaves the damaged bytes exactly as they were.
    EXPECT_EQ(TempDir::readBytes(file), damaged);

    form.FileName = dir.path("copy.FRM"); // another name may be written
    // The refusal applies only to the file that failed to load; another name is written.
    EXPECT_TRUE(form.SaveToFile());
    form.FileName = file;
    TempDir::writeBytes(file, "HDR1" + record("repaired"));
    ASSERT_TRUE(form.LoadFromFile());
    EXPECT_TRUE(form.SaveToFile()) << "a successful load lifts the refusal";
}

TEST_F(FormFileObjectTest, WhatCannotBeAFormFileIsRefusedUnread) {
    const std::string fifo = dir.path("fifo.FRM");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.path("huge.FRM");
    TempDir::writeBytes(huge, "HDR1");
    // truncate makes the file one byte over MaxFileSize without writing its content.
    ASSERT_EQ(::truncate(huge.c_str(), TFormFileObject::MaxFileSize + 1), 0); // sparse

    // FIFOs, devices and folders are refused as not regular files, and a file over MaxFileSize by
    // its size, before any byte is read.
    const std::pair<std::string, std::string> refused[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.path(""), "not a regular file"},
        {huge, "67108865 bytes is more than a form file holds (at most 67108864)"},
    };
    for (const auto& [path, reason] : refused) {
        SCOPED_TRACE(path);
        TestForm form;
        form.FileName = path;
        try {
            form.LoadFromFile();
            ADD_FAILURE() << "loaded";
        } catch (const EInOutError& e) {
            // The size in the message is MaxFileSize + 1 and the limit is MaxFileSize.
            EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + path + "\": " + reason);
        }
    }
}

TEST_F(FormFileObjectTest, PagesTakeMemoryByWhatTheFileHolds) {
    // 256 page blocks, each naming the last page of its group: 2.3 KB on disk.
    std::string bytes = "HDR1";
    // Each block names page 65535 of its group with no values: 256 blocks of 9 bytes after the
    // 4-byte header make a 2308-byte file.
    for (unsigned group = 0; group < 256; ++group)
        bytes += pageBlock(group, 65535, 0);
    TempDir::writeBytes(file, bytes);

    TestForm form;
    form.FileName = file;
    const std::size_t before = BytesAllocated();
    ASSERT_TRUE(form.LoadFromFile());
    const std::size_t used = BytesAllocated() - before;
    // Each group gets 65536 positions, yet loading stays under 100 KB, so the holes below the
    // named page take little memory.
    EXPECT_LT(used, 100u * 1024) << "bytes allocated to load a file of " << bytes.size();

    EXPECT_EQ(form.PageCount(255), 65536) << "the positions below the page are holes";
    form.SelectGroup(255);
    EXPECT_EQ((*form.CurrentGroup)[65534], nullptr);
    ASSERT_NE((*form.CurrentGroup)[65535], nullptr);
    form.FileName = dir.path("copy.FRM");
    ASSERT_TRUE(form.SaveToFile());
    // Saving writes only the named pages, giving back the same 2308 bytes.
    EXPECT_EQ(TempDir::readBytes(form.FileName), bytes);
}

TEST_F(FormFileObjectTest, AFileOfMoreRecordsThanAFormHoldsIsRefusedBeforeTheyAreBuilt) {
    constexpr std::size_t limit = TFormFileObject::MaxRecords;
    // Records are counted as values, page blocks and page values alike.
    const std::string emptyValues(2 * limit, '\0');
    const std::string fullPage = pageBlock(1, 0, 65535) + std::string(2 * 65535, '\0');
    std::string pages;
    // Pages 0 to 15 qualify (15 * 65536 = 983040 is at most the limit), and each block plus 65535
    // values is 65536 records, 1048576 in all.
    for (unsigned page = 0; page * 65536 <= limit; ++page)
        pages += pageBlock(1, page, 65535) + std::string(2 * 65535, '\0');
    std::string pageBlocks;
    for (std::size_t page = 0; page <= limit / 2; ++page)
        pageBlocks += pageBlock(static_cast<unsigned>(page >> 16), page & 0xFFFF, 0);
    const std::pair<const char*, std::string> damaged[] = {
        {"one empty value too many", "HDR1" + emptyValues + record("")},
        {"fields, then pages of empty values", "HDR1" + emptyValues.substr(64) + fullPage},
        {"pages of empty values", "HDR1" + pages},
        {"empty page blocks after fields", "HDR1" + emptyValues.substr(limit) + pageBlocks},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        TempDir::writeBytes(file, bytes);
        TestForm form;
        form.FileName = file;
        const std::size_t before = BytesAllocated();
        try {
            form.LoadFromFile();
            ADD_FAILURE() << "loaded";
        } catch (const EInOutError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Damaged form file: it holds more than 1000000 records (values and "
                      "worksheet pages), more than any form has");
        }
        // Memory stays under the file's size plus 64 KB, and Fields stays empty, so the count is
        // checked before any record is stored.
        EXPECT_LT(BytesAllocated() - before, bytes.size() + 64 * 1024)
            << "nothing but the file's content was allocated";
        EXPECT_THAT(form.Fields, IsEmpty());
    }

    // Exactly limit empty values still load.
    TempDir::writeBytes(file, "HDR1" + emptyValues);
    TestForm atTheLimit;
    atTheLimit.FileName = file;
    ASSERT_TRUE(atTheLimit.LoadFromFile());
    EXPECT_EQ(atTheLimit.Fields.size(), limit);
}

TEST_F(FormFileObjectTest, AFormTheReaderWouldRefuseIsNotSaved) {
    TestForm original;
    original.FileName = file;
    original.SetField(0, "original");
    ASSERT_TRUE(original.SaveToFile());
    const std::string before = TempDir::readBytes(file);

    TestForm tooManyFields;
    tooManyFields.Fields.resize(TFormFileObject::MaxRecords + 1);
    TestForm tooManyPageRecords;
    // 999999 fields plus one page block and one page value is one more than MaxRecords.
    tooManyPageRecords.Fields.resize(999'999);
    tooManyPageRecords.SelectPage(3, 7);
    tooManyPageRecords.SetField(500, "x"); // the page's block and value are one record too many
    // 1024 values of 65535 bytes, with their lengths, are just over the read limit.
    TestForm tooLarge;
    // Each value takes 65537 bytes with its length word: 1024 of them plus the 4-byte header make
    // 67109892 bytes, 1028 over MaxFileSize.
    tooLarge.Fields.assign(1024, std::string(65535, 'v'));
    const std::pair<const char*, TestForm*> refused[] = {
        {"too many fields", &tooManyFields},
        {"too many page records", &tooManyPageRecords},
        {"larger than the reader accepts", &tooLarge},
    };
    for (const auto& [what, form] : refused) {
        SCOPED_TRACE(what);
        form->FileName = file;
        // The saver throws ERangeError for each form the reader would refuse and keeps the old
        // file.
        EXPECT_THROW(form->SaveToFile(), ERangeError);
        EXPECT_EQ(TempDir::readBytes(file), before);
    }

    // 65535 - 64507 = 1028, so the last value shrinks by exactly the overshoot.
    tooLarge.Fields.back().resize(64507); // the file exactly at the read limit
    auto loaded = saveAndReload(tooLarge);
    EXPECT_EQ(std::filesystem::file_size(file), TFormFileObject::MaxFileSize);
    EXPECT_EQ(loaded->Fields.size(), 1024u);
}

TEST_F(FormFileObjectTest, DeletingAPageRenumbersTheOnesAfterIt) {
    TestForm form;
    for (int page : {0, 2, 5}) {
        form.SelectPage(1, page);
        form.SetField(500, "page " + std::to_string(page));
    }
    // Position 1 was a hole; removing it moves page 2 to position 1 and page 5 to position 4.
    form.DeletePage(1, 1); // a hole goes, the pages after it move down
    std::vector<std::string> listed;
    // ListPages lists only the current group, so the group is selected before each listing.
    form.SelectGroup(1);
    form.ListPages(1, listed);
    EXPECT_THAT(listed, ElementsAre("page 0", "page 2", "", "", "page 5"));
    // Position 4 now holds page 5, so its page goes and the list shortens to four.
    form.DeletePage(1, 4); // the last position goes with its page
    form.SelectGroup(1);
    form.ListPages(1, listed);
    EXPECT_THAT(listed, ElementsAre("page 0", "page 2", "", ""));
}

} // namespace

/*
 * Drives the host library's exports through the fixture's `tx` object: txDoCommand result codes,
 * field reads and writes with and without an open form, damaged files, validation and the ELS
 * file, error lists, flag, number and text conversions, running out of memory, and the exported
 * symbol set. Messages the library shows go through `catchMessage` into the global `messages`,
 * which SetUp empties before each test. Most checks read the last error straight after a call,
 * since each call replaces it. Tests that exhaust memory do so in a forked child, which sends its
 * findings back through a pipe, so the limit and any damage stay out of the test process.
 */
#include "tests/hostlib/HostFixture.h"
#include "tests/support/MemoryLimit.h"

#include "engine/store/CU2004FormFileObject.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The process's address space in bytes, read without allocating.
rlim_t addressSpaceInUse() {
    // The fixed stack buffer and plain open/read keep the measurement itself from allocating; any
    // failure gives 0, which leaves the later limit at only 16 MiB.
    char text[128] = {};
    const int fd = ::open("/proc/self/statm", O_RDONLY);
    if (fd < 0)
        return 0;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    // strtoul stops at the first space, so only the first number of /proc/self/statm (the total
    // size in pages) counts: 2500 pages of 4096 bytes give 10240000.
    return n > 0 ? std::strtoul(text, nullptr, 10) * ::sysconf(_SC_PAGESIZE) : 0;
}

// Under an address-space limit a little above what the process uses, takes every block the
// allocator can still hand out so that the next allocation of any size fails, and gives it all
// back at the end. Large blocks first, then every small size one by one: freed small blocks are
// kept per size and handed out only for that size. The blocks are chained through their own
// first bytes, so holding them takes no memory of its own.
class MemoryExhaustion {
public:
    MemoryExhaustion() {
        // 16 << 20 is 16777216 bytes of room above current use; only the soft limit drops and the
        // hard limit stays, so the destructor may raise it back.
        const rlim_t limit = addressSpaceInUse() + (rlim_t(16) << 20);
        rlimit limited{limit, FOldLimit.rlim_max};
        ::setrlimit(RLIMIT_AS, &limited);
        // Takes 1 MiB, 256 KiB, 64 KiB, 16 KiB and 4 KiB blocks; the loop ends before 1 KiB. The
        // next loop then walks 2048, 2040 and so on down to the pointer size, since each block
        // must hold the chain pointer.
        for (std::size_t size = std::size_t(1) << 20; size > 2048; size /= 4)
            take(size);
        for (std::size_t size = 2048; size >= sizeof(void*); size -= 8)
            take(size);
    }
    // Frees the chain first and restores the old limit after, reading each block's next pointer
    // before freeing it, since freeing the block loses that pointer.
    ~MemoryExhaustion() {
        while (FBlocks) {
            void* next = *static_cast<void**>(FBlocks);
            std::free(FBlocks);
            FBlocks = next;
        }
        ::setrlimit(RLIMIT_AS, &FOldLimit);
    }
    MemoryExhaustion(const MemoryExhaustion&) = delete;
    MemoryExhaustion& operator=(const MemoryExhaustion&) = delete;

private:
    // Pushes blocks of one size onto the front of the chain until malloc returns null for that
    // size.
    void take(std::size_t Size) {
        while (void* block = std::malloc(Size)) {
            *static_cast<void**>(block) = FBlocks;
            FBlocks = block;
        }
    }

    // Member initialisers run before the constructor body, so this captures the limit before the
    // constructor lowers it.
    rlimit FOldLimit = [] {
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        return limit;
    }();
    // Head of the chain through the blocks' first bytes; null when nothing is held.
    void* FBlocks = nullptr;
};

// Global because the message handler is a plain function pointer with no context to carry a list.
std::vector<std::pair<std::string, std::string>> messages;

void catchMessage(const char* text, const char* caption) {
    messages.emplace_back(text, caption);
}

class HostLibraryTest : public HostFixture {
protected:
    // The handler is installed and the list cleared after the fixture's own setup, so each test
    // sees only its own messages.
    void SetUp() override {
        HostFixture::SetUp();
        tx.txSetMessageHandler(catchMessage);
        messages.clear();
    }
    // The open must return 0; a failed assertion here ends only this helper, not the calling test.
    void open(const std::string& path) { ASSERT_EQ(tx.txDoCommand(TX_OPEN, path.c_str(), 0), 0); }
};

// With no form open, each export must return its failure value and record the same error. The
// setters return nothing worth checking, so their lambdas use the comma operator to give true and
// only the error is checked.
TEST_F(HostLibraryTest, EveryFieldExportNeedsAnOpenForm) {
    char text[64] = "untouched";
    char* buffer = text;
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"GetFieldPCharStr",
         [&] {
             return tx.GetFieldPCharStr(3) == nullptr;
         }},
        {"GetFieldPCharAll",
         [&] {
             return tx.GetFieldPCharAll(3) == nullptr;
         }},
        {"GetFieldVBString",
         [&] {
             return tx.GetFieldVBString(3, &buffer) == 0;
         }},
        {"GetFieldNum",
         [&] {
             return tx.GetFieldNum(3) == 0;
         }},
        {"GetFieldVal",
         [&] {
             return tx.GetFieldVal(3, 0) == 0;
         }},
        {"IsNULL",
         [&] {
             return tx.IsNULL(3) == 0;
         }},
        {"FieldChecked",
         [&] {
             return tx.FieldChecked(3) == 0;
         }},
        {"GetFieldVBChecked",
         [&] {
             return tx.GetFieldVBChecked(3) == 0;
         }},
        {"SetFieldStr",
         [&] {
             return tx.SetFieldStr(3, nullptr, 0), true;
         }},
        {"SetFieldPCharStr",
         [&] {
             return tx.SetFieldPCharStr(3, "x"), true;
         }},
        {"SetFieldNum",
         [&] {
             return tx.SetFieldNum(3, 1, 0), true;
         }},
        {"SetFieldVal",
         [&] {
             return tx.SetFieldVal(3, 1.5, 0), true;
         }},
        {"SetFieldChecked",
         [&] {
             return tx.SetFieldChecked(3), true;
         }},
        {"SetFieldUnchecked",
         [&] {
             return tx.SetFieldUnchecked(3), true;
         }},
        {"SetFieldCheckedEx",
         [&] {
             return tx.SetFieldCheckedEx(3, 1), true;
         }},
        {"GetVBVErrorLst",
         [&] {
             return tx.GetVBVErrorLst(&buffer) == 0;
         }},
        {"txGetField",
         [&] {
             return tx.txGetField(3, text, sizeof text) == 0;
         }},
        {"txGetErrorList",
         [&] {
             return tx.txGetErrorList(text, sizeof text) == 0;
         }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_TRUE(call()) << name << " returned its success value";
        EXPECT_EQ(tx.lastError(), "EDataFileNotInit: Form object has not been created") << name;
    }
    // `buffer` points at `text` and the other reads write into `text`, so any export that wrote
    // into a caller's buffer would have changed it.
    EXPECT_STREQ(text, "untouched");
}

// With nothing open, validate, ELS and save all give TX_HOST_OR_NO_FORM while close still gives
// TX_DONE; command numbers 0, -1, 6 and 7 are unknown even with a file name.
TEST_F(HostLibraryTest, CommandsGiveTheirResultCodes) {
    EXPECT_EQ(tx.txDoCommand(TX_OPEN, nullptr, 0), TX_NULL_FILE_NAME);
    for (int command : {TX_VALIDATE, TX_VALIDATE_AND_WRITE_ELS, TX_SAVE})
        EXPECT_EQ(tx.txDoCommand(command, nullptr, 0), TX_HOST_OR_NO_FORM) << command;
    EXPECT_EQ(tx.txDoCommand(TX_CLOSE, nullptr, 0), TX_DONE);
    for (int command : {0, -1, 6, 7})
        EXPECT_EQ(tx.txDoCommand(command, form.c_str(), 0), TX_UNKNOWN_COMMAND) << command;
    EXPECT_EQ(tx.lastError(), "") << "a result code is no error";
}

// Opening a file that does not exist yet gives an empty form, which is why field 3 starts out
// NULL.
TEST_F(HostLibraryTest, AFormIsOpenedWrittenSavedAndReadBack) {
    open(form); // no such file yet: an empty form
    EXPECT_EQ(tx.IsNULL(3), 1);
    tx.SetFieldPCharStr(3, "72234561");
    tx.SetFieldChecked(27);
    EXPECT_EQ(tx.txDoCommand(TX_SAVE, nullptr, 0), TX_DONE);
    EXPECT_EQ(tx.txDoCommand(TX_CLOSE, nullptr, 0), TX_DONE);
    // After close every field read fails, so the string read gives null.
    EXPECT_EQ(tx.GetFieldPCharStr(3), nullptr) << "closed";

    open(form);
    EXPECT_EQ(field(3), "72234561");
    EXPECT_EQ(tx.FieldChecked(27), 1);
    TCU2004FormFileObject check; // the workstation reads the same file
    check.FileName = form;
    ASSERT_TRUE(check.LoadFromFile());
    EXPECT_EQ(check.HeaderRead, check.Identification);
    EXPECT_EQ(check.GetField(3), "72234561");
}

// A file without the expected identification still opens and loads its fields, but the open
// reports TX_NOT_A_CU_FORM instead of TX_DONE.
TEST_F(HostLibraryTest, AFileOfAnotherFormTypeOpensWithItsOwnCode) {
    TempDir::writeBytes(form, std::string(50, '#') + std::string("\x03\x00", 2) + "abc");
    EXPECT_EQ(tx.txDoCommand(TX_OPEN, form.c_str(), 0), TX_NOT_A_CU_FORM);
    EXPECT_EQ(field(0), "abc") << "the form is open all the same";
}

// The open fails on the cut field, yet the fields read before the cut stay in the form.
TEST_F(HostLibraryTest, ADamagedFileFailsCommandOneAndKeepsWhatWasRead) {
    const std::string header(TCU2004FormFileObject::IdentificationText);
    TempDir::writeBytes(form, header + std::string("\x02\x00", 2) + "ok" +
                                  std::string("\x09\x00", 2) + "cut");
    EXPECT_EQ(tx.txDoCommand(TX_OPEN, form.c_str(), 0), TX_FAILED);
    EXPECT_EQ(tx.lastError(), "EInOutError: Read beyond end of file");
    EXPECT_EQ(field(0), "ok");
}

// The cut leaves the page unset, so a write to field 500 fails with the worksheet error and a read
// of it gives null, while field 0 read before the cut still answers.
TEST_F(HostLibraryTest, AFileCutInsideAPageLeavesNoPageToWriteInto) {
    const std::string header(TCU2004FormFileObject::IdentificationText);
    TempDir::writeBytes(form, header + std::string("\x02\x00", 2) + "ok" +
                                  std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x02\x00", 9) +
                                  std::string("\x01\x00", 2) + "v");
    EXPECT_EQ(tx.txDoCommand(TX_OPEN, form.c_str(), 0), TX_FAILED);
    tx.SetFieldPCharStr(500, "into a page");
    EXPECT_EQ(tx.lastError(),
              "EWorksheetNotDefined: Current worksheet page has not been initialised");
    EXPECT_EQ(tx.GetFieldPCharAll(500), nullptr);
    EXPECT_EQ(field(0), "ok");
}

// A save after a failed open is refused and the file keeps its bytes exactly; the form in memory
// keeps both the fields read and the one set afterwards.
TEST_F(HostLibraryTest, ASaveAfterAFailedOpenLeavesTheFileAsItWas) {
    const std::string header(TCU2004FormFileObject::IdentificationText);
    const std::string damaged = header + std::string("\x02\x00", 2) + "ok" +
                                std::string("\x04\x00", 2) + "rest" + std::string("\x09\x00", 2) +
                                "cut";
    TempDir::writeBytes(form, damaged);
    EXPECT_EQ(tx.txDoCommand(TX_OPEN, form.c_str(), 0), TX_FAILED);
    tx.SetFieldPCharStr(3, "72234561");

    EXPECT_EQ(tx.txDoCommand(TX_SAVE, nullptr, 0), TX_FAILED);
    EXPECT_THAT(tx.lastError(), StartsWith("EInOutError: The form file \"" + form +
                                           "\" could not be read completely"));
    EXPECT_EQ(TempDir::readBytes(form), damaged);
    EXPECT_EQ(field(1), "rest") << "what was read stays readable";
    EXPECT_EQ(field(3), "72234561");
}

// Blanks and tabs count as no file name. Any open, even one that fails on its name, closes the
// form that was open without saving it, so field 7 reads back as "<null>".
TEST_F(HostLibraryTest, ABlankFileNameIsNoFileName) {
    // Run in the test's own folder, so anything written to the current folder would show.
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(dir.path(""));
    for (const char* blank : {"", "   ", " \t "}) {
        SCOPED_TRACE(std::string("\"") + blank + "\"");
        // Starts each round with nothing open, whatever the last round left.
        tx.txDoCommand(TX_CLOSE, nullptr, 0);
        EXPECT_EQ(tx.txDoCommand(TX_OPEN, blank, 0), TX_NULL_FILE_NAME);
        EXPECT_EQ(tx.txDoCommand(TX_SAVE, nullptr, 0), TX_HOST_OR_NO_FORM) << "nothing is open";
        EXPECT_EQ(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, nullptr, 0), TX_HOST_OR_NO_FORM);

        open(form); // an open form is closed, unsaved, as any open closes it
        tx.SetFieldPCharStr(7, "Citizen");
        EXPECT_EQ(tx.txDoCommand(TX_OPEN, blank, 0), TX_NULL_FILE_NAME);
        EXPECT_EQ(field(7), "<null>");
        EXPECT_EQ(tx.txDoCommand(TX_SAVE, nullptr, 0), TX_HOST_OR_NO_FORM);
    }
    // The old folder comes back before the check, so later tests do not run inside the temporary
    // folder.
    std::filesystem::current_path(oldFolder);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")), {}), 0)
        << "nothing was written under a blank name";
}

// A valid form validates and writes its ELS file. Field 12 then gets a value that fails
// validation: both commands give TX_VEDIT_ERRORS, the earlier ELS file stays as it was, and
// validation still rewrites field 13 to the digits without blanks.
TEST_F(HostLibraryTest, ValidationAndTheELSFile) {
    open(form);
    fillValidForm();
    const std::string els = dir.path("1234.ELS");
    EXPECT_EQ(tx.txDoCommand(TX_VALIDATE, nullptr, 0), TX_DONE);
    EXPECT_EQ(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, nullptr, 0), TX_DONE);
    const std::string written = TempDir::readBytes(els);
    EXPECT_THAT(written, StartsWith("^AWRCU\r\n^ABB2004\r\n^AAE72234561\r\n^BFHY\r\n"));
    EXPECT_THAT(written, ::testing::EndsWith("^AWBNGUY0042\r\n^ZZZ\r\n"));

    tx.SetFieldPCharStr(12, "123 456 783");
    EXPECT_EQ(tx.txDoCommand(TX_VALIDATE, nullptr, 0), TX_VEDIT_ERRORS);
    EXPECT_EQ(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, nullptr, 0), TX_VEDIT_ERRORS);
    EXPECT_EQ(TempDir::readBytes(els), written) << "the older file stays";
    EXPECT_EQ(field(13), "123456783") << "validation rewrites the derived fields";
}

// A folder in the ELS file's place makes the write fail; the single entry left is that folder, so
// no partial or temporary file remains beside it.
TEST_F(HostLibraryTest, AnELSFileThatCannotBeWrittenFailsWithoutLeftovers) {
    std::filesystem::create_directory(dir.path("1234.ELS"));
    open(form);
    fillValidForm();
    EXPECT_EQ(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, nullptr, 0), TX_FAILED);
    EXPECT_THAT(tx.lastError(), StartsWith("EInOutError: Cannot write file"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")), {}), 1);
}

// Every error line ends in "\r\n"; the V41B line ends in "\r\r\n". There are 12 + 1 + 2 = 15 line
// feeds, and the length returned equals strlen of the text.
TEST_F(HostLibraryTest, TheErrorListHoldsEveryLineWithCarriageReturnAndLineFeed) {
    open(form);
    fillValidForm();
    char text[4096];
    char* buffer = text;
    EXPECT_EQ(tx.GetVBVErrorLst(&buffer), 0);
    EXPECT_STREQ(text, "");

    tx.SetFieldPCharStr(27, "N"); // no request at all, and an odd sex code
    tx.SetFieldPCharStr(18, "X");
    const int32_t length = tx.GetVBVErrorLst(&buffer);
    EXPECT_THAT(std::string(text),
                StartsWith("V1924A - V1924A - Type of change must be present\r\n"));
    EXPECT_EQ(length, static_cast<int32_t>(std::strlen(text)));
    EXPECT_THAT(std::string(text), HasSubstr("V35 - V35 - Invalid code provided (Sex code)\r\n"));
    EXPECT_THAT(std::string(text), HasSubstr("V41B - V41B - Title does not match sex code\r\r\n"));
    EXPECT_EQ(std::count(text, text + length, '\n'), 12 + 1 + 2)
        << "twelve V1924A, one V35, two V41B";

    char small[16];
    // A 16-byte buffer gets the first 15 characters and a terminating zero, while the return value
    // is still the full length.
    EXPECT_EQ(tx.txGetErrorList(small, sizeof small), length);
    EXPECT_STREQ(small, std::string(text, 15).c_str());
    EXPECT_EQ(tx.GetVBVErrorLst(nullptr), 0);
    EXPECT_EQ(tx.lastError(), "Exception: No buffer given");
}

// Only the exact text "Y" counts as checked; the VB form returns -1 for checked and 0 otherwise.
TEST_F(HostLibraryTest, FlagsReadAndWriteAsTheHostExpects) {
    open(form);
    const std::pair<const char*, int> values[] = {
        {"Y", 1}, {"N", 0}, {"", 0}, {"y", 0}, {"YES", 0}};
    for (auto [value, checked] : values) {
        tx.SetFieldPCharStr(30, value);
        EXPECT_EQ(tx.FieldChecked(30), checked) << value;
        EXPECT_EQ(tx.GetFieldVBChecked(30), checked ? -1 : 0) << value;
    }
    // Going by these cases, only a nonzero lowest byte sets "Y": 256 has a zero low byte and gives
    // "N", while 0x1FF has 0xFF and gives "Y".
    const std::pair<int32_t, const char*> slots[] = {
        {-1, "Y"}, {1, "Y"}, {256, "N"}, {0, "N"}, {0x1FF, "Y"}};
    for (auto [slot, stored] : slots) {
        tx.SetFieldCheckedEx(31, slot);
        EXPECT_EQ(field(31), stored) << slot;
    }
    tx.SetFieldChecked(32);
    EXPECT_EQ(field(32), "Y");
    tx.SetFieldUnchecked(32);
    EXPECT_EQ(field(32), "N");
}

// Integers allow leading blanks but no trailing ones, and any value above 2147483647 or any text
// with a point or "$" reads as 0. Reals allow blanks on both sides and a leading point, but no
// comma; written numbers carry no needless ".0".
TEST_F(HostLibraryTest, NumbersUseAPointAndNoGrouping) {
    open(form);
    const std::pair<const char*, int32_t> integers[] = {
        {"42", 42},        {" 42", 42}, {"-7", -7}, {"+7", 7},
        {"12abc", 0},      {"42 ", 0},  {"", 0},    {"2147483647", 2147483647},
        {"2147483648", 0}, {"1.5", 0},  {"$1F", 0}};
    for (auto [value, number] : integers) {
        tx.SetFieldPCharStr(40, value);
        EXPECT_EQ(tx.GetFieldNum(40), number) << '"' << value << '"';
    }
    const std::pair<const char*, double> reals[] = {
        {"1234.5", 1234.5}, {" 2.5e3 ", 2500}, {"-0.25", -0.25}, {"1,5", 0},
        {"abc", 0},         {".5", 0.5},       {"1e", 0},        {"", 0}};
    for (auto [value, number] : reals) {
        tx.SetFieldPCharStr(40, value);
        EXPECT_DOUBLE_EQ(tx.GetFieldVal(40, 0), number) << '"' << value << '"';
    }
    tx.SetFieldNum(40, -5, 0);
    EXPECT_EQ(field(40), "-5");
    tx.SetFieldVal(40, 1234.5, 0);
    EXPECT_EQ(field(40), "1234.5");
    tx.SetFieldVal(40, 3, 0);
    EXPECT_EQ(field(40), "3");
}

// Texts are bounded on reading: 70000 characters come back as 255 through the short string read
// and 65535 through the full one.
TEST_F(HostLibraryTest, TextsAreCopiedAndBounded) {
    open(form);
    const std::string longValue(70000, 'x');
    tx.SetFieldPCharStr(20, longValue.c_str());
    EXPECT_EQ(std::strlen(tx.GetFieldPCharStr(20)), 255u);
    EXPECT_EQ(std::strlen(tx.GetFieldPCharAll(20)), 65535u);

    // A counted text: its length in the four bytes before the first character, no zero needed.
    std::vector<char> counted(4 + 5 + 1, '\0');
    const int32_t count = 3;
    std::memcpy(counted.data(), &count, 4);
    std::memcpy(counted.data() + 4, "abcde", 5);
    // The length 3 in the four bytes before the pointer wins over the five characters that follow,
    // so only "abc" is stored.
    tx.SetFieldStr(21, counted.data() + 4, 0);
    EXPECT_EQ(field(21), "abc");
    // A null counted text stores an empty text, whereas a null plain string at 525 leaves the
    // field NULL.
    tx.SetFieldStr(21, nullptr, 0);
    EXPECT_EQ(field(21), "");
    tx.SetFieldPCharStr(22, nullptr);
    EXPECT_EQ(tx.IsNULL(22), 1);

    tx.SetFieldPCharStr(23, "Harbour Traders");
    char text[64];
    char* buffer = text;
    EXPECT_EQ(tx.GetFieldVBString(23, &buffer), 15);
    EXPECT_STREQ(text, "Harbour Traders");
    char small[8];
    // An 8-byte buffer takes seven characters and a zero, yet the full length 15 is returned,
    // which is why a null buffer works as a length query.
    EXPECT_EQ(tx.txGetField(23, small, sizeof small), 15);
    EXPECT_STREQ(small, "Harbour");
    EXPECT_EQ(tx.txGetField(23, nullptr, 0), 15) << "a length query";
    EXPECT_EQ(tx.IsNULL(400), 1) << "beyond the last field";
}

// A negative index gives EListError naming that index, and an index past every page gives the
// worksheet error. The next good call clears the last error, so the last-error read then returns
// 0.
TEST_F(HostLibraryTest, BadFieldNumbersFailWithTheirError) {
    open(form);
    EXPECT_EQ(tx.GetFieldPCharStr(-1), nullptr);
    EXPECT_EQ(tx.lastError(), "EListError: List index out of bounds (-1)");
    tx.SetFieldPCharStr(-3, "x");
    EXPECT_EQ(tx.lastError(), "EListError: List index out of bounds (-3)");
    EXPECT_EQ(tx.GetFieldNum(500), 0);
    EXPECT_EQ(tx.lastError(),
              "EWorksheetNotDefined: Current worksheet page has not been initialised");
    EXPECT_EQ(tx.IsNULL(3), 1);
    EXPECT_EQ(tx.lastError(), "") << "a good call clears the last error";
    char text[8];
    EXPECT_EQ(tx.txGetLastError(text, sizeof text), 0);
}

// What a forked child saw of one export called with no memory left.
struct OutOfMemoryOutcome {
    bool FailureValue = false; // the export returned its failure value
    char LastError[64] = {};   // txGetLastError right after, still without memory
    char Later[64] = {};       // the last error of a failing call once memory is back
};

// Each call runs in its own forked child with memory exhausted: it must return its failure value
// and still record the out-of-memory error. Once the exhaustion scope ends, a second failing call
// must record its own error, which shows the library works on. The children work on copies of the
// form, so the parent's field 7 must keep its value.
TEST_F(HostLibraryTest, RunningOutOfMemoryIsReportedAndTheHostLivesOn) {
    if (!MemoryCanBeLimited)
        GTEST_SKIP() << "no address-space limit under the sanitizer";
    open(form);
    fillValidForm();
    const std::string longValue(4096, 'x');
    char text[8192];
    char* buffer = text;
    // Each call needs memory for its work, and then recording its error needs memory too.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"SetFieldPCharStr",
         [&] {
             tx.SetFieldPCharStr(7, longValue.c_str());
             return true;
         }},
        {"GetFieldPCharAll beyond any page",
         [&] {
             return tx.GetFieldPCharAll(100000) == nullptr;
         }},
        {"txDoCommand validate",
         [&] {
             return tx.txDoCommand(TX_VALIDATE, nullptr, 0) == TX_FAILED;
         }},
        {"GetVBVErrorLst",
         [&] {
             return tx.GetVBVErrorLst(&buffer) == 0;
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::alarm(20);
            OutOfMemoryOutcome outcome;
            {
                // The scope frees every held block and restores the limit before the later call,
                // so that call runs with memory again.
                MemoryExhaustion exhaustion;
                outcome.FailureValue = call();
                tx.txGetLastError(outcome.LastError, sizeof outcome.LastError);
            }
            tx.GetFieldPCharStr(-1);
            tx.txGetLastError(outcome.Later, sizeof outcome.Later);
            // The outcome is plain data and goes over the pipe as raw bytes; _exit skips the exit
            // handlers and buffered output copied from the parent.
            const bool written = ::write(pipeFds[1], &outcome, sizeof outcome) == sizeof outcome;
            ::_exit(written ? 0 : 1);
        }
        ::close(pipeFds[1]);
        OutOfMemoryOutcome outcome;
        // A child that died before writing closes its end with nothing sent, so the read returns 0
        // and counts as a failure.
        const bool read = ::read(pipeFds[0], &outcome, sizeof outcome) == sizeof outcome;
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || !read) {
            ADD_FAILURE() << "the call ended the process (signal " << WTERMSIG(status) << ")";
            continue;
        }
        EXPECT_TRUE(outcome.FailureValue);
        EXPECT_STREQ(outcome.LastError, "EOutOfMemory: Out of memory");
        EXPECT_STREQ(outcome.Later, "EListError: List index out of bounds (-1)");
    }
    EXPECT_EQ(field(7), "Nguyen") << "the children's calls left this process's form alone";
}

// The call returns the buffer it was given and writes exactly its first eight bytes, leaving the
// last four '#' untouched.
TEST_F(HostLibraryTest, TheRequiredHostVersionFillsExactlyEightBytes) {
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(tx.GetRequiredCentralVersion(buffer), buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("\x07"
                                                              "1.4.2.0####",
                                                              12));
}

// Both list calls are refused with a message through the handler, captioned "Error", even with no
// form open.
TEST_F(HostLibraryTest, UnsupportedListCallsTellTheUser) {
    tx.GetFieldVBLst(0, 0);
    tx.SetFieldVBLst(0, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].first, "This form type does not support the GetFieldVBLst call");
    EXPECT_EQ(messages[1].first, "This form type does not support the SetFieldVBLst call");
    EXPECT_EQ(messages[0].second, "Error");
}

// The interface function resolves through dlsym while an internal C++ function's symbol does not,
// so only the interface is exported.
TEST_F(HostLibraryTest, OnlyTheInterfaceIsExported) {
    EXPECT_NE(dlsym(tx.Handle, "txDoCommand"), nullptr);
    EXPECT_EQ(dlsym(tx.Handle, "_Z12RemoveSpacesSt17basic_string_viewIcSt11char_traitsIcEE"),
              nullptr);
}

} // namespace

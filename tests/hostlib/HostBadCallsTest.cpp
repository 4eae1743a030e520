// The library called wrongly, as a careless host calls it, through dlopen: every bad call returns
// the failure value or result code the header gives it, records the error a host can read (or
// none, for a result code), and leaves the process and the open form as they were.

#include "tests/hostlib/HostFixture.h"

#include "engine/store/CU2004FormFileObject.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

using ::testing::StartsWith;

namespace {

// Installed for every test, so messages the library raises during bad calls go nowhere.
void ignoreMessage(const char*, const char*) {}

class HostBadCallsTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Runs after the base SetUp has closed any form left open.
        tx.txSetMessageHandler(ignoreMessage);
    }
    // Opens the fixture's not-yet-existing form path, which gives TX_DONE. Field 7 is then set to
    // a known name, so later checks can prove the form was left unchanged.
    void openWithName() {
        ASSERT_EQ(tx.txDoCommand(TX_OPEN, form.c_str(), 0), TX_DONE);
        tx.SetFieldPCharStr(7, "Nguyen");
    }
};

// One field export called with a field number; true when it returned its failure value.
struct FieldCall {
    const char* Name;
    // For setters, which return nothing, Call always returns true, and the test relies only on the
    // recorded error.
    std::function<bool(HostApi&, int32_t)> Call;
};

std::vector<FieldCall> fieldCalls() {
    // Static storage lets the capture-less lambdas write through these buffers.
    static char text[64];
    static char* buffer = text;
    return {
        {"GetFieldPCharStr",
         [](HostApi& tx, int32_t n) {
             // The text getters signal failure with a null pointer.
             return !tx.GetFieldPCharStr(n);
         }},
        {"GetFieldPCharAll",
         [](HostApi& tx, int32_t n) {
             return !tx.GetFieldPCharAll(n);
         }},
        {"GetFieldVBString",
         [](HostApi& tx, int32_t n) {
             // Passes a real buffer pointer, so only the field number can cause the failure.
             return tx.GetFieldVBString(n, &buffer) == 0;
         }},
        {"GetFieldNum",
         [](HostApi& tx, int32_t n) {
             return tx.GetFieldNum(n) == 0;
         }},
        {"GetFieldVal",
         [](HostApi& tx, int32_t n) {
             return tx.GetFieldVal(n, 0) == 0;
         }},
        {"IsNULL",
         [](HostApi& tx, int32_t n) {
             return tx.IsNULL(n) == 0;
         }},
        {"FieldChecked",
         [](HostApi& tx, int32_t n) {
             return tx.FieldChecked(n) == 0;
         }},
        {"GetFieldVBChecked",
         [](HostApi& tx, int32_t n) {
             return tx.GetFieldVBChecked(n) == 0;
         }},
        {"txGetField",
         [](HostApi& tx, int32_t n) {
             return tx.txGetField(n, text, sizeof text) == 0;
         }},
        {"SetFieldPCharStr",
         [](HostApi& tx, int32_t n) {
             // The comma operator makes the call and then yields true.
             return tx.SetFieldPCharStr(n, "x"), true;
         }},
        {"SetFieldStr",
         [](HostApi& tx, int32_t n) {
             return tx.SetFieldStr(n, nullptr, 0), true;
         }},
        {"SetFieldNum",
         [](HostApi& tx, int32_t n) {
             return tx.SetFieldNum(n, 5, 0), true;
         }},
        {"SetFieldVal",
         [](HostApi& tx, int32_t n) {
             return tx.SetFieldVal(n, 2.5, 0), true;
         }},
        {"SetFieldChecked",
         [](HostApi& tx, int32_t n) {
             return tx.SetFieldChecked(n), true;
         }},
        {"SetFieldUnchecked",
         [](HostApi& tx, int32_t n) {
             return tx.SetFieldUnchecked(n), true;
         }},
        {"SetFieldCheckedEx",
         [](HostApi& tx, int32_t n) {
             return tx.SetFieldCheckedEx(n, 1), true;
         }},
    };
}

TEST_F(HostBadCallsTest, FieldNumbersOutsideTheFormFailWithTheirError) {
    openWithName();
    // Negative numbers fail as a list index that names the number. Numbers of 500 and above fail
    // because no page holds them. So the two ranges record different errors.
    const std::string pageError =
        "EWorksheetNotDefined: Current worksheet page has not been initialised";
    const std::vector<std::pair<int32_t, std::string>> numbers = {
        {-1, "EListError: List index out of bounds (-1)"},
        {-77, "EListError: List index out of bounds (-77)"},
        {INT32_MIN, "EListError: List index out of bounds (-2147483648)"},
        {500, pageError},
        {65536, pageError},
        {INT32_MAX, pageError},
    };
    for (const auto& [number, error] : numbers)
        for (const FieldCall& call : fieldCalls()) {
            SCOPED_TRACE(std::string(call.Name) + "(" + std::to_string(number) + ")");
            // Each call's own error replaces the previous one, so every iteration checks a fresh
            // error.
            EXPECT_TRUE(call.Call(tx, number)) << "returned its success value";
            EXPECT_EQ(tx.lastError(), error);
        }
    EXPECT_EQ(field(7), "Nguyen") << "the form is as it was";
    // The successful read on the line above cleared the last error.
    EXPECT_EQ(tx.lastError(), "");
}

TEST_F(HostBadCallsTest, CallsAfterCloseFindNoForm) {
    openWithName();
    ASSERT_EQ(tx.txDoCommand(TX_CLOSE, nullptr, 0), TX_DONE);
    // A second close finds no form and still gives TX_DONE.
    EXPECT_EQ(tx.txDoCommand(TX_CLOSE, nullptr, 0), TX_DONE) << "closing twice is harmless";
    for (int32_t command : {TX_VALIDATE, TX_VALIDATE_AND_WRITE_ELS, TX_SAVE})
        EXPECT_EQ(tx.txDoCommand(command, form.c_str(), 0), TX_HOST_OR_NO_FORM) << command;
    for (const FieldCall& call : fieldCalls()) {
        SCOPED_TRACE(call.Name);
        EXPECT_TRUE(call.Call(tx, 7));
        // With no form, every field export fails with this same error, whatever the field number.
        EXPECT_EQ(tx.lastError(), "EDataFileNotInit: Form object has not been created");
    }
    char text[16];
    // txGetErrorList also fails, with 0 and the same error.
    EXPECT_EQ(tx.txGetErrorList(text, sizeof text), 0);
    EXPECT_EQ(tx.lastError(), "EDataFileNotInit: Form object has not been created");
    // The form was never saved before the close, so no file appears.
    EXPECT_FALSE(std::filesystem::exists(form)) << "nothing was saved after the close";
}

// A host that ignores the result of a blank open and goes on must find no form to write into:
// the previous client's form is closed, unsaved, as any open closes it.
TEST_F(HostBadCallsTest, ABlankNameClosesTheOpenFormAndOpensNothing) {
    // A name of spaces only counts as blank, just like the empty string.
    for (const char* blank : {"", "   "}) {
        SCOPED_TRACE(std::string("name \"") + blank + "\"");
        // Each iteration reopens a form, because the blank open before it closed the last one.
        openWithName();
        // Unlike a null name, which keeps the open form, a blank one closes it.
        EXPECT_EQ(tx.txDoCommand(TX_OPEN, blank, 0), TX_NULL_FILE_NAME);
        EXPECT_EQ(tx.lastError(), "") << "a result code is no error";
        for (int32_t command : {TX_VALIDATE, TX_VALIDATE_AND_WRITE_ELS, TX_SAVE})
            EXPECT_EQ(tx.txDoCommand(command, nullptr, 0), TX_HOST_OR_NO_FORM) << command;
        for (const FieldCall& call : fieldCalls()) {
            SCOPED_TRACE(call.Name);
            EXPECT_TRUE(call.Call(tx, 7));
            EXPECT_EQ(tx.lastError(), "EDataFileNotInit: Form object has not been created");
        }
        EXPECT_FALSE(std::filesystem::exists(form)) << "the closed form was not saved";
    }
}

// What a form cut short left in memory is not the client's form: it is neither judged nor
// lodged, and the next complete open works as always.
TEST_F(HostBadCallsTest, AFormThatDidNotLoadIsNeitherValidatedNorWrittenAsELS) {
    ASSERT_EQ(tx.txDoCommand(TX_OPEN, form.c_str(), 0), TX_DONE);
    // Builds a complete, valid form file to cut from.
    fillValidForm();
    ASSERT_EQ(tx.txDoCommand(TX_SAVE, nullptr, 0), TX_DONE);
    tx.txDoCommand(TX_CLOSE, nullptr, 0);
    const std::string whole = TempDir::readBytes(form);
    const std::string cut = dir.path("cut.FRM");
    TempDir::writeBytes(cut, whole.substr(0, whole.size() - 1)); // the last length cut in half
    const std::string els = dir.path("cut.ELS");

    ASSERT_EQ(tx.txDoCommand(TX_OPEN, cut.c_str(), 0), TX_FAILED);
    // A failed open still leaves open the fields read before the end of the file.
    EXPECT_EQ(field(7), "Nguyen") << "what was read is open";
    for (int32_t command : {TX_VALIDATE, TX_VALIDATE_AND_WRITE_ELS}) {
        SCOPED_TRACE(command);
        // Both commands refuse the partly read form and name its file in the error.
        EXPECT_EQ(tx.txDoCommand(command, nullptr, 0), TX_FAILED);
        EXPECT_THAT(tx.lastError(), StartsWith("EInOutError: The form file \"" + cut +
                                               "\" could not be read completely"));
    }
    // The ELS takes the form's path with its extension changed, so its absence shows nothing was
    // written.
    EXPECT_FALSE(std::filesystem::exists(els));

    ASSERT_EQ(tx.txDoCommand(TX_OPEN, form.c_str(), 0), TX_DONE);
    // A complete open clears the cut-short state, and writing goes through.
    EXPECT_EQ(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, nullptr, 0), TX_DONE) << tx.lastError();
    EXPECT_TRUE(std::filesystem::exists(dir.path("1234.ELS")));
}

TEST_F(HostBadCallsTest, UnknownCommandsGiveTheirCode) {
    // Zero, negatives, values just past and far beyond the handled ones, and both 32-bit limits.
    for (int32_t command : {0, -1, 6, 99, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(tx.txDoCommand(command, form.c_str(), 0), TX_UNKNOWN_COMMAND) << command;
        EXPECT_EQ(tx.lastError(), "") << "a result code is no error";
    }
}

// A call given a null pointer, and what it must do with it.
struct NullCall {
    const char* Name;
    // The Error field is compared exactly, and an empty string means no error.
    std::function<bool(HostApi&)> Call; // true when the call gave its defined result
    const char* Error;                  // the last error afterwards
};

TEST_F(HostBadCallsTest, NullPointersGiveTheirDefinedResults) {
    openWithName();
    char* noBuffer = nullptr;
    const std::vector<NullCall> calls = {
        {"GetFieldVBString without a pointer",
         [](HostApi& tx) { return tx.GetFieldVBString(7, nullptr) == 0; },
         "Exception: No buffer given"},
        {"GetFieldVBString with a null buffer",
         [&](HostApi& tx) { return tx.GetFieldVBString(7, &noBuffer) == 0; },
         "Exception: No buffer given"},
        {"GetVBVErrorLst without a pointer",
         [](HostApi& tx) { return tx.GetVBVErrorLst(nullptr) == 0; }, "Exception: No buffer given"},
        {"GetVBVErrorLst with a null buffer",
         [&](HostApi& tx) { return tx.GetVBVErrorLst(&noBuffer) == 0; },
         "Exception: No buffer given"},
        {"txGetField with room but no buffer",
         [](HostApi& tx) { return tx.txGetField(7, nullptr, 16) == 0; },
         "Exception: No buffer given"},
        {"txGetErrorList with room but no buffer",
         [](HostApi& tx) { return tx.txGetErrorList(nullptr, 16) == 0; },
         "Exception: No buffer given"},
        {"GetRequiredCentralVersion",
         [](HostApi& tx) { return tx.GetRequiredCentralVersion(nullptr) == nullptr; },
         "Exception: No buffer given"},
        // Null is allowed here, with a meaning of its own.
        {"txGetField asking the length",
         [](HostApi& tx) { return tx.txGetField(7, nullptr, 0) == 6; }, ""},
        {"txDoCommand open without a name",
         [](HostApi& tx) { return tx.txDoCommand(TX_OPEN, nullptr, 0) == TX_NULL_FILE_NAME; }, ""},
        {"txSetMessageHandler", [](HostApi& tx) { return tx.txSetMessageHandler(nullptr), true; },
         ""},
    };
    // Calls that succeed clear the error left by an earlier failing call.
    for (const NullCall& call : calls) {
        SCOPED_TRACE(call.Name);
        EXPECT_TRUE(call.Call(tx));
        EXPECT_EQ(tx.lastError(), call.Error);
    }
    // A null name gives TX_NULL_FILE_NAME but, unlike a blank name, closes nothing.
    EXPECT_EQ(field(7), "Nguyen") << "open without a name keeps the open form";

    // A bad field number leaves an error for the next two checks.
    tx.txGetField(-1, nullptr, 0); // leaves an error to read
    // With no buffer, txGetLastError copies nothing, returns 0 and keeps the error recorded.
    EXPECT_EQ(tx.txGetLastError(nullptr, 64), 0) << "no buffer to copy the error to";
    EXPECT_EQ(tx.lastError(), "EListError: List index out of bounds (-1)") << "still there";

    // A null text stores empty text, for both kinds of text.
    tx.SetFieldPCharStr(7, nullptr);
    // IsNULL reports 1 for a field whose text is empty.
    EXPECT_EQ(tx.IsNULL(7), 1);
    tx.SetFieldPCharStr(8, "Linh");
    // The counted-text setter also treats null as empty text.
    tx.SetFieldStr(8, nullptr, 0);
    EXPECT_EQ(tx.IsNULL(8), 1);
    EXPECT_EQ(tx.lastError(), "");
}

TEST_F(HostBadCallsTest, SizesOfZeroOrLessCopyNothingAndGiveTheLength) {
    openWithName();
    tx.txGetField(-1, nullptr, 0);
    // Captures the error text so its length can be compared.
    const std::string error = tx.lastError();
    char text[8];
    for (int32_t size : {0, -1, -4096, INT32_MIN}) {
        SCOPED_TRACE(size);
        std::memset(text, '#', sizeof text);
        // With no room, txGetLastError returns the error's length and copies nothing.
        EXPECT_EQ(tx.txGetLastError(text, size), static_cast<int32_t>(error.size()));
        EXPECT_EQ(tx.txGetField(7, text, size), 6);
        // The successful field read just above cleared the error.
        EXPECT_EQ(tx.lastError(), "");
        // txGetErrorList likewise returns a positive length without copying.
        EXPECT_GT(tx.txGetErrorList(text, size), 0);
        EXPECT_EQ(tx.lastError(), "");
        EXPECT_EQ(std::string(text, sizeof text), std::string(sizeof text, '#')) << "untouched";
        // Records the error again, because the read on the loop's third check cleared it.
        tx.txGetField(-1, nullptr, 0);
    }
    std::memset(text, '#', sizeof text);
    // A size of 1 writes only the terminating zero, as the next check shows, and still returns the
    // full length 6.
    EXPECT_EQ(tx.txGetField(7, text, 1), 6) << "room for the zero alone";
    EXPECT_EQ(std::string(text, 2), std::string("\0#", 2));
}

TEST_F(HostBadCallsTest, ANegativeCountedLengthIsRefused) {
    openWithName();
    for (int32_t length : {-1, INT32_MIN}) {
        char counted[8] = {};
        // SetFieldStr reads a 32-bit length from the four bytes before the text pointer. Here that
        // length is negative, in native byte order, followed by three letters.
        std::memcpy(counted, &length, sizeof length);
        std::memcpy(counted + 4, "abc", 3);
        tx.SetFieldStr(7, counted + 4, 0);
        EXPECT_EQ(tx.lastError(), "Exception: Invalid text length " + std::to_string(length));
        // The refused call leaves the field's text unchanged.
        EXPECT_EQ(field(7), "Nguyen");
    }
}

// A file a host may point command 1 at, and what opening and then saving it must give.
struct BadFile {
    const char* Name;
    // Each case writes its own file, or none, into the test's folder.
    std::function<std::string(TempDir&)> Prepare; // makes the file, gives its path
    int32_t OpenResult;
    std::string OpenError; // the last error after opening begins with it
    int32_t SaveResult;
    std::string SaveError;
};

// The identification text a form file begins with, used to build headers cut short.
std::string header() {
    return std::string(TCU2004FormFileObject::IdentificationText);
}

TEST_F(HostBadCallsTest, FilesThatCannotBeFormsFailOpenAndSaveWithTheirErrors) {
    const std::string cantReadAll = "EInOutError: The form file \"";
    const std::vector<BadFile> files = {
        {"a path in a missing folder", [](TempDir& d) { return d.path("missing/1234.FRM"); },
         TX_DONE, "", TX_FAILED, "EInOutError: Cannot write file \""},
        {"a folder",
         [](TempDir& d) {
             std::filesystem::create_directory(d.path("folder.FRM"));
             return d.path("folder.FRM");
         },
         TX_FAILED, "EInOutError: Cannot read file \"", TX_FAILED, cantReadAll},
        {"an empty file",
         [](TempDir& d) {
             TempDir::writeBytes(d.path("empty.FRM"), "");
             return d.path("empty.FRM");
         },
         TX_FAILED, "EInOutError: Read beyond end of file", TX_FAILED, cantReadAll},
        {"a header cut short",
         [](TempDir& d) {
             TempDir::writeBytes(d.path("cut.FRM"), header().substr(0, 30));
             return d.path("cut.FRM");
         },
         TX_FAILED, "EInOutError: Read beyond end of file", TX_FAILED, cantReadAll},
        {"a value cut short",
         [](TempDir& d) {
             TempDir::writeBytes(d.path("cut.FRM"), header() + std::string("\x09\x00", 2) + "cut");
             return d.path("cut.FRM");
         },
         TX_FAILED, "EInOutError: Read beyond end of file", TX_FAILED, cantReadAll},
        {"a foreign form",
         [](TempDir& d) {
             TempDir::writeBytes(d.path("other.FRM"),
                                 std::string(50, '#') + std::string("\x02\x00", 2) + "ok");
             return d.path("other.FRM");
         },
         TX_NOT_A_CU_FORM, "", TX_DONE, ""},
        {"a text file",
         [](TempDir& d) {
             TempDir::writeBytes(d.path("notes.txt"), "Dear client,\nplease sign.\n");
             return d.path("notes.txt");
         },
         TX_FAILED, "EInOutError: Read beyond end of file", TX_FAILED, cantReadAll},
    };
    for (const BadFile& file : files) {
        SCOPED_TRACE(file.Name);
        const std::string path = file.Prepare(dir);
        const auto bytesAt = [](const std::string& p) {
            // Folders and missing paths have no bytes, so they compare as a marker.
            return std::filesystem::is_regular_file(p) ? TempDir::readBytes(p) : "<no file>";
        };
        const std::string before = bytesAt(path);
        EXPECT_EQ(tx.txDoCommand(TX_OPEN, path.c_str(), 0), file.OpenResult);
        EXPECT_THAT(tx.lastError(), StartsWith(file.OpenError));
        // An expected empty prefix would match anything, so this separately checks that no error
        // was recorded.
        EXPECT_EQ(tx.lastError().empty(), file.OpenError.empty());
        // Even a failed open leaves a form open, with field 3 empty.
        EXPECT_EQ(tx.IsNULL(3), 1) << "a form is open all the same";
        EXPECT_EQ(tx.txDoCommand(TX_SAVE, nullptr, 0), file.SaveResult);
        EXPECT_THAT(tx.lastError(), StartsWith(file.SaveError));
        EXPECT_EQ(tx.lastError().empty(), file.SaveError.empty());
        if (file.SaveResult != TX_DONE) {
            // A failed save must not touch whatever was at the path.
            EXPECT_EQ(bytesAt(path), before) << "a failed save changed the file";
        }
        // Closes each case's form so the next case starts with none.
        tx.txDoCommand(TX_CLOSE, nullptr, 0);
    }
    // No save created the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path("missing")));
}

TEST_F(HostBadCallsTest, AnELSFileInAMissingFolderFailsAndTheFormStaysOpen) {
    const std::string path = dir.path("missing/1234.FRM");
    // Opening a file in a missing folder succeeds, because nothing is read.
    ASSERT_EQ(tx.txDoCommand(TX_OPEN, path.c_str(), 0), TX_DONE);
    const std::pair<int, const char*> values[] = {
        {2, "0"},           {3, "72234561"}, {7, "Nguyen"},  {8, "Linh"},    {12, "123 456 782"},
        {16, "14/03/1972"}, {18, "F"},       {27, "Y"},      {41, "1 Road"}, {43, "DAPTO"},
        {44, "NSW"},        {45, "2530"},    {53, "NGUY42"}, {56, "02"},     {57, "4229 1000"},
        {58, "Sam Taylor"}};
    for (auto [n, value] : values)
        tx.SetFieldPCharStr(n, value);
    // Validation alone reads and writes no file, so the form passes.
    ASSERT_EQ(tx.txDoCommand(TX_VALIDATE, nullptr, 0), TX_DONE) << "a valid form";
    EXPECT_EQ(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, nullptr, 0), TX_FAILED);
    EXPECT_THAT(tx.lastError(),
                StartsWith("EInOutError: Cannot write file \"" + dir.path("missing/1234.ELS")));
    // The failed write leaves the form open and its fields unchanged.
    EXPECT_EQ(field(7), "Nguyen");
}

} // namespace

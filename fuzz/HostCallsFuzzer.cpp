// The host library's exports called in any order with any arguments, as a careless host might:
// the input is decoded as a sequence of calls. Every call returns; a call that records an error
// returns its failure value; a text stored in a field reads back as stored; no copy ever goes
// past the buffer it was given (the buffers are exactly as large as the call may use, so a
// sanitizer sees any byte beyond).
//
// The library's code is linked into this program, so one process holds one library; each input
// starts with no form open and an empty folder.

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTempDir.h"

#include "hostlib/tx2004CU.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MaxCalls = 64;
constexpr std::size_t MaxText = 300;
constexpr std::size_t PCharStrRoom = 255;
constexpr std::size_t PCharAllRoom = 65535;
constexpr int32_t LastFormField = 499;
constexpr int32_t MaxBufferSize = 1 << 18;

// Field numbers the form treats differently; other bytes pick an ordinary field or any number.
constexpr int32_t SpecialFields[] = {-1, -2, 499, 500, 501, 65535, INT32_MAX, INT32_MIN};
// Sizes around the edges of the bounded copies.
constexpr int32_t SpecialSizes[] = {0, -1, INT32_MIN, 1, 2};
// What a file name argument can be: files in the folder, a missing folder, a folder, none.
constexpr const char* FileNames[] = {"form.FRM",   "data.FRM", "missing/form.FRM",
                                     "folder.FRM", "noext",    "form.ELS",
                                     nullptr,      "",         "   \t  "};
constexpr int32_t Commands[] = {TX_OPEN, TX_VALIDATE, TX_VALIDATE_AND_WRITE_ELS, TX_CLOSE, TX_SAVE};
constexpr int32_t ResultCodes[] = {TX_DONE,           TX_VEDIT_ERRORS,    TX_HOST_OR_NO_FORM,
                                   TX_NULL_FILE_NAME, TX_UNKNOWN_COMMAND, TX_NOT_A_CU_FORM,
                                   TX_FAILED};

void check(bool Holds) {
    if (!Holds)
        std::abort();
}

bool failed() {
    return txGetLastError(nullptr, 0) > 0;
}

// A call that recorded an error must have returned its failure value.
template <class T> void checkFailureValue(T Result, T Failure) {
    if (failed())
        check(Result == Failure);
}

int32_t fieldNumber(FuzzInput& In) {
    const std::uint8_t choice = In.byte();
    if (choice < 160)
        return choice % 80;
    if (choice < 240)
        return SpecialFields[choice % std::size(SpecialFields)];
    return In.int32();
}

int32_t size(FuzzInput& In) {
    const std::uint8_t choice = In.byte();
    if (choice < 200)
        return choice;
    if (choice < 250)
        return SpecialSizes[choice % std::size(SpecialSizes)];
    // Any negative size; a positive one stays within what a buffer of that size can be here,
    // past the longest value the calls store.
    const int32_t any = In.int32();
    return any > 0 ? any % MaxBufferSize : any;
}

// Blank and missing names stay as they are; the others name a path in the folder.
bool namesAPath(const char* Name) {
    return Name && *Name && *Name != ' ';
}

// A text to store: usually short and of any bytes, sometimes long enough for the bounds of the
// pointer copies and of the file format.
std::string value(FuzzInput& In) {
    if (In.byte() < 240)
        return In.text(MaxText);
    const std::size_t length = (static_cast<std::size_t>(In.byte()) << 9) | In.byte();
    return std::string(length, static_cast<char>(In.byte() | 1));
}

// The stored value as the bounded copy gives it: its full length, and the bytes up to a zero.
std::string storedValue(int32_t Field) {
    const int32_t length = txGetField(Field, nullptr, 0);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    check(txGetField(Field, buffer.data(), static_cast<int32_t>(buffer.size())) == length);
    return std::string(buffer.data());
}

void checkStored(int32_t Field, const std::string& Value) {
    if (failed() || Field < 0 || Field > LastFormField)
        return;
    check(txGetField(Field, nullptr, 0) == static_cast<int32_t>(Value.size()));
    check(storedValue(Field) == Value.substr(0, Value.find('\0')));
}

// ---- the calls -----------------------------------------------------------------------------

void doCommand(FuzzInput& In) {
    const std::uint8_t choice = In.byte();
    const int32_t command = choice < 250 ? Commands[choice % std::size(Commands)] : In.int32();
    const char* name = FileNames[In.pick(std::size(FileNames))];
    const std::string path = namesAPath(name) ? FuzzTempDir::instance().path(name) : "";
    const char* pointer = namesAPath(name) ? path.c_str() : name;
    const int32_t result = txDoCommand(command, pointer, 0);
    check(std::find(std::begin(ResultCodes), std::end(ResultCodes), result) !=
          std::end(ResultCodes));
    check((result == TX_FAILED) == failed());
}

void writeDataFile(FuzzInput& In) {
    // Often a CU form's own header, so that the rest of the bytes reach the values.
    std::string bytes = In.byte() % 2 ? "ELS CU 2004 CLIENT UPDATE - FORM DATA FILE REV 1.0" : "";
    bytes += In.text(MaxText);
    FuzzTempDir::instance().write("data.FRM", bytes);
}

void setText(FuzzInput& In) {
    const int32_t field = fieldNumber(In);
    const std::string text = value(In);
    SetFieldPCharStr(field, text.c_str());
    checkStored(field, text.substr(0, text.find('\0')));
}

void setCountedText(FuzzInput& In) {
    const int32_t field = fieldNumber(In);
    if (In.byte() % 8 == 0) {
        SetFieldStr(field, nullptr, 0);
        checkStored(field, "");
        return;
    }
    const std::string text = value(In);
    // The length stands in the four bytes before the text; the buffer ends where the text does.
    std::vector<char> counted(sizeof(int32_t) + text.size());
    const auto length = static_cast<int32_t>(text.size());
    std::memcpy(counted.data(), &length, sizeof length);
    std::memcpy(counted.data() + sizeof length, text.data(), text.size());
    SetFieldStr(field, counted.data() + sizeof length, 0);
    checkStored(field, text);
}

void setNumber(FuzzInput& In) {
    const int32_t field = fieldNumber(In);
    if (In.byte() % 2) {
        const int32_t number = In.int32();
        SetFieldNum(field, number, 0);
        checkStored(field, std::to_string(number));
        if (!failed() && field >= 0 && field <= LastFormField)
            check(GetFieldNum(field) == number);
    } else {
        const double number = In.number();
        SetFieldVal(field, number, 0);
        // Stored with 15 significant digits; away from the ends of the range it reads back.
        const double magnitude = std::fabs(number);
        if (!failed() && field >= 0 && field <= LastFormField && magnitude > 1e-300 &&
            magnitude < 1e300)
            check(std::fabs(GetFieldVal(field, 0) - number) <= magnitude * 1e-14);
    }
}

void setFlag(FuzzInput& In) {
    const int32_t field = fieldNumber(In);
    switch (In.byte() % 3) {
    case 0:
        SetFieldChecked(field);
        checkStored(field, "Y");
        break;
    case 1:
        SetFieldUnchecked(field);
        checkStored(field, "N");
        break;
    default: {
        const int32_t flag = In.int32();
        SetFieldCheckedEx(field, flag);
        checkStored(field, (flag & 0xFF) ? "Y" : "N");
    }
    }
}

void getPointer(FuzzInput& In) {
    const int32_t field = fieldNumber(In);
    const bool all = In.byte() % 2;
    const char* text = all ? GetFieldPCharAll(field) : GetFieldPCharStr(field);
    checkFailureValue<const char*>(text, nullptr);
    if (text)
        check(std::strlen(text) <= (all ? PCharAllRoom : PCharStrRoom));
}

void getIntoCallerBuffer(FuzzInput& In) {
    const int32_t field = fieldNumber(In);
    const std::uint8_t how = In.byte() % 4;
    if (how == 0) {
        checkFailureValue(GetFieldVBString(field, nullptr), 0);
        return;
    }
    char* none = nullptr;
    if (how == 1) {
        checkFailureValue(GetFieldVBString(field, &none), 0);
        return;
    }
    // The room is the caller's duty: exactly the length the bounded copy reports, and a zero.
    const int32_t length = txGetField(field, nullptr, 0);
    std::vector<char> room(static_cast<std::size_t>(length) + 1);
    char* buffer = room.data();
    const int32_t copied = GetFieldVBString(field, &buffer);
    checkFailureValue(copied, 0);
    if (!failed())
        check(copied == length && room[static_cast<std::size_t>(length)] == '\0');
}

void getScalar(FuzzInput& In) {
    const int32_t field = fieldNumber(In);
    switch (In.byte() % 5) {
    case 0:
        return checkFailureValue(GetFieldNum(field), 0);
    case 1:
        return checkFailureValue(GetFieldVal(field, 0), 0.0);
    case 2:
        return checkFailureValue(IsNULL(field), std::uint8_t{0});
    case 3:
        return checkFailureValue(FieldChecked(field), std::uint8_t{0});
    default:
        return checkFailureValue(GetFieldVBChecked(field), 0);
    }
}

// A buffer of exactly Size bytes (none for a size of zero or less).
std::vector<char> bufferOf(int32_t Size) {
    return std::vector<char>(Size > 0 ? static_cast<std::size_t>(Size) : 0);
}

void checkBoundedCopy(int32_t Result, const std::vector<char>& Buffer) {
    checkFailureValue(Result, 0);
    if (!failed() && !Buffer.empty())
        check(std::strlen(Buffer.data()) <= std::min<std::size_t>(Buffer.size() - 1, Result));
}

void getBounded(FuzzInput& In) {
    const int32_t field = fieldNumber(In);
    const int32_t room = size(In);
    std::vector<char> buffer = bufferOf(room);
    const bool noBuffer = In.byte() % 8 == 0;
    const int32_t result = txGetField(field, noBuffer ? nullptr : buffer.data(), room);
    if (noBuffer && room > 0)
        check(failed());
    checkBoundedCopy(result, buffer);
}

void getErrorList(FuzzInput& In) {
    if (In.byte() % 2) {
        const int32_t room = size(In);
        std::vector<char> buffer = bufferOf(room);
        checkBoundedCopy(txGetErrorList(buffer.data(), room), buffer);
        return;
    }
    const int32_t length = txGetErrorList(nullptr, 0);
    std::vector<char> room(static_cast<std::size_t>(length) + 1);
    char* buffer = room.data();
    const int32_t copied = GetVBVErrorLst(&buffer);
    checkFailureValue(copied, 0);
    if (!failed())
        check(copied == length);
}

void getVersion(FuzzInput& In) {
    std::array<char, 8> buffer{};
    char* given = In.byte() % 4 ? buffer.data() : nullptr;
    char* result = GetRequiredCentralVersion(given);
    check(result == given);
    if (given)
        check(buffer[0] == 7 && std::memcmp(buffer.data() + 1, "1.4.2.0", 7) == 0);
}

void getLastError(FuzzInput& In) {
    const int32_t length = txGetLastError(nullptr, 0);
    const int32_t room = size(In);
    std::vector<char> buffer = bufferOf(room);
    check(txGetLastError(buffer.data(), room) == length);
    if (!buffer.empty())
        check(std::strlen(buffer.data()) == std::min<std::size_t>(buffer.size() - 1, length));
}

void listCall(FuzzInput& In) {
    const int32_t first = In.int32();
    const int32_t second = In.int32();
    check((In.byte() % 2 ? GetFieldVBLst(first, second) : SetFieldVBLst(first, second)) == 0);
}

using Call = void (*)(FuzzInput&);

constexpr Call Calls[] = {doCommand,    writeDataFile, setText,      setCountedText,
                          setNumber,    setFlag,       getPointer,   getIntoCallerBuffer,
                          getScalar,    getBounded,    getErrorList, getVersion,
                          getLastError, listCall};

void ignoreMessage(const char*, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzTempDir& dir = FuzzTempDir::instance();
    txDoCommand(TX_CLOSE, nullptr, 0);
    txSetMessageHandler(ignoreMessage);
    dir.clear();
    std::filesystem::create_directory(dir.path("folder.FRM"));

    FuzzInput in(Data, Size);
    for (std::size_t i = 0; i < MaxCalls && !in.empty(); ++i)
        Calls[in.pick(std::size(Calls))](in);
    txDoCommand(TX_CLOSE, nullptr, 0);
    return 0;
}

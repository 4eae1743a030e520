// The exports of the CU form library. Each export runs its body inside one error boundary:
// whatever the body raises is recorded as the library's last error and the export returns its
// failure value, so no error ever unwinds into the host.

#include "hostlib/tx2004CU.h"

#include "hostlib/HostCheck.h"
#include "hostlib/HostErrors.h"
#include "hostlib/NumberText.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"
#include "base/WholeFile.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/ELSFile.h"
#include "engine/validation/ValidateClient.h"
#include "platform/ProcessInfo.h"
#include "platform/SystemMessage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t PCharStrRoom = 255;
constexpr std::size_t PCharAllRoom = 65535;

// The last error as a host reads it. Recording an error may itself need memory that is not
// there; then the error stands as out of memory, with a text that is not allocated at all.
struct LastErrorRecord {
    static constexpr std::string_view OutOfMemoryText = "EOutOfMemory: Out of memory";

    std::string Recorded; // "Class: message"
    bool OutOfMemory = false;

    void clear() noexcept {
        Recorded.clear();
        OutOfMemory = false;
    }
    void recordOutOfMemory() noexcept {
        Recorded.clear();
        OutOfMemory = true;
    }
    void record(const char* ClassName, const char* Message) noexcept {
        clear();
        try {
            Recorded.append(ClassName).append(": ").append(Message);
        } catch (...) { // only the memory for the text can fail
            recordOutOfMemory();
        }
    }
    std::string_view text() const noexcept {
        return OutOfMemory ? OutOfMemoryText : std::string_view(Recorded);
    }
};

// All the library holds between calls.
struct Library {
    std::unique_ptr<TCU2004FormFileObject> FormObject;
    // The open form's load failed: it holds only the part that was read, so neither its
    // verdict nor an ELS file built from it says anything true about the client's form.
    bool LoadFailed = false;
    LastErrorRecord LastError; // of the last failed call
    std::string ReturnBuffer;  // what GetFieldPCharStr and GetFieldPCharAll point into
    TxMessageHandler Handler = nullptr;
    // The library's own conversions, whatever the regional settings. Nothing reads these three:
    // NumberText and the date checks have the same forms built in. They stay as the library's
    // documented state, set afresh on every open.
    std::string ShortDateFormat;
    char DateSeparator = '/';
    char DecimalSeparator = '.';

    void fixFormats() {
        ShortDateFormat = "dd/mm/yyyy";
        DateSeparator = '/';
        DecimalSeparator = '.';
    }
    Library() { fixFormats(); }
};

Library& library() {
    static Library instance;
    return instance;
}

// Runs Body; on any error records it and returns Failure. Nothing on the way out allocates
// unless it can fall back on the out-of-memory record, so no error reaches the host.
template <class Result, class Body> Result guarded(Result Failure, Body body) noexcept {
    LastErrorRecord& lastError = library().LastError;
    try {
        lastError.clear();
        return body();
    } catch (const Exception& e) {
        lastError.record(e.className(), e.what());
    } catch (const std::bad_alloc&) {
        lastError.recordOutOfMemory();
    } catch (const std::exception& e) {
        lastError.record("Exception", e.what());
    } catch (...) {
        lastError.record("Exception", "Unknown error");
    }
    return Failure;
}

template <class Body> void guardedVoid(Body body) noexcept {
    guarded(0, [&] {
        body();
        return 0;
    });
}

TCU2004FormFileObject& openForm() {
    if (!library().FormObject)
        throw EDataFileNotInit();
    return *library().FormObject;
}

void showMessage(const std::string& Text, const std::string& Caption) {
    if (TxMessageHandler handler = library().Handler)
        handler(Text.c_str(), Caption.c_str());
    else
        ShowSystemMessage(Text, Caption);
}

char* returnCopy(const std::string& Value, std::size_t Room) {
    library().ReturnBuffer.assign(Value, 0, std::min(Value.size(), Room));
    return library().ReturnBuffer.data();
}

// The caller's buffer, given as the address of its pointer.
char* callerBuffer(char** Buffer) {
    if (!Buffer || !*Buffer)
        throw Exception("No buffer given");
    return *Buffer;
}

int32_t copyToCaller(const std::string& Text, char** Buffer) {
    char* out = callerBuffer(Buffer);
    std::memcpy(out, Text.data(), Text.size());
    out[Text.size()] = '\0';
    return static_cast<int32_t>(Text.size());
}

int32_t copyBounded(std::string_view Text, char* Buffer, int32_t Size) {
    if (Size > 0) {
        if (!Buffer)
            throw Exception("No buffer given");
        const std::size_t count = std::min(Text.size(), static_cast<std::size_t>(Size) - 1);
        std::memcpy(Buffer, Text.data(), count);
        Buffer[count] = '\0';
    }
    return static_cast<int32_t>(Text.size());
}

// Commands 2 and 3 need only the verdict; the error list needs every line.
bool validateOpenForm() {
    return ValidateClient(openForm(), {.StopAtFirstError = true, .CollectFindings = false}).Passed;
}

std::string errorListText() {
    return TagLinesText(ValidateClient(openForm(), {.CollectFindings = false}).Errors);
}

// Commands 2 and 3 on a form that did not load whole would judge, and lodge, a different form.
void refuseUnloadedForm() {
    Library& lib = library();
    if (lib.LoadFailed)
        throw EInOutError("The form file \"" + lib.FormObject->FileName +
                          "\" could not be read completely when it was opened; it is not "
                          "validated and no ELS file is written from the part that was read");
}

// Whatever command 1 is given, the form open before is closed first: a host that goes on after
// a refused open must not write the next client's fields into the previous client's form.
int32_t openCommand(const char* FileName) {
    Library& lib = library();
    lib.FormObject.reset();
    lib.LoadFailed = false;
    if (TrimBlanks(FileName).empty())
        return TX_NULL_FILE_NAME;
    // The new form is open before it loads, so after a failed load it holds what was read.
    lib.FormObject = std::make_unique<TCU2004FormFileObject>();
    TCU2004FormFileObject& form = *lib.FormObject;
    form.FileName = FileName;
    lib.LoadFailed = true;
    form.LoadFromFile();
    lib.LoadFailed = false;
    return FileExists(form.FileName) && form.HeaderRead != form.Identification ? TX_NOT_A_CU_FORM
                                                                               : TX_DONE;
}

int32_t runCommand(int32_t Command, const char* FileName) {
    Library& lib = library();
    switch (Command) {
    case TX_OPEN:
        return openCommand(FileName);
    case TX_VALIDATE:
        if (!lib.FormObject)
            return TX_HOST_OR_NO_FORM;
        refuseUnloadedForm();
        return validateOpenForm() ? TX_DONE : TX_VEDIT_ERRORS;
    case TX_VALIDATE_AND_WRITE_ELS:
        if (!lib.FormObject)
            return TX_HOST_OR_NO_FORM;
        refuseUnloadedForm();
        if (!validateOpenForm())
            return TX_VEDIT_ERRORS;
        WriteELSFile(lib.FormObject->FileName, lib.FormObject->TagLines);
        return TX_DONE;
    case TX_CLOSE:
        lib.FormObject.reset();
        lib.LoadFailed = false;
        return TX_DONE;
    case TX_SAVE:
        if (!lib.FormObject)
            return TX_HOST_OR_NO_FORM;
        // A save that wrote nothing is no success.
        if (!lib.FormObject->SaveToFile())
            throw EInOutError(lib.FormObject->LastError);
        return TX_DONE;
    default:
        return TX_UNKNOWN_COMMAND;
    }
}

} // namespace

extern "C" {

// ---- reading fields ------------------------------------------------------------------------

char* TXAPI GetFieldPCharStr(int32_t FieldNo) {
    return guarded<char*>(nullptr,
                          [&] { return returnCopy(openForm().GetField(FieldNo), PCharStrRoom); });
}

char* TXAPI GetFieldPCharAll(int32_t FieldNo) {
    return guarded<char*>(nullptr,
                          [&] { return returnCopy(openForm().GetField(FieldNo), PCharAllRoom); });
}

int32_t TXAPI GetFieldVBString(int32_t FieldNo, char** Buffer) {
    return guarded<int32_t>(0, [&] { return copyToCaller(openForm().GetField(FieldNo), Buffer); });
}

int32_t TXAPI GetFieldNum(int32_t FieldNo) {
    return guarded<int32_t>(0, [&] {
        int32_t value = 0;
        return ParseFieldInteger(openForm().GetField(FieldNo), value) ? value : 0;
    });
}

double TXAPI GetFieldVal(int32_t FieldNo, int32_t /*Reserved*/) {
    return guarded<double>(0, [&] {
        double value = 0;
        return ParseFieldNumber(openForm().GetField(FieldNo), value) ? value : 0.0;
    });
}

uint8_t TXAPI IsNULL(int32_t FieldNo) {
    return guarded<uint8_t>(0, [&] { return uint8_t(openForm().GetField(FieldNo).empty()); });
}

uint8_t TXAPI FieldChecked(int32_t FieldNo) {
    return guarded<uint8_t>(0, [&] { return uint8_t(openForm().IsFieldChecked(FieldNo)); });
}

int32_t TXAPI GetFieldVBChecked(int32_t FieldNo) {
    return guarded<int32_t>(0, [&] { return openForm().IsFieldChecked(FieldNo) ? -1 : 0; });
}

int32_t TXAPI txGetField(int32_t FieldNo, char* Buffer, int32_t Size) {
    return guarded<int32_t>(
        0, [&] { return copyBounded(openForm().GetField(FieldNo), Buffer, Size); });
}

// ---- writing fields ------------------------------------------------------------------------

void TXAPI SetFieldStr(int32_t FieldNo, const char* Value, int32_t /*Reserved*/) {
    guardedVoid([&] {
        TCU2004FormFileObject& form = openForm();
        if (!Value)
            return form.SetField(FieldNo, "");
        int32_t length = 0; // the counted text's length stands just before its first character
        std::memcpy(&length, Value - sizeof length, sizeof length);
        if (length < 0)
            throw Exception("Invalid text length " + std::to_string(length));
        form.SetField(FieldNo, std::string(Value, static_cast<std::size_t>(length)));
    });
}

void TXAPI SetFieldPCharStr(int32_t FieldNo, const char* Value) {
    guardedVoid([&] { openForm().SetField(FieldNo, Value ? Value : ""); });
}

void TXAPI SetFieldNum(int32_t FieldNo, int32_t Number, int32_t /*Reserved*/) {
    guardedVoid([&] { openForm().SetField(FieldNo, std::to_string(Number)); });
}

void TXAPI SetFieldVal(int32_t FieldNo, double Number, int32_t /*Reserved*/) {
    guardedVoid([&] { openForm().SetField(FieldNo, FormatFieldNumber(Number)); });
}

void TXAPI SetFieldChecked(int32_t FieldNo) {
    guardedVoid([&] { openForm().CheckField(FieldNo); });
}

void TXAPI SetFieldUnchecked(int32_t FieldNo) {
    guardedVoid([&] { openForm().UncheckField(FieldNo); });
}

void TXAPI SetFieldCheckedEx(int32_t FieldNo, int32_t Checked) {
    // Only the low byte carries the boolean: 1 and -1 both mean checked, 256 does not.
    guardedVoid([&] { openForm().SetFieldFlag(FieldNo, (Checked & 0xFF) != 0); });
}

// ---- validation ----------------------------------------------------------------------------

int32_t TXAPI GetVBVErrorLst(char** Buffer) {
    return guarded<int32_t>(0, [&] {
        callerBuffer(Buffer); // refuse a missing buffer before the work
        return copyToCaller(errorListText(), Buffer);
    });
}

int32_t TXAPI txGetErrorList(char* Buffer, int32_t Size) {
    return guarded<int32_t>(0, [&] { return copyBounded(errorListText(), Buffer, Size); });
}

int32_t TXAPI GetFieldVBLst(int32_t /*Reserved1*/, int32_t /*Reserved2*/) {
    return guarded<int32_t>(0, [] {
        showMessage("This form type does not support the GetFieldVBLst call", "Error");
        return 0;
    });
}

int32_t TXAPI SetFieldVBLst(int32_t /*Reserved1*/, int32_t /*Reserved2*/) {
    return guarded<int32_t>(0, [] {
        showMessage("This form type does not support the SetFieldVBLst call", "Error");
        return 0;
    });
}

// ---- commands ------------------------------------------------------------------------------

int32_t TXAPI txDoCommand(int32_t Command, const char* FileName, int32_t /*Reserved*/) {
    return guarded<int32_t>(TX_FAILED, [&] {
        if (!CheckHostProgram(CurrentExecutablePath(), showMessage))
            return TX_HOST_OR_NO_FORM;
        library().fixFormats();
        // No name at all is no open: the open form, if any, stays as it is. A name of blanks
        // is an open that names no file (openCommand).
        if (Command == TX_OPEN && !FileName)
            return TX_NULL_FILE_NAME;
        return runCommand(Command, FileName);
    });
}

char* TXAPI GetRequiredCentralVersion(char* Buffer) {
    return guarded<char*>(nullptr, [&] {
        if (!Buffer)
            throw Exception("No buffer given");
        Buffer[0] = static_cast<char>(RequiredCentralVersion.size());
        std::memcpy(Buffer + 1, RequiredCentralVersion.data(), RequiredCentralVersion.size());
        return Buffer;
    });
}

// ---- errors and messages -------------------------------------------------------------------

int32_t TXAPI txGetLastError(char* Buffer, int32_t Size) {
    // Reads the last error without clearing it, so it is not guarded like the others.
    try {
        return copyBounded(library().LastError.text(), Buffer, Size);
    } catch (...) {
        return 0;
    }
}

void TXAPI txSetMessageHandler(TxMessageHandler Handler) {
    guardedVoid([&] { library().Handler = Handler; });
}

} // extern "C"

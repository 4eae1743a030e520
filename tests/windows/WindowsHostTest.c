/*
 * The library as a 32-bit Windows host uses it: loaded with LoadLibrary, every export found by
 * name and by ordinal, called with its stdcall signature. Prints one line per failed check and
 * "N passed, N failed"; the exit status is 1 when a check failed.
 *
 *   WindowsHostTest.exe               every scenario that needs no display
 *   WindowsHostTest.exe message-box   the library's own message box (needs a display)
 *
 * The library, the stand-in hosts (central-VERSION.exe) and this program stand in one folder.
 * The scenarios write into a fresh folder under the system's temporary folder.
 */
#include "hostlib/tx2004CU.h"

#include <windows.h>

#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifndef DLL_FILE_VERSION
#error "DLL_FILE_VERSION: the file version the library is stamped with"
#endif

/* The 50 characters a saved form file begins with; the read-back check compares exactly this many
   bytes, and the damaged file is built on it. */
#define IDENTIFICATION "ELS CU 2004 CLIENT UPDATE - FORM DATA FILE REV 1.0"
/* The last-error text every field call leaves when no form is open. */
#define NO_FORM "EDataFileNotInit: Form object has not been created"

/* ---- checks --------------------------------------------------------------------------- */

static int passed;
static int failed;
/* The running scenario's name, printed with each failed check; beginScenario sets it for scenarios
   that write files, the others set it themselves. */
static const char* scenario = "";

/* Counts the result and returns it unchanged, so a caller can print details only when the check
   failed. */
static int check(int ok, int line, const char* what) {
    if (ok)
        ++passed;
    else {
        ++failed;
        printf("FAILED %s (line %d): %s\n", scenario, line, what);
    }
    return ok;
}

/* The condition's own source text, made by the # operator, is what a failure prints. */
#define CHECK(condition) check((condition) != 0, __LINE__, #condition)

/* A null actual always fails and is printed as (null), so a call that returned nothing shows up
   instead of crashing strcmp. */
static int checkText(const char* actual, const char* expected, int line, const char* what) {
    const int ok = actual && strcmp(actual, expected) == 0;
    if (!check(ok, line, what))
        printf("    expected \"%s\"\n    actual   \"%s\"\n", expected, actual ? actual : "(null)");
    return ok;
}

#define CHECK_TEXT(actual, expected) checkText((actual), (expected), __LINE__, #actual)

/* A null text counts as not matching, so the result of a failed file read can be passed straight
   in. */
static int startsWith(const char* text, const char* prefix) {
    return text && strncmp(text, prefix, strlen(prefix)) == 0;
}

/* ---- the exports -------------------------------------------------------------------------- */

/* Every export with its ordinal, the bytes of arguments the library removes from the stack, and
   whether it returns a floating-point number (on the FPU stack). The host interface has ordinals
   1 to 20; 21 to 24 are the library's additions. */
#define TX_EXPORTS(X)                                                                              \
    X(GetRequiredCentralVersion, 1, 4, 0)                                                          \
    X(IsNULL, 2, 4, 0)                                                                             \
    X(GetFieldPCharAll, 3, 4, 0)                                                                   \
    X(GetFieldVal, 4, 8, 1)                                                                        \
    X(GetFieldNum, 5, 4, 0)                                                                        \
    X(SetFieldVal, 6, 16, 0)                                                                       \
    X(SetFieldNum, 7, 12, 0)                                                                       \
    X(SetFieldVBLst, 8, 8, 0)                                                                      \
    X(GetFieldVBLst, 9, 8, 0)                                                                      \
    X(GetFieldVBString, 10, 8, 0)                                                                  \
    X(txDoCommand, 11, 12, 0)                                                                      \
    X(GetVBVErrorLst, 12, 4, 0)                                                                    \
    X(GetFieldVBChecked, 13, 4, 0)                                                                 \
    X(FieldChecked, 14, 4, 0)                                                                      \
    X(SetFieldCheckedEx, 15, 8, 0)                                                                 \
    X(SetFieldUnchecked, 16, 4, 0)                                                                 \
    X(SetFieldChecked, 17, 4, 0)                                                                   \
    X(SetFieldPCharStr, 18, 8, 0)                                                                  \
    X(GetFieldPCharStr, 19, 4, 0)                                                                  \
    X(SetFieldStr, 20, 12, 0)                                                                      \
    X(txGetField, 21, 12, 0)                                                                       \
    X(txGetErrorList, 22, 8, 0)                                                                    \
    X(txGetLastError, 23, 8, 0)                                                                    \
    X(txSetMessageHandler, 24, 4, 0)

/* The host's pointers, typed from the header's declarations. */
static struct {
/* One pointer member per export, typed from the header's declaration, so every call through tx is
   checked against its real signature. */
#define X(name, ordinal, bytes, real) __typeof__(&name) name;
    TX_EXPORTS(X)
#undef X
} tx;

/* One export as the host sees it; ArgumentBytes divided by 4 is the number of 32-bit stack slots
   the call takes. */
struct ExportEntry {
    const char* Name;
    int Ordinal;
    uint32_t ArgumentBytes;
    int ReturnsReal;
    /* The address of the matching tx member, filled when the export is looked up by name. */
    void (**Slot)(void);
};

static const struct ExportEntry exports[] = {
#define X(name, ordinal, bytes, real) {#name, ordinal, bytes, real, (void (**)(void)) & tx.name},
    TX_EXPORTS(X)
#undef X
};
#define EXPORT_COUNT (sizeof exports / sizeof exports[0])

static HMODULE library;
static char programFolder[MAX_PATH];
static char libraryPath[MAX_PATH];
static char workFolder[MAX_PATH];

/* Calls Function with Slots zero stack slots and returns how many bytes of them the function
   removed: a stdcall function removes all of its arguments, a cdecl one none. */
uint32_t CalleeRemovedBytes(void* Function, uint32_t Slots, uint32_t ReturnsReal);
/* Arguments lie at 8, 12 and 16 bytes above ebp. esi keeps the stack pointer from before the
   pushes and edi the one after them, so after the call esp minus edi is what the callee popped.
   For SetFieldVal, 16 bytes give 4 zero slots, and a stdcall export returns with esp 16 above edi,
   giving 16; a cdecl one gives 0. A floating-point result is popped from st(0) to keep the FPU
   stack balanced. Restoring esp from esi drops any arguments left behind, and the plain ret suits
   a cdecl caller. */
__asm__(".text\n"
        ".globl _CalleeRemovedBytes\n"
        "_CalleeRemovedBytes:\n"
        "    pushl %ebp\n"
        "    movl %esp, %ebp\n"
        "    pushl %esi\n"
        "    pushl %edi\n"
        "    movl %esp, %esi\n"     /* the stack as it was, to come back to */
        "    movl 12(%ebp), %ecx\n" /* Slots */
        "1:  testl %ecx, %ecx\n"
        "    jz 2f\n"
        "    pushl $0\n"
        "    decl %ecx\n"
        "    jmp 1b\n"
        "2:  movl %esp, %edi\n" /* the stack with the arguments on it */
        "    call *8(%ebp)\n"
        "    cmpl $0, 16(%ebp)\n"
        "    je 3f\n"
        "    fstp %st(0)\n" /* drop a floating-point result */
        "3:  movl %esp, %eax\n"
        "    subl %edi, %eax\n"
        "    movl %esi, %esp\n"
        "    popl %edi\n"
        "    popl %esi\n"
        "    popl %ebp\n"
        "    ret\n");

/* ---- helpers -------------------------------------------------------------------------- */

static const char* lastError(void) {
    /* One static buffer: each call overwrites the text of the one before, so the result is used at
       once. */
    static char text[512];
    tx.txGetLastError(text, sizeof text);
    return text;
}

static const char* field(int32_t number) {
    /* A null result becomes the visible text <null>, so it shows in a failure report and matches
       no expected value. */
    const char* value = tx.GetFieldPCharAll(number);
    return value ? value : "<null>";
}

static void pathIn(char* out, const char* folder, const char* name) {
    /* snprintf cuts the path at MAX_PATH characters, terminator included. */
    snprintf(out, MAX_PATH, "%s\\%s", folder, name);
}

static void writeFileBytes(const char* path, const char* bytes, size_t size) {
    FILE* file = fopen(path, "wb");
    if (!file) {
        printf("cannot write %s\n", path);
        exit(2);
    }
    fwrite(bytes, 1, size, file);
    fclose(file);
}

/* The file's bytes, zero-terminated, in a buffer the caller frees; NULL when it cannot be read. */
static char* readFileBytes(const char* path, size_t* size) {
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    /* One byte more than room is always allocated so the terminator fits even when the file fills
       the buffer. */
    size_t room = 4096, used = 0, n;
    char* bytes = malloc(room + 1);
    while ((n = fread(bytes + used, 1, room - used, file)) > 0) {
        used += n;
        /* A full buffer doubles before the next read: a 5000-byte file fills 4096, grows to 8192,
           then reads 904 more, and the next read of 0 ends the loop. */
        if (used == room)
            bytes = realloc(bytes, (room *= 2) + 1);
    }
    fclose(file);
    /* The terminator lets text checks use the contents as a C string; size still gives the exact
       byte count. */
    bytes[used] = '\0';
    if (size)
        *size = used;
    return bytes;
}

/* The names in a folder, "." and ".." left out, joined by "|" in the order the system lists
   them. */
static const char* folderListing(const char* folder) {
    /* A static buffer overwritten at each call; names beyond 1023 characters in all are cut off by
       the bounded strncat. */
    static char listing[1024];
    char pattern[MAX_PATH];
    WIN32_FIND_DATAA found;
    listing[0] = '\0';
    pathIn(pattern, folder, "*");
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return listing;
    do {
        if (strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0)
            continue;
        /* The separator goes only between names, so a folder holding one file lists as its bare
           name. */
        if (listing[0])
            strncat(listing, "|", sizeof listing - strlen(listing) - 1);
        strncat(listing, found.cFileName, sizeof listing - strlen(listing) - 1);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return listing;
}

static void removeTree(const char* folder) {
    char pattern[MAX_PATH], path[MAX_PATH];
    WIN32_FIND_DATAA found;
    pathIn(pattern, folder, "*");
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0)
                continue;
            pathIn(path, folder, found.cFileName);
            /* Subfolders, such as the dotted folder of the ELS scenario, are emptied and removed
               first. */
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path);
            else {
                /* The read-only attribute is cleared first, since DeleteFileA does not remove a
                   read-only file. */
                SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path);
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    /* Runs last, on the folder emptied above; on a missing folder every call simply fails and
       nothing happens. */
    RemoveDirectoryA(folder);
}

/* The scenario that writes files: a fresh, empty folder of its own under WORK, and the name of
   the client's form in it. */
static char scenarioFolder[MAX_PATH];
static char scenarioForm[MAX_PATH];

static void beginScenario(const char* name) {
    /* Numbers the scenario folders in the order the scenarios begin, so none sees the files of
       another. */
    static int count;
    char folderName[32];
    scenario = name;
    snprintf(folderName, sizeof folderName, "scenario-%d", ++count);
    pathIn(scenarioFolder, workFolder, folderName);
    /* Clears anything a folder of this name still holds, so the scenario starts from an empty
       folder. */
    removeTree(scenarioFolder);
    CreateDirectoryA(scenarioFolder, NULL);
    pathIn(scenarioForm, scenarioFolder, "1234.FRM");
}

static void closeForm(void) {
    /* The result is ignored: closing with no form open is harmless and must not count as a failed
       check. */
    tx.txDoCommand(TX_CLOSE, NULL, 0);
}

static void openForm(const char* path) {
    /* Closing first means an earlier scenario's form never stays open under the new one. */
    closeForm();
    if (!CHECK(tx.txDoCommand(TX_OPEN, path, 0) == TX_DONE))
        printf("    opening %s: %s\n", path, lastError());
}

/* A valid individual client changing address, as the host and the screens would fill it. */
static void fillValidForm(void) {
    static const struct {
        int32_t Field;
        const char* Value;
    } values[] = {
        {2, "0"},          {3, "72234561"},           {5, "Ms"},          {7, "Nguyen"},
        {8, "Linh"},       {12, "123 456 782"},       {16, "14/03/1972"}, {18, "F"},
        {27, "Y"},         {41, "27 Harbour Street"}, {43, "WOLLONGONG"}, {44, "NSW"},
        {45, "2500"},      {53, "NGUY0042"},          {56, "02"},         {57, "4229 1000"},
        {58, "Sam Taylor"}};
    /* Goes through the library's plain-text setter, so a form must be open before the call. */
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
        tx.SetFieldPCharStr(values[i].Field, values[i].Value);
}

static char messages[8][512];
static int messageCount;

static void TXAPI catchMessage(const char* text, const char* caption) {
    /* Keeps only the first eight messages and drops the rest; a test resets messageCount before
       the calls it counts. */
    if (messageCount < 8)
        snprintf(messages[messageCount++], sizeof messages[0], "%s: %s", caption, text);
}

/* ---- scenarios -------------------------------------------------------------------------- */

static void everyExportIsFoundByNameAndByOrdinal(void) {
    scenario = "exports by name and ordinal";
    /* Fills the tx slots from the name lookups; every later call goes through them, so this
       scenario must run before any other. */
    for (size_t i = 0; i < EXPORT_COUNT; ++i) {
        FARPROC byName = GetProcAddress(library, exports[i].Name);
        FARPROC byOrdinal = GetProcAddress(library, MAKEINTRESOURCEA(exports[i].Ordinal));
        if (!check(byName && byName == byOrdinal, __LINE__,
                   "the name and the ordinal give one function"))
            printf("    %s @%d: by name %p, by ordinal %p\n", exports[i].Name, exports[i].Ordinal,
                   (void*)byName, (void*)byOrdinal);
        *exports[i].Slot = (void (*)(void))byName;
    }
    /* No decorated name, and nothing beyond the last ordinal. */
    CHECK(GetProcAddress(library, "txDoCommand@12") == NULL);
    CHECK(GetProcAddress(library, "_txDoCommand@12") == NULL);
    /* The exports end at ordinal 24, and ordinal 0 is not a valid export. */
    CHECK(GetProcAddress(library, MAKEINTRESOURCEA(25)) == NULL);
    CHECK(GetProcAddress(library, MAKEINTRESOURCEA(0)) == NULL);
}

static void everyExportRemovesItsArguments(void) {
    scenario = "stdcall";
    /* With no form open and no buffers every call fails harmlessly; the messages of the two list
       calls go to the handler. */
    closeForm();
    /* Installed before the loop so that the messages of the two list calls go to catchMessage
       instead of a message box. */
    tx.txSetMessageHandler(catchMessage);
    for (size_t i = 0; i < EXPORT_COUNT; ++i) {
        if (!*exports[i].Slot)
            continue;
        /* Each 32-bit argument takes one slot and a double two, so SetFieldVal's 16 bytes make 4
           slots; only GetFieldVal returns on the FPU stack. */
        const uint32_t removed = CalleeRemovedBytes(
            (void*)*exports[i].Slot, exports[i].ArgumentBytes / 4, exports[i].ReturnsReal);
        /* A mismatch here would unbalance a real host's stack after every call to that export. */
        if (!check(removed == exports[i].ArgumentBytes, __LINE__,
                   "the export removes exactly its arguments from the stack"))
            printf("    %s removed %u bytes of %u\n", exports[i].Name, (unsigned)removed,
                   (unsigned)exports[i].ArgumentBytes);
    }
    /* txSetMessageHandler was called with a null handler above; the tests need theirs. */
    tx.txSetMessageHandler(catchMessage);
}

static void everyFieldExportNeedsAnOpenForm(void) {
    scenario = "no open form";
    closeForm();
    /* Getters and setters must fail without writing to the buffer; the last check reads the text
       back to prove that. */
    char text[64] = "untouched";
    char* buffer = text;
    CHECK(tx.GetFieldPCharStr(3) == NULL);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.GetFieldPCharAll(3) == NULL);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.GetFieldVBString(3, &buffer) == 0);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.GetFieldNum(3) == 0);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.GetFieldVal(3, 0) == 0.0);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.IsNULL(3) == 0);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.FieldChecked(3) == 0);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.GetFieldVBChecked(3) == 0);
    CHECK_TEXT(lastError(), NO_FORM);
    tx.SetFieldStr(3, NULL, 0);
    CHECK_TEXT(lastError(), NO_FORM);
    tx.SetFieldPCharStr(3, "x");
    CHECK_TEXT(lastError(), NO_FORM);
    tx.SetFieldNum(3, 1, 0);
    CHECK_TEXT(lastError(), NO_FORM);
    tx.SetFieldVal(3, 1.5, 0);
    CHECK_TEXT(lastError(), NO_FORM);
    tx.SetFieldChecked(3);
    CHECK_TEXT(lastError(), NO_FORM);
    tx.SetFieldUnchecked(3);
    CHECK_TEXT(lastError(), NO_FORM);
    tx.SetFieldCheckedEx(3, 1);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.GetVBVErrorLst(&buffer) == 0);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.txGetField(3, text, sizeof text) == 0);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.txGetErrorList(text, sizeof text) == 0);
    CHECK_TEXT(lastError(), NO_FORM);
    /* txGetErrorList failed without touching the buffer it was given. */
    CHECK_TEXT(text, "untouched");
}

static void commandsGiveTheirResultCodes(void) {
    beginScenario("result codes");
    closeForm();
    /* A null file name is refused before anything is opened. */
    CHECK(tx.txDoCommand(TX_OPEN, NULL, 0) == TX_NULL_FILE_NAME);
    /* A blank name closes the open form, as any open does, and opens nothing. */
    openForm(scenarioForm);
    /* Two spaces count as blank, like a null name. */
    CHECK(tx.txDoCommand(TX_OPEN, "  ", 0) == TX_NULL_FILE_NAME);
    CHECK(tx.GetFieldPCharStr(3) == NULL);
    CHECK_TEXT(lastError(), NO_FORM);
    CHECK(tx.txDoCommand(TX_VALIDATE, NULL, 0) == TX_HOST_OR_NO_FORM);
    CHECK(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, NULL, 0) == TX_HOST_OR_NO_FORM);
    CHECK(tx.txDoCommand(TX_SAVE, NULL, 0) == TX_HOST_OR_NO_FORM);
    CHECK(tx.txDoCommand(TX_CLOSE, NULL, 0) == TX_DONE);
    /* Values outside the known commands; the file name given with them must not matter. */
    const int32_t unknown[] = {0, -1, 6, 7};
    for (size_t i = 0; i < 4; ++i)
        CHECK(tx.txDoCommand(unknown[i], "C:\\nowhere.FRM", 0) == TX_UNKNOWN_COMMAND);
    /* An unknown command leaves no error text, and the earlier no-form text is not kept by then. */
    CHECK_TEXT(lastError(), "");
    /* The low byte of the 32-bit result, for a host that reads only a byte. */
    CHECK((uint8_t)tx.txDoCommand(TX_VALIDATE, NULL, 0) == 254);
}

static void aFormIsOpenedWrittenSavedAndReadBack(void) {
    beginScenario("open, write, save, read back");
    openForm(scenarioForm); /* no such file yet: an empty form */
    CHECK(tx.IsNULL(3) == 1);
    tx.SetFieldPCharStr(3, "72234561");
    tx.SetFieldChecked(27);
    CHECK(tx.txDoCommand(TX_SAVE, NULL, 0) == TX_DONE);
    CHECK(tx.txDoCommand(TX_CLOSE, NULL, 0) == TX_DONE);
    /* After closing, the form's fields are gone: the getter fails as with no form open. */
    CHECK(tx.GetFieldPCharStr(3) == NULL);

    size_t size = 0;
    char* bytes = readFileBytes(scenarioForm, &size);
    /* The file holds the identification and more after it, so the save wrote field data too. */
    CHECK(bytes && size > 50 && memcmp(bytes, IDENTIFICATION, 50) == 0);
    free(bytes);
    CHECK(tx.txDoCommand(TX_OPEN, scenarioForm, 0) == TX_DONE);
    CHECK_TEXT(field(3), "72234561");
    CHECK(tx.FieldChecked(27) == 1);

    /* A second save replaces the file whole and leaves nothing beside it. */
    tx.SetFieldPCharStr(7, "Citizen");
    CHECK(tx.txDoCommand(TX_SAVE, NULL, 0) == TX_DONE);
    /* The second save left only the form file itself in the folder, with nothing beside it. */
    CHECK_TEXT(folderListing(scenarioFolder), "1234.FRM");
    openForm(scenarioForm);
    CHECK_TEXT(field(7), "Citizen");
    closeForm();
}

static void aReadOnlyFormIsNotSavedOver(void) {
    beginScenario("read-only scenarioForm");
    openForm(scenarioForm);
    tx.SetFieldPCharStr(7, "Before");
    CHECK(tx.txDoCommand(TX_SAVE, NULL, 0) == TX_DONE);
    size_t before = 0;
    char* saved = readFileBytes(scenarioForm, &before);
    /* The library is asked to save over a file it may not write. */
    SetFileAttributesA(scenarioForm, FILE_ATTRIBUTE_READONLY);

    tx.SetFieldPCharStr(7, "After");
    /* The failed save must leave the earlier bytes exactly as they were, compared byte by byte
       below. */
    CHECK(tx.txDoCommand(TX_SAVE, NULL, 0) == TX_FAILED);
    CHECK(startsWith(lastError(), "EInOutError: Cannot write file \""));
    size_t after = 0;
    char* kept = readFileBytes(scenarioForm, &after);
    /* before and after must match in length and content; a null read makes this check fail. */
    CHECK(saved && kept && before == after && memcmp(saved, kept, before) == 0);
    CHECK_TEXT(folderListing(scenarioFolder), "1234.FRM");
    free(saved);
    free(kept);
    /* Cleared again so the form file can be removed with the work folder. */
    SetFileAttributesA(scenarioForm, FILE_ATTRIBUTE_NORMAL);
    closeForm();
}

static void filesThatAreNoCUFormOpenWithTheirCodes(void) {
    beginScenario("foreign and damaged files");
    char foreign[64];
    /* Fifty bytes where the identification would be, then a two-byte count of 3, low byte first,
       and the three characters it counts. */
    memset(foreign, '#', 50);
    memcpy(foreign + 50,
           "\x03\x00"
           "abc",
           5);
    writeFileBytes(scenarioForm, foreign, 55);
    closeForm();
    CHECK(tx.txDoCommand(TX_OPEN, scenarioForm, 0) == TX_NOT_A_CU_FORM);
    CHECK_TEXT(field(0), "abc");

    /* The identification, a field counted 2 with its 2 characters, then one counted 9 with only 3
       left: reading it runs past the end of the file. */
    const char damaged[] = IDENTIFICATION "\x02\x00"
                                          "ok"
                                          "\x09\x00"
                                          "cut";
    writeFileBytes(scenarioForm, damaged, sizeof damaged - 1);
    /* The open fails, yet the field read before the damage stays in the form. */
    CHECK(tx.txDoCommand(TX_OPEN, scenarioForm, 0) == TX_FAILED);
    CHECK_TEXT(lastError(), "EInOutError: Read beyond end of file");
    CHECK_TEXT(field(0), "ok");
    /* What was read of it is no form to judge or lodge. */
    CHECK(tx.txDoCommand(TX_VALIDATE, NULL, 0) == TX_FAILED);
    CHECK(startsWith(lastError(), "EInOutError: The form file \""));
    CHECK(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, NULL, 0) == TX_FAILED);
    CHECK(startsWith(lastError(), "EInOutError: The form file \""));
    char els[MAX_PATH];
    pathIn(els, scenarioFolder, "1234.ELS");
    /* No ELS file was written for the form that could not be judged. */
    CHECK(GetFileAttributesA(els) == INVALID_FILE_ATTRIBUTES);

    /* A folder is no form file. */
    CHECK(tx.txDoCommand(TX_OPEN, scenarioFolder, 0) == TX_FAILED);
    /* Opening a folder fails with a read error instead of giving an empty form. */
    CHECK(startsWith(lastError(), "EInOutError: Cannot read file \""));
    closeForm();
}

static void validationAndTheELSFile(void) {
    beginScenario("validation and the ELS file");
    char els[MAX_PATH];
    pathIn(els, scenarioFolder, "1234.ELS");
    openForm(scenarioForm);
    fillValidForm();
    CHECK(tx.txDoCommand(TX_VALIDATE, NULL, 0) == TX_DONE);
    CHECK(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, NULL, 0) == TX_DONE);
    size_t size = 0;
    char* written = readFileBytes(els, &size);
    /* The ELS file begins with the record header lines and the client number filled in from field
       3, each line ended by CR LF. */
    CHECK(startsWith(written, "^AWRCU\r\n^ABB2004\r\n^AAE72234561\r\n^BFHY\r\n"));
    const char* end = "^AWBNGUY0042\r\n^ZZZ\r\n";
    /* The ELS file ends with the value of field 53 and the closing line; the size check keeps the
       comparison inside the buffer. */
    CHECK(written && size >= strlen(end) && strcmp(written + size - strlen(end), end) == 0);

    /* A changed number in field 12 makes the form fail validation. */
    tx.SetFieldPCharStr(12, "123 456 783");
    CHECK(tx.txDoCommand(TX_VALIDATE, NULL, 0) == TX_VEDIT_ERRORS);
    CHECK(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, NULL, 0) == TX_VEDIT_ERRORS);
    char* kept = readFileBytes(els, NULL);
    /* A form with errors must leave the ELS file written before as it was. */
    CHECK(written && kept && strcmp(written, kept) == 0);
    CHECK_TEXT(field(13), "123456783");
    free(written);
    free(kept);
    /* Only the ELS file is there: the scenario never saved the form, and validating does not save
       it. */
    CHECK_TEXT(folderListing(scenarioFolder), "1234.ELS");

    /* The ELS file's name comes from the form's file name, not from a dot in a folder's. */
    char dotted[MAX_PATH], bare[MAX_PATH], expected[MAX_PATH];
    /* A folder whose own name has a dot, holding a form named without any extension. */
    pathIn(dotted, scenarioFolder, "clients.2004");
    CreateDirectoryA(dotted, NULL);
    pathIn(bare, dotted, "1234");
    pathIn(expected, dotted, "1234.ELS");
    /* The ELS file must be 1234.ELS beside the form, not a name cut at the folder's dot. */
    openForm(bare);
    fillValidForm();
    CHECK(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, NULL, 0) == TX_DONE);
    CHECK(GetFileAttributesA(expected) != INVALID_FILE_ATTRIBUTES);
    closeForm();
}

static void anELSFileThatCannotBeWrittenFails(void) {
    beginScenario("ELS file cannot be written");
    char els[MAX_PATH];
    pathIn(els, scenarioFolder, "1234.ELS");
    /* A folder in the ELS file's place, so the file cannot be created. */
    CreateDirectoryA(els, NULL);
    openForm(scenarioForm);
    fillValidForm();
    CHECK(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, NULL, 0) == TX_FAILED);
    CHECK(startsWith(lastError(), "EInOutError: Cannot write file"));
    /* The failed write leaves nothing new in the folder, not even the form, which was never saved. */
    CHECK_TEXT(folderListing(scenarioFolder), "1234.ELS");
    closeForm();
}

static void theErrorListHoldsEveryLine(void) {
    beginScenario("error list");
    openForm(scenarioForm);
    fillValidForm();
    static char text[4096];
    char* buffer = text;
    /* A valid form has no errors: the length is 0 and the text is empty. */
    CHECK(tx.GetVBVErrorLst(&buffer) == 0);
    CHECK_TEXT(text, "");

    tx.SetFieldPCharStr(27, "N"); /* no request at all, and an odd sex code */
    tx.SetFieldPCharStr(18, "X");
    /* The returned length must equal the text's own length, which the next checks compare. */
    const int32_t length = tx.GetVBVErrorLst(&buffer);
    CHECK(startsWith(text, "V1924A - V1924A - Type of change must be present\r\n"));
    CHECK(length == (int32_t)strlen(text));
    CHECK(strstr(text, "V35 - V35 - Invalid code provided (Sex code)\r\n") != NULL);
    /* Each error line ends with CR LF; this one carries an extra CR before it, as the library
       writes it. */
    CHECK(strstr(text, "V41B - V41B - Title does not match sex code\r\r\n") != NULL);

    char small[16];
    /* A buffer of 16 takes 15 characters and the terminator, yet the call still returns the full
       length, so a host can size a larger buffer. */
    CHECK(tx.txGetErrorList(small, sizeof small) == length);
    CHECK(strlen(small) == 15 && strncmp(small, text, 15) == 0);
    /* No buffer gives 0 and a last error instead of a crash. */
    CHECK(tx.GetVBVErrorLst(NULL) == 0);
    CHECK_TEXT(lastError(), "Exception: No buffer given");
    closeForm();
}

static void flagsNumbersAndTexts(void) {
    beginScenario("flags, numbers and texts");
    openForm(scenarioForm);

    static const struct {
        const char* Value;
        int Checked;
    } flags[] = {{"Y", 1}, {"N", 0}, {"", 0}, {"y", 0}};
    for (size_t i = 0; i < sizeof flags / sizeof flags[0]; ++i) {
        /* Only an exact upper-case Y counts as checked; the VB form of the answer is -1 for
           checked and 0 otherwise. */
        tx.SetFieldPCharStr(30, flags[i].Value);
        CHECK(tx.FieldChecked(30) == flags[i].Checked);
        CHECK(tx.GetFieldVBChecked(30) == (flags[i].Checked ? -1 : 0));
    }
    static const struct {
        int32_t Slot;
        const char* Stored;
    } slots[] = {{-1, "Y"}, {1, "Y"}, {256, "N"}, {0, "N"}};
    for (size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i) {
        /* -1 and 1 both store Y while 0 and 256 store N, so the value is not judged by being
           nonzero alone. */
        tx.SetFieldCheckedEx(31, slots[i].Slot);
        CHECK_TEXT(field(31), slots[i].Stored);
    }

    /* A host whose regional settings write a decimal comma: the library still uses a point. */
    const char* german = setlocale(LC_ALL, "German_Germany.1252");
    /* Whatever the locale, numbers are written and read with a decimal point: -5, 1234.5 and 3
       keep no trailing decimals. */
    tx.SetFieldNum(40, -5, 0);
    CHECK_TEXT(field(40), "-5");
    CHECK(tx.GetFieldNum(40) == -5);
    tx.SetFieldVal(40, 1234.5, 0);
    CHECK_TEXT(field(40), "1234.5");
    CHECK(tx.GetFieldVal(40, 0) == 1234.5);
    tx.SetFieldVal(40, 3, 0);
    CHECK_TEXT(field(40), "3");
    /* A decimal comma is not read as a number, so the value is 0. */
    tx.SetFieldPCharStr(40, "1,5");
    CHECK(tx.GetFieldVal(40, 0) == 0.0);
    /* Surrounding spaces and an exponent are accepted: 2.5e3 reads as 2500. */
    tx.SetFieldPCharStr(40, " 2.5e3 ");
    CHECK(tx.GetFieldVal(40, 0) == 2500.0);
    setlocale(LC_ALL, "C");
    /* setlocale returns null when the locale is not installed, and the numbers above then ran in
       the C locale only. */
    if (!german)
        printf("note: no German locale here; numbers were checked in the C locale only\n");

    /* 70000 characters, longer than either getter returns. */
    char* longValue = malloc(70001);
    memset(longValue, 'x', 70000);
    longValue[70000] = '\0';
    tx.SetFieldPCharStr(20, longValue);
    free(longValue);
    /* The short getter returns at most 255 characters, the long one at most 65535. */
    CHECK(strlen(tx.GetFieldPCharStr(20)) == 255);
    CHECK(strlen(tx.GetFieldPCharAll(20)) == 65535);

    /* A counted text: its length in the four bytes before the first character. */
    char counted[4 + 5 + 1] = {0};
    /* SetFieldStr reads the length from the four bytes before the pointer, so only abc of abcde is
       stored. */
    const int32_t count = 3;
    memcpy(counted, &count, 4);
    memcpy(counted + 4, "abcde", 5);
    tx.SetFieldStr(21, counted + 4, 0);
    CHECK_TEXT(field(21), "abc");
    /* A null text stores an empty field. */
    tx.SetFieldStr(21, NULL, 0);
    CHECK_TEXT(field(21), "");

    tx.SetFieldPCharStr(23, "Harbour Traders");
    char text[64];
    char* buffer = text;
    /* The VB getter copies the text into the caller's buffer and returns its length, 15. */
    CHECK(tx.GetFieldVBString(23, &buffer) == 15);
    CHECK_TEXT(text, "Harbour Traders");
    char small[8];
    /* Eight bytes take seven characters and the terminator; the return is still the full length,
       15. */
    CHECK(tx.txGetField(23, small, sizeof small) == 15);
    CHECK_TEXT(small, "Harbour");
    /* With no buffer the call only reports the length. */
    CHECK(tx.txGetField(23, NULL, 0) == 15);
    CHECK(tx.IsNULL(400) == 1);

    /* A negative field number fails with the list's index error. */
    CHECK(tx.GetFieldPCharStr(-1) == NULL);
    CHECK_TEXT(lastError(), "EListError: List index out of bounds (-1)");
    /* A field number past the known fields fails with a different error of its own. */
    CHECK(tx.GetFieldNum(500) == 0);
    CHECK_TEXT(lastError(),
               "EWorksheetNotDefined: Current worksheet page has not been initialised");
    /* After a successful call the last error is empty, and its length is 0. */
    CHECK(tx.IsNULL(3) == 1);
    CHECK(tx.txGetLastError(text, sizeof text) == 0);
    closeForm();
}

static void versionAndUnsupportedCalls(void) {
    scenario = "required version and list calls";
    char buffer[12];
    /* Filled with # so the check sees exactly which bytes the call wrote. */
    memset(buffer, '#', sizeof buffer);
    /* The call returns the buffer itself, holding a length byte of 7, the seven characters of the
       version, and the remaining # untouched. */
    CHECK(tx.GetRequiredCentralVersion(buffer) == buffer);
    CHECK(memcmp(buffer,
                 "\x07"
                 "1.4.2.0####",
                 12) == 0);

    /* The handler installed by the stdcall scenario catches these messages; the count starts again
       here. */
    messageCount = 0;
    tx.GetFieldVBLst(0, 0);
    tx.SetFieldVBLst(0, 0);
    /* Each unsupported list call reports itself once, naming the call. */
    CHECK(messageCount == 2);
    CHECK_TEXT(messages[0], "Error: This form type does not support the GetFieldVBLst call");
    CHECK_TEXT(messages[1], "Error: This form type does not support the SetFieldVBLst call");
}

static void theLibraryCarriesItsVersion(void) {
    scenario = "the library's version resource";
    DWORD ignored = 0;
    /* A size of 0 means no version resource, and version then stays empty so the check fails. */
    const DWORD size = GetFileVersionInfoSizeA(libraryPath, &ignored);
    char* info = size ? malloc(size) : NULL;
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT fixedSize = 0;
    char version[64] = "";
    /* Formats the four 16-bit parts of the fixed file version, high word first, as a.b.c.d. */
    if (info && GetFileVersionInfoA(libraryPath, 0, size, info) &&
        VerQueryValueA(info, "\\", (void**)&fixed, &fixedSize) && fixed)
        snprintf(version, sizeof version, "%u.%u.%u.%u", (unsigned)HIWORD(fixed->dwFileVersionMS),
                 (unsigned)LOWORD(fixed->dwFileVersionMS), (unsigned)HIWORD(fixed->dwFileVersionLS),
                 (unsigned)LOWORD(fixed->dwFileVersionLS));
    CHECK_TEXT(version, DLL_FILE_VERSION);
    /* The fixed version block must be valid and mark the file as a library. */
    CHECK(fixed && fixed->dwSignature == 0xFEEF04BD && fixed->dwFileType == VFT_DLL);
    free(info);
}

/* Runs a stand-in host copied under Name and returns what it wrote; Options go after its two
   arguments. */
static const char* runStandIn(const char* version, const char* name, const char* options) {
    /* A static buffer overwritten by each run; a caller checks it before starting another. */
    static char output[2048];
    char source[MAX_PATH], folder[MAX_PATH], program[MAX_PATH], outputPath[MAX_PATH];
    char standIn[64], commandLine[4 * MAX_PATH];
    snprintf(standIn, sizeof standIn, "central-%s.exe", version);
    pathIn(source, programFolder, standIn);
    /* A folder per version and name, emptied first, so the copy runs under exactly that executable
       name. */
    snprintf(folder, sizeof folder, "%s\\host-%s-%s", workFolder, version, name);
    removeTree(folder);
    CreateDirectoryA(folder, NULL);
    pathIn(program, folder, name);
    pathIn(outputPath, folder, "output.txt");
    output[0] = '\0';
    /* A failed copy or start returns a cannot text, which then fails the caller's comparison. */
    if (!CopyFileA(source, program, FALSE)) {
        snprintf(output, sizeof output, "cannot copy %s", source);
        return output;
    }
    snprintf(commandLine, sizeof commandLine, "\"%s\" \"%s\" \"%s\" %s", program, libraryPath,
             outputPath, options);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(program, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &process)) {
        snprintf(output, sizeof output, "cannot start %s", program);
        return output;
    }
    /* Waits at most a minute; whatever the output file holds by then is returned. */
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    char* written = readFileBytes(outputPath, NULL);
    if (written) {
        snprintf(output, sizeof output, "%s", written);
        free(written);
    }
    return output;
}

#define TOO_OLD(version)                                                                           \
    "MESSAGE Error: This version of TaxOrvex requires a later version of Orvex Central than you "  \
    "are using.\\r\\rYour version is " version "\\rRequired version is 1.4.2.0 or later\\r\\r"     \
    "Please upgrade your version of Orvex Central and try again\n"                                 \
    "RESULT -2\n"

static void theHostVersionIsChecked(void) {
    scenario = "host version";
    CHECK_TEXT(runStandIn("1.4.1.9", "ORVEXCENTRAL.EXE", ""), TOO_OLD("1.4.1.9"));
    CHECK_TEXT(runStandIn("1.4.1.9", "OrvexCentral.exe", ""), TOO_OLD("1.4.1.9"));
    /* A host with no version resource counts as too old, shown with an empty version. */
    CHECK_TEXT(runStandIn("unstamped", "ORVEXCENTRAL.EXE", ""), TOO_OLD(""));
    CHECK_TEXT(runStandIn("1.4.2.0", "ORVEXCENTRAL.EXE", ""), "RESULT 0\n");
    CHECK_TEXT(runStandIn("1.5.0.0", "ORVEXCENTRAL.EXE", ""), "RESULT 0\n");
    /* Another host name is not checked even when its version is old. */
    CHECK_TEXT(runStandIn("1.4.1.9", "PRACTICE.EXE", ""), "RESULT 0\n");
}

/* Needs a display: a host without a handler gets the message in the library's own modal box,
   and the command returns when the box is closed. */
static void theLibraryShowsItsOwnMessageBox(void) {
    scenario = "message box";
    CHECK_TEXT(runStandIn("1.4.1.9", "ORVEXCENTRAL.EXE", "no-handler"), "BOX " TOO_OLD("1.4.1.9"));
}

/* ---- main ------------------------------------------------------------------------------- */

static int finish(void) {
    /* The form is closed and the library freed before the work folder is removed, so no file of it
       is still open. */
    closeForm();
    FreeLibrary(library);
    removeTree(workFolder);
    printf("%d passed, %d failed\n", passed, failed);
    /* The exit status is 1 when any check failed, 0 otherwise. */
    return failed ? 1 : 0;
}

static int loadLibrary(void) {
    GetModuleFileNameA(NULL, programFolder, sizeof programFolder);
    *strrchr(programFolder, '\\') = '\0';
    pathIn(libraryPath, programFolder, "tx2004CUdll.dll");
    library = LoadLibraryA(libraryPath);
    if (!library) {
        printf("FAILED cannot load %s (error %lu)\n", libraryPath, GetLastError());
        return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    /* Unbuffered, so every line is written out even if a call into the library ends the process. */
    setvbuf(stdout, NULL, _IONBF, 0);
    if (!loadLibrary())
        return 1;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    /* The process id in the name keeps runs at the same time apart. */
    snprintf(workFolder, sizeof workFolder, "%scu-windows-host-%lu", temp, GetCurrentProcessId());
    CreateDirectoryA(workFolder, NULL);

    /* Fills the tx slots; it runs in both modes, since the others call through them. */
    everyExportIsFoundByNameAndByOrdinal();
    if (argc > 1 && strcmp(argv[1], "message-box") == 0) {
        theLibraryShowsItsOwnMessageBox();
        return finish();
    }
    /* A missing export leaves a null slot, and calling through it would crash, so no scenario
       runs. */
    for (size_t i = 0; i < EXPORT_COUNT; ++i)
        if (!*exports[i].Slot) {
            printf("%d passed, %d failed (exports missing: no calls made)\n", passed, failed);
            return 1;
        }
    /* Installs catchMessage, which the later list calls rely on to catch their messages. */
    everyExportRemovesItsArguments();
    everyFieldExportNeedsAnOpenForm();
    commandsGiveTheirResultCodes();
    aFormIsOpenedWrittenSavedAndReadBack();
    aReadOnlyFormIsNotSavedOver();
    filesThatAreNoCUFormOpenWithTheirCodes();
    validationAndTheELSFile();
    anELSFileThatCannotBeWrittenFails();
    theErrorListHoldsEveryLine();
    flagsNumbersAndTexts();
    versionAndUnsupportedCalls();
    theLibraryCarriesItsVersion();
    theHostVersionIsChecked();
    return finish();
}

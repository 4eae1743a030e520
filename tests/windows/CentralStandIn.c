/*
 * A stand-in for the practice-management host on Windows: loads the library, writes the messages
 * it shows (carriage returns as \r) and the result of one command to a file.
 *
 *   CentralStandIn.exe LIBRARY OUTPUT [no-handler]
 *
 * With no-handler the library shows its messages in its own message box: a watcher finds the box,
 * writes its caption and text, and presses its OK button.
 * Built several times with different version resources; the test host copies a build under the
 * host's executable name and runs it.
 */
#include "hostlib/tx2004CU.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

static FILE* output;

static void TXAPI writeMessage(const char* text, const char* caption) {
    fprintf(output, "MESSAGE %s: ", caption);
    for (const char* c = text; *c; ++c) {
        if (*c == '\r')
            fputs("\\r", output);
        else
            fputc(*c, output);
    }
    fputc('\n', output);
}

/* The longest text of the box's static controls: its message (the other one holds the icon). */
static BOOL CALLBACK keepMessageText(HWND child, LPARAM found) {
    char className[32] = "", text[1024] = "";
    GetClassNameA(child, className, sizeof className);
    GetWindowTextA(child, text, sizeof text);
    if (_stricmp(className, "Static") == 0 && strlen(text) > strlen((char*)found))
        strcpy((char*)found, text);
    return TRUE;
}

/* The message box of this process, found by its dialog class, answered with OK. */
static DWORD WINAPI answerMessageBox(void* unused) {
    (void)unused;
    for (int tries = 0; tries < 2000; ++tries) {
        HWND box = FindWindowA("#32770", NULL);
        DWORD owner = 0;
        if (box)
            GetWindowThreadProcessId(box, &owner);
        if (box && owner == GetCurrentProcessId()) {
            char caption[128] = "", text[1024] = "";
            GetWindowTextA(box, caption, sizeof caption);
            EnumChildWindows(box, keepMessageText, (LPARAM)text);
            fprintf(output, "BOX ");
            writeMessage(text, caption);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(5);
    }
    /* The library never showed its box, or showed it where it cannot be answered: end rather
       than wait for ever. */
    fprintf(output, "NO BOX\n");
    fclose(output);
    ExitProcess(3);
}

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    HMODULE library = LoadLibraryA(argv[1]);
    output = fopen(argv[2], "wb");
    if (!library || !output)
        return 2;
    __typeof__(&txDoCommand) doCommand =
        (__typeof__(&txDoCommand))(void (*)(void))GetProcAddress(library, "txDoCommand");
    __typeof__(&txSetMessageHandler) setHandler =
        (__typeof__(&txSetMessageHandler))(void (*)(void))GetProcAddress(library,
                                                                         "txSetMessageHandler");
    if (!doCommand || !setHandler)
        return 2;
    if (argc > 3 && strcmp(argv[3], "no-handler") == 0)
        CreateThread(NULL, 0, answerMessageBox, NULL, 0, NULL);
    else
        setHandler(writeMessage);
    fprintf(output, "RESULT %d\n", (int)doCommand(TX_CLOSE, NULL, 0));
    fclose(output);
    return 0;
}

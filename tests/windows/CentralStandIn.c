/*
 * A stand-in for the practice-management host on Windows: loads the library, writes the messages
 * it shows (carriage returns as \r) and the result of one command to a file.
 *
 *   CentralStandIn.exe LIBRARY OUTPUT
 *
 * Built several times with different version resources; the test host copies a build under the
 * host's executable name and runs it.
 */
#include "hostlib/tx2004CU.h"

#include <windows.h>

#include <stdio.h>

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
    setHandler(writeMessage);
    fprintf(output, "RESULT %d\n", (int)doCommand(TX_CLOSE, NULL, 0));
    fclose(output);
    return 0;
}

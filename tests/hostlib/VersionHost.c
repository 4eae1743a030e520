/*
 * A stand-in for the practice-management host: loads the library, shows its messages on
 * standard output (carriage returns as \r), runs one command and prints the result code.
 *
 *   VersionHost LIBRARY [no-handler]
 */
#include "hostlib/tx2004CU.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static void printMessage(const char* text, const char* caption) {
    printf("MESSAGE %s: ", caption);
    for (const char* c = text; *c; ++c) {
        if (*c == '\r')
            fputs("\\r", stdout);
        else
            putchar(*c);
    }
    putchar('\n');
}

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library)
        return 2;
    int32_t(TXAPI * doCommand)(int32_t, const char*, int32_t) =
        (int32_t(TXAPI*)(int32_t, const char*, int32_t))dlsym(library, "txDoCommand");
    void(TXAPI * setHandler)(void (*)(const char*, const char*)) =
        (void(TXAPI*)(void (*)(const char*, const char*)))dlsym(library, "txSetMessageHandler");
    if (!doCommand || !setHandler)
        return 2;
    if (argc < 3 || strcmp(argv[2], "no-handler") != 0)
        setHandler(printMessage);
    printf("RESULT %d\n", doCommand(TX_CLOSE, NULL, 0));
    fflush(stdout);
    return 0;
}

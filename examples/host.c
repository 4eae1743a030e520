/*
 * A small host: loads the CU form library, opens a client's form file, writes the fields the
 * practice-management host owns and the client's details, validates, writes the ELS file,
 * saves, prints the validation result and closes.
 *
 *   host LIBRARY FORMFILE      e.g. host ./libtx2004CUdll.so /data/clients/1234.FRM
 */
#include "tx2004CU.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef int32_t(TXAPI* DoCommand)(int32_t, const char*, int32_t);
typedef void(TXAPI* SetText)(int32_t, const char*);
typedef void(TXAPI* SetFlag)(int32_t);
typedef int32_t(TXAPI* GetErrorList)(char*, int32_t);
typedef int32_t(TXAPI* GetLastError)(char*, int32_t);

static void* lookup(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (!address) {
        fprintf(stderr, "host: the library has no %s\n", name);
        exit(2);
    }
    return address;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: host LIBRARY FORMFILE\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        fprintf(stderr, "host: %s\n", dlerror());
        return 2;
    }
    DoCommand txDoCommand = (DoCommand)lookup(library, "txDoCommand");
    SetText SetFieldPCharStr = (SetText)lookup(library, "SetFieldPCharStr");
    SetFlag SetFieldChecked = (SetFlag)lookup(library, "SetFieldChecked");
    SetFlag SetFieldUnchecked = (SetFlag)lookup(library, "SetFieldUnchecked");
    GetErrorList txGetErrorList = (GetErrorList)lookup(library, "txGetErrorList");
    GetLastError txGetLastError = (GetLastError)lookup(library, "txGetLastError");

    int32_t result = txDoCommand(TX_OPEN, argv[2], 0);
    if (result != TX_DONE && result != TX_NOT_A_CU_FORM) {
        char error[256];
        txGetLastError(error, sizeof error);
        fprintf(stderr, "host: cannot open %s (%d) %s\n", argv[2], result, error);
        return 1;
    }

    /* The host's own fields: client type, agent, client reference, contact, test lodgment. */
    SetFieldPCharStr(2, "0");
    SetFieldPCharStr(3, "72234561");
    SetFieldPCharStr(53, "NGUY0042");
    SetFieldPCharStr(56, "02");
    SetFieldPCharStr(57, "4229 1000");
    SetFieldPCharStr(58, "Sam Taylor");
    SetFieldUnchecked(59);
    /* The client's details and the request: a change of postal address. */
    SetFieldPCharStr(5, "Ms");
    SetFieldPCharStr(7, "Nguyen");
    SetFieldPCharStr(8, "Linh");
    SetFieldPCharStr(12, "123 456 782");
    SetFieldPCharStr(16, "14/03/1972");
    SetFieldPCharStr(18, "F");
    SetFieldChecked(27);
    SetFieldPCharStr(41, "27 Harbour Street");
    SetFieldPCharStr(43, "WOLLONGONG");
    SetFieldPCharStr(44, "NSW");
    SetFieldPCharStr(45, "2500");

    result = txDoCommand(TX_VALIDATE, NULL, 0);
    printf("validation: %s\n", result == TX_DONE ? "passed" : "V errors");

    char errors[8192];
    if (txGetErrorList(errors, sizeof errors) > 0)
        printf("%s", errors);

    result = txDoCommand(TX_VALIDATE_AND_WRITE_ELS, NULL, 0);
    printf("ELS file %s\n", result == TX_DONE ? "written" : "not written");
    if (txDoCommand(TX_SAVE, NULL, 0) != TX_DONE || txDoCommand(TX_CLOSE, NULL, 0) != TX_DONE) {
        char error[256];
        txGetLastError(error, sizeof error);
        fprintf(stderr, "host: %s\n", error);
        return 1;
    }
    dlclose(library);
    return result == TX_DONE ? 0 : 1;
}

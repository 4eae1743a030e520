/*
 * Loads the built library the way an outside host would, through dlopen, and holds one function
 * pointer per export. The TX_EXPORTS list drives two macros. One declares each pointer, typed from
 * the header's declaration of that export. The other looks each pointer up by name in the
 * constructor. A missing library or any missing export throws, so a test never calls a null
 * pointer.
 */
#pragma once

#include "hostlib/tx2004CU.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

// The library as a host sees it: loaded with dlopen, every export looked up by name.
struct HostApi {
    void* Handle = nullptr;
// Each pointer's type comes from the header declaration, so a changed signature changes the
// pointer too.
#define TX_EXPORT_POINTER(name) decltype(&::name) name = nullptr;
// clang-format off
#define TX_EXPORTS(X)                                                                              \
    X(GetFieldPCharStr) X(GetFieldPCharAll) X(GetFieldVBString) X(GetFieldNum) X(GetFieldVal)      \
    X(IsNULL) X(FieldChecked) X(GetFieldVBChecked) X(SetFieldStr) X(SetFieldPCharStr)              \
    X(SetFieldNum) X(SetFieldVal) X(SetFieldChecked) X(SetFieldUnchecked) X(SetFieldCheckedEx)     \
    X(GetVBVErrorLst) X(GetFieldVBLst) X(SetFieldVBLst) X(txDoCommand)                             \
    X(GetRequiredCentralVersion) X(txGetField) X(txGetErrorList) X(txGetLastError)                 \
    X(txSetMessageHandler)
    // clang-format on
    TX_EXPORTS(TX_EXPORT_POINTER)

    explicit HostApi(const char* path) {
        // RTLD_NOW resolves all the library's symbols at load time, so unresolved ones fail here.
        // RTLD_LOCAL keeps its symbols out of the global namespace.
        Handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!Handle)
            throw std::runtime_error(std::string("dlopen: ") + dlerror());
#define TX_RESOLVE(name)                                                                           \
    name = reinterpret_cast<decltype(name)>(dlsym(Handle, #name));                                 \
    if (!name)                                                                                     \
        throw std::runtime_error("missing export " #name);
        TX_EXPORTS(TX_RESOLVE)
    }

    // Reads the library's last recorded error into a 512-byte buffer. An empty string means no
    // error is recorded.
    std::string lastError() const {
        char buffer[512];
        txGetLastError(buffer, sizeof buffer);
        return buffer;
    }
};

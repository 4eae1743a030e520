/*
 * Loads the CU form library with dlopen and binds four of its exports by name, so a missing
 * library or export makes the constructor throw. The methods forward to those pointers. The two
 * text getters share boundedText's copy, which grows the buffer and tries again.
 */
#include "hostsim/FormLibrary.h"

#include <algorithm>
#include <dlfcn.h>
#include <stdexcept>
#include <vector>

namespace {

template <class Function> void resolve(void* Handle, const char* Name, Function& Target) {
    Target = reinterpret_cast<Function>(dlsym(Handle, Name));
    if (!Target)
        throw std::runtime_error(std::string("the form library has no ") + Name);
}

// Copies the whole text: one call when it fits the usual buffer, a second with room for it when
// it does not (the error list costs a validation run per call).
std::string boundedText(int32_t (*Get)(char*, int32_t)) {
    std::vector<char> buffer(16384);
    int32_t length = Get(buffer.data(), static_cast<int32_t>(buffer.size()));
    // The getter returns the full length, so a length at or above the buffer's size means the copy
    // was cut; a length of 20000 resizes to 20001 and calls again.
    if (static_cast<std::size_t>(length) >= buffer.size()) {
        buffer.resize(static_cast<std::size_t>(length) + 1);
        length = Get(buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    // min keeps the copy inside the buffer even if the text grew between the two calls.
    return std::string(buffer.data(),
                       std::min(static_cast<std::size_t>(length), buffer.size() - 1));
}

} // namespace

TFormLibrary::TFormLibrary(const std::string& Path) {
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here rather than
    // at a later call.
    FHandle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle)
        throw std::runtime_error("cannot load the form library " + Path + ": " + dlerror());
    resolve(FHandle, "txDoCommand", FDoCommand);
    resolve(FHandle, "SetFieldPCharStr", FSetField);
    resolve(FHandle, "txGetErrorList", FErrorList);
    resolve(FHandle, "txGetLastError", FLastError);
}

TFormLibrary::~TFormLibrary() {
    if (FHandle)
        dlclose(FHandle);
}

int32_t TFormLibrary::DoCommand(int32_t Command, const char* FileName) {
    // The reserved third argument is always 0.
    return FDoCommand(Command, FileName, 0);
}

void TFormLibrary::SetField(int32_t FieldNo, const std::string& Value) {
    FSetField(FieldNo, Value.c_str());
}

std::string TFormLibrary::ErrorList() {
    return boundedText(FErrorList);
}

std::string TFormLibrary::LastError() {
    return boundedText(FLastError);
}

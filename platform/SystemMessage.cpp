#include "platform/SystemMessage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

void ShowSystemMessage(const std::string& Text, const std::string& Caption) {
#ifdef _WIN32
    // Task-modal: the host's windows wait for the answer, as for a box of its own.
    ::MessageBoxA(nullptr, Text.c_str(), Caption.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
#else
    std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
#endif
}

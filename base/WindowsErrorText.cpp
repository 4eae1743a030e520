/*
 * Turns a Windows error code into the system's message text, or "Windows error N" when the system
 * has none, then trims the line breaks and spaces left at its end.
 */
#include "base/WindowsErrorText.h"

#include <windows.h>

std::string WindowsErrorText(unsigned long Code) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result =
        length ? std::string(text, length) : "Windows error " + std::to_string(Code);
    ::LocalFree(text);
    while (!result.empty() &&
           (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
        result.pop_back();
    return result;
}

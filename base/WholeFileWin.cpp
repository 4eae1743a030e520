// Reading a file whole on Windows: names are in the ANSI code page, as the host passes them.

#include "base/WholeFile.h"

#include "base/WholeFileErrors.h"
#include "base/WindowsErrorText.h"

#include <windows.h>

namespace {

[[noreturn]] void readFailed(const std::string& path, DWORD error) {
    RefuseFile(path, WindowsErrorText(error));
}

struct ClosesHandle {
    HANDLE handle;
    ~ClosesHandle() { ::CloseHandle(handle); }
};

} // namespace

std::string ReadWholeFile(const std::string& path, std::size_t maxSize) {
    // A folder would otherwise be refused as "Access is denied", which sends the user looking
    // for the wrong fault.
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        RefuseFile(path, "not a regular file");
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        readFailed(path, ::GetLastError());
    ClosesHandle closes{file};
    if (::GetFileType(file) != FILE_TYPE_DISK)
        RefuseFile(path, "not a regular file");
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size))
        readFailed(path, ::GetLastError());
    if (static_cast<unsigned long long>(size.QuadPart) > maxSize)
        RefuseTooLarge(path, static_cast<unsigned long long>(size.QuadPart), maxSize);
    std::string content;
    content.reserve(static_cast<std::size_t>(size.QuadPart));
    char chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file, chunk, sizeof chunk, &n, nullptr))
            readFailed(path, ::GetLastError());
        if (n == 0)
            break;
        content.append(chunk, n);
        if (content.size() > maxSize) // it grew while being read
            RefuseTooLarge(path, content.size(), maxSize);
    }
    return content;
}

bool FileExists(const std::string& path) {
    if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD error = ::GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

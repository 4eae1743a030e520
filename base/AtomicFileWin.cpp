// Replacing a file whole on Windows. The temporary file is opened without sharing, which is the
// lock: a second save of the same file cannot open it until the first has finished and waits,
// and a leftover of a save that was killed is opened by the next save and written over.

#include "base/AtomicFile.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"
#include "base/WindowsErrorText.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace {

// How long a save waits for another program's save of the same file to finish.
constexpr auto BusyWait = std::chrono::seconds(10);
constexpr auto BusyPoll = std::chrono::milliseconds(5);

[[noreturn]] void fail(const std::string& path, DWORD error) {
    throw EInOutError("Cannot write file \"" + path + "\": " + WindowsErrorText(error));
}

std::string temporaryName(const std::string& target) {
    const std::size_t nameStart = FileNameStart(target);
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + ".tmp";
}

// Opens the temporary file for this save alone, emptying a leftover; INVALID_HANDLE_VALUE with
// the last error set when it cannot.
HANDLE claimTemporary(const std::string& tempPath) {
    const auto deadline = std::chrono::steady_clock::now() + BusyWait;
    for (;;) {
        HANDLE file = ::CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION ||
            std::chrono::steady_clock::now() >= deadline)
            return file;
        std::this_thread::sleep_for(BusyPoll);
    }
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // A file marked read-only is not replaced. Windows refuses the replacing move itself; the
    // check comes first so that not even the temporary file is written, and so that every
    // system that runs this build (Wine allows the move) behaves alike.
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        fail(path, ERROR_ACCESS_DENIED);
    const std::string tempPath = temporaryName(path);
    HANDLE file = claimTemporary(tempPath);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            throw EInOutError("Cannot write file \"" + path + "\": another program is saving it");
        fail(path, error);
    }
    bool ok = writeAll(file, bytes) && ::FlushFileBuffers(file);
    DWORD error = ok ? 0 : ::GetLastError();
    if (!::CloseHandle(file) && ok) {
        ok = false;
        error = ::GetLastError();
    }
    // The old file is replaced in one step, and the step is on disk before this returns.
    if (ok && !::MoveFileExA(tempPath.c_str(), path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = ::GetLastError();
    }
    if (!ok) {
        ::DeleteFileA(tempPath.c_str());
        fail(path, error);
    }
}

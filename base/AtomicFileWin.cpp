// Replacing a file whole on Windows. The temporary file is opened without sharing, which is the
// lock: a second save of the same file cannot open it until the first has finished and waits,
// and a leftover of a save that was killed is opened by the next save and written over.

#include "base/AtomicFile.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"
#include "base/WholeFileErrors.h"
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

struct ClosesHandle {
    HANDLE handle;
    ~ClosesHandle() { ::CloseHandle(handle); }
};

// A generated file replaces only an older copy of its own kind (or an empty file, which holds
// nothing to lose): anything else at its name is some other file that happens to share it.
void checkKind(const std::string& path, GeneratedKind kind) {
    if (kind.Signature.empty())
        return;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return;
        fail(path, error);
    }
    ClosesHandle closes{file};
    std::string head(kind.Signature.size(), '\0');
    DWORD got = 0;
    if (!::ReadFile(file, head.data(), DWORD(head.size()), &got, nullptr))
        fail(path, ::GetLastError());
    if (got != 0 && std::string_view(head).substr(0, got) != kind.Signature)
        RefuseWrite(path, "the file there is not " + std::string(kind.Name));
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

// The replacing move acts on the name itself: a link there is replaced, never written through.
static void writeReplacing(const std::string& path, std::string_view bytes, GeneratedKind kind) {
    // A file marked read-only is not replaced. Windows refuses the replacing move itself; the
    // check comes first so that not even the temporary file is written, and so that every
    // system that runs this build (Wine allows the move) behaves alike.
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        RefuseWrite(path, "it is a folder, not a regular file");
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        RefuseWrite(path, ReadOnlyReason);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        checkKind(path, kind);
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

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    writeReplacing(path, bytes, {});
}

void WriteGeneratedFile(const std::string& path, std::string_view bytes, GeneratedKind kind) {
    writeReplacing(path, bytes, kind);
}

// A save in progress holds its temporary file open without sharing, so only a leftover can be
// deleted.
void RemoveLeftoverTemporary(const std::string& path) {
    if (!TrimBlanks(path.substr(FileNameStart(path))).empty())
        ::DeleteFileA(temporaryName(path).c_str());
}

#include "base/AtomicFile.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a save waits for another program's save of the same file to finish.
constexpr auto BusyWait = std::chrono::seconds(10);
constexpr auto BusyPoll = std::chrono::milliseconds(5);

[[noreturn]] void fail(const std::string& path, int error) {
    throw EInOutError("Cannot write file \"" + path + "\": " + std::strerror(error));
}

std::string resolveLinks(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    auto target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

bool namesThisFile(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

enum class Leftover { Removed, Busy, Failed };

// A temporary file found at the name: a save in progress holds its lock, so one whose lock can
// be taken was left by a save that was killed, and is removed. Holding the lock while checking
// the name makes sure it is that same file that goes.
Leftover removeLeftover(const std::string& tempPath) {
    int fd = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return Leftover::Removed; // its save has just finished
        if (errno == ELOOP)           // a link in its place is no temporary file of ours
            return ::unlink(tempPath.c_str()) == 0 ? Leftover::Removed : Leftover::Failed;
        return Leftover::Failed;
    }
    Leftover result = Leftover::Busy;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        result = Leftover::Removed;
        if (namesThisFile(fd, tempPath) && ::unlink(tempPath.c_str()) != 0)
            result = Leftover::Failed;
    }
    int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

// Creates the temporary file beside the target and locks it for this save. Its name is fixed
// per target, so a save that is killed leaves at most this one file, and the next save of the
// same file removes it. Returns -1 with errno set when it cannot.
int claimTemporary(const std::string& tempPath) {
    const auto deadline = std::chrono::steady_clock::now() + BusyWait;
    for (;;) {
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Another save may have taken it for a leftover between the creation and the
            // lock; it is ours only while the name still leads to it.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesThisFile(fd, tempPath))
                return fd;
            ::close(fd);
            continue;
        }
        if (errno != EEXIST)
            return -1;
        switch (removeLeftover(tempPath)) {
        case Leftover::Removed:
            continue;
        case Leftover::Failed:
            return -1;
        case Leftover::Busy:
            if (std::chrono::steady_clock::now() >= deadline) {
                errno = EBUSY;
                return -1;
            }
            std::this_thread::sleep_for(BusyPoll);
        }
    }
}

std::string temporaryName(const std::string& target) {
    const std::size_t nameStart = FileNameStart(target);
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + ".tmp";
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes and flushes the temporary file; false with errno set when a step fails.
bool fillTemporary(int fd, const std::string& target, std::string_view bytes) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    return writeAll(fd, bytes) && ::fsync(fd) == 0;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = resolveLinks(path);
    const std::string tempPath = temporaryName(target);
    int fd = claimTemporary(tempPath);
    if (fd < 0 && errno == EBUSY)
        throw EInOutError("Cannot write file \"" + path + "\": another program is saving it");
    if (fd < 0)
        fail(path, errno);

    // The lock belongs to the open file, not to the descriptor: a duplicate keeps it until the
    // rename is done, while closing the first one still reports a late write error.
    int lockFd = ::dup(fd);
    if (lockFd < 0) {
        int error = errno;
        ::unlink(tempPath.c_str());
        ::close(fd);
        fail(path, error);
    }
    bool ok = fillTemporary(fd, target, bytes);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tempPath.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok)
        ::unlink(tempPath.c_str());
    ::close(lockFd);
    if (!ok)
        fail(path, error);
}

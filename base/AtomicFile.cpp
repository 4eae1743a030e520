#include "base/AtomicFile.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"
#include "base/WholeFileErrors.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

struct ClosesDescriptor {
    int fd;
    ~ClosesDescriptor() { ::close(fd); }
};

// What sits at a name that a save does not replace, in words for the refusal.
std::string whatItIs(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

enum class AtName { FollowLink, ReplaceLink };

// The name a save renames onto and what is there now.
struct Target {
    std::string path;
    bool exists = false;
    struct stat st {};
};

// Decides where the save goes and refuses what must not be replaced: anything but a regular
// file, and a file its owner made read-only. A form's save follows a link to the form, as
// editors do; a generated file replaces a link at its name, which is never followed.
Target chooseTarget(const std::string& path, AtName atName) {
    Target target{path};
    if (::lstat(path.c_str(), &target.st) != 0) {
        if (errno != ENOENT)
            fail(path, errno);
        return target;
    }
    if (S_ISLNK(target.st.st_mode)) {
        if (atName == AtName::ReplaceLink)
            return target; // the new file takes the link's place; nothing is kept of it
        std::error_code ec;
        const auto resolved = std::filesystem::canonical(path, ec);
        if (ec)
            RefuseWrite(path, "it is a link to nothing that can be written (" + ec.message() + ")");
        target.path = resolved.string();
        if (::lstat(target.path.c_str(), &target.st) != 0)
            fail(path, errno);
        if (!S_ISREG(target.st.st_mode))
            RefuseWrite(path, "it is a link to " + whatItIs(target.st.st_mode) +
                                  ", not to a regular file");
    } else if (!S_ISREG(target.st.st_mode)) {
        RefuseWrite(path, "it is " + whatItIs(target.st.st_mode) + ", not a regular file");
    }
    if (!(target.st.st_mode & S_IWUSR))
        RefuseWrite(path, ReadOnlyReason);
    target.exists = true;
    return target;
}

// A generated file replaces only an older copy of its own kind (or an empty file, which holds
// nothing to lose): anything else at its name is some other file that happens to share it.
void checkKind(const std::string& path, const Target& target, GeneratedKind kind) {
    if (!target.exists || kind.Signature.empty() || target.st.st_size == 0)
        return;
    int fd = ::open(target.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        fail(path, errno);
    ClosesDescriptor closes{fd};
    struct stat open {};
    if (::fstat(fd, &open) != 0)
        fail(path, errno);
    if (open.st_dev != target.st.st_dev || open.st_ino != target.st.st_ino)
        RefuseWrite(path, "it was replaced by another program while it was checked");
    std::string head(kind.Signature.size(), '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        ssize_t n = ::pread(fd, head.data() + got, head.size() - got, off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(path, errno);
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    if (std::string_view(head).substr(0, got) != kind.Signature)
        RefuseWrite(path, "the file there is not " + std::string(kind.Name));
}

// The process's file creation mask, read without changing it: umask() cannot be read without
// being set, and another thread may create a file in between.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return mode_t(std::stoul(line.substr(6), nullptr, 8) & 0777);
    return 022;
}

// Just before the rename: the name must still hold nothing the save may not replace.
std::string refusalAtRename(const Target& target) {
    struct stat now {};
    if (::lstat(target.path.c_str(), &now) != 0 || S_ISREG(now.st_mode) || S_ISLNK(now.st_mode))
        return {};
    return "it is " + whatItIs(now.st_mode) + ", not a regular file";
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
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat named {};
    if (::lstat(tempPath.c_str(), &named) != 0)
        return errno == ENOENT ? Leftover::Removed : Leftover::Failed;
    if (S_ISLNK(named.st_mode)) // a link in its place is no temporary file of ours
        return ::unlink(tempPath.c_str()) == 0 ? Leftover::Removed : Leftover::Failed;
    if (!S_ISREG(named.st_mode)) {
        errno = S_ISDIR(named.st_mode) ? EISDIR : EEXIST;
        return Leftover::Failed;
    }
    int fd = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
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
        // Its owner's alone while it is written: it holds a client's data.
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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

void writeReplacing(const std::string& path, std::string_view bytes, AtName atName,
                    GeneratedKind kind) {
    const Target target = chooseTarget(path, atName);
    checkKind(path, target, kind);
    // The old file's permission bits (not its set-id bits: the new file is the saver's);
    // a new file gets what creating it would have given.
    const mode_t finalMode = target.exists ? target.st.st_mode & 0777 : 0666 & ~currentUmask();
    const std::string tempPath = temporaryName(target.path);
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
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    const std::string refusal = ok ? refusalAtRename(target) : std::string();
    if (ok && refusal.empty() && ::fchmod(lockFd, finalMode) != 0) {
        ok = false;
        error = errno;
    }
    if (ok && refusal.empty() && ::rename(tempPath.c_str(), target.path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok || !refusal.empty())
        ::unlink(tempPath.c_str());
    ::close(lockFd);
    if (!refusal.empty())
        RefuseWrite(path, refusal);
    if (!ok)
        fail(path, error);
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    writeReplacing(path, bytes, AtName::FollowLink, {});
}

void WriteGeneratedFile(const std::string& path, std::string_view bytes, GeneratedKind kind) {
    writeReplacing(path, bytes, AtName::ReplaceLink, kind);
}

void RemoveLeftoverTemporary(const std::string& path) {
    if (TrimBlanks(path.substr(FileNameStart(path))).empty())
        return; // no file is named, so no temporary file beside one
    std::string target = path;
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
        std::error_code ec;
        const auto resolved = std::filesystem::canonical(path, ec);
        if (ec)
            return;
        target = resolved.string();
    }
    const int error = errno;
    removeLeftover(temporaryName(target));
    errno = error;
}

/*
 * Replaces a file's whole contents in one step. It writes to a fresh temporary file beside the
 * target, gives it the old file's permission bits, writes every byte, syncs, closes and then
 * renames it over the target. On any failure the temporary file is unlinked and EInOutError is
 * thrown, naming the path the caller passed. A symbolic link is resolved first, so the file it
 * points to is replaced rather than the link.
 */
#include "store/AtomicFile.h"

#include "store/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw EInOutError("Cannot write file \"" + path + "\": " + std::strerror(error));
}

std::string resolveLinks(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    auto target = std::filesystem::weakly_canonical(path, ec);
    // If the link cannot be resolved, the path itself is used, and the rename then replaces the
    // link.
    return ec ? path : target.string();
}

// A fresh, exclusively created file beside the target; the kernel applies the umask to 0666.
int createTemporary(const std::string& target, std::string& tempPath) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name combines the process id with a per-process counter. O_EXCL makes an existing
        // name fail with EEXIST, and the next number is then tried, up to 100 times; any other
        // error is returned at once with errno set.
        tempPath = target + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns zero counts as failure, so the loop cannot spin without progress.
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = resolveLinks(path);
    std::string tempPath;
    int fd = createTemporary(target, tempPath);
    if (fd < 0)
        fail(path, errno);

    struct stat old {};
    bool ok = true;
    // The mode is copied only when the target exists; a new file keeps the umask-limited 0666.
    // Masking with 07777 keeps the permission bits and drops the file-type bits.
    if (::stat(target.c_str(), &old) == 0)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // The temporary file sits in the target's directory, so rename stays within one file system
    // and replaces the target in one step.
    if (ok && ::rename(tempPath.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        fail(path, error);
    }
}

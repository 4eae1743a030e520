#include "base/WholeFile.h"

#include "base/WholeFileErrors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void readFailed(const std::string& path, int error) {
    RefuseFile(path, std::strerror(error));
}

struct ClosesDescriptor {
    int fd;
    ~ClosesDescriptor() { ::close(fd); }
};

} // namespace

// What cannot be a form file is refused by its name, before it is opened: opening a device (a
// tape, a watchdog) can have effects of its own, and a FIFO would be waited on. It is then opened
// without blocking and without taking a terminal, in case the name was changed in between, and
// read only when the open file is the regular file that was looked at.
std::string ReadWholeFile(const std::string& path, std::size_t maxSize) {
    // A save that replaces the file between the look and the open is not an error: the name
    // is looked at again, a few times, before it is refused.
    constexpr int Attempts = 3;
    int fd = -1;
    struct stat st {};
    for (int attempt = 1; fd < 0; ++attempt) {
        struct stat named {};
        if (::stat(path.c_str(), &named) != 0)
            readFailed(path, errno);
        if (!S_ISREG(named.st_mode))
            RefuseFile(path, "not a regular file");
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            readFailed(path, errno);
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::close(fd);
            readFailed(path, error);
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            RefuseFile(path, "not a regular file");
        }
        if (st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
            ::close(fd);
            fd = -1;
            if (attempt == Attempts)
                RefuseFile(path, "it was replaced again and again while it was opened");
        }
    }
    ClosesDescriptor closes{fd};
    if (static_cast<unsigned long long>(st.st_size) > maxSize)
        RefuseTooLarge(path, static_cast<unsigned long long>(st.st_size), maxSize);
    std::string content;
    content.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readFailed(path, errno);
        if (n == 0)
            break;
        content.append(chunk, static_cast<std::size_t>(n));
        if (content.size() > maxSize) // it grew while being read
            RefuseTooLarge(path, content.size(), maxSize);
    }
    return content;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

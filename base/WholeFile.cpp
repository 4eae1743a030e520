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

// Opened without blocking, so that a FIFO or a device is refused rather than waited on.
std::string ReadWholeFile(const std::string& path, std::size_t maxSize) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        readFailed(path, errno);
    ClosesDescriptor closes{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        readFailed(path, errno);
    if (!S_ISREG(st.st_mode))
        RefuseFile(path, "not a regular file");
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

#include "platform/ProcessInfo.h"

#include <unistd.h>

namespace {

// readlink does not say how long the target is, only that it filled the buffer; a path may be
// longer than PATH_MAX, so the buffer grows until the answer fits, within a sane limit.
constexpr std::size_t FirstBufferSize = 256;
constexpr std::size_t LargestBufferSize = 1 << 20;

} // namespace

std::string CurrentExecutablePath() {
    for (std::size_t size = FirstBufferSize; size <= LargestBufferSize; size *= 2) {
        std::string buffer(size, '\0');
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
    }
    return {};
}

std::string FileNameOf(const std::string& Path) {
    std::size_t slash = Path.rfind('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

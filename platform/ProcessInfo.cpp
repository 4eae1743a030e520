#include "platform/ProcessInfo.h"

#include "base/TextUtils.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Neither call says how long the path is, only that it filled the buffer; a path may be longer
// than the usual limit, so the buffer grows until the answer fits, within a sane limit.
constexpr std::size_t FirstBufferSize = 256;
constexpr std::size_t LargestBufferSize = 1 << 20;

// Fills buffer with the path; the path's length, or a negative number when it cannot be told.
long readExecutablePath(std::string& buffer) {
#ifdef _WIN32
    // The module of the process's executable, in the ANSI code page like every text of the host.
    const DWORD n = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    return n == 0 ? -1 : static_cast<long>(n);
#else
    return static_cast<long>(::readlink("/proc/self/exe", buffer.data(), buffer.size()));
#endif
}

} // namespace

std::string CurrentExecutablePath() {
    for (std::size_t size = FirstBufferSize; size <= LargestBufferSize; size *= 2) {
        std::string buffer(size, '\0');
        const long n = readExecutablePath(buffer);
        if (n < 0)
            return {};
        // A path that fills the buffer may have been cut short (Windows cuts it and says so only
        // through the last error), so it is asked again with more room.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
    }
    return {};
}

std::string FileNameOf(const std::string& Path) {
    return Path.substr(FileNameStart(Path));
}

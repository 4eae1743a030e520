#include "workstation/FileFingerprint.h"

#include "base/WholeFile.h"
#include "engine/store/FormFileObject.h"

#include <exception>
#include <string_view>
#include <sys/stat.h>

namespace {

// FNV-1a: no protection against a forger, which is not what it is for; it tells a file that
// another program wrote from the one that was read.
std::uint64_t hashOf(std::string_view Bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : Bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

TFileFingerprint TFileFingerprint::Of(const std::string& Path) {
    TFileFingerprint print;
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0)
        return print;
    print.FExists = true;
    print.FSize = static_cast<std::uint64_t>(st.st_size);
    print.FModifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    try {
        print.FHash = hashOf(ReadWholeFile(Path, TFormFileObject::MaxFileSize));
        print.FReadable = true;
    } catch (const std::exception&) {
        print.FReadable = false;
    }
    return print;
}

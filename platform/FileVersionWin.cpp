// The file version on Windows: the fixed file-information block of the file's version resource,
// read through the system's version API.

#include "platform/FileVersion.h"

#include <windows.h>

#include <vector>

namespace {

constexpr DWORD FixedInfoSignature = 0xFEEF04BD;

} // namespace

void GetFileVersionNumbers(const std::string& Path, std::int32_t& VersionMS,
                           std::int32_t& VersionLS) {
    VersionMS = -1;
    VersionLS = -1;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(Path.c_str(), &ignored);
    if (size == 0)
        return;
    std::vector<char> info(size);
    if (!::GetFileVersionInfoA(Path.c_str(), 0, size, info.data()))
        return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    char root[] = "\\";
    if (!::VerQueryValueA(info.data(), root, reinterpret_cast<void**>(&fixed), &fixedSize) ||
        !fixed || fixedSize < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != FixedInfoSignature)
        return;
    VersionMS = static_cast<std::int32_t>(fixed->dwFileVersionMS);
    VersionLS = static_cast<std::int32_t>(fixed->dwFileVersionLS);
}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The file version of an executable, as a fixed file-information block stamped into it at build
// time (see cmake/FileVersion.cmake). A version is two signed 32-bit numbers: VersionMS = major *
// 65536 + minor, VersionLS = release * 65536 + build; -1 and -1 when it is not known.

// Reads the stamped version of the file at Path; -1 and -1 when the file cannot be read, is not
// an executable of this platform, carries no stamp, or its block lacks the signature 0xFEEF04BD.
void GetFileVersionNumbers(const std::string& Path, std::int32_t& VersionMS,
                           std::int32_t& VersionLS);

// "major.minor.release.build" of the file's version; empty when it is not known.
std::string FileVersionText(const std::string& Path);

// Reads "1.4.2.0" (commas count as points) as the two numbers; -1 and -1 for a text that is not
// four decimal numbers of 0 to 65535.
void ParseVersionText(std::string_view Text, std::int32_t& VersionMS, std::int32_t& VersionLS);

#pragma once

#include "base/Exceptions.h"

#include <cstddef>
#include <string>

// The refusals of ReadWholeFile and of the file writers, worded alike on every platform.

[[noreturn]] inline void RefuseFile(const std::string& path, const std::string& reason) {
    throw EInOutError("Cannot read file \"" + path + "\": " + reason);
}

[[noreturn]] inline void RefuseTooLarge(const std::string& path, unsigned long long size,
                                        std::size_t maxSize) {
    RefuseFile(path, std::to_string(size) + " bytes is more than a form file holds (at most " +
                         std::to_string(maxSize) + ")");
}

[[noreturn]] inline void RefuseWrite(const std::string& path, const std::string& reason) {
    throw EInOutError("Cannot write file \"" + path + "\": " + reason);
}

// A file the user made read-only is refused in the words Windows has for it, so that a user sees
// the same reason whichever build refused.
inline constexpr const char* ReadOnlyReason = "Access is denied.";

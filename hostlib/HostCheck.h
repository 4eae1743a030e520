#pragma once

#include "platform/HostContract.h"

#include <functional>
#include <string>
#include <string_view>

// The check that the practice-management host is recent enough for this library. Any other
// program that loads the library is served without a check.

constexpr std::string_view RequiredCentralVersion = HostContract::RequiredHostVersion;
constexpr std::string_view HostExecutableName = HostContract::HostExecutableName;

// Shows a message to the user and returns when it was read.
using ShowMessageFunction =
    std::function<void(const std::string& Text, const std::string& Caption)>;

// True when commands may run: the executable at ExecutablePath is not the host (its file name,
// upper-cased, is not HostExecutableName), or CheckHostVersion passes.
bool CheckHostProgram(const std::string& ExecutablePath, const ShowMessageFunction& ShowMessage);

// True when the host's file version is RequiredCentralVersion or later; otherwise shows
// HostVersionMessage and returns false. A host without a version fails.
bool CheckHostVersion(const std::string& ExecutablePath, const ShowMessageFunction& ShowMessage);

// The message of a failed check, lines separated by single carriage returns.
std::string HostVersionMessage(const std::string& HostVersionText);

#pragma once

// What the practice-management host and this system agree on, defined once: the workstation,
// the library and the substitute host all take it from here. The library's commands and
// result codes (TX_OPEN, TX_DONE, ...) are those its public header gives hosts, taken without the
// exports: the workstation never calls the library.

#include "hostlib/tx2004CUCodes.h"

#include <cstdint>
#include <string_view>

namespace HostContract {

// The two registered window messages: their names are read from these settings values, else the
// defaults are used.
constexpr std::string_view MessagingNameValue = "REGISTER_MESSAGE_NAME_1";
constexpr std::string_view MessagingNameDefault = "OrvexCentralMessaging";
constexpr std::string_view ModuleStartNameValue = "REGISTER_MESSAGE_NAME_2";
constexpr std::string_view ModuleStartNameDefault = "OrvexModuleStartMessage";

// Where the host publishes the handle of its receiving window (a DWORD value).
constexpr std::string_view ReceiverHandleValue = "RECEIVER_HANDLE";
// Without a published handle, the host is the top-level window whose class name and title
// begin with these.
constexpr std::string_view HostClassPrefix = "TApplication";
constexpr std::string_view HostTitlePrefix = "Orvex Central";

// The closing message's wParam: high word 1; low word 2 when the form file was saved during the
// run, else 1.
constexpr std::uint32_t ClosingNotSaved = 65537;
constexpr std::uint32_t ClosingSaved = 65538;

// The workstation's command line: "RETURN=" + client id, "DIR=" + data folder, "READONLY".
constexpr std::string_view ClientArgument = "RETURN=";
constexpr std::string_view FolderArgument = "DIR=";
constexpr std::string_view ReadOnlyArgument = "READONLY";

// The host's executable, and the least file version of it that the library serves.
constexpr std::string_view HostExecutableName = "ORVEXCENTRAL.EXE";
constexpr std::string_view RequiredHostVersion = "1.4.2.0";

} // namespace HostContract

#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// What the substitute host is asked to do, from its command line.
struct THostOptions {
    enum class TFindBy { PublishedHandle, Enumeration };

    std::string ClientId; // whole decimal number: the form file is <Dir>/<ClientId>.FRM
    std::string Dir = ".";
    bool ReadOnly = false;
    bool StartWorkstation = true;
    TFindBy FindBy = TFindBy::PublishedHandle;
    std::string Workstation; // empty: TX2004CU of this build
    std::string Library;     // empty: libtx2004CUdll.so of this build

    // The fields the host owns, with sample values.
    std::string ClientType = "0";
    std::string AgentNumber = "72234561";
    std::string ClientReference; // empty: the client id
    std::string AgentContact = "Sam Taylor";
    std::string AgentAreaCode = "02";
    std::string AgentPhone = "4229 1000";
    std::string TestReturn = "N";
    std::array<std::string, 6> AgentAddress{
        "Level 2", "10 Crown Street", "WOLLONGONG", "NSW", "2500", ""};
    std::array<std::string, 6> ClientAddress{"8 Old Road", "", "DAPTO", "NSW", "2530", ""};
};

// Parses the arguments (without the program name). On a mistake returns none and sets Error
// to a one-line explanation; "--help" returns none with Error empty.
std::optional<THostOptions> ParseHostOptions(const std::vector<std::string>& Args,
                                             std::string& Error);

extern const char* const HostUsage;

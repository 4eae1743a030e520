#pragma once

#include "hostsim/HostOptions.h"

#include <iosfwd>
#include <string>

// The substitute for the practice-management host: writes the host's fields of one client's
// form through the form library, makes itself reachable for the workstation's messages, starts
// the workstation, logs what it is told, and after the workstation has ended validates the form
// and writes its ELS file. Everything it does is logged in plain words.
class THostSimulator {
public:
    static constexpr const char* WindowClass = "TApplication";
    static constexpr const char* WindowTitle = "Orvex Central";

    THostSimulator(THostOptions Options, std::ostream& Log);

    // Returns the exit status: 0 when the form passes validation and its ELS file was written,
    // 1 when it has V errors, 2 when something failed.
    int Run();

private:
    std::string formFile() const;
    std::string besideMe(const std::string& RelativePath) const;
    std::string libraryPath() const;
    void writeHostFields();
    int startAndWatchWorkstation();
    int validateAndWriteELS();

    THostOptions FOptions;
    std::ostream& FLog;
};

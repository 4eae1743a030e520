/*
 * Lets the library's commands run in any program except the host, whose executable is recognised
 * by its upper-cased file name and must carry a file version no older than RequiredCentralVersion;
 * a host that is too old is told so through the optional ShowMessage callback and refused.
 */
#include "hostlib/HostCheck.h"

#include "base/TextUtils.h"
#include "platform/FileVersion.h"
#include "platform/ProcessInfo.h"

#include <cstdint>

bool CheckHostProgram(const std::string& ExecutablePath, const ShowMessageFunction& ShowMessage) {
    if (UpperCase(FileNameOf(ExecutablePath)) != HostExecutableName)
        return true;
    return CheckHostVersion(ExecutablePath, ShowMessage);
}

bool CheckHostVersion(const std::string& ExecutablePath, const ShowMessageFunction& ShowMessage) {
    std::int32_t hostMS = -1, hostLS = -1, requiredMS = -1, requiredLS = -1;
    GetFileVersionNumbers(ExecutablePath, hostMS, hostLS);
    ParseVersionText(RequiredCentralVersion, requiredMS, requiredLS);
    // Signed comparisons: a host without a version (-1, -1) is too old.
    const bool tooOld = hostMS < requiredMS || (hostMS == requiredMS && hostLS < requiredLS);
    // With an empty callback no message is shown, but the result is still false.
    if (tooOld && ShowMessage)
        ShowMessage(HostVersionMessage(FileVersionText(ExecutablePath)), "Error");
    return !tooOld;
}

std::string HostVersionMessage(const std::string& HostVersionText) {
    return "This version of TaxOrvex requires a later version of Orvex Central than you are "
           "using.\r\rYour version is " +
           HostVersionText + "\rRequired version is " + std::string(RequiredCentralVersion) +
           " or later\r\rPlease upgrade your version of Orvex Central and try again";
}

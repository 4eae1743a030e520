/*
 * Parses the arguments after the program name. A mistake is reported with status 2, --help prints
 * the usage with status 0, and otherwise Run's status is the exit code.
 */
#include "hostsim/HostOptions.h"
#include "hostsim/HostSimulator.h"

#include <iostream>

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        if (!error.empty()) {
            std::cerr << "orvex-central: " << error << '\n';
            return 2;
        }
        std::cout << HostUsage;
        return 0;
    }
    THostSimulator host(*options, std::cout);
    return host.Run();
}

/*
 * Copies a small host program under a chosen file name into a temporary folder, runs it through
 * the shell with the library's path, and compares what it prints. The version check applies only
 * when the program has one particular name, compared in upper case; an older or unversioned host
 * under that name gets the message and -2, while the required version or later, or any other name,
 * gives 0.
 */
#include "tests/support/TempDir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs a copy of a stand-in host program under the given name and returns what it printed.
std::string runAs(const char* program, const std::string& name, const char* extra = "") {
    // Each run gets its own temporary folder, so copies under the same name never clash; owner_all
    // makes the copy executable.
    TempDir dir;
    const std::string copy = dir.path(name);
    std::filesystem::copy_file(program, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    // The paths are quoted for the shell; 2>&1 merges standard error so that messages printed
    // without a handler are captured too.
    const std::string command =
        "'" + copy + "' '" + std::string(TX_LIBRARY_PATH) + "' " + extra + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> chunk;
        while (std::fgets(chunk.data(), chunk.size(), pipe))
            output += chunk.data();
        pclose(pipe);
    }
    return output;
}

// The program prints carriage returns as the two characters backslash and r, so the expected text
// spells them that way.
std::string versionMessage(const std::string& hostVersion) {
    return "MESSAGE Error: This version of TaxOrvex requires a later version of Orvex Central "
           "than you are using.\\r\\rYour version is " +
           hostVersion +
           "\\rRequired version is 1.4.2.0 or later\\r\\rPlease upgrade your version of Orvex "
           "Central and try again\n";
}

TEST(HostVersion, AnOlderHostGetsTheMessageAndMinusTwo) {
    EXPECT_EQ(runAs(HOST_1419, "ORVEXCENTRAL.EXE"), versionMessage("1.4.1.9") + "RESULT -2\n");
    EXPECT_EQ(runAs(HOST_1419, "OrvexCentral.exe"), versionMessage("1.4.1.9") + "RESULT -2\n")
        << "the name is compared in upper case";
    EXPECT_EQ(runAs(HOST_UNSTAMPED, "ORVEXCENTRAL.EXE"), versionMessage("") + "RESULT -2\n")
        << "a host without a version is too old";
}

TEST(HostVersion, TheRequiredVersionOrLaterRuns) {
    EXPECT_EQ(runAs(HOST_1420, "ORVEXCENTRAL.EXE"), "RESULT 0\n");
    EXPECT_EQ(runAs(HOST_1500, "ORVEXCENTRAL.EXE"), "RESULT 0\n");
}

TEST(HostVersion, AnyOtherProgramIsNotChecked) {
    EXPECT_EQ(runAs(HOST_1419, "practice-host"), "RESULT 0\n");
    EXPECT_EQ(runAs(HOST_UNSTAMPED, "ORVEXCENTRAL.EXE.old"), "RESULT 0\n");
}

TEST(HostVersion, WithoutAHandlerTheMessageGoesToStandardError) {
    // The message on standard error and the result on standard output may interleave in any order,
    // so only their presence is checked.
    const std::string output = runAs(HOST_1419, "ORVEXCENTRAL.EXE", "no-handler");
    EXPECT_NE(output.find("Error: This version of TaxOrvex requires"), std::string::npos) << output;
    EXPECT_NE(output.find("RESULT -2\n"), std::string::npos) << output;
}

} // namespace

#include "platform/ProcessInfo.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs a program and returns what it printed.
std::string outputOf(const std::string& program) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("'" + program + "'").c_str(), "r"),
                                               ::pclose);
    if (!pipe)
        return {};
    std::string out;
    char chunk[512];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;)
        out.append(chunk, n);
    return out;
}

TEST(CurrentExecutablePath, NamesThisTestProgram) {
    const std::string self = CurrentExecutablePath();
    EXPECT_TRUE(std::filesystem::path(self).is_absolute()) << self;
    EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
    EXPECT_EQ(FileNameOf(self), "ProcessInfoTest");
}

TEST(CurrentExecutablePath, ReportsAPathLongerThanItsFirstGuess) {
    // A stamped program copied several long folders deep reports the copy's full path, and the
    // version read from it is its own.
    TempDir dir;
    std::filesystem::path deep = dir.path("");
    for (char c : {'a', 'b', 'c'})
        deep /= std::string(200, c);
    std::filesystem::create_directories(deep);
    const std::filesystem::path copy = deep / "ORVEXCENTRAL.EXE";
    std::filesystem::copy_file(PROBE_1420, copy);
    const std::string expected = std::filesystem::canonical(copy).string();
    ASSERT_GT(expected.size(), 600u);

    EXPECT_EQ(outputOf(copy.string()), expected + "\n1.4.2.0\n");
}

TEST(FileNameOf, KeepsWhatFollowsTheLastSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/orvex/ORVEXCENTRAL.EXE", "ORVEXCENTRAL.EXE"},
        {"ORVEXCENTRAL.EXE", "ORVEXCENTRAL.EXE"},
        {"bin.d/run", "run"},
        {"/orvexcentral.exe", "orvexcentral.exe"},
        {"/opt/orvex/", ""},
        {"/", ""},
        {"", ""},
        // Only '/' separates folders here; a backslash is part of the name.
        {"C:\\Orvex\\ORVEXCENTRAL.EXE", "C:\\Orvex\\ORVEXCENTRAL.EXE"},
    };
    for (auto [path, name] : cases)
        EXPECT_EQ(FileNameOf(path), name) << path;
}

} // namespace

// cuform writing on a disk that fills up while it writes: the program runs under a file size
// limit (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write past the limit fails with EFBIG as it
// does on a full disk). It must end with status 2 and one line naming the form, and leave every
// file in the folder exactly as it was: the old form and ELS file whole, no temporary file.

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/ELSFile.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Room on the "disk" for each file: less than any form or ELS file takes.
constexpr rlim_t NearlyFull = 64;

using Outcome = ChildOutcome;

Outcome runCuformNearlyFull(const std::vector<std::string>& Args) {
    return RunChildProgram(CUFORM_PATH, Args, [] {
        std::signal(SIGXFSZ, SIG_IGN); // kept across exec
        const rlimit limit{NearlyFull, NearlyFull};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> folderContent(const std::string& Folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
        files[entry.path().filename().string()] = TempDir::readBytes(entry.path().string());
    return files;
}

// A valid form saved at Path, and its ELS file beside it when asked.
void writeValidForm(const std::string& Path, bool WithELS) {
    TCU2004FormFileObject form;
    form.FileName = Path;
    FillValidIndividual(form);
    form.SaveToFile();
    if (WithELS) {
        form.BuildTagList();
        WriteELSFile(Path, form.TagLines);
    }
}

struct FullDiskCase {
    const char* Name;
    std::function<void(const std::string& Form)> Prepare; // the files there before
    const char* Command;
    std::vector<std::string> Values; // the assignments of "set"
};

TEST(CuformFullDiskTest, AWriteThatRunsOutOfRoomFailsAndChangesNothing) {
    const auto oldForm = [](const std::string& f) {
        writeValidForm(f, false);
    };
    const auto oldFormAndELS = [](const std::string& f) {
        writeValidForm(f, true);
    };
    const std::string renamed = "58=Samantha Taylor-Nguyen";
    const std::vector<FullDiskCase> cases = {
        {"set over an old form", oldForm, "set", {renamed}},
        {"set more than one field", oldForm, "set", {renamed, "7=" + std::string(200, 'N')}},
        {"set a new form", [](const std::string&) {}, "set", {renamed}},
        {"els over an old ELS file", oldFormAndELS, "els", {}},
        {"els with no ELS file yet", oldForm, "els", {}},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const std::string form = dir.path("1234.FRM");
        c.Prepare(form);
        const auto before = folderContent(dir.path(""));

        std::vector<std::string> args = {c.Command, form};
        args.insert(args.end(), c.Values.begin(), c.Values.end());
        const Outcome outcome = runCuformNearlyFull(args);

        EXPECT_EQ(outcome.signal, 0) << "ended by a signal";
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith("cuform: " + form + ": "));
        EXPECT_THAT(outcome.err, HasSubstr("File too large"));
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(folderContent(dir.path("")), before)
            << "a file changed, or a temporary file was left";
        if (before.count("1234.FRM")) {
            TCU2004FormFileObject check;
            check.FileName = form;
            ASSERT_TRUE(check.LoadFromFile());
            EXPECT_EQ(check.GetField(58), "Sam Taylor");
        }
    }
}

} // namespace

// The library's save and ELS commands on a disk that fills up while they write, through dlopen:
// a forked child calls them under a file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored, so a
// write past the limit fails with EFBIG as it does on a full disk). Each command must fail with
// its error, and the files written before must be left whole, with nothing beside them.

#include "tests/hostlib/HostFixture.h"

#include "engine/store/CU2004FormFileObject.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Room on the "disk" for each file: less than any form or ELS file takes.
constexpr rlim_t NearlyFull = 64;

// What the child's commands gave.
struct CommandOutcome {
    int32_t Result = 0;
    char LastError[512] = {};
};

class HostFullDiskTest : public HostFixture {
protected:
    std::string els = dir.path("1234.ELS");

    // Runs the commands in a forked child under the file size limit; each command is preceded
    // by its preparation. The outcomes come back through a pipe.
    std::vector<CommandOutcome>
    runNearlyFull(const std::vector<std::pair<std::function<void()>, int32_t>>& Commands) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            throw std::runtime_error("pipe");
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{NearlyFull, NearlyFull};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            bool written = true;
            for (const auto& [prepare, command] : Commands) {
                prepare();
                CommandOutcome outcome;
                outcome.Result = tx.txDoCommand(command, nullptr, 0);
                tx.txGetLastError(outcome.LastError, sizeof outcome.LastError);
                written =
                    written && ::write(pipeFds[1], &outcome, sizeof outcome) == sizeof outcome;
            }
            ::_exit(written ? 0 : 1);
        }
        ::close(pipeFds[1]);
        std::vector<CommandOutcome> outcomes(Commands.size());
        std::size_t read = 0;
        for (CommandOutcome& outcome : outcomes)
            read += ::read(pipeFds[0], &outcome, sizeof outcome) == sizeof outcome;
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the child did not end normally (signal " << WTERMSIG(status) << ")";
        EXPECT_EQ(read, Commands.size());
        return outcomes;
    }

    std::set<std::string> filesInFolder() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path("")))
            names.insert(entry.path().filename().string());
        return names;
    }
};

void expectFullDisk(const CommandOutcome& Outcome, const std::string& File) {
    EXPECT_EQ(Outcome.Result, TX_FAILED);
    const std::string error = Outcome.LastError;
    EXPECT_THAT(error, StartsWith("EInOutError: Cannot write file \"" + File + "\""));
    EXPECT_THAT(error, HasSubstr("File too large"));
}

TEST_F(HostFullDiskTest, SaveAndELSFailAndLeaveTheOldFilesWhole) {
    ASSERT_EQ(tx.txDoCommand(TX_OPEN, form.c_str(), 0), TX_DONE);
    fillValidForm();
    ASSERT_EQ(tx.txDoCommand(TX_VALIDATE_AND_WRITE_ELS, nullptr, 0), TX_DONE);
    ASSERT_EQ(tx.txDoCommand(TX_SAVE, nullptr, 0), TX_DONE);
    tx.txDoCommand(TX_CLOSE, nullptr, 0);
    const std::string oldForm = TempDir::readBytes(form);
    const std::string oldELS = TempDir::readBytes(els);
    ASSERT_GT(oldForm.size(), NearlyFull);
    ASSERT_GT(oldELS.size(), NearlyFull);

    const auto outcomes = runNearlyFull({
        {[&] { tx.txDoCommand(TX_OPEN, form.c_str(), 0); }, TX_VALIDATE_AND_WRITE_ELS},
        {[&] { tx.SetFieldPCharStr(58, "Samantha Taylor-Nguyen"); }, TX_SAVE},
    });
    ASSERT_EQ(outcomes.size(), 2u);
    expectFullDisk(outcomes[0], els);
    expectFullDisk(outcomes[1], form);

    EXPECT_EQ(TempDir::readBytes(els), oldELS);
    EXPECT_EQ(TempDir::readBytes(form), oldForm);
    TCU2004FormFileObject check;
    check.FileName = form;
    ASSERT_TRUE(check.LoadFromFile());
    EXPECT_EQ(check.GetField(58), "Sam Taylor");
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"1234.FRM", "1234.ELS"}))
        << "no temporary file is left beside them";
}

TEST_F(HostFullDiskTest, ANewFormThatCannotBeSavedLeavesNoFile) {
    const auto outcomes = runNearlyFull({
        {[&] {
             tx.txDoCommand(TX_OPEN, form.c_str(), 0);
             fillValidForm();
         },
         TX_SAVE},
        {[] {}, TX_VALIDATE_AND_WRITE_ELS},
    });
    ASSERT_EQ(outcomes.size(), 2u);
    expectFullDisk(outcomes[0], form);
    expectFullDisk(outcomes[1], els);
    EXPECT_TRUE(filesInFolder().empty());
}

} // namespace

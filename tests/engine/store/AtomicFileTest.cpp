#include "base/AtomicFile.h"
#include "base/Exceptions.h"
#include "engine/store/ELSFile.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsSubsetOf;

namespace {

std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(AtomicFile, TheNextSaveRemovesWhatAKilledSaveLeft) {
    TempDir dir;
    const std::pair<std::string, std::function<void()>> saves[] = {
        {"1234.FRM",
         [&] {
             WriteFileAtomically(dir.path("1234.FRM"), "new form");
         }},
        {"1234.ELS",
         [&] {
             WriteELSFile(dir.path("1234.FRM"), {"^ZZZ"});
         }},
    };
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        TempDir::writeBytes(dir.path(name), "old");
        TempDir::writeBytes(dir.path("." + name + ".tmp"), "half of a killed save");
        save();
        EXPECT_THAT(entriesOf(dir.path("")), ::testing::Contains(name));
        EXPECT_THAT(entriesOf(dir.path("")),
                    ::testing::Not(::testing::Contains("." + name + ".tmp")));
    }
    EXPECT_EQ(TempDir::readBytes(dir.path("1234.FRM")), "new form");
    EXPECT_EQ(TempDir::readBytes(dir.path("1234.ELS")), "^ZZZ\r\n");
}

TEST(AtomicFile, ASaveInProgressIsWaitedForAndNotDisturbed) {
    TempDir dir;
    const std::string target = dir.path("1234.FRM");
    const std::string temp = dir.path(".1234.FRM.tmp");
    // Another program's save: its temporary file exists and is locked.
    int other = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    bool stillThere = false;
    std::thread finishing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stillThere = std::filesystem::exists(temp);
        ::write(other, "theirs", 6);
        ::rename(temp.c_str(), target.c_str());
        ::close(other);
    });
    WriteFileAtomically(target, "mine");
    finishing.join();
    EXPECT_TRUE(stillThere) << "the other save's file was taken from under it";
    EXPECT_EQ(TempDir::readBytes(target), "mine") << "the later save wins, whole";
    EXPECT_THAT(entriesOf(dir.path("")), ElementsAre("1234.FRM"));
}

TEST(AtomicFile, AnythingButAFileInTheTemporaryPlaceFailsTheSave) {
    TempDir dir;
    const std::string target = dir.path("1234.FRM");
    TempDir::writeBytes(target, "old");
    std::filesystem::create_directory(dir.path(".1234.FRM.tmp"));
    EXPECT_THROW(WriteFileAtomically(target, "new"), EInOutError);
    EXPECT_EQ(TempDir::readBytes(target), "old");

    // A link planted there is removed, and the file it points to is not written.
    std::filesystem::remove(dir.path(".1234.FRM.tmp"));
    TempDir::writeBytes(dir.path("elsewhere"), "untouched");
    std::filesystem::create_symlink(dir.path("elsewhere"), dir.path(".1234.FRM.tmp"));
    WriteFileAtomically(target, "new");
    EXPECT_EQ(TempDir::readBytes(target), "new");
    EXPECT_EQ(TempDir::readBytes(dir.path("elsewhere")), "untouched");
    EXPECT_THAT(entriesOf(dir.path("")), ElementsAre("1234.FRM", "elsewhere"));
}

// Saves killed at random points leave at most their one temporary file, never a damaged form,
// and the next save leaves nothing beside the form.
TEST(AtomicFile, SavesKilledAtRandomPointsLeaveNothingBehindTheNextSave) {
    TempDir dir;
    const std::string target = dir.path("1234.FRM");
    const std::string versionA(1 << 20, 'a'), versionB(1 << 20, 'b');
    WriteFileAtomically(target, versionA);

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    int leftovers = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (int n = 0;; ++n)
                WriteFileAtomically(target, n % 2 ? versionA : versionB);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(saver, SIGKILL);
        int status = 0;
        ::waitpid(saver, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto entries = entriesOf(dir.path(""));
        EXPECT_THAT(entries, IsSubsetOf({"1234.FRM", ".1234.FRM.tmp"}));
        leftovers += entries.count(".1234.FRM.tmp") ? 1 : 0;
        EXPECT_THAT(TempDir::readBytes(target), AnyOf(versionA, versionB));
    }
    WriteFileAtomically(target, "final");
    EXPECT_THAT(entriesOf(dir.path("")), ElementsAre("1234.FRM"))
        << leftovers << " of 40 killed saves had left their temporary file";
    EXPECT_EQ(TempDir::readBytes(target), "final");
}

} // namespace

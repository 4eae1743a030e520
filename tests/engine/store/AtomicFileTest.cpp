/*
 * Checks how saves replace files: WriteFileAtomically for forms, and WriteELSFile and
 * WriteGeneratedFile for outputs. Each save writes a temporary sibling named "." + name + ".tmp"
 * and that file then takes the target's place. The tests check that a save removes what a killed
 * save left and waits while another save holds that file locked. They also check that links and
 * special files at the name are handled or refused, and that the temporary file stays owner-only
 * until complete. Each test uses its own TempDir. The Hostile and Output tables feed the tests
 * that try every combination.
 */
#include "base/AtomicFile.h"
#include "base/Exceptions.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/ELSFile.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSubsetOf;

namespace {

// Holds bare names rather than paths, in a sorted set, so ElementsAre checks depend on byte order:
// ".1234.FRM.tmp" sorts before "1234.FRM", which sorts before "elsewhere".
std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(AtomicFile, TheNextSaveRemovesWhatAKilledSaveLeft) {
    TempDir dir;
    // Each row names the file a save produces and the call that makes it. WriteELSFile is given
    // the form's path, yet the checks below show it writes 1234.ELS beside it.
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
        TempDir::writeBytes(dir.path(name), "^old"); // an older ELS file begins as one does
        // A stale temporary file under the exact name a save uses, so the save must deal with it
        // rather than meet an unrelated name.
        TempDir::writeBytes(dir.path("." + name + ".tmp"), "half of a killed save");
        save();
        // dir.path("") names the test's folder itself, so every entry in it is listed.
        EXPECT_THAT(entriesOf(dir.path("")), ::testing::Contains(name));
        EXPECT_THAT(entriesOf(dir.path("")),
                    ::testing::Not(::testing::Contains("." + name + ".tmp")));
    }
    // Checked after the loop, because both saves share one folder. The ELS writer ends each line
    // with CRLF, so the one tag "^ZZZ" comes out as "^ZZZ\r\n".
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
    // After 200 ms this thread records whether the locked file survived, then finishes the other
    // save by writing, renaming over the target and closing. Closing releases the lock the main
    // thread's save is waiting on.
    std::thread finishing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stillThere = std::filesystem::exists(temp);
        ::write(other, "theirs", 6);
        ::rename(temp.c_str(), target.c_str());
        ::close(other);
    });
    // Blocks until the lock is released, then renames its own file over "theirs", so the later
    // save is the one left.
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
    // A folder where the temporary file goes must make the save throw EInOutError and leave the
    // old content in place.
    std::filesystem::create_directory(dir.path(".1234.FRM.tmp"));
    EXPECT_THROW(WriteFileAtomically(target, "new"), EInOutError);
    EXPECT_EQ(TempDir::readBytes(target), "old");

    // A link planted there is removed, and the file it points to is not written.
    std::filesystem::remove(dir.path(".1234.FRM.tmp"));
    TempDir::writeBytes(dir.path("elsewhere"), "untouched");
    // A link at the temporary name: the save must remove it and write a file of its own rather
    // than write through it.
    std::filesystem::create_symlink(dir.path("elsewhere"), dir.path(".1234.FRM.tmp"));
    WriteFileAtomically(target, "new");
    EXPECT_EQ(TempDir::readBytes(target), "new");
    EXPECT_EQ(TempDir::readBytes(dir.path("elsewhere")), "untouched");
    // Only the target and the link's old destination remain, which shows the link itself was
    // removed.
    EXPECT_THAT(entriesOf(dir.path("")), ElementsAre("1234.FRM", "elsewhere"));
}

// Saves killed at random points leave at most their one temporary file, never a damaged form,
// and the next save leaves nothing beside the form.
TEST(AtomicFile, SavesKilledAtRandomPointsLeaveNothingBehindTheNextSave) {
    TempDir dir;
    const std::string target = dir.path("1234.FRM");
    // One MiB each, so a save takes long enough for a random kill to land part way through it.
    const std::string versionA(1 << 20, 'a'), versionB(1 << 20, 'b');
    WriteFileAtomically(target, versionA);

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    int leftovers = 0;
    for (int round = 0; round < 40; ++round) {
        // The child saves forever, B first (n = 0) and then alternating, and only ends by the
        // SIGKILL below.
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (int n = 0;; ++n)
                WriteFileAtomically(target, n % 2 ? versionA : versionB);
        }
        // A delay of 0 to 20000 microseconds chooses where in the loop of saves the kill lands.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(saver, SIGKILL);
        int status = 0;
        ::waitpid(saver, &status, 0);
        // Confirms the child died by the signal rather than exiting, which would mean a save had
        // thrown.
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto entries = entriesOf(dir.path(""));
        EXPECT_THAT(entries, IsSubsetOf({"1234.FRM", ".1234.FRM.tmp"}));
        // Counted only for the failure message below.
        leftovers += entries.count(".1234.FRM.tmp") ? 1 : 0;
        // Whatever moment the kill hit, the target is always one whole version, never a mix or a
        // partial file.
        EXPECT_THAT(TempDir::readBytes(target), AnyOf(versionA, versionB));
    }
    // One ordinary save must clear any temporary file the last killed round left.
    WriteFileAtomically(target, "final");
    EXPECT_THAT(entriesOf(dir.path("")), ElementsAre("1234.FRM"))
        << leftovers << " of 40 killed saves had left their temporary file";
    EXPECT_EQ(TempDir::readBytes(target), "final");
}

// Hostile things planted at an output's name in a shared client folder; a plant that returns ""
// cannot be made by this user and is left out.

mode_t modeOf(const std::string& path) {
    // lstat reports a link as itself rather than what it points to. A missing path gives mode 0.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A character device of our own, in the test's folder, where this user may make one; the system's
// null device otherwise, which only a link leads to. Either way nothing outside the folder can be
// damaged by a writer that gets it wrong.
std::string deviceFor(const TempDir& dir) {
    const std::string node = dir.path("device");
    // Making a character device usually needs privilege. When mknod fails, the system path is used
    // instead.
    return ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? node : "/dev/null";
}

void plantSocket(const std::string& path) {
    // Value-initialised, so sun_path stays NUL-terminated after the memcpy because the size was
    // checked to be below its length.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // bind creates the socket's entry in the folder, and that entry stays after the descriptor is
    // closed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

enum class Expect { Written, Refused };

// One row of the table below: a description, how to plant it, the expected outcome, and the text a
// refusal must contain.
struct Hostile {
    const char* what;
    // Plants it at name; returns the path of what must stay as it was ("" when nothing).
    std::function<std::string(const TempDir&, const std::string& name)> plant;
    Expect outcome;
    const char* reason; // part of the refusal
};

// The three link rows expect a generated output to replace the link. Every other row expects a
// refusal. Each plant returns the path whose kind and content must not change.
const Hostile linksAndSpecialFiles[] = {
    {"a link to another file",
     [](const TempDir& dir, const std::string& name) {
         TempDir::writeBytes(dir.path("victim"), "^someone else's file");
         std::filesystem::create_symlink(dir.path("victim"), name);
         // What must stay unchanged is the link's destination, not the link, since writing through
         // the link is the failure being looked for.
         return dir.path("victim");
     },
     Expect::Written, ""},
    {"a link to a device",
     [](const TempDir& dir, const std::string& name) {
         const std::string device = deviceFor(dir);
         std::filesystem::create_symlink(device, name);
         return device;
     },
     Expect::Written, ""},
    {"a link to nothing",
     [](const TempDir& dir, const std::string& name) {
         // A dangling link. The destination returned does not exist, so its state is "0" before
         // and after.
         std::filesystem::create_symlink(dir.path("not-there"), name);
         return dir.path("not-there");
     },
     Expect::Written, ""},
    {"a FIFO",
     [](const TempDir&, const std::string& name) {
         // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void
         // and this lambda returns a string.
         EXPECT_EQ(::mkfifo(name.c_str(), 0644), 0);
         return name;
     },
     Expect::Refused, "a FIFO"},
    {"a socket",
     [](const TempDir&, const std::string& name) {
         plantSocket(name);
         return name;
     },
     Expect::Refused, "a socket"},
    {"a folder",
     [](const TempDir&, const std::string& name) {
         std::filesystem::create_directory(name);
         return name;
     },
     Expect::Refused, "a folder"},
    {"a device", // only where this user may make one; the links above lead to one anyway
     [](const TempDir&, const std::string& name) {
         // An empty return when the device cannot be made tells the tests to skip this row.
         return ::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? name : "";
     },
     Expect::Refused, "a device"},
    {"a file its owner made read-only",
     [](const TempDir&, const std::string& name) {
         // Written before the chmod, so the file has content and then refuses writes by its mode.
         TempDir::writeBytes(name, "^old copy");
         ::chmod(name.c_str(), 0444);
         return name;
     },
     Expect::Refused, "Access is denied."},
};

// A generated output: its name in the folder, the call that writes it, and the exact bytes
// expected.
struct Output {
    const char* what;
    const char* name; // in the test's folder
    std::function<void(const TempDir&)> write;
    const char* written;
};

const Output generatedOutputs[] = {
    {"the ELS file", "1234.ELS",
     [](const TempDir& dir) { WriteELSFile(dir.path("1234.FRM"), {"^ZZZ"}); }, "^ZZZ\r\n"},
    {"a PDF", "1234.pdf",
     [](const TempDir& dir) { WriteGeneratedFile(dir.path("1234.pdf"), "%PDF-new"); }, "%PDF-new"},
};

// What is there, by kind and content, to show it is as it was.
std::string stateOf(const std::string& path) {
    // The mode number, plus ":" and the content for a regular file. A 0644 regular file holding
    // "^old copy" gives "33188:^old copy", and a missing path gives "0".
    const mode_t mode = modeOf(path);
    std::string state = std::to_string(mode);
    if (S_ISREG(mode))
        state += ":" + TempDir::readBytes(path);
    return state;
}

// A device a writer got wrong would be a regular file now.
void expectUntouched(const std::string& kept, const std::string& before) {
    EXPECT_EQ(stateOf(kept), before) << kept << " was changed";
}

TEST(AtomicFile, AGeneratedFileReplacesALinkAtItsNameAndRefusesWhatIsNoFile) {
    // Every output is tried against every hostile plant, each in a fresh folder.
    for (const auto& output : generatedOutputs) {
        for (const auto& hostile : linksAndSpecialFiles) {
            SCOPED_TRACE(std::string(output.what) + " over " + hostile.what);
            TempDir dir;
            const std::string name = dir.path(output.name);
            const std::string kept = hostile.plant(dir, name);
            // Only the device row returns empty, when mknod is not allowed.
            if (kept.empty())
                continue;
            const std::string before = stateOf(kept);
            if (hostile.outcome == Expect::Written) {
                output.write(dir);
                // The name is now a regular file of its own, so the link was replaced rather than
                // followed.
                EXPECT_TRUE(S_ISREG(modeOf(name))) << "the link itself is replaced";
                EXPECT_EQ(TempDir::readBytes(name), output.written);
                EXPECT_EQ(stateOf(kept), before) << "written through the link";
            } else {
                try {
                    output.write(dir);
                    ADD_FAILURE() << "written over " << hostile.what;
                } catch (const EInOutError& e) {
                    // The message must quote the full path of the output, within double quotes.
                    EXPECT_THAT(e.what(), HasSubstr("\"" + name + "\""));
                    EXPECT_THAT(e.what(), HasSubstr(hostile.reason));
                }
                expectUntouched(kept, before);
            }
            // Whether written or refused, no temporary file is left.
            EXPECT_FALSE(
                std::filesystem::exists(dir.path(std::string(".") + output.name + ".tmp")));
        }
    }
}

// A form's own save follows a link to the form, as editors do, but to a regular file only; what
// else is at its name is refused as for a generated file.
TEST(AtomicFile, AFormSaveFollowsALinkOnlyToARegularFile) {
    for (const auto& hostile : linksAndSpecialFiles) {
        SCOPED_TRACE(hostile.what);
        TempDir dir;
        const std::string name = dir.path("1234.FRM");
        const std::string kept = hostile.plant(dir, name);
        if (kept.empty())
            continue;
        const std::string before = stateOf(kept);
        // Rows are told apart by their description text, so this string must match the table's
        // entry exactly.
        const bool toAFile = std::string_view(hostile.what) == "a link to another file";
        if (toAFile) {
            WriteFileAtomically(name, "new form");
            // The link survives and the file it leads to holds the new form.
            EXPECT_TRUE(std::filesystem::is_symlink(name));
            EXPECT_EQ(TempDir::readBytes(kept), "new form");
        } else {
            try {
                WriteFileAtomically(name, "new form");
                ADD_FAILURE() << "saved over " << hostile.what;
            } catch (const EInOutError& e) {
                EXPECT_THAT(e.what(), HasSubstr("\"" + name + "\""));
                // The link-to-device and link-to-nothing rows are refused here although generated
                // outputs replace them. Their table reason is empty, so only the quoted path is
                // checked for them.
                if (hostile.outcome == Expect::Refused) {
                    EXPECT_THAT(e.what(), HasSubstr(hostile.reason));
                }
            }
            expectUntouched(kept, before);
            // The save must not create the missing destination of the dangling link.
            EXPECT_FALSE(std::filesystem::exists(dir.path("not-there")));
        }
        EXPECT_THAT(entriesOf(dir.path("")), ::testing::Not(::testing::Contains(".1234.FRM.tmp")));
    }
}

TEST(AtomicFile, AFormReadOnlyThroughALinkIsNotReplaced) {
    TempDir dir;
    const std::string form = dir.path("forms-1234.FRM");
    TempDir::writeBytes(form, "saved form");
    ASSERT_EQ(::chmod(form.c_str(), 0444), 0);
    // The link is writable but leads to a read-only form.
    std::filesystem::create_symlink(form, dir.path("1234.FRM"));
    try {
        WriteFileAtomically(dir.path("1234.FRM"), "changed");
        ADD_FAILURE() << "a read-only form was replaced";
    } catch (const EInOutError& e) {
        // The exact message: "Cannot write file", the link's path in quotes, then the reason.
        EXPECT_STREQ(
            e.what(),
            ("Cannot write file \"" + dir.path("1234.FRM") + "\": Access is denied.").c_str());
    }
    EXPECT_EQ(TempDir::readBytes(form), "saved form");
    // Both the content and the 0444 mode of the form survive the refused save.
    EXPECT_EQ(modeOf(form) & 0777, 0444u);
}

TEST(AtomicFile, AnELSFileReplacesOnlyAnOlderELSFile) {
    // Each entry pairs existing content with whether an ELS save may replace it. An empty file
    // counts as replaceable.
    const std::pair<const char*, bool> existing[] = {
        {"^OLD\r\n", true},
        {"", true}, // holds nothing to lose
        {"ELS CU 2004 CLIENT UPDATE - FORM DATA FILE REV 1.0", false},
        {"%PDF-1.4", false},
    };
    for (const auto& [content, replaced] : existing) {
        SCOPED_TRACE(content);
        TempDir dir;
        TempDir::writeBytes(dir.path("1234.ELS"), content);
        if (replaced) {
            WriteELSFile(dir.path("1234.FRM"), {"^ZZZ"});
            EXPECT_EQ(TempDir::readBytes(dir.path("1234.ELS")), "^ZZZ\r\n");
        } else {
            // The inner catch checks the message, then rethrows so EXPECT_THROW still sees the
            // exception.
            EXPECT_THROW(
                try { WriteELSFile(dir.path("1234.FRM"), {"^ZZZ"}); } catch (const EInOutError& e) {
                    EXPECT_THAT(e.what(), HasSubstr("not an ELS tag file"));
                    throw;
                },
                EInOutError);
            EXPECT_EQ(TempDir::readBytes(dir.path("1234.ELS")), content);
        }
    }
}

// The temporary file holds a client's data: until it is complete it is its owner's alone, and
// only the finished file takes the old file's permission bits.
TEST(AtomicFile, TheTemporaryFileIsTheOwnersAloneUntilItIsComplete) {
    TempDir dir;
    const std::string target = dir.path("1234.FRM");
    const std::string temp = dir.path(".1234.FRM.tmp");
    TempDir::writeBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
    // 64 MiB, so the child's write lasts long enough to be stopped part way.
    const std::string content(64 << 20, 'x');
    bool caught = false;
    // Stops at the first attempt that catches a partial file, with at most 20 tries.
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            try {
                WriteFileAtomically(target, content);
            } catch (...) {
            }
            ::_exit(0);
        }
        // Stopped part way through its write, the save shows its temporary file as it is then.
        struct stat st {};
        // Spins until the temporary file appears or the child has exited. waitpid with WNOHANG
        // returns 0 while the child still runs.
        while (::lstat(temp.c_str(), &st) != 0 && ::waitpid(saver, nullptr, WNOHANG) == 0)
            std::this_thread::yield();
        ::kill(saver, SIGSTOP);
        // A size below the full content proves the save was stopped mid-write. Only then are the
        // permission bits judged.
        if (::lstat(temp.c_str(), &st) == 0 && st.st_size < off_t(content.size())) {
            caught = true;
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        // Clears the killed child's file so the next attempt starts from nothing.
        std::filesystem::remove(temp);
    }
    EXPECT_TRUE(caught) << "no save was caught part way";

    // The finished save gives the target the old file's 0664, not the temporary file's 0600.
    WriteFileAtomically(target, "new");
    EXPECT_EQ(modeOf(target) & 0777, 0664u);
}

TEST(AtomicFile, OpeningAFormRemovesWhatAKilledSaveLeft) {
    TempDir dir;
    const std::string form = dir.path("1234.FRM");
    const std::string leftover = dir.path(".1234.FRM.tmp");
    TCU2004FormFileObject saved;
    saved.FileName = form;
    // An empty form is saved first, so there is a valid file for the loads below.
    ASSERT_TRUE(saved.SaveToFile());
    TempDir::writeBytes(leftover, "client data of a killed save");

    TCU2004FormFileObject opened;
    opened.FileName = form;
    // Loading the form removes the unlocked leftover beside it.
    EXPECT_TRUE(opened.LoadFromFile());
    EXPECT_THAT(entriesOf(dir.path("")), ElementsAre("1234.FRM"));

    // A save in progress holds its file locked, and opening the form leaves it alone.
    TempDir::writeBytes(leftover, "a save in progress");
    // The test opens and locks the file as another save would, and the load must leave it in
    // place.
    const int inProgress = ::open(leftover.c_str(), O_RDONLY);
    ASSERT_GE(inProgress, 0);
    ASSERT_EQ(::flock(inProgress, LOCK_EX), 0);
    EXPECT_TRUE(opened.LoadFromFile());
    EXPECT_TRUE(std::filesystem::exists(leftover));
    ::close(inProgress);
}

} // namespace

// The cuform program itself, run as a script runs it, on files that cannot be forms and under
// memory limits: it always ends with status 2 and one line naming the file, never an abort or a
// wait. And a long batch, whose progress shows on a terminal and never in a pipe.

#include "engine/store/CU2004FormFileObject.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/MemoryLimit.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using Outcome = ChildOutcome;

// Runs cuform with the arguments, under an address-space limit when one is given and can be set.
Outcome runCuform(const std::vector<std::string>& args, rlim_t addressSpace = RLIM_INFINITY) {
    return RunChildProgram(CUFORM_PATH, args, [addressSpace] {
        if (MemoryCanBeLimited && addressSpace != RLIM_INFINITY) {
            const rlimit limit{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        }
    });
}

void expectOneLineRefusal(const Outcome& outcome, const std::string& file) {
    EXPECT_EQ(outcome.signal, 0) << "ended by a signal";
    EXPECT_EQ(outcome.status, 2);
    EXPECT_THAT(outcome.err, StartsWith("cuform: " + file + ": "));
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
}

// Runs cuform with its standard error on a new pseudo-terminal, as in a user's shell.
Outcome runCuformOnTerminal(const std::vector<std::string>& args) {
    return RunChildProgramOnTerminal(CUFORM_PATH, args);
}

constexpr rlim_t OneGigabyte = rlim_t(1) << 30;
// Enough for cuform with eight threads working on small forms, with little to spare.
constexpr rlim_t BatchCap = rlim_t(56) << 20;

class CuformProgramTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(CuformProgramTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    const std::string fifo = dir.path("fifo.FRM");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& file : {std::string("/dev/zero"), fifo}) {
        for (const char* command : {"show", "tags", "validate"}) {
            SCOPED_TRACE(file + " " + command);
            const Outcome outcome = runCuform({command, file}, OneGigabyte);
            expectOneLineRefusal(outcome, file);
            EXPECT_THAT(outcome.err, HasSubstr("not a regular file"));
        }
    }
    const Outcome set = runCuform({"set", fifo, "7=Citizen"});
    expectOneLineRefusal(set, fifo);
}

TEST_F(CuformProgramTest, AFileLargerThanAnyFormIsRefusedUnderAMemoryLimit) {
    if (!MemoryCanBeLimited)
        GTEST_SKIP() << "no address-space limit under the sanitizer";
    const std::string huge = dir.path("huge.FRM");
    TempDir::writeBytes(huge, std::string(TCU2004FormFileObject::IdentificationText));
    ASSERT_EQ(::truncate(huge.c_str(), 1536LL << 20), 0); // 1.5 GB, sparse
    for (const char* command : {"show", "set"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args{command, huge};
        if (std::string(command) == "set")
            args.push_back("7=Citizen");
        const Outcome outcome = runCuform(args, OneGigabyte);
        expectOneLineRefusal(outcome, huge);
        EXPECT_THAT(outcome.err, HasSubstr("is more than a form file holds"));
    }
    EXPECT_EQ(std::filesystem::file_size(huge), 1536ULL << 20) << "set changed nothing";
}

TEST_F(CuformProgramTest, RunningOutOfMemoryEndsWithOneLine) {
    if (!MemoryCanBeLimited)
        GTEST_SKIP() << "no address-space limit under the sanitizer";
    // 900,000 values of 60 bytes (54 MB): a file the reader accepts that needs more memory
    // than allowed.
    const std::string file = dir.path("1234.FRM");
    const std::string value = std::string(1, '\x3C') + std::string(1, '\0') + std::string(60, 'v');
    std::string bytes(TCU2004FormFileObject::IdentificationText);
    for (int i = 0; i < 900'000; ++i)
        bytes += value;
    TempDir::writeBytes(file, bytes);
    const Outcome outcome = runCuform({"show", file}, 128 << 20);
    expectOneLineRefusal(outcome, file);
    EXPECT_THAT(outcome.err, HasSubstr("out of memory"));
}

TEST_F(CuformProgramTest, ABatchOnEightThreadsUnderAMemoryCapReportsEveryFormAndSumsUp) {
    // Sample forms that pass, and among them forms of 1,000,000 empty values: 2 MB files that
    // take 34 MB each to load, more than the cap leaves beside eight threads.
    const std::string sample =
        TempDir::readBytes(std::string(CU_EXAMPLES_DIR) + "/client-individual.FRM");
    const std::string heavy =
        std::string(TCU2004FormFileObject::IdentificationText) + std::string(2'000'000, '\0');
    std::filesystem::create_directory(dir.path("forms"));
    constexpr int forms = 24;
    std::vector<std::string> files, verdictOf;
    for (int i = 0; i < forms; ++i) {
        files.push_back(dir.path("forms/" + std::to_string(1000 + i) + ".FRM"));
        const bool isHeavy = i % 6 == 5;
        TempDir::writeBytes(files.back(), isHeavy ? heavy : sample);
        verdictOf.push_back(files.back() + (isHeavy ? ": 16 V errors, 0 notes" : ": passed"));
    }

    // Through the shell, which hands the cap on, to read standard output back.
    const std::string out = dir.path("out.txt");
    const Outcome outcome =
        RunChildProgram("/bin/sh",
                        {"-c", "out=$1; shift; exec \"$@\" >\"$out\"", "sh", out, CUFORM_PATH,
                         "validate", "-j", "8", dir.path("forms")},
                        [] {
                            if (MemoryCanBeLimited) {
                                const rlimit limit{BatchCap, BatchCap};
                                ::setrlimit(RLIMIT_AS, &limit);
                            }
                        });
    ASSERT_EQ(outcome.signal, 0);
    std::istringstream outLines(TempDir::readBytes(out)), errLines(outcome.err);
    std::vector<std::string> verdicts, failures;
    for (std::string line; std::getline(outLines, line);)
        verdicts.push_back(line);
    for (std::string line; std::getline(errLines, line);)
        failures.push_back(line);
    ASSERT_FALSE(verdicts.empty()) << outcome.err;
    const std::string summary = verdicts.back();
    verdicts.pop_back();

    // Each form's line, in order: its verdict, or its own failure for lack of memory.
    ASSERT_EQ(verdicts.size(), files.size()) << TempDir::readBytes(out) << outcome.err;
    std::size_t passed = 0, withVErrors = 0, failure = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        if (verdicts[i] == files[i] + ": unreadable") {
            ASSERT_LT(failure, failures.size());
            EXPECT_EQ(failures[failure++], "cuform: " + files[i] + ": out of memory");
        } else {
            EXPECT_EQ(verdicts[i], verdictOf[i]);
            ++(verdicts[i].ends_with(": passed") ? passed : withVErrors);
        }
    }
    EXPECT_EQ(failure, failures.size()) << outcome.err;
    EXPECT_EQ(summary, "24 forms: " + std::to_string(passed) + " passed, " +
                           std::to_string(withVErrors) + " with V errors, " +
                           std::to_string(failure) + " unreadable");
    EXPECT_EQ(outcome.status, failure > 0 ? 2 : withVErrors > 0 ? 1 : 0);
    if (!MemoryCanBeLimited) {
        EXPECT_EQ(failure, 0u);
    }
}

TEST_F(CuformProgramTest, ManyPageMarkersInASmallFileTakeLittleMemory) {
    // 256 page blocks, each naming page 65535 of its group: 2.3 KB.
    std::string bytes(TCU2004FormFileObject::IdentificationText);
    for (int group = 0; group < 256; ++group)
        bytes += std::string("\xFF\xFF\xFF\xFF", 4) + static_cast<char>(group) +
                 std::string("\xFF\xFF\x00\x00", 4);
    const std::string file = dir.path("1234.FRM");
    TempDir::writeBytes(file, bytes);

    const Outcome outcome = runCuform({"show", file}, 64 << 20);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    if (MemoryCanBeLimited) {
        EXPECT_LT(outcome.peakKilobytes, 16 * 1024) << "peak resident memory in KB";
    }
}

TEST_F(CuformProgramTest, ALongBatchShowsItsProgressOnATerminalAndNeverInAPipe) {
    const std::string form =
        TempDir::readBytes(std::string(CU_EXAMPLES_DIR) + "/client-individual.FRM");
    std::filesystem::create_directory(dir.path("forms"));
    for (int i = 0; i < 250; ++i)
        TempDir::writeBytes(dir.path("forms/" + std::to_string(1000 + i) + ".FRM"), form);
    const std::vector<std::string> args{"validate", dir.path("forms")};

    const Outcome piped = runCuform(args);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "") << "nothing but problems goes to a pipe";

    const Outcome shown = runCuformOnTerminal(args);
    EXPECT_EQ(shown.status, 0);
    EXPECT_THAT(shown.err, HasSubstr("cuform: [##############################] 250/250 forms"));
    EXPECT_THAT(shown.err, ::testing::EndsWith("\r\x1b[K")) << "the bar is wiped at the end";
}

} // namespace

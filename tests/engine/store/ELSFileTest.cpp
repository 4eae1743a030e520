/*
 * Tests the helpers that turn a form file's name into the name of its ELS file and write ELS
 * lines. The cases pin down which part of the name counts as an extension, that each line ends in
 * carriage return and line feed, and that a failed write throws EInOutError without leaving a
 * stray file.
 */
#include "engine/store/ELSFile.h"
#include "base/Exceptions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Only the last extension of the last path component is replaced, so the dot in a folder name is
// left alone and "1234.FRM.bak" keeps its ".FRM".
TEST(ELSFile, NameReplacesTheFormFilesExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/1234.FRM", "/data/1234.ELS"},
        {"/data/client.v2/1234.frm", "/data/client.v2/1234.ELS"},
        {"/data/client.v2/1234", "/data/client.v2/1234.ELS"},
        {"1234.FRM.bak", "1234.FRM.ELS"},
        {"1234", "1234.ELS"},
    };
    for (auto [form, els] : cases)
        EXPECT_EQ(ELSFileName(form), els);
}

TEST(ELSFile, WritesEachLineWithCarriageReturnAndLineFeed) {
    TempDir dir;
    const std::string form = dir.path("1234.FRM");
    // The bytes of each line, the high one included, are written unchanged.
    WriteELSFile(form, {"^AWRCU", "^ACR\xC9mile", "^ZZZ"});
    EXPECT_EQ(TempDir::readBytes(dir.path("1234.ELS")), "^AWRCU\r\n^ACR\xC9mile\r\n^ZZZ\r\n");

    WriteELSFile(form, {"^ZZZ"}); // an older file is overwritten whole
    EXPECT_EQ(TempDir::readBytes(dir.path("1234.ELS")), "^ZZZ\r\n");
}

TEST(ELSFile, AFailedWriteLeavesNothingBehind) {
    TempDir dir;
    // A folder under the ELS name makes the write fail; afterwards the folder is still the only
    // entry, so no temporary or partial file remains.
    std::filesystem::create_directory(dir.path("1234.ELS")); // cannot be replaced by a file
    EXPECT_THROW(WriteELSFile(dir.path("1234.FRM"), {"^ZZZ"}), EInOutError);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")), {}), 1);
    EXPECT_THROW(WriteELSFile(dir.path("missing/1234.FRM"), {"^ZZZ"}), EInOutError);
}

} // namespace

/*
 * Runs CuformApp in-process with argument vectors, collecting its output and error streams, and
 * checks the exit status and the exact text of each command. Each test gets a fresh temporary
 * folder and a form path inside it. Most tests first write a form with set, then read it back with
 * show, get or tags, or directly through TCU2004FormFileObject. Across these tests status 0 means
 * success, 1 means V errors and 2 means refused or unreadable input. The validate fixture copies
 * the shipped examples, so tests change only their own copies.
 */
#include "cli/CuformApp.h"
#include "cli/ValueEscapes.h"

#include "engine/store/CU2004FormFileObject.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class CuformAppTest : public ::testing::Test {
protected:
    TempDir dir;
    // Only a path: no file exists there until a test runs set or writes bytes to it.
    std::string file = dir.path("1234.FRM");
    std::string out, err;

    static std::string exampleForm() {
        return TempDir::readBytes(std::string(CU_EXAMPLES_DIR) + "/client-individual.FRM");
    }

    // Each call builds a new CuformApp on new streams, so out and err hold only this call's
    // output. The vector starts with the command, not the program name.
    int run(std::vector<std::string> args) {
        std::ostringstream o, e;
        CuformApp app(o, e);
        int status = app.run(args);
        out = o.str();
        err = e.str();
        return status;
    }
};

TEST_F(CuformAppTest, SetThenShowGetAndTags) {
    // In C++ source, "\\r\\n" is the four characters backslash, r, backslash, n. set unescapes
    // them to CR LF, and "\\\\" to one backslash.
    ASSERT_EQ(run({"set", file, "2=0", "3=12345678", "7=Citizen", "33=first\\r\\nsecond",
                   "58=back\\\\slash\\ttab"}),
              0)
        << err;
    EXPECT_EQ(err, "");

    ASSERT_EQ(run({"show", file}), 0) << err;
    // show re-escapes each value so that the CR LF in field 33 stays on its line. Only the five
    // fields set here are listed.
    EXPECT_EQ(out, "2\tClient type\t0\n"
                   "3\tTax agent number\t12345678\n"
                   "7\tFamily name\tCitizen\n"
                   "33\tReasons returns not required\tfirst\\r\\nsecond\n"
                   "58\tAgent contact name\tback\\\\slash\\ttab\n");

    ASSERT_EQ(run({"get", file, "33"}), 0);
    // get prints the raw value, not the escaped one, followed by a line feed. An empty field such
    // as 75 gives just "\n".
    EXPECT_EQ(out, "first\r\nsecond\n");
    ASSERT_EQ(run({"get", file, "75"}), 0);
    EXPECT_EQ(out, "\n");

    ASSERT_EQ(run({"tags", file}), 0);
    // Tag values are raw here: ^ACR carries field 58 with a real tab and a single backslash. Lines
    // such as ^BFFY and ^BLI come from no assignment above, so the tag building adds them. Field
    // 33 has no tag line in this output.
    EXPECT_EQ(out, "^AWRCU\r\n^ABB2004\r\n^AAE12345678\r\n^BFFY\r\n^ABFCitizen\r\n^BLI\r\n^BLJ\r\n"
                   "^ACRback\\slash\ttab\r\n^AWB\r\n^ZZZ\r\n");
    ASSERT_EQ(run({"get", file, "4"}), 0);
    // Field 4 is still empty after tags, so tags does not save its tag building back into the
    // file.
    EXPECT_EQ(out, "\n") << "tags changes nothing in the file";
}

TEST_F(CuformAppTest, SetKeepsOtherFields) {
    ASSERT_EQ(run({"set", file, "3=1", "7=Citizen"}), 0);
    // "7=" clears field 7 while field 3 from the first call stays, so set loads the existing file
    // and changes only the fields named. The file is then read directly, not through cuform.
    ASSERT_EQ(run({"set", file, "7=", "8=Jane"}), 0);
    TCU2004FormFileObject form;
    form.FileName = file;
    ASSERT_TRUE(form.LoadFromFile());
    EXPECT_EQ(form.GetField(3), "1");
    EXPECT_EQ(form.GetField(7), "");
    EXPECT_EQ(form.GetField(8), "Jane");
}

TEST_F(CuformAppTest, BadInputIsOneLineAndStatusTwo) {
    // Six bytes is too short for the store to read a form, so it gives "Read beyond end of file".
    TempDir::writeBytes(dir.path("short.FRM"), "ELS CU");
    ASSERT_EQ(run({"set", file, "3=12345678"}), 0);
    const std::string before = TempDir::readBytes(file);

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Messages are matched as substrings. Every set case pairs a valid "3=1" with one bad item.
    // "500" and "501" reach the store's own error for a field number out of range.
    const Case cases[] = {
        {{"show", dir.path("missing.FRM")}, dir.path("missing.FRM") + ": no such file"},
        {{"tags", dir.path("missing.FRM")}, "no such file"},
        {{"show", dir.path("short.FRM")}, dir.path("short.FRM") + ": Read beyond end of file"},
        {{"show", dir.path("")}, "Cannot read file"},
        {{"get", file, "x"}, "x: not a field number"},
        {{"get", file, "-1"}, "-1: not a field number"},
        {{"get", file, "99999999999"}, "not a field number"},
        {{"get", file, "500"}, "Current worksheet page has not been initialised"},
        {{"set", file, "3=1", "7"}, "7: expected N=VALUE"},
        {{"set", file, "3=1", "-2=x"}, "not a field number"},
        {{"set", file, "3=1", "7=a\\qb"}, "unknown escape"},
        {{"set", file, "3=1", "7=trailing\\"}, "unknown escape"},
        {{"set", file, "3=1", "501=x"}, "Current worksheet page has not been initialised"},
        {{"set", dir.path("none/1.FRM"), "3=1"}, "Cannot write file"},
        {{"get", file}, "wrong number of arguments"},
        {{"frobnicate", file}, "frobnicate: unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(run(c.args), 2);
        EXPECT_THAT(err, StartsWith("cuform: "));
        EXPECT_THAT(err, HasSubstr(c.message));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    }
    // No case changed the file, not even with the valid "3=1". So set checks every assignment, and
    // that the file can be written, before it changes anything.
    EXPECT_EQ(TempDir::readBytes(file), before) << "a refused set changes nothing";
}

// --help writes the usage to the output stream with status 0; no arguments at all write it to the
// error stream with status 2.
TEST_F(CuformAppTest, HelpDescribesEveryCommand) {
    EXPECT_EQ(run({"--help"}), 0);
    for (const char* command :
         {"show FILE", "get FILE N", "set [--any-form] FILE N=VALUE", "tags FILE",
          "print [-r] [--pdf OUT.pdf | --out FILE | --printer[=NAME] [--copies N]] FILE|FOLDER",
          "validate [--all | -v] [--json] [-r] [-j N] FILE|FOLDER", "els [-r] [-j N] FILE|FOLDER"})
        EXPECT_THAT(out, HasSubstr(command));
    EXPECT_EQ(run({}), 2);
    EXPECT_THAT(err, HasSubstr("Usage"));
}

TEST_F(CuformAppTest, AForeignFileIsShownWithAWarning) {
    // The header is not the CU identification text, yet the file still reads. It shows as field 0
    // with an empty caption and value x, a warning goes to err, and the status stays 0.
    TempDir::writeBytes(file, std::string(50, '#') + std::string("\x01\x00", 2) + "x");
    EXPECT_EQ(run({"show", file}), 0);
    EXPECT_EQ(out, "0\t\tx\n");
    EXPECT_THAT(err, HasSubstr("warning: not a CU form file"));
}

TEST_F(CuformAppTest, SetRefusesAFormOfAnotherTypeUnlessAskedToRewriteIt) {
    const std::string foreign = std::string(50, '#') + std::string("\x01\x00", 2) + "x";
    TempDir::writeBytes(file, foreign);
    // Without --any-form, set refuses the foreign form in one line that names the option, and
    // leaves its bytes untouched.
    EXPECT_EQ(run({"set", file, "7=Citizen"}), 2);
    EXPECT_THAT(err, StartsWith("cuform: " + file + ": not a CU form file"));
    EXPECT_THAT(err, HasSubstr("--any-form"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_EQ(TempDir::readBytes(file), foreign) << "the other program's form is as it was";

    EXPECT_EQ(run({"set", "--any-form", file}), 2) << "an option is no assignment";
    EXPECT_EQ(TempDir::readBytes(file), foreign);

    // With --any-form, the file is rewritten as a CU form: it now begins with the identification
    // text, and the value reads back.
    ASSERT_EQ(run({"set", "--any-form", file, "7=Citizen"}), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_THAT(TempDir::readBytes(file),
                StartsWith(std::string(TCU2004FormFileObject::IdentificationText)));
    ASSERT_EQ(run({"get", file, "7"}), 0);
    EXPECT_EQ(out, "Citizen\n");
}

// A name is bytes: in plain lines a line feed in it must not split its line, nor an escape
// sequence in it reach the terminal.
TEST_F(CuformAppTest, NamesWithControlCharactersAreShownQuotedInPlainLines) {
    struct Case {
        std::string Name;
        std::string Shown;
    };
    // Name is the file's raw bytes and Shown is how plain lines print it. Line feed, CR, tab and
    // ESC become \n, \r, \t and \e, and a backslash is doubled. Other control bytes, DEL and C1
    // controls (both the lone 0x9b and its UTF-8 form C2 9B) become \xNN. Everything else passes
    // through.
    const Case cases[] = {
        {"a\nb.FRM", "a\\nb.FRM"},
        {"\x1b[31mred\r.FRM", "\\e[31mred\\r.FRM"},
        {"tab\there\\back.FRM", "tab\\there\\\\back.FRM"},
        {"bell\x07\x7f\x9b\xc2\x9b.FRM", "bell\\x07\\x7f\\x9b\\xc2\\x9b.FRM"},
        {"Ren\xc3\xa9"
         "e \xe9.FRM",
         "Ren\xc3\xa9"
         "e \xe9.FRM"}, // printable characters and other bytes as they are
    };
    // path("") ends with a slash, so folder + Shown is the whole printed path.
    const std::string folder = dir.path("");
    const std::string example = exampleForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shown);
        const std::string form = dir.path(c.Name);
        const std::string missing = form + ".old";
        TempDir::writeBytes(form, example);

        // One readable and one missing form: the missing one counts as unreadable and adds a line
        // on err, so the status is 2.
        EXPECT_EQ(run({"validate", form, missing}), 2);
        EXPECT_EQ(out, folder + c.Shown + ": passed\n" + folder + c.Shown +
                           ".old: unreadable\n2 forms: 1 passed, 0 with V errors, 1 unreadable\n");
        EXPECT_EQ(err, "cuform: " + folder + c.Shown + ".old: no such file\n");

        EXPECT_EQ(run({"show", missing}), 2);
        EXPECT_EQ(err, "cuform: " + folder + c.Shown + ".old: no such file\n");
        EXPECT_EQ(run({"get", form, "999"}), 2);
        EXPECT_THAT(err, StartsWith("cuform: " + folder + c.Shown + ": field 999: "));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

        // The store's own message quotes the name as well.
        std::filesystem::create_directory(form + ".d");
        // A folder given to show fails inside the store. Its message must quote the name too, not
        // just the "cuform: NAME: " prefix.
        EXPECT_EQ(run({"show", form + ".d"}), 2);
        EXPECT_THAT(err, StartsWith("cuform: " + folder + c.Shown + ".d: "));
        EXPECT_THAT(err, HasSubstr("\"" + folder + c.Shown + ".d\""));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(CuformAppTest, TheShippedExampleShowsAndBuildsItsTags) {
    const std::string example = std::string(CU_EXAMPLES_DIR) + "/client-individual.FRM";
    ASSERT_EQ(run({"tags", example}), 0) << err;
    EXPECT_THAT(out, StartsWith("^AWRCU\r\n^ABB2004\r\n"));
    EXPECT_THAT(out, HasSubstr("^BFFY\r\n"));
    EXPECT_EQ(err, "");
}

TEST_F(CuformAppTest, PrintHandsOverToThePrintProgramWithTheArgumentsAsGiven) {
    const std::string program = dir.path("cuform-print");
    std::vector<std::vector<std::string>> handovers;
    // The injected exec records the program and the argument list it was handed, and returns
    // ENOEXEC. run then reports the failed handover with that error's text, "Exec format error".
    const auto exec = [&](const std::string& Program, const std::vector<std::string>& Args) {
        handovers.push_back(Args);
        handovers.back().insert(handovers.back().begin(), Program);
        return ENOEXEC; // the handover failed
    };
    const auto print = [&](const std::vector<std::string>& args) {
        std::ostringstream o, e;
        CuformApp app(o, e, exec, program);
        const int status = app.run(args);
        out = o.str();
        err = e.str();
        return status;
    };
    // The space in the PDF name and the semicolon in the form name must reach the print program
    // unchanged, as separate arguments.
    const std::vector<std::string> args{"print", "--pdf", "all of them.pdf", "a;b.FRM"};

    EXPECT_EQ(print(args), 2);
    EXPECT_EQ(err, "cuform: print: the print program " + program + " is not installed\n");
    TempDir::writeBytes(program, "#!/bin/false\n");
    EXPECT_EQ(print(args), 2) << "a file that cannot be run is no print program";
    EXPECT_THAT(err, HasSubstr("is not installed"));
    // A missing program, and one without execute permission, both stop before exec is called.
    EXPECT_TRUE(handovers.empty());

    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    EXPECT_EQ(print(args), 2);
    const std::vector<std::vector<std::string>> expected{
        {program, program, "--pdf", "all of them.pdf", "a;b.FRM"}};
    EXPECT_EQ(handovers, expected);
    EXPECT_EQ(err, "cuform: print: the print program " + program +
                       " cannot be started: Exec format error\n");
    EXPECT_EQ(out, "");
}

class CuformValidateTest : public CuformAppTest {
protected:
    std::string individual = dir.path("individual.FRM");
    std::string company = dir.path("company.FRM");

    void SetUp() override {
        std::filesystem::copy_file(std::string(CU_EXAMPLES_DIR) + "/client-individual.FRM",
                                   individual);
        std::filesystem::copy_file(std::string(CU_EXAMPLES_DIR) + "/client-company.FRM", company);
    }
};

TEST_F(CuformValidateTest, APassingFormPrintsNothingAndExitsZero) {
    EXPECT_EQ(run({"validate", "--all", individual}), 0) << out;
    EXPECT_EQ(out, "");
}

TEST_F(CuformValidateTest, ErrorLinesStopAtTheFirstVErrorUnlessAllAreAsked) {
    const std::string line = "V1932 - V1932 - Delete TFN or ABN . \r\n";
    // A single form without --all prints only its first V error line, ending in CR LF as the store
    // writes it, with status 1. With --all it prints all seven.
    EXPECT_EQ(run({"validate", company}), 1);
    EXPECT_EQ(out, line);
    EXPECT_EQ(run({"validate", company, "--all"}), 1);
    std::string seven;
    for (int i = 0; i < 7; ++i)
        seven += line;
    EXPECT_EQ(out, seven);
}

TEST_F(CuformValidateTest, ATagListThatCannotBeParsedIsBadInput) {
    // A caret in the value splits the tag line, so tag parsing fails. validate reports that as bad
    // input with status 2, not as a V error.
    ASSERT_EQ(run({"set", individual, "58=Sam^AB"}), 0); // the contact name splits its line
    EXPECT_EQ(run({"validate", individual}), 2);
    EXPECT_EQ(err, "cuform: " + individual +
                       ": Invalid tag value found. Tag is not 3 characters in length\n");
}

TEST_F(CuformValidateTest, ElsWritesTheFileOnlyForAPassingForm) {
    const std::string oldEls = dir.path("company.ELS");
    TempDir::writeBytes(oldEls, "older\r\n");
    // Status 1: one form written, one refused for V errors. The refused form's existing ELS file
    // keeps its old content.
    EXPECT_EQ(run({"els", individual, company}), 1);
    EXPECT_EQ(out, individual + ": written " + dir.path("individual.ELS") + "\n" + company +
                       ": not written: V1932 - V1932 - Delete TFN or ABN . \n" +
                       "2 forms: 1 written, 1 with V errors, 0 unreadable, 0 failed to write\n");
    EXPECT_EQ(TempDir::readBytes(oldEls), "older\r\n") << "an older file is left as it was";

    TCU2004FormFileObject form;
    form.FileName = individual;
    ASSERT_TRUE(form.LoadFromFile());
    form.BuildTagList();
    // The expected ELS bytes are the store's own tag lines, each followed by CR LF.
    std::string expected;
    for (const std::string& line : form.TagLines)
        expected += line + "\r\n";
    EXPECT_EQ(TempDir::readBytes(dir.path("individual.ELS")), expected);
}

TEST(ValueEscapes, RoundTripAndRefuseUnknownEscapes) {
    const std::string raw = "a\rb\nc\td\\e";
    EXPECT_EQ(EscapeValue(raw), "a\\rb\\nc\\td\\\\e");
    EXPECT_EQ(UnescapeValue(EscapeValue(raw)), raw);
    EXPECT_EQ(UnescapeValue("plain"), "plain");
    EXPECT_EQ(UnescapeValue("\\x"), std::nullopt);
    EXPECT_EQ(UnescapeValue("end\\"), std::nullopt);
}

} // namespace

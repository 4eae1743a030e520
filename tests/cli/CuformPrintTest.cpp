// Printing forms to PDF from a script: the built cuform-print and "cuform print" run as a script
// runs them, with no display and no Qt platform chosen, and their PDFs read back with poppler's
// pdfinfo and pdftotext.

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// The test process's own environment, read by headlessEnvironment to build the environment of each
// child it starts.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Paths of the built programs, given to the build as CUFORM_PRINT_PATH and CUFORM_PATH, so the
// tests run exactly those binaries and never whatever a PATH search would find.
const std::string PrintProgram = CUFORM_PRINT_PATH;
const std::string Cuform = CUFORM_PATH;
// The line cuform-print prints into a form that has V errors; the tests look for it, or its
// absence, in the text pdftotext extracts.
constexpr const char* VErrorWarning = "FORM CONTAINS V-ERRORS AND IS NOT VALID";

// What run collects from one child: its exit status, and everything it wrote to stdout and stderr,
// read whole only after it has ended.
struct Outcome {
    int status = -1; // the exit status, or -1 when a signal ended the program
    std::string out;
    std::string err;
};

// This environment without a display or a chosen Qt platform, plus Extra ("NAME=value").
std::vector<std::string> headlessEnvironment(const std::vector<std::string>& Extra) {
    // Matches a whole NAME=value entry for any of the three variables, so the children start as
    // they would from a script with no desktop session, whatever display the test process itself
    // has.
    static const std::regex display("^(DISPLAY|WAYLAND_DISPLAY|QT_QPA_PLATFORM)=.*");
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (!std::regex_match(*entry, display))
            env.emplace_back(*entry);
    // Extra is appended after the filtered entries, which is how a test adds CUPS_SERVER or
    // LD_TRACE_LOADED_OBJECTS to one run only.
    env.insert(env.end(), Extra.begin(), Extra.end());
    return env;
}

// Builds the null-terminated char* array that execvpe expects; each pointer points into a string
// of Strings, so Strings must outlive the list and must not be resized while the list is in use.
std::vector<char*> pointers(std::vector<std::string>& Strings) {
    std::vector<char*> list;
    for (std::string& s : Strings)
        list.push_back(s.data());
    list.push_back(nullptr);
    return list;
}

// Runs Program (looked up in PATH when it has no slash) with Args, no shell between, in the
// folder Cwd when one is given; output goes through files in Scratch. A program still running
// after a minute is ended by its alarm.
Outcome run(const TempDir& Scratch, const std::string& Program, std::vector<std::string> Args,
            const std::vector<std::string>& ExtraEnv = {}, const std::string& Cwd = {}) {
    // argv[0] is the program name as given, which is also what execvpe searches PATH for when it
    // has no slash.
    Args.insert(Args.begin(), Program);
    std::vector<std::string> env = headlessEnvironment(ExtraEnv);
    std::vector<char*> argv = pointers(Args);
    std::vector<char*> envp = pointers(env);
    // Output goes to files rather than pipes, so the parent need not read while the child writes,
    // and a child with a lot of output cannot stall on a full pipe; the same two names are reused
    // and emptied on every run.
    const std::string outFile = Scratch.path(".out"), errFile = Scratch.path(".err");
    // O_CLOEXEC keeps these descriptors from staying open in the exec'd program; only the dup2
    // copies on 1 and 2 survive, because dup2 does not carry the close-on-exec flag over.
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Either failure throws before fork, so no program ever runs with its output going nowhere.
    if (out < 0 || err < 0)
        throw std::runtime_error("cannot open the output files");
    // In the child, _exit rather than exit is used, so the child neither runs the test's atexit
    // handlers nor flushes the stdio buffers it copied from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // A failed chdir exits with 126 and a failed exec with 127, values apart from the 0 and 2
        // the tests expect, so either shows up as a failed status check.
        if (!Cwd.empty() && ::chdir(Cwd.c_str()) != 0)
            ::_exit(126);
        ::alarm(60);
        ::execvpe(Program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    // waitpid blocks until the child has ended, so both output files are complete before they are
    // read.
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    // A program killed by the SIGALRM that alarm(60) set before exec, which stays pending across
    // exec, or ended by any other signal, shows as -1; no test expects that value.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = TempDir::readBytes(outFile);
    outcome.err = TempDir::readBytes(errFile);
    // Removing the files leaves scratch empty between runs; dir is never touched here, which
    // filesInDir depends on.
    fs::remove(outFile);
    fs::remove(errFile);
    return outcome;
}

class CuformPrintTest : public ::testing::Test {
protected:
    // The folder holding the forms and the PDFs and exports written beside them; filesInDir lists
    // it, so helper output must not land here.
    TempDir dir;
    TempDir scratch; // the programs' output, outside the folder whose files are checked

    // Runs cuform-print with the headless environment and the test's own working folder.
    Outcome print(const std::vector<std::string>& Args) { return run(scratch, PrintProgram, Args); }

    // A valid individual with this surname, saved as Name in the test folder.
    std::string individual(const std::string& Name, const std::string& Surname) {
        // Only FamilyName differs from the valid individual that save starts from.
        return save(Name, {{CUField::FamilyName, Surname}});
    }
    // A company named Name1, which fits on one page.
    std::string company(const std::string& Name, const std::string& Name1) {
        // Sets ClientType to "1" and a NonIndividualName1, and empties the two personal names
        // FillValidIndividual filled in, so Name1 is the only name the printout can show for this
        // client.
        return save(Name, {{CUField::ClientType, "1"},
                           {CUField::NonIndividualName1, Name1},
                           {CUField::FamilyName, ""},
                           {CUField::FirstName, ""}});
    }
    // Starts from FillValidIndividual's valid form and applies Set in order, so a later pair for
    // the same field wins and an empty value clears a field (as the tax agent number does in the
    // first test). Returns the full path, which the tests pass as operands and expect echoed back
    // in the output lines.
    std::string save(const std::string& Name, const std::vector<std::pair<int, std::string>>& Set) {
        TCU2004FormFileObject form;
        form.FileName = dir.path(Name);
        FillValidIndividual(form);
        for (const auto& [field, value] : Set)
            form.SetField(field, value);
        form.SaveToFile();
        return form.FileName;
    }

    // Reads the page count from pdfinfo's listing. A nonzero pdfinfo status already fails the test
    // through EXPECT_EQ, and the function then returns 0.
    int pages(const std::string& Pdf) {
        const Outcome info = run(scratch, "pdfinfo", {Pdf});
        EXPECT_EQ(info.status, 0) << Pdf << " is no PDF: " << info.err;
        std::smatch match;
        // Anchored at the start of the text or just after a newline, so only a line that begins
        // with "Pages:" matches; for "Pages:          2", match[2] is "2" and the result is 2.
        static const std::regex pagesLine("(^|\n)Pages: +([0-9]+)");
        return std::regex_search(info.out, match, pagesLine) ? std::stoi(match[2]) : 0;
    }
    // The text of the PDF, or of its pages First to Last (counted from 1).
    std::string text(const std::string& Pdf, int First = 0, int Last = 0) {
        std::vector<std::string> args;
        if (First > 0)
            args = {"-f", std::to_string(First), "-l", std::to_string(Last)};
        args.insert(args.end(), {Pdf, "-"});
        const Outcome text = run(scratch, "pdftotext", args);
        EXPECT_EQ(text.status, 0) << text.err;
        return text.out;
    }
    // directory_iterator gives no fixed order, so the names are sorted to let tests compare whole
    // listings with EXPECT_EQ; dir.path("") names the folder itself.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The two forms differ in the case of their extension, and both are expected to print to a name
// ending in lowercase .pdf.
TEST_F(CuformPrintTest, EachFormIsPrintedBesideItMarkedWhenItHasVErrors) {
    const std::string valid = individual("1234.FRM", "Nguyen");
    // No tax agent number: a V error.
    const std::string invalid =
        save("5678.frm", {{CUField::TaxAgentNumber, ""}, {CUField::FamilyName, "Okafor"}});
    // The forms' bytes are read before printing so they can be compared afterwards.
    const std::string validBytes = TempDir::readBytes(valid);
    const std::string invalidBytes = TempDir::readBytes(invalid);

    const Outcome outcome = print({valid, invalid});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::string validPdf = dir.path("1234.pdf"), invalidPdf = dir.path("5678.pdf");
    // One line per form, "form: pdf", in the order of the operands.
    EXPECT_EQ(outcome.out, valid + ": " + validPdf + "\n" + invalid + ": " + invalidPdf + "\n");

    const std::string validText = text(validPdf);
    EXPECT_THAT(validText, HasSubstr("Nguyen"));
    EXPECT_THAT(validText, Not(HasSubstr(VErrorWarning)));
    EXPECT_THAT(validText, HasSubstr("72234561")) << "the agent's details are printed";
    const std::string invalidText = text(invalidPdf);
    EXPECT_THAT(invalidText, HasSubstr("Okafor"));
    EXPECT_THAT(invalidText, HasSubstr(VErrorWarning));

    EXPECT_EQ(TempDir::readBytes(valid), validBytes) << "printing leaves the form as it was";
    EXPECT_EQ(TempDir::readBytes(invalid), invalidBytes);
}

// Each form is first printed on its own to learn its page count; the combined PDF is then checked
// against those counts.
TEST_F(CuformPrintTest, WithPdfEveryFormGoesIntoOneFileInTheOrderGivenEachFromANewPage) {
    // Not in alphabetical order, and of different lengths: an individual takes more pages than a
    // company.
    const std::vector<std::pair<std::string, std::string>> forms = {
        {individual("c.FRM", "Petrov"), "Petrov"},
        {company("a.FRM", "Abbott Traders Pty Ltd"), "Abbott Traders"},
        {individual("b.FRM", "Nguyen"), "Nguyen"},
    };
    std::vector<std::string> files;
    std::vector<int> formPages;
    for (const auto& [file, name] : forms) {
        files.push_back(file);
        ASSERT_EQ(print({file}).status, 0);
        formPages.push_back(pages(fs::path(file).replace_extension(".pdf").string()));
    }
    // With different lengths, the page on which each form begins depends on the real lengths of
    // the forms before it, so a combined file that drops or pads pages cannot pass the page checks
    // below.
    ASSERT_NE(formPages[0], formPages[1]) << "the fixture mixes lengths";

    const std::string all = dir.path("all.pdf");
    std::vector<std::string> args{"--pdf", all};
    args.insert(args.end(), files.begin(), files.end());
    const Outcome outcome = print(args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, files[0] + ": " + all + "\n" + files[1] + ": " + all + "\n" + files[2] +
                               ": " + all + "\n");

    // The combined page count must equal the sum, so no blank page is put between forms and none
    // is dropped.
    EXPECT_EQ(pages(all), formPages[0] + formPages[1] + formPages[2]);
    const std::string whole = text(all);
    // For each form, its name must appear no earlier than the previous form's name, and on the
    // page where that form should begin; with counts {2, 1, 2}, firstPage goes 1, 3, 4.
    std::size_t previous = 0;
    int firstPage = 1;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const std::string& name = forms[i].second;
        // find returns the first occurrence; the three names are distinct, so that occurrence
        // belongs to this form.
        const std::size_t at = whole.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        EXPECT_GE(at, previous) << name << " comes after the form before it";
        previous = at;
        EXPECT_THAT(text(all, firstPage, firstPage), HasSubstr(name))
            << name << "'s form begins on page " << firstPage;
        firstPage += formPages[i];
    }
}

TEST_F(CuformPrintTest, AnUnreadableFileIsOneLineAndTheOthersAreStillPrinted) {
    const std::string first = individual("1.FRM", "Petrov");
    const std::string last = individual("3.FRM", "Nguyen");
    const std::string missing = dir.path("2.FRM");
    const std::string damaged = dir.path("short.FRM");
    // A file named like a form whose content cuform-print cannot read as a form.
    TempDir::writeBytes(damaged, "ELS CU");
    const std::string all = dir.path("all.pdf");

    struct Case {
        std::string bad;
        std::string problem;
        bool onePdf;
    };
    // The damaged cases leave the problem empty, so only the "cuform-print: name: " prefix is
    // fixed and the wording of the reason is left open.
    const Case cases[] = {
        {missing, "no such file", false},
        {missing, "no such file", true},
        {damaged, "", false},
        {damaged, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad + (c.onePdf ? " --pdf" : ""));
        // The outputs of the previous case are removed, so each case's checks see only what its
        // own run wrote.
        for (const std::string& pdf : {dir.path("1.pdf"), dir.path("3.pdf"), all})
            fs::remove(pdf);
        std::vector<std::string> args{first, c.bad, last};
        // With onePdf, "--pdf all" goes before the three operands.
        if (c.onePdf)
            args.insert(args.begin(), {"--pdf", all});
        const Outcome outcome = print(args);

        // The status is 2 even though the other two forms were printed, so a script can tell that
        // something failed.
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith("cuform-print: " + c.bad + ": " + c.problem));
        // Exactly one line on stderr: the bad file is reported once, and there is no usage text
        // after it.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        if (c.onePdf) {
            EXPECT_EQ(outcome.out, first + ": " + all + "\n" + last + ": " + all + "\n");
            // Both good forms are in the one PDF, with Petrov's text before Nguyen's.
            EXPECT_THAT(text(all), ::testing::ContainsRegex("Petrov(.|\n)*Nguyen"));
        } else {
            EXPECT_EQ(outcome.out, first + ": " + dir.path("1.pdf") + "\n" + last + ": " +
                                       dir.path("3.pdf") + "\n");
            EXPECT_THAT(text(dir.path("1.pdf")), HasSubstr("Petrov"));
            EXPECT_THAT(text(dir.path("3.pdf")), HasSubstr("Nguyen"));
        }
        // No PDF is made for the damaged file.
        EXPECT_FALSE(fs::exists(dir.path("short.pdf")));
    }
}

// Every case below must fail with status 2, print its problem line directly followed by the usage
// text, print nothing on stdout, and leave the form as the only file in dir.
TEST_F(CuformPrintTest, WrongArgumentsAreRefusedWithUsageAndNothingIsWritten) {
    const std::string form = individual("1234.FRM", "Nguyen");
    const std::string out = dir.path("out.pdf");
    struct Case {
        std::vector<std::string> args;
        std::string problem; // the line before the usage
    };
    // The leading "cuform-print: " and the final newline are part of the problem line, so the
    // usage must start on the very next line.
    const std::string noFile = "cuform-print: no form file given\n";
    const std::string noName = "cuform-print: --pdf: needs the name of the PDF file\n";
    const Case cases[] = {
        {{}, noFile},
        {{"--pdf"}, noName},
        {{form, "--pdf"}, noName},
        {{"--pdf", out}, noFile},
        {{"--pdf", "", form}, noName},
        {{"--frob", form}, "cuform-print: --frob: unknown option\n"},
        {{"-x", form}, "cuform-print: -x: unknown option\n"},
        {{"--pdf", out, "--pdf", dir.path("other.pdf"), form},
         "cuform-print: --pdf: given twice\n"},
        {{"--out"}, "cuform-print: --out: needs the name of the file to export to\n"},
        {{"--out=", form}, "cuform-print: --out: needs the name of the file to export to\n"},
        // One destination at most.
        {{"--pdf", out, "--out", dir.path("out.png"), form},
         "cuform-print: --out: cannot be used with --pdf\n"},
        {{"--printer", "--pdf", out, form}, "cuform-print: --pdf: cannot be used with --printer\n"},
        {{"--out=" + out, "--printer=Office", form},
         "cuform-print: --printer: cannot be used with --out\n"},
        {{"--printer", "--printer", form}, "cuform-print: --printer: given twice\n"},
        {{"--printer=", form},
         "cuform-print: --printer: needs the name of a printer after \"=\"\n"},
        // Copies: only to a printer, and a number from 1 to 99.
        {{"--copies", "2", form}, "cuform-print: --copies: is for --printer only\n"},
        {{"--pdf", out, "--copies=2", form}, "cuform-print: --copies: is for --printer only\n"},
        {{"--printer", "--copies"}, "cuform-print: --copies: needs the number of copies\n"},
        {{"--printer", "Office", "--copies", "2", "--copies", "3", form},
         "cuform-print: --copies: given twice\n"},
        {{"--printer", "--copies", "0", form},
         "cuform-print: --copies: the number of copies is from 1 to 99, not 0\n"},
        {{"--printer", "--copies", "100", form},
         "cuform-print: --copies: the number of copies is from 1 to 99, not 100\n"},
        {{"--printer", "--copies=-1", form},
         "cuform-print: --copies: the number of copies is from 1 to 99, not -1\n"},
        {{"--printer", "--copies", "2x", form},
         "cuform-print: --copies: the number of copies is from 1 to 99, not 2x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome outcome = print(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith(c.problem + "Usage: cuform-print"));
        EXPECT_THAT(outcome.out, IsEmpty());
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"1234.FRM"});
    }

    // The kinds an export can be are the export table's, which grows: the line names the file.
    const Outcome unknownKind = print({"--out", dir.path("out.doc"), form});
    EXPECT_EQ(unknownKind.status, 2);
    EXPECT_THAT(unknownKind.err,
                StartsWith("cuform-print: --out: The form can be exported to PDF (.pdf), "));
    EXPECT_THAT(unknownKind.err, HasSubstr(", not to out.doc.\nUsage: cuform-print"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"1234.FRM"});

    // --help succeeds and writes the usage to stdout, unlike the errors above, which write it to
    // stderr with status 2.
    const Outcome help = print({"--help"});
    EXPECT_EQ(help.status, 0);
    // The "PNG image (*.png)" entry shows that the help lists the export kinds as well as the
    // options.
    EXPECT_THAT(help.out, StartsWith("Usage: cuform-print [-r] [DESTINATION] FILE|FOLDER..."));
    for (const char* option : {"--pdf OUT.pdf", "--out FILE", "--printer NAME", "--printer=NAME",
                               "--copies N", "-r, --recursive", "PNG image (*.png)"})
        EXPECT_THAT(help.out, HasSubstr(option));
    EXPECT_EQ(help.err, "");

    // After "--" a name beginning with "-" is a file.
    fs::copy_file(form, dir.path("-5678.FRM"));
    // Runs in dir, so the relative operand names the copy; the output line echoes the operand as
    // given, not a full path.
    const Outcome afterDashes =
        run(scratch, PrintProgram, {"--pdf", out, "--", "-5678.FRM"}, {}, dir.path(""));
    EXPECT_EQ(afterDashes.status, 0) << afterDashes.err;
    EXPECT_EQ(afterDashes.out, "-5678.FRM: " + out + "\n");
}

TEST_F(CuformPrintTest, APdfIsNeverWrittenOverAForm) {
    // The forms and the other files are read before any run; after every case, all of them must be
    // byte for byte unchanged.
    const std::string a = individual("a.FRM", "Petrov");
    const std::string b = individual("b.FRM", "Nguyen");
    const std::string other = individual("other.FRM", "Abbott"); // a form not being printed
    const std::string namedPdf = individual("x.pdf", "Okafor");  // a form with a PDF's name
    // Files of other kinds: a form of another program, a document, and one beside a form.
    const std::string foreign = dir.path("foreign.FRM");
    // foreign.FRM has a form's extension but is written from bytes that are neither this program's
    // form nor a PDF.
    TempDir::writeBytes(foreign, std::string(50, '#') + std::string("\x01\x00", 2) + "x");
    const std::string letter = dir.path("letter.pdf");
    TempDir::writeBytes(letter, "Dear client,\nplease sign.\n");
    const std::string c = individual("c.FRM", "Abbott");
    const std::string cPdf = dir.path("c.pdf");
    // An empty c.pdf beside c.FRM: printing c.FRM beside itself must refuse to replace it, because
    // an empty file is not a PDF either.
    TempDir::writeBytes(cPdf, "");
    const std::vector<std::string> forms{a, b, other, namedPdf, foreign, letter, cPdf};
    std::vector<std::string> before;
    for (const std::string& form : forms)
        before.push_back(TempDir::readBytes(form));

    struct Case {
        std::vector<std::string> args;
        std::string refusal;
    };
    // This path goes through sub and back, so it names the same file as a with a different
    // spelling; sub is created so that the path resolves. The check must therefore compare files,
    // not the spelled names.
    const std::string aAgain = dir.path("./sub/../a.FRM");
    fs::create_directory(dir.path("sub"));
    // The refusals differ by case: the destination is one of the operands, some other form, or a
    // file that is not a PDF. The last two cases print beside the form, so there the refusal names
    // the form and the PDF that would have been replaced.
    const Case cases[] = {
        {{"--pdf", a, a, b}, "cuform-print: " + a + ": not written: it is one of the forms"},
        {{"--pdf", aAgain, b, a}, "cuform-print: " + aAgain + ": not written: it is one of the"},
        {{"--pdf", other, a, b}, "cuform-print: " + other + ": not written: it is a form file"},
        {{namedPdf}, "cuform-print: " + namedPdf + ": not printed: " + namedPdf + " is one of"},
        {{"--pdf", foreign, a},
         "cuform-print: " + foreign + ": not written: it is a file that is not a PDF"},
        {{"--pdf", letter, a},
         "cuform-print: " + letter + ": not written: it is a file that is not a PDF"},
        {{c}, "cuform-print: " + c + ": not printed: " + cPdf + " is a file that is not a PDF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome outcome = print(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith(c.refusal));
        // One line on stderr, and nothing on stdout: the check happens before any form is printed,
        // including a and b in the first case.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        for (std::size_t i = 0; i < forms.size(); ++i)
            EXPECT_EQ(TempDir::readBytes(forms[i]), before[i]) << forms[i];
    }
}

// 1234.FRM and 1234.frm, as forms copied from Windows may come, would both print to 1234.pdf.
TEST_F(CuformPrintTest, TwoFormsSharingOnePdfAreAnErrorForTheSecond) {
    const std::string upper = individual("x.FRM", "Petrov");
    const std::string lower = individual("x.frm", "Nguyen");
    const std::string pdf = dir.path("x.pdf");

    // Only the first form is printed; the second is refused because its PDF was written earlier in
    // the same run.
    Outcome outcome = print({upper, lower});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, upper + ": " + pdf + "\n");
    EXPECT_EQ(outcome.err, "cuform-print: " + lower + ": not printed: " + pdf + " is the PDF of " +
                               upper + ", printed before in this run\n");
    // The PDF holds Petrov's form, so the refused form did not replace it.
    const std::string first = text(pdf);
    EXPECT_THAT(first, HasSubstr("Petrov"));
    EXPECT_THAT(first, Not(HasSubstr("Nguyen")));

    // A PDF over a PDF is a reprint, in another run as in this one.
    outcome = print({lower});
    // A new run has no memory of the earlier one, so replacing x.pdf, which is now a PDF, is
    // allowed and succeeds.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(text(pdf), HasSubstr("Nguyen"));
}

TEST_F(CuformPrintTest, AFailedRunLeavesAnOldPdfWhole) {
    const std::string form = individual("1234.FRM", "Nguyen");
    const std::string all = dir.path("all.pdf");
    // The old file starts with a PDF header, so it counts as a PDF that may be replaced, not as a
    // file of another kind.
    const std::string old = "%PDF-1.4 an earlier print\n";
    TempDir::writeBytes(all, old);

    // No form could be read: nothing replaces the old PDF.
    Outcome outcome = print({"--pdf", all, dir.path("missing.FRM")});
    EXPECT_EQ(outcome.status, 2);
    // With no readable form, the run fails and the old PDF keeps its bytes.
    EXPECT_EQ(TempDir::readBytes(all), old);

    // The new PDF cannot be put in place (the name of the temporary file it is written to first
    // is taken by a folder): the old one is left as it was.
    fs::create_directory(dir.path(".all.pdf.tmp"));
    outcome = print({"--pdf", all, form});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_THAT(outcome.err, StartsWith("cuform-print: " + all + ": not written: "));
    // The success lines are printed only after the PDF is in place, so a failure at that last step
    // reports no form as printed.
    EXPECT_EQ(outcome.out, "") << "no form is said to be printed";
    EXPECT_EQ(TempDir::readBytes(all), old);

    // A folder that does not exist.
    const std::string nowhere = dir.path("no/such/folder/all.pdf");
    outcome = print({"--pdf", nowhere, form});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_THAT(outcome.err, StartsWith("cuform-print: " + nowhere + ": not written: "));
}

// The width and height a PNG's header gives, or (0, 0) when the file is no PNG.
std::pair<int, int> pngSize(const std::string& File) {
    const std::string bytes = TempDir::readBytes(File);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {0, 0};
    // Reads four bytes, most significant first; 00 00 04 D8 gives 4 * 256 + 216 = 1240.
    const auto word = [&](std::size_t At) {
        int value = 0;
        for (std::size_t i = At; i < At + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {word(16), word(20)};
}

TEST_F(CuformPrintTest, OutExportsEveryFormIntoOneFileOfTheKindItsNameSays) {
    const std::string longer = individual("b.FRM", "Petrov"); // two pages
    const std::string shorter = company("a.FRM", "Abbott Traders Pty Ltd");
    // The longer form is printed on its own to learn its page count; the later checks use that
    // count to find where the second form begins.
    ASSERT_EQ(print({"--pdf", dir.path("b.pdf"), longer}).status, 0);
    const int longerPages = pages(dir.path("b.pdf"));
    ASSERT_EQ(longerPages, 2) << "the fixture has a form of two pages";

    // A PDF, forms in the order given, the same copy --pdf makes.
    const std::string all = dir.path("all.PDF");
    Outcome outcome = print({"--out", all, longer, shorter});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, longer + ": " + all + "\n" + shorter + ": " + all + "\n");
    // The company form adds one page, so the second form begins on page longerPages + 1.
    EXPECT_EQ(pages(all), longerPages + 1);
    EXPECT_THAT(text(all, 1, 1), HasSubstr("Petrov"));
    EXPECT_THAT(text(all, longerPages + 1, longerPages + 1), HasSubstr("Abbott Traders"));

    // Images: one per page, the first at the name, the next ones with -2, -3 before the
    // extension; A4 at 150 dots per inch.
    const std::string png = dir.path("copy.png");
    outcome = print({"--out=" + png, longer, shorter});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, longer + ": " + png + "\n" + shorter + ": " + png + "\n");
    // Three images in all: two pages from the longer form and one from the company form.
    for (const std::string& page : {png, dir.path("copy-2.png"), dir.path("copy-3.png")}) {
        const auto [width, height] = pngSize(page);
        // A4 is 210 by 297 mm; at 150 dpi that is 210 / 25.4 * 150 ≈ 1240.2 by 297 / 25.4 * 150 ≈
        // 1753.9, and the ±2 allows for rounding.
        EXPECT_NEAR(width, 1240, 2) << page;
        EXPECT_NEAR(height, 1754, 2) << page;
    }
    EXPECT_FALSE(fs::exists(dir.path("copy-4.png")));
}

TEST_F(CuformPrintTest, OutIsNeverWrittenOverAFormOrAFileOfAnotherKind) {
    const std::string form = individual("1234.FRM", "Nguyen");
    const std::string formAsPng = individual("form.png", "Okafor"); // a form with an image's name
    const std::string notes = dir.path("notes.png");
    TempDir::writeBytes(notes, "not a picture\n");
    const std::string letter = dir.path("letter.pdf");
    TempDir::writeBytes(letter, "Dear client,\n");
    struct Case {
        std::vector<std::string> args;
        std::string refusal;
    };
    // The first case exports over a file that is also an operand, the second over a form that is
    // not being exported; notes.png and letter.pdf are files not of the kind their names say, and
    // their refusal text is fixed only up to "not written: ".
    const Case cases[] = {
        {{"--out", formAsPng, formAsPng}, formAsPng + ": not written: it is one of the forms"},
        {{"--out", formAsPng, form}, formAsPng + ": not written: it is a form file"},
        {{"--out", notes, form}, notes + ": not written: "},
        {{"--out", letter, form}, letter + ": not written: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // A fresh listing is taken for each case, so the comparison after the run also catches a
        // temporary or partial file left behind.
        const std::vector<std::string> before = filesInDir();
        const std::string formBytes = TempDir::readBytes(formAsPng);
        const Outcome outcome = print(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith("cuform-print: " + c.refusal));
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(filesInDir(), before);
        EXPECT_EQ(TempDir::readBytes(formAsPng), formBytes);
    }
    EXPECT_EQ(TempDir::readBytes(notes), "not a picture\n");
    EXPECT_EQ(TempDir::readBytes(letter), "Dear client,\n");
}

TEST_F(CuformPrintTest, AFolderStandsForItsFormsAndWithRForItsSubfoldersToo) {
    fs::create_directories(dir.path("forms/sub"));
    const std::string b = individual("forms/b.frm", "Petrov");
    const std::string a = company("forms/a.FRM", "Abbott Traders Pty Ltd");
    const std::string c = individual("forms/sub/c.FRM", "Nguyen");
    TempDir::writeBytes(dir.path("forms/notes.txt"), "not a form\n");
    const std::string folder = dir.path("forms");

    // Beside each form; the subfolder only with -r.
    Outcome outcome = print({folder});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Only the forms of the folder are printed, a before b, although b was made first; both .frm
    // and .FRM count, and notes.txt is skipped.
    EXPECT_EQ(outcome.out, a + ": " + dir.path("forms/a.pdf") + "\n" + b + ": " +
                               dir.path("forms/b.pdf") + "\n");
    EXPECT_FALSE(fs::exists(dir.path("forms/sub/c.pdf")));
    outcome = print({"-r", folder});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(fs::exists(dir.path("forms/sub/c.pdf")));

    // Into one export, a folder's forms where its name falls among the operands.
    const std::string loose = individual("loose.FRM", "Okafor");
    for (const char* option : {"--pdf", "--out"}) {
        SCOPED_TRACE(option);
        const std::string all = dir.path("all.pdf");
        // The option is given after an operand and --recursive is in its long form; both are still
        // accepted. The expected output puts loose first, then a and b, then sub/c after the
        // folder's own forms.
        outcome = print({loose, option, all, "--recursive", folder});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, loose + ": " + all + "\n" + a + ": " + all + "\n" + b + ": " + all +
                                   "\n" + c + ": " + all + "\n");
        EXPECT_THAT(text(all),
                    ContainsRegex("Okafor(.|\n)*Abbott Traders(.|\n)*Petrov(.|\n)*Nguyen"));
    }
}

TEST_F(CuformPrintTest, APrinterOfASpoolerThatCannotBeReachedPrintsNothing) {
    const std::string form = individual("1234.FRM", "Nguyen");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--printer", "Office", form}, {"--printer", form}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // CUPS_SERVER names a socket path in dir that does not exist, so any request the CUPS
        // client library makes fails. This is tried both with a printer name and with --printer
        // alone.
        const Outcome outcome =
            run(scratch, PrintProgram, args, {"CUPS_SERVER=" + dir.path("no-spooler.sock")});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith("cuform-print: --printer: The printing system (CUPS) "
                                            "cannot be asked for its printers"));
        EXPECT_EQ(outcome.out, "");
        // The failure comes before anything is written: no PDF and no temporary file are left in
        // dir.
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"1234.FRM"});
    }
}

TEST_F(CuformPrintTest, CuformPrintHandsItsArgumentsToThePrintProgramAsGiven) {
    // Characters a shell would act on are only part of the name.
    const std::string form = individual("a b;$(touch pwned)'.FRM", "Nguyen");
    const std::string all = dir.path("all.pdf");
    const Outcome outcome = run(scratch, Cuform, {"print", "--pdf", all, form});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, form + ": " + all + "\n");
    EXPECT_THAT(text(all), HasSubstr("Nguyen"));
    EXPECT_FALSE(fs::exists(dir.path("pwned")));
    EXPECT_FALSE(fs::exists("pwned"));

    // "print" alone gets cuform-print's usage with status 2, which shows that cuform passes the
    // program's status back.
    const Outcome usage = run(scratch, Cuform, {"print"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_THAT(usage.err, HasSubstr("Usage: cuform-print"));
}

TEST_F(CuformPrintTest, CuformWithoutThePrintProgramBesideItSaysSo) {
    const fs::path bin = dir.path("bin");
    fs::create_directory(bin);
    const fs::path copy = bin / "cuform";
    // The copy sits alone in bin, so there is no cuform-print beside it.
    fs::copy_file(Cuform, copy);
    const std::string form = individual("1234.FRM", "Nguyen");

    const Outcome outcome = run(scratch, copy.string(), {"print", form});
    EXPECT_EQ(outcome.status, 2);
    // The message names the path beside the copy, not the built cuform-print.
    EXPECT_EQ(outcome.err, "cuform: print: the print program " + (bin / "cuform-print").string() +
                               " is not installed\n");
    EXPECT_FALSE(fs::exists(dir.path("1234.pdf")));
}

// The libraries the dynamic loader maps for Program, as ldd lists them, without running it.
std::string loadedLibraries(const TempDir& Scratch, const std::string& Program) {
    // With LD_TRACE_LOADED_OBJECTS set, the glibc dynamic loader prints the libraries it maps and
    // exits without running the program's own code, the same way ldd works.
    const Outcome listing = run(Scratch, Program, {}, {"LD_TRACE_LOADED_OBJECTS=1"});
    EXPECT_EQ(listing.status, 0) << listing.err;
    return listing.out;
}

TEST_F(CuformPrintTest, CuformNeverLoadsQtAndThePrintProgramDoes) {
    const std::string cuform = loadedLibraries(scratch, Cuform);
    // An empty listing would pass the libQt check below, so a library every program loads must
    // appear first.
    EXPECT_THAT(cuform, HasSubstr("libc.so")) << "the listing is complete";
    EXPECT_THAT(cuform, Not(HasSubstr("libQt"))) << cuform;
    EXPECT_THAT(loadedLibraries(scratch, PrintProgram), HasSubstr("libQt6Gui"));
}

// The listing holds what the program's libraries load in turn as well: Qt PrintSupport, for one,
// brings Qt Widgets with it.
TEST_F(CuformPrintTest, ThePrintProgramDrawsWithQtGuiAndLoadsNoWidgetLibrary) {
    const std::string libraries = loadedLibraries(scratch, PrintProgram);
    ASSERT_THAT(libraries, HasSubstr("libQt6Gui")) << libraries;
    // Matches Widgets for any Qt major version number.
    EXPECT_THAT(libraries, Not(ContainsRegex("libQt[0-9]*Widgets"))) << libraries;
}

} // namespace

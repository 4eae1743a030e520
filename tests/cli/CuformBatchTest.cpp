// validate and els over several forms and folders: the order of the forms, one line per form
// and the closing summary, the exit status, the same output on one thread as on several, and
// the JSON lines other programs read.

#include "cli/CuformApp.h"

#include "engine/store/CU2004FormFileObject.h"
#include "tests/cli/JsonReader.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using ::testing::HasSubstr;

namespace {

// The failing example's one V error line without its CR LF. Verdict lines show it bare; --all
// listings add "\r\n".
const std::string CompanyLine = "V1932 - V1932 - Delete TFN or ABN . ";

std::string exampleBytes(const char* Name) {
    return TempDir::readBytes(std::string(CU_EXAMPLES_DIR) + "/" + Name);
}

// The passing example with fields changed, as bytes of a form file.
std::string changedIndividual(TempDir& Dir,
                              const std::vector<std::pair<int, std::string>>& Fields) {
    // Starts from a copy of the passing example. The temporary file is removed afterwards so it
    // never appears in a folder a test lists.
    TCU2004FormFileObject form;
    form.FileName = Dir.path("changing.FRM");
    TempDir::writeBytes(form.FileName, exampleBytes("client-individual.FRM"));
    form.LoadFromFile();
    for (const auto& [field, value] : Fields)
        form.SetField(field, value);
    form.SaveToFile();
    std::string bytes = TempDir::readBytes(form.FileName);
    std::filesystem::remove(form.FileName);
    return bytes;
}

class CuformBatchTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string out, err;
    const std::string passing = exampleBytes("client-individual.FRM");
    // truncated is the identification text plus one byte, so reading it runs past the end.
    const std::string failing = exampleBytes("client-company.FRM"); // seven V errors
    const std::string truncated = std::string(TCU2004FormFileObject::IdentificationText) + "\x09";

    int run(std::vector<std::string> args) {
        std::ostringstream o, e;
        CuformApp app(o, e);
        const int status = app.run(args);
        out = o.str();
        err = e.str();
        return status;
    }

    // Creates parent folders, so names such as "forms/sub/deeper/2.FRM" can be written directly.
    std::string write(const std::string& Name, const std::string& Bytes) {
        const std::string path = dir.path(Name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        TempDir::writeBytes(path, Bytes);
        return path;
    }
};

TEST_F(CuformBatchTest, AFolderGivesItsFormsInNameOrderAndItsSubfoldersWithR) {
    for (const char* name : {"9.FRM", "10.FRM", "a.frm", "B.Frm", "sub.FRM", "sub/1.FRM",
                             "sub/deeper/2.FRM", "notes.txt", "9.FRM.bak", "z.FRM/3.FRM"})
        write(std::string("forms/") + name, passing);
    const std::string forms = dir.path("forms");
    const auto lines = [&](std::initializer_list<const char*> Names) {
        std::string text;
        for (const char* name : Names)
            text += forms + "/" + name + ": passed\n";
        return text;
    };

    EXPECT_EQ(run({"validate", forms}), 0) << err;
    // Names sort by byte value: "10.FRM" before "9.FRM", "B.Frm" before "a.frm". Without -r the
    // subfolders sub and z.FRM are skipped; the file sub.FRM still counts.
    EXPECT_EQ(out, lines({"10.FRM", "9.FRM", "B.Frm", "a.frm", "sub.FRM"}) +
                       "5 forms: 5 passed, 0 with V errors, 0 unreadable\n");

    EXPECT_EQ(run({"validate", "-r", forms}), 0) << err;
    // With -r, paths are compared part by part, so the folder "sub" sorts before the file
    // "sub.FRM". The folder named z.FRM is entered, not taken for a form.
    EXPECT_EQ(out, lines({"10.FRM", "9.FRM", "B.Frm", "a.frm", "sub/1.FRM", "sub/deeper/2.FRM",
                          "sub.FRM", "z.FRM/3.FRM"}) +
                       "8 forms: 8 passed, 0 with V errors, 0 unreadable\n");

    // Operands keep their own order; only a folder's forms are sorted.
    EXPECT_EQ(run({"validate", forms + "/sub", forms + "/9.FRM", forms + "/10.FRM"}), 0);
    EXPECT_EQ(out, lines({"sub/1.FRM", "9.FRM", "10.FRM"}) +
                       "3 forms: 3 passed, 0 with V errors, 0 unreadable\n");
}

TEST_F(CuformBatchTest, TheSummaryCountsEachOutcomeAndTheWorstGivesTheStatus) {
    // The repeated letters raise one M501 note, yet the form still passes.
    const std::string noted = changedIndividual(dir, {{7, "Nguyyyen"}}); // M501 only
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Forms; // name, bytes
        int Status;
        std::string Lines; // @ stands for the folder
    };
    // The status follows the worst outcome: notes keep 0, V errors give 1, an unreadable form
    // gives 2. The other forms are still reported.
    const Case cases[] = {
        {"all pass, one with a note",
         {{"1.FRM", passing}, {"2.FRM", noted}},
         0,
         "@1.FRM: passed\n@2.FRM: passed, 1 note\n"
         "2 forms: 2 passed, 0 with V errors, 0 unreadable\n"},
        {"some with V errors",
         {{"1.FRM", failing}, {"2.FRM", passing}},
         1,
         "@1.FRM: 7 V errors, 0 notes\n@2.FRM: passed\n"
         "2 forms: 1 passed, 1 with V errors, 0 unreadable\n"},
        {"some unreadable, the others still reported",
         {{"1.FRM", truncated}, {"2.FRM", failing}, {"3.FRM", passing}},
         2,
         "@1.FRM: unreadable\n@2.FRM: 7 V errors, 0 notes\n@3.FRM: passed\n"
         "3 forms: 1 passed, 1 with V errors, 1 unreadable\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir folder;
        for (const auto& [name, bytes] : c.Forms)
            TempDir::writeBytes(folder.path(name), bytes);
        const std::string path = folder.path(""); // ends with a slash
        EXPECT_EQ(run({"validate", path}), c.Status);
        std::string expected;
        // Each @ becomes the folder path, for example "@1.FRM" becomes path + "1.FRM".
        for (char ch : c.Lines)
            expected += ch == '@' ? path : std::string(1, ch);
        EXPECT_EQ(out, expected);
        // Only the unreadable case writes to err, one line for 1.FRM.
        EXPECT_EQ(err, c.Status == 2 ? "cuform: " + path + "1.FRM: Read beyond end of file\n" : "");
    }
}

TEST_F(CuformBatchTest, SeveralFilesGiveOneLinePerFormAndAMissingOneIsReported) {
    const std::string individual = write("individual.FRM", passing);
    const std::string company = write("company.FRM", failing);
    const std::string missing = dir.path("missing.FRM");
    // A missing operand counts as unreadable and makes the status 2, while the two readable forms
    // are still reported.
    EXPECT_EQ(run({"validate", individual, company, missing}), 2);
    EXPECT_EQ(out, individual + ": passed\n" + company + ": 7 V errors, 0 notes\n" + missing +
                       ": unreadable\n3 forms: 1 passed, 1 with V errors, 1 unreadable\n");
    EXPECT_EQ(err, "cuform: " + missing + ": no such file\n");
}

TEST_F(CuformBatchTest, AllOrVListsEachFormsErrorLinesAfterItsVerdict) {
    const std::string individual = write("individual.FRM", passing);
    const std::string company = write("company.FRM", failing);
    std::string seven;
    for (int i = 0; i < 7; ++i)
        seven += CompanyLine + "\r\n";
    for (const char* all : {"--all", "-v"}) {
        SCOPED_TRACE(all);
        // With several forms, --all and -v print each form's error lines after its verdict line.
        EXPECT_EQ(run({"validate", all, company, individual}), 1);
        EXPECT_EQ(out, company + ": 7 V errors, 0 notes\n" + seven + individual +
                           ": passed\n2 forms: 1 passed, 1 with V errors, 0 unreadable\n");
        // A form given alone keeps the lines it has always printed.
        EXPECT_EQ(run({"validate", company, all}), 1);
        EXPECT_EQ(out, seven);
    }
}

TEST_F(CuformBatchTest, OneThreadAndFourPrintTheSameInTheSameOrder) {
    // Forms of every outcome and cost, so that on four threads they finish out of order.
    std::string foreign = passing;
    foreign.replace(0, 3, "XYZ");
    const std::string kinds[] = {
        passing,
        failing,
        truncated,
        foreign,                                  // validated, with a warning line
        changedIndividual(dir, {{58, "Sam^AB"}}), // its tag lines cannot be parsed
        changedIndividual(dir, {{16, "31/02/1972"}, {12, "123 456 783"}}),
    };
    // Seventy entries cycle through seven kinds, ten of each; every i where i % 7 == 6 (106, 113,
    // ... 169) is a dangling link. For els this gives 20 written (passing and foreign), 20 with V
    // errors (failing and the changed date and TFN) and 30 unreadable (truncated, caret and link).
    for (int i = 0; i < 70; ++i) {
        const std::string name = "mixed/" + std::to_string(100 + i) + ".FRM";
        if (i % 7 == 6)
            std::filesystem::create_symlink("nowhere", dir.path(name)); // a link to nothing
        else
            write(name, kinds[i % 7]);
    }
    const std::string folder = dir.path("mixed");
    for (const char* option : {"", "--all", "--json"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> args{"validate", folder};
        if (*option)
            args.push_back(option);
        // The same arguments run with -j1 and then with -j4, the last slot replaced. Output and
        // err must match byte for byte, so results come out in listing order whatever order they
        // finish in.
        args.push_back("-j1");
        EXPECT_EQ(run(args), 2);
        const std::string oneOut = out, oneErr = err;
        // 169.FRM is the last name, so the single-thread run reported the whole folder.
        ASSERT_THAT(oneOut, HasSubstr("169.FRM"));
        args.back() = "-j4";
        EXPECT_EQ(run(args), 2);
        EXPECT_EQ(out, oneOut);
        EXPECT_EQ(err, oneErr);
    }
    // These checks read err from the last run, --json on four threads. 103, 104 and 106 are the
    // foreign, caret and link kinds.
    EXPECT_THAT(err, HasSubstr("103.FRM: warning: not a CU form file"));
    EXPECT_THAT(err, HasSubstr("104.FRM: Invalid tag value found"));
    EXPECT_THAT(err, HasSubstr("106.FRM: no such file"));

    EXPECT_EQ(run({"els", "-j1", folder}), 2);
    const std::string oneOut = out, oneErr = err;
    EXPECT_THAT(out, HasSubstr("70 forms: 20 written, 20 with V errors, 30 unreadable, 0 failed"));
    // "-j" followed by "4" as its own argument works the same as "-j4".
    EXPECT_EQ(run({"els", "-j", "4", folder}), 2);
    EXPECT_EQ(out, oneOut);
    EXPECT_EQ(err, oneErr);
}

TEST_F(CuformBatchTest, JsonLinesParseAndCarryWindows1252TextAsUtf8) {
    // A name with a Windows-1252 e-acute and a control character, and a date whose message
    // quotes the form's own bytes.
    write("forms/Ren\xE9"
          "e\x01.FRM",
          passing);
    write("forms/date.FRM", changedIndividual(dir, {{16, "1\xE9/0\x01/1958"}}));
    write("forms/short.FRM", truncated);

    // Status 2 because short.FRM is unreadable.
    EXPECT_EQ(run({"validate", "--json", dir.path("forms")}), 2);
    std::vector<JsonValue> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        SCOPED_TRACE(line);
        ASSERT_NO_THROW(lines.push_back(JsonReader::Parse(line)));
    }
    // --json prints no summary line. The objects come in name order: 'R' (0x52), then 'd', then
    // 's'.
    ASSERT_EQ(lines.size(), 3u) << "one object per form and nothing else";

    const JsonValue& odd = lines[0];
    EXPECT_EQ(odd["file"].String, dir.path("forms/Ren\xEF\xBF\xBD"
                                           "e\x01.FRM")); // not UTF-8: the byte is not guessed at
    const std::string oddName = dir.path("forms/Ren\xE9"
                                         "e\x01.FRM");
    // fileBytes holds two characters for each byte of the raw name.
    EXPECT_EQ(odd["fileBytes"].String.size(), 2 * oddName.size());
    EXPECT_EQ(odd["verdict"].String, "passed");
    EXPECT_TRUE(odd["findings"].Items.empty());

    const JsonValue& date = lines[1];
    EXPECT_EQ(date["verdict"].String, "v-errors");
    EXPECT_EQ(date["vErrors"].Number, 1);
    EXPECT_EQ(date["notes"].Number, 0);
    ASSERT_EQ(date["findings"].Items.size(), 1u);
    const JsonValue& finding = date["findings"].Items[0];
    EXPECT_EQ(finding["code"].String, "V7");
    EXPECT_EQ(finding["tag"].String, "ABQ");
    // Unlike the file name, the form's own text is read as Windows-1252: byte E9 becomes é (C3 A9
    // in UTF-8), and control byte 01 passes through unchanged.
    EXPECT_THAT(finding["message"].String, HasSubstr("(1\xC3\xA9"
                                                     "0\x01"
                                                     "1958)\r"));

    const JsonValue& shortForm = lines[2];
    EXPECT_EQ(shortForm["verdict"].String, "unreadable");
    EXPECT_EQ(shortForm["problem"].String, "Read beyond end of file");
    // An unreadable form's JSON carries the problem, and the same message still goes to err.
    EXPECT_EQ(err, "cuform: " + dir.path("forms/short.FRM") + ": Read beyond end of file\n");
}

TEST_F(CuformBatchTest, ElsOverFoldersWritesBesideEachPassingFormAndSumsUp) {
    write("forms/1.FRM", passing);
    write("forms/2.FRM", failing);
    write("forms/sub/3.frm", passing);
    write("forms/sub/4.FRM", truncated);
    const std::string forms = dir.path("forms");
    // Each ELS file is written beside its form, with the extension replaced, so "sub/3.frm" gives
    // "sub/3.ELS". The truncated form makes the status 2.
    EXPECT_EQ(run({"els", "-r", forms}), 2);
    EXPECT_EQ(out, forms + "/1.FRM: written " + forms + "/1.ELS\n" + forms +
                       "/2.FRM: not written: " + CompanyLine + "\n" + forms +
                       "/sub/3.frm: written " + forms +
                       "/sub/3.ELS\n4 forms: 2 written, 1 with V errors, 1 unreadable, 0 failed "
                       "to write\n");
    EXPECT_EQ(err, "cuform: " + forms + "/sub/4.FRM: Read beyond end of file\n");
    EXPECT_TRUE(std::filesystem::exists(forms + "/sub/3.ELS"));
    EXPECT_FALSE(std::filesystem::exists(forms + "/2.ELS"));

    // An ELS file that cannot be written is its own outcome.
    std::filesystem::remove(forms + "/1.ELS");
    // A non-empty folder named 1.ELS blocks that write. The form then counts as failed to write,
    // not as written, and err says "not written:".
    std::filesystem::create_directories(forms + "/1.ELS/blocked");
    EXPECT_EQ(run({"els", forms + "/1.FRM", forms + "/2.FRM"}), 2);
    EXPECT_THAT(out, HasSubstr("2 forms: 0 written, 1 with V errors, 0 unreadable, 1 failed to "
                               "write\n"));
    EXPECT_THAT(err, HasSubstr(forms + "/1.FRM: not written: "));
}

TEST_F(CuformBatchTest, WrongOptionsAreOneLineAndStatusTwo) {
    const std::string form = write("1.FRM", passing);
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    };
    // Thread counts must lie between 1 and 1024. An option after the operands is still read. In
    // "-rq" the unknown letter is named alone. --json and -v belong to validate. After "--", "-v"
    // is a file name.
    const Case cases[] = {
        {{"validate", "-j", "0", form}, "-j 0: expected a number of threads from 1 to 1024"},
        {{"validate", "-jx", form}, "-j x: expected a number"},
        {{"validate", "-j2000", form}, "-j 2000: expected a number"},
        {{"validate", form, "-j"}, "-j: the number of threads is missing"},
        {{"validate", "--bogus", form}, "validate: --bogus: unknown option"},
        {{"validate", "-rq", form}, "validate: -q: unknown option"},
        {{"els", "--json", form}, "els: --json: an option of validate only"},
        {{"els", "-v", form}, "els: -v: an option of validate only"},
        {{"validate", "-r", "-j", "2"}, "validate: no form file given"},
        {{"els"}, "wrong number of arguments"},
        {{"validate", "--", "-v"}, "cuform: -v: no such file"}, // a file, after --
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        EXPECT_EQ(run(c.Args), 2);
        EXPECT_THAT(err, HasSubstr(c.Message));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

} // namespace

/*
 * Runs the cuform command line. dispatch picks a command by its name and operand count, each
 * command returns an exit status, and run catches anything left over. show, get, set and tags load
 * the single form themselves. validate and els parse batch arguments and hand each expanded file
 * to a per-thread FormChecker through runBatch, which prints the reports in file order and keeps
 * the worst status. print only checks for the separate print program and replaces this process
 * with it. Problems go to the error stream through fail, which shows names with control characters
 * made visible and returns ExitBadInput.
 */
#include "cli/CuformApp.h"

#include "cli/BatchArguments.h"
#include "cli/BatchSummary.h"
#include "cli/FormChecker.h"
#include "cli/OrderedBatchRunner.h"
#include "cli/ProgressBar.h"
#include "cli/ValueEscapes.h"
#include "engine/store/FormFileList.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/store/ELSFile.h"
#include "engine/store/FormLoading.h"
#include "platform/ProcessInfo.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>
#include <unistd.h>
#include <utility>

namespace {

// Printed whole by usage: to standard output for --help, and to the error stream when no command
// is given.
constexpr const char* Usage = R"(Usage: cuform COMMAND FILE [ARGUMENTS]

Reads and writes a client's CU client update form file (.FRM).

Commands:
  show FILE               Print every non-empty field as NUMBER<TAB>MEANING<TAB>VALUE.
  get FILE N              Print the value of field N as stored, then a newline.
  set [--any-form] FILE N=VALUE...
                          Set fields and save the file; a missing file starts an empty form.
                          A file marked as another kind of form is refused and left as it
                          is; --any-form rewrites it as a CU form all the same.
  tags FILE               Print the ELS tag lines the form produces (CR LF after each line),
                          with the derived fields recomputed; the file is not changed.
  validate [--all | -v] [--json] [-r] [-j N] FILE|FOLDER...
                          Validate each form as the ATO's edits do. One form given alone:
                          its error lines (CR LF after each); without --all the check stops at
                          the first V error, as a lodgment does, with --all every error and
                          note is listed. Several forms or a folder: one line per form,
                          "FILE: passed" (", M notes" when it has any), "FILE: N V errors,
                          M notes" or "FILE: unreadable", with --all each followed by its
                          error lines, and a closing line "N forms: P passed, E with V errors,
                          U unreadable". --json: one JSON object per line per form instead
                          (file, verdict, vErrors, notes, findings with code, tag and message;
                          text as UTF-8) and no closing line.
  els [-r] [-j N] FILE|FOLDER...
                          Validate each form and, when it passes, write its ELS file beside it
                          (1234.FRM gives 1234.ELS); one line per file says what happened.
                          Several forms or a folder close with "N forms: W written, E with V
                          errors, U unreadable, F failed to write".
  print [-r] [--pdf OUT.pdf | --out FILE | --printer[=NAME] [--copies N]] FILE|FOLDER...
                          Print each form as the workstation prints it, with no display: its
                          PDF beside it (1234.FRM gives 1234.pdf); with --pdf every form into
                          OUT.pdf, or with --out into FILE as the kind its extension names
                          (.pdf, .html, .xhtml, .rtf, .xlsx, or images: .gif, .jpg, .bmp,
                          .png), each from a new page; with --printer each form as
                          one job to the printer NAME, or to the default printer without a
                          NAME (--printer takes the next argument as NAME unless it is an
                          option or an existing file or folder; --printer=NAME always names
                          one), N copies. Runs cuform-print, which is installed beside cuform
                          (see cuform print --help).
  --help                  Show this help.

A FOLDER stands for every file in it whose name ends in .FRM (in any letter case), in byte
order of the names; -r takes in its subfolders too, each where its name falls. The forms are
worked through on N threads (-j N; by default one per processor) and reported in that order.
A progress bar appears on standard error when it is a terminal and the run is long.

In listed values and in VALUE, \r, \n, \t and \\ stand for carriage return, line feed, tab
and backslash.

File names in plain output show control characters visibly, so a name stays on its line and
sends nothing to the terminal: \\ for a backslash, \n, \r, \t, \e for line feed, carriage
return, tab and escape, \xHH for any other control byte. In --json output "file" is the name
as UTF-8; a name that is not UTF-8 has its bytes there as U+FFFD and exactly in "fileBytes",
two lowercase hex digits per byte.

Exit status: 0 on success; 1 when a validated form has a V error (it cannot be lodged);
2 when a file is missing, unreadable, damaged or cannot be written, is no form file (not a
regular file, or over 64 MiB), memory runs out, or an argument is wrong; validate and els go
on with the other forms and end with the worst status of all. print: 0 when every form was
printed, else 2 (a form with a V error is printed all the same, marked not valid; an unknown
printer prints nothing).
)";

} // namespace

// One wording for exceptions, so every command reports a failure the same way.
std::string CuformApp::Problem(const std::exception& Error) {
    return ProblemOf(Error);
}

int CuformApp::run(const std::vector<std::string>& Args) {
    // Every file is reported where it is handled; this is the last stop for anything else, so
    // the program always ends with one line and status 2 rather than an abort.
    try {
        return dispatch(Args);
    } catch (const std::exception& e) {
        // The first operand, which for most commands is the form file, names the failure; with no
        // operand, "cuform" stands in.
        return fail(Args.size() > 1 ? Args[1] : "cuform", Problem(e));
    }
}

int CuformApp::dispatch(const std::vector<std::string>& Args) {
    // No command at all prints the help to the error stream as a usage failure.
    if (Args.empty())
        return usage(FErr, ExitBadInput);
    const std::string& command = Args[0];
    if (command == "--help" || command == "-h" || command == "help")
        return usage(FOut, ExitOk);
    // Each command matches only with its exact operand count; a known command with a wrong count
    // falls through to the wrong-number message below rather than "unknown command".
    const std::size_t operands = Args.size() - 1;
    if (command == "show" && operands == 1)
        return show(Args[1]);
    if (command == "get" && operands == 2)
        return get(Args[1], Args[2]);
    if (command == "set") {
        // --any-form is recognised only directly after set, before the file.
        const bool anyForm = operands >= 1 && Args[1] == "--any-form";
        const std::size_t first = anyForm ? 2 : 1; // the form file
        // set needs the file and at least one assignment: "set --any-form F 7=X" has 4 arguments,
        // which is first (2) plus 2.
        if (Args.size() >= first + 2)
            return set(Args[first], std::vector<std::string>(Args.begin() + first + 1, Args.end()),
                       anyForm);
    }
    if (command == "tags" && operands == 1)
        return tags(Args[1]);
    if (command == "validate" && operands >= 1)
        return validate(std::vector<std::string>(Args.begin() + 1, Args.end()));
    if (command == "els" && operands >= 1)
        return els(std::vector<std::string>(Args.begin() + 1, Args.end()));
    // print is handed its operands unchanged, including an empty list.
    if (command == "print")
        return print(std::vector<std::string>(Args.begin() + 1, Args.end()));
    if (command == "show" || command == "get" || command == "set" || command == "tags" ||
        command == "validate" || command == "els")
        return fail(command, "wrong number of arguments (see cuform --help)");
    return fail(command, "unknown command (see cuform --help)");
}

// The print program is looked for beside this executable; when the executable's own path is
// unknown, the empty result makes print report the program as not installed.
std::string CuformApp::PrintProgramPath() {
    const std::string self = CurrentExecutablePath();
    if (self.empty())
        return {};
    return (std::filesystem::path(self).parent_path() / "cuform-print").string();
}

// Builds a null-terminated argv from Args, whose first entry is the program path as print gives
// it, and replaces this process; execv returns only on failure, so errno holds the reason.
int CuformApp::ExecProgram(const std::string& Program, const std::vector<std::string>& Args) {
    std::vector<char*> argv;
    for (const std::string& arg : Args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(Program.c_str(), argv.data());
    return errno;
}

int CuformApp::print(const std::vector<std::string>& Operands) {
    const std::string& program = FPrintProgram;
    // X_OK checks that the file exists and may be executed before any output is flushed or the
    // process is replaced.
    if (program.empty() || ::access(program.c_str(), X_OK) != 0)
        return fail("print", "the print program " + (program.empty() ? "cuform-print" : program) +
                                 " is not installed");
    std::vector<std::string> args{program};
    args.insert(args.end(), Operands.begin(), Operands.end());
    // What was written so far must not be lost with this process's buffers.
    FOut.flush();
    FErr.flush();
    // With ExecProgram this returns only when execv failed, giving its errno.
    const int error = FExec(program, args);
    return fail("print",
                "the print program " + program + " cannot be started: " + std::strerror(error));
}

int CuformApp::usage(std::ostream& Stream, int Status) {
    Stream << Usage;
    return Status;
}

int CuformApp::fail(const std::string& Subject, const std::string& What) {
    // Both the subject and its mentions inside the message are shown with control characters made
    // visible, so a name holding a newline cannot split the line.
    FErr << "cuform: " << ShownName(Subject) << ": " << ShowNameIn(What, Subject) << '\n';
    return ExitBadInput;
}

bool CuformApp::loadExisting(TCU2004FormFileObject& Form, const std::string& File) {
    return LoadExistingForm(Form, File, FErr, "cuform");
}

bool CuformApp::parseFieldNumber(const std::string& Text, int& FieldNo) {
    // Only digits are accepted, so "-1", "+3", " 3" and an empty text are refused whatever
    // TryParseInt would allow.
    bool digitsOnly = !Text.empty() && Text.find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly || !TryParseInt(Text, FieldNo)) {
        fail(Text, "not a field number (expected a whole number from 0)");
        return false;
    }
    return true;
}

int CuformApp::show(const std::string& File) {
    TCU2004FormFileObject form;
    if (!loadExisting(form, File))
        return ExitBadInput;
    // n is the field number, so gaps in the numbering mark empty fields; values are escaped, so a
    // tab or newline in a value keeps the three columns on one line.
    for (std::size_t n = 0; n < form.Fields.size(); ++n) {
        const std::string& value = form.Fields[n];
        if (!value.empty())
            FOut << n << '\t' << CUField::Meaning(static_cast<int>(n)) << '\t' << EscapeValue(value)
                 << '\n';
    }
    return ExitOk;
}

int CuformApp::get(const std::string& File, const std::string& Field) {
    int fieldNo = 0;
    if (!parseFieldNumber(Field, fieldNo))
        return ExitBadInput;
    TCU2004FormFileObject form;
    if (!loadExisting(form, File))
        return ExitBadInput;
    // A field number the form does not have may make GetField throw; the catch turns that into a
    // message naming the field, instead of leaving it to run's last-stop handler.
    try {
        // The value is printed as stored, without escaping.
        FOut << form.GetField(fieldNo) << '\n';
    } catch (const std::exception& e) {
        return fail(File, "field " + Field + ": " + Problem(e));
    }
    return ExitOk;
}

int CuformApp::set(const std::string& File, const std::vector<std::string>& Assignments,
                   bool AnyForm) {
    // Every assignment is checked before the form is touched, so a bad one changes nothing.
    std::vector<std::pair<int, std::string>> values;
    for (const std::string& assignment : Assignments) {
        const auto equals = assignment.find('=');
        if (equals == std::string::npos)
            return fail(assignment, "expected N=VALUE");
        int fieldNo = 0;
        if (!parseFieldNumber(assignment.substr(0, equals), fieldNo))
            return ExitBadInput;
        auto value = UnescapeValue(std::string_view(assignment).substr(equals + 1));
        if (!value)
            return fail(assignment, "unknown escape in value (use \\r, \\n, \\t or \\\\)");
        values.emplace_back(fieldNo, std::move(*value));
    }

    TCU2004FormFileObject form;
    form.FileName = File;
    try {
        // The result is not checked: as the help says, a missing file leaves an empty form to
        // fill, and anything that throws ends at the catch below with the file named.
        form.LoadFromFile();
        // Saving writes a CU form: another program's form would silently become one, and its
        // own fields would be read by that program as whatever the CU form put there.
        if (!AnyForm && !form.HeaderRead.empty() && IsForeignForm(form))
            return fail(File, "not a CU form file (identification differs); not changed (set "
                              "--any-form rewrites it as a CU form)");
        // Assignments apply in order, so a field given twice keeps its last value.
        for (auto& [fieldNo, value] : values)
            form.SetField(fieldNo, std::move(value));
        form.SaveToFile();
    } catch (const std::exception& e) {
        return fail(File, Problem(e));
    }
    return ExitOk;
}

int CuformApp::tags(const std::string& File) {
    TCU2004FormFileObject form;
    if (!loadExisting(form, File))
        return ExitBadInput;
    // The tag list is built in memory only; the file is left unchanged.
    form.BuildTagList();
    FOut << TagLinesText(form.TagLines);
    return ExitOk;
}

namespace {

// Maps an outcome to an exit status. With the help's statuses of 0, 1 and 2, the std::max in
// runBatch lets the worst outcome of the batch decide the result.
int statusOf(FormReport::Outcome Outcome) {
    switch (Outcome) {
    case FormReport::Outcome::Passed:
        return CuformApp::ExitOk;
    case FormReport::Outcome::VErrors:
        return CuformApp::ExitNotPassed;
    case FormReport::Outcome::Unreadable:
    case FormReport::Outcome::NotWritten:
        break;
    }
    return CuformApp::ExitBadInput;
}

} // namespace

bool CuformApp::IsBatch(const std::vector<std::string>& Operands) {
    // A single operand that is a folder also makes a batch. Operands is never empty here, because
    // both callers refuse an empty list first.
    return Operands.size() > 1 || FormFileList::IsFolder(Operands.front());
}

int CuformApp::validate(const std::vector<std::string>& Args) {
    BatchArguments arguments;
    if (const auto problem = arguments.parse(Args, true))
        return fail("validate", *problem);
    if (arguments.Operands.empty())
        return fail("validate", "no form file given (see cuform --help)");

    using Style = FormChecker::Style;
    const bool batch = IsBatch(arguments.Operands);
    Style style = Style::ErrorLines; // a single form, as it has always been printed
    if (arguments.Json)
        style = Style::Json;
    else if (batch)
        style = arguments.ListAll ? Style::VerdictAndErrorLines : Style::Verdict;
    const bool stopAtFirstError = !arguments.ListAll;

    BatchSummary summary(BatchSummary::ValidateWords);
    // JSON output and a lone form have no closing line, so no summary is kept for them.
    return runBatch(arguments, batch && style != Style::Json ? &summary : nullptr,
                    [style, stopAtFirstError](FormChecker& Checker, const std::string& File) {
                        return Checker.validate(File, style, stopAtFirstError);
                    });
}

int CuformApp::els(const std::vector<std::string>& Args) {
    BatchArguments arguments;
    if (const auto problem = arguments.parse(Args, false))
        return fail("els", *problem);
    if (arguments.Operands.empty())
        return fail("els", "no form file given (see cuform --help)");

    BatchSummary summary(BatchSummary::ElsWords);
    // els keeps a summary for every batch, since --json is not an option of els.
    return runBatch(
        arguments, IsBatch(arguments.Operands) ? &summary : nullptr,
        [](FormChecker& Checker, const std::string& File) { return Checker.writeEls(File); });
}

int CuformApp::runBatch(const BatchArguments& Arguments, BatchSummary* Summary,
                        const TFormJob& Job) {
    int status = ExitOk;
    std::vector<std::string> problems;
    // Operand problems come back in problems instead of ending the run: each is printed and raises
    // the status, and the files that were found are still worked through.
    const std::vector<std::string> files =
        FormFileList::Expand(Arguments.Operands, Arguments.Recursive, problems);
    for (const std::string& problem : problems) {
        FErr << "cuform: " << problem << '\n';
        status = ExitBadInput;
    }

    ProgressBar progress(FErr, FErrIsTerminal, files.size());
    // Each thread keeps its own checker, and with it its validation object, for all its forms.
    // The checker words its lines with each name as given; a name that holds control
    // characters is shown quoted in plain lines (JSON escapes it itself).
    const bool plainOut = !Arguments.Json;
    // The runner calls makeWorker to get each thread's worker. Each worker holds its own
    // FormChecker through a shared_ptr, so no checker is used by two threads. Job is captured by
    // reference and must outlive Run.
    const auto makeWorker = [&Job, plainOut]() -> OrderedBatchRunner::Worker {
        auto checker = std::make_shared<FormChecker>();
        return [checker, &Job, plainOut](const std::string& File) {
            FormReport report = Job(*checker, File);
            // Names in error text are always made visible; plain output gets the same treatment,
            // while JSON output is left for the JSON writer to escape.
            report.Err = ShowNameIn(std::move(report.Err), File);
            if (plainOut)
                report.Out = ShowNameIn(std::move(report.Out), File);
            return report;
        };
    };
    OrderedBatchRunner::Run(files, Arguments.threads(), makeWorker,
                            [&](std::size_t Index, FormReport& Report) {
                                printReport(Report, progress);
                                status = std::max(status, statusOf(Report.Result));
                                if (Summary)
                                    Summary->add(Report.Result);
                                progress.update(Index + 1);
                            });
    // The bar is removed before the closing line, so the summary does not share a line with it.
    progress.wipe();
    if (Summary)
        FOut << Summary->line();
    FOut.flush();
    return status;
}

void CuformApp::printReport(const FormReport& Report, ProgressBar& Progress) {
    // The bar shares its line with nothing: it is taken off before text goes to its terminal.
    if (!Report.Err.empty() || (FOutIsTerminal && !Report.Out.empty()))
        Progress.wipe();
    FOut << Report.Out;
    if (!Report.Err.empty()) {
        // Where both streams reach one terminal or file, the form's problem follows its lines.
        FOut.flush();
        FErr << Report.Err;
    }
}

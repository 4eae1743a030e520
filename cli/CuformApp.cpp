#include "cli/CuformApp.h"

#include "cli/FormLoading.h"

#include "cli/ValueEscapes.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/store/ELSFile.h"
#include "platform/ProcessInfo.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <ostream>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char* Usage = R"(Usage: cuform COMMAND FILE [ARGUMENTS]

Reads and writes a client's CU client update form file (.FRM).

Commands:
  show FILE               Print every non-empty field as NUMBER<TAB>MEANING<TAB>VALUE.
  get FILE N              Print the value of field N as stored, then a newline.
  set FILE N=VALUE...     Set fields and save the file; a missing file starts an empty form.
  tags FILE               Print the ELS tag lines the form produces (CR LF after each line),
                          with the derived fields recomputed; the file is not changed.
  validate [--all] FILE...
                          Validate each form as the ATO's edits do and print its error lines
                          (CR LF after each; with several files each block starts with the
                          file name). Without --all the check stops at the first V error, as
                          a lodgment does; with --all every error and note is listed.
  els FILE...             Validate each form and, when it passes, write its ELS file beside it
                          (1234.FRM gives 1234.ELS); one line per file says what happened.
  print [--pdf OUT.pdf] FILE...
                          Print each form to PDF as the workstation prints it, with no display:
                          its PDF beside it (1234.FRM gives 1234.pdf), or with --pdf every form
                          into OUT.pdf, each from a new page. Runs cuform-print, which is
                          installed beside cuform (see cuform print --help).
  --help                  Show this help.

In listed values and in VALUE, \r, \n, \t and \\ stand for carriage return, line feed, tab
and backslash.

Exit status: 0 on success; 1 when a validated form has a V error (it cannot be lodged);
2 when a file is missing, unreadable, damaged or cannot be written, is no form file (not a
regular file, or over 64 MiB), memory runs out, or an argument is wrong. print: 0 when every
form was printed, else 2 (a form with a V error is printed all the same, marked not valid).
)";

} // namespace

std::string CuformApp::Problem(const std::exception& Error) {
    return ProblemOf(Error);
}

int CuformApp::run(const std::vector<std::string>& Args) {
    // Every file is reported where it is handled; this is the last stop for anything else, so
    // the program always ends with one line and status 2 rather than an abort.
    try {
        return dispatch(Args);
    } catch (const std::exception& e) {
        return fail(Args.size() > 1 ? Args[1] : "cuform", Problem(e));
    }
}

int CuformApp::dispatch(const std::vector<std::string>& Args) {
    if (Args.empty())
        return usage(FErr, ExitBadInput);
    const std::string& command = Args[0];
    if (command == "--help" || command == "-h" || command == "help")
        return usage(FOut, ExitOk);
    const std::size_t operands = Args.size() - 1;
    if (command == "show" && operands == 1)
        return show(Args[1]);
    if (command == "get" && operands == 2)
        return get(Args[1], Args[2]);
    if (command == "set" && operands >= 2)
        return set(Args[1], std::vector<std::string>(Args.begin() + 2, Args.end()));
    if (command == "tags" && operands == 1)
        return tags(Args[1]);
    if (command == "validate" && operands >= 1)
        return validate(std::vector<std::string>(Args.begin() + 1, Args.end()));
    if (command == "els" && operands >= 1)
        return els(std::vector<std::string>(Args.begin() + 1, Args.end()));
    if (command == "print")
        return print(std::vector<std::string>(Args.begin() + 1, Args.end()));
    if (command == "show" || command == "get" || command == "set" || command == "tags" ||
        command == "validate" || command == "els")
        return fail(command, "wrong number of arguments (see cuform --help)");
    return fail(command, "unknown command (see cuform --help)");
}

std::string CuformApp::PrintProgramPath() {
    const std::string self = CurrentExecutablePath();
    if (self.empty())
        return {};
    return (std::filesystem::path(self).parent_path() / "cuform-print").string();
}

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
    if (program.empty() || ::access(program.c_str(), X_OK) != 0)
        return fail("print", "the print program " + (program.empty() ? "cuform-print" : program) +
                                 " is not installed");
    std::vector<std::string> args{program};
    args.insert(args.end(), Operands.begin(), Operands.end());
    // What was written so far must not be lost with this process's buffers.
    FOut.flush();
    FErr.flush();
    const int error = FExec(program, args);
    return fail("print",
                "the print program " + program + " cannot be started: " + std::strerror(error));
}

int CuformApp::usage(std::ostream& Stream, int Status) {
    Stream << Usage;
    return Status;
}

int CuformApp::fail(const std::string& Subject, const std::string& What) {
    FErr << "cuform: " << Subject << ": " << What << '\n';
    return ExitBadInput;
}

bool CuformApp::loadExisting(TCU2004FormFileObject& Form, const std::string& File) {
    return LoadExistingForm(Form, File, FErr, "cuform");
}

bool CuformApp::parseFieldNumber(const std::string& Text, int& FieldNo) {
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
    try {
        FOut << form.GetField(fieldNo) << '\n';
    } catch (const std::exception& e) {
        return fail(File, "field " + Field + ": " + Problem(e));
    }
    return ExitOk;
}

int CuformApp::set(const std::string& File, const std::vector<std::string>& Assignments) {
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
        form.LoadFromFile();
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
    form.BuildTagList();
    FOut << TagLinesText(form.TagLines);
    return ExitOk;
}

std::optional<TValidateClientResult> CuformApp::validateFile(const std::string& File,
                                                             bool StopAtFirstError,
                                                             TCU2004FormFileObject& Form) {
    if (!loadExisting(Form, File))
        return std::nullopt;
    try {
        return ValidateClient(Form,
                              {.StopAtFirstError = StopAtFirstError, .CollectFindings = false});
    } catch (const std::exception& e) {
        fail(File, Problem(e));
        return std::nullopt;
    }
}

int CuformApp::validate(const std::vector<std::string>& Operands) {
    std::vector<std::string> files = Operands;
    const auto all = std::find(files.begin(), files.end(), "--all");
    const bool listAll = all != files.end();
    if (listAll)
        files.erase(all);
    if (files.empty())
        return fail("validate", "no form file given (see cuform --help)");

    int status = ExitOk;
    for (const std::string& file : files) {
        if (files.size() > 1)
            FOut << file << ":\r\n";
        TCU2004FormFileObject form;
        const auto result = validateFile(file, !listAll, form);
        if (!result) {
            status = ExitBadInput;
            continue;
        }
        for (const std::string& line : result->Errors)
            FOut << line << "\r\n";
        if (!result->Passed)
            status = std::max(status, ExitNotPassed);
    }
    return status;
}

namespace {

// The first V error line of a run, without the carriage returns some messages end with.
std::string firstVError(const std::vector<std::string>& Errors) {
    for (const std::string& line : Errors)
        if (!line.empty() && line.front() == 'V') {
            std::string text = line;
            std::erase(text, '\r');
            return text;
        }
    return {};
}

} // namespace

int CuformApp::els(const std::vector<std::string>& Files) {
    int status = ExitOk;
    for (const std::string& file : Files) {
        TCU2004FormFileObject form;
        const auto result = validateFile(file, true, form);
        if (!result) {
            status = ExitBadInput;
            continue;
        }
        if (!result->Passed) {
            FOut << file << ": not written: " << firstVError(result->Errors) << '\n';
            status = std::max(status, ExitNotPassed);
            continue;
        }
        try {
            WriteELSFile(form.FileName, form.TagLines);
        } catch (const std::exception& e) {
            status = fail(file, "not written: " + Problem(e));
            continue;
        }
        FOut << file << ": written " << ELSFileName(form.FileName) << '\n';
    }
    return status;
}

#pragma once

#include "cli/FormReport.h"

#include <exception>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class BatchArguments;
class BatchSummary;
class FormChecker;
class ProgressBar;
class TCU2004FormFileObject;

// The command-line tool over the engine, for scripts and batch work: shows, reads and writes
// the fields of a CU form file, prints its ELS tag lines, validates forms and writes their ELS
// files. Every failure is one line on the error stream naming the file and the problem, with exit
// status 2; what cannot be a form file (not a regular file, or far too large) is refused unread.
class CuformApp {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitNotPassed = 1; // a form has a V error
    static constexpr int ExitBadInput = 2;

    // Replaces the running program with Program, given Args (its argv, name first); returns the
    // error number when it cannot.
    using TExec =
        std::function<int(const std::string& Program, const std::vector<std::string>& Args)>;

    // Exec and PrintProgram are how and what "print" runs; tests stand in for them.
    CuformApp(std::ostream& Out, std::ostream& Err, TExec Exec = ExecProgram,
              std::string PrintProgram = PrintProgramPath())
        : FOut(Out), FErr(Err), FExec(std::move(Exec)), FPrintProgram(std::move(PrintProgram)) {}

    // Args without the program name. Returns the exit status.
    int run(const std::vector<std::string>& Args);

    // Whether the output and error streams are terminals: a long batch then shows its progress
    // on the error stream. Both are taken as files or pipes until this is called.
    void setTerminals(bool OutIsTerminal, bool ErrIsTerminal) {
        FOutIsTerminal = OutIsTerminal;
        FErrIsTerminal = ErrIsTerminal;
    }

    // The one-line description of an error for the user.
    static std::string Problem(const std::exception& Error);

    // The print program, cuform-print, beside the running executable: printing needs Qt, which
    // cuform never loads, so "cuform print" hands over to it.
    static std::string PrintProgramPath();
    // execv: no shell, the arguments passed as they are.
    static int ExecProgram(const std::string& Program, const std::vector<std::string>& Args);

private:
    int dispatch(const std::vector<std::string>& Args);
    int show(const std::string& File);
    int get(const std::string& File, const std::string& Field);
    // AnyForm: a file marked as another kind of form is rewritten as a CU form; without it such
    // a file is refused and left as it is.
    int set(const std::string& File, const std::vector<std::string>& Assignments, bool AnyForm);
    int tags(const std::string& File);
    int validate(const std::vector<std::string>& Args);
    int els(const std::vector<std::string>& Args);
    int print(const std::vector<std::string>& Operands);
    int usage(std::ostream& Stream, int Status);

    // Loads an existing form file; false (after reporting) when it is missing or unreadable.
    bool loadExisting(TCU2004FormFileObject& Form, const std::string& File);
    // The job a batch command does for one form, with the checker of the thread it runs on.
    using TFormJob = std::function<FormReport(FormChecker& Checker, const std::string& File)>;
    // Works through the forms the operands name, on as many threads as asked, and prints each
    // form's report in the order of the operands. A batch (several operands or a folder) closes
    // with the summary line when Summary is given. Returns the exit status.
    int runBatch(const BatchArguments& Arguments, BatchSummary* Summary, const TFormJob& Job);
    void printReport(const FormReport& Report, ProgressBar& Progress);
    // Whether the operands make a batch: several of them, or a folder.
    static bool IsBatch(const std::vector<std::string>& Operands);
    bool parseFieldNumber(const std::string& Text, int& FieldNo);
    int fail(const std::string& Subject, const std::string& What);

    std::ostream& FOut;
    std::ostream& FErr;
    TExec FExec;
    std::string FPrintProgram;
    bool FOutIsTerminal = false;
    bool FErrIsTerminal = false;
};

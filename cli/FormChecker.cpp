#include "cli/FormChecker.h"

#include "cli/JsonText.h"
#include "cli/OrderedBatchRunner.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/ELSFile.h"
#include "engine/store/FormLoading.h"
#include "engine/validation/CU2004ValidationControl.h"
#include "engine/validation/ValidateClient.h"

#include <algorithm>
#include <new>

namespace {

constexpr const char* Program = "cuform";
constexpr const char* ErrorLineEnd = "\r\n"; // as the ATO's error lines end everywhere
constexpr const char* OutOfMemory = "out of memory";

std::string problemLine(const std::string& File, std::string_view What) {
    std::string line = Program;
    line += ": " + File + ": ";
    line += What;
    line += '\n';
    return line;
}

std::string counted(std::size_t Count, std::string_view One, std::string_view Many) {
    return std::to_string(Count) + " " + std::string(Count == 1 ? One : Many);
}

std::size_t countVErrors(const std::vector<std::string>& Errors) {
    return static_cast<std::size_t>(
        std::count_if(Errors.begin(), Errors.end(), [](const std::string& line) {
            return TValidationFinding::IsVErrorCode(line);
        }));
}

void appendErrorLines(std::string& Out, const std::vector<std::string>& Errors) {
    for (const std::string& line : Errors) {
        Out += line;
        Out += ErrorLineEnd;
    }
}

// The first V error line of a run, without the carriage returns some messages end with.
std::string firstVError(const std::vector<std::string>& Errors) {
    for (const std::string& line : Errors)
        if (TValidationFinding::IsVErrorCode(line)) {
            std::string text = line;
            std::erase(text, '\r');
            return text;
        }
    return {};
}

void appendJsonField(std::string& Out, std::string_view Name, std::string_view Value,
                     TextSource Source) {
    Out += ",\"";
    Out += Name;
    Out += "\":";
    AppendJsonString(Out, Value, Source);
}

void appendJsonFindings(std::string& Out, const std::vector<TValidationFinding>& Findings) {
    Out += ",\"findings\":[";
    for (std::size_t i = 0; i < Findings.size(); ++i) {
        const TValidationFinding& finding = Findings[i];
        Out += i == 0 ? "{\"code\":" : ",{\"code\":";
        AppendJsonString(Out, finding.Code, TextSource::FormText);
        appendJsonField(Out, "tag", finding.Tag, TextSource::FormText);
        appendJsonField(Out, "message", finding.Message, TextSource::FormText);
        Out += '}';
    }
    Out += ']';
}

// {"file":..., "verdict":..., then what follows from the caller.
std::string jsonStart(const std::string& File, std::string_view Verdict) {
    std::string line = "{";
    AppendJsonFileMembers(line, File);
    appendJsonField(line, "verdict", Verdict, TextSource::FormText);
    return line;
}

std::string jsonVerdict(const std::string& File, const TValidateClientResult& Result,
                        std::size_t VErrors) {
    std::string line = jsonStart(File, Result.Passed ? "passed" : "v-errors");
    line += ",\"vErrors\":" + std::to_string(VErrors);
    line += ",\"notes\":" + std::to_string(Result.Errors.size() - VErrors);
    appendJsonFindings(line, Result.Findings);
    line += "}\n";
    return line;
}

std::string jsonUnreadable(const std::string& File, std::string_view Problem) {
    std::string line = jsonStart(File, "unreadable");
    appendJsonField(line, "problem", Problem, TextSource::FileName);
    line += ",\"findings\":[]}\n";
    return line;
}

// The problem of an unreadable form: its line for standard error, and on standard output what
// the style lists for it.
FormReport unreadable(const std::string& File, const std::string& Problem,
                      FormChecker::Style Wording) {
    FormReport report;
    report.Result = FormReport::Outcome::Unreadable;
    report.Err = problemLine(File, Problem);
    if (Wording == FormChecker::Style::Json)
        report.Out = jsonUnreadable(File, Problem);
    else if (Wording != FormChecker::Style::ErrorLines)
        report.Out = File + ": unreadable\n";
    return report;
}

} // namespace

// The validation object is made by the first check, where running out of memory is that form's
// failure rather than the batch's.
FormChecker::FormChecker() = default;

FormChecker::~FormChecker() = default;

std::string FormChecker::VerdictLine(const std::string& File, std::size_t VErrors,
                                     std::size_t Notes) {
    // A form with notes only can be lodged: it passes, and the notes are counted after it.
    if (VErrors == 0)
        return File + ": passed" + (Notes == 0 ? "" : ", " + counted(Notes, "note", "notes")) +
               "\n";
    return File + ": " + counted(VErrors, "V error", "V errors") + ", " +
           counted(Notes, "note", "notes") + "\n";
}

bool FormChecker::check(TCU2004FormFileObject& Form, const std::string& File, bool StopAtFirstError,
                        bool CollectFindings, TValidateClientResult& Result, std::string& Problem,
                        std::string& Warning) {
    if (auto problem = LoadFormFile(Form, File)) {
        if (*problem == ProblemOf(std::bad_alloc()))
            throw std::bad_alloc(); // for validate and writeEls to decide on
        Problem = std::move(*problem);
        return false;
    }
    if (IsForeignForm(Form))
        Warning = problemLine(File, ForeignFormWarning);
    try {
        if (!FValidation)
            FValidation = std::make_unique<TCU2004Validation>();
        Result = ValidateClient(
            Form, *FValidation,
            {.StopAtFirstError = StopAtFirstError, .CollectFindings = CollectFindings});
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        Problem = ProblemOf(e);
        // A run that ended half way is not reused: the next form starts from a fresh object,
        // made then, when this form's memory is free again.
        FValidation.reset();
        return false;
    }
    return true;
}

// Running out of memory anywhere in working a form, by the time it is caught the form has been
// freed. Where other threads work on forms of their own, their memory may be what was missing:
// the batch runner tries the form again when it is alone. Otherwise it is that form's failure,
// and the batch goes on with the next.
FormReport FormChecker::validate(const std::string& File, Style Wording, bool StopAtFirstError) {
    try {
        return validateForm(File, Wording, StopAtFirstError);
    } catch (const std::bad_alloc&) {
        FValidation.reset();
        if (OrderedBatchRunner::RetriesOutOfMemory())
            throw;
        return unreadable(File, OutOfMemory, Wording);
    }
}

FormReport FormChecker::writeEls(const std::string& File) {
    try {
        return writeFormEls(File);
    } catch (const std::bad_alloc&) {
        FValidation.reset();
        if (OrderedBatchRunner::RetriesOutOfMemory())
            throw;
        return unreadable(File, OutOfMemory, Style::ErrorLines);
    }
}

FormReport FormChecker::validateForm(const std::string& File, Style Wording,
                                     bool StopAtFirstError) {
    TCU2004FormFileObject form;
    TValidateClientResult result;
    std::string problem, warning;
    const bool stop = StopAtFirstError && Wording == Style::ErrorLines;
    if (!check(form, File, stop, Wording == Style::Json, result, problem, warning)) {
        FormReport report = unreadable(File, problem, Wording);
        report.Err.insert(0, warning);
        return report;
    }
    FormReport report;
    report.Result = result.Passed ? FormReport::Outcome::Passed : FormReport::Outcome::VErrors;
    report.Err = std::move(warning);
    const std::size_t vErrors = countVErrors(result.Errors);
    switch (Wording) {
    case Style::ErrorLines:
        appendErrorLines(report.Out, result.Errors);
        break;
    case Style::Verdict:
        report.Out = VerdictLine(File, vErrors, result.Errors.size() - vErrors);
        break;
    case Style::VerdictAndErrorLines:
        report.Out = VerdictLine(File, vErrors, result.Errors.size() - vErrors);
        appendErrorLines(report.Out, result.Errors);
        break;
    case Style::Json:
        report.Out = jsonVerdict(File, result, vErrors);
        break;
    }
    return report;
}

FormReport FormChecker::writeFormEls(const std::string& File) {
    TCU2004FormFileObject form;
    TValidateClientResult result;
    std::string problem, warning;
    if (!check(form, File, true, false, result, problem, warning)) {
        FormReport report = unreadable(File, problem, Style::ErrorLines);
        report.Err.insert(0, warning);
        return report;
    }
    FormReport report;
    report.Err = std::move(warning);
    if (!result.Passed) {
        report.Result = FormReport::Outcome::VErrors;
        report.Out = File + ": not written: " + firstVError(result.Errors) + "\n";
        return report;
    }
    try {
        WriteELSFile(form.FileName, form.TagLines);
    } catch (const std::exception& e) {
        report.Result = FormReport::Outcome::NotWritten;
        report.Err += problemLine(File, "not written: " + ProblemOf(e));
        return report;
    }
    report.Result = FormReport::Outcome::Passed;
    report.Out = File + ": written " + ELSFileName(form.FileName) + "\n";
    return report;
}

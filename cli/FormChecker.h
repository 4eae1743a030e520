#pragma once

#include "cli/FormReport.h"

#include <memory>
#include <string>

class TCU2004FormFileObject;
class TCU2004Validation;
struct TValidateClientResult;

// Validates form files one after another for "validate" and "els", and words the report of
// each as the command prints it. One checker serves one thread: it keeps its validation object
// from form to form, so a batch pays for it once per thread, not once per form.
class FormChecker {
public:
    // How "validate" words its report.
    enum class Style {
        ErrorLines, // the form's error lines only, CR LF after each: a single form given alone
        Verdict,    // "FILE: passed" or "FILE: N V errors, M notes" (VerdictLine): a batch
        VerdictAndErrorLines, // the verdict, then every error line (--all / -v in a batch)
        Json,                 // one JSON object on one line
    };

    FormChecker();
    ~FormChecker();
    FormChecker(const FormChecker&) = delete;
    FormChecker& operator=(const FormChecker&) = delete;

    // "validate": StopAtFirstError ends the run at the first V error, as a lodgment does (only
    // ErrorLines reports can use it: the others count every error and note).
    FormReport validate(const std::string& File, Style Wording, bool StopAtFirstError);
    // "els": validates as a lodgment does and writes the ELS file beside a form that passes.
    FormReport writeEls(const std::string& File);

    // "FILE: passed", "FILE: passed, 1 note" or "FILE: 2 V errors, 1 note".
    static std::string VerdictLine(const std::string& File, std::size_t VErrors, std::size_t Notes);

private:
    FormReport validateForm(const std::string& File, Style Wording, bool StopAtFirstError);
    FormReport writeFormEls(const std::string& File);
    // Loads and validates; false (with Problem) when the file cannot be read or its tag lines
    // cannot be parsed. Warning gets the line for a file marked as another kind of form.
    bool check(TCU2004FormFileObject& Form, const std::string& File, bool StopAtFirstError,
               bool CollectFindings, TValidateClientResult& Result, std::string& Problem,
               std::string& Warning);
    std::unique_ptr<TCU2004Validation> FValidation;
};

#pragma once

#include <string>
#include <string_view>
#include <vector>

class TCU2004FormFileObject;
class TCU2004Validation;

// One report of a validation run.
struct TValidationFinding {
    std::string Code;      // "V17", "V1924A", "M501", ...
    std::string Tag;       // the ELS tag the report is about
    std::string Message;   // the rule's text, as it appears after "code - " in the error line
    bool IsVError = false; // the code begins with "V": the form cannot be lodged; else a note

    // True for a code that fails a run: one beginning with a capital "V".
    static bool IsVErrorCode(std::string_view Code) { return !Code.empty() && Code.front() == 'V'; }

    bool operator==(const TValidationFinding&) const = default;
};

// What a caller asks of a run.
struct TValidateClientOptions {
    // End the run at the first V error, as a lodgment check does (the verdict is the same, only
    // fewer lines are collected); false lists every error and note.
    bool StopAtFirstError = false;
    // Fill Findings. A caller that needs only the verdict or the lines turns it off, and the run
    // then costs exactly what a bare validation costs.
    bool CollectFindings = true;
};

// The outcome of a run.
struct TValidateClientResult {
    bool Passed = false;                      // no V error was reported
    std::vector<std::string> Errors;          // "code - message" per report, in report order
    std::vector<TValidationFinding> Findings; // the same reports, structured; empty unless asked
};

// Validates the open form the way every part of the system does: builds its ELS tag lines
// (which also rewrites its derived fields), takes the test-return flag from field 59 and runs the
// CU validation over the lines. The parser's errors ("Tag file is invalid", a tag that is not
// three characters) leave it as exceptions, as they leave the validation itself.
//
// The first form creates a validation object for the run. The second reuses the caller's, as a
// program that validates after every change does: its test-return flag and stop mode are set for
// the run and stay set, its Errors and Passed hold the run's outcome afterwards, and its own
// notifications are still called; anything this routine hooks in is removed before it returns.
TValidateClientResult ValidateClient(TCU2004FormFileObject& Form,
                                     const TValidateClientOptions& Options = {});
TValidateClientResult ValidateClient(TCU2004FormFileObject& Form, TCU2004Validation& Validation,
                                     const TValidateClientOptions& Options = {});

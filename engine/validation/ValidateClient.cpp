#include "engine/validation/ValidateClient.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/validation/CU2004ValidationControl.h"

#include <utility>

namespace {

// Turns each report of a run into a finding and then hands it on to the notification the caller
// had set, which is back in place when the run ends, however it ends.
class FindingCollector {
public:
    FindingCollector(TValidationControl& Validation, std::vector<TValidationFinding>& Findings)
        : FValidation(Validation), FFindings(Findings),
          FCallerHook(std::exchange(Validation.OnValidationError, nullptr)) {
        FValidation.OnValidationError = [this](const std::string& Code, const std::string& Message,
                                               const std::string& Tag) {
            FFindings.push_back({Code, Tag, Message, TValidationFinding::IsVErrorCode(Code)});
            if (FCallerHook)
                FCallerHook(Code, Message, Tag);
        };
    }
    ~FindingCollector() { FValidation.OnValidationError = std::move(FCallerHook); }

    FindingCollector(const FindingCollector&) = delete;
    FindingCollector& operator=(const FindingCollector&) = delete;

private:
    TValidationControl& FValidation;
    std::vector<TValidationFinding>& FFindings;
    TValidationControl::TValidationErrorEvent FCallerHook;
};

// The run itself; the caller takes the error lines from the validation object.
TValidateClientResult run(TCU2004FormFileObject& Form, TCU2004Validation& Validation,
                          const TValidateClientOptions& Options) {
    Form.BuildTagList();
    Validation.TestReturn = Form.IsFieldChecked(CUField::TestReturn);
    Validation.StopAtFirstError = Options.StopAtFirstError;
    Validation.AssignTagLines(Form.TagLines);
    TValidateClientResult result;
    if (Options.CollectFindings) {
        FindingCollector collector(Validation, result.Findings);
        result.Passed = Validation.Validate();
    } else {
        // No hook at all: the quiet check after every change pays for nothing it does not use.
        result.Passed = Validation.Validate();
    }
    return result;
}

} // namespace

TValidateClientResult ValidateClient(TCU2004FormFileObject& Form,
                                     const TValidateClientOptions& Options) {
    TCU2004Validation validation;
    TValidateClientResult result = run(Form, validation, Options);
    result.Errors = std::move(validation.Errors); // the object ends here
    return result;
}

TValidateClientResult ValidateClient(TCU2004FormFileObject& Form, TCU2004Validation& Validation,
                                     const TValidateClientOptions& Options) {
    TValidateClientResult result = run(Form, Validation, Options);
    result.Errors = Validation.Errors; // the caller's object keeps its own
    return result;
}

#pragma once

#include "workstation/Child.h"
#include "workstation/ValidationResultList.h"
#include "workstation/ValidationScreenErrorList.h"

#include <memory>
#include <string_view>

class QGroupBox;
class QLabel;
class TValidationResultModel;

// The third screen: every V-edit and note the validation reports on the form, each distinct
// message once, with a red light for what stops lodgement and a green one for the rest; whether
// the form can be lodged; a jump from a result to the screen that corrects it; and, for a selected
// result, the help topic of its edit. The screen is made anew each time it is shown, so the list
// is the form as it is then.
class TfmValidation : public TChildForm {
    Q_OBJECT

public:
    explicit TfmValidation(QWidget* Parent = nullptr);
    ~TfmValidation() override;

    // Lists one reported result, unless a result with exactly the same message is listed already.
    void AddError(std::string_view Code, std::string_view Message, std::string_view Tag);

    // The selected result; null when none is.
    const TValidationScreenErrorDetail* SelectedError() const;
    const TValidationScreenErrorList& ErrorList() const { return FErrorList; }

    static constexpr int CodeSectionWidth = 90;

    QGroupBox* grpbxValidation;
    QLabel* lblValidationHeader;
    QLabel* imgRedLight;
    QLabel* imgGreenLight;
    TValidationResultList* lstbxErrors;
    QLabel* lblValidateStatus;

protected:
    void ChildFormShow() override;

private:
    TValidationScreenErrorList FErrorList;
    std::unique_ptr<TValidationNavigationList> FNavigation;
    TValidationResultModel* FModel;

    void createLegend();
    void createList();
    void createHints();
    void ValidateForm();
    void ShowStatus(bool Passed);
    // Where the selected result is corrected; null when nothing is selected or the map has no
    // entry for it.
    const TValidationNavigationDetail* SelectedDestination() const;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    void lstbxErrorsClick();
    void lstbxErrorsDblClick();
    void lstbxErrorsResize();
    void btnNextClick();
};

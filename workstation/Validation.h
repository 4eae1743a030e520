#pragma once

#include "workstation/Child.h"

class QGroupBox;
class QLabel;
class TCU2004Validation;

// The third screen: the validation results. Its list and navigation come with their own units;
// for now it carries its header, its group and its buttons.
class TfmValidation : public TChildForm {
    Q_OBJECT

public:
    explicit TfmValidation(QWidget* Parent = nullptr);

    QGroupBox* grpbxValidation;
    QLabel* lblValidationHeader;
    QLabel* lblValidateStatus;

private slots:
    void btnNextClick();
};

#include "workstation/Validation.h"

#include "workstation/DisplayCommon.h"
#include "workstation/MiscOptionsObject.h"
#include "workstation/PrivateMessage.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TfmValidation::TfmValidation(QWidget* Parent)
    : TChildForm(tr("Validation Errors"), 0, bbPrev | bbNext | bbClose, Parent) {
    setObjectName(QStringLiteral("fmValidation"));
    constexpr int All = TAnchors::akLeft | TAnchors::akTop | TAnchors::akRight | TAnchors::akBottom;
    grpbxValidation =
        AddGroupBox(QStringLiteral("grpbxValidation"), QString(), {6, 30, 661, 400}, All);
    lblValidationHeader = grpbxValidation->findChild<QLabel*>();
    lblValidationHeader->setObjectName(QStringLiteral("lblValidationHeader"));
    lblValidateStatus = new QLabel(this);
    lblValidateStatus->setObjectName(QStringLiteral("lblValidateStatus"));
    lblValidateStatus->setAlignment(Qt::AlignCenter);
    FAnchors->Place(lblValidateStatus, {6, 434, 661, 22}, DesignSize,
                    TAnchors::akLeft | TAnchors::akRight | TAnchors::akBottom);

    grpbxValidation->setProperty("TabOrder", 0);
    btnPrev->setProperty("TabOrder", 1);
    btnNext->setProperty("TabOrder", 2);
    btnClose->setProperty("TabOrder", 3);
    // Next has a handler of its own, which the main window leaves in place.
    SetOwnClickHandler(btnNext, [this] { btnNextClick(); });
    FinishCreate();
}

void TfmValidation::btnNextClick() {
    // With no error selected, Next goes back to the first screen.
    if (MiscOptions)
        MiscOptions->PostToMain(WM_NEXT_SCREEN, 1, 0);
}

#pragma once

#include "workstation/Child.h"

class QGroupBox;

// The second screen: what the form asks of the ATO, and the two postal addresses.
class TfmActions : public TChildForm {
    Q_OBJECT

public:
    static constexpr int ScreenHelpContext = 12002;

    explicit TfmActions(QWidget* Parent = nullptr);

    QGroupBox* grpbxTaxAction;
    QGroupBox* grpbxASAction;
    QGroupBox* grpbxPostalAddress;
    QGroupBox* grpbxNoticeAddress;
    QGroupBox* grpbxReturnNotRequired;

protected:
    void ChildFormResize() override;
};

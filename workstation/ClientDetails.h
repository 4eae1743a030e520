#pragma once

#include "workstation/Child.h"

class QGroupBox;

// The first screen: who the client is, and the tax agent's details.
class TfmClientDetails : public TChildForm {
    Q_OBJECT

public:
    static constexpr int ScreenHelpContext = 12001;

    explicit TfmClientDetails(QWidget* Parent = nullptr);

    QGroupBox* grpbxClientType;
    QGroupBox* grpbxClientID;
    QGroupBox* grpbxClientName_NI;
    QGroupBox* grpbxClientName_Individual;
    QGroupBox* grpbxPrevName;
    QGroupBox* grpbxTaxAgent;
    QGroupBox* grpbxBlank;

protected:
    void ChildFormShow() override;
    void ChildFormResize() override;
};

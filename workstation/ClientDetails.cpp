#include "workstation/ClientDetails.h"

#include "workstation/DisplayCommon.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"

#include <QGroupBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace {

constexpr int All = TAnchors::akLeft | TAnchors::akTop | TAnchors::akRight | TAnchors::akBottom;

} // namespace

TfmClientDetails::TfmClientDetails(QWidget* Parent)
    : TChildForm(tr("Client Details"), ScreenHelpContext, bbNext | bbClose, Parent) {
    setObjectName(QStringLiteral("fmClientDetails"));
    grpbxClientType =
        AddGroupBox(QStringLiteral("grpbxClientType"), tr("Client Type"), {6, 30, 325, 62});
    grpbxClientID =
        AddGroupBox(QStringLiteral("grpbxClientID"), tr("Client ID"), {342, 30, 325, 62});
    grpbxClientName_NI =
        AddGroupBox(QStringLiteral("grpbxClientName_NI"), tr("Client Name"), {6, 96, 324, 253});
    grpbxClientName_Individual = AddGroupBox(QStringLiteral("grpbxClientName_Individual"),
                                             tr("Client Name"), {6, 96, 325, 253});
    grpbxPrevName =
        AddGroupBox(QStringLiteral("grpbxPrevName"), tr("Previous Name"), {342, 97, 325, 110});
    grpbxTaxAgent =
        AddGroupBox(QStringLiteral("grpbxTaxAgent"), tr("Tax Agent Details"), {342, 212, 325, 137});
    grpbxBlank = AddGroupBox(QStringLiteral("grpbxBlank"), QString(), {6, 352, 661, 104}, All);

    const std::pair<QWidget*, int> tabOrders[] = {
        {grpbxClientName_NI, 0}, {grpbxClientName_Individual, 1},
        {grpbxPrevName, 2},      {grpbxTaxAgent, 3},
        {grpbxBlank, 4},         {btnNext, 5},
        {btnClose, 6},           {grpbxClientType, 7},
        {grpbxClientID, 8},
    };
    for (const auto& [widget, order] : tabOrders)
        widget->setProperty("TabOrder", order);

    // Close is the screen's cancel button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, btnClose, &QPushButton::click);
    FinishCreate();
}

void TfmClientDetails::ChildFormShow() {
    TChildForm::ChildFormShow();
    const bool individual = FFormFile && FFormFile->IsIndividualClient();
    grpbxClientName_Individual->setVisible(individual);
    grpbxClientName_NI->setVisible(!individual);
}

void TfmClientDetails::ChildFormResize() {
    ArrangeTwoColumns(width(), {grpbxClientName_Individual, grpbxClientType, grpbxClientName_NI},
                      {grpbxPrevName, grpbxClientID, grpbxTaxAgent});
}

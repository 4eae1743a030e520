#include "workstation/ActionDetails.h"

#include "workstation/DisplayCommon.h"

#include <QGroupBox>
#include <QPushButton>

TfmActions::TfmActions(QWidget* Parent)
    : TChildForm(tr("Action Details"), ScreenHelpContext, bbPrev | bbNext | bbClose, Parent) {
    setObjectName(QStringLiteral("fmActions"));
    grpbxTaxAction =
        AddGroupBox(QStringLiteral("grpbxTaxAction"),
                    tr("Tax Return Action To Perform For This Client"), {6, 29, 325, 148});
    grpbxASAction = AddGroupBox(QStringLiteral("grpbxASAction"),
                                tr("Activity Statement Action To Perform For This Client"),
                                {340, 29, 325, 148});
    grpbxPostalAddress =
        AddGroupBox(QStringLiteral("grpbxPostalAddress"),
                    tr("Postal Address For Income Tax Purposes"), {6, 182, 325, 171});
    grpbxNoticeAddress =
        AddGroupBox(QStringLiteral("grpbxNoticeAddress"),
                    tr("Postal Address For Activity Statement Purposes"), {340, 182, 325, 171});
    grpbxReturnNotRequired = AddGroupBox(
        QStringLiteral("grpbxReturnNotRequired"), tr("Tax Returns Not Required"), {6, 359, 659, 98},
        TAnchors::akLeft | TAnchors::akTop | TAnchors::akRight | TAnchors::akBottom);

    const std::pair<QWidget*, int> tabOrders[] = {
        {grpbxTaxAction, 0}, {grpbxPostalAddress, 1}, {grpbxReturnNotRequired, 2},
        {grpbxASAction, 3},  {grpbxNoticeAddress, 4}, {btnPrev, 5},
        {btnNext, 6},        {btnClose, 7},
    };
    for (const auto& [widget, order] : tabOrders)
        widget->setProperty("TabOrder", order);
    FinishCreate();
}

void TfmActions::ChildFormResize() {
    ArrangeTwoColumns(width(), {grpbxTaxAction, grpbxPostalAddress},
                      {grpbxASAction, grpbxNoticeAddress});
}

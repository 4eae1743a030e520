#pragma once

#include "workstation/Child.h"

#include "engine/store/CUFormRules.h"

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
struct TAddressGroupDesign;

// The second screen: what the form asks of the ATO, and the two postal addresses.
class TfmActions : public TChildForm {
    Q_OBJECT

public:
    static constexpr int ScreenHelpContext = 12002;

    // Where an address-source box copies from, and which address it copies into.
    using TAddressSource = TCUFormRules::TAddressSource;
    using TAddressTarget = TCUFormRules::TAddressTarget;

    explicit TfmActions(QWidget* Parent = nullptr);

    // The screen's controls as designed.
    static std::span<const TControlDesign> DesignTable();

    QGroupBox* grpbxTaxAction;
    QGroupBox* grpbxASAction;
    QGroupBox* grpbxPostalAddress;
    QGroupBox* grpbxNoticeAddress;
    QGroupBox* grpbxReturnNotRequired;

protected:
    void ChildFormCreate() override;
    void ChildFormShow() override;
    void ChildFormResize() override;
    void LoadControl(const TControlDesign& Design, QWidget* Widget) override;
    void StoreControl(const TControlDesign& Design, QWidget* Widget) override;
    void CheckBoxClicked(const TControlDesign& Design, QAbstractButton* Box) override;

private:
    QComboBox* cbxYearNotRequired;
    QPlainTextEdit* memoReason;

    template <class T> T* control(const char* Name) const;
    // The control that shows the field; null when none does.
    QWidget* controlOf(int Field) const;
    bool isChecked(int Flag) const;
    void PrepareEditBoxes();
    void MakeYearEditable();
    void UncheckExcluded(const TControlDesign& Design, QAbstractButton* Box);
    void ApplyReturnsEnableRule();
    void EmptyControl(QWidget* Widget);
    void LoadYear(const std::string& Year);
    void ReloadAddress(const TAddressGroupDesign& Address);
    void ShowAddress(const TAddressGroupDesign& Address, bool Copied);
    void ApplyAddressEnableRule(const TAddressGroupDesign& Address, bool Copied);
    void AddressSourceClicked(const TAddressGroupDesign& Address);
    void AlignReasonWithRightColumn();
};

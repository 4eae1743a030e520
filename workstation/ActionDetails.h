#pragma once

#include "workstation/Child.h"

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
    enum class TAddressSource { TaxAgent, Client };
    enum class TAddressTarget { Postal, Notice };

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

    // Copies the six fields of the source address into the target address of the form record.
    void CopyAddress(TAddressSource Source, TAddressTarget Target);

private:
    QComboBox* cbxYearNotRequired;
    QPlainTextEdit* memoReason;

    template <class T> T* control(const char* Name) const;
    void PrepareEditBoxes();
    void MakeYearEditable();
    void UncheckExcluded(QAbstractButton* Box);
    void ApplyReturnsEnableRule();
    void LoadYear(const std::string& Year);
    void ReloadAddress(const TAddressGroupDesign& Address);
    void ApplyAddressEnableRule(const TAddressGroupDesign& Address);
    void AddressSourceClicked(const TAddressGroupDesign& Address);
    void AlignReasonWithRightColumn();
};

#pragma once

#include "workstation/Child.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class TCustomNumEdit;

// The first screen: who the client is (an individual's or another client's name, tax file and
// business numbers, an individual's date of birth and sex), whether the name has changed and
// from what, and the tax agent's details. It computes the client summary every screen shows in
// its header.
//
// Leaving any control of a group stores the whole group (the screen base does the moving): the
// individual name group, the non-individual name group or the previous name. The special rules
// are the overrides below.
class TfmClientDetails : public TChildForm {
    Q_OBJECT

public:
    static constexpr int ScreenHelpContext = 12001;
    // The client summary is cut to fit the header line, in pixels of the line's font.
    static constexpr int SummaryWidth = 160;

    explicit TfmClientDetails(QWidget* Parent = nullptr);

    // The screen's controls as designed.
    static std::span<const TControlDesign> DesignTable();

    QGroupBox* grpbxClientType;
    QGroupBox* grpbxClientID;
    QGroupBox* grpbxClientName_NI;
    QGroupBox* grpbxClientName_Individual;
    QGroupBox* grpbxPrevName;
    QGroupBox* grpbxTaxAgent;
    QGroupBox* grpbxBlank;

    QComboBox* cbxTitle;
    QComboBox* cbxSuffix;
    QCheckBox* chkbxMale;
    QCheckBox* chkbxFemale;
    QCheckBox* chkbxNameChanged;
    QLabel* lblSurname_Change;
    TCustomNumEdit* ebSurname_Change;
    TCustomNumEdit* ebBusinessName2_Change;
    TCustomNumEdit* ebClientType;

protected:
    void ChildFormCreate() override;
    void ChildFormShow() override;
    void ChildFormResize() override;
    void LoadControl(const TControlDesign& Design, QWidget* Widget) override;
    void StoreControl(const TControlDesign& Design, QWidget* Widget) override;
    void CheckBoxClicked(const TControlDesign& Design, QAbstractButton* Box) override;

private:
    // The type-ahead text of the title and suffix lists; emptied on every entry into either.
    QString FTypeAhead;

    TCustomNumEdit* edit(const char* Name) const;
    void applyEditSettings();
    void connectHandlers();

    // Shows the individual or the non-individual name group, as field 2 says.
    void ShowNameLayout();
    void LoadPreviousName();
    void LoadClientType();
    void LoadSex();
    void StoreSex();
    // Empties a trailing box whose number box is empty, so no branch or suffix number is kept
    // without its number.
    void ClearTrailingBox(const QString& Trailing);

    void cbxTitleEnter();
    // Type-ahead in a fixed list; true when the key was used up.
    bool cbxTitleKeyPress(QComboBox* Combo, QKeyEvent* Event);
    // The same while the list is dropped down; control keys close it.
    bool cbxTitleListKeyPress(QComboBox* Combo, QKeyEvent* Event);
    void chkbxNameChangedClick();
    void chkbxMaleClick(QAbstractButton* Clicked);
    // Computes the client summary, shows it in the header and keeps it in the form record.
    void ebSurname_NIChange();
};

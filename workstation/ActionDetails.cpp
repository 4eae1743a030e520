#include "workstation/ActionDetails.h"

#include "controls/FormText.h"
#include "controls/TaxEdit.h"
#include "workstation/DisplayCommon.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/store/CUFormRules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

// One address group of the screen: its boxes, their fields and where its address-source boxes
// copy from. Both address groups are laid out alike; only the names and the fields differ.
struct TAddressGroupDesign {
    const char* Group;
    const char* AgentBox;
    const char* ClientBox;
    int AgentFlag;
    int ClientFlag;
    int FirstField; // line 1; the other five follow
    TfmActions::TAddressTarget Target;
    std::array<const char*, 6> Edits;  // line 1, line 2, suburb, state, postcode, country
    std::array<const char*, 5> Labels; // address, suburb, state, postcode, country
};

namespace {

using Kind = TControlKind;
using namespace CUField;
using TEdit = TCustomNumEdit;

constexpr int L = TAnchors::akLeft, T = TAnchors::akTop, R = TAnchors::akRight,
              B = TAnchors::akBottom;

constexpr char TaxGroup[] = "grpbxTaxAction";
constexpr char ASGroup[] = "grpbxASAction";
constexpr char ReturnsGroup[] = "grpbxReturnNotRequired";

constexpr TAddressGroupDesign PostalGroup{
    "grpbxPostalAddress",
    "chkbxUseAgentAddressForPostal",
    "chkbxUseClientAddressForPostal",
    UseAgentAddressForPostal,
    UseHostAddressForPostal,
    CUField::PostalAddress,
    TfmActions::TAddressTarget::Postal,
    {"ebAddr1", "ebAddr2", "ebSuburb", "ebState", "ebPostcode", "ebCountry"},
    {"lblPostalAddress", "lblPostalSuburb", "lblPostalState", "lblPostalPostcode",
     "lblPostalCountry"},
};

constexpr TAddressGroupDesign NoticeGroup{
    "grpbxNoticeAddress",
    "chkbxUseAgentAddressForNotice",
    "chkbxUseClientAddressForNotice",
    UseAgentAddressForService,
    UseHostAddressForService,
    ServiceAddress,
    TfmActions::TAddressTarget::Notice,
    {"ebNoticeAddress1", "ebNoticeAddress2", "ebNoticeSuburb", "ebNoticeState", "ebNoticePostcode",
     "ebNoticeCountry"},
    {"lblNoticeAddress", "lblNoticeSuburb", "lblNoticeState", "lblNoticePostcode",
     "lblNoticeCountry"},
};

constexpr const TAddressGroupDesign* AddressGroups[] = {&PostalGroup, &NoticeGroup};

// clang-format off
// The design tables read as a form's layout: one control a line.

constexpr std::array<TControlDesign, 5> TaxActionDesigns{{
    {"chkbxAppointTaxAgent_Tax", Kind::Check, TaxGroup, {8, 32, 309, 17}, 0, AddClientIncomeTax, "Appointment Of Tax Agent"},
    {"chkbxDeleteTaxAgent_Tax", Kind::Check, TaxGroup, {8, 51, 309, 17}, 1, DeleteClientIncomeTax, "Deletion Of Tax Agent"},
    {"chkbxChangeName", Kind::Check, TaxGroup, {8, 81, 309, 17}, 2, ChangeOfName, "Change Of Name"},
    {"chkbxChangeAddress", Kind::Check, TaxGroup, {8, 99, 309, 17}, 3, ChangeOfAddress, "Change Of Address"},
    {"chkbxTaxpayerDead", Kind::Check, TaxGroup, {8, 117, 309, 17}, 4, TaxpayerDeceased, "Taxpayer Deceased"},
}};

constexpr std::array<TControlDesign, 5> ASActionDesigns{{
    {"chkbxAppointTaxAgent_AS", Kind::Check, ASGroup, {8, 32, 309, 17}, 0, AddClientActivityStatement, "Appointment Of Tax Agent"},
    {"chkbxDeleteTaxAgent_AS", Kind::Check, ASGroup, {8, 51, 309, 17}, 1, DeleteClientActivityStatement, "Deletion Of Tax Agent"},
    {"chkbxModifyExistingClient_AS", Kind::Check, ASGroup, {8, 70, 309, 17}, 2, ModifyClientActivityStatement, "Modification Of Existing Client"},
    {"chkbxRequestReceiveStatements", Kind::Check, ASGroup, {8, 99, 309, 17}, 3, ReceiveStatementsViaELS, "Request To Receive Activity Statements via ELS"},
    {"chkbxRequestStopReceiveStatements", Kind::Check, ASGroup, {8, 117, 309, 17}, 4, StopStatementsViaELS, "Request To Stop Receiving Activity Statements"},
}};

// The returns group is written as 31, 32, 33, 40: the year comes last (below).
constexpr std::array<TControlDesign, 4> ReturnsDesigns{{
    {"chkbxFurtherReturnsNotReqrd", Kind::Check, ReturnsGroup, {8, 31, 320, 17}, 0, FurtherReturnsNotNecessary, "Further Returns Not Necessary "},
    {"chkbxThisYearReturnNotRequired", Kind::Check, ReturnsGroup, {8, 51, 320, 17}, 1, ReturnNotNecessary, "Return Not Necessary For Given Year"},
    {"lblReasonNotRequired", Kind::Label, ReturnsGroup, {346, 31, 300, 16}, -1, -1, "Reason Return Is Not Required"},
    {"memoReason", Kind::Memo, ReturnsGroup, {344, 48, 307, 44}, 3, Reasons, "Reason Return Is Not Required", TEdit::atNone, 0, TEdit::ntNone, L | T | B},
}};

// The year is the last control made: its edit line, made with it, then follows it in the Tab
// chain, and Shift+Tab from the memo comes back to the year.
constexpr std::array<TControlDesign, 2> YearDesigns{{
    {"lblYearOfReturnNotRequired", Kind::Label, ReturnsGroup, {10, 73, 172, 16}, -1, -1, "Year Of Return Not Required"},
    {"cbxYearNotRequired", Kind::Combo, ReturnsGroup, {184, 69, 129, 24}, 2, YearNotRequired, "Year Of Return Not Required"},
}};

// The rows of one address group, placed alike in both. Lines 1 and 2, suburb and country stretch
// with the group; state, postcode and their captions keep their distance from its right edge.
constexpr std::array<TControlDesign, 13> addressDesigns(const TAddressGroupDesign& A) {
    const char* g = A.Group;
    const int f = A.FirstField;
    const auto& e = A.Edits;
    const auto& l = A.Labels;
    const auto text = TEdit::atAddressText, none = TEdit::atNone;
    const auto plain = TEdit::ntNone;
    return {{
        {A.AgentBox, Kind::Check, g, {8, 32, 300, 16}, 0, A.AgentFlag, "Use Tax Agent Address"},
        {A.ClientBox, Kind::Check, g, {8, 48, 300, 16}, 1, A.ClientFlag, "Use Client Postal Address From Central"},
        {l[0], Kind::Label, g, {10, 76, 80, 16}, -1, -1, "Address"},
        {e[0], Kind::Edit, g, {96, 72, 215, 22}, 2, f + AddressLine1, "Address", text, 38, plain, L | T | R},
        {e[1], Kind::Edit, g, {96, 95, 215, 22}, 3, f + AddressLine2, "Address line 2", text, 38, plain, L | T | R},
        {l[1], Kind::Label, g, {10, 121, 80, 16}, -1, -1, "Suburb"},
        {e[2], Kind::Edit, g, {96, 118, 124, 22}, 4, f + AddressSuburb, "Suburb", text, 27, plain, L | T | R},
        {e[3], Kind::Edit, g, {223, 118, 41, 22}, 5, f + AddressState, "State", text, 3, plain, T | R},
        {l[2], Kind::Label, g, {231, 144, 34, 13}, -1, -1, "State", none, 0, plain, T | R},
        {e[4], Kind::Edit, g, {267, 118, 43, 22}, 6, f + AddressPostcode, "Postcode", none, 4, TEdit::ntPCode, T | R},
        {l[3], Kind::Label, g, {266, 144, 50, 13}, -1, -1, "Postcode", none, 0, plain, T | R},
        {l[4], Kind::Label, g, {10, 144, 80, 16}, -1, -1, "Country"},
        {e[5], Kind::Edit, g, {96, 141, 124, 22}, 7, f + AddressCountry, "Country", text, 20, plain, L | T | R},
    }};
}
// clang-format on

template <std::size_t... N> constexpr auto joined(const std::array<TControlDesign, N>&... Parts) {
    std::array<TControlDesign, (N + ...)> all{};
    auto out = all.begin();
    ((out = std::copy(Parts.begin(), Parts.end(), out)), ...);
    return all;
}

constexpr auto Designs = joined(TaxActionDesigns, addressDesigns(PostalGroup), ReturnsDesigns,
                                ASActionDesigns, addressDesigns(NoticeGroup), YearDesigns);

// The separator lines inside the two action groups (both groups are designed 325 x 148).
constexpr QSize ActionGroupDesign{325, 148};
struct TLineDesign {
    const char* Name;
    const char* Group;
    QRect Place;
};
constexpr TLineDesign Lines[] = {
    {"bvlTaxAction", TaxGroup, {8, 73, 311, 2}},
    {"bvlASAction", ASGroup, {8, 92, 311, 2}},
};

constexpr int FirstListedYear = 1985;
constexpr int LastListedYear = 2005;

bool isStateBox(const char* Name) {
    return QLatin1StringView(Name) == QLatin1StringView(PostalGroup.Edits[3]) ||
           QLatin1StringView(Name) == QLatin1StringView(NoticeGroup.Edits[3]);
}

const TControlDesign& designOf(const char* Name) {
    for (const TControlDesign& design : Designs)
        if (QLatin1StringView(design.Name) == QLatin1StringView(Name))
            return design;
    throw std::logic_error(std::string("No control ") + Name);
}

// The year of a list item such as "2003 / 2004" is its last four characters; a typed year is
// taken the same way.
std::string yearToForm(const QString& Text) {
    return Text.isEmpty() ? std::string() : ToFormText(Text.right(4));
}

// Key handling of a state box: the state-code filter takes every key it is meant to see, once
// the box has refused the characters outside its set. Tab, Shift+Tab, Enter and Escape keep
// their meaning for the window; cursor movement and Delete work on the text as usual.
class TStateKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        auto* box = qobject_cast<TCustomNumEdit*>(Watched);
        if (!box || Event->type() != QEvent::KeyPress)
            return false;
        return filtered(box, static_cast<QKeyEvent*>(Event));
    }

private:
    static bool windowKey(int Key) {
        return Key == Qt::Key_Tab || Key == Qt::Key_Backtab || Key == Qt::Key_Return ||
               Key == Qt::Key_Enter || Key == Qt::Key_Escape;
    }

    // True when the key is taken by the state filter (and so never reaches the box).
    static bool filtered(TCustomNumEdit* Box, QKeyEvent* Event) {
        if (windowKey(Event->key()))
            return false;
        // Nothing reaches the box's text but through the filter: no pasting or undoing either.
        for (auto edit :
             {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
            if (Event->matches(edit))
                return true;
        if (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        QChar key;
        if (Event->key() == Qt::Key_Backspace)
            key = QChar(8);
        else if (Event->text().size() == 1 && Event->text()[0] != QChar(127))
            key = Event->text()[0];
        else
            return false; // cursor keys, Delete, function keys
        if (key.unicode() >= 32 && !validFor(Box, key))
            return false; // the box refuses it with a beep
        StateKeyFilter(Box, key);
        return true;
    }

    static bool validFor(const TCustomNumEdit* Box, QChar Key) {
        const std::optional<unsigned char> byte = ToFormChar(Key);
        return byte && Box->ValidCharSet().test(*byte);
    }
};

} // namespace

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
        {grpbxTaxAction, 0},
        {grpbxPostalAddress, 1},
        {grpbxReturnNotRequired, 2},
        {grpbxASAction, 3},
        {grpbxNoticeAddress, 4},
        {btnPrev, 5},
        {btnNext, 6},
        {btnClose, 7},
        // No Tab stops in the design: last, so the keyboard reaches them without their coming
        // between the designed controls.
        {btnHelp, 8},
        {btnAbout, 9},
    };
    for (const auto& [widget, order] : tabOrders)
        widget->setProperty("TabOrder", order);

    CreateControls(Designs);
    cbxYearNotRequired = control<QComboBox>("cbxYearNotRequired");
    memoReason = control<QPlainTextEdit>("memoReason");
    MakeYearEditable();
    memoReason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PrepareEditBoxes();
    for (const TLineDesign& line : Lines) {
        auto* group = findChild<QGroupBox*>(QLatin1StringView(line.Group));
        auto* frame = new QFrame(group);
        frame->setObjectName(QLatin1StringView(line.Name));
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
        FAnchors->Place(frame, line.Place, ActionGroupDesign,
                        TAnchors::akLeft | TAnchors::akTop | TAnchors::akRight);
    }
    FinishCreate();
}

// The year may also be typed; what is typed stays as typed and the list never grows. The combo
// box keeps the focus and hands the keys to its edit line.
void TfmActions::MakeYearEditable() {
    cbxYearNotRequired->setEditable(true);
    cbxYearNotRequired->setInsertPolicy(QComboBox::NoInsert);
    cbxYearNotRequired->setCompleter(nullptr);
    QLineEdit* line = cbxYearNotRequired->lineEdit();
    line->setAccessibleName(cbxYearNotRequired->accessibleName());
}

std::span<const TControlDesign> TfmActions::DesignTable() {
    return Designs;
}

template <class T> T* TfmActions::control(const char* Name) const {
    return qobject_cast<T*>(Control(QLatin1StringView(Name)));
}

QWidget* TfmActions::controlOf(int Field) const {
    if (Field < 0)
        return nullptr;
    for (const TControlDesign& design : Designs)
        if (design.Field == Field)
            return Control(QLatin1StringView(design.Name));
    return nullptr;
}

bool TfmActions::isChecked(int Flag) const {
    return qobject_cast<QAbstractButton*>(controlOf(Flag))->isChecked();
}

// The edit boxes: no focus colouring, and for the state boxes the state-code keys; the small
// captions under state and postcode in black.
void TfmActions::PrepareEditBoxes() {
    auto* stateKeys = new TStateKeys(this);
    for (const TControlDesign& design : Designs) {
        if (design.Kind != TControlKind::Edit)
            continue;
        auto* edit = control<TCustomNumEdit>(design.Name);
        edit->SetChangeFocusColor(false);
        if (!isStateBox(design.Name))
            continue;
        edit->installEventFilter(stateKeys);
        // Text reaches a state box only by keys, which the state-code filter sees: no paste by
        // menu or mouse, no drop.
        edit->SetTypedOnly(true);
    }
    for (const TAddressGroupDesign* address : AddressGroups)
        for (const char* name : {address->Labels[2], address->Labels[3]}) {
            auto* label = control<QLabel>(name);
            QFont small = label->font();
            small.setPixelSize(11);
            label->setFont(small);
            SetTextColour(label, Qt::black);
        }
}

void TfmActions::ChildFormCreate() {
    TChildForm::ChildFormCreate();
    cbxYearNotRequired->clear();
    for (int year = FirstListedYear; year <= LastListedYear; ++year)
        cbxYearNotRequired->addItem(QStringLiteral("%1 / %2").arg(year - 1).arg(year));
}

void TfmActions::ChildFormShow() {
    TChildForm::ChildFormShow();
    if (!FFormFile)
        return;
    // Only an individual can have died; but a tick the host set for another client must stay
    // where it can be taken off, or its V error could not be corrected here. It goes once it is
    // off and the screen is shown again.
    auto* deceased = control<QAbstractButton>("chkbxTaxpayerDead");
    deceased->setVisible(FFormFile->IsIndividualClient() || deceased->isChecked());
    ApplyReturnsEnableRule();
    for (const TAddressGroupDesign* address : AddressGroups)
        ReloadAddress(*address);
}

void TfmActions::LoadControl(const TControlDesign& Design, QWidget* Widget) {
    const std::string& value = FFormFile->GetField(Design.Field);
    if (Widget == cbxYearNotRequired)
        LoadYear(value);
    else if (isStateBox(Design.Name))
        static_cast<TCustomNumEdit*>(Widget)->AssignText(FromFormText(value).toUpper());
    else
        TChildForm::LoadControl(Design, Widget);
}

void TfmActions::StoreControl(const TControlDesign& Design, QWidget* Widget) {
    if (Widget == cbxYearNotRequired)
        FFormFile->SetField(Design.Field, yearToForm(cbxYearNotRequired->currentText()));
    else
        TChildForm::StoreControl(Design, Widget);
}

// The list item holding "/ " and the year, the last such item when several do: an empty year
// therefore shows the last item, though the field stays empty until the year is written.
void TfmActions::LoadYear(const std::string& Year) {
    cbxYearNotRequired->setCurrentIndex(-1);
    cbxYearNotRequired->setEditText(QString());
    const QString wanted = QStringLiteral("/ ") + FromFormText(Year);
    for (int i = 0; i < cbxYearNotRequired->count(); ++i)
        if (cbxYearNotRequired->itemText(i).contains(wanted))
            cbxYearNotRequired->setCurrentIndex(i);
}

void TfmActions::CheckBoxClicked(const TControlDesign& Design, QAbstractButton* Box) {
    UncheckExcluded(Design, Box);
    if (QLatin1StringView(Design.Group) == QLatin1StringView(ReturnsGroup))
        ApplyReturnsEnableRule();
    for (const TAddressGroupDesign* address : AddressGroups)
        if (QLatin1StringView(Design.Group) == QLatin1StringView(address->Group))
            AddressSourceClicked(*address);
    TChildForm::CheckBoxClicked(Design, Box); // writes the whole group and tells the listeners
}

// The box the rules say a checked box excludes is unchecked on screen; the group's write then
// stores both.
void TfmActions::UncheckExcluded(const TControlDesign& Design, QAbstractButton* Box) {
    if (!Box->isChecked())
        return;
    if (auto* other =
            qobject_cast<QAbstractButton*>(controlOf(TCUFormRules::ExcludedFlag(Design.Field))))
        other->setChecked(false);
}

void TfmActions::ApplyReturnsEnableRule() {
    const bool further = isChecked(FurtherReturnsNotNecessary);
    const bool givenYear = isChecked(ReturnNotNecessary);
    const bool notNecessary = TCUFormRules::ReturnsNotNecessary(further, givenYear);
    for (const char* name :
         {"lblYearOfReturnNotRequired", "cbxYearNotRequired", "lblReasonNotRequired", "memoReason"})
        control<QWidget>(name)->setEnabled(notNecessary);
    for (int field : TCUFormRules::EmptiedReturnFields(further, givenYear))
        EmptyControl(controlOf(field));
}

// Empty on screen only: the record keeps the value until the group is written from the screen.
void TfmActions::EmptyControl(QWidget* Widget) {
    if (auto* combo = qobject_cast<QComboBox*>(Widget)) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(Widget)) {
        memo->clear();
    }
}

// Showing the screen copies a chosen source afresh, so a changed host address reaches the form.
void TfmActions::ReloadAddress(const TAddressGroupDesign& Address) {
    ShowAddress(Address, TCUFormRules(*FFormFile).RefreshAddress(Address.Target));
}

void TfmActions::ShowAddress(const TAddressGroupDesign& Address, bool Copied) {
    for (const char* name : Address.Edits)
        LoadControl(designOf(name), control<QWidget>(name));
    ApplyAddressEnableRule(Address, Copied);
}

// A copied address is shown, not edited: its boxes and captions are disabled while a source is
// chosen.
void TfmActions::ApplyAddressEnableRule(const TAddressGroupDesign& Address, bool Copied) {
    for (const char* name : Address.Edits)
        control<QWidget>(name)->setEnabled(!Copied);
    for (const char* name : Address.Labels)
        control<QWidget>(name)->setEnabled(!Copied);
}

void TfmActions::AddressSourceClicked(const TAddressGroupDesign& Address) {
    const bool copied =
        TCUFormRules(*FFormFile)
            .SetAddressSource(Address.Target,
                              control<QAbstractButton>(Address.AgentBox)->isChecked(),
                              control<QAbstractButton>(Address.ClientBox)->isChecked());
    ShowAddress(Address, copied);
}

void TfmActions::ChildFormResize() {
    ArrangeTwoColumns(width(), {grpbxTaxAction, grpbxPostalAddress},
                      {grpbxASAction, grpbxNoticeAddress});
    AlignReasonWithRightColumn();
}

// The reason starts 10 inside the right column and its memo ends 8 inside the group, at every
// width. Given as the controls' designed places so that the group's own resizes keep it.
void TfmActions::AlignReasonWithRightColumn() {
    const int left = grpbxNoticeAddress->x() - grpbxReturnNotRequired->x() + 10;
    auto* label = control<QWidget>("lblReasonNotRequired");
    FAnchors->Replace(label, {left, label->y(), label->width(), label->height()});
    const int memoWidth = std::max(0, grpbxReturnNotRequired->width() - left - 8);
    FAnchors->Replace(memoReason, {left, 48, memoWidth, 44});
}

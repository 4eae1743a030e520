#include "workstation/ClientDetails.h"

#include "workstation/DisplayCommon.h"

#include "controls/FocusReason.h"
#include "controls/FormText.h"
#include "controls/TaxEdit.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/store/CUFormRules.h"

#include <functional>
#include <utility>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

using Kind = TControlKind;
using Edit = TCustomNumEdit;

constexpr int All = TAnchors::akLeft | TAnchors::akTop | TAnchors::akRight | TAnchors::akBottom;
// Boxes that stretch with their group's width.
constexpr int Stretch = TAnchors::akLeft | TAnchors::akTop | TAnchors::akRight;
// Trailing boxes and their "/" keep their distance from the group's right edge.
constexpr int KeepRight = TAnchors::akTop | TAnchors::akRight;

constexpr char Individual[] = "grpbxClientName_Individual";
constexpr char NonIndividual[] = "grpbxClientName_NI";
constexpr char PrevName[] = "grpbxPrevName";
constexpr char TaxAgent[] = "grpbxTaxAgent";
constexpr char ClientType[] = "grpbxClientType";
constexpr char ClientID[] = "grpbxClientID";

constexpr char TitleHint[] = "You may select one of the titles as shown to the right. Simply "
                             "click the box matching the required title.";

// clang-format off
constexpr TControlDesign Designs[] = {
    // The individual's name, numbers, date of birth and sex.
    {"lblTitle_I", Kind::Label, Individual, {10, 34, 80, 16}, -1, -1, "Title"},
    {"cbxTitle", Kind::Combo, Individual, {96, 30, 214, 24}, 0, CUField::Title, "Title",
     Edit::atNone, 0, Edit::ntNone, Stretch},
    {"lblSurname_I", Kind::Label, Individual, {10, 59, 80, 16}, -1, -1, "Surname"},
    {"ebSurname_I", Kind::Edit, Individual, {96, 56, 214, 22}, 1, CUField::FamilyName, "Surname",
     Edit::atRestrictedNameText, 30, Edit::ntNone, Stretch},
    {"lblFirstName_I", Kind::Label, Individual, {10, 81, 80, 16}, -1, -1, "First Name"},
    {"ebFirstName_I", Kind::Edit, Individual, {96, 78, 214, 22}, 2, CUField::FirstName,
     "First Name", Edit::atRestrictedNameText, 15, Edit::ntNone, Stretch},
    {"lblOtherName_I", Kind::Label, Individual, {10, 103, 80, 16}, -1, -1, "Other Names"},
    {"ebOtherName_I", Kind::Edit, Individual, {96, 100, 214, 22}, 3, CUField::OtherNames,
     "Other Names", Edit::atRestrictedNameText, 30, Edit::ntNone, Stretch},
    {"lblSuffix_I", Kind::Label, Individual, {10, 127, 80, 16}, -1, -1, "Suffix"},
    {"cbxSuffix", Kind::Combo, Individual, {96, 123, 214, 24}, 4, CUField::Suffix, "Suffix",
     Edit::atNone, 0, Edit::ntNone, Stretch},
    {"lblDOB", Kind::Label, Individual, {10, 155, 84, 16}, -1, -1, "Date Of Birth"},
    {"ebDOB", Kind::Date, Individual, {96, 152, 99, 22}, 5, CUField::DateOfBirth,
     "Date Of Birth"},
    {"lblSex", Kind::Label, Individual, {10, 181, 80, 16}, -1, -1, "Sex"},
    {"chkbxMale", Kind::Check, Individual, {93, 180, 55, 17}, 6, CUField::Sex, "Male"},
    {"chkbxFemale", Kind::Check, Individual, {152, 180, 65, 17}, 7, CUField::Sex, "Female"},
    {"lblTFN_I", Kind::Label, Individual, {10, 204, 80, 16}, -1, -1, "TFN"},
    {"ebTFN_I", Kind::Edit, Individual, {96, 201, 153, 22}, 8, CUField::TFN, "TFN",
     Edit::atInteger, 0, Edit::ntTFN, Stretch},
    {"lblTFNSlash_I", Kind::Label, Individual, {258, 204, 8, 16}, -1, -1, "/",
     Edit::atNone, 0, Edit::ntNone, KeepRight},
    {"ebTFN_CAC_I", Kind::Edit, Individual, {272, 201, 36, 22}, 9, CUField::TrailingNumeric,
     "TFN trailing number", Edit::atInteger, 2, Edit::ntNone, KeepRight},
    {"lblABN_I", Kind::Label, Individual, {10, 226, 80, 16}, -1, -1, "ABN"},
    {"ebABN_I", Kind::Edit, Individual, {96, 223, 153, 22}, 10, CUField::ABN, "ABN",
     Edit::atInteger, 0, Edit::ntABN, Stretch},
    {"lblABNSlash_I", Kind::Label, Individual, {258, 226, 8, 16}, -1, -1, "/",
     Edit::atNone, 0, Edit::ntNone, KeepRight},
    {"ebABN_I_TrailingNumeric", Kind::Edit, Individual, {272, 223, 36, 22}, 11,
     CUField::ABNBranch, "ABN branch number", Edit::atInteger, 3, Edit::ntNone, KeepRight},

    // Any other client's name in two lines, and its numbers.
    {"lblName_NI", Kind::Label, NonIndividual, {10, 35, 80, 16}, -1, -1, "Name"},
    {"ebSurname_NI", Kind::Edit, NonIndividual, {96, 32, 214, 22}, 0, CUField::NonIndividualName1,
     "Name", Edit::atNameText, 38, Edit::ntNone, Stretch},
    {"ebFirstname_NI", Kind::Edit, NonIndividual, {96, 56, 214, 22}, 1,
     CUField::NonIndividualName2, "Name second line", Edit::atNameText, 38, Edit::ntNone,
     Stretch},
    {"lblTFN_NI", Kind::Label, NonIndividual, {10, 90, 80, 16}, -1, -1, "TFN"},
    {"ebTFN_NI", Kind::Edit, NonIndividual, {96, 87, 153, 22}, 2, CUField::TFN, "TFN",
     Edit::atInteger, 0, Edit::ntTFN, Stretch},
    {"lblTFNSlash_NI", Kind::Label, NonIndividual, {258, 90, 8, 16}, -1, -1, "/",
     Edit::atNone, 0, Edit::ntNone, KeepRight},
    {"ebTFNCAC_NI", Kind::Edit, NonIndividual, {272, 87, 36, 22}, 3, CUField::TrailingNumeric,
     "TFN trailing number", Edit::atInteger, 2, Edit::ntNone, KeepRight},
    {"lblABN_NI", Kind::Label, NonIndividual, {10, 114, 80, 16}, -1, -1, "ABN"},
    {"ebABN_NI", Kind::Edit, NonIndividual, {96, 111, 153, 22}, 4, CUField::ABN, "ABN",
     Edit::atInteger, 0, Edit::ntABN, Stretch},
    {"lblABNSlash_NI", Kind::Label, NonIndividual, {258, 114, 8, 16}, -1, -1, "/",
     Edit::atNone, 0, Edit::ntNone, KeepRight},
    {"ebABN_TrailingNumeric", Kind::Edit, NonIndividual, {272, 111, 36, 22}, 5,
     CUField::ABNBranch, "ABN branch number", Edit::atInteger, 3, Edit::ntNone, KeepRight},

    // The previous name; its caption and length follow the client type (LoadPreviousName).
    {"chkbxNameChanged", Kind::Check, PrevName, {8, 32, 273, 17}, 2, CUField::ChangeOfName,
     "Has the clients name changed? "},
    {"lblSurname_Change", Kind::Label, PrevName, {10, 51, 63, 38}, -1, -1, "Previous Surname"},
    {"ebSurname_Change", Kind::Edit, PrevName, {96, 56, 214, 22}, 0, CUField::PreviousName1,
     "Previous Surname", Edit::atRestrictedNameText, 30, Edit::ntNone, Stretch},
    {"ebBusinessName2_Change", Kind::Edit, PrevName, {96, 79, 214, 22}, 1,
     CUField::PreviousName2, "Previous Name second line", Edit::atRestrictedNameText, 38,
     Edit::ntNone, Stretch},

    // The tax agent, as the host gave it: shown, never changed here.
    {"lblAgentNumber", Kind::Label, TaxAgent, {10, 35, 84, 16}, -1, -1, "Agent Number"},
    {"ebAgentNumber", Kind::Edit, TaxAgent, {96, 31, 217, 24}, 0, CUField::TaxAgentNumber,
     "Agent Number", Edit::atNone, 0, Edit::ntNone, Stretch},
    {"lblAgentName", Kind::Label, TaxAgent, {10, 60, 84, 16}, -1, -1, "Contact Name"},
    {"ebAgentName", Kind::Edit, TaxAgent, {96, 56, 217, 24}, 1, CUField::AgentContactName,
     "Contact Name", Edit::atNone, 0, Edit::ntNone, Stretch},
    {"lblAgentPhone", Kind::Label, TaxAgent, {10, 84, 84, 16}, -1, -1, "Phone No"},
    {"ebAgentAreaCode", Kind::Edit, TaxAgent, {96, 80, 49, 24}, 2, CUField::AgentAreaCode,
     "Phone No area code"},
    {"ebAgentPhone", Kind::Edit, TaxAgent, {147, 80, 166, 24}, 3, CUField::AgentPhone,
     "Phone No", Edit::atNone, 0, Edit::ntNone, Stretch},

    // Client type (from field 2, LoadClientType) and the host's client reference.
    {"lblClientType", Kind::Label, ClientType, {10, 35, 84, 16}, -1, -1, "Client Type"},
    {"ebClientType", Kind::Edit, ClientType, {96, 32, 214, 22}, 0, -1, "Client Type",
     Edit::atNone, 0, Edit::ntNone, Stretch},
    {"lblClientID", Kind::Label, ClientID, {10, 35, 84, 16}, -1, -1, "Client ID"},
    {"ebClientID", Kind::Edit, ClientID, {96, 32, 214, 22}, 0, CUField::ClientReference,
     "Client ID", Edit::atNone, 0, Edit::ntNone, Stretch},
};
// clang-format on

// Boxes that show and never change what the host wrote.
constexpr const char* ReadOnlyBoxes[] = {"ebAgentNumber", "ebAgentName",  "ebAgentAreaCode",
                                         "ebAgentPhone",  "ebClientType", "ebClientID"};

// Each trailing box and the number box it belongs to.
constexpr std::pair<const char*, const char*> TrailingBoxes[] = {
    {"ebTFN_CAC_I", "ebTFN_I"},
    {"ebABN_I_TrailingNumeric", "ebABN_I"},
    {"ebTFNCAC_NI", "ebTFN_NI"},
    {"ebABN_TrailingNumeric", "ebABN_NI"},
};

// The boxes whose text the client summary is made of.
constexpr const char* SummaryBoxes[] = {"ebSurname_I",  "ebFirstName_I",  "ebTFN_I",
                                        "ebSurname_NI", "ebFirstname_NI", "ebTFN_NI"};

bool named(const TControlDesign& Design, const char* Name) {
    return QLatin1StringView(Design.Name) == QLatin1StringView(Name);
}

bool isSexBox(const TControlDesign& Design) {
    return named(Design, "chkbxMale") || named(Design, "chkbxFemale");
}

// Hands every event of the watched object to Handler, which says whether it used it up.
class TEventHook : public QObject {
public:
    TEventHook(QObject* Watched, std::function<bool(QEvent*)> Handler)
        : QObject(Watched), FHandler(std::move(Handler)) {
        Watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override { return FHandler(Event); }

private:
    std::function<bool(QEvent*)> FHandler;
};

bool isShortcutKey(const QKeyEvent* Event) {
    return Event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
}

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

    CreateControls(Designs);
    cbxTitle = qobject_cast<QComboBox*>(Control(QStringLiteral("cbxTitle")));
    cbxSuffix = qobject_cast<QComboBox*>(Control(QStringLiteral("cbxSuffix")));
    chkbxMale = qobject_cast<QCheckBox*>(Control(QStringLiteral("chkbxMale")));
    chkbxFemale = qobject_cast<QCheckBox*>(Control(QStringLiteral("chkbxFemale")));
    chkbxNameChanged = qobject_cast<QCheckBox*>(Control(QStringLiteral("chkbxNameChanged")));
    lblSurname_Change = qobject_cast<QLabel*>(Control(QStringLiteral("lblSurname_Change")));
    ebSurname_Change = edit("ebSurname_Change");
    ebBusinessName2_Change = edit("ebBusinessName2_Change");
    ebClientType = edit("ebClientType");
    lblSurname_Change->setWordWrap(true);
    for (const char* caption : {"lblTitle_I", "lblSuffix_I"})
        Control(QLatin1StringView(caption))->setToolTip(QString::fromLatin1(TitleHint));
    for (const char* name : ReadOnlyBoxes)
        edit(name)->setEnabled(false);
    applyEditSettings();
    connectHandlers();

    // Close is the screen's cancel button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, btnClose, &QPushButton::click);
    FinishCreate();
}

std::span<const TControlDesign> TfmClientDetails::DesignTable() {
    return Designs;
}

TCustomNumEdit* TfmClientDetails::edit(const char* Name) const {
    return qobject_cast<TCustomNumEdit*>(Control(QLatin1StringView(Name)));
}

void TfmClientDetails::applyEditSettings() {
    const QFont font = ArialPixels(13);
    for (TCustomNumEdit* box : findChildren<TCustomNumEdit*>()) {
        box->SetAlignment(TCustomNumEdit::TEditAlignment::Left);
        box->SetChangeFocusColor(false);
        box->SetCapitaliseWords(true);
        box->setFont(font);
    }
}

void TfmClientDetails::connectHandlers() {
    for (const char* name : SummaryBoxes)
        connect(edit(name), &QLineEdit::textChanged, this, &TfmClientDetails::ebSurname_NIChange);
    for (QComboBox* combo : {cbxTitle, cbxSuffix}) {
        new TEventHook(combo, [this, combo](QEvent* Event) {
            if (Event->type() == QEvent::FocusIn &&
                !IsWindowChange(static_cast<QFocusEvent*>(Event)->reason()))
                cbxTitleEnter();
            return Event->type() == QEvent::KeyPress &&
                   cbxTitleKeyPress(combo, static_cast<QKeyEvent*>(Event));
        });
        // With the list dropped down the keys go to the list, which would search it by itself
        // and pick an item the type-ahead never chose: the type-ahead sees them there too.
        new TEventHook(combo->view(), [this, combo](QEvent* Event) {
            return Event->type() == QEvent::KeyPress &&
                   cbxTitleListKeyPress(combo, static_cast<QKeyEvent*>(Event));
        });
    }
    // Leaving a sex box stores the individual group, as leaving any of its boxes does; a click
    // only keeps the two boxes apart.
    for (QCheckBox* box : {chkbxMale, chkbxFemale})
        StoreOnLeave(box, QString::fromLatin1(Individual));
}

// ---- handlers --------------------------------------------------------------------------------

void TfmClientDetails::ChildFormCreate() {
    TChildForm::ChildFormCreate();
    // The push buttons are flat and paint over the screen's own background already.
    FillTitleList(cbxTitle, true);
    FillSuffixList(cbxSuffix, true);
}

void TfmClientDetails::ChildFormShow() {
    if (!FFormFile)
        return;
    ShowNameLayout();
    TChildForm::ChildFormShow(); // the name group shown, the agent and the client ID
    LoadPreviousName();
    LoadClientType();
    ebSurname_NIChange(); // once more, with everything loaded
}

void TfmClientDetails::ChildFormResize() {
    ArrangeTwoColumns(width(), {grpbxClientName_Individual, grpbxClientType, grpbxClientName_NI},
                      {grpbxPrevName, grpbxClientID, grpbxTaxAgent});
}

void TfmClientDetails::cbxTitleEnter() {
    FTypeAhead.clear();
}

bool TfmClientDetails::cbxTitleKeyPress(QComboBox* Combo, QKeyEvent* Event) {
    // Tab moves on and Escape cancels the screen; Alt and Ctrl keys are the window's shortcuts
    // (an Alt+P that has no button to press types no "p"); every other typed key is the list's.
    const int key = Event->key();
    if (Event->text().isEmpty() || isShortcutKey(Event) || key == Qt::Key_Tab ||
        key == Qt::Key_Backtab || key == Qt::Key_Escape)
        return false;
    for (QChar typed : Event->text())
        ComboTypeAhead(Combo, typed, FTypeAhead, 1);
    return true;
}

bool TfmClientDetails::cbxTitleListKeyPress(QComboBox* Combo, QKeyEvent* Event) {
    // The cursor and page keys move through the open list as usual; Escape closes it and keeps
    // the item chosen before.
    if (Event->text().isEmpty() || isShortcutKey(Event) || Event->key() == Qt::Key_Escape)
        return false;
    QAbstractItemView* list = Combo->view();
    const QChar first = Event->text().front();
    // Any other control key takes the item the list shows chosen, then closes the list.
    if (first.unicode() < 32 && first.unicode() != 8 && list->currentIndex().isValid())
        Combo->setCurrentIndex(list->currentIndex().row());
    for (QChar typed : Event->text())
        ComboTypeAhead(Combo, typed, FTypeAhead, 1);
    // While the list stays open it shows what the typing chose.
    list->setCurrentIndex(Combo->model()->index(Combo->currentIndex(), Combo->modelColumn()));
    return true;
}

void TfmClientDetails::CheckBoxClicked(const TControlDesign& Design, QAbstractButton* Box) {
    if (named(Design, "chkbxNameChanged"))
        chkbxNameChangedClick();
    else if (isSexBox(Design))
        chkbxMaleClick(Box);
    else
        TChildForm::CheckBoxClicked(Design, Box);
}

void TfmClientDetails::chkbxNameChangedClick() {
    FFormFile->SetFieldFlag(CUField::ChangeOfName, chkbxNameChanged->isChecked());
    LoadPreviousName();
    NotifyDataChanged();
}

void TfmClientDetails::chkbxMaleClick(QAbstractButton* Clicked) {
    // At most one sex is checked; nothing is stored before the box is left.
    if (Clicked->isChecked())
        (Clicked == chkbxMale ? chkbxFemale : chkbxMale)->setChecked(false);
}

void TfmClientDetails::ebSurname_NIChange() {
    if (!FFormFile)
        return;
    // The rules cut the text; whether it fits is measured here, in the header line's font.
    const QFontMetrics metrics(lblClientDetailSummary->font());
    const TCUFormRules::TFits fits = [&metrics](std::string_view Text) {
        return metrics.horizontalAdvance(FromFormText(Text)) <= SummaryWidth;
    };
    const auto text = [this](const char* Name) {
        return ToFormText(edit(Name)->text());
    };
    const std::string summary =
        FFormFile->IsIndividualClient()
            ? TCUFormRules::IndividualSummary(text("ebFirstName_I"), text("ebSurname_I"),
                                              text("ebTFN_I"), fits)
            : TCUFormRules::NonIndividualSummary(text("ebSurname_NI"), text("ebFirstname_NI"),
                                                 text("ebTFN_NI"), fits);
    lblClientDetailSummary->setText(FromFormText(summary));
    // Kept for the other screens' headers; not a change of the client's data.
    FFormFile->SetField(CUField::ClientSummary, summary);
}

// ---- loading ---------------------------------------------------------------------------------

void TfmClientDetails::ShowNameLayout() {
    const bool individual = FFormFile->IsIndividualClient();
    grpbxClientName_Individual->setVisible(individual);
    grpbxClientName_NI->setVisible(!individual);
}

void TfmClientDetails::LoadControl(const TControlDesign& Design, QWidget* Widget) {
    const QLatin1StringView group(Design.Group);
    const QLatin1StringView hidden(FFormFile->IsIndividualClient() ? NonIndividual : Individual);
    if (group == hidden || group == QLatin1StringView(PrevName))
        return; // the other layout stays empty; the previous name has rules of its own
    if (isSexBox(Design)) {
        LoadSex();
    } else if (Design.Kind == Kind::Combo) {
        // A title or suffix in any letter case selects its item; one the list lacks, none.
        auto* combo = static_cast<QComboBox*>(Widget);
        combo->setCurrentIndex(
            combo->findText(FromFormText(FFormFile->GetField(Design.Field)), Qt::MatchFixedString));
    } else {
        TChildForm::LoadControl(Design, Widget);
    }
}

void TfmClientDetails::LoadSex() {
    // Only the exact codes check a box: a lower-case "m" checks neither.
    const std::string& sex = FFormFile->GetField(CUField::Sex);
    chkbxMale->setChecked(sex == "M");
    chkbxFemale->setChecked(sex == "F");
}

void TfmClientDetails::LoadPreviousName() {
    const bool changed = FFormFile->IsFieldChecked(CUField::ChangeOfName);
    const bool individual = FFormFile->IsIndividualClient();
    chkbxNameChanged->setChecked(changed);
    for (QWidget* widget :
         {static_cast<QWidget*>(ebSurname_Change), static_cast<QWidget*>(ebBusinessName2_Change),
          static_cast<QWidget*>(lblSurname_Change)})
        widget->setEnabled(changed);
    ebBusinessName2_Change->setVisible(!individual);
    const QString caption = individual ? tr("Previous Surname") : tr("Previous Name");
    lblSurname_Change->setText(caption);
    ebSurname_Change->setAccessibleName(caption);
    ebSurname_Change->SetMaxLength(individual ? 30 : 38);
    // Erased last: a box the focus leaves on being disabled has stored its text by then.
    if (!TCUFormRules(*FFormFile).ErasePreviousNameUnlessChanged()) {
        ebSurname_Change->AssignText(QString());
        ebBusinessName2_Change->AssignText(QString());
        return;
    }
    ebSurname_Change->AssignText(FromFormText(FFormFile->GetField(CUField::PreviousName1)));
    ebBusinessName2_Change->AssignText(FromFormText(FFormFile->GetField(CUField::PreviousName2)));
}

void TfmClientDetails::LoadClientType() {
    ebClientType->AssignText(FFormFile->IsIndividualClient() ? tr("Individual")
                                                             : tr("Non Individual"));
}

// ---- storing ---------------------------------------------------------------------------------

void TfmClientDetails::StoreControl(const TControlDesign& Design, QWidget* Widget) {
    if (named(Design, "chkbxNameChanged"))
        return; // stored by its click alone
    if (isSexBox(Design)) {
        StoreSex();
        return;
    }
    ClearTrailingBox(QString::fromLatin1(Design.Name));
    TChildForm::StoreControl(Design, Widget);
}

void TfmClientDetails::StoreSex() {
    const char* sex = chkbxMale->isChecked() ? "M" : chkbxFemale->isChecked() ? "F" : "";
    FFormFile->SetField(CUField::Sex, sex);
}

void TfmClientDetails::ClearTrailingBox(const QString& Trailing) {
    for (const auto& [trailing, number] : TrailingBoxes)
        if (Trailing == QLatin1StringView(trailing) && edit(number)->text().isEmpty())
            edit(trailing)->AssignText(QString()); // the program's text, not the user's
}

/*
 * Builds the Validation screen and runs it: a group box holding a legend of the two lights, a
 * two-column result list with its own model and delegate, and two hints, with the lodgement status
 * below the box. Each showing clears the model, validates the form file and feeds each finding
 * through AddError, then sets the status line. Selecting a result sets the help context of its
 * navigation entry. Double click, Enter and Next hand that entry's screen index and the result's
 * tag to FRequestScreen. FErrorList is the shared store: the model appends into it and the
 * selection is read back from it by row.
 */
#include "workstation/Validation.h"

#include "controls/FormText.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/validation/ValidateClient.h"
#include "workstation/DisplayCommon.h"
#include "workstation/LightPictures.h"
#include "workstation/ScreenTable.h"
#include "workstation/ValidationResultDelegate.h"
#include "workstation/ValidationResultModel.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace {

// Anchor sets for FAnchors->Place. All stretches a control both ways, TopStretch only across, and
// BottomStretch across while it keeps to the bottom edge. BottomLeft keeps a fixed-size control at
// the bottom left.
constexpr int All = TAnchors::akLeft | TAnchors::akTop | TAnchors::akRight | TAnchors::akBottom;
constexpr int TopStretch = TAnchors::akLeft | TAnchors::akTop | TAnchors::akRight;
constexpr int BottomStretch = TAnchors::akLeft | TAnchors::akRight | TAnchors::akBottom;
constexpr int BottomLeft = TAnchors::akLeft | TAnchors::akBottom;
// The rectangle every control inside the group box is placed against, so it must match the size
// the box itself is given in the constructor.
constexpr QSize GroupDesign{661, 400};

const char* const FailedStatus = "Errors exist - this form cannot be lodged";

QLabel* addLabel(QWidget* Parent, const char* Name, const QString& Text) {
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1StringView(Name));
    return label;
}

QLabel* addPicture(QWidget* Parent, const char* Name, const QPixmap& Picture) {
    QLabel* label = addLabel(Parent, Name, QString());
    label->setPixmap(Picture);
    return label;
}

// A light of the legend, named for a screen reader, which cannot tell red from green; its
// description is what the list's rows with that light say.
QLabel* addLight(QWidget* Parent, const char* Name, const QString& Colour, bool StopsLodgement) {
    // The picture alone shows the colour, so the accessible name and description carry it for
    // assistive tools.
    QLabel* light =
        addPicture(Parent, Name, StopsLodgement ? RedLightPicture() : GreenLightPicture());
    light->setAccessibleName(Colour);
    light->setAccessibleDescription(TValidationResultModel::LightMeaning(StopsLodgement));
    return light;
}

} // namespace

// FModel is made in the initialiser list over FErrorList; that works only because FErrorList is
// declared before FModel, so the list already exists when the model takes its reference.
TfmValidation::TfmValidation(QWidget* Parent)
    : TChildForm(tr("Validation Errors"), 0, bbPrev | bbNext | bbClose, Parent),
      FModel(new TValidationResultModel(FErrorList, this)) {
    setObjectName(QStringLiteral("fmValidation"));
    grpbxValidation = AddGroupBox(QStringLiteral("grpbxValidation"), QString(),
                                  {6, 30, GroupDesign.width(), GroupDesign.height()}, All);
    // Done before createLegend adds its labels, so the only QLabel child findChild can return is
    // the one the group box came with.
    lblValidationHeader = grpbxValidation->findChild<QLabel*>();
    lblValidationHeader->setObjectName(QStringLiteral("lblValidationHeader"));
    // All three builders add to grpbxValidation, and createList also needs FModel, so they must
    // run after both exist.
    createLegend();
    createList();
    createHints();

    lblValidateStatus = addLabel(this, "lblValidateStatus", QString());
    lblValidateStatus->setAlignment(Qt::AlignCenter);
    lblValidateStatus->setFont(ArialPixels(16, true));
    // Placed against the form's DesignSize, not GroupDesign, just under the box (30 + 400 = 430,
    // status at 433).
    FAnchors->Place(lblValidateStatus, {6, 433, 661, 24}, DesignSize, BottomStretch);

    // The group box comes first, then Prev, Next and Close; the list inside the box carries its
    // own TabOrder of 0.
    grpbxValidation->setProperty("TabOrder", 0);
    btnPrev->setProperty("TabOrder", 1);
    btnNext->setProperty("TabOrder", 2);
    btnClose->setProperty("TabOrder", 3);
    // Next has a handler of its own, which the main window leaves in place.
    SetOwnClickHandler(btnNext, [this] { btnNextClick(); });
    // Runs last, once every control and handler is in place.
    FinishCreate();
}

TfmValidation::~TfmValidation() {
    // The list's delegate reads the header; take the model away before either goes.
    lstbxErrors->setModel(nullptr);
}

void TfmValidation::createLegend() {
    QLabel* found =
        addLabel(grpbxValidation, "lblErrorsFound",
                 tr("The following errors and/or warnings have been found on this form"));
    FAnchors->Place(found, {10, 32, 640, 16}, GroupDesign, TopStretch);
    imgRedLight = addLight(grpbxValidation, "imgRedLight", tr("Red light"), true);
    FAnchors->Place(imgRedLight, {10, 52, 16, 16}, GroupDesign);
    QLabel* red =
        addLabel(grpbxValidation, "lblRedLight",
                 tr("red lights signify ATO V Edits that MUST be corrected before lodgement."));
    FAnchors->Place(red, {32, 52, 618, 16}, GroupDesign, TopStretch);
    imgGreenLight = addLight(grpbxValidation, "imgGreenLight", tr("Green light"), false);
    FAnchors->Place(imgGreenLight, {10, 71, 16, 16}, GroupDesign);
    QLabel* green = addLabel(grpbxValidation, "lblGreenLight",
                             tr("green lights signify warnings and informational messages that "
                                "do not affect lodgement."));
    FAnchors->Place(green, {32, 71, 618, 16}, GroupDesign, TopStretch);
}

void TfmValidation::createList() {
    lstbxErrors = new TValidationResultList(grpbxValidation);
    lstbxErrors->setObjectName(QStringLiteral("lstbxErrors"));
    lstbxErrors->setAccessibleName(tr("Errors and warnings"));
    lstbxErrors->setProperty("TabOrder", 0);
    lstbxErrors->setFont(ArialPixels(13));
    QPalette pal = lstbxErrors->palette();
    // Setting Base to the Window colour makes the list look like the form behind it; the delegate
    // also fills unselected cells with the window brush.
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    pal.setColor(QPalette::WindowText, Qt::black);
    lstbxErrors->setPalette(pal);
    // The tree view is used as a flat table: it has no expand decorations and no expandable items.
    lstbxErrors->setRootIsDecorated(false);
    lstbxErrors->setItemsExpandable(false);
    // Row heights must not be uniform, so that each row asks the delegate's sizeHint for the
    // height of its own wrapped message.
    lstbxErrors->setUniformRowHeights(false);
    lstbxErrors->setAllColumnsShowFocus(true);
    lstbxErrors->setSelectionMode(QAbstractItemView::SingleSelection);
    lstbxErrors->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstbxErrors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // There is never a horizontal scroll bar because lstbxErrorsResize fits the message column to
    // the list's width instead.
    lstbxErrors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstbxErrors->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstbxErrors->setModel(FModel);
    // The delegate keeps the header to read the message column's width; this is why the destructor
    // detaches the model first.
    lstbxErrors->setItemDelegate(new TValidationResultDelegate(lstbxErrors->header(), lstbxErrors));

    QHeaderView* header = lstbxErrors->header();
    header->setFont(ArialPixels(13));
    header->setFixedHeight(20);
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // The sections are fixed and do not stretch, so only lstbxErrorsResize changes the message
    // width after these starting sizes.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(TValidationResultModel::CodeColumn, CodeSectionWidth);
    header->resizeSection(TValidationResultModel::MessageColumn, 516);
    FAnchors->Place(lstbxErrors, {10, 92, 641, 240}, GroupDesign, All);

    // A change of selection updates the help topic, and a double click makes the jump.
    connect(lstbxErrors->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { lstbxErrorsClick(); });
    connect(lstbxErrors, &QAbstractItemView::doubleClicked, this,
            [this] { lstbxErrorsDblClick(); });
    // Resizes can arrive on either the list or its viewport, so both are filtered; keys are
    // handled only for the list itself.
    lstbxErrors->installEventFilter(this);
    lstbxErrors->viewport()->installEventFilter(this);
}

void TfmValidation::createHints() {
    struct THint {
        const char* Picture;
        QStyle::StandardPixmap Icon;
        const char* Caption;
        const char* CaptionText;
        const char* Text;
        const char* TextName;
        int Top;
    };
    // Both hints share one layout: picture at x 10, bold caption at 32 and wrapped text at 124, on
    // the row given by Top. BottomLeft and BottomStretch keep them under the list when the box
    // grows.
    static constexpr THint hints[] = {
        {"imgNavigation", QStyle::SP_ArrowRight, "lblNavigation", "NAVIGATION",
         "To correct an error or warning, choose an item then click on Next or double click to go "
         "to the relevant worksheet.",
         "lblNavigationHint", 338},
        {"imgHelp", QStyle::SP_DialogHelpButton, "lblHelp", "HELP",
         "Select a V Edit then press F1 to get a detailed help file on how to correct the V Edit.",
         "lblHelpHint", 368},
    };
    for (const THint& hint : hints) {
        QLabel* picture =
            addPicture(grpbxValidation, hint.Picture, style()->standardIcon(hint.Icon).pixmap(16));
        FAnchors->Place(picture, {10, hint.Top, 16, 16}, GroupDesign, BottomLeft);
        QLabel* caption = addLabel(grpbxValidation, hint.Caption, tr(hint.CaptionText));
        caption->setFont(ArialPixels(13, true));
        FAnchors->Place(caption, {32, hint.Top, 90, 16}, GroupDesign, BottomLeft);
        QLabel* text = addLabel(grpbxValidation, hint.TextName, tr(hint.Text));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FAnchors->Place(text, {124, hint.Top, 527, 30}, GroupDesign, BottomStretch);
    }
}

// With no form file the list is left as it stands and no map is made.
void TfmValidation::ChildFormShow() {
    TChildForm::ChildFormShow();
    if (!FFormFile)
        return;
    // Each showing replaces the map, and unique_ptr frees the previous one. With no class set the
    // map is null, so SelectedDestination finds nothing: there is no jump and no help change.
    FNavigation = FNavigationClass ? FNavigationClass() : nullptr;
    ValidateForm();
    // Building the tag lines refreshes the fields derived from others; show the summary after.
    lblClientDetailSummary->setText(FromFormText(FFormFile->GetField(CUField::ClientSummary)));
}

void TfmValidation::ValidateForm() {
    // Cleared first so that a repeated showing does not stack results, and so that AddError's
    // duplicate check sees only this run.
    FModel->Clear();
    TValidateClientOptions options;
    options.StopAtFirstError = false; // every error and note is listed
    try {
        // Uses the overload that takes *FValidation when one is set, otherwise the one without it.
        const TValidateClientResult result = FValidation
                                                 ? ValidateClient(*FFormFile, *FValidation, options)
                                                 : ValidateClient(*FFormFile, options);
        for (const TValidationFinding& finding : result.Findings)
            AddError(finding.Code, finding.Message, finding.Tag);
        ShowStatus(result.Passed);
    } catch (const std::exception& e) {
        // A form that cannot even be read as tags cannot be lodged; say why in the list, with
        // the light of what stops lodgement.
        FModel->Append({}, e.what(), {}, true);
        ShowStatus(false);
    }
}

void TfmValidation::ShowStatus(bool Passed) {
    // A passing form shows no text, so the green colour is set on an empty label.
    lblValidateStatus->setText(Passed ? QString() : tr(FailedStatus));
    SetTextColour(lblValidateStatus, Passed ? Qt::green : Qt::red);
}

void TfmValidation::AddError(std::string_view Code, std::string_view Message,
                             std::string_view Tag) {
    // Each distinct message once, under the code and tag of its first report.
    if (FErrorList.HasMessage(Message))
        return;
    // The light comes from the code alone, through IsVErrorCode, and not from whether the whole
    // validation passed.
    FModel->Append(Code, Message, Tag, TValidationFinding::IsVErrorCode(Code));
}

const TValidationScreenErrorDetail* TfmValidation::SelectedError() const {
    const QModelIndexList rows = lstbxErrors->selectionModel()->selectedRows();
    // With single selection there is at most one selected row, and its row number is the index
    // into FErrorList because the model appends in list order.
    return rows.isEmpty() ? nullptr : FErrorList.Items(rows.front().row());
}

const TValidationNavigationDetail* TfmValidation::SelectedDestination() const {
    const TValidationScreenErrorDetail* error = SelectedError();
    if (!error || !FNavigation)
        return nullptr;
    // Find is not const because it may sort the map on first use, which is why FNavigation is held
    // as a non-const pointer.
    return FNavigation->Find(error->Code, error->Tag);
}

void TfmValidation::lstbxErrorsClick() {
    // The help of the selected result's edit; a result without an entry keeps the previous one.
    if (const TValidationNavigationDetail* entry = SelectedDestination())
        SetHelpContext(TValidationNavigationList::HelpContextOf(*entry));
}

void TfmValidation::lstbxErrorsDblClick() {
    const TValidationNavigationDetail* entry = SelectedDestination();
    if (entry && FRequestScreen)
        FRequestScreen(entry->ScreenIndex, SelectedError()->Tag);
}

void TfmValidation::btnNextClick() {
    // With no result selected, Next goes back to the first screen, where the work starts.
    if (!SelectedError()) {
        if (FRequestScreen)
            FRequestScreen(FirstScreen, {});
        return;
    }
    // With a result selected, Next behaves exactly like a double click, including doing nothing
    // when the map has no entry.
    lstbxErrorsDblClick();
}

void TfmValidation::lstbxErrorsResize() {
    // The description takes the list's width beside the code, less what the scroll bar covers.
    const QScrollBar* bar = lstbxErrors->verticalScrollBar();
    // isVisibleTo checks against the list rather than the screen, so the bar is judged correctly
    // before the form is shown.
    const int covered = bar->isVisibleTo(lstbxErrors) ? bar->width() : 0;
    // For example, a 641-pixel list with no scroll bar gives 641 − 90 − 3 = 548; a 17-pixel bar
    // takes that to 531.
    const int width = lstbxErrors->width() - CodeSectionWidth - 3 - covered;
    QHeaderView* header = lstbxErrors->header();
    // The early return ends the round when the width is unchanged. A relayout can show or hide the
    // scroll bar, which resizes the viewport and calls this again.
    if (header->sectionSize(TValidationResultModel::MessageColumn) == width)
        return;
    // qMax keeps a very narrow list from asking for a negative width.
    header->resizeSection(TValidationResultModel::MessageColumn, qMax(width, 0));
    lstbxErrors->doItemsLayout(); // the rows' wrapped heights follow the new width
}

bool TfmValidation::eventFilter(QObject* Watched, QEvent* Event) {
    // Resizes are not consumed; they still go on to the base filter below.
    if (Event->type() == QEvent::Resize &&
        (Watched == lstbxErrors || Watched == lstbxErrors->viewport()))
        lstbxErrorsResize();
    if (Watched == lstbxErrors && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lstbxErrorsDblClick();
            // Consumed so that Enter does nothing else in the view.
            return true;
        }
        // From no selection, Up and Down start at the first result.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && !SelectedError() &&
            FModel->rowCount() > 0) {
            // The key is consumed so the view does not also move on from row 0.
            lstbxErrors->setCurrentIndex(FModel->index(0, 0));
            return true;
        }
    }
    // Everything else, including the resizes handled above, goes on to the base class.
    return TChildForm::eventFilter(Watched, Event);
}

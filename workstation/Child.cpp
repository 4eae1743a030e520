#include "workstation/Child.h"

#include "base/Nesting.h"
#include "controls/ClickSwallower.h"
#include "controls/FocusReason.h"
#include "controls/FormText.h"
#include "controls/MemoText.h"
#include "workstation/CheckBoxAccessible.h"
#include "workstation/ComboBoxAccessible.h"
#include "workstation/DisplayCommon.h"
#include "workstation/MiscOptionsObject.h"
#include "workstation/TagBoxes.h"

#include "controls/DateEdit.h"
#include "controls/TaxEdit.h"
#include "engine/store/CU2004FormFileObject.h"

#include <algorithm>
#include <stdexcept>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

namespace {

constexpr int SummaryField = 76;
constexpr char DesignSizeProperty[] = "DesignSize";
constexpr char GroupProperty[] = "StoreGroup";
// Set while a box that stores on leave holds the focus.
constexpr char EnteredProperty[] = "StoreOnLeaveEntered";
// Set on a control (other than an edit box, which keeps its own) whose value arrived while the
// user was not in it, until it is stored.
constexpr char UntypedProperty[] = "UntypedChange";
constexpr auto Top = TAnchors::akTop;
constexpr auto Right = TAnchors::akRight;
constexpr auto Bottom = TAnchors::akBottom;

QToolButton* headerButton(QWidget* Parent, const QString& Name, QStyle::StandardPixmap Picture,
                          const QString& AccessibleName) {
    auto* button = new QToolButton(Parent);
    button->setObjectName(Name);
    button->setAutoRaise(true);
    // A speed button on the title bar takes no focus: F1 and the Help menu reach the same.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(Parent->style()->standardIcon(Picture));
    button->setAccessibleName(AccessibleName);
    return button;
}

} // namespace

TChildForm::TChildForm(const QString& Title, int HelpContext, int BottomButtons, QWidget* Parent)
    : QWidget(Parent), FAnchors(new TAnchors(this)), FHelpContext(HelpContext) {
    // Before any control of a screen is asked for its interface: a combo box is announced by
    // its caption, and a check box ticked by an assistive tool is clicked.
    TComboBoxAccessible::Install();
    TCheckBoxAccessible::Install();
    // A screen that takes the focus itself (its first control disabled) is announced by its title.
    setAccessibleName(Title);
    // The screen paints its whole area in the button-face colour (paintEvent).
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setFont(ArialPixels(13));
    resize(DesignSize);
    createHeader(Title);
    createBottomButtons(BottomButtons);
}

void TChildForm::createHeader(const QString& Title) {
    lblTitle = new QLabel(Title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFont(ArialPixels(19, true));
    FAnchors->Place(lblTitle, {0, 0, DesignSize.width(), 26}, DesignSize,
                    TAnchors::akLeft | Top | Right);

    lblTaxOrvex = new QLabel(QStringLiteral("Tax Orvex 2004 CU"), this);
    lblTaxOrvex->setObjectName(QStringLiteral("lblTaxOrvex"));
    lblClientDetailSummary = new QLabel(this);
    lblClientDetailSummary->setObjectName(QStringLiteral("lblClientDetailSummary"));
    const std::pair<QLabel*, QFont> lines[] = {
        {lblTaxOrvex, ArialPixels(11, true, true)},
        {lblClientDetailSummary, ArialPixels(9, false, false, QStringLiteral("Arial Narrow"))},
    };
    int top = 0;
    for (const auto& [label, font] : lines) {
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        SetTextColour(label, Qt::white);
        FAnchors->Place(label, {456, top, 160, 13}, DesignSize, Top | Right);
        top += 14;
    }

    btnHelp =
        headerButton(this, QStringLiteral("btnHelp"), QStyle::SP_DialogHelpButton, tr("Help"));
    FAnchors->Place(btnHelp, {618, 0, 25, 25}, DesignSize, Top | Right);
    btnAbout = headerButton(this, QStringLiteral("btnAbout"), QStyle::SP_MessageBoxInformation,
                            tr("About"));
    FAnchors->Place(btnAbout, {646, -1, 25, 25}, DesignSize, Top | Right);
}

void TChildForm::createBottomButtons(int BottomButtons) {
    struct TButtonDesign {
        TBottomButton Kind;
        QPushButton* TChildForm::*Field;
        const char* Name;
        const char* Caption;
        const char* Hint;
        QStyle::StandardPixmap Picture;
        int Left;
    };
    static constexpr TButtonDesign designs[] = {
        {bbPrev, &TChildForm::btnPrev, "btnPrev", "&Prev", "Goto the previous screen in the series",
         QStyle::SP_ArrowLeft, 430},
        {bbNext, &TChildForm::btnNext, "btnNext", "&Next", "Goto the next screen in the series",
         QStyle::SP_ArrowRight, 510},
        {bbClose, &TChildForm::btnClose, "btnClose", "Close", "", QStyle::SP_DialogCloseButton,
         590},
    };
    int tabOrder = 100; // after the screen's own groups; screens renumber as designed
    for (const TButtonDesign& design : designs) {
        if (!(BottomButtons & design.Kind))
            continue;
        auto* button = new QPushButton(style()->standardIcon(design.Picture),
                                       QString::fromLatin1(design.Caption), this);
        button->setObjectName(QString::fromLatin1(design.Name));
        button->setFlat(true);
        button->setToolTip(QString::fromLatin1(design.Hint));
        button->setFont(ArialPixels(13));
        if (design.Kind == bbNext)
            button->setLayoutDirection(Qt::RightToLeft); // picture right of the caption
        button->setProperty("TabOrder", tabOrder++);
        FAnchors->Place(button, {design.Left, 461, 75, 30}, DesignSize, Right | Bottom);
        this->*design.Field = button;
    }
}

QGroupBox* TChildForm::AddGroupBox(const QString& Name, const QString& Caption, QRect Design,
                                   int Anchors) {
    auto* box = new QGroupBox(this);
    box->setObjectName(Name);
    box->setAccessibleName(Caption);
    FAnchors->Place(box, Design, DesignSize, Anchors);
    box->setProperty(DesignSizeProperty, Design.size());
    auto* header = new QLabel(Caption, box);
    header->setObjectName(QStringLiteral("lbl") + Name.mid(5) + QStringLiteral("Header"));
    header->setAlignment(Qt::AlignCenter);
    header->setFont(ArialPixels(13));
    FAnchors->Place(header, {3, 10, Design.width() - 5, 17}, Design.size(),
                    TAnchors::akLeft | Top | Right);
    FGroupBoxes << box;
    FGroupHeaders << header;
    return box;
}

namespace {

// The direct children of Container that have a designed tab order, in that order.
QList<QWidget*> orderedChildren(QWidget* Container) {
    QList<QWidget*> ordered;
    for (QWidget* child : Container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property("TabOrder").isValid())
            ordered << child;
    std::stable_sort(ordered.begin(), ordered.end(), [](QWidget* a, QWidget* b) {
        return a->property("TabOrder").toInt() < b->property("TabOrder").toInt();
    });
    return ordered;
}

// The controls Tab visits inside Container, group boxes opened in their place.
void appendTabStops(QWidget* Container, QList<QWidget*>& Stops) {
    for (QWidget* child : orderedChildren(Container)) {
        if (orderedChildren(child).isEmpty()) {
            if (child->focusPolicy() & Qt::TabFocus) // an empty group box is no stop
                Stops << child;
        } else {
            appendTabStops(child, Stops);
        }
    }
}

} // namespace

// The toolkit's chain links single widgets: ordering a group box moves it alone and leaves its
// controls where they were made. So the controls themselves are chained end to end, and the
// buttons, made before them, come after the last group's last control as designed.
void TChildForm::ApplyTabOrder(QWidget* Container) {
    QList<QWidget*> stops;
    appendTabStops(Container, stops);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void TChildForm::FinishCreate() {
    {
        const TNesting change(FProgramChanges);
        ChildFormCreate();
    }
    ApplyTabOrder(this);
    LinkCaptions();
    WatchUntypedChanges();
}

void TChildForm::ChildFormCreate() {
    StyleTitleBar(lblTitle);
    for (QLabel* header : FGroupHeaders)
        StyleGroupHeader(header);
    for (QGroupBox* box : FGroupBoxes)
        StyleGroupBox(box);
}

void TChildForm::ChildFormShow() {
    if (!FFormFile)
        return;
    lblClientDetailSummary->setText(FromFormText(FFormFile->GetField(SummaryField)));
    LoadControls();
}

// ---- controls from a design table ----------------------------------------------------------

namespace {

TCustomNumEdit* makeEdit(const TControlDesign& Design, QWidget* Parent) {
    TCustomNumEdit* edit = Design.Kind == TControlKind::Date
                               ? static_cast<TCustomNumEdit*>(new TDateEdit(Parent))
                               : new TTaxEdit(Parent);
    if (Design.Kind == TControlKind::Edit) {
        edit->SetNumericType(Design.NumericType);
        TCustomNumEdit::SetDataTypeInFull(*edit, Design.DataType);
    }
    if (Design.MaxLength > 0)
        edit->SetMaxLength(Design.MaxLength);
    return edit;
}

} // namespace

QWidget* TChildForm::createControl(const TControlDesign& Design, QGroupBox* Group) {
    const QString caption = QString::fromLatin1(Design.Caption ? Design.Caption : "");
    switch (Design.Kind) {
    case TControlKind::Label:
        return new QLabel(caption, Group);
    case TControlKind::Edit:
    case TControlKind::Date: {
        TCustomNumEdit* edit = makeEdit(Design, Group);
        connect(edit, &TCustomNumEdit::exited, this,
                [this, edit, group = Group->objectName()] { BoxLeft(edit, group); });
        return edit;
    }
    case TControlKind::Memo: {
        auto* memo = new QPlainTextEdit(Group);
        memo->setTabChangesFocus(true); // Tab leaves the memo, as in every other box
        StoreOnLeave(memo, Group->objectName());
        return memo;
    }
    case TControlKind::Check: {
        auto* check = new QCheckBox(caption, Group);
        // Only the user's click stores; a state set while loading does not.
        connect(check, &QCheckBox::clicked, this,
                [this, &Design, check] { RunCheckBoxClicked(Design, check); });
        return check;
    }
    case TControlKind::Combo: {
        auto* combo = new QComboBox(Group);
        StoreOnLeave(combo, Group->objectName());
        return combo;
    }
    }
    return nullptr;
}

void TChildForm::StoreOnLeave(QWidget* Widget, const QString& Group) {
    Widget->setProperty(GroupProperty, Group);
    Widget->installEventFilter(this);
}

bool TChildForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::FocusIn) {
        // From now on the value is the user's own, stored when the box is left.
        Watched->setProperty(EnteredProperty, true);
        Watched->setProperty(UntypedProperty, QVariant());
    }
    if (Event->type() == QEvent::FocusOut) {
        // Leaving for another window, a popup or the menu is no leave of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
        const bool windowChange = IsWindowChange(reason);
        // A box that never saw the focus arrive (a box that refused its leave took it straight
        // back) was never entered, so there is nothing of it to store.
        const bool entered = Watched->property(EnteredProperty).toBool();
        const QVariant group = Watched->property(GroupProperty);
        if (!windowChange) {
            Watched->setProperty(EnteredProperty, false);
            const QPointer<QWidget> goingTo = QApplication::focusWidget();
            if (entered && group.isValid())
                BoxLeft(static_cast<QWidget*>(Watched), group.toString());
            // A box refusing its untyped text took the focus from where a click was taking it:
            // the click does nothing there, as with a box that refuses its own.
            if (reason == Qt::MouseFocusReason && QApplication::focusWidget() != goingTo)
                new TClickSwallower(Watched);
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TChildForm::CreateControls(std::span<const TControlDesign> Designs) {
    for (const TControlDesign& design : Designs) {
        auto* group = findChild<QGroupBox*>(QString::fromLatin1(design.Group));
        if (!group)
            throw std::logic_error(std::string("No group box ") + design.Group + " for " +
                                   design.Name);
        QWidget* widget = createControl(design, group);
        widget->setObjectName(QString::fromLatin1(design.Name));
        if (design.Caption)
            widget->setAccessibleName(QString::fromLatin1(design.Caption));
        if (design.TabOrder >= 0)
            widget->setProperty("TabOrder", design.TabOrder);
        else
            widget->setFocusPolicy(Qt::NoFocus);
        FAnchors->Place(widget, design.Place, group->property(DesignSizeProperty).toSize(),
                        design.Anchors);
        FControls.push_back({&design, widget});
    }
}

QWidget* TChildForm::Control(const QString& Name) const {
    for (const TPlacedControl& control : FControls)
        if (control.Widget->objectName() == Name)
            return control.Widget;
    return nullptr;
}

void TChildForm::LoadControls() {
    if (!FFormFile)
        return;
    for (const TPlacedControl& control : FControls)
        if (control.Design->Field >= 0)
            LoadControl(*control.Design, control.Widget);
}

void TChildForm::LoadControl(const TControlDesign& Design, QWidget* Widget) {
    const std::string& value = FFormFile->GetField(Design.Field);
    switch (Design.Kind) {
    case TControlKind::Label:
        static_cast<QLabel*>(Widget)->setText(FromFormText(value));
        break;
    case TControlKind::Edit:
    case TControlKind::Date:
        static_cast<TCustomNumEdit*>(Widget)->AssignText(FromFormText(value));
        break;
    case TControlKind::Memo:
        static_cast<QPlainTextEdit*>(Widget)->setPlainText(
            MemoLines(FromFormText(value)).join(u'\n'));
        break;
    case TControlKind::Check:
        static_cast<QCheckBox*>(Widget)->setChecked(FFormFile->IsFieldChecked(Design.Field));
        break;
    case TControlKind::Combo: {
        auto* combo = static_cast<QComboBox*>(Widget);
        combo->setCurrentIndex(combo->findText(FromFormText(value)));
        break;
    }
    }
}

void TChildForm::StoreControl(const TControlDesign& Design, QWidget* Widget) {
    switch (Design.Kind) {
    case TControlKind::Label:
        return; // shows a value, never changes it
    case TControlKind::Edit:
    case TControlKind::Date:
        FFormFile->SetField(Design.Field, ToFormText(static_cast<TCustomNumEdit*>(Widget)->text()));
        return;
    case TControlKind::Memo:
        FFormFile->SetField(
            Design.Field,
            ToFormText(MemoText(MemoLines(static_cast<QPlainTextEdit*>(Widget)->toPlainText()))));
        return;
    case TControlKind::Check:
        FFormFile->SetFieldFlag(Design.Field, static_cast<QCheckBox*>(Widget)->isChecked());
        return;
    case TControlKind::Combo:
        FFormFile->SetField(Design.Field,
                            ToFormText(static_cast<QComboBox*>(Widget)->currentText()));
        return;
    }
}

void TChildForm::CheckBoxClicked(const TControlDesign& Design, QAbstractButton* /*Box*/) {
    StoreGroup(QString::fromLatin1(Design.Group));
}

void TChildForm::RunCheckBoxClicked(const TControlDesign& Design, QAbstractButton* Box) {
    {
        const TNesting change(FProgramChanges);
        CheckBoxClicked(Design, Box);
    }
    // A box whose group is stored when it is left, clicked while the user was elsewhere (an
    // assistive tool's "Toggle"), is never left: it is stored with the untyped changes.
    if (Box->property(GroupProperty).isValid())
        NoteUntypedChange(Box);
}

void TChildForm::StoreGroup(const QString& Group) {
    if (!FFormFile)
        return;
    const TNesting change(FProgramChanges);
    for (const TPlacedControl& control : FControls) {
        if (control.Design->Field < 0 || QLatin1StringView(control.Design->Group) != Group)
            continue;
        // Untyped text is stored only once it has passed its box's checks.
        if (const auto* box = qobject_cast<TCustomNumEdit*>(control.Widget);
            box && box->HasUntypedText())
            continue;
        control.Widget->setProperty(UntypedProperty, QVariant());
        StoreControl(*control.Design, control.Widget);
    }
    NotifyDataChanged();
}

void TChildForm::BoxLeft(QWidget* Box, const QString& Group) {
    StoreGroup(Group);
    // A leave for a place outside the screen (the navigator, a menu, a button of the main window)
    // is a route, whose gate stores the untyped changes itself; so is a leave the screen made.
    const QWidget* now = QApplication::focusWidget();
    if (FProgramChanges == 0 && now && now != Box && isAncestorOf(now))
        StoreUntypedChanges();
}

// ---- values that arrive without typing -----------------------------------------------------

void TChildForm::WatchUntypedChanges() {
    for (const TPlacedControl& control : FControls) {
        if (control.Design->Field < 0)
            continue;
        QWidget* widget = control.Widget;
        const auto note = [this, widget] {
            NoteUntypedChange(widget);
        };
        switch (control.Design->Kind) {
        case TControlKind::Combo: {
            auto* combo = static_cast<QComboBox*>(widget);
            connect(combo, &QComboBox::currentIndexChanged, this, note);
            connect(combo, &QComboBox::editTextChanged, this, note);
            break;
        }
        case TControlKind::Memo:
            connect(static_cast<QPlainTextEdit*>(widget), &QPlainTextEdit::textChanged, this, note);
            break;
        default:
            // An edit box keeps track of its own untyped text; a check box changes by clicks
            // alone (its accessible "Toggle" clicks it too).
            break;
        }
    }
}

void TChildForm::NoteUntypedChange(QWidget* Widget) {
    if (FProgramChanges == 0 && !Widget->property(EnteredProperty).toBool())
        Widget->setProperty(UntypedProperty, true);
}

bool TChildForm::HasUntypedChange(const TPlacedControl& Control) const {
    if (Control.Design->Field < 0)
        return false;
    if (const auto* box = qobject_cast<const TCustomNumEdit*>(Control.Widget))
        return box->HasUntypedText();
    return Control.Widget->property(UntypedProperty).toBool();
}

bool TChildForm::StoreUntypedChanges() {
    if (!FFormFile)
        return true;
    for (const TPlacedControl& control : FControls) {
        if (!HasUntypedChange(control))
            continue;
        QWidget* widget = control.Widget;
        if (!widget->isEnabled() || !widget->isVisibleTo(this)) {
            // Nobody could have typed it.
            const TNesting change(FProgramChanges);
            widget->setProperty(UntypedProperty, QVariant());
            LoadControl(*control.Design, widget);
            continue;
        }
        if (auto* box = qobject_cast<TCustomNumEdit*>(widget); box && !box->LeaveUntyped())
            return false;
        StoreGroup(QString::fromLatin1(control.Design->Group));
    }
    return true;
}

void TChildForm::LinkCaptions() {
    for (const TPlacedControl& label : FControls) {
        if (label.Design->Kind != TControlKind::Label || !label.Design->Caption)
            continue;
        for (const TPlacedControl& control : FControls) {
            const TControlDesign& design = *control.Design;
            const bool labelled =
                design.Kind != TControlKind::Label && design.TabOrder >= 0 && design.Caption &&
                QLatin1StringView(design.Group) == QLatin1StringView(label.Design->Group) &&
                QLatin1StringView(design.Caption) == QLatin1StringView(label.Design->Caption);
            if (labelled) {
                static_cast<QLabel*>(label.Widget)->setBuddy(control.Widget);
                break;
            }
        }
    }
}

bool TChildForm::HasOwnClickHandler(const QObject* Button) {
    return Button->property(OwnClickHandlerProperty).toBool();
}

void TChildForm::Attach(const TScreenContext& Context) {
    FFormFile = Context.FormFile;
    FValidation = Context.Validation;
    FOnDataChanged = Context.OnDataChanged;
    FRequestScreen = Context.RequestScreen;
    FNavigationClass = Context.NavigationClass;
}

bool TChildForm::FocusBoxOfTag(std::string_view Tag) {
    const auto designOf = [](const TPlacedControl& Control) -> const TControlDesign& {
        return *Control.Design;
    };
    for (const TPlacedControl* control :
         BoxesOfTag(Tag, std::span<const TPlacedControl>(FControls), designOf)) {
        QWidget* box = control->Widget;
        if (box->isVisibleTo(this) && box->isEnabled() && box->focusPolicy() != Qt::NoFocus) {
            box->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void TChildForm::paintEvent(QPaintEvent* Event) {
    QPainter painter(this);
    painter.fillRect(Event->rect(), palette().color(QPalette::Window));
}

void TChildForm::NotifyDataChanged() {
    if (FOnDataChanged)
        FOnDataChanged(this);
}

void TChildForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (Event->spontaneous())
        return;
    const TNesting change(FProgramChanges);
    ChildFormShow();
}

void TChildForm::resizeEvent(QResizeEvent* Event) {
    // The anchors have already placed the children (they watch the resize).
    QWidget::resizeEvent(Event);
    ChildFormResize();
}

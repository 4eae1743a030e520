#include "controls/CustomNumEdit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "controls/DisplayFormats.h"
#include "controls/FocusReason.h"
#include "controls/FormText.h"
#include "controls/NumEditSettings.h"
#include "controls/ShortDate.h"
#include "controls/TaxEditMessages.h"
#include "controls/ValidChars.h"
#include "engine/validation/IdentifierChecks.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

using TKind = TCustomNumEdit::TNumericType;

// Characters 0 to 26 (Backspace, Tab, Enter and the control-letter combinations) are never
// filtered.
constexpr char16_t LastControlChar = 26;
// Fixed notation never shows more significant digits than this.
constexpr int MaxPrecision = 18;

const QString MandatoryMessage = QStringLiteral("This field is mandatory and MUST be completed");
const QString InvalidCharsMessage = QStringLiteral("Result contains invalid characters");

// An identifier kind: its check on leaving, its message and its display form.
struct TIdentifierKind {
    TKind Kind;
    bool (*Check)(std::string_view);
    const char* Message;
    std::string (*Format)(std::string_view);
};

constexpr std::array<TIdentifierKind, 6> IdentifierKinds = {{
    {TCustomNumEdit::ntTFN, IsValidTFN, "Invalid Tax File Number (TFN)", FormatTFN},
    {TCustomNumEdit::ntABN, IsAcceptableABN, "Invalid Australian Business Number (ABN)", FormatABN},
    {TCustomNumEdit::ntACN, IsValidACN, "Invalid ACN/ARBN", FormatACN},
    {TCustomNumEdit::ntSFN, IsValidSFN, "Invalid SFN", FormatSFN},
    {TCustomNumEdit::ntDIN, IsValidDIN, "Invalid Document Indentification Number (DIN)", FormatDIN},
    {TCustomNumEdit::ntEGN, IsValidEGN, "Invalid Employer group number", FormatEGN},
}};

const TIdentifierKind* identifierKind(TKind Kind) {
    const auto found = std::find_if(IdentifierKinds.begin(), IdentifierKinds.end(),
                                    [Kind](const TIdentifierKind& k) { return k.Kind == Kind; });
    return found == IdentifierKinds.end() ? nullptr : &*found;
}

bool isOneOf(TKind Kind, std::initializer_list<TKind> Kinds) {
    return std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end();
}

// Kinds whose typed hyphens, full stops and decimals are policed as they are typed.
bool filtersNumberKeys(TKind Kind) {
    using E = TCustomNumEdit;
    return isOneOf(Kind, {E::ntCurrency, E::ntCurrencyCnt, E::ntNumeric, E::ntCPI});
}

// Kinds whose display form is stripped for editing.
bool stripsOnEntry(TKind Kind) {
    using E = TCustomNumEdit;
    return isOneOf(Kind, {E::ntCurrency, E::ntCurrencyCnt, E::ntPercentage, E::ntTFN, E::ntABN,
                          E::ntACN, E::ntSFN, E::ntDIN, E::ntEGN});
}

// Kinds whose numeric value is read from the text.
bool parsesValue(TKind Kind) {
    using E = TCustomNumEdit;
    return isOneOf(Kind, {E::ntCurrency, E::ntCurrencyCnt, E::ntPercentage, E::ntNumeric, E::ntCPI,
                          E::ntDec2});
}

// Kinds whose value is rounded to their decimals before display.
bool roundsValue(TKind Kind) {
    using E = TCustomNumEdit;
    return isOneOf(Kind, {E::ntCurrency, E::ntCurrencyCnt, E::ntPercentage, E::ntCPI, E::ntDec2});
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The characters of Text that are digits, the decimal separator or (when WithHyphen) hyphens.
QString keepNumberChars(const QString& Text, bool WithHyphen) {
    QString kept;
    for (const QChar c : Text)
        if (isDigit(c) || c == QChar::fromLatin1(TCustomNumEdit::DecimalSeparator) ||
            (WithHyphen && c == u'-'))
            kept += c;
    return kept;
}

// An item of QLineEdit's standard menu: named in newer Qt versions, known by its text
// (translated as QLineEdit translates it) in older ones.
QAction* standardItem(const QMenu* Menu, QStringView Name, const QString& Text) {
    for (QAction* action : Menu->actions())
        if (action->objectName() == Name || action->text().startsWith(Text))
            return action;
    return nullptr;
}

QAction* pasteAction(const QMenu* Menu) {
    return standardItem(Menu, u"edit-paste", QLineEdit::tr("&Paste"));
}

// Leaves only Copy and Select All: every other item (Undo, Redo, Cut, Paste, Delete, the
// control-character inserts) changes the text without a key.
void keepReadingItems(QMenu* Menu) {
    QAction* copy = standardItem(Menu, u"edit-copy", QLineEdit::tr("&Copy"));
    QAction* selectAll = standardItem(Menu, u"select-all", QLineEdit::tr("Select All"));
    for (QAction* action : Menu->actions())
        if (action != copy && action != selectAll)
            Menu->removeAction(action);
    if (copy && selectAll)
        Menu->insertSeparator(selectAll);
}

// Eats what is left of the mouse click that tried to move the focus out of a box that refused.
// The toolkit gives the focus before it delivers the press, so without it the control the focus
// never reached would still be pressed (and, behind a modal message that took the release, stay
// drawn pressed). Presses, the double click and the context menu request are taken at the
// window as well, where the toolkit would otherwise try to move the focus again. It eats only
// until the next turn of the event loop: a later click is the user's next one.
class TClickSwallower : public QObject {
public:
    explicit TClickSwallower(QObject* Parent) : QObject(Parent) {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        const QEvent::Type type = Event->type();
        const bool click = type == QEvent::MouseButtonPress ||
                           type == QEvent::MouseButtonDblClick || type == QEvent::ContextMenu;
        if (!click || !(Watched->isWidgetType() || Watched->isWindowType()))
            return false;
        Event->accept();
        return true;
    }
};

QString printed(const char* Format, int Digits, double Value) {
    std::array<char, 512> buffer{};
    std::snprintf(buffer.data(), buffer.size(), Format, Digits, Value);
    return QString::fromLatin1(buffer.data());
}

// Value with Digits decimals, first cut to Precision significant digits; scientific when the
// whole part has more digits than that.
QString fixedText(double Value, int Precision, int Digits) {
    if (Precision <= 0 || Precision > MaxPrecision)
        Precision = MaxPrecision;
    const double rounded = printed("%.*e", Precision - 1, Value).toDouble();
    const double magnitude = std::fabs(rounded);
    const int wholeDigits =
        magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    if (wholeDigits > Precision)
        return printed("%.*E", Precision - 1, rounded);
    return printed("%.*f", Digits, rounded);
}

// The general number format of the range message.
QString generalText(double Value) {
    return printed("%.*g", 15, Value);
}

std::optional<double> parseNumber(const QString& Text) {
    const std::string s = Text.toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

} // namespace

TCustomNumEdit::TCustomNumEdit(QWidget* Parent) : QLineEdit(Parent) {
    setFont(QFont(QStringLiteral("Arial"), 10));
}

void TCustomNumEdit::SetAlignment(TEditAlignment Value) {
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    update();
}

void TCustomNumEdit::SetDecimals(ushort Value) {
    if (Value == FDecimals)
        return;
    FDecimals = Value;
    FormatDisplay();
}

void TCustomNumEdit::SetMinDate(double Value) {
    if (Value == FMinDate)
        return;
    FMinDate = Value;
    if (FDateValue < FMinDate)
        FDateValue = FMinDate;
}

void TCustomNumEdit::SetMaxDate(double Value) {
    if (Value == FMaxDate)
        return;
    FMaxDate = Value;
    if (FDateValue > FMaxDate)
        FDateValue = FMaxDate;
}

void TCustomNumEdit::SetNumericType(TNumericType Value) {
    if (Value == FNumericType)
        return;
    FNumericType = Value;
    const TNumEditSettings& s = KindSettings(Value);
    ApplySettings(s.Decimals, s.Alignment, s.MaxLength, s.ValidCharsText());
}

void TCustomNumEdit::SetATODataType(TATODataType Value) {
    if (Value == FATODataType)
        return;
    FATODataType = Value;
    const TNumEditSettings& s = DataTypeSettings(Value);
    ApplySettings(s.Decimals, s.Alignment, s.MaxLength, s.ValidCharsText());
}

void TCustomNumEdit::ApplySettings(std::optional<ushort> Decimals,
                                   std::optional<TEditAlignment> Alignment,
                                   std::optional<int> MaxLength,
                                   const std::optional<QString>& ValidChars) {
    if (Decimals)
        SetDecimals(*Decimals);
    // Stored without a repaint: the box repaints when it next loses the focus.
    if (Alignment)
        FAlignment = *Alignment;
    if (MaxLength)
        SetMaxLength(*MaxLength);
    if (ValidChars)
        SetValidChars(*ValidChars);
}

void TCustomNumEdit::ForceNumericType(TNumericType Value) {
    FNumericType = ntCPI;
    SetNumericType(Value);
}

double TCustomNumEdit::NumValue() {
    return ReadNumValue().value_or(FNumValue);
}

void TCustomNumEdit::SetNumValue(double Value) {
    FNumValue = Value;
    FormatDisplay();
}

void TCustomNumEdit::SetValidate(bool Value) {
    if (Value == FValidate)
        return;
    FValidate = Value;
    if (FValidate && (FNumValue < FMinVal || FNumValue > FMaxVal))
        FormatDisplay();
}

void TCustomNumEdit::SetValidChars(const QString& Value) {
    FValidChars = Value.left(static_cast<qsizetype>(MaxValidCharsLength));
    const TValidCharsResult parsed = ParseValidChars(ToFormText(FValidChars));
    FValidSet = parsed.Set;
    if (!parsed.Ok)
        TaxEditMessage(this, QStringLiteral("Bad ValidChars property ") + FValidChars +
                                 QStringLiteral(" !"));
}

void TCustomNumEdit::SetMaxLength(int Value) {
    // Kept away from QLineEdit::setMaxLength, which would also cut the text the program sets (a
    // currency box showing 1234.5 for 1234.50, a long name stored cut): the limit is enforced
    // where the user's input arrives instead.
    FMaxLength = Value;
}

// Reading the value --------------------------------------------------------------------------

std::optional<double> TCustomNumEdit::ReadNumValue() {
    if (!parsesValue(FNumericType))
        return FNumValue;
    if (text().indexOf(u'-', 1) >= 0)
        setText(QStringLiteral("-") + keepNumberChars(text(), false));
    const QString s = keepNumberChars(text(), true);
    if (s == u"0" || s == u"0.00" || s == u"000.00" || s == u"0.000") {
        FNumValue = TypedZero;
    } else if (s.isEmpty() || s == u"-") {
        FNumValue = 0;
    } else if (const std::optional<double> value = parseNumber(s)) {
        FNumValue = *value;
    } else {
        ShowMessage(QStringLiteral("'%1' is not a valid number").arg(s));
        return std::nullopt;
    }
    return FNumValue;
}

bool TCustomNumEdit::ValidateEntry(double /*Value*/) {
    const QString trimmed = text().trimmed();
    QString message;
    if (FMandatory && trimmed.isEmpty()) {
        message = MandatoryMessage;
    } else if (FValidate && !trimmed.isEmpty()) {
        const std::optional<double> v = ReadNumValue();
        if (!v)
            return false;
        if ((*v < FMinVal || *v > FMaxVal) && *v != TypedZero)
            message = QStringLiteral("Value must be between %1 and %2")
                          .arg(generalText(FMinVal), generalText(FMaxVal));
    } else if (!trimmed.isEmpty() && FValidSet.any()) {
        if (!AllCharsValid(text(), FNumericType == ntPercentage ? '%' : 0))
            message = InvalidCharsMessage;
    }
    if (message.isEmpty())
        return true;
    ShowMessage(message);
    SetAlignment(FSavedAlignment);
    return false;
}

bool TCustomNumEdit::AllCharsValid(const QString& Text, char Extra) const {
    return std::all_of(Text.begin(), Text.end(), [&](QChar c) {
        if (Extra != 0 && c == QChar::fromLatin1(Extra))
            return true;
        const std::optional<unsigned char> b = ToFormChar(c);
        return b && FValidSet.test(*b);
    });
}

// Display -------------------------------------------------------------------------------------

void TCustomNumEdit::RoundForDisplay() {
    if (!roundsValue(FNumericType) || FDecimals == 0)
        return;
    const double v = FNumValue;
    const auto whole = static_cast<std::int64_t>(v);
    double fraction = v - static_cast<double>(whole);
    if (FUseRounding) {
        // nearbyint in the default rounding mode takes halves to the even neighbour.
        const double scale = Power(10, FDecimals);
        fraction = std::nearbyint(fraction * scale) / scale;
    } else {
        fraction = 0;
    }
    if (v > 0.005)
        FNumValue = static_cast<double>(whole) + fraction;
}

QString TCustomNumEdit::NumberText() const {
    const double v = FNumValue;
    const double magnitude = std::fabs(v);
    const bool blank = magnitude <= 0.001;
    switch (FNumericType) {
    case ntCurrency:
        return blank ? QString() : printed("%.*f", 0, v);
    case ntCurrencyCnt:
        return blank ? QString() : printed("%.*f", 2, v);
    case ntPercentage:
        if (magnitude == TypedZero)
            return fixedText(0, FMaxLength, FDecimals) + u'%';
        return blank ? QString() : printed("%.*f", 2, v) + u'%';
    default:
        return blank ? QString() : fixedText(v, FMaxLength, FDecimals);
    }
}

void TCustomNumEdit::FormatDisplay() {
    RoundForDisplay();
    switch (FNumericType) {
    case ntNone:
    case ntSpecial:
    case ntPhone:
    case ntPCode:
        return;
    case ntDate:
        if (FEnteredDate > NoDate)
            setText(ShortDateText(DateTimeToDate(FEnteredDate)));
        else
            clear();
        return;
    default:
        break;
    }
    if (const TIdentifierKind* id = identifierKind(FNumericType)) {
        setText(FromFormText(id->Format(ToFormText(text()))));
        return;
    }
    setText(NumberText());
}

void TCustomNumEdit::StripFormatting() {
    if (FNumericType != ntNone)
        setText(keepNumberChars(text(), true));
}

void TCustomNumEdit::AssignText(const QString& Value) {
    setText(Value);
    const bool reads =
        isOneOf(FNumericType, {ntCurrency, ntCurrencyCnt, ntPercentage, ntNumeric, ntCPI});
    if (reads && ReadNumValue())
        FormatDisplay();
}

// Typing --------------------------------------------------------------------------------------

void TCustomNumEdit::keyPressEvent(QKeyEvent* Event) {
    if (Event->matches(QKeySequence::Paste)) {
        if (!FTypedOnly)
            PasteFitting(QClipboard::Clipboard);
        Event->accept();
        return;
    }
    const QString typed = Event->text();
    const bool shortcut =
        Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Escape is the window's key (it cancels a dialog), never a character of the text.
    const bool escape = Event->key() == Qt::Key_Escape;
    if (typed.isEmpty() || shortcut || escape || typed[0].unicode() <= LastControlChar) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    QString inserted = typed;
    if (typed.size() == 1) {
        const std::optional<QChar> c = FilteredChar(typed[0]);
        if (!c) {
            Event->accept();
            return;
        }
        inserted = *c;
    }
    // A full box takes no more keys, silently, as the toolkit's edit box does.
    inserted = FittingPart(inserted, selectedText().size());
    if (inserted.isEmpty()) {
        Event->accept();
        return;
    }
    PassKey(Event, inserted);
}

// Hands the key on to QLineEdit with Text in place of the typed text.
void TCustomNumEdit::PassKey(QKeyEvent* Event, const QString& Text) {
    if (Text == Event->text()) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    QKeyEvent changed(Event->type(), Event->key(), Event->modifiers(), Text, Event->isAutoRepeat(),
                      static_cast<ushort>(Event->count()));
    QLineEdit::keyPressEvent(&changed);
    Event->setAccepted(changed.isAccepted());
}

QString TCustomNumEdit::FittingPart(const QString& Text, qsizetype Replaced) const {
    if (FMaxLength <= 0)
        return Text;
    // A text the program made longer than the limit leaves no room at all.
    const qsizetype kept = text().size() - Replaced;
    return Text.left(std::max<qsizetype>(0, FMaxLength - kept));
}

void TCustomNumEdit::PasteFitting(QClipboard::Mode Mode) {
    if (isReadOnly())
        return;
    const QString fitting =
        FittingPart(QGuiApplication::clipboard()->text(Mode), selectedText().size());
    // Nothing that fits leaves the selection alone rather than deleting it.
    if (!fitting.isEmpty())
        insert(fitting);
}

void TCustomNumEdit::inputMethodEvent(QInputMethodEvent* Event) {
    if (FTypedOnly) {
        // Text being composed is not shown: the toolkit would delete the selected text for it,
        // a change no key filter sees. Committed text is typed.
        TypeKeys(Event->commitString());
        Event->accept();
        return;
    }
    // Composed text replaces the selection and any range the input method names.
    const QString committed = Event->commitString();
    const QString fitting =
        FittingPart(committed, selectedText().size() + Event->replacementLength());
    if (fitting == committed) {
        QLineEdit::inputMethodEvent(Event);
        return;
    }
    QInputMethodEvent cut(Event->preeditString(), Event->attributes());
    cut.setCommitString(fitting, Event->replacementStart(), Event->replacementLength());
    QLineEdit::inputMethodEvent(&cut);
    Event->setAccepted(cut.isAccepted());
}

void TCustomNumEdit::TypeKeys(const QString& Text) {
    // Sent rather than handled here, so that an event filter on the box (the state boxes' key
    // filter) takes each character as it takes a typed one.
    const QPointer<TCustomNumEdit> self(this);
    for (const char32_t c : Text.toUcs4()) {
        QKeyEvent press(QEvent::KeyPress, static_cast<int>(QChar::toUpper(c)), Qt::NoModifier,
                        QString::fromUcs4(&c, 1));
        QCoreApplication::sendEvent(this, &press);
        if (!self)
            return;
    }
}

void TCustomNumEdit::dragEnterEvent(QDragEnterEvent* Event) {
    // Refused as it arrives, the drag shows that it cannot be let go here, and the toolkit sends
    // its moves and its drop only to a widget that took the enter.
    if (FTypedOnly) {
        Event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(Event);
}

void TCustomNumEdit::dropEvent(QDropEvent* Event) {
    const QMimeData* data = Event->mimeData();
    // Text moved inside the box leaves its old place, so the length does not grow.
    const bool moved = Event->source() == this && Event->dropAction() == Qt::MoveAction;
    const QString dropped = data->hasText() ? data->text() : QString();
    // A drop goes in at the place it is let go, without replacing the selection.
    const QString fitting = FittingPart(dropped, 0);
    if (isReadOnly() || moved || fitting == dropped) {
        QLineEdit::dropEvent(Event);
        return;
    }
    if (fitting.isEmpty()) {
        Event->ignore();
        return;
    }
    QMimeData cut;
    cut.setText(fitting);
    QDropEvent limited(Event->position(), Event->possibleActions(), &cut, Event->buttons(),
                       Event->modifiers(), Event->type());
    limited.setDropAction(Event->dropAction());
    QLineEdit::dropEvent(&limited);
    Event->setDropAction(limited.dropAction());
    Event->setAccepted(limited.isAccepted());
}

void TCustomNumEdit::mouseReleaseEvent(QMouseEvent* Event) {
    // The middle button pastes the primary selection on desktops that have one.
    const bool selectionPaste = Event->button() == Qt::MiddleButton && !isReadOnly() &&
                                QGuiApplication::clipboard()->supportsSelection();
    if (!selectionPaste) {
        QLineEdit::mouseReleaseEvent(Event);
        return;
    }
    if (!FTypedOnly) {
        deselect();
        PasteFitting(QClipboard::Selection);
    }
    Event->accept();
}

void TCustomNumEdit::contextMenuEvent(QContextMenuEvent* Event) {
    QMenu* menu = createStandardContextMenu();
    if (FTypedOnly) {
        keepReadingItems(menu);
    } else if (QAction* paste = pasteAction(menu)) {
        // The menu's Paste is QLineEdit's own, which knows nothing of MaxLength.
        disconnect(paste, &QAction::triggered, this, nullptr);
        connect(paste, &QAction::triggered, this, [this] { PasteFitting(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(Event->globalPos());
}

// The character to insert for Typed; nothing when it is refused (the box has beeped) or when
// the box has dealt with it itself.
std::optional<QChar> TCustomNumEdit::FilteredChar(QChar Typed) {
    if (FNumericType == ntNone && FValidSet.none())
        return Typed;
    const std::optional<unsigned char> b = ToFormChar(Typed);
    if (!b || !FValidSet.test(*b)) {
        TaxEditBeep();
        return std::nullopt;
    }
    const QString current = text();
    if (filtersNumberKeys(FNumericType)) {
        const bool sign = Typed == u'-';
        const bool point = Typed == u'.';
        if ((sign || point) && current.contains(Typed)) {
            TaxEditBeep();
            return std::nullopt;
        }
        if (sign && !current.isEmpty()) {
            // The minus sign always goes in front; refused when the box is full.
            if (FMaxLength > 0 && current.size() >= FMaxLength) {
                TaxEditBeep();
                return std::nullopt;
            }
            const int caret = cursorPosition();
            setText(QStringLiteral("-") + current);
            setCursorPosition(caret + 1);
            return std::nullopt;
        }
        // Keep room for the separator and the decimals; no limit means no room to keep.
        const bool noSeparator = !current.contains(QChar::fromLatin1(DecimalSeparator));
        if (FDecimals > 0 && noSeparator && !sign && !point && FMaxLength > 0 &&
            current.size() > FMaxLength - FDecimals - 2) {
            TaxEditBeep();
            return std::nullopt;
        }
    }
    const bool capitalises = (FNumericType == ntNone || FNumericType == ntSpecial) &&
                             FCapitaliseWords && Typed >= u'a' && Typed <= u'z';
    if (capitalises && (current.isEmpty() || current.back() == u' '))
        return Typed.toUpper();
    return Typed;
}

// Entering and leaving ------------------------------------------------------------------------

void TCustomNumEdit::SetFocusColours(bool Focused) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base,
                     Focused ? QColor(Qt::red) : QApplication::palette(this).color(QPalette::Base));
    colours.setColor(QPalette::Text, Focused ? QColor(Qt::white) : QColor(Qt::black));
    setPalette(colours);
}

void TCustomNumEdit::focusInEvent(QFocusEvent* Event) {
    // Coming back from another window or a popup is not a new entry.
    const bool entering = !FEntered;
    if (entering)
        DoEnter();
    QLineEdit::focusInEvent(Event);
    if (!entering)
        return;
    if (FAutoSelect) {
        selectAll();
    } else {
        deselect();
        setCursorPosition(0);
    }
    emit entered();
}

void TCustomNumEdit::DoEnter() {
    FEntered = true;
    if (FChangeFocusColor)
        SetFocusColours(true);
    if (stripsOnEntry(FNumericType))
        StripFormatting();
    FSavedAlignment = FAlignment;
    SetAlignment(TEditAlignment::Left);
}

void TCustomNumEdit::focusOutEvent(QFocusEvent* Event) {
    QLineEdit::focusOutEvent(Event);
    // A box that never saw the focus arrive (the focus was taken back from it at once) has
    // nothing to check.
    if (IsWindowChange(Event->reason()) || !FEntered)
        return;
    FEntered = false;
    DoExit();
    // A click on another control moved the focus, and the click is still on its way there.
    if (FLeaveRefused && Event->reason() == Qt::MouseFocusReason)
        new TClickSwallower(this);
}

void TCustomNumEdit::DoExit() {
    FLeaveRefused = false;
    if (FChangeFocusColor)
        SetFocusColours(false);
    SetAlignment(FSavedAlignment);
    FLeaving = true;
    const bool accepted = LeaveAccepted();
    FLeaving = false;
    if (!accepted) {
        FLeaveRefused = true;
        return;
    }
    FormatDisplay();
    emit exited();
}

bool TCustomNumEdit::LeaveAccepted() {
    switch (FNumericType) {
    case ntDate:
        return LeaveDate();
    case ntNone:
    case ntSpecial:
    case ntPCode:
        return LeaveText();
    default:
        return identifierKind(FNumericType) ? LeaveIdentifier() : LeaveNumber();
    }
}

bool TCustomNumEdit::LeaveDate() {
    const QString trimmed = text().trimmed();
    if (trimmed.isEmpty() || trimmed == u"/  /") {
        if (FMandatory) {
            ShowMessage(MandatoryMessage);
            selectAll();
        }
        FEnteredDate = NoDate;
        return true;
    }
    setText(WithDateSeparators(text()));
    const std::optional<QDate> date = ParseShortDate(text(), QDate::currentDate().year(), false);
    if (!date) {
        RefuseLeave(QStringLiteral("The date must be in %1 format !")
                        .arg(QString::fromLatin1(ShortDateFormat)));
        return false;
    }
    FEnteredDate = DateToDateTime(*date);
    return true;
}

bool TCustomNumEdit::LeaveText() {
    const bool checked =
        FNumericType != ntSpecial && !text().trimmed().isEmpty() && FValidSet.any();
    if (checked && !AllCharsValid(text())) {
        RefuseLeave(InvalidCharsMessage);
        return false;
    }
    return true;
}

bool TCustomNumEdit::LeaveIdentifier() {
    const TIdentifierKind* id = identifierKind(FNumericType);
    if (!text().trimmed().isEmpty() && !id->Check(ToFormText(text()))) {
        RefuseLeave(QString::fromLatin1(id->Message));
        return false;
    }
    return true;
}

bool TCustomNumEdit::LeaveNumber() {
    const std::optional<double> value = ReadNumValue();
    if (!value || !ValidateEntry(*value)) {
        TakeFocusBack();
        selectAll();
        return false;
    }
    return true;
}

void TCustomNumEdit::RefuseLeave(const QString& Message) {
    TaxEditBeep();
    TakeFocusBack();
    TaxEditMessage(this, Message);
    selectAll();
}

void TCustomNumEdit::ShowMessage(const QString& Message) {
    if (FLeaving)
        TakeFocusBack();
    TaxEditMessage(this, Message);
}

void TCustomNumEdit::TakeFocusBack() {
    // Taken while the focus change is still in progress, so the box the user was moving to is
    // never entered.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

// Painting ------------------------------------------------------------------------------------

QPoint TCustomNumEdit::TextOffset(QSize AreaSize, QSize TextSize, TEditAlignment Alignment) {
    int x = 3;
    if (Alignment == TEditAlignment::Right)
        x = AreaSize.width() - TextSize.width() - 3;
    else if (Alignment == TEditAlignment::Centre)
        x = (AreaSize.width() - TextSize.width() - 1) / 2;
    const int y = (AreaSize.height() - TextSize.height() + 1) / 2;
    return {std::max(x, 0), y};
}

void TCustomNumEdit::paintEvent(QPaintEvent* Event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(Event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    painter.fillRect(area, palette().color(QPalette::Base));
    const QFontMetrics metrics(font());
    const QString shown = text();
    const QPoint offset = TextOffset(
        area.size(), QSize(metrics.horizontalAdvance(shown), metrics.height()), FAlignment);
    const QColor colour =
        isEnabled() ? palette().color(QPalette::Text)
                    : QApplication::palette(this).color(QPalette::Disabled, QPalette::Text);
    painter.setClipRect(area);
    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(area.left() + offset.x(), area.top() + offset.y() + metrics.ascent(), shown);
}

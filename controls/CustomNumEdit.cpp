#include "controls/CustomNumEdit.h"

#include "base/Nesting.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "controls/ClickSwallower.h"
#include "controls/DisplayFormats.h"
#include "controls/FocusReason.h"
#include "controls/FormText.h"
#include "controls/NumEditSettings.h"
#include "controls/NumericKind.h"
#include "controls/ShortDate.h"
#include "controls/TaxEditMessages.h"
#include "controls/ValidChars.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

using TKeys = TNumericKind::TKeys;
using TStrip = TNumericKind::TStrip;
using TValue = TNumericKind::TValue;
using TDisplay = TNumericKind::TDisplay;
using TLeave = TNumericKind::TLeave;

// Fixed notation never shows more significant digits than this.
constexpr int MaxPrecision = 18;

const QString MandatoryMessage = QStringLiteral("This field is mandatory and MUST be completed");
const QString InvalidCharsMessage = QStringLiteral("Result contains invalid characters");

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

TCustomNumEdit::TCustomNumEdit(QWidget* Parent) : TLengthLimitedEdit(Parent) {
    setFont(QFont(QStringLiteral("Arial"), 10));
    connect(this, &QLineEdit::textChanged, this, &TCustomNumEdit::NoteTextChanged);
}

void TCustomNumEdit::NoteTextChanged() {
    // Keys reach only a box the user is in; text that arrives otherwise came some other way.
    if (!FEntered && FOwnChange == 0)
        FUntypedText = true;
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
    ApplySettings(NumericKind(Value).Settings);
}

void TCustomNumEdit::SetATODataType(TATODataType Value) {
    if (Value == FATODataType)
        return;
    FATODataType = Value;
    ApplySettings(DataTypeSettings(Value));
}

void TCustomNumEdit::SetDataTypeInFull(TCustomNumEdit& Box, TATODataType Value) {
    Box.SetATODataType(atNone);
    Box.SetATODataType(Value);
}

void TCustomNumEdit::ApplySettings(const TNumEditSettings& Settings) {
    if (Settings.Decimals)
        SetDecimals(*Settings.Decimals);
    // Stored without a repaint: the box repaints when it next loses the focus.
    if (Settings.Alignment)
        FAlignment = *Settings.Alignment;
    if (Settings.MaxLength)
        SetMaxLength(*Settings.MaxLength);
    if (const std::optional<QString> validChars = Settings.ValidCharsText())
        SetValidChars(*validChars);
}

void TCustomNumEdit::ForceNumericType(TNumericType Value) {
    // Marked as the CPI kind first, so that the assignment below sees a change of kind; forcing
    // ntCPI itself therefore applies nothing.
    FNumericType = ntCPI;
    SetNumericType(Value);
}

const TNumericKind& TCustomNumEdit::KindRow() const {
    return NumericKind(FNumericType);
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

// Reading the value --------------------------------------------------------------------------

std::optional<double> TCustomNumEdit::ReadNumValue() {
    if (KindRow().Value == TValue::Stored)
        return FNumValue;
    const TNesting own(FOwnChange);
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
        if (!AllCharsValid(text(), KindRow().AlsoValidOnLeave))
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
    if (!KindRow().Rounds || FDecimals == 0)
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
    switch (KindRow().Display) {
    case TDisplay::Whole:
        return blank ? QString() : printed("%.*f", 0, v);
    case TDisplay::Cents:
        return blank ? QString() : printed("%.*f", 2, v);
    case TDisplay::Percentage:
        if (magnitude == TypedZero)
            return fixedText(0, MaxLength(), FDecimals) + u'%';
        return blank ? QString() : printed("%.*f", 2, v) + u'%';
    default:
        return blank ? QString() : fixedText(v, MaxLength(), FDecimals);
    }
}

void TCustomNumEdit::FormatDisplay() {
    const TNesting own(FOwnChange);
    RoundForDisplay();
    const TNumericKind& kind = KindRow();
    switch (kind.Display) {
    case TDisplay::Text:
        return;
    case TDisplay::Date:
        if (FEnteredDate > NoDate)
            setText(ShortDateText(DateTimeToDate(FEnteredDate)));
        else
            clear();
        return;
    case TDisplay::Identifier:
        setText(FromFormText(kind.Identifier->Format(ToFormText(text()))));
        return;
    default:
        setText(NumberText());
    }
}

void TCustomNumEdit::StripFormatting() {
    const TNesting own(FOwnChange);
    if (KindRow().Strip != TStrip::Never)
        setText(keepNumberChars(text(), true));
}

void TCustomNumEdit::AssignText(const QString& Value) {
    const TNesting own(FOwnChange);
    FUntypedText = false; // the box shows what the program set
    setText(Value);
    if (KindRow().Value == TValue::ReadOnAssign && ReadNumValue())
        FormatDisplay();
}

// Typing --------------------------------------------------------------------------------------

void TCustomNumEdit::keyPressEvent(QKeyEvent* Event) {
    // A key of one character meets the kind's filter first; what passes is fitted to the length.
    if (!IsCharacterKey(*Event) || Event->text().size() != 1) {
        TLengthLimitedEdit::keyPressEvent(Event);
        return;
    }
    const std::optional<QChar> c = FilteredChar(Event->text()[0]);
    if (!c) {
        Event->accept();
        return;
    }
    TypeFitting(Event, *c);
}

// The character to insert for Typed; nothing when it is refused (the box has beeped) or when
// the box has dealt with it itself.
std::optional<QChar> TCustomNumEdit::FilteredChar(QChar Typed) {
    const TNumericKind::TKeys keys = KindRow().Keys;
    if (keys == TKeys::Words && FValidSet.none())
        return Typed;
    const std::optional<unsigned char> b = ToFormChar(Typed);
    if (!b || !FValidSet.test(*b)) {
        TaxEditBeep();
        return std::nullopt;
    }
    const QString current = text();
    if (keys == TKeys::Number) {
        const bool sign = Typed == u'-';
        const bool point = Typed == u'.';
        if ((sign || point) && current.contains(Typed)) {
            TaxEditBeep();
            return std::nullopt;
        }
        if (sign && !current.isEmpty()) {
            // The minus sign always goes in front; refused when the box is full.
            if (MaxLength() > 0 && current.size() >= MaxLength()) {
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
        if (FDecimals > 0 && noSeparator && !sign && !point && MaxLength() > 0 &&
            current.size() > MaxLength() - FDecimals - 2) {
            TaxEditBeep();
            return std::nullopt;
        }
    }
    const bool capitalises = (keys == TKeys::Words || keys == TKeys::CapitalisedWords) &&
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
    const TNesting own(FOwnChange);
    FEntered = true;
    FUntypedText = false; // from now on the user's own text, checked when the box is left
    if (FChangeFocusColor)
        SetFocusColours(true);
    if (KindRow().Strip == TStrip::OnEntry)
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
    const QPointer<QWidget> goingTo = QApplication::focusWidget();
    DoExit();
    // A click on another control moved the focus, and the click is still on its way there. It
    // does nothing when the focus never got there: this box refused its text, or its leave made
    // another box take the focus (one refusing text that reached it untyped).
    if (Event->reason() == Qt::MouseFocusReason &&
        (FLeaveRefused || QApplication::focusWidget() != goingTo))
        new TClickSwallower(this);
}

void TCustomNumEdit::DoExit() {
    const TNesting own(FOwnChange);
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

bool TCustomNumEdit::LeaveUntyped() {
    if (!FUntypedText || FEntered)
        return true;
    const TNesting own(FOwnChange);
    FLeaveRefused = false;
    FLeaving = true;
    const bool accepted = UntypedCharsAccepted() && LeaveAccepted();
    FLeaving = false;
    if (!accepted) {
        FLeaveRefused = true;
        return false;
    }
    FUntypedText = false;
    FormatDisplay();
    return true;
}

bool TCustomNumEdit::UntypedCharsAccepted() {
    // Typing refuses, key by key, a character outside the valid set; blanks are left to the
    // kind's own check, since the box's display format puts them in (a TFN's digit groups).
    QString typed = text();
    typed.remove(u' ');
    if (FValidSet.any() && !AllCharsValid(typed, KindRow().AlsoValidOnLeave)) {
        RefuseLeave(InvalidCharsMessage);
        return false;
    }
    // Entering would have taken the display format off before the user typed.
    if (KindRow().Strip == TStrip::OnEntry)
        StripFormatting();
    return true;
}

bool TCustomNumEdit::LeaveAccepted() {
    switch (KindRow().Leave) {
    case TLeave::Free:
        return true;
    case TLeave::ValidChars:
        return LeaveText();
    case TLeave::Date:
        return LeaveDate();
    case TLeave::Identifier:
        return LeaveIdentifier();
    case TLeave::Number:
        return LeaveNumber();
    }
    return true;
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
    const bool checked = !text().trimmed().isEmpty() && FValidSet.any();
    if (checked && !AllCharsValid(text())) {
        RefuseLeave(InvalidCharsMessage);
        return false;
    }
    return true;
}

bool TCustomNumEdit::LeaveIdentifier() {
    const TNumericKind::TIdentifier* id = KindRow().Identifier;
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

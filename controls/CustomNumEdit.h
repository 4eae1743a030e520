#pragma once

#include <optional>
#include <string>

#include "controls/LengthLimitedEdit.h"
#include "engine/validation/RuleConvention.h"

struct TNumEditSettings;
struct TNumericKind;

// The single-line edit box of every typed field. It knows the ATO data type of the field and a
// numeric or identifier kind, and from them which characters may be typed, how long the text may
// be, how it is aligned and how many decimals it has. Keys that cannot belong to the field are
// refused as they are typed; the whole text is checked when the focus leaves, and the box keeps
// the focus (with a message) while the text is wrong; a mouse click that tried to take the focus
// away then does nothing where it landed, since the focus never reached that control.
// Identifiers are shown in their digit groups while the box is not focused and as bare digits
// while it is.
//
// exited() is raised only when a leave was accepted: screens store their values there, so they
// never store a text that failed the checks. MaxLength limits what the user brings in, never what
// the program sets (TLengthLimitedEdit). Form text is single-byte Windows-1252; the
// valid-character set is over those byte values. What each numeric kind does at each step is its
// row of the kind table (NumericKind.h).
class TCustomNumEdit : public TLengthLimitedEdit {
    Q_OBJECT
    Q_PROPERTY(TEditAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(ushort Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(double MinVal READ MinVal WRITE SetMinVal)
    Q_PROPERTY(double MaxVal READ MaxVal WRITE SetMaxVal)
    Q_PROPERTY(double MinDate READ MinDate WRITE SetMinDate)
    Q_PROPERTY(double MaxDate READ MaxDate WRITE SetMaxDate)
    Q_PROPERTY(TNumericType NumericType READ NumericType WRITE SetNumericType)
    Q_PROPERTY(double NumValue READ NumValue WRITE SetNumValue)
    Q_PROPERTY(double DateValue READ DateValue WRITE SetDateValue)
    Q_PROPERTY(bool UseRounding READ UseRounding WRITE SetUseRounding)
    Q_PROPERTY(bool Validate READ Validate WRITE SetValidate)
    Q_PROPERTY(QString ValidChars READ ValidChars WRITE SetValidChars)
    Q_PROPERTY(TATODataType ATODataType READ ATODataType WRITE SetATODataType)
    Q_PROPERTY(bool Mandatory READ Mandatory WRITE SetMandatory)
    Q_PROPERTY(bool ChangeFocusColor READ ChangeFocusColor WRITE SetChangeFocusColor)
    Q_PROPERTY(bool CapitaliseWords READ CapitaliseWords WRITE SetCapitaliseWords)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)

public:
    enum TNumericType {
        ntNone,
        ntCurrency,
        ntCurrencyCnt,
        ntPercentage,
        ntDate,
        ntSpecial,
        ntNumeric,
        ntPhone,
        ntCPI,
        ntTFN,
        ntABN,
        ntACN,
        ntSFN,
        ntDIN,
        ntEGN,
        ntPCode,
        ntDec2
    };
    Q_ENUM(TNumericType)

    enum TATODataType {
        atAddressText,
        atDate,
        atDate8,
        atDollar,
        atDollarCents,
        atDollarNegative,
        atInteger,
        atNameText,
        atNone,
        atQuestion,
        atRestrictedNameText,
        atText,
        atFreeText,
        atEmailAddress,
        atWebAddress
    };
    Q_ENUM(TATODataType)

    // Where the text stands while the box is not focused.
    enum class TEditAlignment { Left, Right, Centre };
    Q_ENUM(TEditAlignment)

    // The value of a zero the user typed, as distinct from an empty box.
    static constexpr double TypedZero = 0.0011;
    // The entered date of the date kind when there is none.
    static constexpr double NoDate = -9999.0;
    static constexpr char DecimalSeparator = '.';

    explicit TCustomNumEdit(QWidget* Parent = nullptr);

    TEditAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TEditAlignment Value);
    ushort Decimals() const { return FDecimals; }
    void SetDecimals(ushort Value);
    double MinVal() const { return FMinVal; }
    void SetMinVal(double Value) { FMinVal = Value; }
    double MaxVal() const { return FMaxVal; }
    void SetMaxVal(double Value) { FMaxVal = Value; }
    double MinDate() const { return FMinDate; }
    void SetMinDate(double Value);
    double MaxDate() const { return FMaxDate; }
    void SetMaxDate(double Value);
    TNumericType NumericType() const { return FNumericType; }
    void SetNumericType(TNumericType Value);
    // Reading parses the text for the numeric kinds (and may move a minus sign to the front).
    double NumValue();
    void SetNumValue(double Value);
    double DateValue() const { return FDateValue; }
    void SetDateValue(double Value) { FDateValue = Value; }
    bool UseRounding() const { return FUseRounding; }
    void SetUseRounding(bool Value) { FUseRounding = Value; }
    bool Validate() const { return FValidate; }
    void SetValidate(bool Value);
    QString ValidChars() const { return FValidChars; }
    void SetValidChars(const QString& Value);
    TATODataType ATODataType() const { return FATODataType; }
    void SetATODataType(TATODataType Value);
    bool Mandatory() const { return FMandatory; }
    void SetMandatory(bool Value) { FMandatory = Value; }
    bool ChangeFocusColor() const { return FChangeFocusColor; }
    void SetChangeFocusColor(bool Value) { FChangeFocusColor = Value; }
    bool CapitaliseWords() const { return FCapitaliseWords; }
    void SetCapitaliseWords(bool Value) { FCapitaliseWords = Value; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }

    // The most recent leave handling of the box refused the leave: the box kept the focus and
    // said why. For a caller that moves the focus away and must know whether the box let it go.
    bool LeaveRefused() const { return FLeaveRefused; }

    // Text reached the box while the user was not in it, by a way other than the box's own
    // handling or AssignText: set through the accessibility interface (which calls setText,
    // insert and del while the focus is elsewhere), say. Such text counts as typed, so it has
    // to pass the checks of a leave before anyone stores it. Entering the box makes it the
    // user's text being edited, which its own leave then checks.
    bool HasUntypedText() const { return FUntypedText; }
    // Runs the checks of a leave over untyped text, as if the user had entered the box, typed it
    // and left: true when the text is accepted (and now shown as a left box shows it) or there
    // is none; false when refused: the box has taken the focus and said why.
    bool LeaveUntyped();

    // Applies the settings of Value even when it is already the kind; not those of ntCPI, which
    // the box is marked as first.
    void ForceNumericType(TNumericType Value);

    // Gives a box made by hand its data type with all the type's settings. A new box reports
    // atAddressText without having applied that type's settings, so assigning atAddressText to
    // it would change nothing; passing through atNone, which applies nothing, makes any type
    // apply in full.
    static void SetDataTypeInFull(TCustomNumEdit& Box, TATODataType Value);

    // The set parsed from ValidChars.
    const TCharSet& ValidCharSet() const { return FValidSet; }
    // The date read by the date kind when the focus last left; NoDate when there was none.
    double EnteredDate() const { return FEnteredDate; }

    virtual void FormatDisplay();
    virtual void StripFormatting();
    virtual void AssignText(const QString& Value);
    virtual bool ValidateEntry(double Value);

    // Where the unfocused text starts inside an area of AreaSize.
    static QPoint TextOffset(QSize AreaSize, QSize TextSize, TEditAlignment Alignment);

signals:
    // The focus entered the box.
    void entered();
    // The focus left the box and the text was accepted.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

    // The checks of a leave by kind. False when the leave is refused; the box has then taken the
    // focus back and shown why.
    virtual bool LeaveAccepted();
    // Beeps, takes the focus back, shows Message and selects the whole text.
    void RefuseLeave(const QString& Message);
    // Shows Message; during a leave the box takes the focus back first, so the box the user was
    // moving to never sees the focus.
    void ShowMessage(const QString& Message);
    // Every character of Text is in the valid-character set (or is Extra).
    bool AllCharsValid(const QString& Text, char Extra = 0) const;

private:
    // The row of the box's kind in the kind table.
    const TNumericKind& KindRow() const;
    std::optional<double> ReadNumValue();
    void DoEnter();
    void DoExit();
    void TakeFocusBack();
    void SetFocusColours(bool Focused);
    bool LeaveDate();
    bool LeaveText();
    bool LeaveIdentifier();
    bool LeaveNumber();
    void RoundForDisplay();
    QString NumberText() const;
    std::optional<QChar> FilteredChar(QChar Typed);
    void ApplySettings(const TNumEditSettings& Settings);
    void NoteTextChanged();
    // The characters of untyped text are ones a key could have brought in; refused as a leave
    // is, otherwise.
    bool UntypedCharsAccepted();

    TEditAlignment FAlignment = TEditAlignment::Left;
    TEditAlignment FSavedAlignment = TEditAlignment::Left;
    ushort FDecimals = 0;
    double FMinVal = 0;
    double FMaxVal = 0;
    double FMinDate = 0;
    double FMaxDate = 0;
    TNumericType FNumericType = ntNone;
    double FNumValue = 0;
    double FDateValue = 0;
    bool FUseRounding = true;
    bool FValidate = false;
    QString FValidChars;
    TCharSet FValidSet;
    TATODataType FATODataType = atAddressText;
    bool FMandatory = false;
    bool FChangeFocusColor = true;
    bool FCapitaliseWords = true;
    bool FAutoSelect = true;
    bool FLeaveRefused = false;
    double FEnteredDate = NoDate;
    // The entry handling ran and no leave has been handled since.
    bool FEntered = false;
    // A leave is being checked.
    bool FLeaving = false;
    // The box itself or AssignText is changing the text; more than one while nested.
    int FOwnChange = 0;
    bool FUntypedText = false;
};

/*
 * Shared display helpers for the screens: Arial fonts, palette colouring built from the TColor
 * scheme, the title and suffix lists, type-ahead for fixed-list combo boxes, single-key state
 * codes and the two-column layout. Colours pass through ToQColor. ComboTypeAhead searches the
 * combo's item texts with FindItemByPrefix, using a buffer the caller keeps between key presses.
 */
#include "workstation/DisplayCommon.h"

#include "engine/store/CUCodeTables.h"

#include <algorithm>
#include <optional>
#include <span>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr QChar Backspace = QChar(8);

void fillColours(QWidget* Widget, TColor Background, std::optional<TColor> Text) {
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, ToQColor(Background));
    if (Text)
        palette.setColor(QPalette::WindowText, ToQColor(*Text));
    Widget->setPalette(palette);
    // Without auto-fill, a label or group box does not paint its Window colour.
    Widget->setAutoFillBackground(true);
}

} // namespace

QFont ArialPixels(int Pixels, bool Bold, bool Italic, const QString& Family) {
    QFont font(Family);
    font.setPixelSize(Pixels);
    font.setBold(Bold);
    font.setItalic(Italic);
    return font;
}

QFont ArialPoints(int Points, bool Bold) {
    QFont font(QStringLiteral("Arial"), Points);
    font.setBold(Bold);
    return font;
}

void SetTextColour(QWidget* Widget, const QColor& Colour) {
    QPalette palette = Widget->palette();
    // Labels draw with WindowText, buttons with ButtonText and input fields with Text, so all
    // three roles are set.
    for (auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        palette.setColor(role, Colour);
    Widget->setPalette(palette);
}

void SetBackground(QWidget* Widget, const QColor& Colour) {
    QPalette palette = Widget->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, Colour);
    Widget->setPalette(palette);
    Widget->setAutoFillBackground(true);
}

namespace {

void fillList(QComboBox* List, std::span<const TNameCode> Table, bool FullNames) {
    List->clear();
    for (const TNameCode& entry : Table) {
        const std::string_view text = FullNames ? entry.Name : entry.Code;
        // The explicit size means the table's text is not required to end in a null character.
        List->addItem(QString::fromLatin1(text.data(), qsizetype(text.size())));
    }
}

QChar asciiUpper(QChar c) {
    // Only a to z are shifted by 32. Every other character, accented letters included, compares as
    // it is.
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

// Typed equals Text's characters from Start, ASCII letters without regard to case.
bool sameAt(const QString& Text, qsizetype Start, const QString& Typed) {
    // A Start past the text, or a Typed that would run beyond its end, is simply no match.
    if (Start < 0 || Start + Typed.size() > Text.size())
        return false;
    for (qsizetype i = 0; i < Typed.size(); ++i)
        if (asciiUpper(Text[Start + i]) != asciiUpper(Typed[i]))
            return false;
    return true;
}

QStringList itemsOf(const QComboBox* Combo) {
    QStringList items;
    for (int i = 0; i < Combo->count(); ++i)
        items << Combo->itemText(i);
    return items;
}

// Selects Index (none for -1); an editable combo also shows no text for none.
void selectItem(QComboBox* Combo, int Index) {
    Combo->setCurrentIndex(Index);
    if (Index < 0 && Combo->isEditable())
        Combo->setEditText(QString());
}

} // namespace

QColor ToQColor(TColor Colour) {
    // The low byte is red: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255).
    return QColor(int(Colour & 0xFF), int((Colour >> 8) & 0xFF), int((Colour >> 16) & 0xFF));
}

void StyleTitleBar(QLabel* Label) {
    fillColours(Label, DisplayColours.TitleBarColour, DisplayColours.TitleBarTextColour);
}

void StyleGroupHeader(QLabel* Label) {
    fillColours(Label, DisplayColours.GroupHeaderColour, DisplayColours.GroupHeaderTextColour);
}

void StyleGroupBox(QGroupBox* Box) {
    fillColours(Box, DisplayColours.GroupBoxColour, std::nullopt);
}

void FillTitleList(QComboBox* List, bool FullNames) {
    fillList(List, TitleTable, FullNames);
}

void FillSuffixList(QComboBox* List, bool FullNames) {
    fillList(List, SuffixTable, FullNames);
}

int FindItemByPrefix(const QStringList& Items, const QString& Typed, int FromPosition) {
    if (Typed.isEmpty())
        return -1;
    // Items are tried in order, and for each one the prefix test comes before the positional test.
    // With items "Mr" and "Dr", Typed "r" and FromPosition 2, "Mr" has "r" at index 1, so the
    // result is 0.
    for (int i = 0; i < Items.size(); ++i) {
        if (sameAt(Items[i], 0, Typed))
            return i;
        if (FromPosition > 1 && sameAt(Items[i], FromPosition - 1, Typed))
            return i;
    }
    return -1;
}

void ComboTypeAhead(QComboBox* Combo, QChar& Key, QString& Buffer, int FromPosition) {
    // Codes from 32 upward count as printable and extend the buffer. Everything else falls through
    // to the control-key handling.
    if (Key.unicode() >= 32) {
        Buffer += Key;
        const QStringList items = itemsOf(Combo);
        int index = FindItemByPrefix(items, Buffer, FromPosition);
        // Trace with Buffer "M": typing "x" makes "Mx", which matches nothing and is longer than
        // one character, so the search restarts with "x". If a single key matches nothing, the
        // buffer is emptied and the selection cleared.
        if (index >= 0 || Buffer.size() == 1) {
            if (index < 0)
                Buffer.clear();
        } else {
            // No item goes on with the longer text: start again from this key alone.
            Buffer = Key;
            index = FindItemByPrefix(items, Buffer, FromPosition);
        }
        selectItem(Combo, index);
        // Show the typed part highlighted where the combo has a text to highlight.
        if (index >= 0 && Combo->lineEdit())
            Combo->lineEdit()->setSelection(0, int(Buffer.size()));
        Key = QChar();
        return;
    }
    // Only Backspace drops the selection. Other control keys keep the current item.
    if (Key == Backspace) {
        Buffer.clear();
        selectItem(Combo, -1);
    }
    // Every control key ends with the list closed and the selected item's text shown.
    Combo->hidePopup();
    if (Combo->isEditable())
        Combo->setEditText(Combo->currentIndex() >= 0 ? Combo->itemText(Combo->currentIndex())
                                                      : QString());
    Key = QChar();
}

void StateKeyFilter(QObject* Edit, QChar& Key) {
    auto* box = qobject_cast<QLineEdit*>(Edit);
    if (!box)
        return;
    QChar key = Key;
    // Lower-case a to z become A to Z. Any other character above 'Z' is shifted too but then
    // matches no case.
    if (key.unicode() > u'Z')
        key = QChar(key.unicode() - 32);
    // With a selection, start is its beginning; otherwise it is the caret, and length is 0.
    const int start = box->hasSelectedText() ? int(box->selectionStart()) : box->cursorPosition();
    const int length = int(box->selectedText().size());
    // N has just been pressed (caret after it, or it is selected): S and T complete NSW and NT.
    const bool afterN = box->text().startsWith(u'N') && (start == 1 || (start == 0 && length == 1));

    switch (key.unicode()) {
    // Backspace (code 8) is below 'Z', so it arrives here unshifted.
    case 8:
        box->setText(QString());
        break;
    case u'A':
        box->setText(QStringLiteral("ACT"));
        break;
    case u'W':
        box->setText(QStringLiteral("WA"));
        break;
    case u'Q':
        box->setText(QStringLiteral("QLD"));
        break;
    case u'V':
        box->setText(QStringLiteral("VIC"));
        break;
    case u'N':
        box->setText(QStringLiteral("NSW"));
        box->setSelection(0, 1);
        break;
    case u'S':
        box->setText(afterN ? QStringLiteral("NSW") : QStringLiteral("SA"));
        break;
    case u'T':
        box->setText(afterN ? QStringLiteral("NT") : QStringLiteral("TAS"));
        break;
    default:
        break;
    }
    // Unlisted keys are swallowed as well, so typing never adds text of its own.
    Key = QChar();
}

int TwoColumnWidth(int ClientWidth) {
    // A ClientWidth of 417 gives (417 - 17) / 2 = 200.
    return (ClientWidth - 17) / 2;
}

void ArrangeTwoColumns(int ClientWidth, const QList<QWidget*>& Left, const QList<QWidget*>& Right) {
    // A client narrower than 17 gives columns of width 0 rather than a negative width.
    const int width = std::max(0, TwoColumnWidth(ClientWidth));
    for (QWidget* box : Left)
        box->resize(width, box->height());
    // With no left boxes the right column is left untouched, because its x position comes from the
    // first left box.
    if (Left.isEmpty())
        return;
    // A left box at x 8 with width 200 puts the right column at 8 + 200 + 9 = 217. Each right box
    // keeps its y and height.
    const int rightEdge = Left.first()->x() + width + 9;
    for (QWidget* box : Right)
        box->setGeometry(rightEdge, box->y(), width, box->height());
}

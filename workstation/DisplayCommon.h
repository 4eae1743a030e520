#pragma once

#include <cstdint>

#include <QChar>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QObject;
class QWidget;

// A colour as the screens' designs store it: the low byte is red, then green, then blue.
using TColor = std::uint32_t;

QColor ToQColor(TColor Colour);

// The one colour scheme of the program's screens and navigator.
struct TDisplayColours {
    TColor NavigatorColour;
    TColor NavigatorTextColour;
    TColor TitleBarColour;
    TColor TitleBarTextColour;
    TColor GroupHeaderColour;
    TColor GroupHeaderTextColour;
    TColor GroupBoxColour;
};

inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TDisplayColours DisplayColours{
    10319973, clWhite, 10319973, clWhite, 10053171, clWhite, clWhite,
};

// The screens' typeface, sized in pixels as the designs give it: the same height at every
// screen resolution.
QFont ArialPixels(int Pixels, bool Bold = false, bool Italic = false,
                  const QString& Family = QStringLiteral("Arial"));
// The navigator's and the About box's smaller print, sized in points.
QFont ArialPoints(int Points, bool Bold = false);

// Colours the widget's text, whichever role its kind draws it with (a label, a button, a list).
void SetTextColour(QWidget* Widget, const QColor& Colour);
// Fills the widget's background, its input and button areas included.
void SetBackground(QWidget* Widget, const QColor& Colour);

// Fills the label's background and colours its text.
void StyleTitleBar(QLabel* Label);
void StyleGroupHeader(QLabel* Label);
void StyleGroupBox(QGroupBox* Box);

// The 117 titles or the 13 suffixes in table order: full names, or the ATO codes.
void FillTitleList(QComboBox* List, bool FullNames);
void FillSuffixList(QComboBox* List, bool FullNames);

// The first item that begins with Typed (ASCII letters compared without case), or, when
// FromPosition (a 1-based character position) is above 1, holds Typed at that position; -1 for
// none and for an empty Typed.
int FindItemByPrefix(const QStringList& Items, const QString& Typed, int FromPosition);

// Key-press handling of a fixed-list combo box: printable keys select by the typed prefix kept in
// Buffer, Backspace clears; every key is swallowed (Key becomes the null character).
void ComboTypeAhead(QComboBox* Combo, QChar& Key, QString& Buffer, int FromPosition);

// Key-press handling of a state-code edit box: A, W, Q, V, N, S and T give the state codes (N
// then S or T gives NSW or NT), Backspace empties; every key is swallowed. Anything but a line
// edit is left alone.
void StateKeyFilter(QObject* Edit, QChar& Key);

// The width of each column of a two-column screen of ClientWidth.
int TwoColumnWidth(int ClientWidth);

// Gives every box of both columns the column width; the right column starts the width and a
// gap of 9 after the leading left box (the first of Left). Tops and heights stay.
void ArrangeTwoColumns(int ClientWidth, const QList<QWidget*>& Left, const QList<QWidget*>& Right);

#pragma once

#include <QClipboard>
#include <QLineEdit>

// A single-line edit whose maximum length holds on every way the user brings text in: typing,
// pasting (Ctrl+V, the context menu's Paste, the middle button's selection), input methods and
// drops. What does not fit is cut off, silently, as the toolkit's own limit does. Text the program
// sets is shown and kept whole, however long: a box whose text is already too long takes nothing
// more until the user shortens it.
//
// A TypedOnly box takes text by key presses alone, so an event filter installed on it (the state
// boxes' filter that turns N into NSW) sees every character that reaches it: pasting, dropping
// and the menu items that change the text are refused, and text an input method commits arrives
// as one key press per character.
class TLengthLimitedEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool TypedOnly READ TypedOnly WRITE SetTypedOnly)

public:
    explicit TLengthLimitedEdit(QWidget* Parent = nullptr);

    // The most characters the user may bring the text to; 0 means no limit. Text the program
    // sets is never cut to it.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    bool TypedOnly() const { return FTypedOnly; }
    void SetTypedOnly(bool Value) { FTypedOnly = Value; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

    // A key that brings characters into the text: not a control character (codes 0 to 26:
    // Backspace, Tab, Enter and the control-letter combinations), not a shortcut, not Escape and
    // not Paste.
    static bool IsCharacterKey(const QKeyEvent& Event);
    // Lets the character key Event bring in Text instead of its own text, as far as it fits.
    void TypeFitting(QKeyEvent* Event, const QString& Text);

private:
    // Hands the key on to QLineEdit with Text in place of the typed text.
    void PassKey(QKeyEvent* Event, const QString& Text);
    // Delivers Text to the box as one key press per character.
    void TypeKeys(const QString& Text);
    // The part of Text that fits in the box when it takes the place of Replaced characters.
    QString FittingPart(const QString& Text, qsizetype Replaced) const;
    // Puts what fits of the clipboard in place of the selected text.
    void PasteFitting(QClipboard::Mode Mode);

    int FMaxLength = 0;
    bool FTypedOnly = false;
};

#include "controls/LengthLimitedEdit.h"

#include <algorithm>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

namespace {

// Characters 0 to 26 (Backspace, Tab, Enter and the control-letter combinations) are keys of the
// box, not text.
constexpr char16_t LastControlChar = 26;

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

} // namespace

TLengthLimitedEdit::TLengthLimitedEdit(QWidget* Parent) : QLineEdit(Parent) {}

void TLengthLimitedEdit::SetMaxLength(int Value) {
    // Kept away from QLineEdit::setMaxLength, which would also cut the text the program sets (a
    // currency box showing 1234.5 for 1234.50, a long name stored cut): the limit is enforced
    // where the user's input arrives instead.
    FMaxLength = Value;
}

bool TLengthLimitedEdit::IsCharacterKey(const QKeyEvent& Event) {
    const QString typed = Event.text();
    const bool shortcut =
        Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Escape is the window's key (it cancels a dialog), never a character of the text.
    const bool escape = Event.key() == Qt::Key_Escape;
    return !typed.isEmpty() && !shortcut && !escape && typed[0].unicode() > LastControlChar &&
           !Event.matches(QKeySequence::Paste);
}

void TLengthLimitedEdit::keyPressEvent(QKeyEvent* Event) {
    if (Event->matches(QKeySequence::Paste)) {
        if (!FTypedOnly)
            PasteFitting(QClipboard::Clipboard);
        Event->accept();
        return;
    }
    if (!IsCharacterKey(*Event)) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    TypeFitting(Event, Event->text());
}

void TLengthLimitedEdit::TypeFitting(QKeyEvent* Event, const QString& Text) {
    // A full box takes no more keys, silently, as the toolkit's edit box does.
    const QString fitting = FittingPart(Text, selectedText().size());
    if (fitting.isEmpty()) {
        Event->accept();
        return;
    }
    PassKey(Event, fitting);
}

void TLengthLimitedEdit::PassKey(QKeyEvent* Event, const QString& Text) {
    if (Text == Event->text()) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    QKeyEvent changed(Event->type(), Event->key(), Event->modifiers(), Text, Event->isAutoRepeat(),
                      static_cast<ushort>(Event->count()));
    QLineEdit::keyPressEvent(&changed);
    Event->setAccepted(changed.isAccepted());
}

QString TLengthLimitedEdit::FittingPart(const QString& Text, qsizetype Replaced) const {
    if (FMaxLength <= 0)
        return Text;
    // A text the program made longer than the limit leaves no room at all.
    const qsizetype kept = text().size() - Replaced;
    return Text.left(std::max<qsizetype>(0, FMaxLength - kept));
}

void TLengthLimitedEdit::PasteFitting(QClipboard::Mode Mode) {
    if (isReadOnly())
        return;
    const QString fitting =
        FittingPart(QGuiApplication::clipboard()->text(Mode), selectedText().size());
    // Nothing that fits leaves the selection alone rather than deleting it.
    if (!fitting.isEmpty())
        insert(fitting);
}

void TLengthLimitedEdit::inputMethodEvent(QInputMethodEvent* Event) {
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

void TLengthLimitedEdit::TypeKeys(const QString& Text) {
    // Sent rather than handled here, so that an event filter on the box (the state boxes' key
    // filter) and the box's own key handling take each character as they take a typed one.
    const QPointer<TLengthLimitedEdit> self(this);
    for (const char32_t c : Text.toUcs4()) {
        QKeyEvent press(QEvent::KeyPress, static_cast<int>(QChar::toUpper(c)), Qt::NoModifier,
                        QString::fromUcs4(&c, 1));
        QCoreApplication::sendEvent(this, &press);
        if (!self)
            return;
    }
}

void TLengthLimitedEdit::dragEnterEvent(QDragEnterEvent* Event) {
    // Refused as it arrives, the drag shows that it cannot be let go here, and the toolkit sends
    // its moves and its drop only to a widget that took the enter.
    if (FTypedOnly) {
        Event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(Event);
}

void TLengthLimitedEdit::dropEvent(QDropEvent* Event) {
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

void TLengthLimitedEdit::mouseReleaseEvent(QMouseEvent* Event) {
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

void TLengthLimitedEdit::contextMenuEvent(QContextMenuEvent* Event) {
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

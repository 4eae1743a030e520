/*
 * Makes assistive tools see each QComboBox through TComboBoxAccessible, which the factory below
 * hands out once Install has registered it. Each method fetches the combo box again through
 * object() and falls back to nothing, zero or -1 when that object is not a combo box. Children are
 * numbered the same way throughout: 0 is the popup's list view, and 1 is the edit line, which only
 * an editable box has. The name falls back to the current item. Both actions toggle the popup.
 */
#include "workstation/ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace {

// Returning null for every other class leaves other widgets with the toolkit's own interfaces.
QAccessibleInterface* comboBoxFactory(const QString& ClassName, QObject* Object) {
    if (ClassName == QLatin1StringView("QComboBox") && Object && Object->isWidgetType())
        return new TComboBoxAccessible(static_cast<QWidget*>(Object));
    return nullptr;
}

} // namespace

TComboBoxAccessible::TComboBoxAccessible(QWidget* Widget)
    : QAccessibleWidget(Widget, QAccessible::ComboBox) {}

void TComboBoxAccessible::Install() {
    // A function-local static is initialised once, even across threads, so the factory is
    // installed only on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(comboBoxFactory);
        return true;
    }();
    (void)installed;
}

QComboBox* TComboBoxAccessible::comboBox() const {
    return qobject_cast<QComboBox*>(object());
}

QString TComboBoxAccessible::currentValue() const {
    const QComboBox* box = comboBox();
    if (!box)
        return QString();
    return box->isEditable() ? box->lineEdit()->text() : box->currentText();
}

QAccessibleInterface* TComboBoxAccessible::child(int Index) const {
    const QComboBox* box = comboBox();
    if (!box)
        return nullptr;
    if (Index == 0)
        return QAccessible::queryAccessibleInterface(box->view());
    if (Index == 1 && box->isEditable())
        return QAccessible::queryAccessibleInterface(box->lineEdit());
    return nullptr;
}

int TComboBoxAccessible::childCount() const {
    const QComboBox* box = comboBox();
    if (!box)
        return 0;
    // This must agree with child(): a non-editable box has only index 0.
    return box->isEditable() ? 2 : 1; // the list, and the edit line
}

QAccessibleInterface* TComboBoxAccessible::childAt(int X, int Y) const {
    const QComboBox* box = comboBox();
    if (!box || !box->isEditable())
        return nullptr;
    const QLineEdit* line = box->lineEdit();
    // The point arrives in global coordinates, so it is mapped into the edit line's own
    // coordinates before its rectangle is tested. The list is never returned from here.
    return line->rect().contains(line->mapFromGlobal(QPoint(X, Y))) ? child(1) : nullptr;
}

int TComboBoxAccessible::indexOfChild(const QAccessibleInterface* Child) const {
    const QComboBox* box = comboBox();
    if (!box || !Child)
        return -1;
    if (Child->object() == box->view())
        return 0;
    if (box->isEditable() && Child->object() == box->lineEdit())
        return 1;
    return -1;
}

QAccessibleInterface* TComboBoxAccessible::focusChild() const {
    // An editable combo box keeps the focus for its edit line, which so never has it itself.
    const QComboBox* box = comboBox();
    return box && box->isEditable() ? child(1) : nullptr;
}

QString TComboBoxAccessible::text(QAccessible::Text Kind) const {
    switch (Kind) {
    case QAccessible::Name: {
        // The accessible name, else the buddy label's caption.
        const QString caption = QAccessibleWidget::text(QAccessible::Name);
        // When neither the accessible name nor a caption is set, the current item's text is used,
        // so an unnamed title list reads as, say, "Mr".
        return caption.isEmpty() ? currentValue() : caption;
    }
    case QAccessible::Value:
        return currentValue();
    case QAccessible::Accelerator:
        // The Down key is reported in the platform's own spelling.
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(Kind);
    }
}

QAccessible::State TComboBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (const QComboBox* box = comboBox()) {
        state.expandable = true;
        // Expanded holds only while the popup's view is actually visible.
        state.expanded = isValid() && box->view()->isVisible();
        state.editable = box->isEditable();
    }
    return state;
}

QStringList TComboBoxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

QString TComboBoxAccessible::localizedActionDescription(const QString& Action) const {
    if (Action == showMenuAction() || Action == pressAction())
        return QComboBox::tr("Open the combo box selection popup");
    return QString();
}

void TComboBoxAccessible::doAction(const QString& Action) {
    QComboBox* box = comboBox();
    if (!box || (Action != showMenuAction() && Action != pressAction()))
        return;
    // Either action name toggles the list: it opens when hidden and closes when shown.
    if (box->view()->isVisible())
        box->hidePopup();
    else
        box->showPopup();
}

QStringList TComboBoxAccessible::keyBindingsForAction(const QString& /*Action*/) const {
    // No key binding is reported for any action.
    return {};
}

/*
 * Supplies the accessibility interface for QCheckBox widgets through a factory installed once,
 * reporting the caption without its shortcut marker as the name, the box's checked, mixed and
 * pressed state, and a toggle action that clicks the box so its clicked signal fires as for a
 * mouse click.
 */
#include "workstation/CheckBoxAccessible.h"

#include <QCheckBox>
#include <QKeySequence>

namespace {

// Returning null lets the toolkit's own factories handle any other class.
QAccessibleInterface* checkBoxFactory(const QString& ClassName, QObject* Object) {
    if (ClassName == QLatin1StringView("QCheckBox") && Object && Object->isWidgetType())
        return new TCheckBoxAccessible(static_cast<QWidget*>(Object));
    return nullptr;
}

// The caption without the "&" that marks its shortcut letter ("&&" stands for "&").
QString withoutMnemonic(const QString& Caption) {
    QString text;
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        // Each & is skipped and the character after it kept, so "&Save && exit" gives "Save &
        // exit"; a lone & at the end is kept.
        if (Caption[i] == u'&' && i + 1 < Caption.size())
            ++i;
        text += Caption[i];
    }
    return text;
}

} // namespace

TCheckBoxAccessible::TCheckBoxAccessible(QWidget* Widget)
    : QAccessibleWidget(Widget, QAccessible::CheckBox) {
    addControllingSignal(QStringLiteral("toggled(bool)"));
}

void TCheckBoxAccessible::Install() {
    // The function-local static runs the installation on the first call only; later calls skip it.
    static const bool installed = [] {
        QAccessible::installFactory(checkBoxFactory);
        return true;
    }();
    (void)installed;
}

QCheckBox* TCheckBoxAccessible::checkBox() const {
    return qobject_cast<QCheckBox*>(object());
}

QString TCheckBoxAccessible::text(QAccessible::Text Kind) const {
    const QCheckBox* box = checkBox();
    QString text;
    if (box && Kind == QAccessible::Name)
        text =
            box->accessibleName().isEmpty() ? withoutMnemonic(box->text()) : box->accessibleName();
    else if (box && Kind == QAccessible::Accelerator)
        text = QKeySequence::mnemonic(box->text()).toString(QKeySequence::NativeText);
    // When the box yields no text, or another kind of text is asked for, the base widget interface
    // answers.
    return text.isEmpty() ? QAccessibleWidget::text(Kind) : text;
}

QAccessible::State TCheckBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (const QCheckBox* box = checkBox()) {
        state.checkable = true;
        state.checked = box->isChecked();
        state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        state.pressed = box->isDown();
    }
    return state;
}

QStringList TCheckBoxAccessible::actionNames() const {
    QStringList names;
    // A disabled box offers no toggle action, only the base actions.
    if (widget()->isEnabled())
        names << toggleAction();
    return names + QAccessibleWidget::actionNames();
}

void TCheckBoxAccessible::doAction(const QString& Action) {
    QCheckBox* box = checkBox();
    if (!box || Action != toggleAction()) {
        QAccessibleWidget::doAction(Action);
        return;
    }
    box->click(); // does nothing while the box is disabled
}

QStringList TCheckBoxAccessible::keyBindingsForAction(const QString& Action) const {
    const QCheckBox* box = checkBox();
    if (box && Action == toggleAction() && !box->shortcut().isEmpty())
        return {box->shortcut().toString(QKeySequence::NativeText)};
    return {};
}

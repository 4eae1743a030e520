#include "workstation/MessageDialogs.h"

#include <utility>

#include <QAccessibleWidget>
#include <QApplication>

namespace {

// A message box as assistive tools see it: an alert named by its message, since the title is
// only the program's name, and modal while it holds the program, as every box shown here does.
class TAccessibleMessageBox : public QAccessibleWidget {
public:
    explicit TAccessibleMessageBox(QMessageBox* Box)
        : QAccessibleWidget(Box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text Kind) const override {
        switch (Kind) {
        case QAccessible::Name: {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? box()->text() : name;
        }
        case QAccessible::Value:
            return box()->text();
        case QAccessible::Help:
            return box()->informativeText();
        default:
            return QAccessibleWidget::text(Kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = box()->isModal() || box()->windowModality() != Qt::NonModal;
        return state;
    }

private:
    QMessageBox* box() const { return static_cast<QMessageBox*>(widget()); }
};

QAccessibleInterface* messageBoxAccessible(const QString& ClassName, QObject* Object) {
    auto* box = qobject_cast<QMessageBox*>(Object);
    return ClassName == QLatin1StringView("QMessageBox") && box ? new TAccessibleMessageBox(box)
                                                                : nullptr;
}

QMessageBox::StandardButton defaultMessage(QWidget* Parent, QMessageBox::Icon Icon,
                                           const QString& Text,
                                           QMessageBox::StandardButtons Buttons) {
    // Installed before the first box is asked for its interface; the newest factory is asked
    // first, so this one answers for every message box instead of the toolkit's.
    static const bool accessible = (QAccessible::installFactory(messageBoxAccessible), true);
    Q_UNUSED(accessible);
    QMessageBox box(Icon, QApplication::applicationDisplayName(), Text, Buttons, Parent);
    return QMessageBox::StandardButton(box.exec());
}

TMessageFunction& messageFunction() {
    static TMessageFunction function = defaultMessage;
    return function;
}

} // namespace

QMessageBox::StandardButton ShowMessage(QWidget* Parent, QMessageBox::Icon Icon,
                                        const QString& Text, QMessageBox::StandardButtons Buttons) {
    return messageFunction()(Parent, Icon, Text, Buttons);
}

TMessageFunction SetMessageFunction(TMessageFunction Function) {
    if (!Function)
        Function = defaultMessage;
    return std::exchange(messageFunction(), std::move(Function));
}

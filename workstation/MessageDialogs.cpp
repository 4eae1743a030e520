#include "workstation/MessageDialogs.h"

#include <utility>

#include <QApplication>

namespace {

QMessageBox::StandardButton defaultMessage(QWidget* Parent, QMessageBox::Icon Icon,
                                           const QString& Text,
                                           QMessageBox::StandardButtons Buttons) {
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

/*
 * Routes the edit controls' messages and beeps through replaceable functions held in
 * function-local statics; by default these are a critical message box and the application beep.
 */
#include "controls/TaxEditMessages.h"

#include <utility>

#include <QApplication>
#include <QMessageBox>

namespace {

void defaultMessage(QWidget* Parent, const QString& Text) {
    // The box is modal: exec blocks until OK is pressed, and the title is the application's
    // display name.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), Text,
                    QMessageBox::Ok, Parent);
    box.exec();
}

TMessageBoxFunction& messageFunction() {
    static TMessageBoxFunction function = defaultMessage;
    return function;
}

TBeepFunction& beepFunction() {
    static TBeepFunction function = [] {
        QApplication::beep();
    };
    return function;
}

} // namespace

void TaxEditMessage(QWidget* Parent, const QString& Text) {
    messageFunction()(Parent, Text);
}

void TaxEditBeep() {
    beepFunction()();
}

TMessageBoxFunction SetTaxEditMessageFunction(TMessageBoxFunction Function) {
    if (!Function)
        Function = defaultMessage;
    // std::exchange installs the new function and returns the old one, so a test can put the old
    // one back afterwards.
    return std::exchange(messageFunction(), std::move(Function));
}

TBeepFunction SetTaxEditBeepFunction(TBeepFunction Function) {
    if (!Function)
        Function = [] {
            QApplication::beep();
        };
    return std::exchange(beepFunction(), std::move(Function));
}

#pragma once

#include <functional>

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the workstation goes through one function, so a test can answer it.
using TMessageFunction = std::function<QMessageBox::StandardButton(
    QWidget* Parent, QMessageBox::Icon Icon, const QString& Text,
    QMessageBox::StandardButtons Buttons)>;

// Shows Text modally with Icon and Buttons; returns the button pressed (Cancel or Escape when
// the box is closed without one).
QMessageBox::StandardButton ShowMessage(QWidget* Parent, QMessageBox::Icon Icon,
                                        const QString& Text,
                                        QMessageBox::StandardButtons Buttons = QMessageBox::Ok);

// Returns the function it replaces; an empty function restores the default box.
TMessageFunction SetMessageFunction(TMessageFunction Function);

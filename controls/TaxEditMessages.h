#pragma once

#include <functional>

#include <QString>

class QWidget;

// Every message and every beep of the edit controls goes through these two functions, so a test
// (or a host that logs instead of showing) can replace them.

// Shows Text as an error: a modal box with the error icon and one OK button by default.
using TMessageBoxFunction = std::function<void(QWidget* Parent, const QString& Text)>;
// Signals a refused key or a refused leave: the application beep by default.
using TBeepFunction = std::function<void()>;

void TaxEditMessage(QWidget* Parent, const QString& Text);
void TaxEditBeep();

// Each setter returns the function it replaces; an empty function restores the default.
TMessageBoxFunction SetTaxEditMessageFunction(TMessageBoxFunction Function);
TBeepFunction SetTaxEditBeepFunction(TBeepFunction Function);

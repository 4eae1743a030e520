/*
 * Drops an Alt key press that carries text and no Ctrl when it is bound for a widget inside the
 * container, beeping instead; the filter sees every application event from construction until
 * destruction.
 */
#include "workstation/AltKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TAltKeyFilter::TAltKeyFilter(QWidget* Container) : QObject(Container), FContainer(Container) {
    qApp->installEventFilter(this);
}

TAltKeyFilter::~TAltKeyFilter() {
    qApp->removeEventFilter(this);
}

bool TAltKeyFilter::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType() || !FContainer)
        return false;
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Ctrl with Alt is how some keyboards type their third characters: those stay.
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier) ||
        key->text().isEmpty())
        return false;
    auto* target = static_cast<QWidget*>(Watched);
    // Keys for widgets outside the container, such as those of other windows, pass on unchanged.
    if (!FContainer->isAncestorOf(target))
        return false;
    QApplication::beep();
    return true;
}

#include "workstation/WheelToFocus.h"

#include <QApplication>
#include <QWidget>

namespace {

// The wheel's own bit of a focus policy: StrongFocus without it.
constexpr int WheelOnly = Qt::WheelFocus & ~Qt::StrongFocus;

void dropWheelFocus(QWidget* Widget) {
    const int policy = Widget->focusPolicy();
    if (policy & WheelOnly)
        Widget->setFocusPolicy(Qt::FocusPolicy(policy & ~WheelOnly));
}

// The wheel belongs to the focused control when it turns over that control, over a part of it
// that takes no focus of its own (a memo's viewport), or over something holding it (an editable
// list holding its edit line). A control inside a focused screen or group is not a part of it.
bool belongsToFocus(const QWidget* Target, const QWidget* Focused) {
    if (Target->isAncestorOf(Focused))
        return true;
    for (const QWidget* part = Target; part; part = part->parentWidget()) {
        if (part == Focused)
            return true;
        if (part->focusPolicy() != Qt::NoFocus)
            return false;
    }
    return false;
}

} // namespace

TWheelToFocus::TWheelToFocus(QWidget* Container) : QObject(Container), FContainer(Container) {
    qApp->installEventFilter(this);
}

TWheelToFocus::~TWheelToFocus() {
    qApp->removeEventFilter(this);
}

void TWheelToFocus::StopWheelFocus(QWidget* Widget) {
    dropWheelFocus(Widget);
    for (QWidget* child : Widget->findChildren<QWidget*>())
        dropWheelFocus(child);
}

bool TWheelToFocus::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::Wheel || !Watched->isWidgetType() || !FContainer)
        return false;
    const auto* target = static_cast<QWidget*>(Watched);
    if (!FContainer->isAncestorOf(target))
        return false;
    // Over any other control the turn is dropped: the list under the pointer is not the one
    // being worked on, and neither is the one with the focus.
    const QWidget* focused = QApplication::focusWidget();
    return !focused || !belongsToFocus(target, focused);
}

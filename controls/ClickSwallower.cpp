/*
 * Filters every event of the application for one turn of the event loop, then removes and deletes
 * itself.
 */
#include "controls/ClickSwallower.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

TClickSwallower::TClickSwallower(QObject* Parent) : QObject(Parent) {
    QCoreApplication::instance()->installEventFilter(this);
    // A zero-delay timer fires on the next pass of the event loop, which is what ends the
    // swallowing.
    QTimer::singleShot(0, this, [this] {
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    });
}

bool TClickSwallower::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type type = Event->type();
    const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::ContextMenu;
    // Returning true drops the event; anything on objects other than widgets or windows passes.
    if (!click || !(Watched->isWidgetType() || Watched->isWindowType()))
        return false;
    Event->accept();
    return true;
}

/*
 * Wraps each private message in a Qt event of its own type, QEvent::User plus the message number,
 * and posts it to the target's event queue.
 */
#include "workstation/PrivateMessage.h"

#include <QCoreApplication>

TPrivateMessage::TPrivateMessage(int Message, std::int32_t WParam, std::int32_t LParam)
    : QEvent(EventType(Message)), FMessage(Message), FWParam(WParam), FLParam(LParam) {}

// Only the four listed numbers are recognised; any other type gives 0.
int TPrivateMessage::MessageOf(QEvent::Type Type) {
    for (int message : {WM_NEXT_SCREEN, WM_PREV_SCREEN, WM_GENERAL_HELP, WM_ABOUT_BOX})
        if (Type == EventType(message))
            return message;
    return 0;
}

void PostPrivateMessage(QObject* Target, int Message, std::int32_t WParam, std::int32_t LParam) {
    if (Target)
        QCoreApplication::postEvent(Target, new TPrivateMessage(Message, WParam, LParam));
}

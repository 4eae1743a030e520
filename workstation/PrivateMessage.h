#pragma once

#include <cstdint>

#include <QEvent>

class QObject;

// The messages the screens and the main window's own buttons post to the main window. They keep
// their historical numbers, placed in Qt's user event range (QEvent::User + number).
enum TPrivateMessageNumber : int {
    WM_NEXT_SCREEN = 1026,  // wParam 0: the next screen; otherwise lParam names the screen
    WM_PREV_SCREEN = 1027,  // the previous screen
    WM_GENERAL_HELP = 1045, // help contents
    WM_ABOUT_BOX = 1046,    // the About box
};

// One posted private message with its two parameters.
class TPrivateMessage : public QEvent {
public:
    TPrivateMessage(int Message, std::int32_t WParam, std::int32_t LParam);

    static QEvent::Type EventType(int Message) { return QEvent::Type(QEvent::User + Message); }
    // The message number of an event type; 0 when it is none of ours.
    static int MessageOf(QEvent::Type Type);

    int Message() const { return FMessage; }
    std::int32_t WParam() const { return FWParam; }
    std::int32_t LParam() const { return FLParam; }

private:
    int FMessage;
    std::int32_t FWParam;
    std::int32_t FLParam;
};

// Queues the message for Target; it is handled when the event loop next runs.
void PostPrivateMessage(QObject* Target, int Message, std::int32_t WParam = 0,
                        std::int32_t LParam = 0);

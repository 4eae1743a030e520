#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The mouse wheel acts only on the control that has the focus: turning it over a title list or a
// year list while typing a name must not change the title or the year. Installed on the
// application, it watches the wheel over Container (the panel the screens live in) and drops a
// turn over any control but the focused one. Controls are also kept from taking the focus by the
// wheel (StopWheelFocus), since the toolkit gives it before any filter sees the event.
class TWheelToFocus : public QObject {
    Q_OBJECT

public:
    explicit TWheelToFocus(QWidget* Container);
    ~TWheelToFocus() override;

    // Takes the wheel out of the focus policy of Widget and every widget inside it.
    static void StopWheelFocus(QWidget* Widget);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<QWidget> FContainer;
};

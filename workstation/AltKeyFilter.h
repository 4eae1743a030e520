#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// An Alt key that no shortcut takes types nothing. The toolkit's edit boxes insert the letter
// of an Alt key that reaches them, so Alt+P on a screen without a Prev button would add a "p"
// to the name being typed; the window system the screens were made for sends such a key to no
// box. Installed on the application, it drops those keys over the screens in Container (the
// menu's and the buttons' Alt keys are shortcuts, which the toolkit tries first).
class TAltKeyFilter : public QObject {
    Q_OBJECT

public:
    explicit TAltKeyFilter(QWidget* Container);
    ~TAltKeyFilter() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<QWidget> FContainer;
};

#pragma once

#include <QObject>

// Eats what is left of the mouse click that tried to move the focus out of a box and did not get
// it where it was going (the box refused its text, or another box refusing its own took the
// focus). The toolkit gives the focus before it delivers the press, so without it the control
// the focus never reached would still be pressed (and, behind a modal message that took the
// release, stay drawn pressed). Presses, the double click and the context menu request are
// taken at the window as well, where the toolkit would otherwise try to move the focus again.
// It eats only until the next turn of the event loop: a later click is the user's next one. It
// frees itself.
class TClickSwallower : public QObject {
public:
    explicit TClickSwallower(QObject* Parent);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

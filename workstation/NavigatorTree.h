#pragma once

#include <QTreeWidget>

// The navigator's tree of screens. The user's own mouse and keys move its selection as in any
// tree, and the main window opens a screen on a released button or Enter. Assistive tools have
// only the selection to work with: each item offers them just "Toggle", which selects it, and a
// tree's rows can be selected by its table interface. A selection made that way (by anything
// but the user's input in the tree or ShowItem) is the user's choice of that screen, told by
// itemChosen once the change is complete.
class TNavigatorTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit TNavigatorTree(QWidget* Parent = nullptr);

    // Selects the item of the screen on display; null selects none. Not a choice.
    void ShowItem(QTreeWidgetItem* Item);

signals:
    // The selection was changed from outside: Item is the one now selected, null when none is.
    // Raised from the event loop, after the change (which may come in steps: clear, then select).
    void itemChosen(QTreeWidgetItem* Item);

protected:
    void selectionChanged(const QItemSelection& Selected,
                          const QItemSelection& Deselected) override;
    bool event(QEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;

private:
    void ReportChoice();

    // The user's input or ShowItem is under way; more than one while nested.
    int FOwnSelection = 0;
    bool FChoicePending = false;
};

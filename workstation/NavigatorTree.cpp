#include "workstation/NavigatorTree.h"

#include "base/Nesting.h"

#include <QEvent>

TNavigatorTree::TNavigatorTree(QWidget* Parent) : QTreeWidget(Parent) {}

void TNavigatorTree::ShowItem(QTreeWidgetItem* Item) {
    const TNesting own(FOwnSelection);
    if (Item)
        setCurrentItem(Item);
    else
        clearSelection();
}

void TNavigatorTree::selectionChanged(const QItemSelection& Selected,
                                      const QItemSelection& Deselected) {
    QTreeWidget::selectionChanged(Selected, Deselected);
    if (FOwnSelection > 0 || FChoicePending)
        return;
    // Told from the event loop: the tool's request has then finished its steps, and the screen
    // it opens is not replaced under the tool's feet while it is still being served.
    FChoicePending = true;
    QMetaObject::invokeMethod(this, &TNavigatorTree::ReportChoice, Qt::QueuedConnection);
}

void TNavigatorTree::ReportChoice() {
    FChoicePending = false;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    emit itemChosen(selected.size() == 1 ? selected.front() : nullptr);
}

namespace {

// The user's own input in the tree: what it selects is the tree's own doing, not a choice.
bool isUserInput(QEvent::Type Type) {
    switch (Type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TNavigatorTree::event(QEvent* Event) {
    if (!isUserInput(Event->type()))
        return QTreeWidget::event(Event);
    const TNesting own(FOwnSelection);
    return QTreeWidget::event(Event);
}

// The mouse reaches the items through the viewport.
bool TNavigatorTree::viewportEvent(QEvent* Event) {
    if (!isUserInput(Event->type()))
        return QTreeWidget::viewportEvent(Event);
    const TNesting own(FOwnSelection);
    return QTreeWidget::viewportEvent(Event);
}

#include "workstation/NavigatorTree.h"

#include "base/Nesting.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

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

void TNavigatorTree::keyPressEvent(QKeyEvent* Event) {
    const TNesting own(FOwnSelection);
    QTreeWidget::keyPressEvent(Event);
}

void TNavigatorTree::mousePressEvent(QMouseEvent* Event) {
    const TNesting own(FOwnSelection);
    QTreeWidget::mousePressEvent(Event);
}

void TNavigatorTree::mouseMoveEvent(QMouseEvent* Event) {
    const TNesting own(FOwnSelection);
    QTreeWidget::mouseMoveEvent(Event);
}

void TNavigatorTree::mouseReleaseEvent(QMouseEvent* Event) {
    const TNesting own(FOwnSelection);
    QTreeWidget::mouseReleaseEvent(Event);
}

void TNavigatorTree::mouseDoubleClickEvent(QMouseEvent* Event) {
    const TNesting own(FOwnSelection);
    QTreeWidget::mouseDoubleClickEvent(Event);
}

void TNavigatorTree::focusInEvent(QFocusEvent* Event) {
    const TNesting own(FOwnSelection);
    QTreeWidget::focusInEvent(Event);
}

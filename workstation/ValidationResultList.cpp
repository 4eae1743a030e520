#include "workstation/ValidationResultList.h"

#include "workstation/ValidationResultModel.h"

#include <utility>

#include <QAccessible>

namespace {

// Empty: the platform's accessibility.
TValidationResultList::TAnnouncer& announcer() {
    static TValidationResultList::TAnnouncer function;
    return function;
}

} // namespace

TValidationResultList::TValidationResultList(QWidget* Parent) : QTreeView(Parent) {}

TValidationResultList::TAnnouncer TValidationResultList::SetAnnouncer(TAnnouncer Announcer) {
    return std::exchange(announcer(), std::move(Announcer));
}

void TValidationResultList::currentChanged(const QModelIndex& Current,
                                           const QModelIndex& Previous) {
    // Not the tree view's: it announces every new current row, selected or not and whether or
    // not the list has the focus, and would announce a row twice when a click selects it.
    QAbstractItemView::currentChanged(Current, Previous);
    // As the tree view does: all columns show the focus, so both rows are repainted whole.
    for (const QModelIndex& index : {Previous, Current}) {
        const QRect cell = visualRect(index);
        if (cell.isValid())
            viewport()->update(0, cell.top(), viewport()->width(), cell.height());
    }
    FCurrent = Current;
    if (Current.isValid() && selectionModel()->isRowSelected(Current.row(), Current.parent()))
        announce(Current);
}

void TValidationResultList::selectionChanged(const QItemSelection& Selected,
                                             const QItemSelection& Deselected) {
    QTreeView::selectionChanged(Selected, Deselected);
    const QModelIndexList selected = Selected.indexes();
    if (selected.isEmpty())
        return;
    const QModelIndex row = selected.front();
    const QModelIndex current = currentIndex();
    if (FCurrent != current)
        return; // the current row is changing to the selected one and is announced then
    if (current.row() != row.row() || current.parent() != row.parent()) {
        // A selection that leaves the current row behind: the list follows, so the keyboard goes
        // on from the selected row, and the move announces it.
        selectionModel()->setCurrentIndex(
            row.siblingAtColumn(current.isValid() ? current.column() : 0),
            QItemSelectionModel::NoUpdate);
        return;
    }
    announce(current);
}

void TValidationResultList::announce(const QModelIndex& Index) {
    if (!hasFocus())
        return; // a focus event from a list without the focus would mislead
    const TAnnouncer& listener = announcer();
    if (!listener && !QAccessible::isActive())
        return; // nobody listens
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    QAccessibleInterface* cell =
        table ? table->cellAt(Index.row(), TValidationResultModel::CodeColumn) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(list->indexOfChild(cell));
    if (listener)
        listener(event);
    else
        QAccessible::updateAccessibility(&event);
}

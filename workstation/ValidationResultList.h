#pragma once

#include <functional>

#include <QPersistentModelIndex>
#include <QTreeView>

class QAccessibleEvent;

// The Validation screen's list of results, which tells a screen reader about every result the
// user selects, however it was selected: the keyboard's first Down, which only selects the row the
// list already stands on; a click; a selection made through the accessibility interface, after
// which the list moves to the selected row. While the list has the focus, each row selected is
// announced once, as a focus event of its code cell: the cell's name is the code, its description
// says whether the result stops lodgement, and the message is the cell beside it. A row the list
// merely stands on, unselected (as it does when it first takes the focus), is not announced: the
// list itself is.
class TValidationResultList : public QTreeView {
    Q_OBJECT

public:
    using TAnnouncer = std::function<void(QAccessibleEvent& Event)>;

    explicit TValidationResultList(QWidget* Parent = nullptr);

    // Where the announcements go: to the platform's accessibility (an empty function), unless a
    // test listens in its place, as a headless run has no accessibility of its own. Returns the
    // function it replaces.
    static TAnnouncer SetAnnouncer(TAnnouncer Announcer);

protected:
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    void selectionChanged(const QItemSelection& Selected,
                          const QItemSelection& Deselected) override;

private:
    // The row the list stands on as its last current change left it. While the selection model
    // changes the current row it reports the new selection first, with the new current row
    // already set but not yet reported here.
    QPersistentModelIndex FCurrent;

    void announce(const QModelIndex& Index);
};

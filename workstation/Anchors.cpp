/*
 * Stores each widget's designed rectangle, its parent's designed size and its anchor flags, and
 * recomputes the rectangle from the gap between the parent's present and designed sizes whenever a
 * watched parent is resized; Replace swaps a stored design in place, and Apply re-places one
 * parent's children.
 */
#include "workstation/Anchors.h"

#include <algorithm>

#include <QEvent>
#include <QWidget>

void TAnchors::Place(QWidget* Widget, QRect Design, QSize ParentDesign, int Anchors) {
    QWidget* parent = Widget->parentWidget();
    FPlacements.push_back({Widget, Design, ParentDesign, Anchors});
    // A widget with no parent is placed as if its parent had its designed size.
    Widget->setGeometry(placed(FPlacements.back(), parent ? parent->size() : ParentDesign));
    if (parent)
        parent->installEventFilter(this);
}

void TAnchors::Replace(QWidget* Widget, QRect Design) {
    QWidget* parent = Widget->parentWidget();
    for (TPlacement& placement : FPlacements)
        if (placement.Widget == Widget) {
            placement.Design = Design;
            Widget->setGeometry(
                placed(placement, parent ? parent->size() : placement.ParentDesign));
        }
}

void TAnchors::Apply(QWidget* Parent) {
    for (const TPlacement& placement : FPlacements)
        if (placement.Widget->parentWidget() == Parent)
            placement.Widget->setGeometry(placed(placement, Parent->size()));
}

bool TAnchors::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::Resize && Watched->isWidgetType())
        Apply(static_cast<QWidget*>(Watched));
    return QObject::eventFilter(Watched, Event);
}

// Example: a design of {10,20,100,30} in a 400×300 parent now 450×320 gives dx 50 and dy 20;
// anchored left and right it widens to 150, anchored right only it moves to left 60, and anchored
// bottom only it moves to top 40.
QRect TAnchors::placed(const TPlacement& Placement, QSize ParentSize) {
    const QRect& d = Placement.Design;
    const int dx = ParentSize.width() - Placement.ParentDesign.width();
    const int dy = ParentSize.height() - Placement.ParentDesign.height();
    const bool left = Placement.Anchors & akLeft, right = Placement.Anchors & akRight;
    const bool top = Placement.Anchors & akTop, bottom = Placement.Anchors & akBottom;
    QRect r = d;
    // The width and height stop at zero when the parent shrinks below its design.
    if (left && right)
        r.setWidth(std::max(0, d.width() + dx));
    else if (right)
        r.moveLeft(d.left() + dx);
    if (top && bottom)
        r.setHeight(std::max(0, d.height() + dy));
    else if (bottom)
        r.moveTop(d.top() + dy);
    return r;
}

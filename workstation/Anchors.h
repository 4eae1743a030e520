#pragma once

#include <vector>

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps widgets placed as designed on a parent of a designed size: an edge anchored to the
// parent's right or bottom keeps its distance from it, an edge anchored on both sides of an axis
// stretches, and an axis anchored only at the far side moves. Applied on every resize of a parent.
class TAnchors : public QObject {
    Q_OBJECT

public:
    enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

    explicit TAnchors(QObject* Parent = nullptr) : QObject(Parent) {}

    // Places Widget at Design inside its parent, whose designed client size is ParentDesign.
    void Place(QWidget* Widget, QRect Design, QSize ParentDesign, int Anchors = akLeft | akTop);
    // Gives a widget already placed a new designed place (its anchors stay) and places it at once,
    // so a screen's own layout rule survives every later resize of the parent.
    void Replace(QWidget* Widget, QRect Design);
    // Places every widget of Parent again for its present size.
    void Apply(QWidget* Parent);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TPlacement {
        QWidget* Widget;
        QRect Design;
        QSize ParentDesign;
        int Anchors;
    };
    std::vector<TPlacement> FPlacements;

    static QRect placed(const TPlacement& Placement, QSize ParentSize);
};

#pragma once

#include <QColor>
#include <QWidget>

// A narrow strip painted in bands of colour from one colour to another, left to right: the edge
// between the navigator and the screen.
class TGradientStrip : public QWidget {
    Q_OBJECT

public:
    explicit TGradientStrip(QWidget* Parent = nullptr);

    void SetColours(QColor Start, QColor End, int Bands);
    QColor StartColour() const { return FStart; }
    // The colour of band Index of Bands.
    QColor BandColour(int Index) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QColor FStart = Qt::black;
    QColor FEnd = Qt::white;
    int FBands = 20;
};

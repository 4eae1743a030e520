#include "workstation/GradientStrip.h"

#include <QPainter>

TGradientStrip::TGradientStrip(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradientStrip::SetColours(QColor Start, QColor End, int Bands) {
    FStart = Start;
    FEnd = End;
    FBands = std::max(1, Bands);
    update();
}

QColor TGradientStrip::BandColour(int Index) const {
    if (FBands == 1)
        return FStart;
    const auto mix = [&](int a, int b) {
        return a + (b - a) * Index / (FBands - 1);
    };
    return QColor(mix(FStart.red(), FEnd.red()), mix(FStart.green(), FEnd.green()),
                  mix(FStart.blue(), FEnd.blue()));
}

void TGradientStrip::paintEvent(QPaintEvent*) {
    // Bands are laid out in device-independent units and painted as filled rectangles, so the
    // strip stays crisp at any scale.
    QPainter painter(this);
    const qreal bandWidth = qreal(width()) / FBands;
    for (int i = 0; i < FBands; ++i)
        painter.fillRect(QRectF(i * bandWidth, 0, bandWidth + 0.5, height()), BandColour(i));
}

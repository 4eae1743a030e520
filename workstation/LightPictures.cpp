/*
 * Draws the 16×16 light pictures: a shaded disc in the given colour on olive, which the mask then
 * makes transparent.
 */
#include "workstation/LightPictures.h"

#include <QBitmap>
#include <QPainter>
#include <QRadialGradient>

namespace {

// Pictures are drawn on olive, the colour that stands for "transparent" in them.
const QColor Transparent(0x80, 0x80, 0x00);

QPixmap lightPicture(const QColor& Colour) {
    constexpr int Size = 16;
    QPixmap picture(Size, Size);
    picture.fill(Transparent);
    {
        QPainter painter(&picture);
        // The gradient centre lies up and left of the disc's centre, giving a highlight that fades
        // from a lighter shade to the base colour.
        QRadialGradient glow(QPointF(5.5, 5.5), 9);
        glow.setColorAt(0, Colour.lighter(170));
        glow.setColorAt(1, Colour);
        painter.setBrush(glow);
        painter.setPen(Colour.darker(160));
        painter.drawEllipse(1, 1, Size - 3, Size - 3);
    }
    // The painter's block has ended, so drawing is complete before the olive pixels are masked.
    picture.setMask(picture.createMaskFromColor(Transparent));
    return picture;
}

} // namespace

QPixmap RedLightPicture() {
    return lightPicture(QColor(0xD0, 0x10, 0x10));
}

QPixmap GreenLightPicture() {
    return lightPicture(QColor(0x10, 0xA0, 0x20));
}

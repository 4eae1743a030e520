#pragma once

#include "print/PrintReport.h"

#include <vector>

#include <QRectF>
#include <QString>

class QPainter;
class QPaintDevice;

// Finding a text on the printed copy, for the preview's find bar: every occurrence, in any letter
// case, within one printed text (a caption, a box's value, one line of the reasons), in reading
// order: page by page, top to bottom, left to right.
class TPrintFind {
public:
    struct TFound {
        int Page = 0; // counted from 0
        QRectF Place; // the found text's extent, in millimetres from the printable area's top left
    };

    // Pages as laid out for Device, which measures the text as it is drawn there.
    static std::vector<TFound> Find(const std::vector<TPrintReport::TPage>& Pages,
                                    const QString& Text, const QPaintDevice& Device);

    // Marks a found text on a page being painted (origin at the printable area's top left).
    static void PaintMark(QPainter& Painter, const QRectF& Place);
};

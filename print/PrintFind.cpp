/*
 * Finds a text inside the text runs the report prints, turns each match into a rectangle in
 * millimetres, and paints a translucent highlight over such a rectangle. Find asks
 * TPrintReport::TextRuns for each page's runs on the device the pages were laid out for, so the
 * positions match what PaintPage draws. extentOf measures the text before a match and the match
 * itself with that device's font metrics. PaintMark converts a rectangle back into the painter's
 * device dots.
 */
#include "print/PrintFind.h"

#include <algorithm>
#include <tuple>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace {

constexpr double MmPerInch = 25.4;

// The extent of Text's characters From to From + Length as Run prints them on Device.
QRectF extentOf(const TPrintReport::TTextRun& Run, qsizetype From, qsizetype Length,
                const QPaintDevice& Device) {
    const QFontMetricsF metrics(Run.Font, const_cast<QPaintDevice*>(&Device));
    const double dotsPerMm = Device.logicalDpiX() / MmPerInch;
    const double mmPerDotY = MmPerInch / Device.logicalDpiY();
    double left = Run.TopLeft.x();
    // For a centred run, the free space is split evenly. A 30 mm text in a 40 mm run starts 5 mm
    // in, and a match after 12 mm of earlier text then starts 17 mm from the run's left.
    if (Run.Centred)
        left += (Run.Width - metrics.horizontalAdvance(Run.Text) / dotsPerMm) / 2;
    left += metrics.horizontalAdvance(Run.Text.left(From)) / dotsPerMm;
    const double width = metrics.horizontalAdvance(Run.Text.mid(From, Length)) / dotsPerMm;
    return {left, Run.TopLeft.y(), width, metrics.height() * mmPerDotY};
}

} // namespace

std::vector<TPrintFind::TFound> TPrintFind::Find(const std::vector<TPrintReport::TPage>& Pages,
                                                 const QString& Text, const QPaintDevice& Device) {
    std::vector<TFound> found;
    // An empty text would match at every index and the search below would never move on, so
    // nothing is found.
    if (Text.isEmpty())
        return found;
    // Each search resumes after the previous match, so matches do not overlap: "aa" in "aaaa" is
    // found at 0 and 2, not at 1.
    for (std::size_t page = 0; page < Pages.size(); ++page)
        for (const TPrintReport::TTextRun& run : TPrintReport::TextRuns(Pages[page], Device))
            for (qsizetype at = run.Text.indexOf(Text, 0, Qt::CaseInsensitive); at >= 0;
                 at = run.Text.indexOf(Text, at + Text.size(), Qt::CaseInsensitive))
                found.push_back({int(page), extentOf(run, at, Text.size(), Device)});
    // The report draws its page header and footer before the sections between them.
    std::stable_sort(found.begin(), found.end(), [](const TFound& A, const TFound& B) {
        return std::tuple(A.Page, A.Place.top(), A.Place.left()) <
               std::tuple(B.Page, B.Place.top(), B.Place.left());
    });
    return found;
}

// Scales the millimetre rectangle by each axis's own density. save and restore leave the caller's
// pen and brush as they were.
void TPrintFind::PaintMark(QPainter& Painter, const QRectF& Place) {
    const QPaintDevice& device = *Painter.device();
    const double x = device.logicalDpiX() / MmPerInch;
    const double y = device.logicalDpiY() / MmPerInch;
    const QRectF mark(Place.left() * x, Place.top() * y, Place.width() * x, Place.height() * y);
    Painter.save();
    // A highlighter's stroke: the text shows through it.
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(255, 200, 0, 110));
    Painter.drawRect(mark);
    Painter.restore();
}

/*
 * Lays a report's sections out on pages and draws them, with every position kept in millimetres
 * and converted to dots of the device in use. Paginate copies the visible items onto pages and
 * repeats the page header and footer on each page. It grows memo boxes to hold their word-wrapped
 * lines and carries memo lines that do not fit onto the next page. PaintPage draws those pages,
 * and TextRuns reports where each printed text starts, using the same offsets and line height.
 * Paginating, painting and searching must use the same device, or the measured line breaks will
 * differ.
 */
#include "print/PrintReport.h"

#include "controls/MemoText.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerMm = 72.0 / MmPerInch;

double dotsPerMmX(const QPaintDevice& Device) {
    return Device.logicalDpiX() / MmPerInch;
}

double dotsPerMmY(const QPaintDevice& Device) {
    return Device.logicalDpiY() / MmPerInch;
}

// The memo's text as the lines it prints in: each line of the text word-wrapped to Width
// millimetres (a word longer than a line breaks where it must), as Device measures it.
QStringList breakLines(const QString& Text, const QFont& Font, double Width,
                       const QPaintDevice& Device) {
    QStringList paragraphs = MemoLines(Text);
    if (paragraphs.isEmpty())
        paragraphs << QString(); // an empty memo still prints its one empty line
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, Font, const_cast<QPaintDevice*>(&Device));
        layout.setTextOption(option);
        layout.beginLayout();
        // any records whether the layout produced a line; a paragraph that produced none still
        // adds one empty line. Each line is trimmed, so the space at a break neither indents nor
        // pads it.
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The layout works in device dots, so the width in millimetres is converted: 80 mm at
            // 150 dpi is about 472 dots.
            line.setLineWidth(Width * dotsPerMmX(Device));
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines << QString();
    }
    return lines;
}

// Line spacing in millimetres: device dots divided by the device's vertical dots per millimetre.
double lineHeight(const QFont& Font, const QPaintDevice& Device) {
    return QFontMetricsF(Font, &Device).lineSpacing() / dotsPerMmY(Device);
}

QRectF toDevice(const QRectF& Mm, const QPaintDevice& Device) {
    const double x = dotsPerMmX(Device);
    const double y = dotsPerMmY(Device);
    return {Mm.left() * x, Mm.top() * y, Mm.width() * x, Mm.height() * y};
}

QPen penOf(double Points, const QPaintDevice& Device) {
    QPen pen(Qt::black);
    pen.setWidthF(Points / PointsPerMm * dotsPerMmX(Device));
    return pen;
}

} // namespace

QFont TPrintReport::FontOf(const TItem& Item) {
    // The style hint lets Qt pick another sans-serif face when Arial is not installed.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(Item.PointSize);
    font.setBold(Item.Bold);
    return font;
}

// A 1×1 image serves only as a measuring device, whose logical DPI comes from its dots per metre:
// 150 dpi gives qRound(5905.5) = 5906, which QImage reports back as 150 dpi.
QImage TPrintReport::MeasureDevice(int Dpi) {
    QImage measure(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(Dpi / MmPerInch * 1000);
    measure.setDotsPerMeterX(dotsPerMeter);
    measure.setDotsPerMeterY(dotsPerMeter);
    return measure;
}

std::vector<TPrintReport::TPage> TPrintReport::Paginate(const QPaintDevice& Device) const {
    // The detail area runs from under the header to above the footer; y is where the next section
    // begins.
    const double detailTop = PageHeader.Height;
    const double detailBottom = PrintableHeight - PageFooter.Height;
    std::vector<TPage> pages;
    double y = detailTop;

    // Copies a band's visible items, each moved down by Top.
    const auto placeBand = [](TPage& Page, const TSection& Band, double Top) {
        for (const TItem& item : Band.Items) {
            if (!item.Visible)
                continue;
            Page.push_back({item, {}});
            Page.back().Item.Place.translate(0, Top);
        }
    };
    // Every page gets its header at the top and its footer at detailBottom before any section is
    // placed on it, and y returns to the top of the detail area.
    const auto newPage = [&] {
        pages.emplace_back();
        placeBand(pages.back(), PageHeader, 0);
        placeBand(pages.back(), PageFooter, detailBottom);
        y = detailTop;
    };
    newPage();

    for (const TSection& section : Details) {
        if (!section.Visible)
            continue;
        // Measure the memos: a section grows by what its memos grow.
        struct TMemo {
            const TItem* Item;
            QStringList Lines;
            double LineHeight;
            double Height;
        };
        std::vector<TMemo> memos;
        double height = section.Height;
        // Each visible memo grows to its insets plus one line height per wrapped line, never below
        // its designed height, and the section grows by the same amount: a 20 mm memo that needs
        // 32 mm makes a 50 mm section 62 mm.
        for (const TItem& item : section.Items) {
            if (!item.Visible || item.Kind != TItemKind::Memo)
                continue;
            const QFont font = FontOf(item);
            const QStringList lines =
                breakLines(item.Text, font, item.Place.width() - 2 * MemoInsetX, Device);
            const double step = lineHeight(font, Device);
            const double needed = 2 * MemoInsetY + lines.size() * step;
            const double grown = std::max(item.Place.height(), needed);
            memos.push_back({&item, lines, step, grown});
            height += grown - item.Place.height();
        }
        // A section that does not fit starts the next page, unless no page could hold it: that
        // one starts where it is and its memo goes on overleaf.
        const bool fitsAPage = height <= detailBottom - detailTop;
        // The y > detailTop test keeps a section that already starts at the top of the detail area
        // from opening an empty page. With the detail area from 20 to 270 mm and y at 220 mm, a 60
        // mm section would end at 280 mm, so it starts the next page.
        if (y + height > detailBottom && y > detailTop && fitsAPage)
            newPage();
        const auto place = [&](const TItem& Item, double Top, double Height, QStringList Lines) {
            pages.back().push_back({Item, std::move(Lines)});
            pages.back().back().Item.Place =
                QRectF(Item.Place.left(), Top, Item.Place.width(), Height);
        };
        const double top = y;
        // Items other than memos keep their designed offsets from the section's top, on the page
        // where the section starts.
        for (const TItem& item : section.Items) {
            if (!item.Visible || item.Kind == TItemKind::Memo)
                continue;
            pages.back().push_back({item, {}});
            pages.back().back().Item.Place.translate(0, top);
        }
        double next = top + height;
        for (const TMemo& memo : memos) {
            // A memo that fits is placed whole. One taller than what is left of the page is cut
            // between lines and goes on at the top of the next page, and the next section
            // follows its last part.
            const double below = section.Height - memo.Item->Place.bottom();
            // below is the section's space under the memo, kept after the memo's last part when
            // the memo is split.
            QStringList rest = memo.Lines;
            double regionTop = top + memo.Item->Place.top();
            double needed = memo.Height;
            while (true) {
                const double room = detailBottom - regionTop;
                if (needed <= room) {
                    place(*memo.Item, regionTop, needed, rest);
                    // The next section starts after the memo's last part only when lines were
                    // carried over. Otherwise next stays at the section's own bottom.
                    if (rest.size() != memo.Lines.size())
                        next = regionTop + needed + below;
                    break;
                }
                // The number of lines that fit between the insets: with 30 mm of room, 1 mm insets
                // and 4.5 mm lines, floor(28 / 4.5) = 6.
                const int fit = int(std::floor((room - 2 * MemoInsetY) / memo.LineHeight));
                if (fit <= 0 && regionTop == detailTop) { // a page holds no line: print as is
                    place(*memo.Item, regionTop, needed, rest);
                    break;
                }
                // A part fills the page to its bottom. The remaining lines go to a new page at the
                // top of the detail area, with their height recomputed. When no line fits, nothing
                // is placed here and the memo's lines all move to the next page.
                if (fit > 0) {
                    place(*memo.Item, regionTop, room, rest.mid(0, fit));
                    rest = rest.mid(fit);
                }
                needed = 2 * MemoInsetY + rest.size() * memo.LineHeight;
                newPage();
                regionTop = detailTop;
            }
        }
        y = next;
    }
    return pages;
}

// Positions are converted from millimetres to the painter's device. save and restore keep the
// caller's state, and NoBrush makes every rectangle an outline. Each item starts with the frame
// pen, which text drawing replaces with the item's colour.
void TPrintReport::PaintPage(QPainter& Painter, const TPage& Page) {
    const QPaintDevice& device = *Painter.device();
    Painter.save();
    Painter.setBrush(Qt::NoBrush);
    for (const auto& [item, lines] : Page) {
        const QRectF place = toDevice(item.Place, device);
        Painter.setFont(FontOf(item));
        Painter.setPen(penOf(FramePoints, device));
        switch (item.Kind) {
        case TItemKind::Text: {
            Painter.setPen(item.Colour);
            // The rectangle is at least one dot wide and high, so a zero-sized caption still has a
            // rectangle to align in; TextDontClip lets the text run past it.
            const QRectF room(place.left(), place.top(), std::max(place.width(), 1.0),
                              place.height() > 0 ? place.height() : 1.0);
            const int align = item.Centred ? Qt::AlignHCenter : Qt::AlignLeft;
            Painter.drawText(room, align | Qt::AlignTop | Qt::TextDontClip, item.Text);
            break;
        }
        case TItemKind::Box: {
            Painter.drawRect(place);
            Painter.setPen(item.Colour);
            // Box text is inset by BoxInset millimetres on every side, the same offset TextRuns
            // reports for it.
            const QRectF inside =
                toDevice(item.Place.adjusted(BoxInset, BoxInset, -BoxInset, -BoxInset), device);
            Painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, item.Text);
            break;
        }
        case TItemKind::Line:
            Painter.setPen(penOf(LinePoints, device));
            // A line item is drawn as its rectangle's top edge only, with the LinePoints pen.
            Painter.drawLine(place.topLeft(), place.topRight());
            break;
        case TItemKind::CheckBox: {
            // The item is a square of its own; the box drawn in it is smaller, so that the
            // questions' boxes, designed closer than their size, stand apart.
            const double side = std::min(item.Place.width(), CheckGlyph);
            // The square is centred in the item's rectangle and is at most CheckGlyph wide. The X
            // is drawn in bold, and only when the box is checked.
            const QRectF glyph =
                toDevice(QRectF(item.Place.left() + (item.Place.width() - side) / 2,
                                item.Place.top() + (item.Place.height() - side) / 2, side, side),
                         device);
            Painter.drawRect(glyph);
            if (item.Checked) {
                QFont tick = FontOf(item);
                tick.setBold(true);
                Painter.setFont(tick);
                Painter.setPen(item.Colour);
                Painter.drawText(glyph, Qt::AlignCenter | Qt::TextDontClip, QStringLiteral("X"));
            }
            break;
        }
        case TItemKind::Memo: {
            Painter.drawRect(place);
            Painter.setPen(item.Colour);
            // The step here is in device dots, the same spacing that lineHeight gave Paginate in
            // millimetres, so the lines fall where Paginate measured them.
            const double step = QFontMetricsF(FontOf(item), &device).lineSpacing();
            QPointF at = toDevice(QRectF(item.Place.left() + MemoInsetX,
                                         item.Place.top() + MemoInsetY, 0, 0),
                                  device)
                             .topLeft();
            const double width = place.width() - 2 * MemoInsetX * dotsPerMmX(device);
            for (const QString& line : lines) {
                Painter.drawText(QRectF(at, QSizeF(width, step)),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, line);
                at.ry() += step;
            }
            break;
        }
        }
    }
    Painter.restore();
}

// Mirrors PaintPage's text positions, in millimetres: captions with their width and centring, box
// text at the BoxInset corner, and memo lines one lineHeight apart from the memo's insets. Lines
// and check boxes add no run, so a search never finds a drawn X.
std::vector<TPrintReport::TTextRun> TPrintReport::TextRuns(const TPage& Page,
                                                           const QPaintDevice& Device) {
    std::vector<TTextRun> runs;
    for (const auto& [item, lines] : Page) {
        const QFont font = FontOf(item);
        const QPointF corner = item.Place.topLeft();
        switch (item.Kind) {
        case TItemKind::Text:
            runs.push_back({item.Text, font, corner, item.Place.width(), item.Centred});
            break;
        case TItemKind::Box:
            runs.push_back({item.Text, font, corner + QPointF(BoxInset, BoxInset)});
            break;
        case TItemKind::Memo: {
            const double step = lineHeight(font, Device);
            QPointF at = corner + QPointF(MemoInsetX, MemoInsetY);
            for (const QString& line : lines) {
                runs.push_back({line, font, at});
                at.ry() += step;
            }
            break;
        }
        case TItemKind::Line:
        case TItemKind::CheckBox:
            break;
        }
    }
    return runs;
}

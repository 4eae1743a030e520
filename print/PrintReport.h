#pragma once

#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QPaintDevice;

// A banded report laid out in millimetres: a page header and a page footer on every page, and
// detail sections stacked below each other between them. A section that does not fit in what is
// left of a page starts the next page; only a section taller than a whole page is split, between
// the lines of its memo, so no text is ever cut off.
//
// Nothing here knows a widget: one paint routine draws a page on any painter (printer, PDF,
// image, preview), converting millimetres with the resolution of the painter's device.
class TPrintReport {
public:
    enum class TItemKind {
        Text,     // a caption: Text at Place's top left (or centred in Place's width)
        Box,      // a value box: the rectangle Place, Text 0.8 mm inside its top-left corner
        Line,     // a horizontal line across Place's width at Place's top
        CheckBox, // a square Place holding a small box, with an X in it when Checked
        Memo,     // a region that grows with its word-wrapped Text; the last item of its section
    };

    struct TItem {
        TItemKind Kind = TItemKind::Text;
        QRectF Place; // millimetres from the section's top left
        QString Text;
        double PointSize = 10;
        bool Bold = false;
        QColor Colour = Qt::black;
        bool Centred = false;
        bool Checked = false;
        bool Visible = true;
    };

    struct TSection {
        QString Name;
        double Height = 0; // millimetres, as designed; a growing memo adds to it
        std::vector<TItem> Items;
        bool Visible = true;
    };

    // One item placed on a page, in millimetres from the printable area's top left; a memo's
    // text comes as its lines, already broken.
    struct TPlacedItem {
        TItem Item;
        QStringList Lines;
    };
    using TPage = std::vector<TPlacedItem>;

    // The page: A4 portrait with equal margins all round.
    static constexpr double PageWidth = 210.0;
    static constexpr double PageHeight = 297.0;
    static constexpr double Margin = 6.35;
    static constexpr double PrintableWidth = PageWidth - 2 * Margin;
    static constexpr double PrintableHeight = PageHeight - 2 * Margin;

    // Inside a value box the text starts this far from the corner; a memo's text this far from
    // its region's edge.
    static constexpr double BoxInset = 0.8;
    static constexpr double MemoInsetX = 1.059;
    static constexpr double MemoInsetY = 0.53;
    // The side of the box a check-box item draws, centred in its square.
    static constexpr double CheckGlyph = 4.0;
    // The pens, in points: the signature lines, and the frames of boxes, check boxes and memos.
    static constexpr double LinePoints = 0.75;
    static constexpr double FramePoints = 0.5;

    TSection PageHeader;
    TSection PageFooter;
    std::vector<TSection> Details;

    // A text as a page prints it: where it starts, in millimetres from the printable area's top
    // left, in which font, and the width it is centred in when Centred.
    struct TTextRun {
        QString Text;
        QFont Font;
        QPointF TopLeft;
        double Width = 0;
        bool Centred = false;
    };

    // Lays the report out into pages, measuring text as it will be drawn on Device.
    std::vector<TPage> Paginate(const QPaintDevice& Device) const;

    // Draws one page with the painter's origin at the printable area's top left.
    static void PaintPage(QPainter& Painter, const TPage& Page);

    // Every text Page prints (captions, box values, memo lines; not the ticks), in the order it
    // is drawn, placed as PaintPage places it on Device.
    static std::vector<TTextRun> TextRuns(const TPage& Page, const QPaintDevice& Device);

    // The font of an item as the report prints it.
    static QFont FontOf(const TItem& Item);

    // The exports that keep text as text (HTML, RTF, ...) lay the pages out and measure text at
    // the resolution the PDF is drawn at, so their text stands where the PDF's does.
    static constexpr int DocumentDpi = 1200;
    // A device of Dpi dots per inch to measure text on, without the memory of a whole page.
    static QImage MeasureDevice(int Dpi);
};

#include "print/HtmlExport.h"

#include "print/Print.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QImage>

namespace {

using TPages = std::vector<TPrintReport::TPage>;
using TPlacedItem = TPrintReport::TPlacedItem;
using TItem = TPrintReport::TItem;
using TKind = TPrintReport::TItemKind;

constexpr double MmPerInch = 25.4;
constexpr double MmPerPoint = MmPerInch / 72;

constexpr double DotsPerMm = TPrintReport::DocumentDpi / MmPerInch;

// What the two syntaxes of the page differ in.
struct TDialect {
    const char* Prologue; // up to and including the opening <html> tag
    const char* VoidEnd;  // how an element without content ends
};

constexpr TDialect HtmlDialect{"<!DOCTYPE html>\n<html lang=\"en\">\n", ">"};
constexpr TDialect XhtmlDialect{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                                "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" "
                                "lang=\"en\">\n",
                                " />"};

// The page prints at A4 with no margin of the browser's own: the report's margin is in the
// places of the items. A frame is placed by its border box, its pen centred on the designed edge
// as the painter draws it; a text by the top left of its first line. On screen the pages stand
// apart on grey.
constexpr char StyleSheet[] =
    "@page { size: A4; margin: 0 }\n"
    "html, body { margin: 0; padding: 0 }\n"
    "@media screen { body { background: #808080 }\n"
    "  .page { background: #fff; margin: 0 auto 5mm } }\n"
    ".page { position: relative; width: 210mm; height: 297mm; overflow: hidden; "
    "page-break-after: always; break-after: page }\n"
    ".page:last-child { page-break-after: auto; break-after: auto }\n"
    ".page div { position: absolute; box-sizing: border-box; margin: 0; padding: 0; "
    "white-space: pre; line-height: 0; font-family: \"%1\", sans-serif }\n"
    ".strut { display: inline-block; width: 0 }\n"
    ".frame { border: %2 solid #000 }\n"
    ".rule { border-top: %3 solid #000 }\n";

QString mm(double Value) {
    return QString::number(Value, 'f', 3) + QStringLiteral("mm");
}

QString pt(double Value) {
    return QString::number(Value) + QStringLiteral("pt");
}

// Outside input may hold markup characters, and characters XML does not allow at all; those are
// left out, as they print nothing.
QString escaped(const QString& Text) {
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.unicode() >= 0xFFFE)
                break;
            out += c;
        }
    }
    return out;
}

class THtmlWriter {
public:
    explicit THtmlWriter(const TDialect& Dialect)
        : FDialect(Dialect), FMeasure(TPrintReport::MeasureDevice(TPrintReport::DocumentDpi)) {}

    QByteArray Document(const TPages& Pages) {
        const QString family = TPrintReport::FontOf(TItem()).family();
        FOut = QString::fromLatin1(FDialect.Prologue);
        FOut += QStringLiteral("<head>\n<meta charset=\"utf-8\"") + FDialect.VoidEnd + u'\n';
        FOut += QStringLiteral("<title>") + QString::fromLatin1(TdmPrintCU::Title) +
                QStringLiteral("</title>\n<style>\n");
        FOut += QString::fromLatin1(StyleSheet)
                    .arg(family, pt(TPrintReport::FramePoints), pt(TPrintReport::LinePoints));
        FOut += QStringLiteral("</style>\n</head>\n<body>\n");
        for (const TPrintReport::TPage& page : Pages) {
            FOut += QStringLiteral("<div class=\"page\">\n");
            for (const TPlacedItem& placed : page)
                item(placed);
            FOut += QStringLiteral("</div>\n");
        }
        FOut += QStringLiteral("</body>\n</html>\n");
        return FOut.toUtf8();
    }

private:
    const TDialect& FDialect;
    QImage FMeasure;
    QString FOut;

    // An item's place on the paper: the report's places are inside the margin.
    static QRectF onPaper(const QRectF& Place) {
        return Place.translated(TPrintReport::Margin, TPrintReport::Margin);
    }

    // The painter's frame around Place, as the border box of a block with a border of Points.
    static QRectF framed(const QRectF& Place, double Points) {
        const double half = Points * MmPerPoint / 2;
        return onPaper(Place).adjusted(-half, -half, half, half);
    }

    struct TFontMm {
        double Ascent;
        double Descent;
        double LineSpacing;
    };

    TFontMm metricsOf(const TItem& Item, bool Bold) const {
        QFont font = TPrintReport::FontOf(Item);
        font.setBold(Bold);
        const QFontMetricsF metrics(font, &FMeasure);
        return {metrics.ascent() / DotsPerMm, metrics.descent() / DotsPerMm,
                metrics.lineSpacing() / DotsPerMm};
    }

    enum class TAlign { Left, Centre };

    // Text set as the painter sets it: each line's glyphs on a baseline one ascent below the
    // line's top, the lines one line spacing apart. Left is the left edge of the text, or its
    // middle when centred (a text wider than its place stays centred on it). A browser would put
    // the baseline where its own reading of the font's metrics says; a strut as high as the
    // painter's ascent, on a line that is otherwise of no height, puts it at the painter's.
    void textLines(double Left, double Top, TAlign Align, const TItem& Item, bool Bold,
                   const QString& Text) {
        const TFontMm metrics = metricsOf(Item, Bold);
        QString font = QStringLiteral("font-size:") + pt(Item.PointSize);
        if (Bold)
            font += QStringLiteral(";font-weight:bold");
        if (Item.Colour != QColor(Qt::black))
            font += QStringLiteral(";color:") + Item.Colour.name();
        if (Align == TAlign::Centre)
            font += QStringLiteral(";transform:translateX(-50%)");
        const QString strut = QStringLiteral("<span class=\"strut\" style=\"height:%1\"></span>")
                                  .arg(mm(metrics.Ascent));
        double top = Top;
        for (const QString& line : Text.split(u'\n')) {
            if (!line.isEmpty()) // an empty line prints nothing
                FOut += QStringLiteral("<div style=\"") + atStyle(Left, top) + u';' + font +
                        QStringLiteral("\">") + strut + escaped(line) + QStringLiteral("</div>\n");
            top += metrics.LineSpacing;
        }
    }

    // A block with a class and a style, and nothing in it.
    void block(const char* Class, const QString& Style) {
        FOut += QStringLiteral("<div class=\"") + QLatin1StringView(Class) +
                QStringLiteral("\" style=\"") + Style + QStringLiteral("\"></div>\n");
    }

    static QString placeStyle(const QRectF& Box) {
        return QStringLiteral("left:%1;top:%2;width:%3;height:%4")
            .arg(mm(Box.left()), mm(Box.top()), mm(Box.width()), mm(Box.height()));
    }

    static QString atStyle(double Left, double Top) {
        return QStringLiteral("left:%1;top:%2").arg(mm(Left), mm(Top));
    }

    void item(const TPlacedItem& Placed) {
        const TItem& item = Placed.Item;
        switch (item.Kind) {
        case TKind::Text:
            text(item);
            break;
        case TKind::Box:
            box(item);
            break;
        case TKind::Line:
            line(item);
            break;
        case TKind::CheckBox:
            checkBox(item);
            break;
        case TKind::Memo:
            memo(item, Placed.Lines);
            break;
        }
    }

    void text(const TItem& Item) {
        const QRectF place = onPaper(Item.Place);
        if (Item.Centred)
            textLines(place.center().x(), place.top(), TAlign::Centre, Item, Item.Bold, Item.Text);
        else
            textLines(place.left(), place.top(), TAlign::Left, Item, Item.Bold, Item.Text);
    }

    void box(const TItem& Item) {
        block("frame", placeStyle(framed(Item.Place, TPrintReport::FramePoints)));
        const QRectF place = onPaper(Item.Place);
        textLines(place.left() + TPrintReport::BoxInset, place.top() + TPrintReport::BoxInset,
                  TAlign::Left, Item, Item.Bold, Item.Text);
    }

    // The painter's pen has square caps: the line reaches half its width past either end.
    void line(const TItem& Item) {
        const double half = TPrintReport::LinePoints * MmPerPoint / 2;
        const QRectF place = onPaper(Item.Place);
        block("rule", placeStyle(QRectF(place.left() - half, place.top() - half,
                                        place.width() + 2 * half, 2 * half)));
    }

    // The small box is centred in the item's square, and the tick in bold in the small box,
    // both ways: its line (ascent and descent) as far from the box's top as from its bottom.
    void checkBox(const TItem& Item) {
        const double side = std::min(Item.Place.width(), TPrintReport::CheckGlyph);
        const QRectF glyph(Item.Place.left() + (Item.Place.width() - side) / 2,
                           Item.Place.top() + (Item.Place.height() - side) / 2, side, side);
        block("frame", placeStyle(framed(glyph, TPrintReport::FramePoints)));
        if (!Item.Checked)
            return;
        const TFontMm metrics = metricsOf(Item, true);
        const QPointF centre = onPaper(glyph).center();
        textLines(centre.x(), centre.y() - (metrics.Ascent + metrics.Descent) / 2, TAlign::Centre,
                  Item, true, QStringLiteral("X"));
    }

    // The region, then its lines one line spacing apart, as the report broke them.
    void memo(const TItem& Item, const QStringList& Lines) {
        block("frame", placeStyle(framed(Item.Place, TPrintReport::FramePoints)));
        const QRectF place = onPaper(Item.Place);
        textLines(place.left() + TPrintReport::MemoInsetX, place.top() + TPrintReport::MemoInsetY,
                  TAlign::Left, Item, Item.Bold, Lines.join(u'\n'));
    }
};

} // namespace

QByteArray THtmlExport::Html(const std::vector<TPrintReport::TPage>& Pages) {
    return THtmlWriter(HtmlDialect).Document(Pages);
}

QByteArray THtmlExport::Xhtml(const std::vector<TPrintReport::TPage>& Pages) {
    return THtmlWriter(XhtmlDialect).Document(Pages);
}

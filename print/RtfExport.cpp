#include "print/RtfExport.h"

#include "print/Print.h"

#include "controls/FormText.h"

#include <algorithm>
#include <cstdint>

#include <QFontMetricsF>

namespace {

using TPages = std::vector<TPrintReport::TPage>;
using TPlacedItem = TPrintReport::TPlacedItem;
using TItem = TPrintReport::TItem;
using TKind = TPrintReport::TItemKind;

constexpr double MmPerInch = 25.4;
constexpr double TwipsPerMm = 1440 / MmPerInch;
constexpr double TwipsPerPoint = 20;
constexpr double MmPerPoint = MmPerInch / 72;
constexpr double DotsPerMm = TPrintReport::DocumentDpi / MmPerInch;

int twips(double Mm) {
    return qRound(Mm * TwipsPerMm);
}

QByteArray number(int Value) {
    return QByteArray::number(Value);
}

// Outside input may hold RTF's own characters; everything beyond ASCII goes as its UTF-16 code
// with the Windows-1252 byte (or "?") for a reader that knows no Unicode. Control characters
// print nothing and are left out.
QByteArray escaped(const QString& Text) {
    QByteArray out;
    for (QChar c : Text) {
        const char16_t code = c.unicode();
        if (code == u'\\' || code == u'{' || code == u'}') {
            out += '\\';
            out += char(code);
        } else if (code == u'\n') {
            out += "\\line ";
        } else if (code == u'\t') {
            out += "\\tab ";
        } else if (code >= 0x20 && code < 0x7F) {
            out += char(code);
        } else if (code >= 0xA0) {
            out += "\\u" + number(int(int16_t(code)));
            if (const auto byte = ToFormChar(c); byte && *byte >= 0x80)
                out += "\\'" + QByteArray::number(*byte, 16).rightJustified(2, '0');
            else
                out += '?';
        }
    }
    return out;
}

class TRtfWriter {
public:
    TRtfWriter() : FMeasure(TPrintReport::MeasureDevice(TPrintReport::DocumentDpi)) {}

    QByteArray Document(const TPages& Pages) {
        colours(Pages);
        header();
        for (std::size_t i = 0; i < Pages.size(); ++i) {
            for (const TPlacedItem& placed : Pages[i])
                item(placed);
            // The frames stand on the page of the paragraph that follows them; the page break
            // in it sends what follows to the next page.
            FOut += "\\pard\\plain\\fs2\\sl-20\\slmult0";
            if (i + 1 < Pages.size())
                FOut += "\\page";
            FOut += "\\par\n";
        }
        FOut += "}\n";
        return FOut;
    }

private:
    QImage FMeasure;
    QByteArray FOut;
    std::vector<QColor> FColours; // the colour table, black first; RTF counts them from 1

    void colours(const TPages& Pages) {
        FColours = {QColor(Qt::black)};
        for (const TPrintReport::TPage& page : Pages)
            for (const TPlacedItem& placed : page)
                if (std::find(FColours.begin(), FColours.end(), placed.Item.Colour) ==
                    FColours.end())
                    FColours.push_back(placed.Item.Colour);
    }

    int colourIndex(const QColor& Colour) const {
        return int(std::find(FColours.begin(), FColours.end(), Colour) - FColours.begin()) + 1;
    }

    void header() {
        const QByteArray width = number(twips(TPrintReport::PageWidth));
        const QByteArray height = number(twips(TPrintReport::PageHeight));
        const QByteArray margin = number(twips(TPrintReport::Margin));
        FOut = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 " +
               escaped(TPrintReport::FontOf(TItem()).family()) + ";}}\n{\\colortbl;";
        for (const QColor& colour : FColours)
            FOut += "\\red" + number(colour.red()) + "\\green" + number(colour.green()) + "\\blue" +
                    number(colour.blue()) + ';';
        FOut += QByteArray("}\n{\\info{\\title ") + TdmPrintCU::Title + "}}\n";
        FOut += "\\paperw" + width + "\\paperh" + height + "\\margl" + margin + "\\margr" + margin +
                "\\margt" + margin + "\\margb" + margin + "\n";
        FOut += "\\sectd\\pgwsxn" + width + "\\pghsxn" + height + "\\marglsxn" + margin +
                "\\margrsxn" + margin + "\\margtsxn" + margin + "\\margbsxn" + margin + "\n";
    }

    // A paragraph in a frame placed on the paper; a width or height of 0 leaves it to the
    // text, a height given is exact.
    static QByteArray frame(const QRectF& Place) {
        QByteArray out = "{\\pard\\plain\\pvpg\\phpg\\posx" +
                         number(twips(TPrintReport::Margin + Place.left())) + "\\posy" +
                         number(twips(TPrintReport::Margin + Place.top()));
        if (Place.width() > 0)
            out += "\\absw" + number(twips(Place.width()));
        if (Place.height() > 0)
            out += "\\absh-" + number(twips(Place.height()));
        return out + "\\dfrmtxtx0\\dfrmtxty0";
    }

    // A border of the frame, Points wide, Inset millimetres from the text.
    static QByteArray border(const char* Side, double Points, double Inset) {
        return QByteArray("\\brdr") + Side + "\\brdrs\\brdrw" +
               number(qRound(Points * TwipsPerPoint)) + "\\brdrcf1\\brsp" + number(twips(Inset));
    }

    static QByteArray boxBorders(double InsetX, double InsetTop, double InsetBottom) {
        const double pen = TPrintReport::FramePoints;
        return border("t", pen, InsetTop) + border("l", pen, InsetX) +
               border("b", pen, InsetBottom) + border("r", pen, InsetX);
    }

    // A value box's frame. Its text hangs from the top as the painter draws it; an inset below
    // would only take room from the line (a box is one line high), and a word processor sets
    // the first line of a framed paragraph lower than the painter does, by some 0.45 mm in
    // LibreOffice, which would push a descender through the box's bottom edge.
    static QByteArray valueBoxBorders() {
        constexpr double ReaderDrop = 0.45;
        return boxBorders(TPrintReport::BoxInset, TPrintReport::BoxInset - ReaderDrop, 0);
    }

    QByteArray font(const TItem& Item, bool Bold) const {
        return "\\f0\\fs" + number(qRound(Item.PointSize * 2)) + (Bold ? "\\b" : "") + "\\cf" +
               number(colourIndex(Item.Colour)) + ' ';
    }

    // The height of a line of Item's text as the report measures it, in millimetres.
    double textHeight(const TItem& Item, bool Bold) const {
        QFont font = TPrintReport::FontOf(Item);
        font.setBold(Bold);
        const QFontMetricsF metrics(font, &FMeasure);
        return (metrics.ascent() + metrics.descent()) / DotsPerMm;
    }

    void item(const TPlacedItem& Placed) {
        const TItem& item = Placed.Item;
        switch (item.Kind) {
        case TKind::Text:
            FOut += frame(item.Centred ? item.Place : QRectF(item.Place.topLeft(), QSizeF())) +
                    (item.Centred ? "\\qc" : "") + font(item, item.Bold) + escaped(item.Text);
            break;
        case TKind::Box:
            FOut +=
                frame(item.Place) + valueBoxBorders() + font(item, item.Bold) + escaped(item.Text);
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
        FOut += "\\par}\n";
    }

    // A frame as high as the pen with its top border for the line, which the painter centres
    // on the line's height.
    void line(const TItem& Item) {
        const double pen = TPrintReport::LinePoints * MmPerPoint;
        FOut +=
            frame(QRectF(Item.Place.left(), Item.Place.top() - pen / 2, Item.Place.width(), pen)) +
            border("t", TPrintReport::LinePoints, 0) + "\\fs2 ";
    }

    // The small box centred in the item's square, with the tick centred in it both ways.
    void checkBox(const TItem& Item) {
        const double side = std::min(Item.Place.width(), TPrintReport::CheckGlyph);
        const QRectF glyph(Item.Place.left() + (Item.Place.width() - side) / 2,
                           Item.Place.top() + (Item.Place.height() - side) / 2, side, side);
        FOut += frame(glyph) + boxBorders(0, 0, 0);
        if (!Item.Checked) {
            FOut += "\\fs2 ";
            return;
        }
        const double above = std::max(0.0, (side - textHeight(Item, true)) / 2);
        FOut += "\\qc\\sb" + number(twips(above)) + font(Item, true) + 'X';
    }

    // The region with its lines one exact line spacing apart, as the report broke them.
    void memo(const TItem& Item, const QStringList& Lines) {
        const double step =
            QFontMetricsF(TPrintReport::FontOf(Item), &FMeasure).lineSpacing() / DotsPerMm;
        FOut += frame(Item.Place) +
                boxBorders(TPrintReport::MemoInsetX, TPrintReport::MemoInsetY,
                           TPrintReport::MemoInsetY) +
                "\\sl-" + number(twips(step)) + "\\slmult0" + font(Item, Item.Bold);
        for (qsizetype i = 0; i < Lines.size(); ++i)
            FOut += (i > 0 ? "\\line " : "") + escaped(Lines[i]);
    }
};

} // namespace

QByteArray TRtfExport::Rtf(const std::vector<TPrintReport::TPage>& Pages) {
    return TRtfWriter().Document(Pages);
}

#include "print/XlsxExport.h"

#include "print/Print.h"

#include "base/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

using TItem = TPrintReport::TItem;
using TKind = TPrintReport::TItemKind;
using TPlaced = TPrintReport::TPlacedItem;

constexpr double MmPerPoint = 25.4 / 72;
constexpr double ScreenPixelsPerMm = 96 / 25.4;

// Items whose text stands within this many millimetres of each other in height are on one line
// of the page. Within a line of the design the middles of the items' text differ by 0.6 mm at
// most (a question's caption is set half a millimetre above its letter, and its check box's X a
// little below), while the closest two lines, the questions', are 4.498 mm apart: 2 mm takes in
// the one and never the other.
constexpr double LineTolerance = 2.0;

// Left edges closer than this are one column: texts starting less than a character apart could
// not both be read, so the design never puts them on one line (an item number at 0.794 and a
// question letter at 1.588, a check box at 7.408 and a caption at 7.938, each on lines of their
// own), while items side by side on a line start 6.35 mm apart at the least.
constexpr double ColumnTolerance = 2.0;

// Where a reader finds the item's (first line of) text: the height of its middle. A caption's
// text hangs from its place's top, a box's and a memo's is inset from the frame, a check box's X
// is centred in its square.
double readingHeight(const TItem& Item) {
    const double halfLine = Item.PointSize * MmPerPoint / 2;
    switch (Item.Kind) {
    case TKind::Box:
        return Item.Place.top() + TPrintReport::BoxInset + halfLine;
    case TKind::Memo:
        return Item.Place.top() + TPrintReport::MemoInsetY + halfLine;
    case TKind::CheckBox:
        return Item.Place.center().y();
    case TKind::Text:
    case TKind::Line:
        break;
    }
    return Item.Place.top() + halfLine;
}

// What the cell of an item shows. An unticked check box writes nothing, so its cell is empty as
// the box on paper is. A memo is one cell with its printed lines joined by line feeds: the
// reasons are one answer, copied out whole from one cell beside their caption, and the lines
// still break where the paper breaks them.
QString cellText(const TPlaced& Placed) {
    switch (Placed.Item.Kind) {
    case TKind::Text:
    case TKind::Box:
        return Placed.Item.Text;
    case TKind::CheckBox:
        return Placed.Item.Checked ? QStringLiteral("X") : QString();
    case TKind::Memo:
        return Placed.Lines.join(u'\n');
    case TKind::Line:
        break;
    }
    return {};
}

// A centred title and a memo's text fill their width on paper; their cell is merged across the
// columns under it (up to the next item on the line), so the title stays centred and the memo's
// lines are not wrapped again.
bool spansItsWidth(const TItem& Item) {
    return Item.Kind == TKind::Memo || (Item.Kind == TKind::Text && Item.Centred);
}

// A device of 72 dots per inch, on which a font's line spacing comes out in points.
const QImage& pointDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(72 / 25.4 * 1000);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// The row height, in points, that shows every line of the item's text.
double heightOf(const TPlaced& Placed) {
    const double lineSpacing =
        QFontMetricsF(TPrintReport::FontOf(Placed.Item), &pointDevice()).lineSpacing();
    if (Placed.Item.Kind != TKind::Memo)
        return lineSpacing + 2;
    const double inset = 2 * TPrintReport::MemoInsetY / MmPerPoint;
    return std::max<qsizetype>(Placed.Lines.size(), 1) * lineSpacing + inset;
}

struct TCell {
    const TPlaced* Placed;
    int Column;
    int LastColumn; // the same unless the cell is merged across columns
};
using TRow = std::vector<TCell>;

struct TSheet {
    std::vector<double> ColumnLefts; // millimetres from the printable area's left
    std::vector<TRow> Rows;
};

// The left edges of the page's columns: each a run of item lefts no further apart than
// ColumnTolerance, at its leftmost.
std::vector<double> columnLefts(const std::vector<const TPlaced*>& Items) {
    std::vector<double> lefts;
    for (const TPlaced* placed : Items)
        lefts.push_back(placed->Item.Place.left());
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> columns;
    for (std::size_t i = 0; i < lefts.size(); ++i)
        if (i == 0 || lefts[i] - lefts[i - 1] > ColumnTolerance)
            columns.push_back(lefts[i]);
    return columns;
}

// The column a place at Left millimetres falls in: the last one starting at or before it.
int columnAt(const std::vector<double>& Lefts, double Left) {
    const auto after = std::upper_bound(Lefts.begin(), Lefts.end(), Left);
    return std::max(int(after - Lefts.begin()) - 1, 0);
}

// The last column starting left of Right millimetres: the last one under an item ending there.
int lastColumnBefore(const std::vector<double>& Lefts, double Right) {
    const auto after = std::lower_bound(Lefts.begin(), Lefts.end(), Right);
    return std::max(int(after - Lefts.begin()) - 1, 0);
}

// The page's items in reading order: lines from the top, each line's items from the left.
std::vector<std::vector<const TPlaced*>> linesOf(std::vector<const TPlaced*> Items) {
    std::stable_sort(Items.begin(), Items.end(), [](const TPlaced* A, const TPlaced* B) {
        return readingHeight(A->Item) < readingHeight(B->Item);
    });
    std::vector<std::vector<const TPlaced*>> lines;
    double lineHeight = 0;
    for (const TPlaced* placed : Items) {
        // Measured from the line's first item, so that a line cannot creep down the page.
        const double height = readingHeight(placed->Item);
        if (lines.empty() || height - lineHeight > LineTolerance) {
            lines.emplace_back();
            lineHeight = height;
        }
        lines.back().push_back(placed);
    }
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const TPlaced* A, const TPlaced* B) {
            return A->Item.Place.left() < B->Item.Place.left();
        });
    return lines;
}

TSheet layOut(const TPrintReport::TPage& Page) {
    std::vector<const TPlaced*> items;
    for (const TPlaced& placed : Page)
        if (placed.Item.Kind != TKind::Line) // a line to sign on holds nothing to read
            items.push_back(&placed);
    TSheet sheet{columnLefts(items), {}};
    for (const auto& line : linesOf(items)) {
        TRow row;
        for (const TPlaced* placed : line) {
            // Two items of one line in one column: the later takes the next column, so every
            // item keeps a cell of its own and the line its order.
            const int column = std::max(columnAt(sheet.ColumnLefts, placed->Item.Place.left()),
                                        row.empty() ? 0 : row.back().Column + 1);
            row.push_back({placed, column, column});
        }
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (!spansItsWidth(row[i].Placed->Item))
                continue;
            const int under =
                lastColumnBefore(sheet.ColumnLefts, row[i].Placed->Item.Place.right());
            const int free = i + 1 < row.size() ? row[i + 1].Column - 1 : under;
            row[i].LastColumn = std::max(row[i].Column, std::min(under, free));
        }
        sheet.Rows.push_back(std::move(row));
    }
    return sheet;
}

// ---- the workbook ---------------------------------------------------------------------------

void check(lxw_error Error, const QString& What) {
    if (Error != LXW_NO_ERROR)
        throw EInOutError("The Excel workbook cannot be made: " + What.toStdString() + ": " +
                          lxw_strerror(Error));
}

struct TWorkbookFree {
    void operator()(lxw_workbook* Workbook) const { lxw_workbook_free(Workbook); }
};
using TWorkbook = std::unique_ptr<lxw_workbook, TWorkbookFree>;

// The cell formats, one per look of item: the report's font, its size, bold and colour; a memo
// wraps at its line feeds and reads from the top, a centred title is centred.
class TFormats {
public:
    explicit TFormats(lxw_workbook& Workbook) : FWorkbook(Workbook) {}

    lxw_format* of(const TItem& Item) {
        const bool memo = Item.Kind == TKind::Memo;
        const auto key = std::make_tuple(Item.Bold, Item.PointSize, Item.Colour.rgb(), memo,
                                         spansItsWidth(Item) && !memo);
        auto& format = FFormats[key];
        if (!format)
            format = make(Item, memo, std::get<4>(key));
        return format;
    }

private:
    lxw_workbook& FWorkbook;
    std::map<std::tuple<bool, double, QRgb, bool, bool>, lxw_format*> FFormats;

    lxw_format* make(const TItem& Item, bool Memo, bool Centred) {
        lxw_format* format = workbook_add_format(&FWorkbook);
        if (!format)
            check(LXW_ERROR_MEMORY_MALLOC_FAILED, QStringLiteral("cannot add a cell format"));
        format_set_font_name(format, TPrintReport::FontOf(Item).family().toUtf8().constData());
        format_set_font_size(format, Item.PointSize);
        if (Item.Bold)
            format_set_bold(format);
        if (Item.Colour != QColor(Qt::black))
            format_set_font_color(format, Item.Colour.rgb() & 0xFFFFFF);
        if (Memo) {
            format_set_text_wrap(format);
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        }
        if (Centred)
            format_set_align(format, LXW_ALIGN_CENTER);
        return format;
    }
};

QString cellName(int Row, int Column) {
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, lxw_row_t(Row), lxw_col_t(Column));
    return QString::fromLatin1(name);
}

void writeSheet(lxw_workbook& Workbook, TFormats& Formats, const TPrintReport::TPage& Page,
                int Number) {
    const QString name = QStringLiteral("Page %1").arg(Number);
    lxw_worksheet* worksheet = workbook_add_worksheet(&Workbook, name.toUtf8().constData());
    if (!worksheet)
        check(LXW_ERROR_MEMORY_MALLOC_FAILED, QStringLiteral("cannot add the sheet ") + name);
    const TSheet sheet = layOut(Page);
    // A sheet printed from the spreadsheet comes out on one A4 page width with the report's
    // margins, as its page did.
    constexpr std::uint8_t A4Paper = 9;
    constexpr double MarginInches = TPrintReport::Margin / 25.4;
    worksheet_set_paper(worksheet, A4Paper);
    worksheet_set_margins(worksheet, MarginInches, MarginInches, MarginInches, MarginInches);
    worksheet_fit_to_pages(worksheet, 1, 0);

    // Each column as wide as the page gives it, at the screen's 96 dots per inch, where the
    // report's fonts come out as large as on paper: every caption and value then fits as it fits
    // the page, running on over the empty cells beside it as it runs over the paper.
    for (std::size_t c = 0; c < sheet.ColumnLefts.size(); ++c) {
        const double right = c + 1 < sheet.ColumnLefts.size() ? sheet.ColumnLefts[c + 1]
                                                              : TPrintReport::PrintableWidth;
        const double width = std::max(right - sheet.ColumnLefts[c], ColumnTolerance);
        check(worksheet_set_column_pixels(worksheet, lxw_col_t(c), lxw_col_t(c),
                                          uint32_t(qRound(width * ScreenPixelsPerMm)), nullptr),
              name + QStringLiteral(": cannot set the width of column %1").arg(c + 1));
    }

    for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
        const auto row = lxw_row_t(r);
        double height = LXW_DEF_ROW_HEIGHT;
        for (const TCell& cell : sheet.Rows[r]) {
            height = std::max(height, heightOf(*cell.Placed));
            const QString text = cellText(*cell.Placed);
            if (text.isEmpty())
                continue;
            const QByteArray utf8 = text.toUtf8();
            lxw_format* format = Formats.of(cell.Placed->Item);
            const QString where = name + QStringLiteral(", cell ") + cellName(int(r), cell.Column);
            if (cell.LastColumn > cell.Column)
                check(worksheet_merge_range(worksheet, row, lxw_col_t(cell.Column), row,
                                            lxw_col_t(cell.LastColumn), utf8.constData(), format),
                      where);
            else
                check(worksheet_write_string(worksheet, row, lxw_col_t(cell.Column),
                                             utf8.constData(), format),
                      where);
        }
        if (height > LXW_DEF_ROW_HEIGHT)
            check(worksheet_set_row(worksheet, row, height, nullptr),
                  name + QStringLiteral(": cannot set the height of row %1").arg(r + 1));
    }
}

} // namespace

QByteArray TXlsxExport::Xlsx(const std::vector<TPrintReport::TPage>& Pages) {
    // The library writes only to a named file (and its own scratch files): both go to a folder
    // of our own, removed with everything in it when the bytes are read back.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw EInOutError("The Excel workbook cannot be made: no temporary folder: " +
                          folder.errorString().toStdString());
    const QByteArray scratch = QFile::encodeName(folder.path());
    const QString path = folder.filePath(QStringLiteral("copy.xlsx"));
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(scratch.constData());
    TWorkbook workbook(workbook_new_opt(QFile::encodeName(path).constData(), &options));
    if (!workbook)
        check(LXW_ERROR_MEMORY_MALLOC_FAILED, QStringLiteral("cannot start it"));

    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(TdmPrintCU::Title);
    check(workbook_set_properties(workbook.get(), &properties),
          QStringLiteral("cannot set its title"));

    TFormats formats(*workbook);
    for (std::size_t i = 0; i < Pages.size(); ++i)
        writeSheet(*workbook, formats, Pages[i], int(i) + 1);
    // Closing writes the file and frees the workbook, whatever it returns.
    check(workbook_close(workbook.release()), QStringLiteral("cannot write it"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError("The Excel workbook cannot be read back: " +
                          file.errorString().toStdString());
    return file.readAll();
}

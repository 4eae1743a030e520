/*
 * Turns the report pages of one or more forms into an export file of the kind its path's extension
 * names. The constructor looks the extension up in the Formats table and keeps a reference to the
 * matching entry. Each Add then gathers a form in the shape that kind needs: a TPdfDocument for
 * PDF, the laid-out pages for a document kind, or encoded page images for an image kind. Write
 * refuses an export with no form and otherwise writes the bytes with the kind's Generated value.
 * The static helpers read the same table for the file dialog and for error messages.
 */
#include "print/PrintExport.h"

#include "print/GifExport.h"
#include "print/HtmlExport.h"
#include "print/Print.h"
#include "print/RtfExport.h"
#include "print/XlsxExport.h"

#include "base/AtomicFile.h"
#include "base/Exceptions.h"

#include <span>
#include <string_view>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

namespace {

using TPages = std::vector<TPrintReport::TPage>;

// A document kind turns the report's pages into the bytes of one file; an image kind one page's
// picture into the bytes of its file.
using TDocumentEncoder = QByteArray (*)(const TPages& Pages);
using TImageEncoder = QByteArray (*)(const QImage& Page);

// Format is a pointer template argument, so it must name an array with static storage, as Png,
// Jpeg and Bmp below do; each instantiation fits TImageEncoder. The page is encoded into an
// in-memory buffer, and a writer failure raises EInOutError with Qt's reason.
template <const char* Format> QByteArray qtImage(const QImage& Page) {
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, Format);
    if (!writer.write(Page))
        throw EInOutError("The " + std::string(Format) +
                          " image cannot be encoded: " + writer.errorString().toStdString());
    return encoded.data();
}

constexpr char Png[] = "png";
constexpr char Jpeg[] = "jpeg";
constexpr char Bmp[] = "bmp";

// A blank page-sized picture at Dpi. At 150 dpi, dotsPerMm is 150 / 25.4 ≈ 5.906, so each page
// millimetre is about 5.9 pixels, and the stored density is qRound(5905.5) = 5906 dots per metre,
// which QImage reports back as 150 dpi.
QImage pageImage(int Dpi) {
    const double dotsPerMm = Dpi / 25.4;
    QImage image(qRound(TPrintReport::PageWidth * dotsPerMm),
                 qRound(TPrintReport::PageHeight * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    return image;
}

} // namespace

// A PDF goes through TPdfDocument and leaves both encoders null; Document is set only for document
// kinds and Image only for image kinds, so each kind uses at most one of them.
struct TPrintExport::TFormat {
    enum class TKind { Pdf, Document, Image };
    TKind Kind;
    std::span<const std::string_view> Extensions; // lower case, the first one named in messages
    std::string_view Label;                       // "PDF document", for the file dialog
    std::string_view ShortName;                   // "PDF", for the list of kinds
    GeneratedKind Generated;                      // its own kind of file, which it may replace
    TDocumentEncoder Document = nullptr;
    TImageEncoder Image = nullptr;
};

namespace {

constexpr std::string_view PdfExtensions[] = {"pdf"};
constexpr std::string_view HtmlExtensions[] = {"html", "htm"};
constexpr std::string_view XhtmlExtensions[] = {"xhtml"};
constexpr std::string_view RtfExtensions[] = {"rtf"};
constexpr std::string_view PngExtensions[] = {"png"};
constexpr std::string_view JpegExtensions[] = {"jpg", "jpeg"};
constexpr std::string_view BmpExtensions[] = {"bmp"};
constexpr std::string_view XlsxExtensions[] = {"xlsx"};
constexpr std::string_view GifExtensions[] = {"gif"};

using TFormat = TPrintExport::TFormat;
using TKind = TFormat::TKind;

// Every kind of export, in the order the file dialog offers them. Each file kind's own first
// bytes let an older export be replaced and nothing else.
const TFormat Formats[] = {
    {TKind::Pdf, PdfExtensions, "PDF document", "PDF", {"a PDF document", "%PDF-"}},
    {TKind::Document,
     HtmlExtensions,
     "HTML page",
     "HTML",
     {"an HTML page", "<!DOCTYPE html"},
     THtmlExport::Html},
    {TKind::Document,
     XhtmlExtensions,
     "XHTML page",
     "XHTML",
     {"an XHTML page", "<?xml"},
     THtmlExport::Xhtml},
    {TKind::Document,
     RtfExtensions,
     "RTF document",
     "RTF",
     {"an RTF document", "{\\rtf1"},
     TRtfExport::Rtf},
    {TKind::Document,
     XlsxExtensions,
     "Excel workbook",
     "Excel",
     {"an Excel workbook", "PK\x03\x04"},
     TXlsxExport::Xlsx},
    {TKind::Image,
     GifExtensions,
     "GIF image",
     "GIF",
     {"a GIF image", "GIF8"},
     nullptr,
     TGifExport::Gif},
    {TKind::Image,
     JpegExtensions,
     "JPEG image",
     "JPEG",
     {"a JPEG image", "\xFF\xD8\xFF"},
     nullptr,
     qtImage<Jpeg>},
    {TKind::Image, BmpExtensions, "BMP image", "BMP", {"a BMP image", "BM"}, nullptr, qtImage<Bmp>},
    {TKind::Image,
     PngExtensions,
     "PNG image",
     "PNG",
     {"a PNG image", "\x89PNG"},
     nullptr,
     qtImage<Png>},
};

// Matches the lower-cased suffix against every kind in table order and returns the first hit, so
// "Day.HTM" finds the HTML entry. A name without a suffix gives an empty suffix, which no
// extension equals, so the result is null.
const TFormat* formatOf(const QString& Path) {
    const QString suffix = QFileInfo(Path).suffix().toLower();
    for (const TFormat& format : Formats)
        for (std::string_view extension : format.Extensions)
            if (suffix == QLatin1StringView(extension.data(), qsizetype(extension.size())))
                return &format;
    return nullptr;
}

// The reference points into the static Formats table, so TPrintExport may keep it for its whole
// life.
const TFormat& knownFormat(const QString& Path) {
    if (const TFormat* format = formatOf(Path))
        return *format;
    throw EInOutError(TPrintExport::UnknownKindText(Path).toStdString());
}

// Builds the QString from the view's length, so the view need not end in a null character.
QString latin1(std::string_view Text) {
    return QString::fromLatin1(Text.data(), qsizetype(Text.size()));
}

// The path goes to the generated-file writer in the local 8-bit encoding, and Kind names the kind
// of file it may replace.
void writeFile(const QString& Path, const QByteArray& Bytes, const GeneratedKind& Kind) {
    WriteGeneratedFile(Path.toLocal8Bit().toStdString(),
                       std::string_view(Bytes.constData(), std::size_t(Bytes.size())), Kind);
}

} // namespace

// knownFormat raises before any member is used when the extension is unknown. Only a PDF export
// creates FPdf, and Add and Write reach FPdf only in the PDF case.
TPrintExport::TPrintExport(const QString& Path) : FFormat(knownFormat(Path)), FPath(Path) {
    if (FFormat.Kind == TKind::Pdf)
        FPdf = std::make_unique<TPdfDocument>();
}

TPrintExport::~TPrintExport() = default;

// Document kinds measure their pages at DocumentDpi and move them onto the end of FPages, so forms
// follow one another in the order they were added. FForms is raised only after the kind's step
// returns, so a form whose step raises is not counted.
void TPrintExport::Add(TdmPrintCU& Print) {
    switch (FFormat.Kind) {
    case TKind::Pdf:
        FPdf->Add(Print);
        break;
    case TKind::Document: {
        TPages pages = Print.Pages(TPrintReport::MeasureDevice(TPrintReport::DocumentDpi));
        FPages.insert(FPages.end(), std::make_move_iterator(pages.begin()),
                      std::make_move_iterator(pages.end()));
        break;
    }
    case TKind::Image:
        addImages(Print);
        break;
    }
    ++FForms;
}

// Each page is drawn on white at ImageDpi. It is shifted by the report's margin in pixels, because
// report coordinates start at the printable area, not at the paper's edge. painter.end() finishes
// the drawing before the picture is encoded.
void TPrintExport::addImages(TdmPrintCU& Print) {
    const double dotsPerMm = ImageDpi / 25.4;
    for (const TPrintReport::TPage& page : Print.Pages(TPrintReport::MeasureDevice(ImageDpi))) {
        QImage image = pageImage(ImageDpi);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(TPrintReport::Margin * dotsPerMm, TPrintReport::Margin * dotsPerMm);
        TPrintReport::PaintPage(painter, page);
        painter.end();
        // Kept encoded: a day's forms as images would otherwise hold every page's pixels.
        FImagePages.push_back(FFormat.Image(image));
    }
}

void TPrintExport::Write() {
    const std::string path = FPath.toLocal8Bit().toStdString();
    if (FForms == 0) // an export without a page is no copy of anything
        throw EInOutError("Cannot write file \"" + path + "\": no form was printed into it");
    switch (FFormat.Kind) {
    case TKind::Pdf:
        FPdf->Write(path);
        break;
    case TKind::Document:
        writeFile(FPath, FFormat.Document(FPages), FFormat.Generated);
        break;
    case TKind::Image:
        // Every page was encoded as it was added, so a page that cannot be encoded leaves no
        // part of the export behind.
        for (std::size_t i = 0; i < FImagePages.size(); ++i)
            writeFile(PageImagePath(FPath, int(i) + 1), FImagePages[i], FFormat.Generated);
        break;
    }
}

bool TPrintExport::Knows(const QString& Path) {
    return formatOf(Path) != nullptr;
}

// One entry per table row, in table order, joined by the double semicolons Qt file dialogs expect:
// "PDF document (*.pdf);;HTML page (*.html *.htm);;..." and so on.
QString TPrintExport::Filter() {
    QStringList filters;
    for (const TFormat& format : Formats) {
        QStringList patterns;
        for (std::string_view extension : format.Extensions)
            patterns << QStringLiteral("*.") + latin1(extension);
        filters << latin1(format.Label) + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

// Lists each kind's short name with its first extension and joins all but the last with commas.
// The table is never empty, so takeLast always has an element. The text ends "... BMP (.bmp) or
// PNG (.png), not to notes.txt."
QString TPrintExport::UnknownKindText(const QString& Path) {
    QStringList kinds;
    for (const TFormat& format : Formats)
        kinds << latin1(format.ShortName) + QStringLiteral(" (.") +
                     latin1(format.Extensions.front()) + u')';
    const QString last = kinds.takeLast();
    return QStringLiteral("The form can be exported to %1 or %2, not to %3.")
        .arg(kinds.join(QStringLiteral(", ")), last, QFileInfo(Path).fileName());
}

// Page 1 and below keep Path itself. Otherwise the suffix QFileInfo sees, the part after the
// name's last dot, is split off and "-N" is put before it: "scan.tar.png" page 2 gives
// "scan.tar-2.png", and "scan" with no suffix gives "scan-2".
QString TPrintExport::PageImagePath(const QString& Path, int Page) {
    if (Page <= 1)
        return Path;
    const QFileInfo info(Path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = Path.left(Path.size() - suffix.size());
    return base + QStringLiteral("-%1").arg(Page) + suffix;
}

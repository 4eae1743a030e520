#pragma once

#include "print/PdfDocument.h"
#include "print/PrintReport.h"

#include <memory>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

class TdmPrintCU;

// The printed copy of one or more forms exported to a file of the kind its name's extension
// names: a PDF, an HTML or XHTML page set, an RTF document, an Excel workbook, or images (PNG,
// JPEG, BMP, GIF) one per page, the first page at the name itself and each further page beside it
// with "-2", "-3" ... before the extension. Each form after the first begins on a new page. Every
// kind is made from the same report pages the preview and the printer draw.
//
// The whole export is put together in memory and written at the end, each file as every
// generated file is: a link planted at its name is replaced, never followed, and only an older
// file of the same kind is replaced.
class TPrintExport {
public:
    // Raises EInOutError when Path's extension names no kind the copy can be exported to.
    explicit TPrintExport(const QString& Path);
    ~TPrintExport();
    TPrintExport(const TPrintExport&) = delete;
    TPrintExport& operator=(const TPrintExport&) = delete;

    // Adds the pages of the form Print is set up for.
    void Add(TdmPrintCU& Print);
    int Forms() const { return FForms; }
    // Writes the file or files. Raises EInOutError naming the file when one cannot be written.
    void Write();

    // Whether the copy can be exported to a file named Path.
    static bool Knows(const QString& Path);
    // Every kind, as a file dialog's filter.
    static QString Filter();
    // Why a file named Path cannot be exported: the kinds there are, and its name.
    static QString UnknownKindText(const QString& Path);
    // The file name of page Page (counted from 1) of an image export to Path.
    static QString PageImagePath(const QString& Path, int Page);
    static constexpr int ImageDpi = 150;

    struct TFormat;

private:
    const TFormat& FFormat;
    QString FPath;
    int FForms = 0;
    std::unique_ptr<TPdfDocument> FPdf;
    std::vector<TPrintReport::TPage> FPages; // a document's pages
    std::vector<QByteArray> FImagePages;     // an image export's pages, encoded

    void addImages(TdmPrintCU& Print);
};

#include "print/PdfDocument.h"

#include "print/Print.h"

#include "base/AtomicFile.h"
#include "base/Exceptions.h"

#include <string_view>

TPdfDocument::TPdfDocument() : FWriter(&FBuffer) {
    FBuffer.open(QIODevice::WriteOnly);
    FWriter.setResolution(1200);
    FWriter.setTitle(QString::fromLatin1(TdmPrintCU::Title));
    FWriter.setCreator(QStringLiteral("Tax Orvex 2004 CU"));
    TdmPrintCU::SetUpPage(FWriter);
}

void TPdfDocument::Add(TdmPrintCU& Print) {
    // The painter starts the document's first page when it begins.
    if (!FPainter.isActive() && !FPainter.begin(&FWriter))
        throw EInOutError("The PDF cannot be started");
    Print.Render(FPainter, FWriter, FForms > 0);
    ++FForms;
}

void TPdfDocument::Write(const std::string& Path) {
    if (FForms == 0) // a PDF without a page is no copy of anything
        throw EInOutError("Cannot write file \"" + Path + "\": no form was printed into it");
    if (!finish())
        throw EInOutError("Cannot write file \"" + Path + "\": the PDF cannot be completed");
    const QByteArray& bytes = FBuffer.data();
    // Only an older PDF is replaced: a form or any other document at the name is refused.
    WriteGeneratedFile(Path, std::string_view(bytes.constData(), std::size_t(bytes.size())),
                       {"a PDF document", "%PDF-"});
}

QByteArray TPdfDocument::Bytes() {
    if (FForms == 0)
        throw EInOutError("No form was printed into the PDF");
    if (!finish())
        throw EInOutError("The PDF cannot be completed");
    return FBuffer.data();
}

bool TPdfDocument::finish() {
    return !FPainter.isActive() || FPainter.end();
}

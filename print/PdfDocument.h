#pragma once

#include <string>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

class TdmPrintCU;

// A PDF of one or more printed forms, put together in memory and written out whole at the end,
// so a run that fails part way never leaves half a PDF where an old one was. Each form after the
// first begins on a new page.
class TPdfDocument {
public:
    TPdfDocument();
    TPdfDocument(const TPdfDocument&) = delete;
    TPdfDocument& operator=(const TPdfDocument&) = delete;

    // Paints the pages of the form Print is set up for.
    void Add(TdmPrintCU& Print);
    int Forms() const { return FForms; }
    // Ends the document and replaces the file at Path with it (temporary file, then rename).
    // Raises EInOutError naming the file when it cannot be written; the old file stays whole.
    void Write(const std::string& Path);
    // Ends the document and gives its bytes, for a PDF that goes to a printer rather than a file.
    // Raises EInOutError when no form was added or the PDF cannot be completed.
    QByteArray Bytes();

private:
    // Ends the document; false when the PDF cannot be completed.
    bool finish();

    QBuffer FBuffer;
    QPdfWriter FWriter;
    QPainter FPainter;
    int FForms = 0;
};

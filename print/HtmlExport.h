#pragma once

#include "print/PrintReport.h"

#include <vector>

#include <QByteArray>

// The printed copy as a web page: one document in UTF-8 with each report page an A4 block in
// millimetres and every text, box, line and tick absolutely placed on it, in the report's fonts,
// the texts as text in the order of the page. A browser that prints it with the page's own A4
// size and no margins of its own gives the page the PDF gives. HTML and XHTML are the same page
// written in the two syntaxes; the XHTML is well-formed XML.
class THtmlExport {
public:
    static QByteArray Html(const std::vector<TPrintReport::TPage>& Pages);
    static QByteArray Xhtml(const std::vector<TPrintReport::TPage>& Pages);
};

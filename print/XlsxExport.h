#pragma once

#include "print/PrintReport.h"

#include <vector>

#include <QByteArray>

// The printed copy as an Excel workbook: a worksheet for each page, a row for each line of the
// page from the top, and a cell for each item on the line (item number, caption, value, tick)
// from the left. Every cell holds text exactly as printed, so a TFN keeps its spaces and a
// postcode its leading zero. Items that share a left edge on the page share a column, so the
// values stand under each other as the boxes do on paper.
class TXlsxExport {
public:
    // The workbook's bytes. Raises EInOutError when it cannot be made.
    static QByteArray Xlsx(const std::vector<TPrintReport::TPage>& Pages);
};

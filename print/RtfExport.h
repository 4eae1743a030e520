#pragma once

#include "print/PrintReport.h"

#include <vector>

#include <QByteArray>

// The printed copy as an RTF document for a word processor: A4 with the report's margins, one
// RTF page per report page, each item a frame placed on its page where the report places it
// (boxes, the memo and the check boxes bordered), in the report's fonts. The items come in the
// order of the page, so each item number is followed by its caption and its value. The file is
// 7-bit ASCII whatever the form holds.
class TRtfExport {
public:
    static QByteArray Rtf(const std::vector<TPrintReport::TPage>& Pages);
};

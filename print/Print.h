#pragma once

#include "print/PrintReport.h"

#include <functional>

#include <QDateTime>
#include <QString>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class TCU2004FormFileObject;

// The printed CU form: a paper copy for the agent's and the client's signatures, as a banded
// report of one column (page header, the questions, the client's details of an individual or of
// another client, the addresses, the previous name, the agent and the signature lines, and a page
// footer that warns while the form has V errors). It is filled from the form record just before
// each output and writes nothing to it. Made for one print and freed after it. No widget is in
// it: the headless print program uses it as it is, and the workstation shows it in its preview
// window (TPrintPreview).
class TdmPrintCU {
public:
    // The copy's title: its page header, and the title of every document made of it.
    static constexpr char Title[] = "Tax Orvex 2004 CU Form";

    // The open form record; not owned. Set before printing.
    const TCU2004FormFileObject* FFormFile = nullptr;
    // The last quiet validation found no V error.
    bool FNoVErrors = false;
    // When the copy is printed, as its footer says; when not set, the moment of the output.
    QDateTime FPrintTime;

    // Fills the report from the form record; every output runs it first.
    void rptPrintCUBeforePrint();
    const TPrintReport& rptPrintCU() const { return FReport; }

    // Exports the copy to a file of the kind its name's extension names (TPrintExport). False,
    // with Error set, for a kind there is not or a failed write.
    bool ExportByName(const QString& Path, QString& Error);

    // Fills the report and lays it out into pages, measuring text as Measure draws it.
    std::vector<TPrintReport::TPage> Pages(const QPaintDevice& Measure);

    // Something drawn over a page once the copy is on it (counted from 0), such as the
    // preview's mark of a text found.
    using TOverPage = std::function<void(QPainter& Painter, std::size_t Page)>;

    // Paints every page on Device through Painter, and OverPage over each; with NewPageFirst
    // the copy begins on a new page (the next form of a document of several). Returns the
    // pages as laid out for Device.
    std::vector<TPrintReport::TPage> Render(QPainter& Painter, QPagedPaintDevice& Device,
                                            bool NewPageFirst = false,
                                            const TOverPage& OverPage = {});

    // Gives a printer or PDF writer the report's paper and margins.
    static void SetUpPage(QPagedPaintDevice& Device);

private:
    TPrintReport FReport;

    QString printTimeText() const;
};

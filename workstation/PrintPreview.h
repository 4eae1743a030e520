#pragma once

// Whoever shows the preview sets up the copy it shows.
#include "print/Print.h"
#include "print/PrintFind.h"

#include <vector>

class QPrinter;
class QPrintPreviewDialog;
class QPrintPreviewWidget;
class QWidget;
class TPreviewFindBar;

// The printed form in a preview window, maximised with the page's width filling it, from which
// the user prints it on a system printer (or to a file), exports it to any kind the print library
// writes, or finds a text on its pages (Ctrl+F). The copy itself, and every export, is the print
// library's; only the window and its dialogs are here.
class TPrintPreview {
public:
    // Print: set up for the form to show; not owned, and used only while the window is open.
    explicit TPrintPreview(TdmPrintCU& Print) : FPrint(Print) {}

    // Shows the preview modally over Parent and returns when the user closes it.
    void Show(QWidget* Parent);

private:
    TdmPrintCU& FPrint;
    // The pages as the preview last laid them out, with what the find bar found on them.
    std::vector<TPrintReport::TPage> FPages;
    const QPrinter* FPreviewPrinter = nullptr;
    QPrintPreviewWidget* FView = nullptr;
    TPreviewFindBar* FFindBar = nullptr;
    QString FSearched;
    std::vector<TPrintFind::TFound> FFound;
    int FCurrent = -1; // the found text marked on its page; -1 for none

    void paintPages(QPrinter& Printer);
    // Replaces the preview's own Print, which would print the page marks of a search.
    void addPrintAction(QPrintPreviewDialog& Dialog);
    // Opens the system's print dialog and prints the copy on the printer chosen there.
    void print(QWidget& Parent);
    // Adds "Export" to the preview's tool bar: to any kind the print library writes.
    void addExportAction(QPrintPreviewDialog& Dialog);
    void addFindBar(QPrintPreviewDialog& Dialog);
    void find(const QString& Text, bool Forward);
    // Brings the found text into view: its page, and the text on it.
    void showFound(const TPrintFind::TFound& Found);
    void clearMark();
};

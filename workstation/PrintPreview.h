#pragma once

// Whoever shows the preview sets up the copy it shows.
#include "print/Print.h"

class QPrintPreviewDialog;
class QWidget;

// The printed form in a preview window, maximised with the page's width filling it, from which
// the user prints it on a system printer (or to a file) or exports it to PDF or an image. The
// copy itself, and every export, is the print library's; only the window and its dialogs are
// here.
class TPrintPreview {
public:
    // Print: set up for the form to show; not owned, and used only while the window is open.
    explicit TPrintPreview(TdmPrintCU& Print) : FPrint(Print) {}

    // Shows the preview modally over Parent and returns when the user closes it.
    void Show(QWidget* Parent);

private:
    TdmPrintCU& FPrint;

    // Adds "Export" to the preview's tool bar: to PDF or an image, by the name chosen.
    void addExportAction(QPrintPreviewDialog& Dialog);
};

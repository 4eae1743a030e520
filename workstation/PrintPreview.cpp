/*
 * Builds the form's print preview on Qt's preview dialog and adds printing, export and a text
 * search to it. Show sets up the dialog, calls the three add methods, and connects paintRequested
 * to paintPages, which renders the pages through the print library and keeps them with the printer
 * that laid them out. A search from the find bar reaches find, which keeps the found places and
 * the current one, repaints so that paintPages marks that place, and scrolls to it with showFound.
 * FView, FFindBar and FPreviewPrinter point into the dialog's life and are set back to null when
 * exec returns.
 */
#include "workstation/PrintPreview.h"

#include "print/PrintExport.h"
#include "workstation/MessageDialogs.h"
#include "workstation/PreviewFindBar.h"

#include <algorithm>

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

// Runs on every paintRequested and replaces FPages each time; FPreviewPrinter is kept so that find
// measures the text with the same printer that laid the pages out.
void TPrintPreview::paintPages(QPrinter& Printer) {
    FPreviewPrinter = &Printer;
    QPainter painter(&Printer);
    FPages = FPrint.Render(painter, Printer, false, [this](QPainter& Painter, std::size_t Page) {
        // FCurrent of -1 draws no mark, and only the page that holds the current hit gets one.
        if (FCurrent >= 0 && FFound[std::size_t(FCurrent)].Page == int(Page))
            TPrintFind::PaintMark(Painter, FFound[std::size_t(FCurrent)].Place);
    });
}

// The dialog gives no handle to its own Print action, so it is found by its translated text; if no
// action matches, the dialog keeps its own printing.
void TPrintPreview::addPrintAction(QPrintPreviewDialog& Dialog) {
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : Dialog.findChildren<QAction*>()) {
        if (action->text() != printText)
            continue;
        // Drops the action's connections to the dialog so that triggering it reaches only print
        // below.
        action->disconnect(&Dialog);
        action->setObjectName(QStringLiteral("actPrint"));
        action->setShortcut(QKeySequence::Print);
        action->setToolTip(QObject::tr("Print the form (Ctrl+P)"));
        // Capturing Dialog by reference holds because Dialog is also the connection's context, so
        // the connection ends with it.
        QObject::connect(action, &QAction::triggered, &Dialog, [this, &Dialog] { print(Dialog); });
        return;
    }
}

// Prints on a printer of its own, and Render is called here without the mark callback that
// paintPages passes.
void TPrintPreview::print(QWidget& Parent) {
    QPrinter printer(QPrinter::HighResolution);
    TdmPrintCU::SetUpPage(printer);
    printer.setDocName(QString::fromLatin1(TdmPrintCU::Title));
    QPrintDialog dialog(&printer, &Parent);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    // A cancelled print dialog prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The form is designed for A4, whatever paper the printer's own settings name.
    TdmPrintCU::SetUpPage(printer);
    QPainter painter;
    const bool started = painter.begin(&printer);
    if (started) {
        FPrint.Render(painter, printer);
        painter.end();
    }
    // Failure is either a painter that would not start on the printer or a printer left in its
    // error state; the message names the output file when printing to one, and the printer
    // otherwise.
    if (!started || printer.printerState() == QPrinter::Error)
        ShowMessage(&Parent, QMessageBox::Critical,
                    QObject::tr("The form could not be printed on %1.")
                        .arg(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                : printer.outputFileName()));
}

// Appends Export after a separator on the first tool bar found in the dialog; a dialog without a
// tool bar gets no Export.
void TPrintPreview::addExportAction(QPrintPreviewDialog& Dialog) {
    auto* toolBar = Dialog.findChild<QToolBar*>();
    if (!toolBar)
        return;
    toolBar->addSeparator();
    QAction* action = toolBar->addAction(Dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                         QObject::tr("Export"));
    action->setObjectName(QStringLiteral("actExport"));
    action->setToolTip(QObject::tr("Export to a PDF, HTML, RTF or Excel document or to images"));
    QObject::connect(action, &QAction::triggered, &Dialog, [this, &Dialog] {
        QString kind;
        QString path = QFileDialog::getSaveFileName(&Dialog, QObject::tr("Export the form"),
                                                    QString(), TPrintExport::Filter(), &kind);
        // A name typed without an extension takes the one of the kind chosen below it.
        static const QRegularExpression firstPattern(QStringLiteral(R"(\(\*(\.\w+))"));
        // With a kind written as "Documents (*.pdf)" and the name report, the path becomes
        // report.pdf; a kind with no such pattern leaves the name as typed.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += firstPattern.match(kind).captured(1);
        QString error;
        // An empty path means the save dialog was cancelled; on failure ExportByName fills error,
        // which is shown as it stands.
        if (!path.isEmpty() && !FPrint.ExportByName(path, error))
            ShowMessage(&Dialog, QMessageBox::Critical, error);
    });
}

// The bar goes below the pages only when the dialog's layout is a box layout; otherwise it stays a
// hidden child of the dialog.
void TPrintPreview::addFindBar(QPrintPreviewDialog& Dialog) {
    FFindBar = new TPreviewFindBar(&Dialog);
    if (auto* layout = qobject_cast<QBoxLayout*>(Dialog.layout()))
        layout->addWidget(FFindBar);
    if (auto* toolBar = Dialog.findChild<QToolBar*>()) {
        QAction* action =
            toolBar->addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QObject::tr("Find"));
        action->setObjectName(QStringLiteral("actFind"));
        action->setShortcut(QKeySequence::Find);
        action->setToolTip(QObject::tr("Find a text on the pages (Ctrl+F)"));
        // Ctrl+F only opens the bar; F3 and Shift+F3 are shortcuts that the bar sets up on the
        // dialog.
        QObject::connect(action, &QAction::triggered, FFindBar, &TPreviewFindBar::Open);
    }
    QObject::connect(FFindBar, &TPreviewFindBar::FindRequested, &Dialog,
                     [this](const QString& Text, bool Forward) { find(Text, Forward); });
    // Closing the bar forgets the search, so the same text typed again searches afresh, removes
    // the mark, and gives the focus back to the pages.
    QObject::connect(FFindBar, &TPreviewFindBar::Closed, &Dialog, [this] {
        clearMark();
        if (FView)
            FView->setFocus();
    });
}

// Nothing is searched before the preview has painted once, because the places are measured with
// the printer that laid out FPages.
void TPrintPreview::find(const QString& Text, bool Forward) {
    if (!FPreviewPrinter)
        return;
    // The same text steps through the hits already found; a new text searches anew and sets
    // FCurrent so that the step below lands forward on the first hit on or after the page in view,
    // and backward on the last hit before it.
    const int count = [&] {
        if (Text == FSearched)
            return int(FFound.size());
        // A new text: the search starts from the page in view.
        FSearched = Text;
        FFound = TPrintFind::Find(FPages, Text, *FPreviewPrinter);
        // currentPage counts from 1, while the found pages count from 0.
        const int page = FView ? FView->currentPage() - 1 : 0;
        const auto from = std::find_if(FFound.begin(), FFound.end(),
                                       [&](const TPrintFind::TFound& F) { return F.Page >= page; });
        // When no hit lies on or after that page, first equals the count, and the wrap below then
        // takes a forward search to hit 0.
        const int first = int(from - FFound.begin());
        FCurrent = Forward ? first - 1 : first;
        return int(FFound.size());
    }();
    if (count == 0) {
        FCurrent = -1;
    } else {
        // Adding count before the second modulo keeps a backward step in range: with 5 hits and
        // FCurrent 0, (-1 % 5 + 5) % 5 gives 4.
        FCurrent = ((Forward ? FCurrent + 1 : FCurrent - 1) % count + count) % count;
    }
    // ShowResult takes the index from 0 and shows it counted from 1, or Not found when there are
    // no hits.
    FFindBar->ShowResult(FCurrent, count);
    if (!FView)
        return;
    // The repaint runs paintPages again, which draws the mark of the new current hit.
    FView->updatePreview();
    if (FCurrent >= 0)
        showFound(FFound[std::size_t(FCurrent)]);
}

void TPrintPreview::showFound(const TPrintFind::TFound& Found) {
    // setCurrentPage counts from 1, hence Page + 1.
    FView->setCurrentPage(Found.Page + 1);
    // The preview tells its tool bar of a new page only when the user scrolls to one: the page
    // number there follows the text found too.
    emit FView->previewChanged();
    // The page's top is now in view; the text may be further down. The preview draws each page
    // as an item of its scene, in printer dots from the paper's corner, one below the other.
    auto* pageView = FView->findChild<QGraphicsView*>();
    if (!pageView || !pageView->scene() || !FPreviewPrinter)
        return;
    // Items without a parent are taken as the pages; sorting them by y puts them in page order, so
    // Found.Page can index them.
    std::vector<QGraphicsItem*> pages;
    for (QGraphicsItem* item : pageView->scene()->items())
        if (!item->parentItem())
            pages.push_back(item);
    // A page index beyond the items drawn leaves the view at the page's top.
    if (Found.Page >= int(pages.size()))
        return;
    std::sort(pages.begin(), pages.end(),
              [](const QGraphicsItem* A, const QGraphicsItem* B) { return A->y() < B->y(); });
    // Shifting the place by the report's margin gives its position on the paper in millimetres; at
    // 1200 dots per inch a millimetre is about 47.2 dots.
    const double dotsPerMm = FPreviewPrinter->resolution() / 25.4;
    const QRectF onPaper = Found.Place.translated(TPrintReport::Margin, TPrintReport::Margin);
    const QRectF inDots(onPaper.left() * dotsPerMm, onPaper.top() * dotsPerMm,
                        onPaper.width() * dotsPerMm, onPaper.height() * dotsPerMm);
    // Well inside the window, not at its very edge.
    pageView->ensureVisible(pages[std::size_t(Found.Page)]->mapRectToScene(inDots), 50,
                            pageView->viewport()->height() / 3);
}

// Forgets the search so that a later text is searched anew, and repaints only when a mark was
// drawn.
void TPrintPreview::clearMark() {
    FSearched.clear();
    FFound.clear();
    const bool marked = FCurrent >= 0;
    FCurrent = -1;
    if (marked && FView)
        FView->updatePreview();
}

// The dialog and its printer live in this stack frame; the pointers into them are set back to null
// after exec, so none outlives the dialog.
void TPrintPreview::Show(QWidget* Parent) {
    QPrinter printer(QPrinter::HighResolution);
    TdmPrintCU::SetUpPage(printer);
    QPrintPreviewDialog dialog(&printer, Parent);
    dialog.setObjectName(QStringLiteral("dlgPrintPreview"));
    dialog.setWindowTitle(QString::fromLatin1(TdmPrintCU::Title));
    addPrintAction(dialog);
    addExportAction(dialog);
    addFindBar(dialog);
    // The preview calls paintPages on every relayout, handing it the dialog's printer.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* Printer) { paintPages(*Printer); });
    // Without the preview widget a search still counts its hits but cannot show their page.
    FView = dialog.findChild<QPrintPreviewWidget*>();
    if (FView)
        FView->fitToWidth();
    // Maximised; the screen's size too, for a desktop whose window manager ignores the request.
    if (const QScreen* screen = Parent ? Parent->screen() : QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    FView = nullptr;
    FFindBar = nullptr;
    FPreviewPrinter = nullptr;
}

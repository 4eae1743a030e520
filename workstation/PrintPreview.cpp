#include "workstation/PrintPreview.h"

#include "print/PrintExport.h"
#include "workstation/MessageDialogs.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

void TPrintPreview::addExportAction(QPrintPreviewDialog& Dialog) {
    auto* toolBar = Dialog.findChild<QToolBar*>();
    if (!toolBar)
        return;
    toolBar->addSeparator();
    QAction* action = toolBar->addAction(Dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                         QObject::tr("Export"));
    action->setObjectName(QStringLiteral("actExport"));
    action->setToolTip(QObject::tr("Export to a PDF document or an image"));
    QObject::connect(action, &QAction::triggered, &Dialog, [this, &Dialog] {
        const QString path = QFileDialog::getSaveFileName(&Dialog, QObject::tr("Export the form"),
                                                          QString(), TPrintExport::Filter());
        QString error;
        if (!path.isEmpty() && !FPrint.ExportByName(path, error))
            ShowMessage(&Dialog, QMessageBox::Critical, error);
    });
}

void TPrintPreview::Show(QWidget* Parent) {
    QPrinter printer(QPrinter::HighResolution);
    TdmPrintCU::SetUpPage(printer);
    QPrintPreviewDialog dialog(&printer, Parent);
    dialog.setObjectName(QStringLiteral("dlgPrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Tax Orvex 2004 CU Form"));
    addExportAction(dialog);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* Printer) {
                         QPainter painter(Printer);
                         FPrint.Render(painter, *Printer);
                     });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->fitToWidth();
    // Maximised; the screen's size too, for a desktop whose window manager ignores the request.
    if (const QScreen* screen = Parent ? Parent->screen() : QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

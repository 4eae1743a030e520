#include "workstation/PrintPreview.h"

#include "engine/store/CU2004FormFileObject.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

// Printing from the preview to a real printer: the preview's Print, the system's print dialog
// listing the spooler's printers, and the job the spooler turns into a PDF. Runs under
// tests/printing/with-cups.sh, which starts a private spooler with a PDF queue and names it in
// CUFORM_TEST_PRINTER, and where that queue writes, in CUFORM_TEST_PDF_DIR.

namespace {

QString run(const QString& Program, const QStringList& Arguments) {
    QProcess tool;
    tool.start(Program, Arguments);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        qFatal("%s failed", qPrintable(Program));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QStringList wordsOf(const QString& Pdf) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return run(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")})
        .split(space, Qt::SkipEmptyParts);
}

// The pages of a PDF as grey images at a low resolution, as poppler draws them.
std::vector<QImage> imagesOf(const QString& Pdf, const QString& Folder) {
    const QString prefix = Folder + QStringLiteral("/page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"),
                                     QStringLiteral("-gray"), QStringLiteral("-png"), Pdf, prefix});
    std::vector<QImage> pages;
    for (int page = 1;; ++page) {
        const QImage image(prefix + QStringLiteral("-%1.png").arg(page));
        if (image.isNull())
            return pages;
        pages.push_back(image.convertToFormat(QImage::Format_Grayscale8));
    }
}

// The share of pixels that differ clearly between two pages.
double differenceOf(const QImage& A, const QImage& B) {
    if (A.size() != B.size())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < A.height(); ++y) {
        const uchar* a = A.constScanLine(y);
        const uchar* b = B.constScanLine(y);
        for (int x = 0; x < A.width(); ++x)
            differing += std::abs(a[x] - b[x]) > 96;
    }
    return double(differing) / (A.width() * A.height());
}

// The page count and each page's size in points, as pdfinfo reports them.
QString pagesOf(const QString& Pdf) {
    const QString info =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("99"), Pdf});
    QStringList pages;
    static const QRegularExpression size(
        QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        pages << QStringLiteral("%1x%2")
                     .arg(qRound(match.captured(1).toDouble()))
                     .arg(qRound(match.captured(2).toDouble()));
    }
    return pages.join(u' ');
}

} // namespace

class TestPreviewPrint : public QObject {
    Q_OBJECT

private slots:
    void thePrintDialogListsTheSpoolersPrintersAndTheJobPrintsAtA4();

private:
    TempDir FDir;
};

void TestPreviewPrint::thePrintDialogListsTheSpoolersPrintersAndTheJobPrintsAtA4() {
    const QString printerName = qEnvironmentVariable("CUFORM_TEST_PRINTER");
    const QString queueFolder = qEnvironmentVariable("CUFORM_TEST_PDF_DIR");
    if (printerName.isEmpty() || queueFolder.isEmpty())
        QFAIL("run under tests/printing/with-cups.sh, which names the printer and its folder");

    // A printer whose own paper is Letter: the copy still prints on A4, as designed.
    run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), printerName, QStringLiteral("-o"),
                                    QStringLiteral("PageSize=Letter")});

    TCU2004FormFileObject form;
    FillValidIndividual(form); // two pages: the agent's section goes overleaf
    form.BuildTagList();
    TdmPrintCU print;
    print.FFormFile = &form;
    print.FPrintTime = QDateTime(QDate(2004, 7, 9), QTime(14, 5, 6));

    // The user presses Print, chooses the printer in the system's dialog and prints, then
    // closes the preview.
    bool printPressed = false;
    bool printerListed = false;
    bool dialogAnswered = false;
    auto* user = new QTimer(this);
    connect(user, &QTimer::timeout, user, [&, user] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            dialogAnswered = true;
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            const int index = printers ? printers->findText(printerName) : -1;
            printerListed = index >= 0;
            if (!printerListed) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(index);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
            if (dialogAnswered) {
                user->stop();
                preview->reject();
            } else if (!printPressed) {
                printPressed = true;
                auto* action = preview->findChild<QAction*>(QStringLiteral("actPrint"));
                if (!action) {
                    user->stop();
                    preview->reject();
                    return;
                }
                QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
            }
        }
    });
    user->start(20);
    TPrintPreview(print).Show(nullptr);
    QVERIFY(printPressed);
    QVERIFY2(printerListed, "the print dialog does not list the spooler's printer");

    // The queue's PDF is whole once the spooler has no job left to finish.
    QDir folder(queueFolder);
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return !folder.entryList({QStringLiteral("*.pdf")}).isEmpty() &&
                            run(QStringLiteral("lpstat"),
                                {QStringLiteral("-W"), QStringLiteral("not-completed"),
                                 QStringLiteral("-o")})
                                .trimmed()
                                .isEmpty();
                 },
                 60000),
             "the spooler wrote no PDF");
    const QString printed = folder.filePath(folder.entryList({QStringLiteral("*.pdf")}).first());

    const QString exported = QString::fromStdString(FDir.path("copy.pdf"));
    QString error;
    QVERIFY2(print.ExportByName(exported, error), qPrintable(error));
    QCOMPARE(pagesOf(printed), QStringLiteral("595x842 595x842")); // two pages of A4
    // Every text, in order, and every page as the copy's own PDF draws it: the same page drawn
    // twice differs in no pixel at this threshold, two pages of one copy in some 8 in 100.
    QCOMPARE(wordsOf(printed), wordsOf(exported));
    QDir().mkpath(QString::fromStdString(FDir.path("printed")));
    QDir().mkpath(QString::fromStdString(FDir.path("exported")));
    const auto printedPages = imagesOf(printed, QString::fromStdString(FDir.path("printed")));
    const auto exportedPages = imagesOf(exported, QString::fromStdString(FDir.path("exported")));
    QCOMPARE(printedPages.size(), std::size_t(2));
    QCOMPARE(exportedPages.size(), std::size_t(2));
    for (std::size_t page = 0; page < 2; ++page)
        QVERIFY2(differenceOf(printedPages[page], exportedPages[page]) < 0.005,
                 qPrintable(QStringLiteral("page %1 is not printed as designed").arg(page + 1)));
}

QTEST_MAIN(TestPreviewPrint)
#include "PreviewPrintTest.moc"

#include "workstation/PrintPreview.h"

#include "workstation/MessageDialogs.h"

#include "engine/store/CU2004FormFileObject.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

// The preview's own part: the export it offers from its tool bar, through a real file dialog.
// The copy it shows, and the exports themselves, are the print library's and are tested there.

class TestPrintPreview : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportWritesTheFileChosenOrSaysWhyNot_data();
    void exportWritesTheFileChosenOrSaysWhyNot();
    void findBarMovesToTheTextsPageAndMarksIt();

private:
    TempDir FDir;
    TCU2004FormFileObject FForm;
    QStringList FMessages;
};

void TestPrintPreview::init() {
    FForm.Fields.clear();
    FillValidIndividual(FForm);
    FForm.BuildTagList();
    FMessages.clear();
    SetMessageFunction([this](QWidget*, QMessageBox::Icon Icon, const QString& Text,
                              QMessageBox::StandardButtons) {
        if (Icon == QMessageBox::Critical)
            FMessages << Text;
        return QMessageBox::Ok;
    });
}

void TestPrintPreview::cleanup() {
    SetMessageFunction(nullptr);
}

void TestPrintPreview::exportWritesTheFileChosenOrSaysWhyNot_data() {
    QTest::addColumn<QString>("name");          // typed into the dialog
    QTest::addColumn<QString>("kind");          // chosen below it; empty: as the dialog opens
    QTest::addColumn<QString>("written");       // the file that is written
    QTest::addColumn<QByteArray>("startsWith"); // empty: no file is written
    QTest::newRow("PDF") << "copy.pdf" << QString() << "copy.pdf" << QByteArray("%PDF-");
    QTest::newRow("PNG") << "copy.png" << QString() << "copy.png" << QByteArray("\x89PNG");
    QTest::newRow("HTML") << "copy.html" << QString() << "copy.html"
                          << QByteArray("<!DOCTYPE html");
    QTest::newRow("no extension: the kind chosen") << "copy"
                                                   << "Excel workbook (*.xlsx)"
                                                   << "copy.xlsx" << QByteArray("PK\x03\x04");
    QTest::newRow("a kind it cannot write")
        << "copy.doc" << QString() << "copy.doc" << QByteArray();
}

void TestPrintPreview::exportWritesTheFileChosenOrSaysWhyNot() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, written);
    QFETCH(QByteArray, startsWith);
    const std::string typed = FDir.path(name.toStdString());
    const std::string path = FDir.path(written.toStdString());
    TdmPrintCU print;
    print.FFormFile = &FForm;

    // The user presses Export, chooses the name in the file dialog, then closes the preview.
    bool exportPressed = false;
    bool nameChosen = false;
    auto* user = new QTimer(this);
    connect(user, &QTimer::timeout, user, [&, user] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The whole path typed into the name box, then the dialog's own accept, which takes
            // it as a press of Save does. (selectFile leaves the box alone once it has the focus,
            // which under load it may already have.)
            nameChosen = true;
            auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!nameBox)
                qFatal("the file dialog has no name box");
            if (!kind.isEmpty())
                dialog->selectNameFilter(kind);
            nameBox->setText(QString::fromStdString(typed));
            QMetaObject::invokeMethod(dialog, "accept");
        } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
            if (nameChosen) {
                user->stop();
                preview->reject();
            } else if (!exportPressed) {
                exportPressed = true;
                auto* action = preview->findChild<QAction*>(QStringLiteral("actExport"));
                if (!action) { // nothing to press: the test fails below
                    user->stop();
                    preview->reject();
                    return;
                }
                // Pressed once this poll is over, as the file dialog waits for the next ones.
                QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
            }
        }
    });
    user->start(10);
    TPrintPreview(print).Show(nullptr);
    QVERIFY(nameChosen);

    if (startsWith.isEmpty()) {
        QVERIFY(!QFileInfo::exists(QString::fromStdString(path)));
        QCOMPARE(FMessages.size(), 1);
        QVERIFY2(FMessages.first().contains(name), qPrintable(FMessages.first()));
    } else {
        QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join(u'\n')));
        QVERIFY(TempDir::readBytes(path).starts_with(startsWith.toStdString()));
    }
}

namespace {

// Pixels of the find mark: the highlighter's yellow over white paper.
int markedPixels(QWidget& View) {
    const QImage image = View.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.red() > 235 && colour.green() > 200 && colour.green() < 245 &&
                     colour.blue() > 110 && colour.blue() < 180;
        }
    return count;
}

// What the user sees after searching for a text: the bar's answer, the page in view, the mark.
struct TSeen {
    QString Result;
    int Page = 0;
    bool Marked = false;
};

} // namespace

void TestPrintPreview::findBarMovesToTheTextsPageAndMarksIt() {
    TdmPrintCU print;
    print.FFormFile = &FForm; // an individual: the contact and signatures go overleaf

    bool ran = false;
    bool barOpened = false;
    bool focusInBar = false;
    std::vector<TSeen> seen;
    bool barClosed = false;
    bool previewStillOpen = false;
    bool markGone = false;
    QTimer::singleShot(0, this, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview || !QTest::qWaitForWindowActive(preview))
            return;
        auto* view = preview->findChild<QPrintPreviewWidget*>();
        ran = view && QTest::qWaitFor([&] { return view->pageCount() == 2; });
        QTest::keyClick(preview, Qt::Key_F, Qt::ControlModifier);
        auto* bar = preview->findChild<QWidget*>(QStringLiteral("findBar"));
        auto* text = preview->findChild<QLineEdit*>(QStringLiteral("edtFind"));
        auto* result = preview->findChild<QLabel*>(QStringLiteral("lblFindResult"));
        barOpened = bar && bar->isVisible();
        focusInBar = text && QTest::qWaitFor([&] { return text->hasFocus(); });
        if (!ran || !barOpened || !focusInBar || !result) {
            preview->reject();
            return;
        }
        // The surname at the top of the first page, a suburb far down it (out of the first view),
        // the contact only overleaf, and a text nowhere.
        for (const char* search : {"nguyen", "dapto", "SAM TAYLOR", "no such text"}) {
            text->selectAll();
            QTest::keyClicks(text, QString::fromUtf8(search));
            QTest::keyClick(text, Qt::Key_Return);
            QTest::qWait(50); // the pages are drawn again with the mark
            if (text->accessibleDescription() != result->text())
                seen.push_back({QStringLiteral("not told to a screen reader"), 0, false});
            seen.push_back({result->text(), view->currentPage(), markedPixels(*view) > 20});
        }
        // Back to a marked text, then Escape: the bar closes and the preview stays.
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("Nguyen"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_Escape);
        barClosed = !bar->isVisible();
        previewStillOpen = preview->isVisible();
        QTest::qWait(50);
        markGone = markedPixels(*view) == 0;
        preview->reject();
    });
    TPrintPreview(print).Show(nullptr);

    QVERIFY(ran);
    QVERIFY(barOpened);
    QVERIFY(focusInBar);
    QCOMPARE(seen.size(), std::size_t(4));
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(seen[i].Result, QStringLiteral("1 of 1"));
        QCOMPARE(seen[i].Page, i < 2 ? 1 : 2);
        QVERIFY2(seen[i].Marked, "the text found is not marked where the window shows it");
    }
    QCOMPARE(seen[3].Result, QStringLiteral("Not found"));
    QVERIFY(!seen[3].Marked);
    QVERIFY(barClosed);
    QVERIFY(previewStillOpen);
    QVERIFY(markGone);
}

QTEST_MAIN(TestPrintPreview)
#include "PrintPreviewTest.moc"

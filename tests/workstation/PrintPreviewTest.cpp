#include "workstation/PrintPreview.h"

#include "workstation/MessageDialogs.h"

#include "engine/store/CU2004FormFileObject.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewDialog>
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
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("startsWith"); // empty: no file is written
    QTest::newRow("PDF") << "copy.pdf" << QByteArray("%PDF-");
    QTest::newRow("PNG") << "copy.png" << QByteArray("\x89PNG");
    QTest::newRow("a kind it cannot write") << "copy.doc" << QByteArray();
}

void TestPrintPreview::exportWritesTheFileChosenOrSaysWhyNot() {
    QFETCH(QString, name);
    QFETCH(QByteArray, startsWith);
    const std::string path = FDir.path(name.toStdString());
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
            nameBox->setText(QString::fromStdString(path));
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

QTEST_MAIN(TestPrintPreview)
#include "PrintPreviewTest.moc"

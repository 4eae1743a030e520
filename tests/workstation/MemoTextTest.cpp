#include "controls/MemoText.h"

#include <QTest>

// The one convention of a memo in the form record: each line followed by CR LF.

class TestMemoText : public QObject {
    Q_OBJECT

private slots:
    void linesOfAStoredText_data();
    void linesOfAStoredText();
    void linesAreStoredEachWithCrLf();
};

void TestMemoText::linesOfAStoredText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty: no line") << "" << QStringList{};
    QTest::newRow("one line without its break") << "Moved" << QStringList{"Moved"};
    QTest::newRow("one line with its break") << "Moved\r\n" << QStringList{"Moved"};
    QTest::newRow("CR, LF and CR LF all end a line") << "a\rb\nc\r\n" << QStringList{"a", "b", "c"};
    QTest::newRow("an empty line is kept") << "\r\n" << QStringList{""};
    QTest::newRow("an empty last line is kept") << "a\r\n\r\n" << QStringList{"a", ""};
}

void TestMemoText::linesOfAStoredText() {
    QFETCH(QString, text);
    QTEST(MemoLines(text), "lines");
}

void TestMemoText::linesAreStoredEachWithCrLf() {
    QCOMPARE(MemoText({"Moved", "overseas"}), QStringLiteral("Moved\r\noverseas\r\n"));
    QCOMPARE(MemoText({}), QString());
    // What the screens show and store again comes back the same.
    const QString stored = QStringLiteral("a\r\n\r\nb\r\n");
    QCOMPARE(MemoText(MemoLines(stored)), stored);
}

QTEST_MAIN(TestMemoText)
#include "MemoTextTest.moc"

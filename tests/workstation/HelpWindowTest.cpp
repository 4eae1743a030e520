#include "workstation/HelpWindow.h"
#include "workstation/HelpFile.h"

#include "tests/support/TempDir.h"

#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTextList>

// Help topics are written wrapped in the file and shown as paragraphs that flow to the window.

namespace {

// A topic as an author writes it: wrapped at some width, a list, an item wrapped with a deeper
// indent, and a plain paragraph right after the list.
const char* const HelpText = R"(Notes before the first topic are not shown.
[12001] Client Details
Shows the client type and client ID from the host, the client's name, tax file
number and business number,
and the tax agent's details.

Groups:
  Client name - the name in one of two
      layouts.
  Tax agent - read-only.
Agent details cannot be changed here.
[12002] Action Details
)";

const QString Paragraph = QStringLiteral(
    "Shows the client type and client ID from the host, the client's name, tax file number and "
    "business number, and the tax agent's details.");

QTextBlock blockOf(const QTextDocument* Document, const QString& Text) {
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next())
        if (block.text() == Text)
            return block;
    return {};
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void paragraphsAndListItems();
    void paragraphFlowsAndWrapsToTheWindow();
};

void TestHelpWindow::paragraphsAndListItems() {
    THelpFile file;
    file.Parse(QString::fromUtf8(HelpText));
    QCOMPARE(file.Topics().size(), std::size_t(2));
    const THelpFile::TTopic* topic = file.Topic(12001);
    QVERIFY(topic);
    QCOMPARE(topic->Title, QStringLiteral("Client Details"));
    const std::vector<THelpFile::TParagraph> expected = {
        {Paragraph, false},
        {QStringLiteral("Groups:"), false},
        {QStringLiteral("Client name - the name in one of two layouts."), true},
        {QStringLiteral("Tax agent - read-only."), true},
        {QStringLiteral("Agent details cannot be changed here."), false},
    };
    QVERIFY(topic->Paragraphs == expected);
    QVERIFY(file.Topic(12002)->Paragraphs.empty());
}

void TestHelpWindow::paragraphFlowsAndWrapsToTheWindow() {
    TempDir dir;
    const std::string path = dir.path("help.hlp");
    TempDir::writeBytes(path, HelpText);
    THelpWindow window;
    QVERIFY(window.LoadFile(QString::fromStdString(path)));
    window.ShowContext(12001);
    window.resize(1600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* text = window.findChild<QTextBrowser*>(QStringLiteral("txtTopic"));
    QVERIFY(text);
    // One block: the file's line breaks are gone.
    const QTextBlock block = blockOf(text->document(), Paragraph);
    QVERIFY(block.isValid());
    QVERIFY(!block.textList());
    QVERIFY(blockOf(text->document(), QStringLiteral("Tax agent - read-only.")).textList());
    QVERIFY(!blockOf(text->document(), QStringLiteral("Agent details cannot be changed here."))
                 .textList());

    // Wide, the paragraph is one line; narrowed, it wraps to the new width.
    QTRY_COMPARE(block.layout()->lineCount(), 1);
    window.resize(300, 400);
    QTRY_VERIFY2(block.layout()->lineCount() > 2,
                 qPrintable(QString::number(block.layout()->lineCount())));
}

QTEST_MAIN(TestHelpWindow)
#include "HelpWindowTest.moc"

#include "workstation/HelpWindow.h"

#include "tests/support/HelpTopicText.h"
#include "tests/support/TempDir.h"

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>

// Help topics are written wrapped in the file and shown as paragraphs that flow to the window.

namespace {

const QString Paragraph = QStringLiteral(
    "Shows the client type and client ID from the host, the client's name, tax file number and "
    "business number, and the tax agent's details.");

QTextBlock blockOf(const QTextDocument* Document, const QString& Text) {
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next())
        if (block.text() == Text)
            return block;
    return {};
}

// Topics that link to each other: a link by title, one with text of its own, and one to a
// context without a topic; titles and text carry the characters HTML gives a meaning to.
const char* const LinkedText = R"([0] Contents
See [[3]], [[99192401|x < y & z]] and [[9]].
[3] Third <topic> & more
Third text.
[99192401] V1924A - No request chosen
Request text.
[99192501] V1925A - Individual details
Details text.
)";

const QString ThirdTitle = QStringLiteral("Third <topic> & more");

// A help window over Text, shown and ready for input.
class TShownHelp {
public:
    explicit TShownHelp(const char* Text) {
        const std::string path = Dir.path("help.hlp");
        TempDir::writeBytes(path, Text);
        if (!Window.LoadFile(QString::fromStdString(path)))
            qFatal("help file not loaded");
        Window.show();
        if (!QTest::qWaitForWindowExposed(&Window))
            qFatal("help window not shown");
        Browser = Window.findChild<QTextBrowser*>(QStringLiteral("txtTopic"));
        Topics = Window.findChild<QListWidget*>(QStringLiteral("lstTopics"));
        Find = Window.findChild<QLineEdit*>(QStringLiteral("edtFindTopic"));
    }

    int SelectedContext() const {
        const QListWidgetItem* item = Topics->currentItem();
        return item ? item->data(Qt::UserRole).toInt() : -1;
    }

    QStringList VisibleTitles() const {
        QStringList titles;
        for (int row = 0; row < Topics->count(); ++row)
            if (!Topics->item(row)->isHidden())
                titles << Topics->item(row)->text();
        return titles;
    }

    TempDir Dir;
    THelpWindow Window;
    QTextBrowser* Browser = nullptr;
    QListWidget* Topics = nullptr;
    QLineEdit* Find = nullptr;
};

struct TAnchor {
    QString Text;
    QString Href;
    int Middle; // a document position inside the anchor

    bool operator==(const TAnchor& Other) const { return Text == Other.Text && Href == Other.Href; }
};

std::vector<TAnchor> anchorsOf(const QTextDocument* Document) {
    std::vector<TAnchor> anchors;
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor())
                anchors.push_back({fragment.text(), fragment.charFormat().anchorHref(),
                                   fragment.position() + fragment.length() / 2});
        }
    return anchors;
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void paragraphFlowsAndWrapsToTheWindow();
    void linksShowAsAnchorsWithTheirTextEscaped();
    void clickingALinkShowsItsTopic();
    void findNarrowsTheTopicList();
    void theWindowIsAFrameNamedByItsTitle();
    void presentingActivatesTheWindowAtItsFilter();
};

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

void TestHelpWindow::linksShowAsAnchorsWithTheirTextEscaped() {
    TShownHelp help(LinkedText);
    help.Window.ShowContext(0);
    const QTextDocument* document = help.Browser->document();
    QVERIFY(blockOf(document,
                    QStringLiteral("See ") + ThirdTitle + QStringLiteral(", x < y & z and 9."))
                .isValid());
    // The link to context 9, which has no topic, is plain text.
    const std::vector<TAnchor> expected = {
        {ThirdTitle, QStringLiteral("help:3"), 0},
        {QStringLiteral("x < y & z"), QStringLiteral("help:99192401"), 0},
    };
    QVERIFY(anchorsOf(document) == expected);
}

void TestHelpWindow::clickingALinkShowsItsTopic() {
    TShownHelp help(LinkedText);
    help.Window.ShowContext(0);
    QCOMPARE(help.SelectedContext(), 0);
    const std::vector<TAnchor> anchors = anchorsOf(help.Browser->document());
    QCOMPARE(anchors.size(), std::size_t(2));

    QTextCursor cursor(help.Browser->document());
    cursor.setPosition(anchors[1].Middle);
    QTest::mouseClick(help.Browser->viewport(), Qt::LeftButton, {},
                      help.Browser->cursorRect(cursor).center());
    QTRY_COMPARE(help.Window.CurrentContext(), 99192401);
    QCOMPARE(help.Window.CurrentTitle(), QStringLiteral("V1924A - No request chosen"));
    QCOMPARE(help.SelectedContext(), 99192401);
    // The topic's text, not a document the browser looked for under "help:99192401".
    QTRY_VERIFY(blockOf(help.Browser->document(), QStringLiteral("Request text.")).isValid());

    // A link reached through the browser's own signal goes the same way.
    emit help.Browser->anchorClicked(QUrl(QStringLiteral("help:3")));
    QCOMPARE(help.Window.CurrentContext(), 3);
    QCOMPARE(help.SelectedContext(), 3);
}

void TestHelpWindow::findNarrowsTheTopicList() {
    TShownHelp help(LinkedText);
    help.Window.ShowContext(99192501);
    QTest::keyClicks(help.Find, QStringLiteral("v1925"));
    QCOMPARE(help.VisibleTitles(), QStringList{QStringLiteral("V1925A - Individual details")});
    QCOMPARE(help.SelectedContext(), 99192501);

    // Showing a topic the filter hides brings the whole list back, the topic selected.
    help.Window.ShowContext(99192401);
    QVERIFY(help.Find->text().isEmpty());
    QCOMPARE(help.VisibleTitles().size(), 4);
    QCOMPARE(help.SelectedContext(), 99192401);
}

void TestHelpWindow::theWindowIsAFrameNamedByItsTitle() {
    TShownHelp help(LinkedText);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&help.Window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tax Orvex 2004 CU Help"));
}

void TestHelpWindow::presentingActivatesTheWindowAtItsFilter() {
    TShownHelp help(LinkedText);
    // Another window of the program has the keyboard, the help behind it.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!help.Window.isActiveWindow());
    help.Topics->setFocus(Qt::OtherFocusReason);

    help.Window.Present();
    QTRY_VERIFY(help.Window.isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), help.Find);
    // Hidden, it comes back the same way.
    help.Window.hide();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    help.Window.Present();
    QTRY_VERIFY(help.Window.isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), help.Find);
}

QTEST_MAIN(TestHelpWindow)
#include "HelpWindowTest.moc"

#include "workstation/HelpFile.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/validation/ValidateClient.h"
#include "workstation/ValidationNavigationList.h"

#include "tests/support/HelpTopicText.h"
#include "tests/support/SampleForms.h"

#include <map>
#include <set>

#include <QTest>

// The help file: topics, paragraphs and list items, the links between topics, and the file the
// program ships.

namespace {

using TSpans = std::vector<THelpFile::TSpan>;

THelpFile::TParagraph plain(const QString& Text, bool ListItem = false) {
    return {{{Text}}, ListItem};
}

// The topics that links lead to; topic 2 comes after the topic that links to it, topic 5 has no
// title.
const QString LinkTargets = QStringLiteral("[2] Second <topic> & more\nSecond text.\n[5]\nFive.\n");
const QString SecondTitle = QStringLiteral("Second <topic> & more");

THelpFile shippedFile() {
    THelpFile file;
    if (!file.Load(QStringLiteral(CU_HELP_FILE)))
        qFatal("cannot read %s", CU_HELP_FILE);
    return file;
}

std::set<int> linksOf(const THelpFile::TTopic& Topic) {
    std::set<int> links;
    for (const THelpFile::TParagraph& paragraph : Topic.Paragraphs)
        for (const THelpFile::TSpan& span : paragraph.Spans)
            if (span.Link != THelpFile::NoLink)
                links.insert(span.Link);
    return links;
}

int helpContextOf(const std::string& Code) {
    TValidationNavigationDetail entry;
    entry.Code = Code;
    return TValidationNavigationList::HelpContextOf(entry);
}

QString describe(const TSpans& Spans) {
    QStringList parts;
    for (const THelpFile::TSpan& span : Spans)
        parts << QStringLiteral("{%1, %2}").arg(span.Text).arg(span.Link);
    return parts.join(u' ');
}

} // namespace

class TestHelpFile : public QObject {
    Q_OBJECT

private slots:
    void paragraphsAndListItems();
    void linksInText();
    void shippedTopicsHaveTitleAndText();
    void shippedLinksResolve();
    void shippedCodeTopicsAreNumberedByTheirCode();
    void shippedContentsLinksEveryScreenAndCode();
    void shippedTopicsOfCodesSharingAMessageLinkEachOther();
};

void TestHelpFile::paragraphsAndListItems() {
    THelpFile file;
    file.Parse(QString::fromUtf8(HelpText));
    QCOMPARE(file.Topics().size(), std::size_t(2));
    const THelpFile::TTopic* topic = file.Topic(12001);
    QVERIFY(topic);
    QCOMPARE(topic->Title, QStringLiteral("Client Details"));
    const std::vector<THelpFile::TParagraph> expected = {
        plain(
            QStringLiteral("Shows the client type and client ID from the host, the client's name, "
                           "tax file number and business number, and the tax agent's details.")),
        plain(QStringLiteral("Groups:")),
        plain(QStringLiteral("Client name - the name in one of two layouts."), true),
        plain(QStringLiteral("Tax agent - read-only."), true),
        plain(QStringLiteral("Agent details cannot be changed here.")),
    };
    QVERIFY(topic->Paragraphs == expected);
    QVERIFY(file.Topic(12002)->Paragraphs.empty());
}

void TestHelpFile::linksInText() {
    const struct {
        const char* Text; // topic 1's text
        TSpans Expected;
    } cases[] = {
        {"See [[2]].", {{"See "}, {SecondTitle, 2}, {"."}}},
        {"[[2|the second one]]", {{"the second one", 2}}},
        {"Go [[2|]] now", {{"Go "}, {SecondTitle, 2}, {" now"}}},
        {"[[2]][[1]]", {{SecondTitle, 2}, {"First", 1}}},
        // No topic 7: the text stays and the window shows it plain.
        {"[[7]] and [[7|gone]]", {{"7", 7}, {" and "}, {"gone", 7}}},
        {"[[5]]", {{"5", 5}}},
        {"Wrapped [[2|over\ntwo lines]]", {{"Wrapped "}, {"over two lines", 2}}},
        {"Not links: [2], [[x]], [[2 and ]], [[2|a]b]]",
         {{"Not links: [2], [[x]], [[2 and ]], [[2|a]b]]"}}},
        {"a < b & c > [[2|d < e & f]]", {{"a < b & c > "}, {"d < e & f", 2}}},
    };
    for (const auto& c : cases) {
        THelpFile file;
        file.Parse(QStringLiteral("[1] First\n") + QString::fromUtf8(c.Text) + u'\n' + LinkTargets);
        const THelpFile::TTopic* topic = file.Topic(1);
        QVERIFY(topic);
        QCOMPARE(topic->Paragraphs.size(), std::size_t(1));
        const TSpans& spans = topic->Paragraphs.front().Spans;
        QVERIFY2(spans == c.Expected,
                 qPrintable(QString::fromUtf8(c.Text) + " gave " + describe(spans)));
    }
}

void TestHelpFile::shippedTopicsHaveTitleAndText() {
    const THelpFile file = shippedFile();
    QVERIFY(file.Topic(0));
    for (const auto& [context, topic] : file.Topics()) {
        QVERIFY2(!topic.Title.trimmed().isEmpty(), qPrintable(QString::number(context)));
        QVERIFY2(!topic.Paragraphs.empty(), qPrintable(topic.Title));
    }
}

void TestHelpFile::shippedLinksResolve() {
    const THelpFile file = shippedFile();
    for (const auto& [context, topic] : file.Topics())
        for (int link : linksOf(topic))
            QVERIFY2(file.Topic(link),
                     qPrintable(QStringLiteral("%1 links to %2").arg(topic.Title).arg(link)));
}

// A V-edit or note topic is found by the number made from its code, which its title begins with.
void TestHelpFile::shippedCodeTopicsAreNumberedByTheirCode() {
    const THelpFile file = shippedFile();
    int codeTopics = 0;
    for (const auto& [context, topic] : file.Topics()) {
        if (context < 98000000)
            continue;
        ++codeTopics;
        const QString code = topic.Title.section(QStringLiteral(" - "), 0, 0);
        TValidationNavigationDetail entry;
        entry.Code = code.toStdString();
        QVERIFY2(TValidationNavigationList::HelpContextOf(entry) == context,
                 qPrintable(QStringLiteral("%1 is numbered %2").arg(topic.Title).arg(context)));
    }
    QVERIFY(codeTopics > 0);
}

void TestHelpFile::shippedContentsLinksEveryScreenAndCode() {
    const THelpFile file = shippedFile();
    const std::set<int> contents = linksOf(*file.Topic(0));
    for (const auto& [context, topic] : file.Topics())
        if (context >= 98000000 || context == 12001 || context == 12002)
            QVERIFY2(contents.count(context), qPrintable(topic.Title));
}

// The Validation screen lists a message once, under the code that reports it first, so F1 never
// opens the topic of a later code reporting the same message. Each such pair of topics must link
// each other: the listed one says the line covers the other check, the other leads to it.
void TestHelpFile::shippedTopicsOfCodesSharingAMessageLinkEachOther() {
    const THelpFile file = shippedFile();
    // An individual with a title word in every name box the ATO checks for one.
    TCU2004FormFileObject form;
    FillValidIndividual(form);
    form.SetField(CUField::FamilyName, "Mrs Jones");
    form.SetField(CUField::FirstName, "Mr Linh");
    form.SetField(CUField::OtherNames, "Trustee for Anne");
    form.SetField(CUField::ChangeOfName, "Y");
    form.SetField(CUField::PreviousName1, "Exec for Smith");

    std::map<std::string, std::string> listedCode;       // message -> code of its first report
    std::set<std::pair<std::string, std::string>> pairs; // listed code, code the screen drops
    for (const TValidationFinding& finding : ValidateClient(form).Findings) {
        const auto [first, isNew] = listedCode.emplace(finding.Message, finding.Code);
        if (!isNew && first->second != finding.Code)
            pairs.emplace(first->second, finding.Code);
    }
    QVERIFY2(pairs.count({"V137A", "V140"}), "V140 no longer repeats V137A's message");
    for (const auto& [listed, dropped] : pairs) {
        const THelpFile::TTopic* listedTopic = file.Topic(helpContextOf(listed));
        const THelpFile::TTopic* droppedTopic = file.Topic(helpContextOf(dropped));
        QVERIFY2(listedTopic && droppedTopic, (listed + " / " + dropped).c_str());
        QVERIFY2(linksOf(*listedTopic).count(helpContextOf(dropped)),
                 (listed + " does not link " + dropped).c_str());
        QVERIFY2(linksOf(*droppedTopic).count(helpContextOf(listed)),
                 (dropped + " does not link " + listed).c_str());
    }
}

QTEST_GUILESS_MAIN(TestHelpFile)
#include "HelpFileTest.moc"

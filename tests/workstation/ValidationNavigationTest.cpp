#include "workstation/CUValidationNavigation.h"
#include "workstation/HelpFile.h"
#include "workstation/ScreenTable.h"

#include <QTest>

#include <set>

// The navigation map of the CU form: where each reported result is corrected, and which help
// topic explains its edit.

namespace {

// A map filled by the test, to see the lookup's order rules on entries the CU table lacks.
class TOrderMap : public TValidationNavigationList {
public:
    void Fill() override {
        Clear();
        NewEntry().SetEntry("X1", "", 10); // the first fallback of X1
        NewEntry().SetEntry("X1", "", 11);
        NewEntry().SetEntry("X1", "TAG", 12); // added after the fallbacks, still found first
        NewEntry().SetEntry("x1", "TAG", 13); // another code: the code is compared exactly
    }
};

// The CU map with its screens found in the CU screens table, as the main window makes it.
std::unique_ptr<TValidationNavigationList> cuMap() {
    return TValidationNavigationList::Create<TCUValidationNavigation>(
        [](std::string_view Key) { return ScreenIndexOf(CUScreenTable(), Key); });
}

} // namespace

class TestValidationNavigation : public QObject {
    Q_OBJECT

private slots:
    void findByCodeAndTag_data();
    void findByCodeAndTag();
    void exactTagBeatsFallbackAndFirstFallbackWins();
    void cuTableHasEveryEntryOnce();
    void screensAreNamedAndFoundInTheTable();
    void helpContextOf_data();
    void helpContextOf();
    void everyEntryHasAHelpTopic();
};

void TestValidationNavigation::findByCodeAndTag_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("screen"); // -1: no entry
    QTest::addColumn<QString>("entryTag");

    QTest::newRow("V35 on the year goes to Action Details") << "V35"
                                                            << "IJB" << 1 << "IJB";
    QTest::newRow("V35 on the sex code goes to Client Details") << "V35"
                                                                << "ABD" << 0 << "ABD";
    QTest::newRow("V35 on the postal state") << "V35"
                                             << "AMF" << 0 << "AMF";
    QTest::newRow("V35 on a tag not listed goes nowhere") << "V35"
                                                          << "BFY" << -1 << "";
    QTest::newRow("V35 without a tag goes nowhere") << "V35"
                                                    << "" << -1 << "";
    QTest::newRow("V17 with any tag falls back") << "V17"
                                                 << "ABF" << 0 << "";
    QTest::newRow("V17 without a tag") << "V17"
                                       << "" << 0 << "";
    QTest::newRow("V20 on its tag") << "V20"
                                    << "AAD" << 0 << "AAD";
    QTest::newRow("V20 on another tag has no fallback") << "V20"
                                                        << "ABF" << -1 << "";
    QTest::newRow("Action Details edit") << "V1924A"
                                         << "BFI" << 1 << "";
    QTest::newRow("note") << "M506"
                          << "AAU" << 0 << "";
    QTest::newRow("code in lower case finds nothing") << "v35"
                                                      << "IJB" << -1 << "";
    QTest::newRow("tag in lower case falls back or not at all") << "V35"
                                                                << "ijb" << -1 << "";
    QTest::newRow("edit outside the table") << "V210G"
                                            << "ABH" << -1 << "";
    QTest::newRow("empty code") << ""
                                << "" << -1 << "";
}

void TestValidationNavigation::findByCodeAndTag() {
    QFETCH(QString, code);
    QFETCH(QString, tag);
    QFETCH(int, screen);
    QFETCH(QString, entryTag);
    auto map = cuMap();
    const TValidationNavigationDetail* entry = map->Find(code.toStdString(), tag.toStdString());
    if (screen < 0) {
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    QCOMPARE(entry->ScreenIndex, screen);
    QCOMPARE(QString::fromStdString(entry->Code), code);
    QCOMPARE(QString::fromStdString(entry->Tag), entryTag);
}

void TestValidationNavigation::exactTagBeatsFallbackAndFirstFallbackWins() {
    auto map = TValidationNavigationList::Create<TOrderMap>({});
    QCOMPARE(map->Count(), 4);
    QCOMPARE(map->Find("X1", "TAG")->ScreenIndex, 12);
    QCOMPARE(map->Find("X1", "OTHER")->ScreenIndex, 10);
    QCOMPARE(map->Find("x1", "TAG")->ScreenIndex, 13);
    QVERIFY(!map->Find("x1", "OTHER"));
    // Filling again starts from an empty list.
    map->Fill();
    QCOMPARE(map->Count(), 4);
}

void TestValidationNavigation::cuTableHasEveryEntryOnce() {
    auto map = cuMap();
    QCOMPARE(map->Count(), 72);
    std::set<std::pair<std::string, std::string>> seen;
    int onActions = 0;
    for (int i = 0; i < map->Count(); ++i) {
        const TValidationNavigationDetail& entry = map->Items(i);
        QVERIFY2(seen.insert({entry.Code, entry.Tag}).second, entry.Code.c_str());
        QVERIFY(entry.ScreenIndex == 0 || entry.ScreenIndex == 1);
        onActions += entry.ScreenIndex;
    }
    QCOMPARE(onActions, 16); // V35 on the year and the fifteen Action Details edits
    // Every entry is the one its own code and tag find (the lookup orders the list, so this
    // goes over the pairs seen, not over the list).
    for (const auto& [code, tag] : seen)
        QCOMPARE(map->Find(code, tag)->Tag, tag);
}

void TestValidationNavigation::screensAreNamedAndFoundInTheTable() {
    // The map names Client Details and Action Details by their keys; whatever index a table
    // gives them is where the entries go.
    std::set<std::string> asked;
    auto map =
        TValidationNavigationList::Create<TCUValidationNavigation>([&](std::string_view Key) {
            asked.insert(std::string(Key));
            return Key == "Actions" ? 7 : Key == "ClientDetails" ? 5 : -1;
        });
    QCOMPARE(asked, (std::set<std::string>{"Actions", "ClientDetails"}));
    QCOMPARE(map->Find("V35", "IJB")->ScreenIndex, 7);
    QCOMPARE(map->Find("V20", "AAD")->ScreenIndex, 5);

    // The table's screens are counted without its actions; an action's key names no screen.
    const TScreenRow rows[] = {
        {"Print", nullptr, TScreenRow::PrintKey, true, 1},
        {"Actions", CUScreenTable()[1].Factory, "Actions", true, 1},
        {"Client Details", CUScreenTable()[0].Factory, "ClientDetails", true, 1},
    };
    QCOMPARE(ScreenIndexOf(rows, "Actions"), 0);
    QCOMPARE(ScreenIndexOf(rows, "ClientDetails"), 1);
    QCOMPARE(ScreenIndexOf(rows, TScreenRow::PrintKey), -1);
    QCOMPARE(ScreenIndexOf(rows, "Validation"), -1);
    QCOMPARE(ScreenIndexOf(CUScreenTable(), "Validation"), 2);
}

void TestValidationNavigation::helpContextOf_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("context");

    QTest::newRow("V20") << "V20" << 99000000 + 20 * 100;
    QTest::newRow("V7") << "V7" << 99000000 + 7 * 100;
    QTest::newRow("letter A") << "V1924A" << 99000000 + 1924 * 100 + 1;
    QTest::newRow("letter K") << "V210K" << 99000000 + 210 * 100 + 11;
    QTest::newRow("note") << "M501" << 98000000 + 501 * 100;
    QTest::newRow("other first character") << "X5" << 97000000 + 5 * 100;
    QTest::newRow("lower-case letter counts as upper") << "V1924b" << 99000000 + 1924 * 100 + 2;
    QTest::newRow("digits around a letter are one number") << "V12C3" << 99000000 + 123 * 100 + 3;
    QTest::newRow("only the first letter counts") << "V1AB" << 99000000 + 100 + 1;
    QTest::newRow("no digits") << "V" << 99000000;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("digits that would overflow stay in range")
        << "V99999999999999999999" << 99000000 + (INT_MAX - 99000000) / 100 * 100;
}

void TestValidationNavigation::helpContextOf() {
    QFETCH(QString, code);
    QFETCH(int, context);
    TValidationNavigationDetail entry;
    entry.SetEntry(code.toStdString(), "TAG", 1);
    QCOMPARE(TValidationNavigationList::HelpContextOf(entry), context);
}

void TestValidationNavigation::everyEntryHasAHelpTopic() {
    // What F1 opens for any result the map knows: the topic of its own edit, titled by its code.
    THelpFile help;
    QVERIFY(help.Load(QStringLiteral(CU_HELP_FILE)));
    auto map = cuMap();
    for (int i = 0; i < map->Count(); ++i) {
        const TValidationNavigationDetail& entry = map->Items(i);
        const int context = TValidationNavigationList::HelpContextOf(entry);
        const THelpFile::TTopic* topic = help.Topic(context);
        QVERIFY2(topic, entry.Code.c_str());
        QVERIFY2(topic->Title.startsWith(QString::fromStdString(entry.Code + " - ")),
                 qPrintable(topic->Title));
        QVERIFY2(!topic->Paragraphs.empty(), entry.Code.c_str());
    }
}

QTEST_GUILESS_MAIN(TestValidationNavigation)
#include "ValidationNavigationTest.moc"

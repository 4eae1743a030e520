#include "tests/workstation/WorkstationDriver.h"

#include "controls/CustomNumEdit.h"
#include "controls/TaxEditMessages.h"
#include "workstation/Main.h"

#include "engine/store/CU2004FormFileObject.h"
#include "platform/WindowStation.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

// Sequences of what a user does on the two data screens, drawn at random from a seed: a box is
// typed into and left by any route (RouteTable.h), in any way a user takes it; now and then the
// wheel turns over a list that does not have the focus, or a check box is clicked while the tax
// file number box holds a number it refuses. At the end the form is saved and every field is
// compared with what the user did. A failing sequence prints its seed and its steps, so it can
// be run again alone (CU_ROUTE_SEED=seed CU_ROUTE_SEQUENCES=1).

namespace {

using TWay = TWorkstationDriver::TWay;

enum class TClient { Individual, Other, Both };

// A valid value for a box: the keys typed and what the form then holds.
struct TBoxValue {
    int Screen;
    const char* Box;
    TClient Client;
    const char* Keys;
    int Field;
    const char* Stored;
};

// clang-format off
constexpr TBoxValue BoxValues[] = {
    {0, "cbxTitle", TClient::Individual, "doctor", 5, "Doctor"},
    {0, "cbxTitle", TClient::Individual, "rabbi", 5, "Rabbi"},
    {0, "ebSurname_I", TClient::Individual, "Kelly", 7, "Kelly"},
    {0, "ebSurname_I", TClient::Individual, "O'Brien", 7, "O'Brien"},
    {0, "ebFirstName_I", TClient::Individual, "Ann", 8, "Ann"},
    {0, "ebOtherName_I", TClient::Individual, "Marie", 9, "Marie"},
    {0, "cbxSuffix", TClient::Individual, "esquire", 10, "Esquire"},
    {0, "cbxSuffix", TClient::Individual, "junior", 10, "Junior"},
    {0, "ebDOB", TClient::Individual, "02/03/1961", 16, "02/03/1961"},
    {0, "ebTFN_I", TClient::Individual, "876543210", 12, "876 543 210"},
    {0, "ebTFN_I", TClient::Individual, "123456782", 12, "123 456 782"},
    {0, "ebABN_I", TClient::Individual, "53004085616", 22, "53 004 085 616"},
    {0, "ebSurname_NI", TClient::Other, "Kelly Holdings", 20, "Kelly Holdings"},
    {0, "ebFirstname_NI", TClient::Other, "Pty Ltd", 21, "Pty Ltd"},
    {0, "ebTFN_NI", TClient::Other, "876543210", 12, "876 543 210"},
    {0, "ebSurname_Change", TClient::Both, "Jones", 54, "Jones"},
    {1, "ebAddr1", TClient::Both, "12 Kelly Street", 41, "12 Kelly Street"},
    {1, "ebAddr2", TClient::Both, "Unit 3", 42, "Unit 3"},
    {1, "ebSuburb", TClient::Both, "Dapto", 43, "Dapto"},
    {1, "ebState", TClient::Both, "v", 44, "VIC"},
    {1, "ebState", TClient::Both, "q", 44, "QLD"},
    {1, "ebPostcode", TClient::Both, "2600", 45, "2600"},
    {1, "ebCountry", TClient::Both, "Australia", 46, "Australia"},
    {1, "ebNoticeAddress1", TClient::Both, "PO Box 7", 47, "PO Box 7"},
    {1, "ebNoticeState", TClient::Both, "ns", 50, "NSW"},
    {1, "ebNoticePostcode", TClient::Both, "2531", 51, "2531"},
    {1, "cbxYearNotRequired", TClient::Both, "2003", 40, "2003"},
    {1, "memoReason", TClient::Both, "Moved Overseas", 33, "Moved Overseas\r\n"},
};
// clang-format on

// Every flag of the screens as their writes leave it, so that a write of a whole group changes
// nothing the user did not change; the previous name and the returns group are open to typing.
constexpr std::pair<int, const char*> SettledFields[] = {
    {26, "Y"}, {27, "Y"},    {28, "N"},     {29, "N"},
    {30, "N"}, {31, "N"},    {32, "Y"},     {33, "Gone Overseas\r\n"},
    {35, "N"}, {36, "N"},    {37, "Y"},     {38, "N"},
    {39, "N"}, {40, "2004"}, {54, "Smith"}, {72, "N"},
    {73, "N"}, {74, "N"},    {75, "N"},
};

// The lists a turn of the wheel must leave alone while they do not have the focus.
struct TWheelTarget {
    int Screen;
    const char* Combo;
    TClient Client;
};
constexpr TWheelTarget WheelTargets[] = {
    {0, "cbxTitle", TClient::Individual},
    {0, "cbxSuffix", TClient::Individual},
    {1, "cbxYearNotRequired", TClient::Both},
};

constexpr int SummaryField = 76; // fitted to the header in pixels: not the user's typing
constexpr int LastField = 76;
constexpr char InvalidTFN[] = "123456789";

bool fits(TClient Row, TClient Client) {
    return Row == TClient::Both || Row == Client;
}

int environmentNumber(const char* Name, int Default) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(Name, &ok);
    return ok ? value : Default;
}

} // namespace

class TestRouteProperty : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRouteKeepsWhatWasTyped();

private:
    std::unique_ptr<TempDir> FDir;
    QString FData;
    int FTaxEditMessages = 0;
    TMessageBoxFunction FOldMessage;
    TBeepFunction FOldBeep;

    // Runs one sequence; the steps taken go to Steps. False on a failure.
    bool runSequence(unsigned Seed, QStringList& Steps);
};

void TestRouteProperty::initTestCase() {
    FDir = std::make_unique<TempDir>();
    qputenv("TAXORVEX_REGISTRY", QByteArray::fromStdString(FDir->path("registry.reg")));
    qputenv("TAXORVEX_RUNTIME_DIR", QByteArray::fromStdString(FDir->path("station")));
    FData = QString::fromStdString(FDir->path("Data"));
    std::filesystem::create_directory(FData.toStdString());
    // The boxes' own messages are counted, not shown; the program's boxes are real.
    FOldMessage =
        SetTaxEditMessageFunction([this](QWidget*, const QString&) { ++FTaxEditMessages; });
    FOldBeep = SetTaxEditBeepFunction([] {});
}

void TestRouteProperty::cleanupTestCase() {
    SetTaxEditMessageFunction(FOldMessage);
    SetTaxEditBeepFunction(FOldBeep);
    FDir.reset();
}

void TestRouteProperty::everyRouteKeepsWhatWasTyped() {
    const unsigned first = unsigned(environmentNumber("CU_ROUTE_SEED", 20261213));
    const int sequences = environmentNumber("CU_ROUTE_SEQUENCES", 200);
    for (int i = 0; i < sequences; ++i) {
        const unsigned seed = first + unsigned(i);
        QStringList steps;
        if (!runSequence(seed, steps))
            QFAIL(qPrintable(QStringLiteral("sequence of seed %1 failed; its steps:\n  %2")
                                 .arg(seed)
                                 .arg(steps.join(QStringLiteral("\n  ")))));
    }
}

bool TestRouteProperty::runSequence(unsigned Seed, QStringList& Steps) {
    std::mt19937 random(Seed);
    const auto pick = [&random](int Count) {
        return std::uniform_int_distribution<int>(0, Count - 1)(random);
    };
    const TClient client = pick(2) == 0 ? TClient::Individual : TClient::Other;
    Steps << (client == TClient::Individual ? QStringLiteral("an individual's form")
                                            : QStringLiteral("a company's form"));

    // The form as it starts, which is also the model of what the saved form must hold.
    TCU2004FormFileObject model;
    FillValidIndividual(model);
    for (auto [field, value] : SettledFields)
        model.SetField(field, value);
    if (client == TClient::Other) {
        model.SetField(2, "1");
        model.SetField(20, "Orchard Traders");
    }
    const QString client_id = QString::number(Seed % 100000);
    const QString file = FData + u'/' + client_id + QStringLiteral(".FRM");
    model.FileName = file.toStdString();
    std::filesystem::remove(model.FileName);
    if (!model.SaveToFile())
        return false;

    TWindowStation station;
    TfmMain main({"RETURN=" + client_id, "DIR=" + FData});
    main.show();
    if (!QTest::qWaitForWindowActive(&main))
        return false;
    TWorkstationDriver driver(main, &station);
    const auto failed = [&Steps](const QString& What) {
        Steps << QStringLiteral("FAILED: ") + What;
        return false;
    };
    const auto ok = [] {
        return !QTest::currentTestFailed();
    };

    std::vector<const TBoxValue*> boxes;
    for (const TBoxValue& value : BoxValues)
        if (fits(value.Client, client))
            boxes.push_back(&value);
    std::vector<TWay> leaving;
    std::vector<TWay> closing;
    for (const auto& row : TWorkstationDriver::Ways())
        (row.Closes ? closing : leaving).push_back(row.Way);

    const auto showScreen = [&](int Screen) {
        if (main.ShownScreen() == Screen)
            return;
        Steps << QStringLiteral("show screen %1 by the navigator").arg(Screen);
        driver.Take(TWay::Navigator, Screen);
    };

    const int count = 4 + pick(5);
    for (int step = 0; step < count && ok(); ++step) {
        const int kind = pick(10);
        if (kind == 0) {
            // The wheel over a list that does not have the focus.
            std::vector<const TWheelTarget*> targets;
            for (const TWheelTarget& target : WheelTargets)
                if (fits(target.Client, client))
                    targets.push_back(&target);
            const TWheelTarget& target = *targets[std::size_t(pick(int(targets.size())))];
            showScreen(target.Screen);
            auto* combo = qobject_cast<QComboBox*>(driver.Box(QLatin1StringView(target.Combo)));
            if (!combo)
                return failed(QStringLiteral("no %1").arg(target.Combo));
            if (combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget()))
                continue;
            QWidget* focused = QApplication::focusWidget();
            const int steps = pick(2) == 0 ? 120 : -240;
            Steps << QStringLiteral("wheel %1 over %2").arg(steps).arg(target.Combo);
            const QPoint at = combo->mapTo(&main, combo->rect().center());
            QWheelEvent wheel(at, main.mapToGlobal(at), {}, {0, steps}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(main.windowHandle(), &wheel);
            if (QApplication::focusWidget() != focused)
                return failed(QStringLiteral("the wheel moved the focus"));
            continue;
        }
        if (kind == 1) {
            // A click on a check box while the tax file number box refuses its number.
            showScreen(0);
            const char* tfn = client == TClient::Individual ? "ebTFN_I" : "ebTFN_NI";
            Steps << QStringLiteral("type %1 into %2, click chkbxNameChanged").arg(InvalidTFN, tfn);
            driver.TypeInto(QLatin1StringView(tfn), QLatin1StringView(InvalidTFN));
            QWidget* box = driver.Box(QLatin1StringView(tfn));
            auto* check = qobject_cast<QAbstractButton*>(driver.Box("chkbxNameChanged"));
            const bool checked = check->isChecked();
            const int messages = FTaxEditMessages;
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
            TWorkstationDriver::Settle();
            if (FTaxEditMessages != messages + 1 || !box->hasFocus())
                return failed(QStringLiteral("the refused number did not keep the focus"));
            if (check->isChecked() != checked || check->isDown())
                return failed(QStringLiteral("the click reached the check box"));
            // The user puts the number right; it is left by the next step's route.
            const TBoxValue& valid = **std::find_if(boxes.begin(), boxes.end(), [tfn](auto* v) {
                return QLatin1StringView(v->Box) == QLatin1StringView(tfn);
            });
            Steps << QStringLiteral("type %1").arg(valid.Keys);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QLatin1StringView(valid.Keys));
            model.SetField(valid.Field, valid.Stored);
        } else {
            const TBoxValue& value = *boxes[std::size_t(pick(int(boxes.size())))];
            showScreen(value.Screen);
            Steps << QStringLiteral("type \"%1\" into %2").arg(value.Keys, value.Box);
            driver.TypeInto(QLatin1StringView(value.Box), QLatin1StringView(value.Keys));
            model.SetField(value.Field, value.Stored);
        }
        if (!ok())
            break;
        const TWay way = leaving[std::size_t(pick(int(leaving.size())))];
        const int target = pick(3);
        Steps << QStringLiteral("leave by %1 (screen %2)")
                     .arg(TWorkstationDriver::Row(way).Name)
                     .arg(target);
        driver.Take(way, target);
    }
    if (!ok())
        return failed(QStringLiteral("a step could not be taken"));

    const TWay close = closing[std::size_t(pick(int(closing.size())))];
    Steps << QStringLiteral("close by %1").arg(TWorkstationDriver::Row(close).Name);
    if (close == TWay::EscapeYes) {
        // Escape is Client Details' Close, while the focus is on that screen.
        showScreen(0);
        const QLatin1StringView tfn(client == TClient::Individual ? "ebTFN_I" : "ebTFN_NI");
        Steps << QStringLiteral("click into %1").arg(tfn);
        driver.TypeInto(tfn, QString());
    }
    driver.Take(close);
    if (!ok() || main.isVisible())
        return failed(QStringLiteral("the window did not close"));

    TCU2004FormFileObject saved;
    saved.FileName = model.FileName;
    if (!saved.LoadFromFile())
        return failed(QStringLiteral("the saved form cannot be read"));
    model.BuildTagList(); // the fields derived from the others, as the program keeps them
    for (int field = 0; field <= LastField; ++field) {
        if (field == SummaryField || saved.GetField(field) == model.GetField(field))
            continue;
        return failed(QStringLiteral("field %1 holds \"%2\", the user left \"%3\"")
                          .arg(field)
                          .arg(QString::fromStdString(saved.GetField(field)),
                               QString::fromStdString(model.GetField(field))));
    }
    return true;
}

QTEST_MAIN(TestRouteProperty)
#include "RoutePropertyTest.moc"

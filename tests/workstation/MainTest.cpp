/*
 * Drives the workstation's main window end to end under Qt Test. Each slot builds a TfmMain from
 * command-line style arguments and acts on it by mouse, keys, private messages, accessibility
 * interfaces or station windows. It then checks the shown screen, the focus, the boxes raised, the
 * form file on disk and what a host window received. init gives each test a fresh temporary
 * folder, registry file and runtime folder, a hook that records boxes and answers them from a
 * queue, and a host window in a new station; cleanup removes them in reverse. Some tests supply
 * their own screens table built from the small screens defined here.
 */
#include "workstation/Main.h"
#include "controls/TaxEdit.h"
#include "controls/TaxEditMessages.h"
#include "tests/workstation/WorkstationDriver.h"
#include "workstation/ActionDetails.h"
#include "workstation/CUValidationNavigation.h"
#include "workstation/ClientDetails.h"
#include "workstation/HelpWindow.h"
#include "workstation/MessageDialogs.h"
#include "workstation/PrivateMessage.h"
#include "workstation/TagBoxes.h"
#include "workstation/Validation.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/tables/CUFormSpecList.h"
#include "platform/RegistryKey.h"
#include "platform/WindowStation.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>

// The main window as the host starts it: each test has its own settings file, window station
// and data folder, answers the message boxes, and listens as the host would with a window of
// its own in the station.

namespace {

// One box that went through the message hook installed by init. Tests compare the icon, to tell a
// Critical failure from a question, and the text, in the order the boxes were raised.
struct TShownMessage {
    QMessageBox::Icon Icon;
    QString Text;
};

// The V-Errors button's text colour when the form has no results; Yellow below is its colour when
// it has some. vErrorsFollowChanges compares the button palette against both.
const QColor PaleGreen(204, 254, 199); // 13106892
const QColor Yellow(255, 255, 0);

// A screen with one edit box wired to the family name (field 7), as the data screens wire theirs:
// the value is stored when the focus leaves the box.
class TSurnameScreen : public TChildForm {
public:
    // Offers only Next and Close, so Alt+P finds no Prev button on this screen. FinishCreate runs
    // last, after the edit box exists and has its geometry and tab order.
    explicit TSurnameScreen(QWidget* Parent)
        : TChildForm(QStringLiteral("Surname"), 0, bbNext | bbClose, Parent) {
        setObjectName(QStringLiteral("fmSurname"));
        ebSurname = new TTaxEdit(this);
        ebSurname->setObjectName(QStringLiteral("ebSurname"));
        ebSurname->setGeometry(20, 60, 200, 21);
        ebSurname->setProperty("TabOrder", 0);
        // The box writes field 7 only on exit and then tells the main window the data changed.
        // Text typed but never left stays out of the form file. leaveHandlingRunsBeforeEverySave
        // relies on this: "Zed" reaches the file only if the save route makes the box exit first.
        connect(ebSurname, &TTaxEdit::exited, this, [this] {
            FFormFile->SetField(7, ebSurname->text().toStdString());
            NotifyDataChanged();
        });
        FinishCreate();
    }
    // Factory in the form a TScreenRow takes. The main window creates the screen through it,
    // parented to whatever widget it passes.
    static TChildForm* Make(QWidget* Parent) { return new TSurnameScreen(Parent); }

    TTaxEdit* ebSurname;

protected:
    // The box is refilled from field 7 each time the screen is shown. After navigating away and
    // back it shows the stored value, not leftover text.
    // screensAreAttachedAndFindTheErrorsScreenInTheTable compares the box with the form's field 7
    // for this reason.
    void ChildFormShow() override {
        TChildForm::ChildFormShow();
        ebSurname->setText(QString::fromStdString(FFormFile->GetField(7)));
    }
};

// A screen the CU form does not have, built from a design table as the data screens are: the
// agent's phone area code and number in one group.
class TPhoneScreen : public TChildForm {
public:
    // The group box is added before CreateControls because every design row names "grpbxPhone" as
    // its parent. Building the controls first would leave them without a parent to find.
    explicit TPhoneScreen(QWidget* Parent)
        : TChildForm(QStringLiteral("Phone"), 0, bbPrev | bbNext | bbClose, Parent) {
        setObjectName(QStringLiteral("fmPhone"));
        AddGroupBox(QStringLiteral("grpbxPhone"), QStringLiteral("Phone"), {6, 30, 328, 60})
            ->setProperty("TabOrder", 0);
        CreateControls(Designs);
        FinishCreate();
    }
    static TChildForm* Make(QWidget* Parent) { return new TPhoneScreen(Parent); }
    // Handed to the main window through the screen row, so it can find which box on this screen
    // holds a tag. anExtraScreenIsOneRowOfTheTable checks that a jump for tag BLJ lands on ebPhone
    // rather than on the first box, ebAreaCode.
    static std::span<const TControlDesign> DesignTable() { return Designs; }

    // clang-format off
    static constexpr TControlDesign Designs[] = {
        {"lblPhone", TControlKind::Label, "grpbxPhone", {10, 32, 80, 16}, -1, -1, "Phone No"},
        {"ebAreaCode", TControlKind::Edit, "grpbxPhone", {96, 30, 49, 22}, 0, CUField::AgentAreaCode, "Phone No area code"},
        {"ebPhone", TControlKind::Edit, "grpbxPhone", {147, 30, 160, 22}, 1, CUField::AgentPhone, "Phone No"},
    };
    // clang-format on
};

// Sends one result about the agent's phone (BLJ) to the phone screen, named by its key.
class TPhoneNavigation : public TValidationNavigationList {
public:
    // Clear runs first so that calling Fill again does not add a second entry. The single entry
    // sends result X1, reported on tag BLJ, to the index that ScreenIndexOf gives for the key
    // "Phone"; in the test's table that is row 1.
    void Fill() override {
        Clear();
        NewEntry().SetEntry("X1", "BLJ", ScreenIndexOf("Phone"));
    }
};

// The CU form's navigation map with its screens found in the CU screens table.
std::unique_ptr<TValidationNavigationList> cuNavigation() {
    // Builds the CU navigation map with screen keys resolved against the CU screens table itself
    // rather than against a main window. everyJumpReachesTheBoxOfItsResult can therefore learn
    // each result's target screen before any window exists.
    return TValidationNavigationList::Create<TCUValidationNavigation>(
        [](std::string_view Key) { return ScreenIndexOf(CUScreenTable(), Key); });
}

// The row of the CU screens table with that key.
const TScreenRow& cuRow(std::string_view Key) {
    // A linear scan of the CU table. An unknown key throws std::logic_error, so a misspelt key
    // stops the test instead of returning a reference to nothing.
    for (const TScreenRow& row : CUScreenTable())
        if (Key == row.Key)
            return row;
    throw std::logic_error("no CU screen row " + std::string(Key));
}

// The boxes of the CU screens that hold the tag's value, by name.
std::vector<const char*> boxesOfTag(std::string_view Tag) {
    // Rows without a design table (Design is null) are skipped. An empty result means no CU screen
    // has a box for the tag, and the jump test skips such tags. The names point into the static
    // design tables, so they outlive the vector.
    std::vector<const char*> names;
    for (const TScreenRow& row : CUScreenTable())
        if (row.Design)
            for (const TControlDesign* box : BoxesOfTag(Tag, row.Design()))
                names.push_back(box->Name);
    return names;
}

// Answers the next modal box with Button by clicking it, as a user would.
void answerModalBoxWith(QMessageBox::StandardButton Button, QString* Seen) {
    // Must be called before the action that opens the box: a modal box runs its own event loop,
    // and this 10 ms timer keeps firing inside it. Ticks with no QMessageBox active do nothing.
    // The first box found has its text copied to Seen and the button clicked, and the timer is
    // then deleted. Seen must stay alive until that happens.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, Button, Seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *Seen = box->text();
        box->button(Button)->click();
        poll->deleteLater();
    });
    poll->start(10);
}

} // namespace

// Each private slot is one Qt Test case; a slot with a _data partner runs once per row of that
// table. init and cleanup run around every case, so no window, station or file passes from one
// test to the next.
class TestMain : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textSetByAToolIsStoredOrRefusedByEveryRoute_data();
    void textSetByAToolIsStoredOrRefusedByEveryRoute();
    void textSetByAToolIsSavedWhileTheNavigatorHasTheFocus();
    void navigatorItemsShowTheirScreenByTheirAccessibleAction();
    void everyTabStopOfTheWindowIsNamed_data();
    void everyTabStopOfTheWindowIsNamed();

    void captionAndSaveControls_data();
    void captionAndSaveControls();
    void failedStart_data();
    void failedStart();
    void damagedFormOpensReadOnly();
    void closeFlow_data();
    void closeFlow();
    void savedOnceThenNo();
    void saveFailureKeepsWindowOpen();
    void closeButtonOfScreenAsksToSave();
    void hostFound_data();
    void hostFound();
    void registeredNames();
    void navigationByButtonsAndMessages();
    void navigationByTreeMenuAndVErrorsButton();
    void statusPanels();
    void vErrorsFollowChanges();
    void screenTableOverflowFailsStart();
    void screenIndexOutOfBounds();
    void screenButtonsWired();
    void helpAtScreenContext();
    void leaveHandlingRunsBeforeEverySave_data();
    void leaveHandlingRunsBeforeEverySave();
    void screensFollowTheWindowsSize();
    void screensPaintTheirBackground();
    void screensAreAttachedAndFindTheErrorsScreenInTheTable();
    void anExtraScreenIsOneRowOfTheTable();
    void valueTypedOnClientDetailsIsSavedOnExit();
    void jumpFromAResultFocusesItsBox_data();
    void jumpFromAResultFocusesItsBox();
    void f1OnASelectedResultOpensItsHelp();
    void printShowsThePreviewOfTheFormAsTyped_data();
    void printShowsThePreviewOfTheFormAsTyped();
    void leavingByAnyRouteStoresTheBox_data();
    void leavingByAnyRouteStoresTheBox();
    void aRefusingBoxStopsEveryRoute_data();
    void aRefusingBoxStopsEveryRoute();
    void wheelActsOnlyOnTheFocusedControl_data();
    void wheelActsOnlyOnTheFocusedControl();
    void everyJumpReachesTheBoxOfItsResult();
    void anAltKeyNoShortcutTakesTypesNothing_data();
    void anAltKeyNoShortcutTakesTypesNothing();
    void anotherProgramsSaveIsReplacedOnlyWhenTheUserSays_data();
    void anotherProgramsSaveIsReplacedOnlyWhenTheUserSays();
    void aSwitchFocusesOnlyWhereTheUserIsToWork_data();
    void aSwitchFocusesOnlyWhereTheUserIsToWork();
    void f1AgainActivatesTheHelpWindowAtItsFilter();

private:
    // Owns the temporary folder that holds the registry file, the runtime folder and Data. cleanup
    // releases it last, after the windows that may still refer to paths inside it.
    std::unique_ptr<TempDir> FDir;
    // The folder passed as DIR=, where form files are named <client id>.FRM.
    QString FData;
    std::string FRegistry;
    QList<TShownMessage> FMessages;
    // Answers the hook hands out in order, one per box. Once the queue is empty the hook answers
    // Cancel, so a question a test did not expect keeps the window open.
    QList<QMessageBox::StandardButton> FAnswers;
    std::unique_ptr<TWindowStation> FStation;
    // The host window the main window looks for, created in FStation with class "TApplication". It
    // is released before the station it lives in.
    std::unique_ptr<TStationWindow> FHost;

    // Builds the window and shows it without waiting for activation. Tests that send keys wait
    // with qWaitForWindowActive themselves.
    std::unique_ptr<TfmMain> start(const QStringList& Arguments);
    // Writes the handle under RECEIVER_HANDLE in the registry file that the main window reads at
    // start. hostFound uses it to send the start message to a window other than the one matched by
    // class and title.
    void publishReceiver(TWindowHandle Handle);
    // Takes messages until Receive returns nothing, so the window's queue is empty afterwards. A
    // second call returns only what arrived since the first.
    static QList<TPostedMessage> received(TStationWindow& Window);
    // std::filesystem::copy_file with default options throws if the target already exists, so each
    // client id can be copied only once per test.
    QString copyExampleForm(const QString& ClientId);
    // Writes a valid individual's form for the client, with Changes on top.
    void writeForm(const QString& ClientId,
                   std::initializer_list<std::pair<int, const char*>> Changes);
    // Shows the Validation screen through the V-Errors button and selects its first result.
    TfmValidation* selectFirstResult(TfmMain& Main);
    // Writes a form with every flag of the screens set as their writes leave it: an
    // individual's, or a company's when Company.
    void writeSettledForm(const QString& ClientId, bool Company);
    // Reads the file afresh from disk, not from the window's form object, so it shows what a save
    // actually wrote. It returns "(not saved)" when loading fails, which makes a missing file show
    // clearly in a comparison.
    std::string savedField(const QString& ClientId, int Field) const;
    // Starts the workstation on a settled form of client 5 (writeSettledForm) with Screen shown,
    // the window active.
    std::unique_ptr<TfmMain> startSettledOn(int Screen, bool Company = false);
    QStringList texts() const;
};

// The environment variables are set before any TfmMain is built, since the window reads the
// registry and runtime paths when it starts. The hook installed here records every box and pops an
// answer; tests that call SetMessageFunction(nullptr) get real boxes instead.
void TestMain::init() {
    FDir = std::make_unique<TempDir>();
    FRegistry = FDir->path("registry.reg");
    qputenv("TAXORVEX_REGISTRY", QByteArray::fromStdString(FRegistry));
    qputenv("TAXORVEX_RUNTIME_DIR", QByteArray::fromStdString(FDir->path("station")));
    FData = QString::fromStdString(FDir->path("Data"));
    std::filesystem::create_directory(FData.toStdString());
    FMessages.clear();
    FAnswers.clear();
    SetMessageFunction([this](QWidget*, QMessageBox::Icon Icon, const QString& Text,
                              QMessageBox::StandardButtons) {
        FMessages << TShownMessage{Icon, Text};
        return FAnswers.isEmpty() ? QMessageBox::Cancel : FAnswers.takeFirst();
    });
    FStation = std::make_unique<TWindowStation>();
    FHost = std::make_unique<TStationWindow>(*FStation, "TApplication", "Orvex Central");
}

// Reverse order of init: the host window goes before its station, and the hook is removed before
// the folder is deleted.
void TestMain::cleanup() {
    FHost.reset();
    FStation.reset();
    SetMessageFunction(nullptr);
    FDir.reset();
}

// Each way of leaving a screen appears twice, once with text the box accepts and once with text it
// refuses, giving 2 × (number of ways) rows.
void TestMain::textSetByAToolIsStoredOrRefusedByEveryRoute_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("valid");
    for (const auto& row : TWorkstationDriver::Ways()) {
        QTest::addRow("%s, stored", row.Name) << int(row.Way) << true;
        QTest::addRow("%s, refused", row.Name) << int(row.Way) << false;
    }
}

// Text can reach a box without the box having the focus, through an assistive tool's editable-text
// interface. The test checks that this text is still stored when the user leaves by the given way,
// or that it stops the route when the box refuses it.
void TestMain::textSetByAToolIsStoredOrRefusedByEveryRoute() {
    QFETCH(int, way);
    QFETCH(bool, valid);
    const auto row = TWorkstationDriver::Row(TWorkstationDriver::TWay(way));
    // Prev is on Action Details: a postcode there; else a surname, or a tax file number whose
    // check digit fails, on Client Details.
    const bool actions = row.Route == TRoute::PrevScreen;
    // Only Action Details has a Prev button, so the Prev route is tested with the postcode there.
    // "2600" is accepted and "26O0", which has a letter in it, is refused. Elsewhere the valid
    // case is the surname (field 7) and the refused one a tax file number (field 12) whose check
    // digit fails.
    const QString name = actions ? "ebPostcode" : valid ? "ebSurname_I" : "ebTFN_I";
    const int field = actions ? 45 : valid ? 7 : 12;
    const QString text = actions ? (valid ? "2600" : "26O0") : (valid ? "Kelly" : "123456789");
    SetMessageFunction(nullptr); // "Save changes?" is a real box
    QStringList said;
    const TMessageBoxFunction oldMessage =
        SetTaxEditMessageFunction([&said](QWidget*, const QString& Text) { said << Text; });
    auto main = startSettledOn(actions ? 1 : 0);
    TWorkstationDriver driver(*main, FStation.get());
    // Clicking a different box first puts the user's focus somewhere else. The box the tool edits
    // therefore never gets a focus-out of its own.
    QWidget* current = driver.Box(actions ? "ebSuburb" : "ebFirstName_I");
    QTest::mouseClick(current, Qt::LeftButton);
    QTRY_VERIFY(current->hasFocus());
    const std::string before = main->FormFile()->GetField(field);

    // While the user is in one box, a tool replaces the text of another.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(driver.Box(name));
    box->editableTextInterface()->replaceText(0, box->textInterface()->characterCount(), text);
    // Replacing the text alone stores nothing: the value reaches the form only through the route
    // taken next.
    QCOMPARE(main->FormFile()->GetField(field), before);
    // The second argument is the other data screen, 0 or 1, from the one being edited.
    driver.Take(row.Way, actions ? 0 : 1);
    SetTaxEditMessageFunction(oldMessage);

    if (valid) {
        QVERIFY2(said.isEmpty(), qPrintable(said.join(u'|')));
        // Routes that close the window are checked in the saved file, because the form object is
        // gone from view by then. The others are checked in the window's form object.
        QCOMPARE(QString::fromStdString(row.Closes ? savedField("5", field)
                                                   : main->FormFile()->GetField(field)),
                 text);
        return;
    }
    // Refused as typed text is: the box says why and keeps the user, the route goes nowhere.
    QCOMPARE(said, QStringList{actions ? "Result contains invalid characters"
                                       : "Invalid Tax File Number (TFN)"});
    QVERIFY(main->isVisible());
    QCOMPARE(main->ShownScreen(), actions ? 1 : 0);
    QCOMPARE(QApplication::focusWidget(), driver.Box(name));
    QCOMPARE(main->FormFile()->GetField(field), before);
    QVERIFY(!main->Saved());
}

// With the navigator focused, Ctrl+S must still store text a tool put into a box on the screen. It
// must also leave the focus on the navigator and not move it into the box.
void TestMain::textSetByAToolIsSavedWhileTheNavigatorHasTheFocus() {
    auto main = startSettledOn(0);
    main->tvSelection->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(main->CurrentScreen()->Control("ebSurname_I"));
    box->editableTextInterface()->replaceText(0, box->textInterface()->characterCount(),
                                              QStringLiteral("Kelly"));
    QTest::keyClick(main->tvSelection, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(main->Saved());
    QCOMPARE(savedField("5", 7), std::string("Kelly"));
    QVERIFY(main->tvSelection->hasFocus()); // the user stays where they were
}

void TestMain::navigatorItemsShowTheirScreenByTheirAccessibleAction() {
    auto main = startSettledOn(0);
    TWorkstationDriver driver(*main, FStation.get());
    TNavigatorTree* tree = main->tvSelection;
    QAccessibleInterface* navigator = QAccessible::queryAccessibleInterface(tree);
    // qFatal aborts the test run when no tree item has that caption, so a renamed screen fails
    // loudly here.
    const auto item = [navigator](const QString& Caption) -> QAccessibleInterface* {
        for (int i = 0; i < navigator->childCount(); ++i)
            if (QAccessibleInterface* child = navigator->child(i);
                child->role() == QAccessible::TreeItem && child->text(QAccessible::Name) == Caption)
                return child;
        qFatal("no navigator item %s", qPrintable(Caption));
    };
    // The first name in the action list is used as the default action. An item with no actions
    // gives an empty name here.
    const auto activate = [](QAccessibleInterface* Item) {
        QAccessibleActionInterface* actions = Item->actionInterface();
        actions->doAction(actions->actionNames().value(0)); // the default action
    };
    // True only when the screen is shown and exactly its top-level item is selected, so a stale
    // selection on another item also fails.
    const auto shows = [&main, tree](int Screen) {
        return main->ShownScreen() == Screen &&
               tree->selectedItems() == QList<QTreeWidgetItem*>{tree->topLevelItem(Screen)};
    };

    // The user's arrow keys move through the tree without opening anything; Enter opens.
    tree->setFocus(Qt::TabFocusReason);
    // Down only moves the current item; Settle lets posted events run, and the shown screen must
    // still be 0. Return is what opens the item.
    QTest::keyClick(tree, Qt::Key_Down);
    TWorkstationDriver::Settle();
    QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
    QCOMPARE(main->ShownScreen(), 0);
    QTest::keyClick(tree, Qt::Key_Return);
    QTRY_VERIFY(shows(1));

    // An assistive tool: an item's default action, and a row selected through the tree's table.
    activate(item(QStringLiteral("Client Details")));
    QTRY_VERIFY(shows(0));
    // Selecting row 2 through the tree's table interface must open the Validation screen, just as
    // a click on that item would.
    navigator->tableInterface()->selectRow(2);
    QTRY_VERIFY(shows(2));
    QCOMPARE(main->CurrentScreen()->objectName(), QStringLiteral("fmValidation"));
    // Toggling the shown screen's item off leaves the navigator naming it.
    activate(item(QStringLiteral("Validation")));
    TWorkstationDriver::Settle();
    QVERIFY(shows(2));

    // Through the same gate as a click: a box refusing its value keeps its screen, and the
    // navigator names that screen again.
    driver.Take(TWorkstationDriver::TWay::Navigator, 0);
    QVERIFY(shows(0));
    int refusals = 0;
    const TMessageBoxFunction oldMessage =
        SetTaxEditMessageFunction([&refusals](QWidget*, const QString&) { ++refusals; });
    // 123456789 fails the tax file number check. Activating the Actions item must then raise one
    // refusal and keep Client Details shown, with the focus in the TFN box.
    driver.TypeInto(QStringLiteral("ebTFN_I"), QStringLiteral("123456789"));
    activate(item(QStringLiteral("Actions")));
    QTRY_COMPARE(refusals, 1);
    TWorkstationDriver::Settle();
    SetTaxEditMessageFunction(oldMessage);
    QVERIFY(shows(0));
    QCOMPARE(QApplication::focusWidget(), driver.Box(QStringLiteral("ebTFN_I")));
}

void TestMain::everyTabStopOfTheWindowIsNamed_data() {
    QTest::addColumn<int>("screen");
    QTest::newRow("Client Details") << 0;
    QTest::newRow("Action Details") << 1;
}

// Tab is pressed from the Save button until the focus comes back to it. Every widget on that round
// must have a non-blank accessible name, and the class name is reported for any that lacks one.
void TestMain::everyTabStopOfTheWindowIsNamed() {
    QFETCH(int, screen);
    auto main = startSettledOn(screen);
    main->btnSave->setFocus(Qt::TabFocusReason);
    // Round the whole chain, from the Save button back to it.
    QList<QWidget*> stops;
    // The 80-press limit ends a chain that never returns to Save. The comparison after the loop
    // then fails instead of the test hanging.
    for (int i = 0; i < 80 && (stops.isEmpty() || stops.last() != main->btnSave); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget();
    }
    QCOMPARE(stops.last(), main->btnSave);
    // More than ten stops guards against a chain that only cycles among the frame's own buttons
    // and skips the screen's boxes.
    QVERIFY(stops.size() > 10);
    QCOMPARE(stops.first(), main->tvSelection); // nothing between Save and the navigator
    for (QWidget* stop : stops) {
        const QString name = QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name);
        QVERIFY2(!name.trimmed().isEmpty(), stop->metaObject()->className());
    }
}

std::unique_ptr<TfmMain> TestMain::start(const QStringList& Arguments) {
    auto main = std::make_unique<TfmMain>(Arguments);
    main->show();
    return main;
}

void TestMain::publishReceiver(TWindowHandle Handle) {
    TRegistryKey key;
    key.Open(FRegistry);
    key.WriteInteger("RECEIVER_HANDLE", Handle);
    key.Save();
}

QList<TPostedMessage> TestMain::received(TStationWindow& Window) {
    QList<TPostedMessage> messages;
    while (auto message = Window.Receive())
        messages << *message;
    return messages;
}

QString TestMain::copyExampleForm(const QString& ClientId) {
    const QString path = FData + u'/' + ClientId + QStringLiteral(".FRM");
    std::filesystem::copy_file(CU_EXAMPLE_FORM, path.toStdString());
    return path;
}

// Starts from a valid individual's form and applies Changes in order, so a later pair for the same
// field wins. A failed save is recorded by QVERIFY, which then returns from this helper only; the
// calling test carries on to its next check.
void TestMain::writeForm(const QString& ClientId,
                         std::initializer_list<std::pair<int, const char*>> Changes) {
    TCU2004FormFileObject form;
    FillValidIndividual(form);
    for (auto [field, value] : Changes)
        form.SetField(field, value);
    form.FileName = (FData + u'/' + ClientId + QStringLiteral(".FRM")).toStdString();
    QVERIFY(form.SaveToFile());
}

// Clicks the centre of column 1 of row 0 rather than calling setCurrentIndex, so selection goes
// through the list's mouse handling. It returns nullptr when V-Errors did not show a TfmValidation
// or when the list has no rows.
TfmValidation* TestMain::selectFirstResult(TfmMain& Main) {
    QTest::mouseClick(Main.btnVErrors, Qt::LeftButton);
    auto* screen = qobject_cast<TfmValidation*>(Main.CurrentScreen());
    if (!screen || screen->lstbxErrors->model()->rowCount() == 0)
        return nullptr;
    QTreeView* list = screen->lstbxErrors;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 1)).center());
    return screen;
}

// The pairs are written on top of the valid individual. For a company the file is then reloaded
// and fields 2 and 20 are changed and saved again, so both kinds share every other value.
void TestMain::writeSettledForm(const QString& ClientId, bool Company) {
    writeForm(ClientId, {{26, "Y"},
                         {28, "N"},
                         {29, "N"},
                         {30, "N"},
                         {31, "N"},
                         {32, "Y"},
                         {33, "Gone Overseas\r\n"},
                         {40, "2005"},
                         {54, "Smith"},
                         {72, "N"},
                         {73, "N"},
                         {74, "N"},
                         {75, "N"}});
    if (Company) {
        TCU2004FormFileObject form;
        form.FileName = (FData + u'/' + ClientId + QStringLiteral(".FRM")).toStdString();
        QVERIFY(form.LoadFromFile());
        form.SetField(2, "1");
        form.SetField(20, "Orchard Traders");
        QVERIFY(form.SaveToFile());
    }
}

// Always uses client 5. A window that does not become active only logs a warning; tests that send
// keys then fail at their own checks. A driver built without the station opens any other screen
// through the navigator.
std::unique_ptr<TfmMain> TestMain::startSettledOn(int Screen, bool Company) {
    writeSettledForm("5", Company);
    auto main = start({"RETURN=5", "DIR=" + FData});
    if (!QTest::qWaitForWindowActive(main.get()))
        qWarning("the main window did not become active");
    if (Screen != 0)
        TWorkstationDriver(*main).Take(TWorkstationDriver::TWay::Navigator, Screen);
    return main;
}

std::string TestMain::savedField(const QString& ClientId, int Field) const {
    TCU2004FormFileObject saved;
    saved.FileName = (FData + u'/' + ClientId + QStringLiteral(".FRM")).toStdString();
    if (!saved.LoadFromFile())
        return "(not saved)";
    return saved.GetField(Field);
}

QStringList TestMain::texts() const {
    QStringList result;
    for (const TShownMessage& message : FMessages)
        result << message.Text;
    return result;
}

// The caption joins DIR and the id with one slash. "dir=/srv/data/", which ends in a slash, still
// gives "/srv/data/1234.FRM". Lower-case keys are accepted, and the value keeps its case.
void TestMain::captionAndSaveControls_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("saveEnabled");

    QTest::newRow("read-write") << QStringList{"RETURN=1234", "DIR=/srv/Data"}
                                << "Tax Orvex 2004 (CU) - /srv/Data/1234.FRM" << true;
    QTest::newRow("lower-case arguments keep the folder's case")
        << QStringList{"return=1234", "dir=/srv/data/"}
        << "Tax Orvex 2004 (CU) - /srv/data/1234.FRM" << true;
    QTest::newRow("read-only") << QStringList{"RETURN=7", "DIR=/d", "readonly"}
                               << "Tax Orvex 2004 (CU) - /d/7.FRM" << false;
}

// The window is built but never shown. Caption and Save state are set in the constructor, and no
// box is raised for good arguments.
void TestMain::captionAndSaveControls() {
    QFETCH(QStringList, arguments);
    TfmMain main(arguments);
    QTEST(main.windowTitle(), "caption");
    QTEST(main.btnSave->isEnabled(), "saveEnabled");
    QTEST(main.mnuFileSave->isEnabled(), "saveEnabled");
    QVERIFY(FMessages.isEmpty());
}

// Three start failures, each expected to put its text in a Critical box. The first lacks RETURN.
// The second has a non-numeric id, which the box quotes. The third, 4294967296, is one past the
// largest 32-bit unsigned value.
void TestMain::failedStart_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("no client id") << QStringList{"DIR=/x"}
                                  << "This application must be run from Orvex Central";
    QTest::newRow("id not a number")
        << QStringList{"RETURN=../../etc/passwd", "DIR=/x"} << "\"../../etc/passwd\"";
    QTest::newRow("id beyond 32 bits") << QStringList{"RETURN=4294967296"} << "4294967296";
}

// A failed start raises one Critical box and the window hides by itself. No save question is
// added, no screen or form exists, and the host's queue stays empty.
void TestMain::failedStart() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    auto main = start(arguments);
    QVERIFY(main->StartError());
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.first().Icon, QMessageBox::Critical);
    QVERIFY2(FMessages.first().Text.contains(message), qPrintable(FMessages.first().Text));
    // The window closes by itself, without the save question and without a screen.
    QTRY_VERIFY(!main->isVisible());
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(!main->CurrentScreen());
    QVERIFY(!main->FormFile());
    // A client the host cannot be told about is never announced.
    QVERIFY(received(*FHost).isEmpty());
}

// The file holds a 50-character header line plus one more byte, 51 bytes in all. After close, the
// size must still be 51, showing the read-only window did not rewrite it.
void TestMain::damagedFormOpensReadOnly() {
    const std::string path = FData.toStdString() + "/55.FRM";
    TempDir::writeBytes(path, "ELS CU 2004 CLIENT UPDATE - FORM DATA FILE REV 1.0\x05");
    auto main = start({"RETURN=55", "DIR=" + FData});
    QVERIFY(!main->StartError());
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages.first().Text.contains(QString::fromStdString(path)));
    QVERIFY(main->ReadOnly());
    QVERIFY(!main->btnSave->isEnabled());
    QCOMPARE(main->ShownScreen(), 0);
    // No save question, and the damaged file is left as it was.
    QVERIFY(main->close());
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(TempDir::readBytes(path).size(), std::size_t(51));
    const auto messages = received(*FHost);
    // Two messages reach the host: the start message, then the closing one. 65537 is the closing
    // value the close-flow rows pair with a close that saved nothing.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1].WParam, 65537u);
}

void TestMain::closeFlow_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("fileWritten");
    QTest::addColumn<quint32>("wParam"); // 0: no closing message

    // In these rows 65538 follows a save and 65537 a close without one. Cancel leaves the window
    // open, so no closing message is sent.
    QTest::newRow("Yes saves") << false << int(QMessageBox::Yes) << true << true << 65538u;
    QTest::newRow("No does not save") << false << int(QMessageBox::No) << true << false << 65537u;
    QTest::newRow("Cancel stays") << false << int(QMessageBox::Cancel) << false << false << 0u;
    QTest::newRow("read-only asks nothing") << true << -1 << true << false << 65537u;
}

// Client 1234 has no file in Data, so the window starts on a new form. The one queued answer goes
// to "Save changes?". A read-only start queues nothing and must ask nothing.
void TestMain::closeFlow() {
    QFETCH(bool, readOnly);
    QFETCH(int, answer);
    QFETCH(quint32, wParam);
    QStringList arguments{"RETURN=1234", "DIR=" + FData};
    if (readOnly)
        arguments << "READONLY";
    auto main = start(arguments);
    if (answer >= 0)
        FAnswers << QMessageBox::StandardButton(answer);

    main->mnuExit->trigger();
    QTEST(!main->isVisible(), "closed");
    QCOMPARE(texts(), answer >= 0 ? QStringList{"Save changes?"} : QStringList{});
    QTEST(QFileInfo::exists(FData + "/1234.FRM"), "fileWritten");

    const auto messages = received(*FHost);
    QCOMPARE(messages.size(), wParam ? 2 : 1);
    // The first message always carries the main window's handle as WParam and the client id as
    // LParam. The closing message uses the registered messaging id and repeats the client id.
    QCOMPARE(messages[0].Message, main->ModuleStartMsg());
    QCOMPARE(messages[0].WParam, main->Handle());
    QCOMPARE(messages[0].LParam, 1234u);
    if (wParam) {
        QCOMPARE(messages[1].Message, main->MessagingMsg());
        QCOMPARE(messages[1].WParam, wParam);
        QCOMPARE(messages[1].LParam, 1234u);
    }
}

// After an explicit save, answering No at close still reports 65538, the value the Yes row gives.
// The closing value follows whether the form was saved during the session.
void TestMain::savedOnceThenNo() {
    auto main = start({"RETURN=9", "DIR=" + FData});
    QTest::mouseClick(main->btnSave, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(FData + "/9.FRM"));
    FAnswers << QMessageBox::No;
    QVERIFY(main->close());
    const auto messages = received(*FHost);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1].WParam, 65538u);
}

// The save fails because DIR names a folder that does not exist. The boxes are then the question
// and a Critical report, close returns false, and only the start message reached the host.
void TestMain::saveFailureKeepsWindowOpen() {
    // A folder that does not exist: the save fails, is reported, and the host hears nothing.
    auto main = start({"RETURN=9", "DIR=" + FData + "/missing"});
    FAnswers << QMessageBox::Yes;
    QVERIFY(!main->close());
    QVERIFY(main->isVisible());
    QVERIFY(!main->Saved());
    QCOMPARE(FMessages.size(), 2);
    QCOMPARE(FMessages[1].Icon, QMessageBox::Critical);
    QCOMPARE(received(*FHost).size(), 1); // the start message only
}

void TestMain::closeButtonOfScreenAsksToSave() {
    auto main = start({"RETURN=9", "DIR=" + FData});
    FAnswers << QMessageBox::No;
    QTest::mouseClick(main->CurrentScreen()->btnClose, Qt::LeftButton);
    QTRY_VERIFY(!main->isVisible());
    QCOMPARE(texts(), QStringList{"Save changes?"});
}

// Index 0 of the windows list is always the fixture's host window. A published value of -3 makes
// the test remove that host, leaving only the rows' own windows.
void TestMain::hostFound_data() {
    QTest::addColumn<QStringList>("windows"); // class|title of further windows, in order
    QTest::addColumn<int>("published");       // -1 none, -2 a window that has gone, else index
    QTest::addColumn<int>("receiver");        // index of the window that gets it; -1 none

    // Index 0 is the fixture's host window ("TApplication", "Orvex Central").
    QTest::newRow("published handle, even of another class")
        << QStringList{"Other|Something"} << 1 << 1;
    QTest::newRow("published handle gone: found by class and title")
        << QStringList{"Other|Something"} << -2 << 0;
    QTest::newRow("by enumeration, first of two matches only")
        << QStringList{"TApplicationX|Orvex Central 2004"} << -1 << 0;
    // The only window left differs from the fixture host in the case of its class name, and the
    // row expects no window to get the start message and no error box.
    QTest::newRow("no match is silent") << QStringList{"tapplication|Orvex Central"} << -3 << -1;
}

// When the host was removed, index i + 1 shifts the windows back to the numbering the data rows
// use. receiver -1 then matches none of them.
void TestMain::hostFound() {
    QFETCH(QStringList, windows);
    QFETCH(int, published);
    QFETCH(int, receiver);
    if (published == -3)
        FHost.reset(); // leave only the near-miss
    std::vector<std::unique_ptr<TStationWindow>> others;
    for (const QString& window : windows) {
        const QStringList parts = window.split(u'|');
        others.push_back(std::make_unique<TStationWindow>(*FStation, parts[0].toStdString(),
                                                          parts[1].toStdString()));
    }
    if (published >= 1)
        publishReceiver(others[std::size_t(published - 1)]->Handle());
    if (published == -2) {
        TStationWindow gone(*FStation, "Gone", "Gone");
        publishReceiver(gone.Handle());
    }
    auto main = start({"RETURN=31", "DIR=" + FData});
    QList<TStationWindow*> all;
    if (FHost)
        all << FHost.get();
    for (auto& other : others)
        all << other.get();
    // Exactly the receiver gets one message, with client id 31 as LParam; every other window gets
    // none.
    for (int i = 0; i < all.size(); ++i) {
        const auto messages = received(*all[i]);
        const int index = FHost ? i : i + 1;
        QCOMPARE(messages.size(), index == receiver ? 1 : 0);
        if (index == receiver)
            QCOMPARE(messages.first().LParam, 31u);
    }
    QVERIFY(texts().filter("Error sending").isEmpty());
}

// The first registered name is stored empty and the second set. The messaging id must then equal
// what the station registers for the default name, and the start id what it registers for
// "OtherStart".
void TestMain::registeredNames() {
    // An empty name gives the default; a set one is used.
    TRegistryKey key;
    key.Open(FRegistry);
    key.WriteString("REGISTER_MESSAGE_NAME_1", "");
    key.WriteString("REGISTER_MESSAGE_NAME_2", "OtherStart");
    key.Save();
    auto main = start({"RETURN=5", "DIR=" + FData});
    QCOMPARE(main->MessagingMsg(), FStation->RegisterWindowMessage("OrvexCentralMessaging"));
    QCOMPARE(main->ModuleStartMsg(), FStation->RegisterWindowMessage("OtherStart"));
    // Registered message ids fall in the range 0xC000 to 0xFFFF, as in the Windows convention the
    // station follows.
    QVERIFY(main->ModuleStartMsg() >= 0xC000 && main->ModuleStartMsg() <= 0xFFFF);
}

// Next and Prev buttons move by one screen. WM_NEXT_SCREEN and WM_PREV_SCREEN with no arguments
// wrap round: from 2 Next gives 0, and from 0 Prev gives 2. Sent with 1 and a screen index, the
// message shows that screen directly.
void TestMain::navigationByButtonsAndMessages() {
    auto main = start({"RETURN=5", "DIR=" + FData});
    QVERIFY(qobject_cast<TfmClientDetails*>(main->CurrentScreen()));
    QTest::mouseClick(main->CurrentScreen()->btnNext, Qt::LeftButton);
    QTRY_COMPARE(main->ShownScreen(), 1);
    QVERIFY(qobject_cast<TfmActions*>(main->CurrentScreen()));
    QTest::mouseClick(main->CurrentScreen()->btnNext, Qt::LeftButton);
    QTRY_COMPARE(main->ShownScreen(), 2);
    QTest::mouseClick(main->CurrentScreen()->btnPrev, Qt::LeftButton);
    QTRY_COMPARE(main->ShownScreen(), 1);

    // Wrap-around both ways by the messages.
    PostPrivateMessage(main.get(), WM_NEXT_SCREEN);
    QTRY_COMPARE(main->ShownScreen(), 2);
    PostPrivateMessage(main.get(), WM_NEXT_SCREEN);
    QTRY_COMPARE(main->ShownScreen(), 0);
    PostPrivateMessage(main.get(), WM_PREV_SCREEN);
    QTRY_COMPARE(main->ShownScreen(), 2);
    PostPrivateMessage(main.get(), WM_NEXT_SCREEN, 1, 1);
    QTRY_COMPARE(main->ShownScreen(), 1);

    // The Validation screen's own Next goes back to Client Details.
    PostPrivateMessage(main.get(), WM_NEXT_SCREEN, 1, 2);
    QTRY_COMPARE(main->ShownScreen(), 2);
    QTest::mouseClick(main->CurrentScreen()->btnNext, Qt::LeftButton);
    QTRY_COMPARE(main->ShownScreen(), 0);
    QVERIFY(FMessages.isEmpty());
}

// The tree lists the three screens and Print, while the View menu lists the three screens only.
// Clicking the item of the screen already shown keeps the same screen object, checked through a
// QPointer.
void TestMain::navigationByTreeMenuAndVErrorsButton() {
    auto main = start({"RETURN=5", "DIR=" + FData});
    // The tree has the three screens and Print; the View menu the screens only.
    QCOMPARE(main->tvSelection->topLevelItemCount(), 4);
    QCOMPARE(main->tvSelection->topLevelItem(3)->text(0), QStringLiteral("Print"));
    QCOMPARE(main->mnuView->actions().size(), 3);

    QTreeWidgetItem* actions = main->tvSelection->topLevelItem(1);
    QCOMPARE(actions->text(0), QStringLiteral("Actions"));
    QTest::mouseClick(main->tvSelection->viewport(), Qt::LeftButton, {},
                      main->tvSelection->visualItemRect(actions).center());
    QCOMPARE(main->ShownScreen(), 1);
    QCOMPARE(main->tvSelection->currentItem(), actions);

    // The node of the screen on display does nothing: the same screen object stays.
    const QPointer<TChildForm> shown = main->CurrentScreen();
    QTest::mouseClick(main->tvSelection->viewport(), Qt::LeftButton, {},
                      main->tvSelection->visualItemRect(actions).center());
    QCOMPARE(main->CurrentScreen(), shown.data());

    main->mnuView->actions().at(0)->trigger();
    QCOMPARE(main->ShownScreen(), 0);
    QCOMPARE(main->tvSelection->currentItem(), main->tvSelection->topLevelItem(0));

    // Pressing V-Errors a second time while Validation is shown keeps the same screen object; it
    // is not rebuilt.
    QTest::mouseClick(main->btnVErrors, Qt::LeftButton);
    QCOMPARE(main->ShownScreen(), 2);
    const QPointer<TChildForm> validation = main->CurrentScreen();
    QTest::mouseClick(main->btnVErrors, Qt::LeftButton);
    QCOMPARE(main->CurrentScreen(), validation.data());

    // Captions with an accelerator and keys that are no screen.
    main->SelectScreenByKey(QStringLiteral("&Actions"), QStringLiteral("1"));
    QCOMPARE(main->ShownScreen(), 1);
    main->SelectScreenByKey(QString(), QStringLiteral("0"));
    main->SelectScreenByKey(QStringLiteral("X"), QStringLiteral("-1"));
    main->SelectScreenByKey(QStringLiteral("X"), QStringLiteral("a"));
    QCOMPARE(main->ShownScreen(), 1);
}

// The client panel's width is its text's advance plus 10 pixels; here that is the advance of
// "Client = NGUY0042" plus 10.
void TestMain::statusPanels() {
    copyExampleForm("42");
    auto main = start({"RETURN=42", "DIR=" + FData});
    QCOMPARE(main->sbStatusPanels[0]->text(), QStringLiteral("Screen = 100"));
    QCOMPARE(main->sbStatusPanels[1]->text(), QStringLiteral("Client = NGUY0042"));
    const QFontMetrics metrics = main->sbStatusPanels[1]->fontMetrics();
    QCOMPARE(main->sbStatusPanels[1]->width(),
             metrics.horizontalAdvance(QStringLiteral("Client = NGUY0042")) + 10);
    PostPrivateMessage(main.get(), WM_NEXT_SCREEN);
    QTRY_COMPARE(main->sbStatusPanels[0]->text(), QStringLiteral("Screen = 101"));
    // The summary Client Details computed when it was shown first, not the one in the file.
    QCOMPARE(main->CurrentScreen()->lblClientDetailSummary->text(),
             QStringLiteral("Linh Nguyen - TFN:123 456 782"));

    // A new form has no client reference yet.
    auto fresh = start({"RETURN=43", "DIR=" + FData});
    QCOMPARE(fresh->sbStatusPanels[1]->text(), QStringLiteral("Client = "));
}

// The button follows each data-change notice. "123 456 789" fails the check digit and gives yellow
// V-Errors; "123 456 782" passes and gives pale green No V-Errors. A new, empty form starts with
// results.
void TestMain::vErrorsFollowChanges() {
    copyExampleForm("42");
    auto main = start({"RETURN=42", "DIR=" + FData});
    QCOMPARE(main->btnVErrors->text(), QStringLiteral("No V-Errors"));
    QCOMPARE(main->btnVErrors->palette().color(QPalette::ButtonText), PaleGreen);

    // A wrong check digit stored by the screen, which then tells the main window.
    main->FormFile()->SetField(12, "123 456 789");
    main->CurrentScreen()->NotifyDataChanged();
    QCOMPARE(main->btnVErrors->text(), QStringLiteral("V-Errors"));
    QCOMPARE(main->btnVErrors->palette().color(QPalette::ButtonText), Yellow);

    main->FormFile()->SetField(12, "123 456 782");
    main->CurrentScreen()->NotifyDataChanged();
    QCOMPARE(main->btnVErrors->text(), QStringLiteral("No V-Errors"));

    auto empty = start({"RETURN=44", "DIR=" + FData});
    QCOMPARE(empty->btnVErrors->text(), QStringLiteral("V-Errors"));
}

// Five rows, all without a factory, are more than the window's screen array holds. The start fails
// with the single size-mismatch box.
void TestMain::screenTableOverflowFailsStart() {
    static constexpr TScreenRow rows[] = {
        {"A", nullptr, "a", true, 1}, {"B", nullptr, "b", true, 1}, {"C", nullptr, "c", true, 1},
        {"D", nullptr, "d", true, 1}, {"E", nullptr, "e", true, 1},
    };
    TfmMain main({"RETURN=5", "DIR=" + FData}, nullptr, rows);
    QVERIFY(main.StartError());
    QCOMPARE(texts(), QStringList{"ScreenArray size mismatch"});
}

// Asking for screen 7 raises the bounds box and leaves no screen shown (ShownScreen -1). A later
// valid request still shows screen 1.
void TestMain::screenIndexOutOfBounds() {
    auto main = start({"RETURN=5", "DIR=" + FData});
    PostPrivateMessage(main.get(), WM_NEXT_SCREEN, 1, 7);
    QTRY_COMPARE(texts(), QStringList{"Screen index (7) out of bounds"});
    QCOMPARE(main->ShownScreen(), -1);
    QVERIFY(!main->CurrentScreen());
    PostPrivateMessage(main.get(), WM_NEXT_SCREEN, 1, 1);
    QTRY_COMPARE(main->ShownScreen(), 1);
}

// The watcher closes whatever modal opens and records whether it was fmAbout. It is stopped when
// it leaves scope at the end of the test.
void TestMain::screenButtonsWired() {
    auto main = start({"RETURN=5", "DIR=" + FData});
    TChildForm* screen = main->CurrentScreen();
    QCOMPARE(screen->btnAbout->toolTip(), QStringLiteral("About Tax Orvex CU Form"));
    // The About button opens the About box modally; close it as the user would.
    bool aboutShown = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&aboutShown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            aboutShown = modal->objectName() == u"fmAbout";
            modal->close();
        }
    });
    watcher.start(10);
    QTest::mouseClick(screen->btnAbout, Qt::LeftButton);
    QTRY_VERIFY(aboutShown);
}

// The Specific help button and menu open the shown screen's context: 12001 on Client Details and
// 12002 on Action Details. A screen's Help button and the General help menu both open context 0.
void TestMain::helpAtScreenContext() {
    auto main = start({"RETURN=5", "DIR=" + FData});
    QTest::mouseClick(main->btnSpecificHelp, Qt::LeftButton);
    QVERIFY(main->HelpWindow());
    QCOMPARE(main->HelpWindow()->CurrentContext(), 12001);
    QCOMPARE(main->HelpWindow()->CurrentTitle(), QStringLiteral("Client Details"));
    PostPrivateMessage(main.get(), WM_NEXT_SCREEN);
    QTRY_COMPARE(main->ShownScreen(), 1);
    main->mnuHelpSpecific->trigger();
    QCOMPARE(main->HelpWindow()->CurrentContext(), 12002);
    QTest::mouseClick(main->CurrentScreen()->btnHelp, Qt::LeftButton);
    QTRY_COMPARE(main->HelpWindow()->CurrentContext(), 0);
    main->OpenHelp(12002);
    main->mnuHelpGeneral->trigger();
    QCOMPARE(main->HelpWindow()->CurrentContext(), 0);
    QVERIFY(FMessages.isEmpty());
}

// The five save routes, two of which answer a real "Save changes?" box with Yes.
void TestMain::leaveHandlingRunsBeforeEverySave_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("close, Yes in a real box") << "close";
    QTest::newRow("screen's Close button, Yes in a real box") << "closeButton";
    QTest::newRow("File/Save") << "fileSave";
    QTest::newRow("Save button") << "saveButton";
    QTest::newRow("File/Save while the window is not active") << "inactiveSave";
}

// The table has one TSurnameScreen, which stores field 7 only when its box is left. "Zed" typed
// into it reaches the file only if each route makes the box give up its value before writing.
void TestMain::leaveHandlingRunsBeforeEverySave() {
    QFETCH(QString, path);
    static constexpr TScreenRow rows[] = {{"Surname", &TSurnameScreen::Make, "", true, 1}};
    const QString file = copyExampleForm("7");
    TfmMain main({"RETURN=7", "DIR=" + FData}, nullptr, rows);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* edit = main.findChild<TTaxEdit*>(QStringLiteral("ebSurname"));
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, "Zed");

    SetMessageFunction(nullptr); // the real question box from here on
    QString asked;
    if (path == "close") {
        answerModalBoxWith(QMessageBox::Yes, &asked);
        QVERIFY(main.close());
        QCOMPARE(asked, QStringLiteral("Save changes?"));
    } else if (path == "closeButton") {
        answerModalBoxWith(QMessageBox::Yes, &asked);
        // Pressed from the keyboard (its shortcut), so the box being edited keeps the focus.
        main.CurrentScreen()->btnClose->click();
        QTRY_VERIFY(!main.isVisible());
        QCOMPARE(asked, QStringLiteral("Save changes?"));
    } else if (path == "fileSave") {
        main.mnuFileSave->trigger();
        QVERIFY2(edit->hasFocus(), "the user stays in the box");
    } else if (path == "saveButton") {
        QTest::mouseClick(main.btnSave, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
    } else {
        // A second top-level window takes activation, so the main window saves while inactive. The
        // save must still store the box.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!main.isActiveWindow());
        main.mnuFileSave->trigger();
    }
    TCU2004FormFileObject saved;
    saved.FileName = file.toStdString();
    QVERIFY(saved.LoadFromFile());
    QCOMPARE(QString::fromStdString(saved.GetField(7)), QStringLiteral("Zed"));
}

// At each size the screen fills pnlClient. The Close button sits 9 pixels in from the right edge
// and 1 from the bottom. Each column is (width - 17) / 2 wide: at a width of 817 that is 400, and
// the right column starts 409 pixels after the left one.
void TestMain::screensFollowTheWindowsSize() {
    auto main = start({"RETURN=5", "DIR=" + FData});
    TChildForm* screen = main->CurrentScreen();
    for (const QSize size : {QSize(1000, 700), QSize(700, 520), QSize(1200, 800)}) {
        main->resize(size);
        QTRY_COMPARE(screen->size(), main->pnlClient->size());
        // The bottom buttons keep to the right and bottom edges.
        QCOMPARE(screen->btnClose->geometry().right(), screen->width() - 9);
        QCOMPARE(screen->btnClose->geometry().bottom(), screen->height() - 1);
        // The two columns are laid out anew: the right column starts half the width across.
        auto* left = screen->findChild<QGroupBox*>(QStringLiteral("grpbxClientType"));
        auto* right = screen->findChild<QGroupBox*>(QStringLiteral("grpbxClientID"));
        const int columnWidth = (screen->width() - 17) / 2;
        QCOMPARE(left->width(), columnWidth);
        QCOMPARE(right->x(), left->x() + columnWidth + 9);
    }
}

// The image is filled with magenta before rendering. Pixels near the bottom-left and the
// bottom-middle must come out in the button face colour, so the screen paints its whole area
// itself.
void TestMain::screensPaintTheirBackground() {
    auto main = start({"RETURN=5", "DIR=" + FData});
    for (int screenIndex : {0, 1, 2}) {
        PostPrivateMessage(main.get(), WM_NEXT_SCREEN, 1, screenIndex);
        QTRY_COMPARE(main->ShownScreen(), screenIndex);
        TChildForm* screen = main->CurrentScreen();
        // Whatever was on the panel before (here magenta) must not show through.
        QImage image(screen->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        screen->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor face = screen->palette().color(QPalette::Button);
        QCOMPARE(image.pixelColor(2, screen->height() - 3), face);
        QCOMPARE(image.pixelColor(screen->width() / 2, screen->height() - 3), face);
    }
}

// The errors row is the only one with the extra true flag, and it sits at index 1. V-Errors must
// reach index 1, so the main window finds that screen by the flag and not by a fixed position.
void TestMain::screensAreAttachedAndFindTheErrorsScreenInTheTable() {
    // The errors screen is wherever the table puts it; a screen the main window has never heard
    // of is connected like any other.
    static constexpr TScreenRow rows[] = {
        {"Surname", &TSurnameScreen::Make, "", true, 1},
        {"Errors", [](QWidget* Parent) -> TChildForm* { return new TfmValidation(Parent); }, "",
         true, 1, true},
        {"Surname again", &TSurnameScreen::Make, "", true, 1},
    };
    copyExampleForm("7");
    TfmMain main({"RETURN=7", "DIR=" + FData}, nullptr, rows);
    main.show();
    QTRY_COMPARE(main.ShownScreen(), 0);
    TChildForm* screen = main.CurrentScreen();
    // The screen gets the window's form object, a validation object and a data-changed callback.
    // The surname box already shows field 7, filled when the screen was shown.
    QCOMPARE(screen->FFormFile, main.FormFile());
    QVERIFY(screen->FValidation);
    QVERIFY(screen->FOnDataChanged);
    QCOMPARE(static_cast<TSurnameScreen*>(screen)->ebSurname->text(),
             QString::fromStdString(main.FormFile()->GetField(7)));

    // A screen can ask for another screen through FRequestScreen; index 2 is the second
    // TSurnameScreen.
    screen->FRequestScreen(2, {});
    QTRY_COMPARE(main.ShownScreen(), 2);
    QTest::mouseClick(main.btnVErrors, Qt::LeftButton);
    QTRY_COMPARE(main.ShownScreen(), 1);
    QCOMPARE(main.CurrentScreen()->objectName(), QStringLiteral("fmValidation"));
}

void TestMain::anExtraScreenIsOneRowOfTheTable() {
    // A screen the main window has never heard of, given by one row (with its design table),
    // and a navigation map that names it by its key: the navigator, the View menu, Next and a
    // jump reach it, and the jump focuses its box of the result's tag (not the first box).
    TScreenRow validation = cuRow("Validation");
    validation.Navigation = &TValidationNavigationList::Create<TPhoneNavigation>;
    const TScreenRow rows[] = {
        cuRow("ClientDetails"),
        {"Phone", &TPhoneScreen::Make, "Phone", true, 1, false, &TPhoneScreen::DesignTable},
        validation,
        cuRow(TScreenRow::PrintKey),
    };
    writeForm("5", {});
    TfmMain main({"RETURN=5", "DIR=" + FData}, nullptr, rows);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Print is excluded from the View menu, so three entries remain for the three screens.
    QCOMPARE(main.tvSelection->topLevelItem(1)->text(0), QStringLiteral("Phone"));
    QCOMPARE(main.mnuView->actions().size(), 3);

    QTreeWidgetItem* phone = main.tvSelection->topLevelItem(1);
    QTest::mouseClick(main.tvSelection->viewport(), Qt::LeftButton, {},
                      main.tvSelection->visualItemRect(phone).center());
    QCOMPARE(main.ShownScreen(), 1);
    QCOMPARE(main.CurrentScreen()->objectName(), QStringLiteral("fmPhone"));

    main.mnuView->actions().at(0)->trigger();
    QCOMPARE(main.ShownScreen(), 0);
    QCOMPARE(main.mnuView->actions().at(1)->text(), QStringLiteral("Phone"));
    main.mnuView->actions().at(1)->trigger();
    QCOMPARE(main.CurrentScreen()->objectName(), QStringLiteral("fmPhone"));
    QTest::mouseClick(main.CurrentScreen()->btnNext, Qt::LeftButton);
    QTRY_COMPARE(main.ShownScreen(), 2);
    QTest::mouseClick(main.CurrentScreen()->btnPrev, Qt::LeftButton);
    QTRY_COMPARE(main.CurrentScreen()->objectName(), QStringLiteral("fmPhone"));

    main.mnuView->actions().at(0)->trigger();
    QTest::mouseClick(main.btnVErrors, Qt::LeftButton);
    auto* errors = qobject_cast<TfmValidation*>(main.CurrentScreen());
    QVERIFY(errors);
    // The probe result X1 on tag BLJ goes to the end of the list and is picked with the keyboard.
    // The focus must land on ebPhone, the box of BLJ in the design table, not on the screen's
    // first box.
    errors->AddError("X1", "probe X1 BLJ", "BLJ");
    QTreeView* list = errors->lstbxErrors;
    list->setCurrentIndex(list->model()->index(list->model()->rowCount() - 1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(main.ShownScreen(), 1);
    QCOMPARE(main.CurrentScreen()->objectName(), QStringLiteral("fmPhone"));
    QTRY_COMPARE(QApplication::focusWidget(), main.CurrentScreen()->Control("ebPhone"));
    QVERIFY(FMessages.isEmpty());
}

// The real Client Details screen, left only through File/Exit. Its surname box must be stored
// before the real question box, answered Yes, saves.
void TestMain::valueTypedOnClientDetailsIsSavedOnExit() {
    // The real first screen, File/Exit and a real "Save changes?" box answered Yes.
    const QString file = copyExampleForm("7");
    auto main = start({"RETURN=7", "DIR=" + FData});
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    auto* surname = main->CurrentScreen()->findChild<TTaxEdit*>(QStringLiteral("ebSurname_I"));
    QVERIFY(surname);
    surname->setFocus();
    QTRY_VERIFY(surname->hasFocus());
    surname->selectAll();
    QTest::keyClicks(surname, "Zed");

    SetMessageFunction(nullptr);
    QString asked;
    answerModalBoxWith(QMessageBox::Yes, &asked);
    main->mnuExit->trigger();
    QTRY_VERIFY(!main->isVisible());
    QCOMPARE(asked, QStringLiteral("Save changes?"));
    TCU2004FormFileObject saved;
    saved.FileName = file.toStdString();
    QVERIFY(saved.LoadFromFile());
    QCOMPARE(QString::fromStdString(saved.GetField(7)), QStringLiteral("Zed"));
}

void TestMain::jumpFromAResultFocusesItsBox_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("box");

    // The year box is enabled because the return is marked not necessary.
    QTest::newRow("year out of the code table, to Action Details")
        << 40 << "1899"
        << "V35" << 1 << "cbxYearNotRequired";
    QTest::newRow("tax file number, to Client Details") << 12 << "123 456 789"
                                                        << "V20" << 0 << "ebTFN_I";
}

void TestMain::jumpFromAResultFocusesItsBox() {
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, code);
    QFETCH(int, screen);
    QFETCH(QString, box);
    const QByteArray text = value.toLatin1();
    // Fields 32, 33 and 40 are set so the year list is enabled. The test's field comes last,
    // overriding any earlier value.
    writeForm("5", {{32, "Y"}, {33, "Moved overseas"}, {40, "2003"}, {field, text.constData()}});
    auto main = start({"RETURN=5", "DIR=" + FData});
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    // The list has the focus when the screen opens, so the keyboard alone does the jump.
    QTest::mouseClick(main->btnVErrors, Qt::LeftButton);
    auto* validation = qobject_cast<TfmValidation*>(main->CurrentScreen());
    QVERIFY(validation);
    QTRY_COMPARE(QApplication::focusWidget(), validation->lstbxErrors);
    // Down moves the selection in the list to the result the row expects. Return then jumps to
    // that result's screen.
    QTest::keyClick(validation->lstbxErrors, Qt::Key_Down);
    QCOMPARE(QString::fromStdString(validation->SelectedError()->Code), code);
    QTest::keyClick(validation->lstbxErrors, Qt::Key_Return);
    QTRY_COMPARE(main->ShownScreen(), screen);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    // The box itself or its inner editor.
    const QWidget* expected = main->CurrentScreen()->findChild<QWidget*>(box);
    QVERIFY(expected);
    // A list box may hand the focus to its inner editor, so a child of the expected box also
    // counts.
    QVERIFY2(focused == expected || expected->isAncestorOf(focused),
             qPrintable(focused->objectName()));
    QVERIFY(FMessages.isEmpty());
}

// F1 on the V20 result opens context 99002000 with a title starting "V20". After OpenHelp(0) moves
// the help elsewhere, the navigator's Help button must open that same topic again.
void TestMain::f1OnASelectedResultOpensItsHelp() {
    writeForm("5", {{12, "123 456 789"}});
    auto main = start({"RETURN=5", "DIR=" + FData});
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    TfmValidation* screen = selectFirstResult(*main);
    QVERIFY(screen);
    QCOMPARE(QString::fromStdString(screen->SelectedError()->Code), QStringLiteral("V20"));
    QTest::keyClick(screen->lstbxErrors, Qt::Key_F1);
    QVERIFY(main->HelpWindow());
    QCOMPARE(main->HelpWindow()->CurrentContext(), 99002000);
    QVERIFY(main->HelpWindow()->CurrentTitle().startsWith(QStringLiteral("V20")));
    // The navigator's Help button opens the same topic.
    main->OpenHelp(0);
    QTest::mouseClick(main->btnSpecificHelp, Qt::LeftButton);
    QCOMPARE(main->HelpWindow()->CurrentContext(), 99002000);
}

void TestMain::printShowsThePreviewOfTheFormAsTyped_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("File / Print") << "menu";
    QTest::newRow("the navigator's Print item") << "navigator";
}

// The surname is typed but never left. The preview must still show what was typed, so the print
// route stores the box before building the pages.
void TestMain::printShowsThePreviewOfTheFormAsTyped() {
    QFETCH(QString, from);
    writeForm("5", {});
    auto main = start({"RETURN=5", "DIR=" + FData});
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    // A surname being typed, not yet stored.
    auto* surname = main->CurrentScreen()->findChild<TTaxEdit*>(QStringLiteral("ebSurname_I"));
    surname->setFocus();
    QTRY_VERIFY(surname->hasFocus());
    surname->selectAll();
    QTest::keyClicks(surname, "Zed");

    // The preview is a real modal window; look at it, then close it.
    bool maximised = false;
    int pages = 0;
    QString exportAction;
    QString storedWhenShown;
    // The timer is parented to the main window, so it is freed with it. It stops itself on the
    // first tick that finds the preview, records what the test checks, and rejects the dialog so
    // the modal call returns.
    auto* watcher = new QTimer(main.get());
    connect(watcher, &QTimer::timeout, watcher, [&, watcher] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        watcher->stop();
        maximised = preview->windowState().testFlag(Qt::WindowMaximized);
        // Pages are counted only when the view is in fit-to-width mode, so a preview in another
        // zoom leaves the count at 0.
        if (auto* view = preview->findChild<QPrintPreviewWidget*>();
            view && view->zoomMode() == QPrintPreviewWidget::FitToWidth)
            pages = view->pageCount();
        if (auto* action = preview->findChild<QAction*>(QStringLiteral("actExport")))
            exportAction = action->text();
        storedWhenShown = QString::fromStdString(main->FormFile()->GetField(7));
        preview->reject();
    });
    watcher->start(10);
    if (from == "menu") {
        main->mnuFilePrint->trigger();
    } else {
        QTreeWidgetItem* print = main->tvSelection->topLevelItem(3);
        QTest::mouseClick(main->tvSelection->viewport(), Qt::LeftButton, {},
                          main->tvSelection->visualItemRect(print).center());
    }
    // The timer being stopped shows the preview was found and closed. Two pages is the count for
    // an individual's form.
    QTRY_VERIFY(!watcher->isActive());
    QVERIFY(maximised);
    QCOMPARE(pages, 2); // an individual's copy
    QCOMPARE(exportAction, QStringLiteral("Export"));
    QCOMPARE(storedWhenShown, QStringLiteral("Zed"));
    // The navigator shows the screen on display again, which keeps its place.
    QCOMPARE(main->ShownScreen(), 0);
    QCOMPARE(main->tvSelection->currentItem(), main->tvSelection->topLevelItem(0));
    QVERIFY(FMessages.isEmpty());
}

// Each row types into a box and leaves by one way. The stored text can differ from the keys: "v"
// becomes "VIC", "876543210" becomes "876 543 210", and the reason gains "\r\n".
void TestMain::leavingByAnyRouteStoresTheBox_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("company");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");
    using W = TWorkstationDriver::TWay;

    // clang-format off
    QTest::newRow("View menu by keys, surname") << int(W::ViewMenuKeys) << false << 0 << "ebSurname_I" << "Kelly" << 7 << "Kelly";
    QTest::newRow("View menu by mouse, surname") << int(W::ViewMenuMouse) << false << 0 << "ebSurname_I" << "Kelly" << 7 << "Kelly";
    QTest::newRow("View menu by keys, TFN") << int(W::ViewMenuKeys) << false << 0 << "ebTFN_I" << "876543210" << 12 << "876 543 210";
    QTest::newRow("View menu by keys, reason") << int(W::ViewMenuKeys) << false << 1 << "memoReason" << "Moved" << 33 << "Moved\r\n";
    QTest::newRow("View menu by keys, state") << int(W::ViewMenuKeys) << false << 1 << "ebState" << "v" << 44 << "VIC";
    QTest::newRow("View menu by keys, company's previous name") << int(W::ViewMenuKeys) << true << 0 << "ebSurname_Change" << "Old Traders" << 54 << "Old Traders";
    QTest::newRow("Alt+N, surname") << int(W::NextKey) << false << 0 << "ebSurname_I" << "Kelly" << 7 << "Kelly";
    QTest::newRow("Alt+N, first name") << int(W::NextKey) << false << 0 << "ebFirstName_I" << "Ann" << 8 << "Ann";
    QTest::newRow("Alt+N, date of birth") << int(W::NextKey) << false << 0 << "ebDOB" << "02/03/1961" << 16 << "02/03/1961";
    QTest::newRow("Alt+N, company's name") << int(W::NextKey) << true << 0 << "ebSurname_NI" << "Kelly Holdings" << 20 << "Kelly Holdings";
    QTest::newRow("Alt+P, postcode") << int(W::PrevKey) << false << 1 << "ebPostcode" << "2600" << 45 << "2600";
    QTest::newRow("Alt+P, state") << int(W::PrevKey) << false << 1 << "ebState" << "q" << 44 << "QLD";
    QTest::newRow("Alt+P, address line 1") << int(W::PrevKey) << false << 1 << "ebAddr1" << "12 Kelly Street" << 41 << "12 Kelly Street";
    QTest::newRow("host's close request, Yes") << int(W::HostCloseYes) << false << 0 << "ebSurname_I" << "Kelly" << 7 << "Kelly";
    QTest::newRow("window's close button, Yes") << int(W::WindowCloseYes) << false << 1 << "ebPostcode" << "2600" << 45 << "2600";
    // clang-format on
}

// The real question box is used, so the closing ways answer Yes through the driver. Ways that do
// not close must have changed the screen, and are then followed by the save keys so the file can
// be read.
void TestMain::leavingByAnyRouteStoresTheBox() {
    QFETCH(int, way);
    QFETCH(bool, company);
    QFETCH(int, screen);
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(int, field);
    SetMessageFunction(nullptr); // "Save changes?" is a real box
    auto main = startSettledOn(screen, company);
    TWorkstationDriver driver(*main, FStation.get());
    driver.TypeInto(box, keys);
    driver.Take(TWorkstationDriver::TWay(way), screen == 0 ? 1 : 0);
    // The summary in the header already showed what was typed; the form must hold it too.
    if (!TWorkstationDriver::Row(TWorkstationDriver::TWay(way)).Closes) {
        QVERIFY(main->ShownScreen() != screen);
        driver.Take(TWorkstationDriver::TWay::SaveKeys);
    }
    QTEST(QString::fromStdString(savedField("5", field)), "stored");
}

// Besides building the rows, this checks that the ways cover each route listed in RouteTable; a
// route added there without a way fails here with its name.
void TestMain::aRefusingBoxStopsEveryRoute_data() {
    QTest::addColumn<int>("way");
    std::set<TRoute> taken;
    for (const auto& row : TWorkstationDriver::Ways()) {
        QTest::newRow(row.Name) << int(row.Way);
        taken.insert(row.Route);
    }
    // Every route of the program's table is taken by some way here.
    for (const TRouteRow& route : RouteTable())
        QVERIFY2(taken.count(route.Route), route.Name);
}

// The file already holds postcode "4A00", so on Action Details nothing is typed and the box keeps
// the stored, refused text. On Client Details the failing tax file number is typed. Either way,
// taking the route must raise one refusal and change nothing.
void TestMain::aRefusingBoxStopsEveryRoute() {
    QFETCH(int, way);
    const auto row = TWorkstationDriver::Row(TWorkstationDriver::TWay(way));
    // A tax file number whose check digit fails on Client Details; on Action Details, where
    // Prev is, a postcode that the host wrote with a letter in it.
    const bool actions = row.Route == TRoute::PrevScreen;
    writeForm("5", {{26, "Y"}, {32, "Y"}, {40, "2005"}, {45, "4A00"}});
    SetMessageFunction(nullptr);
    int refusals = 0;
    const TMessageBoxFunction oldMessage =
        SetTaxEditMessageFunction([&refusals](QWidget*, const QString&) { ++refusals; });
    auto main = start({"RETURN=5", "DIR=" + FData});
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    TWorkstationDriver driver(*main, FStation.get());
    const int screen = actions ? 1 : 0;
    if (actions)
        driver.Take(TWorkstationDriver::TWay::Navigator, screen);
    const QString name = actions ? "ebPostcode" : "ebTFN_I";
    const QString text = actions ? "4A00" : "123456789";
    const int field = actions ? 45 : 12;
    const std::string stored = main->FormFile()->GetField(field);
    driver.TypeInto(name, actions ? QString() : text);
    QWidget* box = driver.Box(name);

    driver.Take(row.Way, 1 - screen);
    SetTaxEditMessageFunction(oldMessage);
    QCOMPARE(refusals, 1);
    QVERIFY(main->isVisible());
    QCOMPARE(main->ShownScreen(), screen);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->property("text").toString(), text);
    // A refused Help route must not leave a visible help window.
    QVERIFY(!main->HelpWindow() || !main->HelpWindow()->isVisible());
    QVERIFY(!main->Saved());
    QCOMPARE(main->FormFile()->GetField(field), stored);
    QCOMPARE(received(*FHost).size(), 1); // the start message only: no closing
}

// Positive steps turn the wheel downwards. The stored value is what the focused control holds
// after saving.
void TestMain::wheelActsOnlyOnTheFocusedControl_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("focus"); // the box being edited
    QTest::addColumn<QString>("under"); // the control the pointer is over
    QTest::addColumn<int>("steps");     // wheel steps, downwards positive
    QTest::addColumn<int>("field");     // what the focused control stores
    QTest::addColumn<QString>("stored");

    // clang-format off
    QTest::newRow("title under the pointer") << 0 << "ebSurname_I" << "cbxTitle" << 1 << 5 << "Ms";
    QTest::newRow("empty suffix under the pointer") << 0 << "ebSurname_I" << "cbxSuffix" << 1 << 10 << "";
    QTest::newRow("date under the pointer") << 0 << "ebSurname_I" << "ebDOB" << 1 << 16 << "14/03/1972";
    QTest::newRow("year under the pointer") << 1 << "ebPostcode" << "cbxYearNotRequired" << -1 << 40 << "2005";
    QTest::newRow("reason under the pointer") << 1 << "ebPostcode" << "memoReason" << 1 << 33 << "Gone Overseas\r\n";
    QTest::newRow("title, the focus in the suffix") << 0 << "cbxSuffix" << "cbxTitle" << 1 << 5 << "Ms";
    // The list that has the focus turns with the wheel.
    QTest::newRow("the focused title") << 0 << "cbxTitle" << "cbxTitle" << 2 << 5 << "Patriarch";
    // clang-format on
}

// The wheel is turned over one control while another holds the focus. The control under the
// pointer must not change, and the saved field shows what the focused one holds.
void TestMain::wheelActsOnlyOnTheFocusedControl() {
    QFETCH(int, screen);
    QFETCH(QString, focus);
    QFETCH(QString, under);
    QFETCH(int, steps);
    QFETCH(int, field);
    auto main = startSettledOn(screen);
    TWorkstationDriver driver(*main);
    QWidget* focused = driver.Box(focus);
    focused->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(focused->hasFocus());
    QWidget* target = driver.Box(under);
    // No control takes the focus by the wheel.
    QCOMPARE(target->focusPolicy() & Qt::WheelFocus, Qt::StrongFocus);
    const auto shown = [target] {
        if (auto* combo = qobject_cast<QComboBox*>(target))
            return combo->currentText();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(target))
            return memo->toPlainText();
        return target->property("text").toString();
    };
    const QString before = shown();
    // Over a list's arrow, the part of it that is the list itself and not its edit line.
    const bool list = qobject_cast<QComboBox*>(target);
    // A list is hit 6 pixels in from its right edge, where the arrow is; other controls are hit at
    // their centre.
    const QPoint over =
        list ? QPoint(target->width() - 6, target->height() / 2) : target->rect().center();
    const QPoint at = target->mapTo(main.get(), over);
    for (int i = 0; i < std::abs(steps); ++i) {
        // Each notch is 120 units of angle delta, negative for a downward turn. The event goes to
        // the window handle, so Qt delivers it to the widget under the pointer as it would real
        // input.
        QWheelEvent wheel(at, main->mapToGlobal(at), {}, {0, steps > 0 ? -120 : 120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(main->windowHandle(), &wheel);
    }
    QVERIFY(focused->hasFocus());
    if (target != focused)
        QCOMPARE(shown(), before);
    driver.Take(TWorkstationDriver::TWay::SaveKeys);
    QTEST(QString::fromStdString(savedField("5", field)), "stored");
}

// For each result in the navigation map and each tag it can be reported on, a probe result is
// added to the list. The test jumps from it and checks that the screen reached holds a box for
// that tag, with the focus on it when it is shown and enabled.
void TestMain::everyJumpReachesTheBoxOfItsResult() {
    // Every result the navigation map sends somewhere, on every tag it can be reported on: a
    // tagged entry on its tag; an untagged one on each tag whose table entry runs the edit or note
    // (V7 on any tag, V17 on any required one). Both kinds of client, with every box open to
    // typing that can be: the previous name asked for, a return not necessary, typed addresses,
    // and the host's deceased tick for the company.
    const auto map = cuNavigation();
    const TCUFormSpecList specs;
    std::vector<std::pair<std::string, std::string>> results;
    for (int i = 0; i < map->Count(); ++i) {
        const TValidationNavigationDetail& entry = map->Items(i);
        if (!entry.Tag.empty()) {
            results.emplace_back(entry.Code, entry.Tag);
            continue;
        }
        for (int s = 0; s < specs.SpecCount(); ++s) {
            const TELSFormSpecDetail& spec = *specs.SpecAt(s);
            const auto runs = [&](const std::vector<std::string>& Codes) {
                return std::find(Codes.begin(), Codes.end(), entry.Code) != Codes.end();
            };
            // An untagged entry counts for a tag when that tag's spec runs its code as an edit or
            // note. V7 counts for every tag, and V17 for mandatory ones.
            if (runs(spec.VEdits) || runs(spec.Notes) || entry.Code == "V7" ||
                (entry.Code == "V17" && spec.Mandatory))
                results.emplace_back(entry.Code, spec.Tag);
        }
    }
    // A jump goes by the map's screen and the result's tag alone: each such pair is jumped once.
    std::map<std::pair<int, std::string>, std::pair<std::string, std::string>> jumpsToTake;
    for (const auto& [code, tag] : results)
        jumpsToTake.try_emplace({map->Find(code, tag)->ScreenIndex, tag}, code, tag);
    std::set<std::pair<int, std::string>> shownSomewhere;
    int jumps = 0;
    for (const bool company : {false, true}) {
        writeSettledForm("5", company);
        // The form used is a valid individual with fields 26, 28, 32 and 40 set. For the company,
        // fields 2 and 20 are then changed in the saved file.
        writeForm("5", {{26, "Y"}, {28, "Y"}, {32, "Y"}, {40, "2005"}});
        if (company) {
            TCU2004FormFileObject form;
            form.FileName = (FData + "/5.FRM").toStdString();
            QVERIFY(form.LoadFromFile());
            form.SetField(2, "1");
            form.SetField(20, "Orchard Traders");
            QVERIFY(form.SaveToFile());
        }
        auto main = start({"RETURN=5", "DIR=" + FData});
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        for (const auto& [key, probe] : jumpsToTake) {
            const auto& [code, tag] = probe;
            const std::vector<const char*> boxes = boxesOfTag(tag);
            // Tags with no box on any CU screen cannot be jumped to and are skipped.
            if (boxes.empty())
                continue; // no screen shows this detail (the client type, for one)
            const QString result = QString::fromStdString(code + " on " + tag);
            QTest::mouseClick(main->btnVErrors, Qt::LeftButton);
            QCOMPARE(main->ShownScreen(), 2);
            auto* validation = qobject_cast<TfmValidation*>(main->CurrentScreen());
            validation->AddError(code, "probe " + code + " " + tag, tag);
            QTreeView* list = validation->lstbxErrors;
            list->setCurrentIndex(list->model()->index(list->model()->rowCount() - 1, 0));
            QTest::keyClick(list, Qt::Key_Return);
            TWorkstationDriver::Settle();
            QVERIFY2(main->ShownScreen() != 2, qPrintable(result));
            ++jumps;
            // The shown screen holds the box; shown and open to typing, it has the focus.
            QList<QWidget*> held;
            for (const char* name : boxes)
                if (QWidget* box = main->CurrentScreen()->Control(QLatin1StringView(name)))
                    held << box;
            QVERIFY2(!held.isEmpty(), qPrintable(result + " lands where its box is not"));
            QWidget* focused = QApplication::focusWidget();
            bool open = false;
            bool focusedOnBox = false;
            // Only visible boxes count. When any of them is enabled, one of them must hold the
            // focus. A box that is hidden or disabled is still recorded as reached but need not
            // take the focus.
            for (QWidget* box : held) {
                if (!box->isVisible())
                    continue;
                shownSomewhere.insert(key);
                open = open || box->isEnabled();
                focusedOnBox = focusedOnBox || box == focused || box->isAncestorOf(focused);
            }
            QVERIFY2(!open || focusedOnBox,
                     qPrintable(result + " leaves its box without the focus"));
        }
        // Answering No to the save question discards this client's form before the next one is
        // written to the same file.
        FAnswers << QMessageBox::No;
        main->close();
    }
    // More than a hundred jumps guards against a map or spec list that came back nearly empty.
    // Each result whose tag has a box must have shown it for one of the two client types.
    QVERIFY2(jumps > 100, qPrintable(QString::number(jumps)));
    for (const auto& [code, tag] : results)
        if (!boxesOfTag(tag).empty())
            QVERIFY2(
                shownSomewhere.count({map->Find(code, tag)->ScreenIndex, tag}),
                qPrintable(QString::fromStdString(code + " on " + tag + " never shows its box")));
}

void TestMain::anAltKeyNoShortcutTakesTypesNothing_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");

    // Client Details has no Prev button for Alt+P; nothing anywhere answers Alt+Z.
    QTest::newRow("surname") << 0 << "ebSurname_I"
                             << "Kelly" << 7 << "Kelly";
    QTest::newRow("suffix list") << 0 << "cbxSuffix"
                                 << "junior" << 10 << "Junior";
    QTest::newRow("reason") << 1 << "memoReason"
                            << "Moved" << 33 << "Moved\r\n";
    QTest::newRow("year") << 1 << "cbxYearNotRequired"
                          << "2003" << 40 << "2003";
}

// Client Details has no Prev button, and no control answers Alt+Z. Neither key may change the
// screen or be typed into the box. "junior" typed into the suffix list is stored as "Junior".
void TestMain::anAltKeyNoShortcutTakesTypesNothing() {
    QFETCH(int, screen);
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(int, field);
    auto main = startSettledOn(screen);
    TWorkstationDriver driver(*main);
    driver.TypeInto(box, keys);
    for (Qt::Key key : {Qt::Key_P, Qt::Key_Z})
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QCOMPARE(main->ShownScreen(), screen);
    driver.Take(TWorkstationDriver::TWay::SaveKeys);
    QTEST(QString::fromStdString(savedField("5", field)), "stored");
}

void TestMain::anotherProgramsSaveIsReplacedOnlyWhenTheUserSays_data() {
    QTest::addColumn<bool>("otherSave");  // cuform saves the form while the workstation has it
    QTest::addColumn<bool>("closing");    // File/Exit and Yes, else the Save button
    QTest::addColumn<int>("answer");      // to the question about the other program's save
    QTest::addColumn<QString>("surname"); // field 7 in the file afterwards
    QTest::addColumn<bool>("open");       // the window stays

    // In every row the user types "Kelly". When another program saved, the file holds "Other", and
    // only a Yes to the overwrite question writes "Kelly".
    const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
    // clang-format off
    QTest::newRow("nobody else saved: no question") << false << false << -1 << "Kelly" << true;
    QTest::newRow("save, Yes writes ours") << true << false << yes << "Kelly" << true;
    QTest::newRow("save, No keeps theirs") << true << false << no << "Other" << true;
    QTest::newRow("save, Cancel keeps theirs") << true << false << cancel << "Other" << true;
    QTest::newRow("exit, Yes writes ours") << true << true << yes << "Kelly" << false;
    QTest::newRow("exit, No closes and keeps theirs") << true << true << no << "Other" << false;
    QTest::newRow("exit, Cancel returns to the form") << true << true << cancel << "Other" << true;
    // clang-format on
}

// The answers queue in the order the boxes come: on exit, "Save changes?" first, then the
// overwrite question. A Cancel on exit returns to the form with nothing saved.
void TestMain::anotherProgramsSaveIsReplacedOnlyWhenTheUserSays() {
    QFETCH(bool, otherSave);
    QFETCH(bool, closing);
    QFETCH(int, answer);
    QFETCH(bool, open);
    writeForm("5", {});
    auto main = start({"RETURN=5", "DIR=" + FData});
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    TWorkstationDriver driver(*main);
    driver.TypeInto("ebSurname_I", "Kelly");
    if (otherSave) {
        // A real second writer: the command-line tool saves the same form.
        QProcess cuform;
        // The form tool is run as a separate process, so the file changes behind the open window.
        cuform.start(QStringLiteral(CU_CUFORM), {"set", FData + "/5.FRM", "7=Other"});
        QVERIFY(cuform.waitForFinished());
        QCOMPARE(cuform.exitCode(), 0);
        QCOMPARE(savedField("5", 7), std::string("Other"));
    }
    if (closing)
        FAnswers << QMessageBox::Yes; // "Save changes?"
    if (answer >= 0)
        FAnswers << QMessageBox::StandardButton(answer);
    if (closing)
        main->mnuExit->trigger();
    else
        QTest::mouseClick(main->btnSave, Qt::LeftButton);

    const QString question = QStringLiteral("The form was changed by another program since it "
                                            "was opened. Overwrite it with your changes?");
    QCOMPARE(texts().contains(question), otherSave);
    QTEST(QString::fromStdString(savedField("5", 7)), "surname");
    QCOMPARE(main->isVisible(), open);
    QCOMPARE(main->Saved(), answer == -1 || answer == QMessageBox::Yes);
    // A closed window's last message carries 65538 when the form was saved and 65537 when not. A
    // window still open after a save of its own must not ask the overwrite question at its next
    // save.
    if (!open) {
        const auto messages = received(*FHost);
        QCOMPARE(messages.last().WParam, main->Saved() ? 65538u : 65537u);
    } else if (answer == QMessageBox::Yes || !otherSave) {
        // Once saved here, the next save asks nothing.
        FMessages.clear();
        QTest::mouseClick(main->btnSave, Qt::LeftButton);
        QVERIFY(FMessages.isEmpty());
    }
}

void TestMain::aSwitchFocusesOnlyWhereTheUserIsToWork_data() {
    QTest::addColumn<int>("field"); // set to value in the form
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("jump"); // from the first result, else Alt+N on Client Details
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("box");

    QTest::newRow("jump to the tax file number on Client Details")
        << 12 << "123 456 789" << true << 0 << "ebTFN_I";
    // The year box is enabled because the return is marked not necessary; the screen's first
    // control comes before it in the tab order.
    QTest::newRow("jump to the year on Action Details")
        << 40 << "1899" << true << 1 << "cbxYearNotRequired";
    QTest::newRow("Next: the first control of Action Details")
        << 53 << "5" << false << 1 << "chkbxAppointTaxAgent_Tax";
}

// The focus changes are recorded only around the switch itself. Every widget the focus reached
// must be the target box or inside it, and must have an accessible name.
void TestMain::aSwitchFocusesOnlyWhereTheUserIsToWork() {
    // A screen reader announces every control the focus reaches: on the way to the box it
    // would read out the new screen itself, an unnamed panel, and any control passed on the
    // way; a calendar made with the date box would announce one of its days.
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(bool, jump);
    QFETCH(int, screen);
    QFETCH(QString, box);
    const QByteArray text = value.toLatin1();
    writeForm("5", {{32, "Y"}, {33, "Moved overseas"}, {40, "2003"}, {field, text.constData()}});
    auto main = start({"RETURN=5", "DIR=" + FData});
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QTreeView* list = nullptr;
    if (jump) {
        QTest::mouseClick(main->btnVErrors, Qt::LeftButton);
        auto* validation = qobject_cast<TfmValidation*>(main->CurrentScreen());
        QVERIFY(validation);
        list = validation->lstbxErrors;
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Down);
    }

    struct TStop {
        QPointer<QWidget> Widget;
        QString Name; // as assistive tools read it
        QString Class;
    };
    QList<TStop> stops;
    // The recording connection is dropped after Settle, so focus changes from later checks are not
    // counted.
    const auto recording =
        connect(qApp, &QApplication::focusChanged, this, [&stops](QWidget*, QWidget* Now) {
            if (!Now)
                return;
            stops << TStop{Now, QAccessible::queryAccessibleInterface(Now)->text(QAccessible::Name),
                           QString::fromLatin1(Now->metaObject()->className())};
        });
    if (jump)
        QTest::keyClick(list, Qt::Key_Return);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(main->ShownScreen(), screen);
    TWorkstationDriver::Settle();
    disconnect(recording);

    TChildForm* shown = main->CurrentScreen();
    const QWidget* expected = shown->findChild<QWidget*>(box);
    QVERIFY(expected);
    QVERIFY(!stops.isEmpty());
    const auto onBox = [expected](const QWidget* Widget) {
        return Widget == expected || expected->isAncestorOf(Widget);
    };
    QVERIFY2(onBox(stops.last().Widget), qPrintable(stops.last().Class));
    // Leaving the old box moves no focus (a stop on the Help button was heard before), so the box
    // is the only stop of the switch.
    for (const TStop& stop : stops) {
        QVERIFY2(!stop.Name.isEmpty(), qPrintable(stop.Class + " took the focus unnamed"));
        QVERIFY2(onBox(stop.Widget), qPrintable(stop.Name + " took the focus first"));
    }
    // No calendar may exist on the new screen: a date box that made one would put an unnamed day
    // widget on the focus path.
    QVERIFY(shown->findChildren<QCalendarWidget*>().isEmpty());
    QVERIFY(FMessages.isEmpty());
}

// F1 from the main window activates the help window with the focus in its topic filter. A second
// F1, after the main window has been brought back to the front, must do the same again.
void TestMain::f1AgainActivatesTheHelpWindowAtItsFilter() {
    writeForm("5", {});
    auto main = start({"RETURN=5", "DIR=" + FData});
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    THelpWindow* help = main->HelpWindow();
    QVERIFY(help);
    QTRY_VERIFY(help->isActiveWindow());
    auto* filter = help->findChild<QLineEdit*>(QStringLiteral("edtFindTopic"));
    QTRY_COMPARE(QApplication::focusWidget(), filter);

    // Back in the main window, with the help window open behind it: F1 brings the keyboard to
    // the help again, not just its window to the front.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QVERIFY(!help->isActiveWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QTRY_VERIFY(help->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), filter);
    // The context is still 12001, Client Details.
    QCOMPARE(help->CurrentContext(), 12001);
    QVERIFY(FMessages.isEmpty());
}

// Supplies main(), which creates the QApplication and runs the TestMain slots in declaration
// order.
QTEST_MAIN(TestMain)
#include "MainTest.moc"

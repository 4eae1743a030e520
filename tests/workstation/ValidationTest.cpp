/*
 * Tests the Validation screen on a sample individual's record checked by a real TCU2004Validation:
 * its labels, the rows and their lights, duplicate reports, jumps, help contexts, keyboard
 * movement, row wrapping and what assistive tools read and hear. Before each test, init empties
 * and refills the record, sets a client summary and makes the screen; tests then change fields
 * before showScreen, and the rows follow those changes. The screen context gives the screen the
 * validation, a factory for the CU navigation map and a RequestScreen callback that only records
 * the jump in FJump. Lights are read from grabbed pixels, and announcements are caught by swapping
 * the list's announcer for the life of a TAnnouncements object.
 */
#include "workstation/Validation.h"

#include "engine/store/CUFields.h"
#include "engine/validation/CU2004ValidationControl.h"
#include "tests/support/SampleForms.h"
#include "tests/support/ScreenTest.h"
#include "workstation/CUValidationNavigation.h"
#include "workstation/ScreenTable.h"
#include "workstation/ValidationResultList.h"
#include "workstation/ValidationResultModel.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <optional>
#include <tuple>
#include <utility>

// The Validation screen on a real form record and the real validation, driven with the mouse and
// the keyboard. Where a jump goes is what the screen asks of the main window.

namespace {

// What RequestScreen was asked for; the defaulted comparison lets QCOMPARE compare a
// std::optional<TJump> directly.
struct TJump {
    int Screen;
    std::string Tag;
    bool operator==(const TJump&) const = default;
};

// None when no single colour clearly wins at the sampled pixel.
enum class TLight { None, Red, Green };

// The light a row shows, from the pixels drawn where the light goes.
TLight lightOf(QTreeView* List, int Row) {
    // The pixel read is 3 + 8 to the right of and 2 + 8 below the top-left corner of the row's
    // code cell, which is where the light's centre is taken to be.
    const QRect rect = List->visualRect(List->model()->index(Row, 0));
    // Grabbing the viewport renders it, so the colour tested is what is painted, not a value held
    // by the model.
    const QImage image = List->viewport()->grab().toImage();
    const QColor centre = image.pixelColor(rect.left() + 3 + 8, rect.top() + 2 + 8);
    // A channel must exceed twice each of the other two: (200, 60, 50) reads as red, while (200,
    // 150, 50), grey or white read as None.
    if (centre.red() > 2 * centre.green() && centre.red() > 2 * centre.blue())
        return TLight::Red;
    if (centre.green() > 2 * centre.red() && centre.green() > 2 * centre.blue())
        return TLight::Green;
    return TLight::None;
}

// The descriptions a row of each kind and the matching legend light must give, compared exactly.
const QString VError = QStringLiteral("V error: must be corrected before lodgement");
const QString Warning = QStringLiteral("Warning: does not affect lodgement");

// A row of the list as assistive tools read it: its cells' names and descriptions.
struct TSpokenRow {
    QString Code;
    QString Message;
    QString CodeDescription;
    QString MessageDescription;
    bool operator==(const TSpokenRow&) const = default;
};

// Either cell missing gives an empty row, so a missing row fails the comparison instead of
// crashing.
TSpokenRow spokenRow(QAccessibleTableInterface* Table, int Row) {
    QAccessibleInterface* code = Table->cellAt(Row, 0);
    QAccessibleInterface* message = Table->cellAt(Row, 1);
    if (!code || !message)
        return {};
    return {code->text(QAccessible::Name), message->text(QAccessible::Name),
            code->text(QAccessible::Description), message->text(QAccessible::Description)};
}

// What the list announced: each focus event as the row whose cell it names, by that row's code,
// message and description as a screen reader reads them from the event.
struct TAnnounced {
    QString Code;
    QString Message;
    QString Description;
    bool operator==(const TAnnounced&) const = default;
};

// Listens to the list's announcements for its lifetime, in place of the platform's
// accessibility, which the headless platform does not have.
class TAnnouncements {
public:
    // The constructor installs the listener and keeps the announcer it replaced in FOld; the
    // destructor puts it back, so later tests get the announcer they had before.
    TAnnouncements()
        : FOld(TValidationResultList::SetAnnouncer([this](QAccessibleEvent& Event) {
              QAccessibleInterface* cell = Event.accessibleInterface();
              QAccessibleTableCellInterface* place = cell ? cell->tableCellInterface() : nullptr;
              // Anything other than a focus event on a table cell is still recorded, as a marker
              // row, so an unexpected event makes the comparison fail instead of passing
              // unnoticed.
              if (Event.type() != QAccessible::Focus || !place) {
                  FHeard << TAnnounced{QStringLiteral("(not a focus event of a cell)"), {}, {}};
                  return;
              }
              // The event names only the code cell, so the message is read from column 1 of the
              // same row through the cell's table.
              QAccessibleInterface* message =
                  place->table()->tableInterface()->cellAt(place->rowIndex(), 1);
              FHeard << TAnnounced{cell->text(QAccessible::Name),
                                   message ? message->text(QAccessible::Name) : QString(),
                                   cell->text(QAccessible::Description)};
          })) {}
    ~TAnnouncements() { TValidationResultList::SetAnnouncer(FOld); }
    // The listener captures this, so an object must stay where it was made; copying is therefore
    // removed.
    TAnnouncements(const TAnnouncements&) = delete;
    TAnnouncements& operator=(const TAnnouncements&) = delete;

    // What was heard since the last call.
    QList<TAnnounced> Take() { return std::exchange(FHeard, {}); }

private:
    // Collects announcements until Take empties it.
    QList<TAnnounced> FHeard;
    TValidationResultList::TAnnouncer FOld;
};

} // namespace

// Each slot runs between init and cleanup, so every test starts with a new screen on a freshly
// filled record.
class TestValidation : public ScreenTest<TfmValidation> {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { closeScreen(); }

    void screenAsDesigned();
    void formWithNotesOnlyHasGreenLightsAndNoStatus();
    void formThatCannotBeReadAsTagsHasARedLight();
    void formWithErrorsListsEachMessageOnceInReportOrder();
    void sameMessageListedOnceUnderFirstReport();
    void jumpToTheScreenThatCorrects_data();
    void jumpToTheScreenThatCorrects();
    void nextWithoutSelectionGoesToClientDetails();
    void selectionSetsHelpContext();
    void upAndDownMoveThroughTheList();
    void longMessagesWrapAndFollowTheWidth();
    void rowsAndLegendTellVErrorFromWarningInWords();
    void everySelectionIsAnnouncedOnce_data();
    void everySelectionIsAnnouncedOnce();

private:
    // Handed to the screen through its context; it lives in the fixture, so it outlives each
    // screen.
    TCU2004Validation FValidation;
    // Empty until the screen requests a jump; init clears it.
    std::optional<TJump> FJump;

    TScreenContext screenContext() override;
    QTreeView* list() const { return FScreen->lstbxErrors; }
    QStringList rowTexts(int Column) const;
    void clickRow(int Row);
    void doubleClickRow(int Row);
};

void TestValidation::init() {
    resetRecord();
    FillValidIndividual(FForm);
    // screenAsDesigned expects this text in lblClientDetailSummary.
    FForm.SetField(CUField::ClientSummary, "Nguyen, Linh");
    FJump.reset();
    makeScreen();
}

// The screen lists the main window's validation of the record; a jump is only recorded.
TScreenContext TestValidation::screenContext() {
    // Starts from the base context and replaces the validation, the navigation factory and the
    // jump request.
    TScreenContext context = ScreenTest::screenContext();
    context.Validation = &FValidation;
    // The screen builds its own map from this factory; keys are resolved in the CU screens table,
    // so screen 0 is Client Details and screen 1 Action Details.
    context.NavigationClass = [] {
        return TValidationNavigationList::Create<TCUValidationNavigation>(
            [](std::string_view Key) { return ScreenIndexOf(CUScreenTable(), Key); });
    };
    // A second jump within one test fails it; QVERIFY2 returns from the lambda, so FJump keeps the
    // first jump.
    context.RequestScreen = [this](int Screen, const std::string& Tag) {
        QVERIFY2(!FJump, "one jump at a time");
        FJump = TJump{Screen, Tag};
    };
    return context;
}

// Column 0 holds the code and column 1 the message.
QStringList TestValidation::rowTexts(int Column) const {
    QStringList texts;
    for (int row = 0; row < list()->model()->rowCount(); ++row)
        texts << list()->model()->index(row, Column).data().toString();
    return texts;
}

// Clicks the centre of the message cell, which selects the row.
void TestValidation::clickRow(int Row) {
    const QRect rect = list()->visualRect(list()->model()->index(Row, 1));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestValidation::doubleClickRow(int Row) {
    const QPoint centre = list()->visualRect(list()->model()->index(Row, 1)).center();
    // A double click is a press and release followed by a second press, a double-click event
    // and a release, as the window system delivers them.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, centre);
}

// The help context stays 0 until a row is selected.
void TestValidation::screenAsDesigned() {
    showScreen();
    QCOMPARE(FScreen->lblTitle->text(), QStringLiteral("Validation Errors"));
    QCOMPARE(FScreen->lblClientDetailSummary->text(), QStringLiteral("Nguyen, Linh"));
    QCOMPARE(FScreen->HelpContext(), 0);
    const std::pair<const char*, const char*> texts[] = {
        {"lblErrorsFound", "The following errors and/or warnings have been found on this form"},
        {"lblRedLight", "red lights signify ATO V Edits that MUST be corrected before lodgement."},
        {"lblGreenLight", "green lights signify warnings and informational messages that do not "
                          "affect lodgement."},
        {"lblNavigation", "NAVIGATION"},
        {"lblNavigationHint", "To correct an error or warning, choose an item then click on Next "
                              "or double click to go to the relevant worksheet."},
        {"lblHelp", "HELP"},
        {"lblHelpHint", "Select a V Edit then press F1 to get a detailed help file on how to "
                        "correct the V Edit."},
    };
    // Each label must exist and be shown, not only carry the right text.
    for (auto [name, text] : texts) {
        auto* label = FScreen->findChild<QLabel*>(QLatin1StringView(name));
        QVERIFY2(label && label->isVisible(), name);
        QCOMPARE(label->text(), QLatin1StringView(text));
    }
    QHeaderView* header = list()->header();
    // A fixed 20-pixel header whose sections cannot be clicked.
    QCOMPARE(header->height(), 20);
    QVERIFY(!header->sectionsClickable());
    QCOMPARE(list()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Error No"));
    QCOMPARE(list()->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Description"));
    // The 90-pixel code column is the width that longMessagesWrapAndFollowTheWidth subtracts.
    QCOMPARE(header->sectionSize(0), 90);
    QCOMPARE(FScreen->btnPrev->text(), QStringLiteral("&Prev"));
    QCOMPARE(FScreen->btnNext->toolTip(), QStringLiteral("Goto the next screen in the series"));
    // From the list, Tab goes through the buttons in order.
    list()->setFocus(Qt::OtherFocusReason);
    const QWidget* chain[] = {FScreen->btnPrev, FScreen->btnNext, FScreen->btnClose};
    for (const QWidget* next : chain) {
        tab();
        QCOMPARE(focused(), next);
    }
}

void TestValidation::formThatCannotBeReadAsTagsHasARedLight() {
    // A value that breaks its tag line: the form cannot be lodged, and says why in red.
    FForm.SetField(CUField::FamilyName, "X^A");
    showScreen();
    // The reading failure is one row with an empty code and the failure as its message.
    QCOMPARE(rowTexts(0), QStringList{QString()});
    QCOMPARE(rowTexts(1),
             QStringList{"Invalid tag value found. Tag is not 3 characters in length"});
    QCOMPARE(lightOf(list(), 0), TLight::Red);
    QCOMPARE(FScreen->lblValidateStatus->text(),
             QStringLiteral("Errors exist - this form cannot be lodged"));
}

void TestValidation::formWithNotesOnlyHasGreenLightsAndNoStatus() {
    // Letters repeated three times give only M501 notes: both lights are green and the status is
    // empty, though its colour is still set to green.
    FForm.SetField(CUField::FamilyName, "Nguyennn");
    FForm.SetField(CUField::FirstName, "Liiinh");
    showScreen();
    QCOMPARE(rowTexts(0), (QStringList{"M501", "M501"}));
    QCOMPARE(rowTexts(1), (QStringList{"M501 - Name field contains repeated alphas (Family name)",
                                       "M501 - Name field contains repeated alphas (First name)"}));
    QCOMPARE(lightOf(list(), 0), TLight::Green);
    QCOMPARE(lightOf(list(), 1), TLight::Green);
    QCOMPARE(FScreen->lblValidateStatus->text(), QString());
    QCOMPARE(FScreen->lblValidateStatus->palette().color(QPalette::WindowText), QColor(Qt::green));
}

void TestValidation::formWithErrorsListsEachMessageOnceInReportOrder() {
    // An individual without a first name or tax file number, titled Mr but female.
    FForm.SetField(CUField::Title, "Mr");
    FForm.SetField(CUField::FirstName, "");
    FForm.SetField(CUField::TFN, "");
    showScreen();
    // Rows come in the order the validation reported them, not sorted by code, and each message
    // appears once.
    QCOMPARE(rowTexts(0), (QStringList{"V1925A", "V1925C", "V41A", "M505"}));
    QCOMPARE(rowTexts(1), (QStringList{"V1925 - Individual details required",
                                       "V1925C - Individual details incomplete",
                                       "V41A - Title does not match sex code",
                                       "M505 - First name field is blank (First name)"}));
    const TLight lights[] = {TLight::Red, TLight::Red, TLight::Red, TLight::Green};
    for (int row = 0; row < 4; ++row)
        QCOMPARE(lightOf(list(), row), lights[row]);
    QCOMPARE(FScreen->lblValidateStatus->text(),
             QStringLiteral("Errors exist - this form cannot be lodged"));
    QCOMPARE(FScreen->lblValidateStatus->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The error list and the rows are the same results.
    QCOMPARE(FScreen->ErrorList().Count(), 4);
    // The stored message ends in a carriage return that the row's text does not show.
    QCOMPARE(FScreen->ErrorList().Items(2)->Message, "V41A - Title does not match sex code\r");
}

void TestValidation::sameMessageListedOnceUnderFirstReport() {
    showScreen();
    QCOMPARE(list()->model()->rowCount(), 0);
    // Three reports, the third differing from the second only in the case of its message; two are
    // kept, and the first keeps its own code and tag.
    FScreen->AddError("V41A", "Title does not match sex code", "ABE");
    FScreen->AddError("V41B", "Title does not match sex code", "ABD");
    FScreen->AddError("V41B", "title does not match sex code", "ABD"); // differs in case
    QCOMPARE(FScreen->ErrorList().Count(), 2);
    QCOMPARE(FScreen->ErrorList().Items(0)->Code, "V41A");
    QCOMPARE(FScreen->ErrorList().Items(0)->Tag, "ABE");
    QCOMPARE(rowTexts(0), (QStringList{"V41A", "V41B"}));
}

void TestValidation::jumpToTheScreenThatCorrects_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("screen"); // -1: no jump
    QTest::addColumn<QString>("how");

    // Every case runs under each of the three ways, fifteen rows in all.
    const char* const ways[] = {"double click", "Enter", "Next"};
    for (const char* how : ways) {
        QTest::addRow("%s, exact entry", how) << "V35"
                                              << "IJB" << 1 << how;
        QTest::addRow("%s, exact entry on Client Details", how) << "V35"
                                                                << "AMF" << 0 << how;
        // The map's V1924A entry has no tag, yet the jump carries the result's own tag BFI.
        QTest::addRow("%s, fallback", how) << "V1924A"
                                           << "BFI" << 1 << how;
        QTest::addRow("%s, no entry for the tag", how) << "V35"
                                                       << "BFY" << -1 << how;
        QTest::addRow("%s, code outside the map", how) << "V210G"
                                                       << "ABH" << -1 << how;
    }
}

void TestValidation::jumpToTheScreenThatCorrects() {
    QFETCH(QString, code);
    QFETCH(QString, tag);
    QFETCH(int, screen);
    QFETCH(QString, how);
    showScreen();
    FScreen->AddError(code.toStdString(), "A result", tag.toStdString());
    if (how == "double click") {
        doubleClickRow(0);
    } else {
        // Enter and Next act on the selected row, so the row is selected first.
        clickRow(0);
        if (how == "Enter")
            QTest::keyClick(list(), Qt::Key_Return);
        else
            QTest::mouseClick(FScreen->btnNext, Qt::LeftButton);
    }
    // With no map entry, RequestScreen is never called.
    if (screen < 0)
        QVERIFY(!FJump);
    else
        QCOMPARE(FJump, (TJump{screen, tag.toStdString()}));
}

void TestValidation::nextWithoutSelectionGoesToClientDetails() {
    // A spaced number with a bad check digit gives the single result V20.
    FForm.SetField(CUField::TFN, "123 456 789");
    showScreen();
    QCOMPARE(rowTexts(0), QStringList{"V20"});
    // Enter and double clicks on no row do nothing; Next goes to the first screen.
    QTest::keyClick(list(), Qt::Key_Return);
    // Five pixels above the viewport's bottom-left corner is below the only row, so the double
    // click lands on no row.
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {},
                       {5, list()->viewport()->height() - 5});
    QVERIFY(!FJump);
    QTest::mouseClick(FScreen->btnNext, Qt::LeftButton);
    // Next with nothing selected asks for screen 0 with an empty tag.
    QCOMPARE(FJump, (TJump{0, ""}));
}

void TestValidation::selectionSetsHelpContext() {
    showScreen();
    FScreen->AddError("V1924A", "An action edit", "BFI");
    FScreen->AddError("V210G", "An address edit outside the map", "ABH");
    FScreen->AddError("M501", "A note", "ABF");
    QCOMPARE(FScreen->HelpContext(), 0);
    clickRow(0);
    // 99000000 + 1924 * 100 + 1 for the letter A of V1924A.
    QCOMPARE(FScreen->HelpContext(), 99192401);
    clickRow(1); // no entry: the previous context stays
    QCOMPARE(FScreen->SelectedError()->Code, "V210G");
    QCOMPARE(FScreen->HelpContext(), 99192401);
    QTest::keyClick(list(), Qt::Key_Down);
    // Down moves to M501: 98000000 + 501 * 100 = 98050100.
    QCOMPARE(FScreen->HelpContext(), 98050100);
}

void TestValidation::upAndDownMoveThroughTheList() {
    showScreen();
    for (const char* code : {"V20", "V21", "V17"})
        FScreen->AddError(code, std::string("Message of ") + code, "");
    // Adding rows selects nothing; a key must move first.
    QVERIFY(!FScreen->SelectedError());
    // The fourth Down is pressed on the last row and leaves V17 selected.
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Down, "V20"}, {Qt::Key_Down, "V21"}, {Qt::Key_Down, "V17"},
        {Qt::Key_Down, "V17"}, {Qt::Key_Up, "V21"},
    };
    for (auto [key, code] : steps) {
        QTest::keyClick(list(), key);
        QVERIFY(FScreen->SelectedError());
        QCOMPARE(FScreen->SelectedError()->Code, code);
    }
}

void TestValidation::longMessagesWrapAndFollowTheWidth() {
    showScreen();
    // A fixed size makes the column widths predictable.
    FScreen->resize(673, 491);
    FScreen->AddError("V1", "Short", "");
    QString longText;
    for (int i = 0; i < 30; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    FScreen->AddError("V2", longText.toStdString(), "");
    const auto rowHeight = [this](int Row) {
        return list()->visualRect(list()->model()->index(Row, 1)).height();
    };
    const int lineHeight = list()->fontMetrics().height();
    // A one-line row is its line height plus 3 pixels.
    QCOMPARE(rowHeight(0), lineHeight + 3);
    const int narrowHeight = rowHeight(1);
    QVERIFY2(narrowHeight >= 2 * lineHeight + 3, qPrintable(QString::number(narrowHeight)));
    // The whole message is drawn: no row is cut shorter than its wrapped text.
    const int messageWidth = list()->header()->sectionSize(1);
    // The message column takes the list's width less the 90-pixel code column and 3 pixels.
    QCOMPARE(messageWidth, list()->width() - 90 - 3);
    const QRect needed = list()->fontMetrics().boundingRect(QRect(0, 0, messageWidth, 10000),
                                                            Qt::TextWordWrap, longText.trimmed());
    // The wrapped row is exactly as tall as its word-wrapped text at that width, plus the same 3
    // pixels.
    QCOMPARE(narrowHeight, needed.height() + 3);

    FScreen->resize(1300, 491);
    // These checks retry while events are processed, since the section width and row heights
    // follow the new size only once its events have run.
    QTRY_COMPARE(list()->header()->sectionSize(1), list()->width() - 90 - 3);
    QTRY_VERIFY(rowHeight(1) < narrowHeight);
}

void TestValidation::rowsAndLegendTellVErrorFromWarningInWords() {
    FForm.SetField(CUField::FamilyName, "Nguyennn");
    FForm.SetField(CUField::TFN, "123 456 789");
    showScreen();
    // The tree view's accessible interface exposes it as a table, one accessible row per result.
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(list())->tableInterface();
    QVERIFY(table);
    // The code cell and the message cell carry the same description, chosen by the kind of result.
    const TSpokenRow rows[] = {
        {"M501", "M501 - Name field contains repeated alphas (Family name)", Warning, Warning},
        {"V20", "V20 - Invalid TFN", VError, VError},
    };
    QCOMPARE(table->rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        QCOMPARE(spokenRow(table, row), rows[row]);

    // The legend's lights, by name, with what the rows of their colour say.
    const std::tuple<QLabel*, const char*, QString> lights[] = {
        {FScreen->imgRedLight, "Red light", VError},
        {FScreen->imgGreenLight, "Green light", Warning},
    };
    for (const auto& [picture, name, description] : lights) {
        QAccessibleInterface* light = QAccessible::queryAccessibleInterface(picture);
        // The legend pictures read as graphics, named by colour, with the description their rows
        // give.
        QCOMPARE(light->role(), QAccessible::Graphic);
        QCOMPARE(light->text(QAccessible::Name), QLatin1StringView(name));
        QCOMPARE(light->text(QAccessible::Description), description);
    }
}

void TestValidation::everySelectionIsAnnouncedOnce_data() {
    QTest::addColumn<QStringList>("before"); // what leads up to the step listened to
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("row");    // selected afterwards
    QTest::addColumn<bool>("heard"); // the step announces the row

    // The list has taken the focus from the keyboard, as the main window gives it, and stands on
    // the first row without selecting it. A step is a key, or an action and the row it acts on.
    const QStringList none;
    // clang-format off
    QTest::newRow("first Down, on the row the list stands on") << none << "Down" << 0 << true;
    QTest::newRow("Down after Down") << QStringList{"Down"} << "Down" << 1 << true;
    QTest::newRow("Up after two Downs") << QStringList{"Down", "Down"} << "Up" << 0 << true;
    QTest::newRow("click on the row the list stands on") << none << "click 0" << 0 << true;
    QTest::newRow("click on another row") << none << "click 2" << 2 << true;
    QTest::newRow("selection through the accessibility interface") << none << "select 2" << 2 << true;
    QTest::newRow("Down after an accessible selection") << QStringList{"select 1"} << "Down" << 2 << true;
    QTest::newRow("Down on the last row selects nothing new") << QStringList{"select 2"} << "Down" << 2 << false;
    QTest::newRow("selection while the list has not the focus") << QStringList{"unfocus"} << "select 1" << 1 << false;
    // clang-format on
}

void TestValidation::everySelectionIsAnnouncedOnce() {
    QFETCH(QStringList, before);
    QFETCH(QString, step);
    QFETCH(int, row);
    QFETCH(bool, heard);
    showScreen();
    // Added with empty tags and their messages as written, so the M501 message has no field suffix
    // here.
    const TAnnounced rows[] = {{"V20", "V20 - Invalid TFN", VError},
                               {"M501", "M501 - Name field contains repeated alphas", Warning},
                               {"V41A", "V41A - Title does not match sex code", VError}};
    for (const TAnnounced& result : rows)
        FScreen->AddError(result.Code.toStdString(), result.Message.toStdString(), "");
    list()->setFocus(Qt::TabFocusReason);
    QVERIFY(list()->hasFocus());
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(list())->tableInterface();
    // A step's first word picks the action and its second, if any, the row; for keys value(1) is
    // empty and converts to 0.
    const auto take = [&](const QString& Step) {
        const QStringList words = Step.split(u' ');
        const int target = words.value(1).toInt();
        if (words[0] == "Down" || words[0] == "Up")
            QTest::keyClick(list(), words[0] == "Down" ? Qt::Key_Down : Qt::Key_Up);
        else if (words[0] == "click")
            clickRow(target);
        else if (words[0] == "select")
            QVERIFY(table->selectRow(target));
        else if (words[0] == "unfocus")
            FScreen->btnClose->setFocus(Qt::OtherFocusReason);
    };
    for (const QString& earlier : before)
        take(earlier);

    // Made after the earlier steps, so only the step under test is heard.
    TAnnouncements announcements;
    take(step);
    // Exactly one announcement or none: a repeated or extra event fails.
    QCOMPARE(announcements.Take(), heard ? QList<TAnnounced>{rows[row]} : QList<TAnnounced>{});
    QVERIFY(FScreen->SelectedError());
    QCOMPARE(QString::fromStdString(FScreen->SelectedError()->Code), rows[row].Code);
    // The keyboard goes on from the selected row: the list stands on it.
    QCOMPARE(list()->currentIndex().row(), row);
}

// A full application rather than a GUI-less one, since the tests show widgets, click them and grab
// their pixels.
QTEST_MAIN(TestValidation)
#include "ValidationTest.moc"

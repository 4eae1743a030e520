/*
 * Tests the Client Details screen (TfmClientDetails) against a form record whose fields are named
 * by the CUField numbers. init resets the record before every case. Each case then seeds fields
 * with setFields, shows the screen and drives it with typing, clicks, Tab, list keys or
 * accessibility calls. It checks the stored fields and the store count FChanges, along with the
 * messages in FMessages and what a fresh showing of the screen displays. Cases that set fields
 * after a showing call showNewScreen again, so what the screen shows is read back from the record.
 * fitsSummary measures a text in the header label's own font against the screen's summary width.
 */
#include "workstation/ClientDetails.h"

#include "controls/DateEdit.h"
#include "controls/FormText.h"
#include "controls/TaxEdit.h"
#include "engine/store/CUFields.h"
#include "tests/support/ScreenTest.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

// The Client Details screen on a real form record, driven as a user drives it: boxes are
// clicked, typed into and left with Tab; what the record holds afterwards and what the next
// showing of the screen displays are read back.

namespace {

using namespace CUField;

// Client type codes. layoutFollowsTheClientType shows that only the exact "0" gives the individual
// layout; "00" or an empty field gives the non-individual one.
const char* const Individual = "0";
const char* const Company = "1";

// Valid numbers other than the ones the fixtures start with.
constexpr char OtherTFN[] = "876543210";
constexpr char OtherABN[] = "53004085616";

} // namespace

class TestClientDetails : public ScreenTest<TfmClientDetails> {
    Q_OBJECT

private slots:
    void init() { resetRecord(); }
    void cleanup() { closeScreen(); }

    void layoutFollowsTheClientType_data();
    void layoutFollowsTheClientType();
    void eachBoxIsStoredOnLeaveAndShownAgain_data();
    void eachBoxIsStoredOnLeaveAndShownAgain();
    void titleAndSuffixListsIgnoreCaseAndTypeAhead();
    void typeAheadSeesTheKeysWhileTheListIsOpen_data();
    void typeAheadSeesTheKeysWhileTheListIsOpen();
    void sexBoxesExcludeEachOtherAndStoreOnLeave();
    void previousNameIsErasedWhileTheAnswerIsNo();
    void emptyingANumberEmptiesItsTrailingBox_data();
    void emptyingANumberEmptiesItsTrailingBox();
    void aRefusedLeaveStoresNothing_data();
    void aRefusedLeaveStoresNothing();
    void summaryFitsTheHeader_data();
    void summaryFitsTheHeader();
    void summaryFollowsTypingWithoutANotification();
    void tabChainFollowsTheDesign_data();
    void tabChainFollowsTheDesign();
    void theCalendarOpensFromTheKeyboard();
    void everyControlIsNamedByItsCaption();
    void assistiveToolsHearEachControlByItsCaption_data();
    void assistiveToolsHearEachControlByItsCaption();
    void textSetByAToolPassesTheBoxsChecks_data();
    void textSetByAToolPassesTheBoxsChecks();
    void aSexBoxTickedByAToolIsStoredWithItsGroup();
    void columnsFollowTheWidth();

private:
    bool fitsSummary(const QString& Text) const;
};

// The limit is inclusive, so a text whose advance is exactly the summary width fits. The "exactly
// 160 pixels" row depends on this.
bool TestClientDetails::fitsSummary(const QString& Text) const {
    const QFontMetrics metrics(FScreen->lblClientDetailSummary->font());
    return metrics.horizontalAdvance(Text) <= TfmClientDetails::SummaryWidth;
}

// ---- layouts ---------------------------------------------------------------------------------

void TestClientDetails::layoutFollowsTheClientType_data() {
    // Rows with a client type that is neither "0" nor "1" show that anything other than the exact
    // "0" falls to the non-individual layout.
    QTest::addColumn<QByteArray>("clientType");
    QTest::addColumn<bool>("individual");
    QTest::newRow("0 is an individual") << QByteArray("0") << true;
    QTest::newRow("1") << QByteArray("1") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("00") << QByteArray("00") << false;
}

void TestClientDetails::layoutFollowsTheClientType() {
    QFETCH(QByteArray, clientType);
    QFETCH(bool, individual);
    FForm.SetField(ClientType, clientType.toStdString());
    // Both an individual's family name and a company's first name line are seeded, so the test can
    // check that only the group on display is loaded.
    setFields({{FamilyName, "Nguyen"},
               {NonIndividualName1, "Acme Holdings"},
               {TFN, "123 456 782"},
               {ChangeOfName, "Y"},
               {PreviousName1, "Tran"},
               {TaxAgentNumber, "72234561"},
               {AgentContactName, "Sam Taylor"},
               {AgentAreaCode, "02"},
               {AgentPhone, "4229 1000"},
               {ClientReference, "NGUY0042"}});
    showNewScreen();

    QCOMPARE(FScreen->grpbxClientName_Individual->isVisible(), individual);
    QCOMPARE(FScreen->grpbxClientName_NI->isVisible(), !individual);
    // Only the group on display is loaded.
    QCOMPARE(control<TTaxEdit>("ebSurname_I")->text(),
             individual ? QStringLiteral("Nguyen") : QString());
    QCOMPARE(control<TTaxEdit>("ebSurname_NI")->text(),
             individual ? QString() : QStringLiteral("Acme Holdings"));
    QCOMPARE(control<TTaxEdit>("ebClientType")->text(),
             individual ? QStringLiteral("Individual") : QStringLiteral("Non Individual"));

    // The previous name: a surname for a person, two lines of a name otherwise.
    const QString caption =
        individual ? QStringLiteral("Previous Surname") : QStringLiteral("Previous Name");
    QCOMPARE(FScreen->lblSurname_Change->text(), caption);
    QCOMPARE(FScreen->ebSurname_Change->accessibleName(), caption);
    // Maximum lengths: 30 for a person's previous surname and 38 for a company's previous name
    // line.
    QCOMPARE(FScreen->ebSurname_Change->MaxLength(), individual ? 30 : 38);
    QCOMPARE(FScreen->ebBusinessName2_Change->isVisible(), !individual);
    QCOMPARE(FScreen->ebSurname_Change->text(), QStringLiteral("Tran"));

    // The host's values are shown and cannot be changed.
    const std::pair<const char*, const char*> readOnly[] = {
        {"ebAgentNumber", "72234561"}, {"ebAgentName", "Sam Taylor"}, {"ebAgentAreaCode", "02"},
        {"ebAgentPhone", "4229 1000"}, {"ebClientID", "NGUY0042"},
    };
    // Each host value is shown exactly as seeded, and its box is disabled.
    for (const auto& [name, value] : readOnly) {
        QCOMPARE(control<TTaxEdit>(name)->text(), QLatin1StringView(value));
        QVERIFY(!control(name)->isEnabled());
    }
    QVERIFY(!control("ebClientType")->isEnabled());
    QCOMPARE(FChanges, 0); // showing notifies nobody
}

void TestClientDetails::eachBoxIsStoredOnLeaveAndShownAgain_data() {
    QTest::addColumn<QByteArray>("clientType");
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("fieldNo");
    QTest::addColumn<QByteArray>("stored");

    const QByteArray person = Individual;
    const QByteArray company = Company;
    // Name boxes capitalise each word when stored: "van der berg" becomes "Van Der Berg". Numbers
    // are stored in digit groups: a 9-digit TFN as 3-3-3 ("876 543 210") and an 11-digit ABN as
    // 2-3-3-3. A date typed as eight digits is stored as dd/mm/yyyy, and trailing boxes are stored
    // as typed.
    QTest::newRow("surname") << person << QByteArray("ebSurname_I") << "van der berg" << FamilyName
                             << QByteArray("Van Der Berg");
    QTest::newRow("first name") << person << QByteArray("ebFirstName_I") << "jane" << FirstName
                                << QByteArray("Jane");
    QTest::newRow("other names") << person << QByteArray("ebOtherName_I") << "mary ann"
                                 << OtherNames << QByteArray("Mary Ann");
    QTest::newRow("date of birth")
        << person << QByteArray("ebDOB") << "14031972" << DateOfBirth << QByteArray("14/03/1972");
    QTest::newRow("TFN grouped") << person << QByteArray("ebTFN_I") << OtherTFN << TFN
                                 << QByteArray("876 543 210");
    QTest::newRow("TFN trailing") << person << QByteArray("ebTFN_CAC_I") << "7" << TrailingNumeric
                                  << QByteArray("7");
    QTest::newRow("ABN grouped") << person << QByteArray("ebABN_I") << OtherABN << ABN
                                 << QByteArray("53 004 085 616");
    QTest::newRow("ABN branch") << person << QByteArray("ebABN_I_TrailingNumeric") << "002"
                                << ABNBranch << QByteArray("002");
    QTest::newRow("previous surname") << person << QByteArray("ebSurname_Change") << "jones"
                                      << PreviousName1 << QByteArray("Jones");
    QTest::newRow("name line 1") << company << QByteArray("ebSurname_NI") << "acme pty ltd"
                                 << NonIndividualName1 << QByteArray("Acme Pty Ltd");
    QTest::newRow("name line 2") << company << QByteArray("ebFirstname_NI") << "trading & co"
                                 << NonIndividualName2 << QByteArray("Trading & Co");
    QTest::newRow("company TFN") << company << QByteArray("ebTFN_NI") << OtherTFN << TFN
                                 << QByteArray("876 543 210");
    QTest::newRow("company TFN trailing")
        << company << QByteArray("ebTFNCAC_NI") << "12" << TrailingNumeric << QByteArray("12");
    QTest::newRow("company ABN") << company << QByteArray("ebABN_NI") << OtherABN << ABN
                                 << QByteArray("53 004 085 616");
    QTest::newRow("company ABN branch")
        << company << QByteArray("ebABN_TrailingNumeric") << "3" << ABNBranch << QByteArray("3");
    QTest::newRow("previous name 1") << company << QByteArray("ebSurname_Change") << "old name"
                                     << PreviousName1 << QByteArray("Old Name");
    QTest::newRow("previous name 2") << company << QByteArray("ebBusinessName2_Change") << "group"
                                     << PreviousName2 << QByteArray("Group");
}

void TestClientDetails::eachBoxIsStoredOnLeaveAndShownAgain() {
    QFETCH(QByteArray, clientType);
    QFETCH(QByteArray, box);
    QFETCH(QString, typed);
    QFETCH(int, fieldNo);
    QFETCH(QByteArray, stored);
    FForm.SetField(ClientType, clientType.toStdString());
    // The numbers are seeded so a trailing box is typed into with its number already present,
    // since emptying a number empties its trailing box. ChangeOfName "Y" enables the previous-name
    // boxes, which are disabled while the answer is "N".
    setFields({{TFN, "123 456 782"}, {ABN, "51 824 753 556"}, {ChangeOfName, "Y"}});
    showNewScreen();

    // typeInto enters the text and leaves the box. A single store with no message shows the text
    // passed the box's checks.
    typeInto(box.constData(), typed);
    QCOMPARE(field(fieldNo), stored.toStdString());
    QCOMPARE(FChanges, 1);
    QVERIFY(FMessages.isEmpty());

    // A second showing reads the stored form of the value back into the same box.
    showNewScreen();
    QCOMPARE(control<QLineEdit>(box.constData())->text(), QString::fromLatin1(stored));
}

// ---- lists and check boxes ---------------------------------------------------------------------

void TestClientDetails::titleAndSuffixListsIgnoreCaseAndTypeAhead() {
    // The seeded values differ from the list items only in case. They are still matched and shown
    // in the lists' spelling, "Mr" and "Junior".
    setFields({{ClientType, Individual}, {Title, "MR"}, {Suffix, "junior"}});
    showNewScreen();
    auto* title = FScreen->cbxTitle;
    auto* suffix = FScreen->cbxSuffix;
    // The number of items in each list.
    QCOMPARE(title->count(), 117);
    QCOMPARE(suffix->count(), 13);
    QCOMPARE(title->currentText(), QStringLiteral("Mr"));
    QCOMPARE(suffix->currentText(), QStringLiteral("Junior"));

    // Leaving any box of the group stores the list items as the lists spell them.
    typeInto("ebSurname_I", QStringLiteral("Smith"));
    QCOMPARE(field(Title), std::string("Mr"));
    QCOMPARE(field(Suffix), std::string("Junior"));

    // Back into the title list from the surname.
    tab(Qt::Key_Backtab);
    tab(Qt::Key_Backtab);
    QCOMPARE(focusedName(), QStringLiteral("cbxTitle"));
    // Each key extends the typed text: "D" gives Dame and "Do" gives Doctor. "Dox" matches no
    // title, so the list shows nothing, and "m" still finds Madam. Backspace clears the choice,
    // and "d" finds Dame again.
    const std::pair<char, const char*> keys[] = {
        {'D', "Dame"}, {'o', "Doctor"}, {'x', ""}, {'m', "Madam"}, {'\b', ""}, {'d', "Dame"},
    };
    for (const auto& [key, shown] : keys) {
        if (key == '\b')
            QTest::keyClick(title, Qt::Key_Backspace);
        else
            QTest::keyClick(title, key);
        QCOMPARE(title->currentText(), QLatin1StringView(shown));
    }
    QCOMPARE(focusedName(), QStringLiteral("cbxTitle")); // typed keys never move on
    QTest::keyClick(title, Qt::Key_Tab);
    QCOMPARE(field(Title), std::string("Dame"));

    // Every entry starts the typed text afresh: "o" alone begins no title.
    tab(Qt::Key_Backtab);
    QCOMPARE(focusedName(), QStringLiteral("cbxTitle"));
    QTest::keyClick(title, 'o');
    QCOMPARE(title->currentIndex(), -1);

    // The suffix list types ahead the same way.
    suffix->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(suffix, "jus");
    QCOMPARE(suffix->currentText(), QStringLiteral("Justice of the Peace"));
    QTest::keyClick(suffix, Qt::Key_Tab);
    QCOMPARE(field(Suffix), std::string("Justice of the Peace"));
    // Leaving the suffix stores the whole group. The title list, left with no item, stores an
    // empty title.
    QCOMPARE(field(Title), std::string());
}

void TestClientDetails::typeAheadSeesTheKeysWhileTheListIsOpen_data() {
    QTest::addColumn<QString>("keys"); // typed into the open list; "v" is Down
    QTest::addColumn<int>("closingKey");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("open"); // the list is still open after the closing key

    // The list's own search would find "Doctor" for "dox"; the type-ahead starts again at "x",
    // which begins no title.
    QTest::newRow("no title for dox") << "dox" << int(Qt::Key_Return) << "" << false;
    QTest::newRow("doc") << "doc" << int(Qt::Key_Return) << "Doctor" << false;
    // A closing key of 0 presses nothing after the letters, so the list stays open.
    QTest::newRow("letters keep the list open") << "ra" << 0 << "Rabbi" << true;
    // "rab" still shows Rabbi. Down moves to the next item, Rear Admiral, and Enter takes it.
    QTest::newRow("Down then Enter takes the item shown")
        << "rabv" << int(Qt::Key_Enter) << "Rear Admiral" << false;
    QTest::newRow("Backspace empties and closes") << "ra" << int(Qt::Key_Backspace) << "" << false;
    QTest::newRow("Escape closes with the typed item")
        << "ra" << int(Qt::Key_Escape) << "Rabbi" << false;
}

void TestClientDetails::typeAheadSeesTheKeysWhileTheListIsOpen() {
    QFETCH(QString, keys);
    QFETCH(int, closingKey);
    setFields({{ClientType, Individual}, {Title, "Ms"}});
    showNewScreen();
    auto* title = FScreen->cbxTitle;
    title->setFocus(Qt::TabFocusReason);
    // Opening the popup is not immediate, so QTRY_VERIFY waits until the list view is shown.
    QTest::keyClick(title, Qt::Key_Down, Qt::AltModifier); // drops the list down
    QTRY_VERIFY(title->view()->isVisible());
    // Keys go where the toolkit sends them while the list is open.
    const auto list = [] {
        return QApplication::activePopupWidget()->focusWidget();
    };
    for (QChar key : keys) {
        if (key == u'v')
            QTest::keyClick(list(), Qt::Key_Down);
        else
            QTest::keyClick(list(), key.toLatin1());
    }
    if (closingKey)
        QTest::keyClick(list(), Qt::Key(closingKey));
    QTEST(title->currentText(), "shown");
    QTEST(title->view()->isVisible(), "open");
    // Closes the list in the rows where it stayed open, so that Tab reaches the combo box itself
    // and leaves it. The title shown is then stored.
    title->hidePopup();
    QTest::keyClick(title, Qt::Key_Tab);
    QCOMPARE(QString::fromStdString(field(Title)), title->currentText());
}

void TestClientDetails::sexBoxesExcludeEachOtherAndStoreOnLeave() {
    setFields({{ClientType, Individual}, {Sex, "F"}});
    showNewScreen();
    auto* male = FScreen->chkbxMale;
    auto* female = FScreen->chkbxFemale;
    QVERIFY(!male->isChecked());
    QVERIFY(female->isChecked());

    // A click only keeps the boxes apart; leaving the box stores.
    QTest::mouseClick(male, Qt::LeftButton);
    QVERIFY(male->isChecked());
    QVERIFY(!female->isChecked());
    QCOMPARE(field(Sex), std::string("F"));
    QCOMPARE(FChanges, 0);
    QTest::keyClick(male, Qt::Key_Tab);
    // The focus moves to the next box, Female, and "M" is stored.
    QCOMPARE(focusedName(), QStringLiteral("chkbxFemale"));
    QCOMPARE(field(Sex), std::string("M"));
    QCOMPARE(FChanges, 1);

    // Clicking the checked box unchecks it and leaves the other unchecked.
    QTest::mouseClick(male, Qt::LeftButton);
    QVERIFY(!male->isChecked());
    QVERIFY(!female->isChecked());
    QTest::keyClick(male, Qt::Key_Tab);
    QCOMPARE(field(Sex), std::string());

    // Only the exact codes check a box, and leaving the group stores what the boxes show.
    FForm.SetField(Sex, "m");
    showNewScreen();
    QVERIFY(!FScreen->chkbxMale->isChecked());
    QVERIFY(!FScreen->chkbxFemale->isChecked());
    typeInto("ebSurname_I", QStringLiteral("Smith"));
    QCOMPARE(field(Sex), std::string());
}

void TestClientDetails::previousNameIsErasedWhileTheAnswerIsNo() {
    setFields({{ClientType, Individual},
               {ChangeOfName, "N"},
               {PreviousName1, "Old"},
               {PreviousName2, "Name"}});
    showNewScreen();
    auto* changed = FScreen->chkbxNameChanged;
    // Showing with the answer "N" empties both previous-name fields. It does this without counting
    // a change, as FChanges 0 shows.
    QVERIFY(!changed->isChecked());
    QCOMPARE(field(PreviousName1), std::string());
    QCOMPARE(field(PreviousName2), std::string());
    QVERIFY(!FScreen->ebSurname_Change->isEnabled());
    QVERIFY(!FScreen->lblSurname_Change->isEnabled());
    QCOMPARE(FChanges, 0);

    // This check box stores at once on a click, unlike the sex boxes, and it enables the
    // previous-name box empty.
    QTest::mouseClick(changed, Qt::LeftButton);
    QCOMPARE(field(ChangeOfName), std::string("Y"));
    QVERIFY(FScreen->ebSurname_Change->isEnabled());
    QCOMPARE(FScreen->ebSurname_Change->text(), QString());
    QCOMPARE(FChanges, 1);

    typeInto("ebSurname_Change", QStringLiteral("brown"));
    QCOMPARE(field(PreviousName1), std::string("Brown"));
    QCOMPARE(FChanges, 2);
    showNewScreen(); // kept while the answer is yes
    QCOMPARE(FScreen->ebSurname_Change->text(), QStringLiteral("Brown"));

    // Answering no again stores "N", erases the kept name from the record and the box, and
    // disables the box. That is three changes in all.
    QTest::mouseClick(FScreen->chkbxNameChanged, Qt::LeftButton);
    QCOMPARE(field(ChangeOfName), std::string("N"));
    QCOMPARE(field(PreviousName1), std::string());
    QCOMPARE(FScreen->ebSurname_Change->text(), QString());
    QVERIFY(!FScreen->ebSurname_Change->isEnabled());
    QCOMPARE(FChanges, 3);
}

// ---- numbers -----------------------------------------------------------------------------------

void TestClientDetails::emptyingANumberEmptiesItsTrailingBox_data() {
    QTest::addColumn<QByteArray>("clientType");
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("trailing");
    QTest::addColumn<int>("numberField");
    QTest::addColumn<int>("trailingField");
    QTest::addColumn<int>("otherTrailingField");
    // Each row also names the other number's trailing field, to show that emptying one number
    // leaves the other's trailing value alone.
    QTest::newRow("TFN") << QByteArray(Individual) << QByteArray("ebTFN_I")
                         << QByteArray("ebTFN_CAC_I") << TFN << TrailingNumeric << ABNBranch;
    QTest::newRow("ABN") << QByteArray(Individual) << QByteArray("ebABN_I")
                         << QByteArray("ebABN_I_TrailingNumeric") << ABN << ABNBranch
                         << TrailingNumeric;
    QTest::newRow("company TFN") << QByteArray(Company) << QByteArray("ebTFN_NI")
                                 << QByteArray("ebTFNCAC_NI") << TFN << TrailingNumeric
                                 << ABNBranch;
    QTest::newRow("company ABN") << QByteArray(Company) << QByteArray("ebABN_NI")
                                 << QByteArray("ebABN_TrailingNumeric") << ABN << ABNBranch
                                 << TrailingNumeric;
}

void TestClientDetails::emptyingANumberEmptiesItsTrailingBox() {
    QFETCH(QByteArray, clientType);
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, trailing);
    QFETCH(int, numberField);
    QFETCH(int, trailingField);
    QFETCH(int, otherTrailingField);
    FForm.SetField(ClientType, clientType.toStdString());
    setFields({{TFN, "123 456 782"},
               {TrailingNumeric, "12"},
               {ABN, "51 824 753 556"},
               {ABNBranch, "001"}});
    showNewScreen();

    // Typing an empty string and leaving empties the number and its trailing field in one store.
    // The trailing box is emptied on screen too.
    typeInto(number.constData(), QString());
    QCOMPARE(field(numberField), std::string());
    QCOMPARE(field(trailingField), std::string());
    QCOMPARE(control<QLineEdit>(trailing.constData())->text(), QString());
    QVERIFY(!field(otherTrailingField).empty()); // the other number still has its own
    QCOMPARE(FChanges, 1);
}

void TestClientDetails::aRefusedLeaveStoresNothing_data() {
    QTest::addColumn<QByteArray>("clientType");
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("fieldNo");
    QTest::addColumn<QString>("corrected");
    // "123456789" fails the TFN check digit and "12345678901" the ABN checks. 31 February does not
    // exist, while 29/02/2004 does because 2004 is a leap year.
    QTest::newRow("TFN check digit")
        << QByteArray(Individual) << QByteArray("ebTFN_I") << "123456789"
        << "Invalid Tax File Number (TFN)" << TFN << OtherTFN;
    QTest::newRow("ABN check digits")
        << QByteArray(Individual) << QByteArray("ebABN_I") << "12345678901"
        << "Invalid Australian Business Number (ABN)" << ABN << OtherABN;
    QTest::newRow("company TFN") << QByteArray(Company) << QByteArray("ebTFN_NI") << "123456789"
                                 << "Invalid Tax File Number (TFN)" << TFN << OtherTFN;
    QTest::newRow("no such date")
        << QByteArray(Individual) << QByteArray("ebDOB") << "31/02/2004"
        << "The date must be a day, month and year in dd/mm/yyyy format, such as 25/12/1970"
        << DateOfBirth << "29/02/2004";
}

void TestClientDetails::aRefusedLeaveStoresNothing() {
    QFETCH(QByteArray, clientType);
    QFETCH(QByteArray, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, fieldNo);
    QFETCH(QString, corrected);
    FForm.SetField(ClientType, clientType.toStdString());
    setFields({{TFN, "123 456 782"}, {ABN, "51 824 753 556"}, {DateOfBirth, "14/03/1972"}});
    const std::string before = field(fieldNo);
    showNewScreen();

    // A refused leave shows the message, keeps the focus in the box, leaves the field as it was
    // and counts no change.
    typeInto(box.constData(), typed);
    QCOMPARE(FMessages, QStringList{message});
    QCOMPARE(focusedName(), QLatin1StringView(box)); // the box keeps the focus
    QCOMPARE(field(fieldNo), before);
    QCOMPARE(FChanges, 0);

    // The corrected text adds no message, moves the focus on and stores once.
    typeInto(box.constData(), corrected);
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(focusedName() != QLatin1StringView(box));
    QVERIFY(field(fieldNo) != before);
    QCOMPARE(FChanges, 1);
}

// ---- client summary ----------------------------------------------------------------------------

void TestClientDetails::summaryFitsTheHeader_data() {
    QTest::addColumn<QByteArray>("clientType");
    QTest::addColumn<QString>("first");  // first name, or a company's second line
    QTest::addColumn<QString>("second"); // surname, or a company's first line
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("longer"); // the try before it, which must not fit

    // How the summary gives way step by step is the form's rule (CUFormRulesTest); here the
    // header line's font and width decide what fits, a text of exactly 160 pixels included.
    const QByteArray person = Individual;
    const QByteArray company = Company;
    // The suffix every summary ends with, for the seeded TFN.
    const QString n = QStringLiteral(" - TFN:123 456 782");
    // Surname "Wolfeschlegelsteinhausenber" with the number part fits exactly. Adding the first
    // name's initial "W" does not fit, so the summary drops the initial.
    QTest::newRow("surname alone, exactly 160 pixels")
        << person << "Walter"
        << "Wolfeschlegelsteinhausenber"
        << "Wolfeschlegelsteinhausenber" + n << "Wolfeschlegelsteinhausenber W" + n;
    // When the surname alone is too long it is cut and marked "..."; one letter more before the
    // ellipsis would not fit.
    QTest::newRow("surname cut") << person << "Anne"
                                 << "Wolfeschlegelsteinhausenberger"
                                 << "Wolfeschlegelsteinhausenb..." + n
                                 << "Wolfeschlegelsteinhausenbe..." + n;
    // A company's summary is its first line, a blank, then as much of the second line as fits
    // before "...": here only "Ho" of "Holdings Trust".
    QTest::newRow("company cut") << company << "Holdings Trust"
                                 << "Australian Consolidated"
                                 << "Australian Consolidated Ho..." + n
                                 << "Australian Consolidated Hol..." + n;
}

void TestClientDetails::summaryFitsTheHeader() {
    QFETCH(QByteArray, clientType);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, summary);
    QFETCH(QString, longer);
    // QByteArray compares by content with the "0" code.
    const bool individual = clientType == Individual;
    setFields({{ClientType, clientType.constData()}, {TFN, "123 456 782"}});
    showNewScreen();
    // Measured in the header line's narrow font.
    QVERIFY(QFontInfo(FScreen->lblClientDetailSummary->font()).family().contains(u"Narrow"));
    QVERIFY2(fitsSummary(summary), qPrintable(summary));
    // An empty "longer" skips the does-not-fit check.
    QVERIFY2(longer.isEmpty() || !fitsSummary(longer), qPrintable(longer));

    // Each typeInto leaves its box, so the summary is complete once the second box is left.
    typeInto(individual ? "ebFirstName_I" : "ebFirstname_NI", first);
    typeInto(individual ? "ebSurname_I" : "ebSurname_NI", second);
    QCOMPARE(FScreen->lblClientDetailSummary->text(), summary);
    // The record keeps the summary as form text, so it is converted back before comparing.
    QCOMPARE(FromFormText(field(ClientSummary)), summary);

    // The next showing computes the same from the record.
    FForm.SetField(ClientSummary, "stale");
    showNewScreen();
    QCOMPARE(FScreen->lblClientDetailSummary->text(), summary);
    QCOMPARE(FromFormText(field(ClientSummary)), summary);
}

void TestClientDetails::summaryFollowsTypingWithoutANotification() {
    // Nothing entered: the blank between the names stays.
    setFields({{ClientType, Individual}});
    showNewScreen();
    // With both names empty, the text is an empty first name, the blank between names, an empty
    // surname, then " - TFN:".
    QCOMPARE(FScreen->lblClientDetailSummary->text(), QStringLiteral("  - TFN:"));
    QCOMPARE(field(ClientSummary), std::string("  - TFN:"));

    // Typing recomputes and keeps the summary; only leaving the box tells of a change.
    auto* surname = control<QLineEdit>("ebSurname_I");
    QTest::mouseClick(surname, Qt::LeftButton);
    QTest::keyClicks(surname, "lee");
    // Typing updates the summary and the record at once, with the name capitalised, and counts no
    // change until the box is left.
    QCOMPARE(FScreen->lblClientDetailSummary->text(), QStringLiteral(" Lee - TFN:"));
    QCOMPARE(field(ClientSummary), std::string(" Lee - TFN:"));
    QCOMPARE(FChanges, 0);
    QTest::keyClick(surname, Qt::Key_Tab);
    QCOMPARE(FChanges, 1);

    // The number as typed, then in its groups once the box is left.
    auto* tfn = control<QLineEdit>("ebTFN_I");
    // The click takes the focus from the first name, which Tab reached from the surname, and that
    // leave is the second store.
    QTest::mouseClick(tfn, Qt::LeftButton); // leaves the first name: a second store
    QCOMPARE(FChanges, 2);
    QTest::keyClicks(tfn, "123456782");
    QCOMPARE(field(ClientSummary), std::string(" Lee - TFN:123456782"));
    QCOMPARE(FChanges, 2);
    QTest::keyClick(tfn, Qt::Key_Tab);
    QCOMPARE(field(ClientSummary), std::string(" Lee - TFN:123 456 782"));
    QCOMPARE(FChanges, 3);

    // A company with no second line: no blank before the number part.
    setFields({{ClientType, Company}, {NonIndividualName1, "Acme"}});
    showNewScreen();
    QCOMPARE(field(ClientSummary), std::string("Acme - TFN:123 456 782"));

    // Form text beyond ASCII is shown as its characters and kept byte for byte.
    setFields({{NonIndividualName1, "Caf\xE9 M\xFCller"}});
    showNewScreen();
    QCOMPARE(FScreen->lblClientDetailSummary->text(),
             QStringLiteral("Caf\u00E9 M\u00FCller - TFN:123 456 782"));
    QCOMPARE(field(ClientSummary), std::string("Caf\xE9 M\xFCller - TFN:123 456 782"));
}

// ---- keyboard ----------------------------------------------------------------------------------

void TestClientDetails::tabChainFollowsTheDesign_data() {
    QTest::addColumn<QByteArray>("clientType");
    QTest::addColumn<QStringList>("chain");
    // The title bar's speed buttons take no focus; the bottom buttons end the chain.
    const QStringList tail = {"ebSurname_Change", "chkbxNameChanged", "btnNext", "btnClose"};
    QTest::newRow("individual") << QByteArray(Individual)
                                << QStringList{"cbxTitle",      "ebSurname_I",
                                               "ebFirstName_I", "ebOtherName_I",
                                               "cbxSuffix",     "ebDOB",
                                               "chkbxMale",     "chkbxFemale",
                                               "ebTFN_I",       "ebTFN_CAC_I",
                                               "ebABN_I",       "ebABN_I_TrailingNumeric"} +
                                       tail;
    QTest::newRow("non-individual")
        << QByteArray(Company) << QStringList{"ebSurname_NI",     "ebFirstname_NI",
                                              "ebTFN_NI",         "ebTFNCAC_NI",
                                              "ebABN_NI",         "ebABN_TrailingNumeric",
                                              "ebSurname_Change", "ebBusinessName2_Change",
                                              "chkbxNameChanged", "btnNext",
                                              "btnClose"};
}

void TestClientDetails::tabChainFollowsTheDesign() {
    QFETCH(QByteArray, clientType);
    QFETCH(QStringList, chain);
    setFields({{ClientType, clientType.constData()}, {ChangeOfName, "Y"}});
    showNewScreen();
    // The focus starts on the chain's first control, since the screen may first focus something
    // else.
    FScreen->Control(chain.first())->setFocus(Qt::TabFocusReason);

    QStringList forward{focusedName()};
    // chain.size() Tabs from the first control should pass through every other one and come back
    // to the first.
    for (qsizetype i = 0; i < chain.size(); ++i) {
        tab();
        forward << focusedName();
    }
    QCOMPARE(forward, chain + QStringList{chain.first()}); // round and back to the start
    QStringList backward{focusedName()};
    // Backtabs are prepended, so walking back through the same chain rebuilds the same list.
    for (qsizetype i = 0; i < chain.size(); ++i) {
        tab(Qt::Key_Backtab);
        backward.prepend(focusedName());
    }
    QCOMPARE(backward, chain + QStringList{chain.first()}); // the same way back
    QVERIFY(FMessages.isEmpty());
}

void TestClientDetails::theCalendarOpensFromTheKeyboard() {
    setFields({{ClientType, Individual}, {DateOfBirth, "14/03/1972"}});
    showNewScreen();
    auto* date = control<TDateEdit>("ebDOB");
    QTest::mouseClick(date, Qt::LeftButton);
    // Alt+Down opens the calendar on the stored date. QTRY_VERIFY waits for it to appear.
    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(date->Calendar()->isVisible());
    QCOMPARE(date->Calendar()->selectedDate(), QDate(1972, 3, 14));
    // The day grid inside QCalendarWidget, found by the object name Qt gives it. Keys go there to
    // move the selected day.
    auto* days = date->Calendar()->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
    QTest::keyClick(days, Qt::Key_Right); // the next day
    QTest::keyClick(days, Qt::Key_Return);
    // Return takes the day and closes the calendar, and the focus returns to the date box. The new
    // day is stored only when Tab leaves the box.
    QTRY_VERIFY(!date->Calendar()->isVisible());
    QTRY_VERIFY(date->hasFocus());
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(field(DateOfBirth), std::string("15/03/1972"));
}

void TestClientDetails::everyControlIsNamedByItsCaption() {
    setFields({{ClientType, Individual}});
    showNewScreen();
    // The non-individual boxes are named too, although the individual layout is showing. The
    // name-change caption keeps its trailing blank and is compared exactly.
    const std::pair<const char*, const char*> names[] = {
        {"cbxTitle", "Title"},
        {"ebSurname_I", "Surname"},
        {"ebFirstName_I", "First Name"},
        {"ebOtherName_I", "Other Names"},
        {"cbxSuffix", "Suffix"},
        {"ebDOB", "Date Of Birth"},
        {"chkbxMale", "Male"},
        {"chkbxFemale", "Female"},
        {"ebTFN_I", "TFN"},
        {"ebABN_I", "ABN"},
        {"ebSurname_NI", "Name"},
        {"ebTFN_NI", "TFN"},
        {"chkbxNameChanged", "Has the clients name changed? "},
        {"ebAgentNumber", "Agent Number"},
        {"ebAgentName", "Contact Name"},
        {"ebAgentPhone", "Phone No"},
        {"ebClientType", "Client Type"},
        {"ebClientID", "Client ID"},
    };
    for (const auto& [name, caption] : names)
        QCOMPARE(control(name)->accessibleName(), QLatin1StringView(caption));
    // The caption beside a box reads as the box's name.
    QCOMPARE(control<QLabel>("lblOtherName_I")->text(), control("ebOtherName_I")->accessibleName());
    QCOMPARE(control<QLabel>("lblTitle_I")->toolTip(),
             QStringLiteral("You may select one of the titles as shown to the right. Simply "
                            "click the box matching the required title."));
    QCOMPARE(control<QLabel>("lblSuffix_I")->toolTip(), control<QLabel>("lblTitle_I")->toolTip());

    // No control a user can reach is left without a name.
    for (QWidget* widget : FScreen->findChildren<QWidget*>())
        if (widget->focusPolicy() & Qt::TabFocus && widget->window() == FScreen.get())
            QVERIFY2(!widget->accessibleName().isEmpty() ||
                         !widget->property("text").toString().isEmpty(),
                     qPrintable(widget->objectName()));
}

void TestClientDetails::assistiveToolsHearEachControlByItsCaption_data() {
    QTest::addColumn<QByteArray>("clientType");
    QTest::newRow("individual") << QByteArray(Individual);
    QTest::newRow("non-individual") << QByteArray(Company);
}

void TestClientDetails::assistiveToolsHearEachControlByItsCaption() {
    QFETCH(QByteArray, clientType);
    setFields({{ClientType, clientType.constData()},
               {Title, "Mr"},
               {Suffix, "Junior"},
               {FamilyName, "Nguyen"},
               {ChangeOfName, "Y"}});
    showNewScreen();
    // Every control a user can reach is announced by its caption, the caption beside it when it
    // has one; a list's chosen item is its value, never its name.
    QStringList reached;
    // Walks every design entry, skipping labels and controls hidden in the current layout. At
    // least 12 must be reached, so that a layout that loses its controls cannot pass.
    for (const TControlDesign& design : TfmClientDetails::DesignTable()) {
        QWidget* widget = control(QLatin1StringView(design.Name));
        if (design.Kind == TControlKind::Label || !widget->isVisibleTo(FScreen.get()))
            continue;
        reached << widget->objectName();
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(box->text(QAccessible::Name), widget->accessibleName());
        QVERIFY2(!box->text(QAccessible::Name).isEmpty(), design.Name);
    }
    QVERIFY(reached.size() >= 12);
    const bool individual = clientType == Individual;
    // Which label must be the buddy of which box depends on the layout. The title and suffix lists
    // exist only for individuals.
    const std::pair<const char*, const char*> labelled[] = {
        {individual ? "lblTitle_I" : "lblName_NI", individual ? "cbxTitle" : "ebSurname_NI"},
        {individual ? "lblSuffix_I" : "lblTFN_NI", individual ? "cbxSuffix" : "ebTFN_NI"},
        {"lblSurname_Change", "ebSurname_Change"},
        {"lblAgentPhone", "ebAgentPhone"},
        {"lblClientID", "ebClientID"},
    };
    for (const auto& [label, box] : labelled)
        QCOMPARE(control<QLabel>(label)->buddy(), control(box));
    // The lists are checked only for individuals.
    if (!individual)
        return;
    const std::pair<const char*, const char*> lists[] = {{"cbxTitle", "Title"},
                                                         {"cbxSuffix", "Suffix"}};
    for (const auto& [name, caption] : lists) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(control(name));
        QCOMPARE(list->role(), QAccessible::ComboBox);
        QCOMPARE(list->text(QAccessible::Name), QLatin1StringView(caption));
        QCOMPARE(list->text(QAccessible::Value), control<QComboBox>(name)->currentText());
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(control("cbxSuffix"))->text(QAccessible::Value),
             QStringLiteral("Junior"));
}

void TestClientDetails::textSetByAToolPassesTheBoxsChecks_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("field");
    // Data rows mirror typed entry: grouped and bare TFN digits are both stored grouped. The
    // letter O among the digits is refused as an invalid character, and "2/3/1961" is stored with
    // leading zeros.
    QTest::addColumn<QString>("stored");  // empty: refused, the field unchanged
    QTest::addColumn<QString>("message"); // what the refusing box says

    const QString tfn = QStringLiteral("Invalid Tax File Number (TFN)");
    // clang-format off
    QTest::newRow("TFN in its digit groups") << "ebTFN_I" << "876 543 210" << int(TFN) << "876 543 210" << "";
    QTest::newRow("TFN as bare digits") << "ebTFN_I" << "876543210" << int(TFN) << "876 543 210" << "";
    QTest::newRow("TFN failing its check digit") << "ebTFN_I" << "123456789" << int(TFN) << "" << tfn;
    QTest::newRow("TFN with a letter") << "ebTFN_I" << "87654321O" << int(TFN) << "" << "Result contains invalid characters";
    QTest::newRow("ABN") << "ebABN_I" << "53 004 085 616" << int(ABN) << "53 004 085 616" << "";
    QTest::newRow("date of birth") << "ebDOB" << "2/3/1961" << int(DateOfBirth) << "02/03/1961" << "";
    QTest::newRow("no such date") << "ebDOB" << "31/02/1961" << int(DateOfBirth) << ""
        << "The date must be a day, month and year in dd/mm/yyyy format, such as 25/12/1970";
    QTest::newRow("first name") << "ebFirstName_I" << "Mai" << int(FirstName) << "Mai" << "";
    // clang-format on
}

void TestClientDetails::textSetByAToolPassesTheBoxsChecks() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, field);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    setFields({{ClientType, Individual}, {TFN, "123 456 782"}, {FamilyName, "Nguyen"}});
    showNewScreen();
    const std::string before = this->field(field);
    auto* surname = control<QLineEdit>("ebSurname_I");
    surname->setFocus();
    QVERIFY(surname->hasFocus());
    // The tool replaces the box's text while the user is in another box.
    QAccessibleInterface* target = QAccessible::queryAccessibleInterface(control(box));
    // The tool changes a box the user is not in. The box shows the text at once, but the record
    // waits.
    target->editableTextInterface()->replaceText(0, target->textInterface()->characterCount(),
                                                 text);
    QCOMPARE(control<QLineEdit>(box)->text(), text);
    QCOMPARE(this->field(field), before);

    // The user moves on inside the screen: the text is checked as if typed and left.
    QTest::keyClick(surname, Qt::Key_Tab);
    // A refusal moves the focus into the changed box with its message. An accepted text lets the
    // Tab go on from the surname to the first name, and the box then shows the text in its stored
    // form.
    if (stored.isEmpty()) {
        QCOMPARE(FMessages, QStringList{message});
        QCOMPARE(focusedName(), box);
        QCOMPARE(this->field(field), before);
    } else {
        QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join(u'|')));
        QCOMPARE(focusedName(), QStringLiteral("ebFirstName_I"));
        QCOMPARE(fieldText(field), stored);
        QCOMPARE(control<QLineEdit>(box)->text(), stored);
    }
}

void TestClientDetails::aSexBoxTickedByAToolIsStoredWithItsGroup() {
    setFields({{ClientType, Individual}, {Sex, "F"}});
    showNewScreen();
    auto* surname = control<QLineEdit>("ebSurname_I");
    surname->setFocus();
    QAccessibleInterface* male = QAccessible::queryAccessibleInterface(FScreen->chkbxMale);
    // The toggle is done by a tool while the surname keeps the focus.
    male->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // As a click: the boxes are kept apart at once, and the value waits for a leave.
    QVERIFY(FScreen->chkbxMale->isChecked());
    QVERIFY(!FScreen->chkbxFemale->isChecked());
    QCOMPARE(field(Sex), std::string("F"));
    QVERIFY(surname->hasFocus());
    QTest::keyClick(surname, Qt::Key_Tab);
    QCOMPARE(field(Sex), std::string("M"));
}

void TestClientDetails::columnsFollowTheWidth() {
    setFields({{ClientType, Individual}});
    showNewScreen();
    // The design is stretched to an 800 pixel width. The group and box places below are the
    // result.
    FScreen->resize(800, 491);
    // Column width (800 - 17) / 2 = 391, the right column 9 after it.
    QCOMPARE(FScreen->grpbxClientName_Individual->geometry(), QRect(6, 96, 391, 253));
    for (QGroupBox* box : {FScreen->grpbxPrevName, FScreen->grpbxClientID, FScreen->grpbxTaxAgent})
        QCOMPARE(box->geometry().left(), 406);
    QCOMPARE(FScreen->grpbxTaxAgent->width(), 391);
    QCOMPARE(FScreen->grpbxBlank->width(), 661 + 127);

    // Inside a group: names stretch, trailing boxes keep to the right edge, the rest stays.
    const std::pair<const char*, QRect> places[] = {
        {"ebSurname_I", {96, 56, 214 + 66, 22}},   {"cbxTitle", {96, 30, 214 + 66, 24}},
        {"ebTFN_I", {96, 201, 153 + 66, 22}},      {"lblTFNSlash_I", {258 + 66, 204, 8, 16}},
        {"ebTFN_CAC_I", {272 + 66, 201, 36, 22}},  {"ebDOB", {96, 152, 99, 22}},
        {"chkbxFemale", {152, 180, 65, 17}},       {"ebAgentAreaCode", {96, 80, 49, 24}},
        {"ebAgentPhone", {147, 80, 166 + 66, 24}},
    };
    for (const auto& [name, place] : places)
        QCOMPARE(control(name)->geometry(), place);
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT test class is defined
// in this source file.
QTEST_MAIN(TestClientDetails)
#include "ClientDetailsTest.moc"

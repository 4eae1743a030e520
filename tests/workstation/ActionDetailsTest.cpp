/*
 * Tests the Action Details screen (`TfmActions`) through the `ScreenTest` fixture, on a form
 * record that `init` resets before each test. Each test sets record fields, shows the screen and
 * drives it with clicks, typing and Tab. It then checks the record's fields, the count of changes
 * in `FChanges`, the beeps in `FBeeps` and the messages in `FMessages`. The tests cover the action
 * check boxes, the two return-not-required boxes with their year and reason, the address copies
 * from agent or client, the state key filter, refused leaves, tab order, layout at other widths
 * and what assistive technology sees.
 */
#include "workstation/ActionDetails.h"

#include "controls/TaxEdit.h"
#include "tests/support/ScreenTest.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The Action Details screen on a real form record, driven as the user drives it: clicking,
// typing and leaving boxes with Tab.

namespace {

// Two addresses the host holds, every field different, for checking copies field by field.
constexpr ScreenTestBase::TFieldValues HostAddresses = {
    {60, "1 Agent St"}, {61, "Level 2"},   {62, "Agentville"}, {63, "VIC"},
    {64, "3000"},       {65, "Australia"}, {66, "9 Home Rd"},  {67, "Unit 4"},
    {68, "Hometown"},   {69, "QLD"},       {70, "4000"},       {71, "Aus"},
};

} // namespace

// Fixture for `TfmActions`. Each test starts from `init`'s fresh record and screen, and `cleanup`
// closes the screen.
class TestActionDetails : public ScreenTest<TfmActions> {
    Q_OBJECT

private slots:
    // Field 2 is "0", the setting in which the taxpayer-deceased box is shown; field 76 is the
    // name the title summary shows.
    void init();
    void cleanup() { closeScreen(); }

    void controlsAsDesigned();
    void actionBoxWritesItsField_data();
    void actionBoxWritesItsField();
    void hiddenTaxpayerDeceasedIsStillWritten();
    void taxpayerDeceasedOfACompanyShownUntilTakenOff();
    void returnsBoxesEnableYearAndReason();
    void yearShownFromField_data();
    void yearShownFromField();
    void yearStoredAsFourDigits_data();
    void yearStoredAsFourDigits();
    void reasonStoredWithCrLfAfterEachLine();
    void addressSourceCopiesTheAddress_data();
    void addressSourceCopiesTheAddress();
    void addressSourcesExcludeEachOtherAndUncheckingKeepsTheCopy();
    void addressCopiedAfreshWhenShown();
    void typedAddressIsWrittenOnLeave();
    void stateKeyFilter_data();
    void stateKeyFilter();
    void stateBoxTakesNoPaste();
    void refusedLeaveWritesNothing();
    void tabChain();
    void tabSkipsHiddenAndDisabledBoxes();
    void reasonLinesUpWithRightColumn_data();
    void reasonLinesUpWithRightColumn();
    void theYearIsAnnouncedByItsCaption();
    void valuesSetByAToolAreStoredAtTheNextLeave_data();
    void valuesSetByAToolAreStoredAtTheNextLeave();
};

void TestActionDetails::init() {
    resetRecord();
    setFields({{2, "0"}, {76, "Citizen, Jane"}});
    makeScreen();
}

// Checks captions, help context, the year list, accessible names and the input limits of the
// address boxes.
void TestActionDetails::controlsAsDesigned() {
    showScreen();
    QCOMPARE(FScreen->lblTitle->text(), QStringLiteral("Action Details"));
    QCOMPARE(FScreen->lblClientDetailSummary->text(), QStringLiteral("Citizen, Jane"));
    QCOMPARE(FScreen->HelpContext(), 12002);
    QCOMPARE(control<QCheckBox>("chkbxFurtherReturnsNotReqrd")->text(),
             QStringLiteral("Further Returns Not Necessary ")); // the trailing blank is designed

    auto* years = control<QComboBox>("cbxYearNotRequired");
    // One item per year from 1984/1985 to 2004/2005: 2004 - 1984 + 1 = 21.
    QCOMPARE(years->count(), 21);
    QCOMPARE(years->itemText(0), QStringLiteral("1984 / 1985"));
    QCOMPARE(years->itemText(20), QStringLiteral("2004 / 2005"));

    // Every control is named for assistive technology after its caption.
    for (QCheckBox* box : FScreen->findChildren<QCheckBox*>())
        QCOMPARE(box->accessibleName(), box->text());
    for (QWidget* box : FScreen->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box) ||
            qobject_cast<QPlainTextEdit*>(box))
            QVERIFY2(!box->accessibleName().isEmpty(), qPrintable(box->objectName()));
    QCOMPARE(control("ebNoticePostcode")->accessibleName(), QStringLiteral("Postcode"));
    QCOMPARE(control("memoReason")->accessibleName(),
             QStringLiteral("Reason Return Is Not Required"));

    // The address boxes take the address characters only, up to their lengths.
    auto* addr1 = control<TTaxEdit>("ebAddr1");
    QCOMPARE(addr1->MaxLength(), 38);
    QTest::mouseClick(addr1, Qt::LeftButton);
    // The '#' is refused with one beep; every other character here is an accepted address
    // character.
    QTest::keyClicks(addr1, "2/7 O'Neil St (rear)#");
    QCOMPARE(addr1->text(), QStringLiteral("2/7 O'Neil St (rear)"));
    QCOMPARE(FBeeps, 1);
    auto* postcode = control<TTaxEdit>("ebPostcode");
    QTest::mouseClick(postcode, Qt::LeftButton);
    // The letter is dropped, and so is the last digit, because it would make a fifth character:
    // "4a0001" becomes "4000".
    QTest::keyClicks(postcode, "4a0001");
    QCOMPARE(postcode->text(), QStringLiteral("4000"));
}

// Sixteen rows, one per action box; the last six form three pairs in which checking one box
// unchecks its partner.
void TestActionDetails::actionBoxWritesItsField_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("fieldNo");
    QTest::addColumn<QString>("excluded"); // the box it unchecks, if any
    QTest::addColumn<int>("excludedField");

    const struct {
        const char* Box;
        int Field;
        const char* Excluded;
        int ExcludedField;
    } rows[] = {
        {"chkbxAppointTaxAgent_Tax", 29, "", 0},
        {"chkbxDeleteTaxAgent_Tax", 30, "", 0},
        {"chkbxChangeName", 26, "", 0},
        {"chkbxChangeAddress", 27, "", 0},
        {"chkbxTaxpayerDead", 28, "", 0},
        {"chkbxAppointTaxAgent_AS", 35, "", 0},
        {"chkbxDeleteTaxAgent_AS", 36, "", 0},
        {"chkbxModifyExistingClient_AS", 37, "", 0},
        {"chkbxRequestReceiveStatements", 38, "", 0},
        {"chkbxRequestStopReceiveStatements", 39, "", 0},
        {"chkbxFurtherReturnsNotReqrd", 31, "chkbxThisYearReturnNotRequired", 32},
        {"chkbxThisYearReturnNotRequired", 32, "chkbxFurtherReturnsNotReqrd", 31},
        {"chkbxUseAgentAddressForPostal", 72, "chkbxUseClientAddressForPostal", 74},
        {"chkbxUseClientAddressForPostal", 74, "chkbxUseAgentAddressForPostal", 72},
        {"chkbxUseAgentAddressForNotice", 73, "chkbxUseClientAddressForNotice", 75},
        {"chkbxUseClientAddressForNotice", 75, "chkbxUseAgentAddressForNotice", 73},
    };
    for (const auto& row : rows)
        QTest::newRow(row.Box) << QString::fromLatin1(row.Box) << row.Field
                               << QString::fromLatin1(row.Excluded) << row.ExcludedField;
}

// Each click writes "Y" or "N" to the box's field and counts as one change.
void TestActionDetails::actionBoxWritesItsField() {
    QFETCH(QString, box);
    QFETCH(int, fieldNo);
    QFETCH(QString, excluded);
    QFETCH(int, excludedField);
    // The partner is ticked first, so the click has something to uncheck and its field must turn
    // to "N".
    if (!excluded.isEmpty())
        setFields({{excludedField, "Y"}});
    showScreen();
    auto* checkBox = control<QCheckBox>(box);
    QVERIFY(!checkBox->isChecked());

    click(box);
    QCOMPARE(fieldText(fieldNo), QStringLiteral("Y"));
    QCOMPARE(FChanges, 1);
    if (!excluded.isEmpty()) {
        QVERIFY(!control<QCheckBox>(excluded)->isChecked());
        QCOMPARE(fieldText(excludedField), QStringLiteral("N"));
    }

    click(box);
    QCOMPARE(fieldText(fieldNo), QStringLiteral("N"));
    QCOMPARE(FChanges, 2);
    if (!excluded.isEmpty()) // unchecking gives the other box no reason to change
        QVERIFY(!control<QCheckBox>(excluded)->isChecked());
}

// Field 2 is "1" here, so the deceased box is hidden. The field is then overwritten behind the
// screen, and a click elsewhere must write back the "N" the hidden box loaded.
void TestActionDetails::hiddenTaxpayerDeceasedIsStillWritten() {
    setFields({{2, "1"}, {28, "N"}});
    showScreen();
    QVERIFY(!control("chkbxTaxpayerDead")->isVisible());
    FForm.SetField(28, "changed behind the screen");
    click("chkbxChangeName");
    QCOMPARE(fieldText(26), QStringLiteral("Y"));
    QCOMPARE(fieldText(28),
             QStringLiteral("N")); // loaded into the hidden box, written back from it
    QCOMPARE(fieldText(29), QStringLiteral("N")); // (an individual sees the box: see tabChain)
}

void TestActionDetails::taxpayerDeceasedOfACompanyShownUntilTakenOff() {
    // A company cannot have died (V1927B); a tick the host set stays where it can be taken off.
    setFields({{2, "1"}, {28, "Y"}});
    showScreen();
    QVERIFY(control("chkbxTaxpayerDead")->isVisible());
    click("chkbxTaxpayerDead");
    QCOMPARE(fieldText(28), QStringLiteral("N"));
    QVERIFY(control("chkbxTaxpayerDead")->isVisible()); // until the screen is shown again
    FScreen->hide();
    FScreen->show();
    QVERIFY(!control("chkbxTaxpayerDead")->isVisible());
}

// Fields 33 (reason) and 40 (year) are preset so that checking a box can be seen to overwrite them
// with the empty values shown.
void TestActionDetails::returnsBoxesEnableYearAndReason() {
    // Neither box checked: year and reason are disabled and shown empty, though the record
    // still holds them.
    setFields({{33, "old reason\r\n"}, {40, "2003"}});
    showScreen();
    auto* year = control<QComboBox>("cbxYearNotRequired");
    auto* reason = control<QPlainTextEdit>("memoReason");
    const QStringList dependents = {"lblYearOfReturnNotRequired", "cbxYearNotRequired",
                                    "lblReasonNotRequired", "memoReason"};
    for (const QString& name : dependents)
        QVERIFY2(!control(name)->isEnabled(), qPrintable(name));
    QCOMPARE(year->currentText(), QString());
    QCOMPARE(reason->toPlainText(), QString());
    QCOMPARE(fieldText(33), QStringLiteral("old reason\r\n"));

    // Checking the given-year box enables them and writes the group as the screen shows it.
    click("chkbxThisYearReturnNotRequired");
    for (const QString& name : dependents)
        QVERIFY2(control(name)->isEnabled(), qPrintable(name));
    QCOMPARE(fieldText(32), QStringLiteral("Y"));
    QCOMPARE(fieldText(33), QString());
    QCOMPARE(fieldText(40), QString());

    QTest::mouseClick(reason, Qt::LeftButton);
    QTest::keyClicks(reason, "No income");
    click("chkbxFurtherReturnsNotReqrd"); // leaves the memo (a write), then the click
    // Three changes: the first click, the write when leaving the memo, and this click.
    QCOMPARE(FChanges, 3);
    QVERIFY(!control<QCheckBox>("chkbxThisYearReturnNotRequired")->isChecked());
    QVERIFY(reason->isEnabled()); // one box is still checked
    QCOMPARE(fieldText(31), QStringLiteral("Y"));
    QCOMPARE(fieldText(32), QStringLiteral("N"));
    QCOMPARE(fieldText(33), QStringLiteral("No income\r\n"));

    // Unchecking the last one empties year and reason in the record too.
    click("chkbxFurtherReturnsNotReqrd");
    QVERIFY(!reason->isEnabled());
    QCOMPARE(reason->toPlainText(), QString());
    QCOMPARE(fieldText(31), QStringLiteral("N"));
    QCOMPARE(fieldText(33), QString());
    QCOMPARE(fieldText(40), QString());
    QCOMPARE(FChanges, 4);
}

// An item is chosen by the year after its slash, so "2004" selects "2003 / 2004"; a year with no
// item leaves the text empty.
void TestActionDetails::yearShownFromField_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2004") << "2004"
                          << "2003 / 2004";
    QTest::newRow("1999") << "1999"
                          << "1998 / 1999";
    QTest::newRow("first") << "1985"
                           << "1984 / 1985";
    // Every item holds "/ ", so an empty year shows the last item.
    QTest::newRow("empty") << ""
                           << "2004 / 2005";
    QTest::newRow("not listed") << "1970"
                                << "";
}

// Field 32 enables the year box; the change count of 0 shows that loading writes nothing.
void TestActionDetails::yearShownFromField() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    setFields({{32, "Y"}});
    FForm.SetField(40, stored.toStdString());
    showScreen();
    QCOMPARE(control<QComboBox>("cbxYearNotRequired")->currentText(), shown);
    QCOMPARE(fieldText(40), stored); // showing writes nothing
    QCOMPARE(FChanges, 0);
}

// The written value is the part after "/ " when the text is an item, and the typed text as it
// stands otherwise, even short text such as "99".
void TestActionDetails::yearStoredAsFourDigits_data() {
    QTest::addColumn<QString>("stored"); // field 40 when the screen is shown
    QTest::addColumn<QString>("typed");  // typed over the combo's text; null types nothing
    QTest::addColumn<QString>("written");
    QTest::newRow("item") << "2004" << QString() << "2004";
    QTest::newRow("empty field, last item shown") << "" << QString() << "2005";
    QTest::newRow("typed year") << "2001"
                                << "2004"
                                << "2004";
    QTest::newRow("typed item text") << ""
                                     << "1998 / 1999"
                                     << "1999";
    QTest::newRow("typed short") << ""
                                 << "99"
                                 << "99";
    QTest::newRow("emptied") << "2004"
                             << ""
                             << "";
}

void TestActionDetails::yearStoredAsFourDigits() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    setFields({{31, "Y"}});
    FForm.SetField(40, stored.toStdString());
    showScreen();
    auto* year = control<QComboBox>("cbxYearNotRequired");
    // Overwritten after showing, so that only a write made by leaving the box can change field 40.
    FForm.SetField(40, "untouched");
    QTest::mouseClick(year->lineEdit(), Qt::LeftButton);
    QVERIFY(year->hasFocus());
    // A null string leaves the text untouched, while an empty one still deletes it, so the
    // "emptied" row writes an empty year.
    if (!typed.isNull()) {
        year->lineEdit()->selectAll();
        QTest::keyClick(year, Qt::Key_Delete);
        QTest::keyClicks(year, typed);
    }
    tab();
    QVERIFY(!year->hasFocus());
    QCOMPARE(fieldText(40), written);
    QCOMPARE(FChanges, 1);
}

void TestActionDetails::reasonStoredWithCrLfAfterEachLine() {
    // Lines break at CR, LF or both in the record.
    setFields({{31, "Y"}, {33, "one\rtwo\nthree\r\n"}});
    showScreen();
    auto* reason = control<QPlainTextEdit>("memoReason");
    QCOMPARE(reason->toPlainText(), QStringLiteral("one\ntwo\nthree"));

    // Clicking moves the cursor and drops the selection, so all text is selected again before
    // typing replaces it.
    reason->selectAll();
    QTest::mouseClick(reason->viewport(), Qt::LeftButton);
    reason->selectAll();
    QTest::keyClicks(reason, "Ceased business");
    QTest::keyClick(reason, Qt::Key_Return);
    QTest::keyClicks(reason, "in 2003");
    tab(); // Tab leaves the memo, it types no tab
    QVERIFY(!reason->hasFocus());
    QVERIFY(!reason->toPlainText().contains(u'\t'));
    // Each line ends in CR LF, the last one included.
    QCOMPARE(fieldText(33), QStringLiteral("Ceased business\r\nin 2003\r\n"));
    QCOMPARE(FChanges, 1);
}

// Target 41 is the postal address and 47 the notice address, six fields each; flags 72 and 74
// belong to postal, 73 and 75 to notice.
void TestActionDetails::addressSourceCopiesTheAddress_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("source"); // first field of the copied address
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("agentFlag");
    QTest::addColumn<int>("clientFlag");
    const QStringList postal = {"ebAddr1", "ebAddr2",    "ebSuburb",
                                "ebState", "ebPostcode", "ebCountry"};
    const QStringList notice = {"ebNoticeAddress1", "ebNoticeAddress2", "ebNoticeSuburb",
                                "ebNoticeState",    "ebNoticePostcode", "ebNoticeCountry"};
    QTest::newRow("agent to postal")
        << "chkbxUseAgentAddressForPostal" << 60 << 41 << postal << 72 << 74;
    QTest::newRow("client to postal")
        << "chkbxUseClientAddressForPostal" << 66 << 41 << postal << 72 << 74;
    QTest::newRow("agent to notice")
        << "chkbxUseAgentAddressForNotice" << 60 << 47 << notice << 73 << 75;
    QTest::newRow("client to notice")
        << "chkbxUseClientAddressForNotice" << 66 << 47 << notice << 73 << 75;
}

// One click copies all six source fields into the target fields and the edits, disables those
// edits, sets this source's flag and clears the other's.
void TestActionDetails::addressSourceCopiesTheAddress() {
    QFETCH(QString, box);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QStringList, edits);
    QFETCH(int, agentFlag);
    QFETCH(int, clientFlag);
    setFields(HostAddresses);
    showScreen();
    for (const QString& edit : edits)
        QVERIFY(control(edit)->isEnabled());

    click(box);
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(fieldText(target + k), fieldText(source + k));
        auto* edit = control<QLineEdit>(edits[k]);
        QCOMPARE(edit->text(), fieldText(source + k));
        QVERIFY(!edit->isEnabled());
    }
    const bool agent = source == 60;
    QCOMPARE(fieldText(agentFlag), agent ? QStringLiteral("Y") : QStringLiteral("N"));
    QCOMPARE(fieldText(clientFlag), agent ? QStringLiteral("N") : QStringLiteral("Y"));
    QCOMPARE(FChanges, 1);
    // The other address is left alone.
    const int other = target == 41 ? 47 : 41;
    // The other address's first field is still empty, as `init`'s reset left it.
    QCOMPARE(fieldText(other), QString());
}

// Three clicks, three changes. Unchecking the client box clears only its flag: the copied address
// stays and its boxes and labels are enabled again.
void TestActionDetails::addressSourcesExcludeEachOtherAndUncheckingKeepsTheCopy() {
    setFields(HostAddresses);
    showScreen();
    click("chkbxUseAgentAddressForPostal");
    click("chkbxUseClientAddressForPostal");
    QVERIFY(!control<QCheckBox>("chkbxUseAgentAddressForPostal")->isChecked());
    QCOMPARE(fieldText(41), QStringLiteral("9 Home Rd"));
    QCOMPARE(fieldText(46), QStringLiteral("Aus"));
    QCOMPARE(fieldText(72), QStringLiteral("N"));
    QCOMPARE(fieldText(74), QStringLiteral("Y"));
    QVERIFY(!control("lblPostalSuburb")->isEnabled());

    click("chkbxUseClientAddressForPostal");
    QCOMPARE(fieldText(74), QStringLiteral("N"));
    QCOMPARE(fieldText(41), QStringLiteral("9 Home Rd")); // the copy stays, ready to be edited
    auto* line1 = control<QLineEdit>("ebAddr1");
    QVERIFY(line1->isEnabled());
    QVERIFY(control("lblPostalSuburb")->isEnabled());
    QCOMPARE(line1->text(), QStringLiteral("9 Home Rd"));
    QCOMPARE(FChanges, 3);
}

// Flags already set when the screen is shown copy their source over the old lines, yet count no
// change.
void TestActionDetails::addressCopiedAfreshWhenShown() {
    setFields(HostAddresses);
    setFields({{72, "Y"}, {41, "old line"}, {75, "Y"}, {47, "old notice"}});
    showScreen();
    QCOMPARE(fieldText(41), QStringLiteral("1 Agent St"));
    QCOMPARE(fieldText(45), QStringLiteral("3000"));
    QCOMPARE(control<QLineEdit>("ebSuburb")->text(), QStringLiteral("Agentville"));
    QCOMPARE(fieldText(47), QStringLiteral("9 Home Rd"));
    QCOMPARE(control<QLineEdit>("ebNoticeState")->text(), QStringLiteral("QLD"));
    QVERIFY(!control("ebNoticeCountry")->isEnabled());
    QCOMPARE(FChanges, 0); // loading notifies nobody
}

// `FChanges` reaches 3 from leaving `ebAddr1`, then `ebAddr2` on the way, then the notice country
// box.
void TestActionDetails::typedAddressIsWrittenOnLeave() {
    setFields({{43, "Old suburb"}, {52, "Old country"}});
    showScreen();
    typeInto("ebAddr1", "5 New Street");
    QCOMPARE(fieldText(41), QStringLiteral("5 New Street"));
    QCOMPARE(fieldText(43), QStringLiteral("Old suburb")); // the whole group is written
    QCOMPARE(fieldText(72), QStringLiteral("N"));
    QCOMPARE(FChanges, 1);
    typeInto("ebNoticeCountry", "New Zealand"); // leaves ebAddr2 on the way (a write)
    QCOMPARE(fieldText(52), QStringLiteral("New Zealand"));
    QCOMPARE(fieldText(41), QStringLiteral("5 New Street"));
    QCOMPARE(FChanges, 3);
}

// Each row gives the field's text before, the keys pressed, the expected text and the expected
// number of beeps. Letters pick states, digits are dropped without a beep, and other characters
// beep.
void TestActionDetails::stateKeyFilter_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys"); // \b stands for Backspace
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    QTest::newRow("q") << "ebState"
                       << ""
                       << "q"
                       << "QLD" << 0;
    QTest::newRow("n then t") << "ebState"
                              << ""
                              << "nt"
                              << "NT" << 0;
    QTest::newRow("N then S") << "ebState"
                              << ""
                              << "NS"
                              << "NSW" << 0;
    QTest::newRow("t alone") << "ebState"
                             << ""
                             << "t"
                             << "TAS" << 0;
    QTest::newRow("s alone") << "ebState"
                             << "WA"
                             << "s"
                             << "SA" << 0;
    QTest::newRow("v, a, w") << "ebState"
                             << ""
                             << "vaw"
                             << "WA" << 0;
    QTest::newRow("digit") << "ebState"
                           << "VIC"
                           << "7"
                           << "VIC" << 0;
    QTest::newRow("outside the set") << "ebState"
                                     << "VIC"
                                     << "#"
                                     << "VIC" << 1;
    QTest::newRow("backspace") << "ebState"
                               << "QLD"
                               << "\b"
                               << "" << 0;
    // No keys at all: text loaded in lower case is shown upper-cased.
    QTest::newRow("loaded lower case") << "ebState"
                                       << "nsw"
                                       << ""
                                       << "NSW" << 0;
    QTest::newRow("notice box") << "ebNoticeState"
                                << ""
                                << "nt"
                                << "NT" << 0;
}

// The postal state is field 44 and the notice state field 50. After the keys, Tab must reach the
// matching postcode box and store the state as one change, and Backtab must come back.
void TestActionDetails::stateKeyFilter() {
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    const int fieldNo = box == u"ebState" ? 44 : 50;
    FForm.SetField(fieldNo, before.toStdString());
    showScreen();
    auto* edit = control<QLineEdit>(box);
    QTest::mouseClick(edit, Qt::LeftButton);
    for (QChar key : keys) {
        // Backspace can't be typed as text, so it is sent as a key of its own.
        if (key == u'\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(key));
    }
    QCOMPARE(edit->text(), after);
    QCOMPARE(FBeeps, beeps);

    // Tab still moves on, and leaving writes the state.
    tab();
    QCOMPARE(focusedName(),
             QString::fromLatin1(box == u"ebState" ? "ebPostcode" : "ebNoticePostcode"));
    QCOMPARE(fieldText(fieldNo), after);
    QCOMPARE(FChanges, 1);
    tab(Qt::Key_Backtab);
    QCOMPARE(focused(), edit);
}

// Pasting over the whole selection must leave "VIC" in place.
void TestActionDetails::stateBoxTakesNoPaste() {
    FForm.SetField(44, "VIC");
    showScreen();
    QGuiApplication::clipboard()->setText(QStringLiteral("nsw"));
    auto* edit = control<QLineEdit>("ebState");
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), QStringLiteral("VIC"));

    // Text reaches either state box only by keys: its context menu pastes nothing either.
    for (const char* name : {"ebState", "ebNoticeState"})
        QVERIFY2(control<TCustomNumEdit>(name)->TypedOnly(), name);
    // A mouse context-menu event opens the edit's own menu, and none of its actions may begin with
    // "Paste" once the mnemonic '&' is removed.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, edit->rect().center(),
                                edit->mapToGlobal(edit->rect().center()));
    QCoreApplication::sendEvent(edit, &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    for (const QAction* action : menu->actions())
        QVERIFY2(!action->text().remove(u'&').startsWith(u"Paste"), qPrintable(action->text()));
    menu->close();
    QCOMPARE(edit->text(), QStringLiteral("VIC"));
}

void TestActionDetails::refusedLeaveWritesNothing() {
    // A text the program set may hold what cannot be typed; leaving is refused until it is put
    // right.
    setFields({{45, "4A00"}});
    showScreen();
    auto* postcode = control<QLineEdit>("ebPostcode");
    QTest::mouseClick(postcode, Qt::LeftButton);
    // Set after showing, so any write made by the refused leave would show in the field.
    FForm.SetField(45, "unchanged");
    tab();
    QVERIFY(postcode->hasFocus());
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(fieldText(45), QStringLiteral("unchanged"));
    QCOMPARE(FChanges, 0);

    postcode->selectAll();
    QTest::keyClicks(postcode, "4000");
    tab();
    QCOMPARE(focusedName(), QStringLiteral("ebCountry"));
    QCOMPARE(fieldText(45), QStringLiteral("4000"));
    QCOMPARE(FChanges, 1);
}

// Field 31 enables the year and reason boxes, so they are part of the chain. The chain is walked
// forward with Tab, then back with Backtab from the second-to-last entry.
void TestActionDetails::tabChain() {
    setFields({{31, "Y"}});
    showScreen();
    const QStringList chain = {
        "chkbxAppointTaxAgent_Tax",
        "chkbxDeleteTaxAgent_Tax",
        "chkbxChangeName",
        "chkbxChangeAddress",
        "chkbxTaxpayerDead",
        "chkbxUseAgentAddressForPostal",
        "chkbxUseClientAddressForPostal",
        "ebAddr1",
        "ebAddr2",
        "ebSuburb",
        "ebState",
        "ebPostcode",
        "ebCountry",
        "chkbxFurtherReturnsNotReqrd",
        "chkbxThisYearReturnNotRequired",
        "cbxYearNotRequired",
        "memoReason",
        "chkbxAppointTaxAgent_AS",
        "chkbxDeleteTaxAgent_AS",
        "chkbxModifyExistingClient_AS",
        "chkbxRequestReceiveStatements",
        "chkbxRequestStopReceiveStatements",
        "chkbxUseAgentAddressForNotice",
        "chkbxUseClientAddressForNotice",
        "ebNoticeAddress1",
        "ebNoticeAddress2",
        "ebNoticeSuburb",
        "ebNoticeState",
        "ebNoticePostcode",
        "ebNoticeCountry",
        "btnPrev",
        "btnNext",
        "btnClose",
    };
    control(chain.first())->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        tab();
        QCOMPARE(focusedName(), chain[i]);
    }
    for (qsizetype i = chain.size() - 2; i >= 0; --i) {
        tab(Qt::Key_Backtab);
        QCOMPARE(focusedName(), chain[i]);
    }
}

// Field 2 "1" hides the deceased box, and flag 72 disables the postal edits. Tab then goes from
// change-address to the postal source boxes and on past the disabled year and reason.
void TestActionDetails::tabSkipsHiddenAndDisabledBoxes() {
    setFields({{2, "1"}, {72, "Y"}});
    showScreen();
    control("chkbxChangeAddress")->setFocus(Qt::TabFocusReason);
    const QStringList chain = {"chkbxUseAgentAddressForPostal", "chkbxUseClientAddressForPostal",
                               "chkbxFurtherReturnsNotReqrd", "chkbxThisYearReturnNotRequired",
                               "chkbxAppointTaxAgent_AS"};
    for (const QString& next : chain) {
        tab();
        QCOMPARE(focusedName(), next);
    }
}

void TestActionDetails::reasonLinesUpWithRightColumn_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sizedWhileHidden");
    QTest::newRow("design width") << 673 << false;
    QTest::newRow("800") << 800 << false;
    QTest::newRow("800, sized before showing") << 800 << true;
    QTest::newRow("1000, sized before showing") << 1000 << true;
}

// The notice group starts 6 + column + 9 from the left, with column = (width - 17) / 2; at 673
// that is 328, so x is 343.
void TestActionDetails::reasonLinesUpWithRightColumn() {
    QFETCH(int, width);
    QFETCH(bool, sizedWhileHidden);
    // Resizing before showing and after showing must give the same layout.
    if (sizedWhileHidden)
        FScreen->resize(width, 600);
    showScreen();
    if (!sizedWhileHidden)
        FScreen->resize(width, 600);
    const int column = (width - 17) / 2;
    QCOMPARE(FScreen->grpbxNoticeAddress->x(), 6 + column + 9);
    auto* returns = FScreen->grpbxReturnNotRequired;
    const int left = FScreen->grpbxNoticeAddress->x() - returns->x() + 10;
    QCOMPARE(control("lblReasonNotRequired")->x(), left);
    auto* reason = control("memoReason");
    QCOMPARE(reason->x(), left);
    QCOMPARE(reason->x() + reason->width(), returns->width() - 8);
    // The memo grows with the window height: at 600 it is 44 + 109 = 153.
    QCOMPARE(reason->height(), 44 + (600 - 491)); // follows the group's height
    // State and postcode keep their distance from the address group's right edge.
    auto* group = FScreen->grpbxPostalAddress;
    // The postcode box's right edge stays 325 - 310 + 1 = 16 from the group's right edge.
    QCOMPARE(group->width() - control("ebPostcode")->geometry().right(), 325 - (267 + 43) + 1);
    // The first address line widens one for one with the group, and is 215 wide when the group is
    // 325 wide.
    QCOMPARE(control("ebAddr1")->width(), 215 + group->width() - 325);
}

// The year list is an editable combo box named after its caption, and its value is the shown item
// text "2002 / 2003" for field 40 "2003".
void TestActionDetails::theYearIsAnnouncedByItsCaption() {
    setFields({{32, "Y"}, {40, "2003"}});
    showScreen();
    auto* year = control<QComboBox>("cbxYearNotRequired");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(year);
    QCOMPARE(list->role(), QAccessible::ComboBox);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Year Of Return Not Required"));
    QCOMPARE(list->text(QAccessible::Value), QStringLiteral("2002 / 2003"));
    QVERIFY(list->state().editable);
    // Its edit line is where a tool types, under the same name.
    QCOMPARE(list->childCount(), 2);
    QCOMPARE(list->child(1)->object(), year->lineEdit());
    QCOMPARE(list->child(1)->text(QAccessible::Name),
             QStringLiteral("Year Of Return Not Required"));
    QCOMPARE(control<QLabel>("lblYearOfReturnNotRequired")->buddy(), year);
    QCOMPARE(control<QLabel>("lblReasonNotRequired")->buddy(), control("memoReason"));
    QCOMPARE(control<QLabel>("lblNoticeState")->buddy(), control("ebNoticeState"));
}

void TestActionDetails::valuesSetByAToolAreStoredAtTheNextLeave_data() {
    QTest::addColumn<QString>("box"); // the control whose editable text the tool replaces
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("year, in the list's edit line") << "cbxYearNotRequired"
                                                   << "2001" << 40 << "2001";
    QTest::newRow("reason") << "memoReason"
                            << "Retired" << 33 << "Retired\r\n";
    QTest::newRow("state, taking no keys from the tool") << "ebState"
                                                         << "TAS" << 44 << "TAS";
    QTest::newRow("postcode") << "ebPostcode"
                              << "7000" << 45 << "7000";
}

// An accessibility tool replaces a box's text while focus stays on `ebSuburb`; the next Tab out of
// `ebSuburb` must store that text without any message.
void TestActionDetails::valuesSetByAToolAreStoredAtTheNextLeave() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, field);
    setFields({{32, "Y"}, {40, "2003"}, {33, "Moved\r\n"}, {44, "VIC"}, {45, "3000"}});
    showScreen();
    auto* town = control<TTaxEdit>("ebSuburb");
    town->setFocus();
    QWidget* target = control(box);
    // A combo box's text is edited through its line edit, so the tool is pointed there.
    if (auto* list = qobject_cast<QComboBox*>(target))
        target = list->lineEdit();
    QAccessibleInterface* tool = QAccessible::queryAccessibleInterface(target);
    tool->editableTextInterface()->replaceText(0, tool->textInterface()->characterCount(), text);
    QVERIFY(town->hasFocus());
    const int changes = FChanges;
    QTest::keyClick(town, Qt::Key_Tab);
    // `this->` is needed because the fetched local `field` hides the fixture's member of the same
    // name.
    QTEST(QString::fromStdString(this->field(field)), "stored");
    QVERIFY(FChanges > changes);
    QVERIFY(FMessages.isEmpty());
}

QTEST_MAIN(TestActionDetails)
#include "ActionDetailsTest.moc"

/*
 * Tests a screen built at run time from the static design table below: TDesignScreen hands the
 * table to the base's CreateControls, and each case then drives the widgets with simulated keys,
 * mouse clicks and accessibility calls. After each action the case checks the fields of the record
 * behind the screen. Before every case, init resets the record, seeds five fields and builds a
 * fresh screen, and cleanup closes it, so no case sees another's edits. FChanges, FMessages and
 * FBeeps come from the ScreenTest base; the cases read them to count stores, see the messages
 * shown and count beeps.
 */
#include "workstation/Child.h"

#include "controls/TaxEdit.h"
#include "tests/support/ScreenTest.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

// A data screen built from a design table by the screen base: its controls, their loading when
// the screen is shown, and the store of a whole group when a box is left or a check box clicked.

namespace {

using Kind = TControlKind;

// Each entry gives the control name, its kind, the object name of its parent group box, its
// geometry, then the tab order inside that group and the record field number, then the caption.
// The caption becomes the label's text or the control's accessible name. Labels use -1 for both
// numbers, so they take no tab stop and no field. An edit box may also give a data type and a
// maximum length; the 10 on the surname is the length that controlsAreBuiltAsDesigned reads back
// through MaxLength.
constexpr TControlDesign Designs[] = {
    {"lblSurname", Kind::Label, "grpbxName", {8, 32, 80, 17}, -1, -1, "Family name"},
    {"ebSurname",
     Kind::Edit,
     "grpbxName",
     {96, 30, 150, 21},
     0,
     7,
     "Family name",
     TCustomNumEdit::atNameText,
     10},
    {"ebGivenName",
     Kind::Edit,
     "grpbxName",
     {96, 54, 150, 21},
     1,
     8,
     "Given name",
     TCustomNumEdit::atNameText},
    {"chkbxDeceased", Kind::Check, "grpbxName", {8, 80, 150, 17}, 3, 30, "Deceased"},
    {"cbxTitle", Kind::Combo, "grpbxName", {96, 100, 80, 21}, 2, 5, "Title"},
    {"mmReason", Kind::Memo, "grpbxReason", {8, 30, 300, 60}, 0, 33, "Reasons"},
};

// The group boxes are added before CreateControls, which places each control in the group box its
// entry names. The TabOrder properties 0 and 1 put the name group before the reason group in the
// Tab chain.
class TDesignScreen : public TChildForm {
public:
    // The title "Design" is what assistive tools read as the screen's name, as the accessibility
    // test checks.
    TDesignScreen() : TChildForm(QStringLiteral("Design"), 0, bbNext | bbClose) {
        AddGroupBox(QStringLiteral("grpbxName"), QStringLiteral("Name"), {6, 30, 325, 130})
            ->setProperty("TabOrder", 0);
        AddGroupBox(QStringLiteral("grpbxReason"), QStringLiteral("Reason"), {342, 30, 325, 100})
            ->setProperty("TabOrder", 1);
        CreateControls(Designs);
        // The combo box gets its items before the screen is shown, so loading can select the item
        // matching field 5. Seeded "Ms" becomes index 2, after the empty item and "Mr".
        static_cast<QComboBox*>(Control(QStringLiteral("cbxTitle")))
            ->addItems({QString(), QStringLiteral("Mr"), QStringLiteral("Ms")});
        FinishCreate();
    }
};

} // namespace

class TestChild : public ScreenTest<TDesignScreen> {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { closeScreen(); }
    void controlsAreBuiltAsDesigned();
    void showingLoadsEveryControl();
    void leavingABoxStoresItsWholeGroup();
    void onlyAClickStoresACheckBox();
    void theMemoIsLeftWithTabAndKeepsItsLines();
    void assistiveToolsHearTheCaptionAsNameAndTheValueAsValue();
    void valuesSetWithoutTypingAreStoredAtTheNextLeave_data();
    void valuesSetWithoutTypingAreStoredAtTheNextLeave();
    void untypedTextIsCheckedAsTypedTextIs();
    void untypedTextInABoxNobodyCanTypeIntoIsNotTaken();
    void theToggleActionOfACheckBoxIsAClick();

private:
    // Returns the interface Qt's accessibility framework gives the widget. The tests go through it
    // to act as a screen reader or other tool would.
    static QAccessibleInterface* accessible(QWidget* Widget) {
        return QAccessible::queryAccessibleInterface(Widget);
    }
    // What an assistive tool does to set a box's whole text: replace what is there.
    static void setTextByTool(QWidget* Box, const QString& Text) {
        QAccessibleInterface* box = accessible(Box);
        QVERIFY(box && box->editableTextInterface() && box->textInterface());
        // Replacing from position 0 over characterCount characters covers the whole current text.
        // The guard above makes sure both interfaces exist before they are used.
        box->editableTextInterface()->replaceText(0, box->textInterface()->characterCount(), Text);
    }
};

// Field 33 is seeded with a CR LF pair. The memo shows it as a single line break, and storing
// writes CR LF again.
void TestChild::init() {
    resetRecord();
    setFields({{7, "Citizen"}, {8, "Jane"}, {5, "Ms"}, {30, "Y"}, {33, "first\r\nsecond"}});
    makeScreen();
}

void TestChild::controlsAreBuiltAsDesigned() {
    auto* surname = control<TTaxEdit>("ebSurname");
    QVERIFY(surname);
    QCOMPARE(surname->parentWidget()->objectName(), QStringLiteral("grpbxName"));
    QCOMPARE(surname->geometry(), QRect(96, 30, 150, 21));
    QCOMPARE(surname->accessibleName(), QStringLiteral("Family name"));
    QCOMPARE(surname->MaxLength(), 10);
    QCOMPARE(surname->ATODataType(), TCustomNumEdit::atNameText);
    auto* label = control<QLabel>("lblSurname");
    QCOMPARE(label->text(), QStringLiteral("Family name"));
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QCOMPARE(control<QCheckBox>("chkbxDeceased")->text(), QStringLiteral("Deceased"));
    QCOMPARE(control<QWidget>("mmReason")->parentWidget()->objectName(),
             QStringLiteral("grpbxReason"));
    // Control returns null for a name that no design entry has.
    QVERIFY(!FScreen->Control(QStringLiteral("ebNoSuchBox")));

    // The Tab chain follows the designed tab orders, group by group.
    showScreen();
    // Starting on the surname (tab order 0), Tab runs through orders 1, 2 and 3 of the name group.
    // It then moves to the reason group, whose only control is the memo. Backtab from the memo
    // returns to the last control of the name group.
    surname->setFocus();
    const char* chain[] = {"ebGivenName", "cbxTitle", "chkbxDeceased", "mmReason"};
    for (const char* next : chain) {
        tab();
        QCOMPARE(focusedName(), QLatin1StringView(next));
    }
    tab(Qt::Key_Backtab);
    QCOMPARE(focusedName(), QStringLiteral("chkbxDeceased"));
}

void TestChild::showingLoadsEveryControl() {
    showScreen();
    QCOMPARE(control<TTaxEdit>("ebSurname")->text(), QStringLiteral("Citizen"));
    QCOMPARE(control<TTaxEdit>("ebGivenName")->text(), QStringLiteral("Jane"));
    QCOMPARE(control<QComboBox>("cbxTitle")->currentText(), QStringLiteral("Ms"));
    QVERIFY(control<QCheckBox>("chkbxDeceased")->isChecked());
    QCOMPARE(control<QPlainTextEdit>("mmReason")->toPlainText(), QStringLiteral("first\nsecond"));
    QCOMPARE(FChanges, 0); // loading writes nothing
}

void TestChild::leavingABoxStoresItsWholeGroup() {
    showScreen();
    auto* surname = control<TTaxEdit>("ebSurname");
    surname->setFocus();
    surname->selectAll();
    QTest::keyClicks(surname, "Nguyen");
    // These writes go straight to the record while the surname still has focus. The name group
    // holds field 8 and not field 33, so the leave below puts "Jane" back from the given-name box
    // and does not touch field 33.
    FForm.SetField(8, "changed behind the screen's back");
    FForm.SetField(33, "not in the group");
    QTest::keyClick(surname, Qt::Key_Tab);

    QCOMPARE(field(7), std::string("Nguyen"));
    QCOMPARE(field(8), std::string("Jane")); // the whole group is stored
    QCOMPARE(field(30), std::string("Y"));
    QCOMPARE(field(33), std::string("not in the group"));
    QCOMPARE(FChanges, 1);

    // Every box left stores, a combo box too: given name (unchanged), then the title.
    auto* title = control<QComboBox>("cbxTitle");
    // Leaving the unchanged given name still counts as a store. Changing the combo box's index
    // from code stores nothing until Tab leaves it.
    tab();
    QCOMPARE(focused(), title);
    QCOMPARE(FChanges, 2);
    title->setCurrentIndex(1);
    QTest::keyClick(title, Qt::Key_Tab);
    QCOMPARE(field(5), std::string("Mr"));
    QCOMPARE(FChanges, 3);
}

void TestChild::onlyAClickStoresACheckBox() {
    showScreen();
    auto* deceased = control<QCheckBox>("chkbxDeceased");
    // Setting the state from code changes only the display. The first click below checks the box
    // again and stores "Y" (change 1); the second unchecks it and stores "N" (change 2).
    deceased->setChecked(false); // from code: nothing is stored
    QCOMPARE(field(30), std::string("Y"));
    QCOMPARE(FChanges, 0);
    QTest::mouseClick(deceased, Qt::LeftButton);
    QCOMPARE(field(30), std::string("Y"));
    QTest::mouseClick(deceased, Qt::LeftButton);
    QCOMPARE(field(30), std::string("N"));
    QCOMPARE(FChanges, 2);
}

void TestChild::theMemoIsLeftWithTabAndKeepsItsLines() {
    showScreen();
    auto* memo = control<QPlainTextEdit>("mmReason");
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    // Return adds a line. Tab leaves the memo instead of inserting a tab character. Every line,
    // the last one too, is then stored with CR LF after it.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "third");
    QTest::keyClick(memo, Qt::Key_Tab);
    QVERIFY(!memo->hasFocus());
    QVERIFY(!memo->toPlainText().contains(u'\t'));
    QCOMPARE(field(33), std::string("first\r\nsecond\r\nthird\r\n"));
    QCOMPARE(FChanges, 1);
}

void TestChild::assistiveToolsHearTheCaptionAsNameAndTheValueAsValue() {
    showScreen();
    // The caption beside a box is linked to it, so a tool also finds the box from the label.
    QCOMPARE(control<QLabel>("lblSurname")->buddy(), control("ebSurname"));
    // An empty expected value skips the value check, which is done only for the check box.
    const std::pair<const char*, const char*> controls[] = {
        {"ebSurname", "Citizen"},
        {"cbxTitle", "Ms"}, // a combo box, not named after its item
        {"chkbxDeceased", ""},
        {"mmReason", "first\nsecond"},
    };
    for (const auto& [name, value] : controls) {
        QAccessibleInterface* box = accessible(control(name));
        QCOMPARE(box->text(QAccessible::Name), control(name)->accessibleName());
        if (*value)
            QCOMPARE(box->text(QAccessible::Value), QString::fromLatin1(value));
    }
    QCOMPARE(accessible(control("cbxTitle"))->text(QAccessible::Name), QStringLiteral("Title"));
    QCOMPARE(accessible(control("cbxTitle"))->role(), QAccessible::ComboBox);
    // The screen itself, which holds the focus when its first control is disabled, by its title.
    QCOMPARE(accessible(FScreen.get())->text(QAccessible::Name), QStringLiteral("Design"));
}

// Each row names a box, its field and what is stored once the user leaves another box. The memo
// row shows a single line gaining its CR LF on storing.
void TestChild::valuesSetWithoutTypingAreStoredAtTheNextLeave_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("edit box, by its editable text") << "ebSurname" << 7 << "Nguyen";
    QTest::newRow("memo, by its editable text") << "mmReason" << 33 << "moved\r\n";
}

void TestChild::valuesSetWithoutTypingAreStoredAtTheNextLeave() {
    QFETCH(QString, name);
    QFETCH(int, field);
    showScreen();
    auto* given = control<TTaxEdit>("ebGivenName");
    // Focus is put on the given name first, so the tool's change happens in a box the user is not
    // in.
    given->setFocus();
    QWidget* target = control(name);
    const std::string before = this->field(field);
    // The memo gets "moved" and the surname gets "Nguyen", matching the "stored" column of each
    // row.
    setTextByTool(target, name == u"mmReason" ? QStringLiteral("moved") : QStringLiteral("Nguyen"));
    QVERIFY(!target->hasFocus());
    QCOMPARE(this->field(field), before); // shown, not yet stored
    QCOMPARE(FChanges, 0);

    // The user leaves the box they were in for another of the screen.
    given->setFocus();
    QTest::keyClick(given, Qt::Key_Tab);
    QTEST(QString::fromStdString(this->field(field)), "stored");
    // Only a lower bound is asserted. Leaving the given name stores its own group, and the box
    // that the tool changed is stored as well.
    QVERIFY(FChanges >= 2);
    QVERIFY(FMessages.isEmpty());
}

void TestChild::untypedTextIsCheckedAsTypedTextIs() {
    showScreen();
    auto* surname = control<TTaxEdit>("ebSurname");
    auto* given = control<TTaxEdit>("ebGivenName");
    given->setFocus();
    // The tool puts in a "+" that the surname's checks refuse.
    setTextByTool(surname, QStringLiteral("Ng+uyen"));

    // Leaving the given name stores its group, but not the unchecked surname; then the
    // surname's checks refuse it, as they would refuse it typed.
    QTest::keyClick(given, Qt::Key_Tab);
    // The refused surname takes the focus, with one message and one beep, and field 7 keeps its
    // old value.
    QCOMPARE(FMessages, QStringList{QStringLiteral("Result contains invalid characters")});
    QCOMPARE(FBeeps, 1);
    QCOMPARE(focused(), surname);
    QCOMPARE(field(7), std::string("Citizen"));

    // Corrected and left, it is stored as typed text is.
    QTest::keyClick(surname, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(surname, "Nguyen");
    QTest::keyClick(surname, Qt::Key_Tab);
    QCOMPARE(field(7), std::string("Nguyen"));
    QCOMPARE(FMessages.size(), 1);
}

void TestChild::untypedTextInABoxNobodyCanTypeIntoIsNotTaken() {
    showScreen();
    auto* surname = control<TTaxEdit>("ebSurname");
    auto* given = control<TTaxEdit>("ebGivenName");
    // A disabled box is one the user cannot type into. Text a tool sets there is dropped when the
    // user next leaves a box, and the display goes back to the record's value.
    given->setEnabled(false);
    surname->setFocus();
    setTextByTool(given, QStringLiteral("Mallory"));
    QTest::keyClick(surname, Qt::Key_Tab);
    QCOMPARE(field(8), std::string("Jane"));
    QCOMPARE(given->text(), QStringLiteral("Jane")); // shows the record's value again
    QVERIFY(FMessages.isEmpty());
}

void TestChild::theToggleActionOfACheckBoxIsAClick() {
    showScreen();
    control<TTaxEdit>("ebSurname")->setFocus();
    QAccessibleActionInterface* deceased = accessible(control("chkbxDeceased"))->actionInterface();
    QVERIFY(deceased->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // Unlike the setChecked call in onlyAClickStoresACheckBox, the toggle action stores at once,
    // as a click does: field 30 becomes "N" and FChanges becomes 1.
    deceased->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!control<QCheckBox>("chkbxDeceased")->isChecked());
    QCOMPARE(field(30), std::string("N"));
    QCOMPARE(FChanges, 1);
    // A disabled box is not toggled at all.
    control("chkbxDeceased")->setEnabled(false);
    deceased->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!control<QCheckBox>("chkbxDeceased")->isChecked());
    QCOMPARE(FChanges, 1);
}

// QTEST_MAIN supplies main(). The moc include is needed because TestChild, a Q_OBJECT class, is
// defined in this source file.
QTEST_MAIN(TestChild)
#include "ChildTest.moc"

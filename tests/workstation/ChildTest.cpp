#include "workstation/Child.h"

#include "controls/TaxEdit.h"
#include "tests/support/ScreenTest.h"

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

class TDesignScreen : public TChildForm {
public:
    TDesignScreen() : TChildForm(QStringLiteral("Design"), 0, bbNext | bbClose) {
        AddGroupBox(QStringLiteral("grpbxName"), QStringLiteral("Name"), {6, 30, 325, 130})
            ->setProperty("TabOrder", 0);
        AddGroupBox(QStringLiteral("grpbxReason"), QStringLiteral("Reason"), {342, 30, 325, 100})
            ->setProperty("TabOrder", 1);
        CreateControls(Designs);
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
};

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
    QVERIFY(!FScreen->Control(QStringLiteral("ebNoSuchBox")));

    // The Tab chain follows the designed tab orders, group by group.
    showScreen();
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
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "third");
    QTest::keyClick(memo, Qt::Key_Tab);
    QVERIFY(!memo->hasFocus());
    QVERIFY(!memo->toPlainText().contains(u'\t'));
    QCOMPARE(field(33), std::string("first\r\nsecond\r\nthird\r\n"));
    QCOMPARE(FChanges, 1);
}

QTEST_MAIN(TestChild)
#include "ChildTest.moc"

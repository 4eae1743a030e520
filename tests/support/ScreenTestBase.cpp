#include "tests/support/ScreenTestBase.h"

#include "controls/FormText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

ScreenTestBase::ScreenTestBase()
    : FOldMessage(
          SetTaxEditMessageFunction([this](QWidget*, const QString& Text) { FMessages << Text; })),
      FOldBeep(SetTaxEditBeepFunction([this] { ++FBeeps; })) {}

ScreenTestBase::~ScreenTestBase() {
    SetTaxEditMessageFunction(FOldMessage);
    SetTaxEditBeepFunction(FOldBeep);
}

TScreenContext ScreenTestBase::screenContext() {
    TScreenContext context;
    context.FormFile = &FForm;
    context.OnDataChanged = [this](QObject* Sender) {
        QCOMPARE(Sender, screen());
        ++FChanges;
    };
    return context;
}

void ScreenTestBase::resetRecord() {
    FForm.Fields.clear();
    FChanges = 0;
    FBeeps = 0;
    FMessages.clear();
}

void ScreenTestBase::setFields(TFieldValues Values) {
    for (const auto& [fieldNo, value] : Values)
        FForm.SetField(fieldNo, value);
}

QString ScreenTestBase::fieldText(int FieldNo) const {
    return FromFormText(FForm.GetField(FieldNo));
}

void ScreenTestBase::showScreen() {
    // Shown alone, the window would hand the focus to its first control, whose leave then
    // stores; in the program the main window chooses (the first control, or the screen itself
    // when that one is hidden or disabled). The tests start from the screen itself.
    screen()->setFocus(Qt::OtherFocusReason);
    screen()->show();
    QVERIFY(QTest::qWaitForWindowActive(screen()));
}

QWidget* ScreenTestBase::focused() const {
    return QApplication::focusWidget();
}

QString ScreenTestBase::focusedName() const {
    return focused() ? focused()->objectName() : QString();
}

void ScreenTestBase::tab(Qt::Key Key) {
    QTest::keyClick(focused(), Key);
}

void ScreenTestBase::typeInto(const QString& Name, const QString& Text) {
    auto* box = control<QLineEdit>(Name);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, Text);
    QTest::keyClick(box, Qt::Key_Tab);
}

void ScreenTestBase::click(const QString& Name) {
    QWidget* box = control(Name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

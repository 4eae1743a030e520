#include "controls/DateEdit.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QTest>

// The date box as assistive tools use it: its calendar button by name and by action, and no
// calendar made before the user asks for one.

class TestDateEdit : public QObject {
    Q_OBJECT

private slots:
    void theCalendarButtonIsNamedAndOpensTheCalendar();
    void noCalendarIsMadeUntilOneIsAskedFor();
};

void TestDateEdit::theCalendarButtonIsNamedAndOpensTheCalendar() {
    TDateEdit box;
    box.SetDate(QDate(1972, 3, 14));
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(&box);
    QAccessibleInterface* button = nullptr;
    for (int i = 0; i < edit->childCount(); ++i)
        if (edit->child(i)->role() == QAccessible::Button)
            button = edit->child(i);
    QVERIFY(button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Choose date"));

    QVERIFY(button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(box.Calendar());
    QTRY_VERIFY(box.Calendar()->isVisible());
    QCOMPARE(box.Calendar()->selectedDate(), QDate(1972, 3, 14));
}

void TestDateEdit::noCalendarIsMadeUntilOneIsAskedFor() {
    // A calendar's day grid announces its current day as the focus to a screen reader when it
    // is made, hidden or not: one made with the box would be heard whenever its screen is shown.
    TDateEdit box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(!box.Calendar());
    QVERIFY(box.findChildren<QCalendarWidget*>().isEmpty());
    QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(box.Calendar());
    QTRY_VERIFY(box.Calendar()->isVisible());
}

QTEST_MAIN(TestDateEdit)
#include "DateEditTest.moc"

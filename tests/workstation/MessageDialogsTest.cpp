#include "workstation/MessageDialogs.h"

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimer>

// The message box as assistive tools see it and answer it: an alert named by its question,
// modal, whose buttons work by their accessible actions.

namespace {

QAccessibleInterface* buttonNamed(QAccessibleInterface* Parent, const QString& Name) {
    for (int i = 0; i < Parent->childCount(); ++i) {
        QAccessibleInterface* child = Parent->child(i);
        if (child->role() == QAccessible::Button &&
            child->text(QAccessible::Name).remove(u'&') == Name)
            return child;
        if (QAccessibleInterface* inside = buttonNamed(child, Name))
            return inside;
    }
    return nullptr;
}

// Presses the box's button of that name by its accessible action; a box without one is closed,
// so that the test goes on to fail instead of waiting.
void press(QAccessibleInterface* Box, const QString& Name) {
    QAccessibleInterface* button = buttonNamed(Box, Name);
    if (button && button->actionInterface())
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    else
        static_cast<QWidget*>(Box->object())->close();
}

// Runs Look on the box once it is shown, with its interface.
void whenShown(const std::function<void(QAccessibleInterface*)>& Look) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, Look] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        poll->deleteLater();
        Look(QAccessible::queryAccessibleInterface(box));
    });
    poll->start(10);
}

} // namespace

class TestMessageDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() { SetMessageFunction(nullptr); }
    void aQuestionIsAModalAlertNamedByIt();
    void theAnswerIsGivenByTheButtonsAction_data();
    void theAnswerIsGivenByTheButtonsAction();
};

void TestMessageDialogs::aQuestionIsAModalAlertNamedByIt() {
    QApplication::setApplicationDisplayName(QStringLiteral("TX2004CU"));
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAccessible::Role role = QAccessible::NoRole;
    QString name, value, title;
    bool modal = false;
    whenShown([&](QAccessibleInterface* Box) {
        role = Box->role();
        name = Box->text(QAccessible::Name);
        value = Box->text(QAccessible::Value);
        modal = Box->state().modal;
        title = Box->object() ? static_cast<QWidget*>(Box->object())->windowTitle() : QString();
        press(Box, QStringLiteral("Cancel"));
    });
    const auto answer = ShowMessage(&window, QMessageBox::Question, QStringLiteral("Save changes?"),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(answer, QMessageBox::Cancel);
    QCOMPARE(role, QAccessible::AlertMessage);
    QCOMPARE(name, QStringLiteral("Save changes?"));
    QCOMPARE(value, QStringLiteral("Save changes?"));
    QVERIFY(modal);
    // The window keeps the program's name as its title.
    QCOMPARE(title, QStringLiteral("TX2004CU"));
}

void TestMessageDialogs::theAnswerIsGivenByTheButtonsAction_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << "Yes" << int(QMessageBox::Yes);
    QTest::newRow("No") << "No" << int(QMessageBox::No);
}

void TestMessageDialogs::theAnswerIsGivenByTheButtonsAction() {
    QFETCH(QString, button);
    QFETCH(int, answer);
    whenShown([button](QAccessibleInterface* Box) { press(Box, button); });
    QCOMPARE(int(ShowMessage(nullptr, QMessageBox::Question, QStringLiteral("Save changes?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)),
             answer);
}

QTEST_MAIN(TestMessageDialogs)
#include "MessageDialogsTest.moc"

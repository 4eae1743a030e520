/*
 * Drives the main window through each way of leaving a screen, using synthetic key and mouse
 * events from QTest. Take dispatches on a TWay to a key press, a button or navigator click, or a
 * walk through a menu. Afterwards it lets queued events run, disarms any pending modal answerer
 * and gives the main window the focus back. Ways that open a modal window first arm
 * answerNextModal, a polling timer that answers the box. Closing ways go through closeWithYes,
 * which waits for that timer to finish.
 */
#include "tests/workstation/WorkstationDriver.h"

#include "workstation/Main.h"

#include "workstation/HelpWindow.h"
#include "workstation/HostLink.h"

#include "platform/WindowStation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

namespace {

using TWay = TWorkstationDriver::TWay;

// Row indexes this table by int(Way), so the rows must stay in TWay's order, one per enumerator;
// for example Row(TWay::Jump) reads WayRows[7]. Closes is true only for the five closing ways.
constexpr TWorkstationDriver::TWayRow WayRows[] = {
    {TWay::ViewMenuKeys, TRoute::ViewMenu, "View menu by keys", true, false},
    {TWay::ViewMenuMouse, TRoute::ViewMenu, "View menu by mouse", true, false},
    {TWay::Navigator, TRoute::Navigator, "navigator item", true, false},
    {TWay::NextMouse, TRoute::NextScreen, "Next by mouse", true, false},
    {TWay::NextKey, TRoute::NextScreen, "Alt+N", true, false},
    {TWay::PrevMouse, TRoute::PrevScreen, "Prev by mouse", true, false},
    {TWay::PrevKey, TRoute::PrevScreen, "Alt+P", true, false},
    {TWay::Jump, TRoute::Jump, "V-Errors, then a jump from the first result", true, false},
    {TWay::VErrors, TRoute::VErrors, "V-Errors button", true, false},
    {TWay::SaveKeys, TRoute::Save, "Ctrl+S", false, false},
    {TWay::SaveMenu, TRoute::Save, "File/Save by mouse", false, false},
    {TWay::SaveButton, TRoute::Save, "Save button", false, false},
    {TWay::PrintKeys, TRoute::Print, "Ctrl+P and close the preview", false, false},
    {TWay::PrintNavigator, TRoute::Print, "navigator's Print and close the preview", false, false},
    {TWay::HelpKey, TRoute::Help, "F1 and close the help", false, false},
    {TWay::HelpMenu, TRoute::Help, "Help/General Help and close the help", false, false},
    {TWay::HelpButton, TRoute::Help, "title bar's Help and close the help", false, false},
    {TWay::AboutButton, TRoute::About, "title bar's About and close the box", false, false},
    {TWay::ExitYes, TRoute::Close, "File/Exit, Yes", false, true},
    {TWay::CloseButtonYes, TRoute::Close, "Close button, Yes", false, true},
    {TWay::EscapeYes, TRoute::Close, "Escape, Yes", false, true},
    {TWay::WindowCloseYes, TRoute::Close, "window's close button, Yes", false, true},
    {TWay::HostCloseYes, TRoute::Close, "host's close request, Yes", false, true},
};

// Keys go where a real keystroke would: to the focused widget, or to the main window itself when
// nothing has the focus.
QWidget* keyTarget(TfmMain& Main) {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : &Main;
}

// QTRY_VERIFY returns from this function on failure, so the item is never clicked if the menu did
// not show.
void clickMenu(QMenuBar* Bar, QMenu* Menu, QAction* Item) {
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(Menu->menuAction()).center());
    QTRY_VERIFY(Menu->isVisible());
    QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Item).center());
}

} // namespace

std::span<const TWorkstationDriver::TWayRow> TWorkstationDriver::Ways() {
    return WayRows;
}

const TWorkstationDriver::TWayRow& TWorkstationDriver::Row(TWay Way) {
    return WayRows[int(Way)];
}

TWorkstationDriver::TWorkstationDriver(TfmMain& Main, TWindowStation* Station)
    : FMain(Main), FStation(Station) {}

// Deleting the previous timer first keeps at most one answerer armed. The timer has no parent, so
// it is deleted explicitly.
void TWorkstationDriver::answerNextModal() {
    delete FAnswer.data();
    FAnswer = new QTimer;
    QTimer* poll = FAnswer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A message box with a Yes button gets Yes; any other modal, such as a preview, is simply
        // closed.
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
        else
            modal->close();
        // deleteLater because this runs inside the timer's own slot; once it is gone, FAnswer
        // reads null, which is how closeWithYes knows the question was answered.
        poll->deleteLater();
    });
    poll->start(5);
}

// The lookup uses whatever screen is current at call time, so after a route the same name can give
// another screen's control, or null.
QWidget* TWorkstationDriver::Box(const QString& Name) const {
    TChildForm* screen = FMain.CurrentScreen();
    return screen ? screen->Control(Name) : nullptr;
}

// Several rounds let events posted while handling earlier ones run too; timers not yet due are not
// waited for.
void TWorkstationDriver::Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void TWorkstationDriver::TypeInto(const QString& Name, const QString& Keys) {
    QWidget* box = Box(Name);
    QVERIFY2(box, qPrintable(Name));
    // A non-editable combo has no text to select, so the value is picked by typing into its popup
    // list, which is the popup's focus widget, and pressing Enter.
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && !combo->isEditable()) {
        QTest::mouseClick(combo, Qt::LeftButton);
        QTRY_VERIFY(combo->view()->isVisible());
        QWidget* list = QApplication::activePopupWidget()->focusWidget();
        QTest::keyClicks(list, Keys);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!combo->view()->isVisible());
        return;
    }
    // An editable combo's text lives in its line edit. A plain text edit takes clicks on its
    // viewport rather than on its frame.
    QWidget* typed = box;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        typed = combo->lineEdit();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    else
        QTest::mouseClick(typed, Qt::LeftButton);
    // The focus may land on a child such as the line edit or viewport, so a descendant counts as
    // well.
    QTRY_VERIFY2(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(Name));
    // Ctrl+A selects the existing text, so Keys replace it instead of being added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), Keys);
}

void TWorkstationDriver::Take(TWay Way, int Target) {
    TChildForm* screen = FMain.CurrentScreen();
    switch (Way) {
    case TWay::ViewMenuKeys:
    case TWay::ViewMenuMouse:
        viewMenu(Target, Way == TWay::ViewMenuKeys);
        break;
    case TWay::Navigator:
        clickNavigatorItem(Target);
        break;
    case TWay::NextMouse:
        QTest::mouseClick(screen->btnNext, Qt::LeftButton);
        break;
    case TWay::NextKey:
    case TWay::PrevKey: {
        // A button's Alt key presses it at once and lets it go a moment later, which clicks.
        const QPointer<QPushButton> button =
            Way == TWay::NextKey ? screen->btnNext : screen->btnPrev;
        QTest::keyClick(keyTarget(FMain), Way == TWay::NextKey ? Qt::Key_N : Qt::Key_P,
                        Qt::AltModifier);
        // The QPointer lets the wait end if the click changed screens and destroyed the button,
        // rather than reading a dead widget.
        QTRY_VERIFY(!button || !button->isDown());
        break;
    }
    case TWay::PrevMouse:
        if (screen->btnPrev)
            QTest::mouseClick(screen->btnPrev, Qt::LeftButton);
        break;
    // The results list exists only once the V-Errors click has been processed, hence Settle. Down
    // then Return enters the first result; with no results, only the V-Errors screen is shown.
    case TWay::Jump: {
        QTest::mouseClick(FMain.btnVErrors, Qt::LeftButton);
        Settle();
        auto* list = FMain.CurrentScreen()->findChild<QAbstractItemView*>("lstbxErrors");
        if (list && list->model()->rowCount() > 0) {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        }
        break;
    }
    case TWay::VErrors:
        QTest::mouseClick(FMain.btnVErrors, Qt::LeftButton);
        break;
    case TWay::SaveKeys:
        QTest::keyClick(keyTarget(FMain), Qt::Key_S, Qt::ControlModifier);
        break;
    case TWay::SaveMenu:
        clickMenu(FMain.menuBar(), FMain.mnuFile, FMain.mnuFileSave);
        break;
    case TWay::SaveButton:
        QTest::mouseClick(FMain.btnSave, Qt::LeftButton);
        break;
    case TWay::PrintKeys:
        answerNextModal();
        QTest::keyClick(keyTarget(FMain), Qt::Key_P, Qt::ControlModifier);
        break;
    case TWay::PrintNavigator:
        answerNextModal();
        // Top-level item 3 is taken to be the navigator's Print item.
        clickNavigatorItem(3);
        break;
    case TWay::HelpKey:
        QTest::keyClick(keyTarget(FMain), Qt::Key_F1);
        closeHelpWindow();
        break;
    case TWay::HelpMenu:
        clickMenu(FMain.menuBar(), FMain.mnuHelp, FMain.mnuHelpGeneral);
        closeHelpWindow();
        break;
    case TWay::HelpButton:
        QTest::mouseClick(screen->btnHelp, Qt::LeftButton);
        Settle();
        closeHelpWindow();
        break;
    case TWay::AboutButton:
        answerNextModal();
        QTest::mouseClick(screen->btnAbout, Qt::LeftButton);
        break;
    // Closing ways skip the common tail because the window may be gone. The answerer is deleted in
    // case no question came.
    case TWay::ExitYes:
    case TWay::CloseButtonYes:
    case TWay::EscapeYes:
    case TWay::WindowCloseYes:
    case TWay::HostCloseYes:
        closeWithYes(Way);
        delete FAnswer.data();
        return;
    }
    // The common tail runs for every non-closing way: let effects run, disarm the answerer whether
    // or not a modal came, then refocus the main window.
    Settle();
    delete FAnswer.data();
    reactivate();
}

void TWorkstationDriver::reactivate() {
    // Back from a menu, a preview, a box or the help window, the main window is the active one
    // again, as the window manager makes it. (The offscreen platform leaves a closed menu's
    // window with the focus.)
    if (QGuiApplication::focusWindow() != FMain.windowHandle()) {
        FMain.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), FMain.windowHandle());
    }
}

// Target indexes the View menu's actions in order; a Target past the end gives null and fails the
// QVERIFY.
void TWorkstationDriver::viewMenu(int Target, bool ByKeys) {
    QMenu* view = FMain.mnuView;
    QAction* item = view->actions().value(Target);
    QVERIFY(item);
    if (!ByKeys) {
        clickMenu(FMain.menuBar(), view, item);
        return;
    }
    QTest::keyClick(keyTarget(FMain), Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(view->isVisible());
    // Down until the screen's item is the one lit, as the user does.
    for (int presses = 0; view->activeAction() != item && presses <= view->actions().size();
         ++presses)
        QTest::keyClick(view, Qt::Key_Down);
    // The loop gives up after one press more than the menu has actions, so an item that never
    // lights fails here instead of looping forever.
    QCOMPARE(view->activeAction(), item);
    QTest::keyClick(view, Qt::Key_Return);
}

void TWorkstationDriver::clickNavigatorItem(int Item) {
    QTreeWidget* tree = FMain.tvSelection;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(tree->topLevelItem(Item)).center());
}

// Settles first so the help window opened by the preceding key or click exists; it is closed only
// if it is shown.
void TWorkstationDriver::closeHelpWindow() {
    Settle();
    if (FMain.HelpWindow() && FMain.HelpWindow()->isVisible())
        FMain.HelpWindow()->close();
}

void TWorkstationDriver::closeWithYes(TWay Way) {
    // Armed before the action because the question is modal: its nested event loop runs inside the
    // click or key call, and the timer fires from within it.
    answerNextModal();
    switch (Way) {
    case TWay::ExitYes:
        clickMenu(FMain.menuBar(), FMain.mnuFile, FMain.mnuExit);
        break;
    case TWay::CloseButtonYes:
        QTest::mouseClick(FMain.CurrentScreen()->btnClose, Qt::LeftButton);
        break;
    case TWay::EscapeYes:
        QTest::keyClick(keyTarget(FMain), Qt::Key_Escape);
        break;
    case TWay::WindowCloseYes: {
        // What the window system delivers when the window's close button is pressed.
        QCloseEvent close;
        // Sent to the QWindow, as the platform would send it.
        QCoreApplication::sendEvent(FMain.windowHandle(), &close);
        break;
    }
    case TWay::HostCloseYes:
        // Posting the host's close message needs a station; the verify fails if PostMessage
        // reports failure.
        QVERIFY(FStation);
        QVERIFY(FStation->PostMessage(FMain.Handle(), {THostLink::CloseMessage, 0, 0}));
        break;
    default:
        break;
    }
    // The question has been answered (the timer is gone) and what followed has run; a click
    // that tried to leave a box refusing its value asks nothing.
    QDeadlineTimer deadline(500);
    // Waits up to 500 ms for the answerer to delete itself; when no question is asked, the
    // deadline ends the wait.
    while (FAnswer && !deadline.hasExpired())
        QTest::qWait(5);
    Settle();
    // The window is still shown only if it refused to close, so only then is it refocused.
    if (FMain.isVisible())
        reactivate();
}

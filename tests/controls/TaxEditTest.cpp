#include "controls/TaxEdit.h"
#include "controls/DateEdit.h"
#include "controls/ShortDate.h"
#include "controls/TaxEditMessages.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>

// The edit boxes driven as a user drives them: a window with the box under test and a second
// box to move the focus to, keys typed, the focus moved, messages and beeps recorded.

using TKind = TCustomNumEdit::TNumericType;
using TDataType = TCustomNumEdit::TATODataType;
using TAlign = TCustomNumEdit::TEditAlignment;

class TestTaxEdit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedKeys_data();
    void typedKeys();
    void programTextKeptWhole_data();
    void programTextKeptWhole();
    void userTextCutToRoomLeft_data();
    void userTextCutToRoomLeft();
    void typedOnlyTakesKeysAlone_data();
    void typedOnlyTakesKeysAlone();
    void typedOnlyMenuReadsOnly_data();
    void typedOnlyMenuReadsOnly();
    void identifierLeave_data();
    void identifierLeave();
    void identifierShownBareWhileFocused();
    void numberLeave_data();
    void numberLeave();
    void dateKindLeave_data();
    void dateKindLeave();
    void mandatoryDateStillLeaves();
    void textLeaveRefusesInvalidCharacters();
    void clickAwayFromBox_data();
    void clickAwayFromBox();
    void badValidCharsMessageAndEmptySet();
    void validCharsCountsOfDataTypes_data();
    void validCharsCountsOfDataTypes();
    void laterAssignmentDecides();
    void forceNumericTypeReapplies();
    void forceNumericTypeOfCpiAppliesNothing();
    void kindBehaviour_data();
    void kindBehaviour();
    void focusColoursAndAlignment();
    void textOffset_data();
    void textOffset();
    void paintsUnfocusedTextAtOffsets();

    void centuryWindow_data();
    void centuryWindow();
    void dateEditLeave_data();
    void dateEditLeave();
    void dateEditCalendarFromAltDown();
    void escapeReachesTheDialog();
    void untypedTextIsTextThatArrivedOtherwise();
    void untypedTextMeetsTheChecksOfALeave_data();
    void untypedTextMeetsTheChecksOfALeave();

private:
    // Builds the window with Box (the box under test), a plain second box and Extra when given,
    // shows it and makes it active.
    void showWindow(TCustomNumEdit* Box, QWidget* Extra = nullptr);
    void enter(QWidget* Box);
    // Moves the focus to the second box, as Tab would.
    void leave();

    std::unique_ptr<QWidget> FWindow;
    TCustomNumEdit* FBox = nullptr;
    TTaxEdit* FOther = nullptr;
    std::unique_ptr<QSignalSpy> FExited;
    std::unique_ptr<QSignalSpy> FOtherEntered;
    QStringList FMessages;
    int FBeeps = 0;
};

void TestTaxEdit::init() {
    FMessages.clear();
    FBeeps = 0;
    SetTaxEditMessageFunction([this](QWidget*, const QString& Text) { FMessages << Text; });
    SetTaxEditBeepFunction([this] { ++FBeeps; });
}

void TestTaxEdit::cleanup() {
    FExited.reset();
    FOtherEntered.reset();
    FWindow.reset();
    FBox = nullptr;
    FOther = nullptr;
    SetTaxEditMessageFunction({});
    SetTaxEditBeepFunction({});
}

void TestTaxEdit::showWindow(TCustomNumEdit* Box, QWidget* Extra) {
    FWindow = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(FWindow.get());
    FBox = Box;
    FOther = new TTaxEdit;
    layout->addWidget(FBox);
    layout->addWidget(FOther);
    if (Extra)
        layout->addWidget(Extra);
    FExited = std::make_unique<QSignalSpy>(FBox, &TCustomNumEdit::exited);
    FOtherEntered = std::make_unique<QSignalSpy>(FOther, &TCustomNumEdit::entered);
    FOther->setFocus();
    FWindow->show();
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QTRY_VERIFY(FOther->hasFocus());
    FOtherEntered->clear();
}

void TestTaxEdit::enter(QWidget* Box) {
    Box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(Box->hasFocus());
}

void TestTaxEdit::leave() {
    FOther->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// Typing ----------------------------------------------------------------------------------------

void TestTaxEdit::typedKeys_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<QString>("validChars");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    const int none = -1;
    const QString keep;
    // clang-format off
    QTest::newRow("restricted name refuses a full stop")
        << none << int(TCustomNumEdit::atRestrictedNameText) << keep << none << "" << 0 << "smith." << "Smith" << 1;
    QTest::newRow("capitalised words")
        << none << int(TCustomNumEdit::atRestrictedNameText) << keep << none << "" << 0 << "smith jones" << "Smith Jones" << 0;
    QTest::newRow("capitalising looks at the end of the text, not the caret")
        << none << int(TCustomNumEdit::atRestrictedNameText) << keep << none << "Smith " << 0 << "x" << "XSmith " << 0;
    QTest::newRow("no set: anything goes, nothing capitalised")
        << none << none << keep << none << "" << 0 << "a.b~" << "a.b~" << 0;
    QTest::newRow("currency hyphen goes in front")
        << int(TCustomNumEdit::ntCurrency) << none << keep << none << "12" << 2 << "-" << "-12" << 0;
    QTest::newRow("currency second hyphen beeps")
        << int(TCustomNumEdit::ntCurrency) << none << keep << none << "12" << 1 << "--" << "-12" << 1;
    QTest::newRow("currency hyphen into an empty box")
        << int(TCustomNumEdit::ntCurrency) << none << keep << none << "" << 0 << "-5" << "-5" << 0;
    QTest::newRow("currency refuses a full stop and letters")
        << int(TCustomNumEdit::ntCurrency) << none << keep << none << "" << 0 << "1.a2" << "12" << 2;
    QTest::newRow("hyphen refused when the box is full")
        << int(TCustomNumEdit::ntCurrency) << none << keep << 3 << "123" << 3 << "-" << "123" << 1;
    QTest::newRow("cents keep room for the decimals")
        << int(TCustomNumEdit::ntCurrencyCnt) << none << keep << 6 << "" << 0 << "1234" << "123" << 1;
    QTest::newRow("cents with the separator typed")
        << int(TCustomNumEdit::ntCurrencyCnt) << none << keep << 6 << "" << 0 << "123.45" << "123.45" << 0;
    QTest::newRow("cents second full stop beeps")
        << int(TCustomNumEdit::ntCurrencyCnt) << none << keep << 6 << "" << 0 << "1.2.3" << "1.23" << 1;
    QTest::newRow("cents without a length limit")
        << int(TCustomNumEdit::ntCurrencyCnt) << none << keep << 0 << "" << 0 << "12345678" << "12345678" << 0;
    QTest::newRow("dec2 may be all digits")
        << int(TCustomNumEdit::ntDec2) << none << keep << none << "" << 0 << "1234567" << "123456" << 0;
    QTest::newRow("range and single character")
        << int(TCustomNumEdit::ntNumeric) << none << "0..9,A" << none << "" << 0 << "1A2b" << "1A2" << 1;
    QTest::newRow("question takes one of Y, N and space")
        << none << int(TCustomNumEdit::atQuestion) << keep << none << "" << 0 << "xY" << "Y" << 1;
    QTest::newRow("control characters pass")
        << int(TCustomNumEdit::ntNumeric) << none << keep << none << "12" << 2 << "\b" << "1" << 0;
    QTest::newRow("typing stops at the maximum length")
        << none << int(TCustomNumEdit::atNameText) << keep << 5 << "" << 0 << "abcdefg" << "Abcde" << 0;
    QTest::newRow("a longer text from the program takes no key but Backspace")
        << none << int(TCustomNumEdit::atNameText) << keep << 5 << "Abcdefgh" << 8 << "x\b" << "Abcdefg" << 0;
    // clang-format on
}

void TestTaxEdit::typedKeys() {
    QFETCH(int, kind);
    QFETCH(int, dataType);
    QFETCH(QString, validChars);
    QFETCH(int, maxLength);
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, beeps);

    auto* box = new TTaxEdit;
    if (kind >= 0)
        box->SetNumericType(static_cast<TKind>(kind));
    if (dataType >= 0)
        box->SetATODataType(static_cast<TDataType>(dataType));
    if (!validChars.isNull())
        box->SetValidChars(validChars);
    if (maxLength >= 0)
        box->SetMaxLength(maxLength);
    showWindow(box);
    enter(box);
    box->setText(initial);
    box->setCursorPosition(caret);
    QTest::keyClicks(box, keys);
    QCOMPARE(box->text(), expected);
    QCOMPARE(FBeeps, beeps);
    QVERIFY(FMessages.isEmpty());
}

// The maximum length limits the user, never the program.

void TestTaxEdit::programTextKeptWhole_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("how"); // setText, NumValue or AssignText
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QString>("shown"); // before entering, while editing and after leaving

    const QString name = QStringLiteral("Wolfeschlegelsteinhausen-Bergerdorff Pty"); // 40
    const int none = -1;
    const int cents = int(TCustomNumEdit::ntCurrencyCnt);
    // clang-format off
    QTest::newRow("name over its 30 characters") << none << int(TCustomNumEdit::atNameText) << 30 << "setText" << name << name;
    QTest::newRow("cents value over 6 characters") << cents << none << 6 << "NumValue" << "1234.5" << "1234.50";
    QTest::newRow("cents text over 6 characters") << cents << none << 6 << "AssignText" << "98765.4" << "98765.40";
    // clang-format on
}

void TestTaxEdit::programTextKeptWhole() {
    QFETCH(int, kind);
    QFETCH(int, dataType);
    QFETCH(int, maxLength);
    QFETCH(QString, how);
    QFETCH(QString, assigned);
    QFETCH(QString, shown);

    auto* box = new TTaxEdit;
    if (kind >= 0)
        box->SetNumericType(static_cast<TKind>(kind));
    if (dataType >= 0)
        box->SetATODataType(static_cast<TDataType>(dataType));
    box->SetMaxLength(maxLength);
    showWindow(box);
    // What a screen's exit handler would store.
    QString stored;
    connect(box, &TCustomNumEdit::exited, box, [&stored, box] { stored = box->text(); });

    if (how == u"setText")
        box->setText(assigned);
    else if (how == u"NumValue")
        box->SetNumValue(assigned.toDouble());
    else
        box->AssignText(assigned);
    QCOMPARE(box->text(), shown);

    enter(box);
    QCOMPARE(box->text(), shown);
    leave();
    QTRY_VERIFY(FOther->hasFocus());
    QCOMPARE(FExited->count(), 1);
    QCOMPARE(stored, shown);
    QCOMPARE(box->text(), shown);
    QVERIFY(FMessages.isEmpty());
}

namespace {

// The ways text reaches the box other than key by key.
enum TInputWay {
    PasteKey,
    MenuPaste,
    SelectionPaste,
    Drop,
    InputMethod,
    Composing,
    SeveralCharKey
};

// The context menu the box shows for a right click at its left end.
QMenu* openContextMenu(QLineEdit* Box) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              Box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Box, &request);
    return Box->findChild<QMenu*>();
}

// The texts of the menu's items without their shortcuts, separators left out.
QStringList itemTexts(const QMenu* Menu) {
    QStringList texts;
    for (const QAction* item : Menu->actions())
        if (!item->isSeparator())
            texts << item->text().section(u'\t', 0, 0);
    return texts;
}

void bringIn(QLineEdit* Box, TInputWay Way, const QString& Text) {
    switch (Way) {
    case PasteKey:
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(Box, Qt::Key_V, Qt::ControlModifier);
        break;
    case MenuPaste: {
        QGuiApplication::clipboard()->setText(Text);
        QMenu* menu = openContextMenu(Box);
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        const auto paste = std::find_if(items.begin(), items.end(), [](QAction* Item) {
            return Item->text().startsWith(QStringLiteral("&Paste"));
        });
        // A box may offer no Paste at all; one it offers must work.
        if (paste != items.end()) {
            QVERIFY((*paste)->isEnabled());
            (*paste)->trigger();
        }
        menu->close();
        break;
    }
    case SelectionPaste:
        QGuiApplication::clipboard()->setText(Text, QClipboard::Selection);
        QTest::mouseClick(Box, Qt::MiddleButton);
        break;
    case Drop: {
        QMimeData data;
        data.setText(Text);
        // Let go at the right end: the text goes in after the last character.
        const QPoint end(Box->width() - 2, Box->height() / 2);
        QDragEnterEvent arrive(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Box, &arrive);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Box, &drop);
        break;
    }
    case InputMethod: {
        QInputMethodEvent composed;
        composed.setCommitString(Text);
        QApplication::sendEvent(Box, &composed);
        break;
    }
    case Composing: {
        // Text still being composed, not yet committed.
        QInputMethodEvent composing(Text, {});
        QApplication::sendEvent(Box, &composing);
        break;
    }
    case SeveralCharKey: {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Text);
        QApplication::sendEvent(Box, &key);
        break;
    }
    }
}

// Whether the box welcomes a drag of Text as it arrives, which is what the pointer shows.
bool dragWelcomed(QLineEdit* Box, const QString& Text) {
    QMimeData data;
    data.setText(Text);
    QDragEnterEvent arrive(Box->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
    QApplication::sendEvent(Box, &arrive);
    QDragLeaveEvent away;
    QApplication::sendEvent(Box, &away);
    return arrive.isAccepted();
}

// Takes the character keys sent to a box, as the state boxes' filter does (or lets them through
// when told), and notes them.
class TKeyTaker : public QObject {
public:
    explicit TKeyTaker(bool Takes) : FTakes(Takes) {}

    QString Seen;
    // Every key seen carried the key code of its character, as a keyboard's key does.
    bool KeyCodesMatch = true;

protected:
    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(Event);
        const bool shortcut =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (shortcut || key->text().size() != 1 || !key->text()[0].isPrint())
            return false;
        Seen += key->text();
        KeyCodesMatch = KeyCodesMatch && key->key() == key->text()[0].toUpper().unicode();
        return FTakes;
    }

private:
    bool FTakes;
};

} // namespace

void TestTaxEdit::userTextCutToRoomLeft_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("initial"); // set by the program, caret at the end
    QTest::addColumn<int>("selectFrom");  // -1: nothing selected
    QTest::addColumn<QString>("brought");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("Ctrl+V cut to the room left") << int(PasteKey) << "12" << -1 << "345678" << "123456";
    QTest::newRow("Ctrl+V over a selection") << int(PasteKey) << "123456" << 2 << "abcd" << "12ab56";
    QTest::newRow("Ctrl+V into a longer text from the program") << int(PasteKey) << "1234567" << -1 << "8" << "1234567";
    QTest::newRow("menu Paste cut to the room left") << int(MenuPaste) << "12" << -1 << "345678" << "123456";
    QTest::newRow("drop cut to the room left") << int(Drop) << "12" << -1 << "345678" << "123456";
    QTest::newRow("drop into a full box") << int(Drop) << "123456" << -1 << "7" << "123456";
    QTest::newRow("input method cut to the room left") << int(InputMethod) << "12" << -1 << "345678" << "123456";
    QTest::newRow("input method over a selection") << int(InputMethod) << "123456" << 2 << "abcd" << "12ab56";
    QTest::newRow("key of several characters") << int(SeveralCharKey) << "1234" << -1 << "567" << "123456";
    QTest::newRow("fits whole") << int(PasteKey) << "12" << -1 << "34" << "1234";
    // clang-format on
}

void TestTaxEdit::userTextCutToRoomLeft() {
    QFETCH(int, way);
    QFETCH(QString, initial);
    QFETCH(int, selectFrom);
    QFETCH(QString, brought);
    QFETCH(QString, expected);

    auto* box = new TTaxEdit;
    box->SetMaxLength(6);
    showWindow(box);
    enter(box);
    box->setText(initial);
    if (selectFrom >= 0)
        box->setSelection(selectFrom, 2);
    bringIn(box, static_cast<TInputWay>(way), brought);
    QCOMPARE(box->text(), expected);
    QCOMPARE(FBeeps, 0);
}

// A typed-only box: the state boxes, whose filter must see every character.

void TestTaxEdit::typedOnlyTakesKeysAlone_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("typedOnly");
    QTest::addColumn<bool>("taken"); // the filter takes the character keys
    QTest::addColumn<QString>("brought");
    QTest::addColumn<QString>("expected"); // from "ACT", all selected
    QTest::addColumn<QString>("seen");     // the character keys the filter saw

    // clang-format off
    QTest::newRow("Ctrl+V refused") << int(PasteKey) << true << true << "NSW" << "ACT" << "";
    QTest::newRow("menu offers no Paste") << int(MenuPaste) << true << true << "NSW" << "ACT" << "";
    QTest::newRow("middle button refused") << int(SelectionPaste) << true << true << "NSW" << "ACT" << "";
    QTest::newRow("drop refused") << int(Drop) << true << true << "NSW" << "ACT" << "";
    QTest::newRow("input method text reaches the filter key by key") << int(InputMethod) << true << true << "vic" << "ACT" << "vic";
    QTest::newRow("input method text meets the box's key checks") << int(InputMethod) << true << false << "v1c" << "vc" << "v1c";
    QTest::newRow("composing leaves the selected text alone") << int(Composing) << true << true << "v" << "ACT" << "";
    QTest::newRow("off: Ctrl+V pastes past the filter") << int(PasteKey) << false << true << "NSW" << "NSW" << "";
    QTest::newRow("off: menu Paste pastes past the filter") << int(MenuPaste) << false << true << "NSW" << "NSW" << "";
    QTest::newRow("off: drop goes in") << int(Drop) << false << true << "NSW" << "ACTNSW" << "";
    QTest::newRow("off: input method text goes in whole") << int(InputMethod) << false << true << "v1c" << "v1c" << "";
    // clang-format on
}

void TestTaxEdit::typedOnlyTakesKeysAlone() {
    QFETCH(int, way);
    QFETCH(bool, typedOnly);
    QFETCH(bool, taken);
    QFETCH(QString, brought);
    QFETCH(QString, expected);
    QFETCH(QString, seen);

    if (way == SelectionPaste && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("This platform has no primary selection, so the middle button pastes nothing");
    auto* box = new TTaxEdit;
    box->SetValidChars(QStringLiteral("A..Z,a..z"));
    box->SetTypedOnly(typedOnly);
    box->setText(QStringLiteral("ACT"));
    TKeyTaker filter(taken);
    box->installEventFilter(&filter);
    showWindow(box);
    enter(box);
    QCOMPARE(box->selectedText(), QStringLiteral("ACT"));
    if (way == Drop)
        QCOMPARE(dragWelcomed(box, brought), !typedOnly);

    bringIn(box, static_cast<TInputWay>(way), brought);
    QCOMPARE(box->text(), expected);
    QCOMPARE(filter.Seen, seen);
    QVERIFY(filter.KeyCodesMatch);
}

void TestTaxEdit::typedOnlyMenuReadsOnly_data() {
    QTest::addColumn<bool>("typedOnly");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("typed only: nothing that changes the text")
        << true << QStringList{"&Copy", "Select All"};
    QTest::newRow("off: the whole menu")
        << false
        << QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
}

void TestTaxEdit::typedOnlyMenuReadsOnly() {
    QFETCH(bool, typedOnly);
    QFETCH(QStringList, items);

    auto* box = new TTaxEdit;
    box->SetTypedOnly(typedOnly);
    box->setText(QStringLiteral("ACT"));
    showWindow(box);
    enter(box);
    box->setSelection(0, 2);
    QMenu* menu = openContextMenu(box);
    QVERIFY(menu);
    QCOMPARE(itemTexts(menu), items);

    // What stays still works.
    const QList<QAction*> actions = menu->actions();
    const auto copy = std::find_if(actions.begin(), actions.end(), [](QAction* Item) {
        return Item->text().startsWith(QStringLiteral("&Copy"));
    });
    QVERIFY(copy != actions.end());
    (*copy)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("AC"));
    menu->close();
}

// Leaving ---------------------------------------------------------------------------------------

void TestTaxEdit::identifierLeave_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // after an accepted leave
    QTest::addColumn<QString>("message"); // empty when the leave is accepted

    // clang-format off
    QTest::newRow("TFN in three groups") << int(TCustomNumEdit::ntTFN) << "123456782" << "123 456 782" << "";
    QTest::newRow("TFN of eight digits") << int(TCustomNumEdit::ntTFN) << "70091946" << "70 091 946" << "";
    QTest::newRow("TFN invalid") << int(TCustomNumEdit::ntTFN) << "123456789" << "" << "Invalid Tax File Number (TFN)";
    QTest::newRow("TFN empty leaves freely") << int(TCustomNumEdit::ntTFN) << "" << "" << "";
    QTest::newRow("ABN padded to eleven") << int(TCustomNumEdit::ntABN) << "123456789" << "00 123 456 789" << "";
    QTest::newRow("ABN valid") << int(TCustomNumEdit::ntABN) << "53004085616" << "53 004 085 616" << "";
    QTest::newRow("ABN invalid") << int(TCustomNumEdit::ntABN) << "12345678901" << "" << "Invalid Australian Business Number (ABN)";
    QTest::newRow("ACN valid") << int(TCustomNumEdit::ntACN) << "123456780" << "123 456 780" << "";
    QTest::newRow("ACN invalid") << int(TCustomNumEdit::ntACN) << "123456789" << "" << "Invalid ACN/ARBN";
    QTest::newRow("DIN too short") << int(TCustomNumEdit::ntDIN) << "1234" << "" << "Invalid Document Indentification Number (DIN)";
    QTest::newRow("EGN wrong length") << int(TCustomNumEdit::ntEGN) << "1234" << "" << "Invalid Employer group number";
    QTest::newRow("SFN zero") << int(TCustomNumEdit::ntSFN) << "0" << "" << "Invalid SFN";
    // clang-format on
}

void TestTaxEdit::identifierLeave() {
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    auto* box = new TTaxEdit;
    box->SetNumericType(static_cast<TKind>(kind));
    showWindow(box);
    enter(box);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);
    leave();

    if (message.isEmpty()) {
        QTRY_VERIFY(FOther->hasFocus());
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(FBeeps, 0);
        QCOMPARE(FExited->count(), 1);
        QCOMPARE(box->text(), shown);
        return;
    }
    // Refused: the box keeps the focus with its text selected, and nothing is raised.
    QCOMPARE(FMessages, QStringList{message});
    QCOMPARE(FBeeps, 1);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(FExited->count(), 0);
    QCOMPARE(FOtherEntered->count(), 0);
    QCOMPARE(box->text(), typed);
    QCOMPARE(box->selectedText(), typed);

    // Emptying the box lets the focus go.
    box->clear();
    leave();
    QTRY_VERIFY(FOther->hasFocus());
    QCOMPARE(FExited->count(), 1);
    QCOMPARE(FMessages.size(), 1);
}

void TestTaxEdit::identifierShownBareWhileFocused() {
    auto* box = new TTaxEdit;
    box->SetNumericType(TCustomNumEdit::ntTFN);
    box->setText(QStringLiteral("123456782"));
    box->FormatDisplay();
    QCOMPARE(box->text(), QStringLiteral("123 456 782"));
    showWindow(box);
    enter(box);
    QCOMPARE(box->text(), QStringLiteral("123456782"));
    QCOMPARE(box->selectedText(), QStringLiteral("123456782"));
    leave();
    QTRY_COMPARE(box->text(), QStringLiteral("123 456 782"));
    QCOMPARE(FExited->count(), 1);
}

void TestTaxEdit::numberLeave_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<bool>("useRounding");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");

    const auto currency = int(TCustomNumEdit::ntCurrency);
    const auto cents = int(TCustomNumEdit::ntCurrencyCnt);
    // clang-format off
    QTest::newRow("typed zero is shown") << currency << false << true << "0" << "0" << 0.0011 << "";
    QTest::newRow("empty stays empty") << currency << false << true << "" << "" << 0.0 << "";
    QTest::newRow("hyphen moved to the front") << currency << false << true << "12-" << "-12" << -12.0 << "";
    QTest::newRow("cents") << cents << false << true << "123.45" << "123.45" << 123.45 << "";
    QTest::newRow("cents typed zero") << cents << false << true << "0.00" << "0.00" << 0.0011 << "";
    QTest::newRow("cents rounded") << cents << false << true << "2.5" << "2.50" << 2.5 << "";
    QTest::newRow("cents without rounding") << cents << false << false << "12.34" << "12.00" << 12.0 << "";
    QTest::newRow("negative cents keep their digits") << cents << false << true << "-1.239" << "-1.24" << -1.24 << "";
    QTest::newRow("percentage") << int(TCustomNumEdit::ntPercentage) << false << true << "12.5%" << "12.50%" << 12.5 << "";
    QTest::newRow("percentage typed zero") << int(TCustomNumEdit::ntPercentage) << false << true << "0" << "0%" << 0.0011 << "";
    QTest::newRow("numeric") << int(TCustomNumEdit::ntNumeric) << false << true << "007" << "7" << 7.0 << "";
    QTest::newRow("dec2") << int(TCustomNumEdit::ntDec2) << false << true << "12.5" << "12.50" << 12.5 << "";
    QTest::newRow("mandatory and empty") << currency << true << true << "" << "" << 0.0 << "This field is mandatory and MUST be completed";
    QTest::newRow("unreadable number") << cents << false << true << "1.2.3" << "" << 0.0 << "'1.2.3' is not a valid number";
    QTest::newRow("phone keeps invalid characters out") << int(TCustomNumEdit::ntPhone) << false << true << "12a" << "" << 0.0 << "Result contains invalid characters";
    // clang-format on
}

void TestTaxEdit::numberLeave() {
    QFETCH(int, kind);
    QFETCH(bool, mandatory);
    QFETCH(bool, useRounding);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    QFETCH(double, value);
    QFETCH(QString, message);

    auto* box = new TTaxEdit;
    box->SetNumericType(static_cast<TKind>(kind));
    box->SetMandatory(mandatory);
    box->SetUseRounding(useRounding);
    showWindow(box);
    enter(box);
    box->setText(entered);
    leave();

    if (message.isEmpty()) {
        QTRY_VERIFY(FOther->hasFocus());
        QCOMPARE(FExited->count(), 1);
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->NumValue(), value);
        QVERIFY(FMessages.isEmpty());
        return;
    }
    QCOMPARE(FMessages, QStringList{message});
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(FExited->count(), 0);
    QCOMPARE(FOtherEntered->count(), 0);
    QCOMPARE(box->text(), entered);
    QCOMPARE(FBeeps, 0);
}

void TestTaxEdit::dateKindLeave_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");

    // clang-format off
    QTest::newRow("six digits") << "010203" << "01/02/2003" << "";
    QTest::newRow("eight digits") << "01022003" << "01/02/2003" << "";
    QTest::newRow("separated") << "5/6/1990" << "05/06/1990" << "";
    QTest::newRow("no such day") << "31/02/2004" << "" << "The date must be in dd/mm/yyyy format !";
    QTest::newRow("seven digits") << "0102200" << "" << "The date must be in dd/mm/yyyy format !";
    QTest::newRow("empty") << "" << "" << "";
    // clang-format on
}

void TestTaxEdit::dateKindLeave() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    auto* box = new TTaxEdit;
    box->SetNumericType(TCustomNumEdit::ntDate);
    showWindow(box);
    enter(box);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);
    leave();

    if (message.isEmpty()) {
        QTRY_VERIFY(FOther->hasFocus());
        QCOMPARE(FExited->count(), 1);
        QCOMPARE(box->text(), shown);
        const double expected = shown.isEmpty()
                                    ? TCustomNumEdit::NoDate
                                    : DateToDateTime(QDate::fromString(shown, u"dd/MM/yyyy"));
        QCOMPARE(box->EnteredDate(), expected);
        return;
    }
    QCOMPARE(FMessages, QStringList{message});
    QCOMPARE(FBeeps, 1);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(FExited->count(), 0);
    QVERIFY(box->hasSelectedText());
}

void TestTaxEdit::mandatoryDateStillLeaves() {
    // The one message after which the leave completes: the exit is raised, but the focus is set
    // back on the box.
    auto* box = new TTaxEdit;
    box->SetNumericType(TCustomNumEdit::ntDate);
    box->SetMandatory(true);
    showWindow(box);
    enter(box);
    leave();
    QCOMPARE(FMessages,
             QStringList{QStringLiteral("This field is mandatory and MUST be completed")});
    QCOMPARE(FExited->count(), 1);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->EnteredDate(), TCustomNumEdit::NoDate);
}

void TestTaxEdit::textLeaveRefusesInvalidCharacters() {
    // Keys are filtered, but pasted text is only caught on leaving.
    auto* box = new TTaxEdit;
    box->SetATODataType(TCustomNumEdit::atRestrictedNameText);
    showWindow(box);
    enter(box);
    box->setText(QStringLiteral("O'Brien & Co."));
    leave();
    QCOMPARE(FMessages, QStringList{QStringLiteral("Result contains invalid characters")});
    QCOMPARE(FBeeps, 1);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(FExited->count(), 0);

    box->setText(QStringLiteral("O'Brien-Smith"));
    leave();
    QTRY_VERIFY(FOther->hasFocus());
    QCOMPARE(FExited->count(), 1);
}

namespace {

// Answers every modal message box with OK by clicking it, as a user would, and keeps its text.
class TModalAnswerer {
public:
    TModalAnswerer() {
        QObject::connect(&FPoll, &QTimer::timeout, &FPoll, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            Seen << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        FPoll.start(10);
    }

    QStringList Seen;

private:
    QTimer FPoll;
};

enum TClickWay { LeftClick, WindowClick, DoubleClick, RightClick };

// Clicks Target the way given: straight to the widget, or in through the window system as the
// user's clicks come, where the toolkit makes the double click and the context menu request.
void clickOn(QWidget* Target, TClickWay Way) {
    QWindow* window = Target->window()->windowHandle();
    const QPoint centre = Target->mapTo(Target->window(), Target->rect().center());
    switch (Way) {
    case LeftClick:
        QTest::mouseClick(Target, Qt::LeftButton);
        break;
    case WindowClick:
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        break;
    case DoubleClick:
        QTest::mouseDClick(window, Qt::LeftButton, {}, centre);
        break;
    case RightClick:
        QTest::mouseClick(window, Qt::RightButton, {}, centre);
        break;
    }
}

} // namespace

// A click on another control moves the focus before the click arrives there; when the box
// refuses the leave, the click must not act on the control the focus never reached.

void TestTaxEdit::clickAwayFromBox_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("realBox"); // the real modal message box, answered by a click
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");

    // clang-format off
    QTest::newRow("click, message recorded") << int(LeftClick) << false << "123456789" << true;
    QTest::newRow("click, real modal box") << int(LeftClick) << true << "123456789" << true;
    QTest::newRow("click through the window, real modal box") << int(WindowClick) << true << "123456789" << true;
    QTest::newRow("double click") << int(DoubleClick) << false << "123456789" << true;
    QTest::newRow("right click") << int(RightClick) << false << "123456789" << true;
    QTest::newRow("valid number: the click goes through") << int(LeftClick) << false << "123456782" << false;
    // clang-format on
}

void TestTaxEdit::clickAwayFromBox() {
    QFETCH(int, way);
    QFETCH(bool, realBox);
    QFETCH(QString, typed);
    QFETCH(bool, refused);

    auto* box = new TTaxEdit;
    box->SetNumericType(TCustomNumEdit::ntTFN);
    auto* check = new QCheckBox(QStringLiteral("Taxpayer dead"));
    check->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy menuAsked(check, &QWidget::customContextMenuRequested);
    showWindow(box, check);
    enter(box);
    QTest::keyClicks(box, typed);
    std::optional<TModalAnswerer> answerer;
    if (realBox) {
        SetTaxEditMessageFunction({});
        answerer.emplace();
    }
    auto messages = [&] {
        return realBox ? answerer->Seen : FMessages;
    };

    clickOn(check, static_cast<TClickWay>(way));
    if (!refused) {
        QTRY_VERIFY(check->hasFocus());
        QVERIFY(check->isChecked());
        QVERIFY(!box->LeaveRefused());
        QCOMPARE(FExited->count(), 1);
        QVERIFY(FMessages.isEmpty());
        return;
    }
    QCOMPARE(messages(), QStringList{QStringLiteral("Invalid Tax File Number (TFN)")});
    if (realBox) {
        // The offscreen platform has no window manager to hand the activation back when the
        // box closes.
        FWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    }
    QTRY_VERIFY(box->hasFocus());
    QVERIFY(box->LeaveRefused());
    QVERIFY(!check->isChecked());
    QVERIFY(!check->isDown());
    QCOMPARE(menuAsked.count(), 0);
    QCOMPARE(FExited->count(), 0);

    // The next click comes at a later turn of the event loop, and works as any click.
    QCoreApplication::processEvents();
    QTest::keyClicks(box, QStringLiteral("123456782")); // over the selected number
    QTest::mouseClick(check, Qt::LeftButton);
    QTRY_VERIFY(check->hasFocus());
    QVERIFY(check->isChecked());
    QVERIFY(!box->LeaveRefused());
    QCOMPARE(FExited->count(), 1);
    QCOMPARE(messages().size(), 1);
}

// Settings --------------------------------------------------------------------------------------

void TestTaxEdit::badValidCharsMessageAndEmptySet() {
    TTaxEdit numeric;
    numeric.SetNumericType(TCustomNumEdit::ntNumeric);
    numeric.SetValidChars(QStringLiteral("0-9"));
    QCOMPARE(FMessages, QStringList{QStringLiteral("Bad ValidChars property 0-9 !")});
    QVERIFY(numeric.ValidCharSet().none());
    QTest::keyClicks(&numeric, QStringLiteral("1a"));
    QCOMPARE(numeric.text(), QString());
    QCOMPARE(FBeeps, 2);

    // The plain kind with no set takes anything.
    TTaxEdit plain;
    plain.SetValidChars(QStringLiteral("0-9"));
    QTest::keyClicks(&plain, QStringLiteral("1a"));
    QCOMPARE(plain.text(), QStringLiteral("1a"));

    // Only the first 100 characters count, so a bad element beyond them is never seen.
    TTaxEdit cut;
    cut.SetValidChars(QStringLiteral("x,").repeated(50) + QStringLiteral("bad"));
    QCOMPARE(cut.ValidChars().size(), 100);
    QCOMPARE(FMessages.size(), 2);
}

void TestTaxEdit::validCharsCountsOfDataTypes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("sample"); // all valid

    // Letters and digits are 62 characters; the rest are the listed single characters.
    // clang-format off
    QTest::newRow("ntPhone") << int(TCustomNumEdit::ntPhone) << -1 << 10 << "0123";
    QTest::newRow("ntNone") << int(TCustomNumEdit::ntNone) << -1 << 62 + 27 << "a,|`\"\\";
    QTest::newRow("ntCurrencyCnt") << int(TCustomNumEdit::ntCurrencyCnt) << -1 << 12 << "-1.5";
    QTest::newRow("ntPercentage") << int(TCustomNumEdit::ntPercentage) << -1 << 13 << "-1.5%";
    QTest::newRow("ntDate") << int(TCustomNumEdit::ntDate) << -1 << 11 << "01/02";
    QTest::newRow("atDate") << -1 << int(TCustomNumEdit::atDate) << 10 << "0";
    QTest::newRow("atAddressText") << -1 << int(TCustomNumEdit::atAddressText) << 62 + 7 << "1/2 O'Neil-Smith (rear) & Co";
    QTest::newRow("atNameText") << -1 << int(TCustomNumEdit::atNameText) << 62 + 26 << "|`\\ ";
    QTest::newRow("atText") << -1 << int(TCustomNumEdit::atText) << 62 + 21 << "*,!";
    QTest::newRow("atFreeText") << -1 << int(TCustomNumEdit::atFreeText) << 62 + 31 << "<>+_,";
    QTest::newRow("atWebAddress") << -1 << int(TCustomNumEdit::atWebAddress) << 62 + 31 << "http://a.b/c";
    QTest::newRow("atEmailAddress") << -1 << int(TCustomNumEdit::atEmailAddress) << 62 + 20 << "a.b@c.d'";
    QTest::newRow("atQuestion") << -1 << int(TCustomNumEdit::atQuestion) << 3 << "Y N";
    QTest::newRow("atDollarCents") << -1 << int(TCustomNumEdit::atDollarCents) << 11 << "1.50";
    // clang-format on
}

void TestTaxEdit::validCharsCountsOfDataTypes() {
    QFETCH(int, kind);
    QFETCH(int, dataType);
    QFETCH(int, count);
    QFETCH(QString, sample);

    TTaxEdit box;
    if (kind >= 0)
        box.ForceNumericType(static_cast<TKind>(kind));
    if (dataType >= 0)
        TCustomNumEdit::SetDataTypeInFull(box, static_cast<TDataType>(dataType));
    QVERIFY(FMessages.isEmpty());
    QCOMPARE(int(box.ValidCharSet().count()), count);
    for (const QChar c : sample)
        QVERIFY2(box.ValidCharSet().test(c.unicode()), qPrintable(QString(c)));
}

void TestTaxEdit::laterAssignmentDecides() {
    TTaxEdit box;
    box.SetAlignment(TAlign::Right);
    box.SetNumericType(TCustomNumEdit::ntTFN);
    QCOMPARE(box.Decimals(), ushort(0));
    QCOMPARE(box.Alignment(), TAlign::Left);
    QCOMPARE(box.ValidChars(), QStringLiteral("0..9"));

    box.SetATODataType(TCustomNumEdit::atRestrictedNameText);
    QCOMPARE(box.ValidChars(), QStringLiteral("A..Z,a..z,0..9,-, ,'"));
    QCOMPARE(int(box.ValidCharSet().count()), 62 + 3);

    // The initial data type's settings are not applied, so assigning it again does nothing; a
    // kind's settings leave alone what they do not name.
    TTaxEdit fresh;
    fresh.SetATODataType(TCustomNumEdit::atAddressText);
    QVERIFY(fresh.ValidChars().isEmpty());
    fresh.SetMaxLength(20);
    fresh.SetNumericType(TCustomNumEdit::ntCurrencyCnt);
    QCOMPARE(fresh.MaxLength(), 20);
    QCOMPARE(fresh.Decimals(), ushort(2));
    QCOMPARE(fresh.Alignment(), TAlign::Right);
    QCOMPARE(fresh.ValidChars(), QStringLiteral("-,0..9,."));
}

void TestTaxEdit::forceNumericTypeReapplies() {
    TTaxEdit box;
    box.SetNumericType(TCustomNumEdit::ntCurrency);
    box.SetValidChars(QStringLiteral("A"));
    box.SetAlignment(TAlign::Centre);
    box.SetNumericType(TCustomNumEdit::ntCurrency);
    QCOMPARE(box.ValidChars(), QStringLiteral("A"));

    box.ForceNumericType(TCustomNumEdit::ntCurrency);
    QCOMPARE(box.ValidChars(), QStringLiteral("-,0..9"));
    QCOMPARE(box.Alignment(), TAlign::Right);
    QCOMPARE(box.NumericType(), TCustomNumEdit::ntCurrency);
}

void TestTaxEdit::forceNumericTypeOfCpiAppliesNothing() {
    // Forcing marks the box as the CPI kind first, so forcing that very kind finds nothing new.
    TTaxEdit box;
    box.ForceNumericType(TCustomNumEdit::ntCPI);
    QCOMPARE(box.NumericType(), TCustomNumEdit::ntCPI);
    QVERIFY(box.ValidChars().isEmpty());
    QCOMPARE(box.Alignment(), TAlign::Left);
}

// What each kind does at each step, one row per kind: keys, entry, the value, the text assigned
// by a screen, the display and the check of a leave.
void TestTaxEdit::kindBehaviour_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");    // "-." typed after 5, hyphen and full stop valid
    QTest::addColumn<QString>("entered");  // "1 2-3" once the focus enters
    QTest::addColumn<double>("value");     // NumValue of "12-"
    QTest::addColumn<QString>("assigned"); // AssignText of "007"
    QTest::addColumn<QString>("shown");    // text 1, then 1.5 with 2 decimals and no rounding
    QTest::addColumn<QString>("refusal");  // leaving with "1%" when only digits are valid

    const QString chars = QStringLiteral("Result contains invalid characters");
    const QString date = QStringLiteral("The date must be in dd/mm/yyyy format !");
    // clang-format off
    QTest::newRow("ntNone") << int(TCustomNumEdit::ntNone) << "5-." << "1 2-3" << 0.0 << "007" << "1" << chars;
    QTest::newRow("ntCurrency") << int(TCustomNumEdit::ntCurrency) << "-5." << "12-3" << -12.0 << "7" << "1" << chars;
    QTest::newRow("ntCurrencyCnt") << int(TCustomNumEdit::ntCurrencyCnt) << "-5." << "12-3" << -12.0 << "7.00" << "1.00" << chars;
    QTest::newRow("ntPercentage") << int(TCustomNumEdit::ntPercentage) << "5-." << "12-3" << -12.0 << "7.00%" << "1.00%" << "";
    QTest::newRow("ntDate") << int(TCustomNumEdit::ntDate) << "5-." << "1 2-3" << 0.0 << "007" << "" << date;
    QTest::newRow("ntSpecial") << int(TCustomNumEdit::ntSpecial) << "5-." << "1 2-3" << 0.0 << "007" << "1" << "";
    QTest::newRow("ntNumeric") << int(TCustomNumEdit::ntNumeric) << "-5." << "1 2-3" << -12.0 << "7" << "1.50" << chars;
    QTest::newRow("ntPhone") << int(TCustomNumEdit::ntPhone) << "5-." << "1 2-3" << 0.0 << "007" << "1" << chars;
    QTest::newRow("ntCPI") << int(TCustomNumEdit::ntCPI) << "-5." << "1 2-3" << -12.0 << "7" << "1.00" << chars;
    QTest::newRow("ntTFN") << int(TCustomNumEdit::ntTFN) << "5-." << "12-3" << 0.0 << "007" << "1" << "Invalid Tax File Number (TFN)";
    QTest::newRow("ntABN") << int(TCustomNumEdit::ntABN) << "5-." << "12-3" << 0.0 << "007" << "00 000 000 001" << ""; // a short ABN is still being typed
    QTest::newRow("ntACN") << int(TCustomNumEdit::ntACN) << "5-." << "12-3" << 0.0 << "007" << "000 000 001" << "Invalid ACN/ARBN";
    QTest::newRow("ntSFN") << int(TCustomNumEdit::ntSFN) << "5-." << "12-3" << 0.0 << "007" << "0000 000 01" << "Invalid SFN";
    QTest::newRow("ntDIN") << int(TCustomNumEdit::ntDIN) << "5-." << "12-3" << 0.0 << "007" << "00 000 000 001" << "Invalid Document Indentification Number (DIN)";
    QTest::newRow("ntEGN") << int(TCustomNumEdit::ntEGN) << "5-." << "12-3" << 0.0 << "007" << "000 000 01" << "Invalid Employer group number";
    QTest::newRow("ntPCode") << int(TCustomNumEdit::ntPCode) << "5-." << "1 2-3" << 0.0 << "007" << "1" << chars;
    QTest::newRow("ntDec2") << int(TCustomNumEdit::ntDec2) << "5-." << "1 2-3" << -12.0 << "007" << "1.00" << chars;
    // clang-format on
}

void TestTaxEdit::kindBehaviour() {
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, entered);
    QFETCH(double, value);
    QFETCH(QString, assigned);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    const auto numericType = static_cast<TKind>(kind);

    TTaxEdit keys;
    keys.SetNumericType(numericType);
    keys.SetValidChars(QStringLiteral("-,.,0..9"));
    keys.setText(QStringLiteral("5"));
    QTest::keyClicks(&keys, QStringLiteral("-."));
    QCOMPARE(keys.text(), typed);

    TTaxEdit read;
    read.SetNumericType(numericType);
    read.setText(QStringLiteral("12-"));
    QCOMPARE(read.NumValue(), value);

    TTaxEdit assign;
    assign.SetNumericType(numericType);
    assign.AssignText(QStringLiteral("007"));
    QCOMPARE(assign.text(), assigned);

    TTaxEdit display;
    display.SetNumericType(numericType);
    display.setText(QStringLiteral("1"));
    display.SetUseRounding(false);
    display.SetDecimals(2);
    display.SetNumValue(1.5);
    QCOMPARE(display.text(), shown);

    auto* box = new TTaxEdit;
    box->SetNumericType(numericType);
    box->SetValidChars(QStringLiteral("0..9"));
    box->setText(QStringLiteral("1 2-3"));
    showWindow(box);
    enter(box);
    QCOMPARE(box->text(), entered);
    box->setText(QStringLiteral("1%"));
    leave();
    if (refusal.isEmpty()) {
        QVERIFY(FMessages.isEmpty());
        QTRY_VERIFY(FOther->hasFocus());
        QCOMPARE(FExited->count(), 1);
    } else {
        QCOMPARE(FMessages, QStringList{refusal});
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(FExited->count(), 0);
    }
}

// Focus display and painting ------------------------------------------------------------------

void TestTaxEdit::focusColoursAndAlignment() {
    auto* box = new TTaxEdit;
    box->SetNumericType(TCustomNumEdit::ntCurrency);
    showWindow(box);
    QCOMPARE(box->Alignment(), TAlign::Right);
    enter(box);
    QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::red));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::white));
    QCOMPARE(box->Alignment(), TAlign::Left);
    leave();
    QTRY_VERIFY(FOther->hasFocus());
    QCOMPARE(box->palette().color(QPalette::Base),
             QApplication::palette(box).color(QPalette::Base));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(box->Alignment(), TAlign::Right);

    // A refused leave restores the alignment it remembered, not the left of the focused box.
    box->SetMandatory(true);
    enter(box);
    leave();
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::red));
    box->setText(QStringLiteral("5"));
    leave();
    QTRY_VERIFY(FOther->hasFocus());
    QCOMPARE(box->Alignment(), TAlign::Right);

    // Without focus colours the box keeps its own.
    FOther->SetChangeFocusColor(false);
    const QColor before = FOther->palette().color(QPalette::Base);
    enter(FOther);
    QCOMPARE(FOther->palette().color(QPalette::Base), before);
}

void TestTaxEdit::textOffset_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QPoint>("offset");

    // clang-format off
    QTest::newRow("left") << int(TAlign::Left) << QSize(100, 20) << QSize(40, 14) << QPoint(3, 3);
    QTest::newRow("right") << int(TAlign::Right) << QSize(100, 20) << QSize(40, 14) << QPoint(57, 3);
    QTest::newRow("centre") << int(TAlign::Centre) << QSize(100, 20) << QSize(40, 14) << QPoint(29, 3);
    QTest::newRow("centre odd") << int(TAlign::Centre) << QSize(101, 21) << QSize(40, 14) << QPoint(30, 4);
    QTest::newRow("right too wide") << int(TAlign::Right) << QSize(30, 20) << QSize(40, 14) << QPoint(0, 3);
    QTest::newRow("centre too wide") << int(TAlign::Centre) << QSize(30, 20) << QSize(40, 14) << QPoint(0, 3);
    QTest::newRow("text taller") << int(TAlign::Left) << QSize(30, 10) << QSize(10, 14) << QPoint(3, -1);
    // clang-format on
}

void TestTaxEdit::textOffset() {
    QFETCH(int, alignment);
    QFETCH(QSize, area);
    QFETCH(QSize, text);
    QFETCH(QPoint, offset);
    QCOMPARE(TCustomNumEdit::TextOffset(area, text, static_cast<TAlign>(alignment)), offset);
}

namespace {

// The first and last columns of Image that hold a pixel other than Background, inside Area.
std::pair<int, int> inkColumns(const QImage& Image, const QRect& Area, QColor Background) {
    int first = -1;
    int last = -1;
    for (int x = Area.left(); x <= Area.right(); ++x)
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            if (Image.pixelColor(x, y) != Background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

QRect contentsArea(QLineEdit* Box) {
    QStyleOptionFrame option;
    option.initFrom(Box);
    option.lineWidth = Box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, Box);
    return Box->style()->subElementRect(QStyle::SE_LineEditContents, &option, Box);
}

} // namespace

void TestTaxEdit::paintsUnfocusedTextAtOffsets() {
    auto* box = new TTaxEdit;
    box->setFixedWidth(200);
    box->setText(QStringLiteral("8888"));
    showWindow(box);
    const QRect area = contentsArea(box);
    const int advance = box->fontMetrics().horizontalAdvance(box->text());
    const QColor background = box->palette().color(QPalette::Base);
    // Glyphs may stand a pixel or two inside their advance.
    const int slack = 3;

    auto ink = [&] {
        return inkColumns(box->grab().toImage(), area, background);
    };

    box->SetAlignment(TAlign::Left);
    auto [first, last] = ink();
    QVERIFY2(first >= area.left() + 3 && first <= area.left() + 3 + slack,
             qPrintable(QString::number(first)));

    box->SetAlignment(TAlign::Right);
    std::tie(first, last) = ink();
    const int rightEdge = area.left() + area.width() - 3;
    QVERIFY2(last < rightEdge && last >= rightEdge - slack, qPrintable(QString::number(last)));

    box->SetAlignment(TAlign::Centre);
    std::tie(first, last) = ink();
    const int centreStart = area.left() + (area.width() - advance - 1) / 2;
    QVERIFY2(first >= centreStart && first <= centreStart + slack,
             qPrintable(QString::number(first)));

    // Focused, the box is an ordinary edit box with its text on the left.
    box->SetAlignment(TAlign::Right);
    box->SetChangeFocusColor(false);
    enter(box);
    box->deselect();
    // The focus frame is drawn over the edges of the contents.
    std::tie(first, last) =
        inkColumns(box->grab().toImage(), area.adjusted(2, 2, -2, -2), background);
    QVERIFY(first >= 0);
    QVERIFY2(last < area.left() + area.width() / 2, qPrintable(QString::number(last)));
}

// Date edit -------------------------------------------------------------------------------------

void TestTaxEdit::centuryWindow_data() {
    QTest::addColumn<int>("twoDigits");
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<int>("year");

    // The hundred years from 70 years back: 1955 to 2054 in 2025.
    QTest::newRow("first year") << 55 << 2025 << 1955;
    QTest::newRow("year before it") << 54 << 2025 << 2054;
    QTest::newRow("recent") << 3 << 2025 << 2003;
    QTest::newRow("turn of a century") << 0 << 2070 << 2000;
    QTest::newRow("window in one century") << 99 << 2070 << 2099;
}

void TestTaxEdit::centuryWindow() {
    QFETCH(int, twoDigits);
    QFETCH(int, currentYear);
    QFETCH(int, year);
    QCOMPARE(CenturyWindowYear(twoDigits, currentYear), year);
}

void TestTaxEdit::dateEditLeave_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // null when refused or empty
    QTest::addColumn<bool>("refused");

    // clang-format off
    QTest::newRow("two-digit year") << "17/05/80" << QDate(1980, 5, 17) << false;
    QTest::newRow("digits only") << "010203" << QDate(2003, 2, 1) << false;
    QTest::newRow("full") << "29/02/1964" << QDate(1964, 2, 29) << false;
    QTest::newRow("empty") << "" << QDate() << false;
    QTest::newRow("no year") << "17/05" << QDate() << true;
    QTest::newRow("no such day") << "29/02/1965" << QDate() << true;
    QTest::newRow("empty parts") << "//" << QDate() << true;
    // clang-format on
}

void TestTaxEdit::dateEditLeave() {
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QFETCH(bool, refused);

    auto* box = new TDateEdit;
    showWindow(box);
    QCOMPARE(box->ATODataType(), TCustomNumEdit::atDate8);
    enter(box);
    QTest::keyClicks(box, typed + QStringLiteral("x"));
    QCOMPARE(box->text(), typed);
    leave();

    if (!refused) {
        QTRY_VERIFY(FOther->hasFocus());
        QCOMPARE(FExited->count(), 1);
        QCOMPARE(box->Date(), date);
        QCOMPARE(box->text(), date.isValid() ? date.toString(u"dd/MM/yyyy") : QString());
        QVERIFY(FMessages.isEmpty());
        return;
    }
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages.front().contains(QStringLiteral("dd/mm/yyyy")));
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(FExited->count(), 0);
    QCOMPARE(box->text(), typed);
}

void TestTaxEdit::dateEditCalendarFromAltDown() {
    auto* box = new TDateEdit;
    showWindow(box);
    enter(box);
    QTest::keyClicks(box, QStringLiteral("17/05/1980"));
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = box->Calendar();
    QTRY_VERIFY(calendar->isVisible());
    QTRY_COMPARE(QGuiApplication::focusWindow(), calendar->windowHandle());
    QCOMPARE(calendar->selectedDate(), QDate(1980, 5, 17));
    // The popup taking the focus is not a leave.
    QCOMPARE(FExited->count(), 0);

    calendar->setSelectedDate(QDate(1981, 6, 2));
    QWidget* inCalendar = QApplication::focusWidget();
    QVERIFY(inCalendar && calendar->isAncestorOf(inCalendar));
    QTest::keyClick(inCalendar, Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(box->text(), QStringLiteral("02/06/1981"));
    QTRY_VERIFY(box->hasFocus());
    QTRY_VERIFY(FWindow->isActiveWindow());

    leave();
    QTRY_VERIFY(FOther->hasFocus());
    QCOMPARE(FExited->count(), 1);
    QCOMPARE(box->Date(), QDate(1981, 6, 2));
}

void TestTaxEdit::escapeReachesTheDialog() {
    QDialog dialog;
    auto* box = new TTaxEdit(&dialog);
    box->SetNumericType(TCustomNumEdit::ntTFN);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(FBeeps, 0);
}

void TestTaxEdit::untypedTextIsTextThatArrivedOtherwise() {
    auto* box = new TTaxEdit;
    box->SetNumericType(TKind::ntTFN);
    showWindow(box);
    box->AssignText(QStringLiteral("876543210")); // the program's
    QVERIFY(!box->HasUntypedText());
    enter(box);
    QTest::keyClicks(box, "123456782");
    leave(); // shown in groups by the box itself
    QCOMPARE(box->text(), QStringLiteral("123 456 782"));
    QVERIFY(!box->HasUntypedText());

    // Set while the user is elsewhere, by the calls an assistive tool makes.
    box->setSelection(0, 3);
    box->insert(QStringLiteral("876"));
    QVERIFY(box->HasUntypedText());
    box->AssignText(QStringLiteral("123456782")); // the program shows something else
    QVERIFY(!box->HasUntypedText());
    box->setText(QStringLiteral("876543210"));
    QVERIFY(box->HasUntypedText());
    enter(box); // now the user's own, checked when the box is left
    QVERIFY(!box->HasUntypedText());
    QVERIFY(box->LeaveUntyped());
    QVERIFY(FMessages.isEmpty());
}

void TestTaxEdit::untypedTextMeetsTheChecksOfALeave_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");   // after an accepted leave
    QTest::addColumn<QString>("message"); // of a refused one

    const QString invalid = QStringLiteral("Result contains invalid characters");
    // clang-format off
    QTest::newRow("TFN as shown") << int(TKind::ntTFN) << "876 543 210" << "876 543 210" << "";
    QTest::newRow("TFN as typed") << int(TKind::ntTFN) << "876543210" << "876 543 210" << "";
    QTest::newRow("TFN failing its check digit") << int(TKind::ntTFN) << "123456789" << "" << "Invalid Tax File Number (TFN)";
    QTest::newRow("TFN with a letter the check would drop") << int(TKind::ntTFN) << "8765432I0" << "" << invalid;
    QTest::newRow("whole dollars") << int(TKind::ntCurrency) << "1200" << "1200" << "";
    QTest::newRow("dollars with cents no key could type") << int(TKind::ntCurrency) << "12.50" << "" << invalid;
    QTest::newRow("postcode") << int(TKind::ntPCode) << "2600" << "2600" << "";
    QTest::newRow("postcode with a letter") << int(TKind::ntPCode) << "26O0" << "" << invalid;
    // clang-format on
}

void TestTaxEdit::untypedTextMeetsTheChecksOfALeave() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    auto* box = new TTaxEdit;
    box->SetNumericType(TKind(kind));
    showWindow(box);
    box->setText(text);
    QVERIFY(box->HasUntypedText());
    const bool accepted = box->LeaveUntyped();
    QCOMPARE(accepted, message.isEmpty());
    if (accepted) {
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(box->text(), shown);
        QVERIFY(!box->HasUntypedText());
        QVERIFY(FOther->hasFocus());
        QVERIFY(box->LeaveUntyped()); // nothing left to check
        return;
    }
    // Refused as a leave is: a beep, the box's message, the box keeps the user.
    QCOMPARE(FMessages, QStringList{message});
    QCOMPARE(FBeeps, 1);
    QTRY_VERIFY(box->hasFocus());
    QVERIFY(box->LeaveRefused());
}

QTEST_MAIN(TestTaxEdit)
#include "TaxEditTest.moc"

#pragma once

#include "controls/TaxEditMessages.h"
#include "engine/store/CU2004FormFileObject.h"
#include "workstation/Child.h"

#include <initializer_list>
#include <string>
#include <utility>

#include <QObject>
#include <QStringList>

// What every test of one screen stands on: a real form record, the screen's notifications of its
// writes counted, the edit boxes' messages and beeps caught instead of shown, and the small
// actions a user takes (type into a box and leave it, click a check box, Tab on). A Qt Test class
// derives from it through ScreenTest and keeps its slots to itself: QTest would run any slot of
// this class in every test program, so it has none, and the test's init and cleanup call
// resetRecord and closeScreen.
class ScreenTestBase : public QObject {
public:
    using TFieldValues = std::initializer_list<std::pair<int, const char*>>;

protected:
    // The edit boxes' message and beep functions are replaced for the life of the test object,
    // and the ones it found are put back when it goes, so nothing of the test outlives it.
    ScreenTestBase();
    ~ScreenTestBase() override;

    TCU2004FormFileObject FForm;
    int FChanges = 0; // notifications of the screen's writes to the record
    int FBeeps = 0;
    QStringList FMessages; // what the edit boxes would have shown, in order

    // The screen under test; null while the test has made none.
    virtual TChildForm* screen() const = 0;
    // What the main window gives a data screen: the record, and a notification that counts and
    // checks that the screen itself sent it. A test whose screen needs more adds it here.
    virtual TScreenContext screenContext();

    // An empty record, nothing counted, nothing said: the start of every test.
    void resetRecord();
    void setFields(TFieldValues Values);
    // The field as the record holds it (Windows-1252 bytes), and as a box shows it.
    std::string field(int FieldNo) const { return FForm.GetField(FieldNo); }
    QString fieldText(int FieldNo) const;

    // Shows the screen as the main window does and waits until it has the keyboard.
    void showScreen();

    // The control of the screen's design of that name and kind; the test stops when there is
    // none, as nothing after it could mean anything.
    template <class T = QWidget> T* control(const QString& Name) const {
        T* widget = qobject_cast<T*>(screen()->Control(Name));
        if (!widget)
            qFatal("no control %s", qPrintable(Name));
        return widget;
    }
    QWidget* focused() const;
    QString focusedName() const;

    // Presses Key (Tab by default) where the focus is.
    void tab(Qt::Key Key = Qt::Key_Tab);
    // Clicks into the box, replaces its text by typing and leaves it with Tab.
    void typeInto(const QString& Name, const QString& Text);
    // Clicks a check box on its square, as the user does.
    void click(const QString& Name);

private:
    TMessageBoxFunction FOldMessage;
    TBeepFunction FOldBeep;
};

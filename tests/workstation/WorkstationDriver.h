#pragma once

#include "workstation/RouteTable.h"

#include <span>

#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;
class TfmMain;
class TWindowStation;

// Drives the real main window as its user does, with real key and mouse events only: clicking
// into a box and typing, and every way of leaving it for somewhere else (RouteTable.h). Modal
// windows a way opens (the print preview, the About box, "Save changes?") are answered as the
// user would, through their own buttons.
class TWorkstationDriver {
public:
    // Each concrete way the user (or the host) takes a route.
    enum class TWay {
        ViewMenuKeys,  // Alt+V, Down to the screen, Enter
        ViewMenuMouse, // View, then the screen's item
        Navigator,     // a click on the screen's item in the navigator
        NextMouse,
        NextKey, // Alt+N
        PrevMouse,
        PrevKey, // Alt+P
        Jump,    // from the Validation screen: a result selected and Enter
        VErrors, // a click on the V-Errors button
        SaveKeys,
        SaveMenu,
        SaveButton,
        PrintKeys,      // Ctrl+P, then the preview closed
        PrintNavigator, // the navigator's Print item, then the preview closed
        HelpKey,        // F1, then the help window closed
        HelpMenu,       // Help, General Help, then the help window closed
        HelpButton,     // the title bar's Help button, then the help window closed
        AboutButton,    // the title bar's About button, then the About box closed
        ExitYes,        // File/Exit and Yes
        CloseButtonYes, // the screen's Close button and Yes
        EscapeYes,      // Escape on Client Details and Yes
        WindowCloseYes, // the window's close button and Yes
        HostCloseYes,   // the host asks the window to close, and Yes
    };
    struct TWayRow {
        TWay Way;
        TRoute Route;
        const char* Name;
        bool ChangesScreen; // shows another screen (Target, or the next or previous one)
        bool Closes;        // ends the program
    };
    static std::span<const TWayRow> Ways();
    static const TWayRow& Row(TWay Way);

    // Station is the window station the main window is in, for the host's close request.
    explicit TWorkstationDriver(TfmMain& Main, TWindowStation* Station = nullptr);

    // The control of that name on the screen on display; null when there is none.
    QWidget* Box(const QString& Name) const;
    // Clicks into the box and replaces its text by typing Keys; a list (combo box) is dropped
    // down by the click, typed into and closed with Enter.
    void TypeInto(const QString& Name, const QString& Keys);
    // Takes the route; Target is the screen a View menu or navigator way goes to. A closing way
    // answers "Save changes?" with Yes and returns once the window has closed or has refused to.
    void Take(TWay Way, int Target = 0);
    // Lets posted messages and timers run.
    static void Settle();

private:
    TfmMain& FMain;
    // Answers the next modal window: "Save changes?" with Yes, anything else by closing it.
    // Disarmed at the end of the way that armed it, whether or not a window came.
    QPointer<QTimer> FAnswer;
    TWindowStation* FStation;

    void viewMenu(int Target, bool ByKeys);
    void clickNavigatorItem(int Item);
    void closeWithYes(TWay Way);
    void closeHelpWindow();
    void reactivate();
    void answerNextModal();
};

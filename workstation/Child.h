#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workstation/Anchors.h"
#include "workstation/ControlDesign.h"
#include "workstation/ValidationNavigationList.h"

#include <QAbstractButton>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TCU2004FormFileObject;
class TCU2004Validation;

// What the main window gives a screen before showing it; nothing in it is owned by the screen.
struct TScreenContext {
    TCU2004FormFileObject* FormFile = nullptr;
    TCU2004Validation* Validation = nullptr;
    // Called after every write to the form record; may be empty.
    std::function<void(QObject* Sender)> OnDataChanged;
    // Asks the main window to show the screen of that index in the screens table and, when Tag
    // is not empty, to put the focus on the box there that holds that ELS tag; may be empty.
    std::function<void(int Screen, const std::string& Tag)> RequestScreen;
    // Makes the form's validation navigation map, for the screen that lists the errors.
    TValidationNavigationClass NavigationClass = nullptr;
};

// The base of every screen the main window shows in its client panel: the header bar with the
// title, help and About buttons and the product and client summary lines; the bottom buttons
// Prev, Next and Close (whose actions the main window gives by name); the colour scheme; and the
// connection of a data screen to the form record.
class TChildForm : public QWidget {
    Q_OBJECT

public:
    enum TBottomButton { bbPrev = 1, bbNext = 2, bbClose = 4 };
    static constexpr QSize DesignSize{673, 491};

    // The record the screen reads from and writes to; not owned.
    TCU2004FormFileObject* FFormFile = nullptr;
    // Called after every write to the form record; may be empty.
    std::function<void(QObject* Sender)> FOnDataChanged;
    // The main window's validation object; not owned.
    TCU2004Validation* FValidation = nullptr;
    // Shows another screen by its index in the screens table, with the focus on the box of an
    // ELS tag when one is given; may be empty.
    std::function<void(int Screen, const std::string& Tag)> FRequestScreen;
    // Makes the form's validation navigation map; null when the main window gives none.
    TValidationNavigationClass FNavigationClass = nullptr;

    TChildForm(const QString& Title, int HelpContext, int BottomButtons, QWidget* Parent = nullptr);

    // Connects the screen to the main window; called once, before the screen is shown. A screen
    // that needs more than the base keeps overrides it and calls the base first.
    virtual void Attach(const TScreenContext& Context);

    // The help context of the screen as it stands now.
    virtual int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Context) { FHelpContext = Context; }

    // Tells whoever listens that the screen has written to the form record.
    void NotifyDataChanged();
    // The control of that name from the screen's design table; null when there is none.
    QWidget* Control(const QString& Name) const;
    // Puts the focus on the box of the screen that holds the ELS tag's value, when the screen
    // shows one that can take it; false (and the focus unchanged) otherwise.
    bool FocusBoxOfTag(std::string_view Tag);

    // A value that reached a control while the user was not in it (text set, an item chosen or
    // a box ticked through the accessibility interface) counts as typed: this stores it as the
    // control's leave would, through the same checks. Runs before every route away from the
    // screen and whenever a box is left for another control of the screen. False when a box
    // refused its text: it has taken the focus and said why, and nothing of it was stored.
    // Text in a control the user cannot reach (disabled or hidden) is not taken: the control
    // shows the form record's value again.
    bool StoreUntypedChanges();

    // Marks a button whose click the screen handles itself; the main window then gives it no
    // action of its own.
    static bool HasOwnClickHandler(const QObject* Button);

    QLabel* lblTitle = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnAbout = nullptr;
    QLabel* lblTaxOrvex = nullptr;
    QLabel* lblClientDetailSummary = nullptr;
    QPushButton* btnPrev = nullptr; // null on a screen without it
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    // Styles the header, the group headers and the group boxes, once, when the screen is made.
    virtual void ChildFormCreate();
    // Loads the controls from the form record, each time the screen is shown.
    virtual void ChildFormShow();
    // Lays the screen out for its new size.
    virtual void ChildFormResize() {}

    // A group box with its header label across the top, placed as designed on the screen.
    QGroupBox* AddGroupBox(const QString& Name, const QString& Caption, QRect Design,
                           int Anchors = TAnchors::akLeft | TAnchors::akTop);
    // Orders the Tab chain of Container's children by their "TabOrder" property.
    static void ApplyTabOrder(QWidget* Container);
    // Finishes construction: call at the end of a derived constructor.
    void FinishCreate();

    // Builds the controls of a design table in their group boxes (made before with
    // AddGroupBox), with their names, places, tab orders and settings, and wires each box's
    // leave and each check box's click to StoreGroup. The table must outlive the screen.
    void CreateControls(std::span<const TControlDesign> Designs);
    // Loads every control with a field from the form record (called by ChildFormShow).
    void LoadControls();
    // Writes every field of the group's controls to the form record, then NotifyDataChanged.
    void StoreGroup(const QString& Group);
    // The generic moves of one control's value; a screen overrides them for its special rules
    // and calls these for the rest.
    virtual void LoadControl(const TControlDesign& Design, QWidget* Widget);
    virtual void StoreControl(const TControlDesign& Design, QWidget* Widget);
    // The user clicked a check box of the design; by default its whole group is stored. A screen
    // whose check box does something else on a click overrides it.
    virtual void CheckBoxClicked(const TControlDesign& Design, QAbstractButton* Box);
    // Stores Group whenever the focus leaves Widget for another control of the window (what
    // every combo box and memo of the design does).
    void StoreOnLeave(QWidget* Widget, const QString& Group);

    // Connects the button's click to Handler and marks it as handled by the screen.
    template <class THandler> void SetOwnClickHandler(QAbstractButton* Button, THandler Handler) {
        Button->setProperty(OwnClickHandlerProperty, true);
        connect(Button, &QAbstractButton::clicked, this, Handler);
    }

    TAnchors* FAnchors;

    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    // The screen is opaque: it fills its whole area in the button-face colour itself.
    void paintEvent(QPaintEvent* Event) override;
    // Runs the leave and key handling of the design's controls; a screen that watches controls
    // of its own passes on what it does not handle.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    static constexpr char OwnClickHandlerProperty[] = "OwnClickHandler";
    int FHelpContext;
    QList<QGroupBox*> FGroupBoxes;
    QList<QLabel*> FGroupHeaders;
    struct TPlacedControl {
        const TControlDesign* Design;
        QWidget* Widget;
    };
    std::vector<TPlacedControl> FControls;

    // The screen itself is changing its controls (loading, storing, a check box's rules), so
    // a change it makes is not the user's; more than one while nested.
    int FProgramChanges = 0;

    QWidget* createControl(const TControlDesign& Design, QGroupBox* Group);
    // Links every caption label to the control it names (same caption, same group), so that
    // the control is announced by its caption and the label by what it labels.
    void LinkCaptions();
    // Watches the design's controls for values that arrive while the user is not in them.
    void WatchUntypedChanges();
    void NoteUntypedChange(QWidget* Widget);
    bool HasUntypedChange(const TPlacedControl& Control) const;
    // A check box of the design was clicked, by the user or by an assistive tool.
    void RunCheckBoxClicked(const TControlDesign& Design, QAbstractButton* Box);
    // A box of Group was left (its checks passed): its group is stored and, when the user
    // moved on to another control of the screen, the untyped changes too.
    void BoxLeft(QWidget* Box, const QString& Group);

    void createHeader(const QString& Title);
    void createBottomButtons(int BottomButtons);
};

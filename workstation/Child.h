#pragma once

#include <functional>

#include "workstation/Anchors.h"

#include <QAbstractButton>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TCU2004FormFileObject;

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

    TChildForm(const QString& Title, int HelpContext, int BottomButtons, QWidget* Parent = nullptr);

    // The help context of the screen as it stands now.
    virtual int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Context) { FHelpContext = Context; }

    // Tells whoever listens that the screen has written to the form record.
    void NotifyDataChanged();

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

    // Connects the button's click to Handler and marks it as handled by the screen.
    template <class THandler> void SetOwnClickHandler(QAbstractButton* Button, THandler Handler) {
        Button->setProperty(OwnClickHandlerProperty, true);
        connect(Button, &QAbstractButton::clicked, this, Handler);
    }

    TAnchors* FAnchors;

    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    static constexpr char OwnClickHandlerProperty[] = "OwnClickHandler";
    int FHelpContext;
    QList<QGroupBox*> FGroupBoxes;
    QList<QLabel*> FGroupHeaders;

    void createHeader(const QString& Title);
    void createBottomButtons(int BottomButtons);
};

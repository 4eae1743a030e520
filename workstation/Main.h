#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workstation/Child.h"
#include "workstation/FileFingerprint.h"
#include "workstation/HelpWindow.h"
#include "workstation/HostLink.h"
#include "workstation/NavigatorTree.h"
#include "workstation/RouteTable.h"
#include "workstation/ScreenTable.h"

#include "platform/WindowStation.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolBox;
class QToolButton;
class QTreeWidgetItem;
class QSocketNotifier;
class TCU2004FormFileObject;
class TCU2004Validation;
class TGradientStrip;

// The main window: it opens the client's form, frames the screens with the navigator, the menu
// and the status bar, validates quietly after every change, saves, and tells the host that the
// workstation started and that it is closing.
class TfmMain : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int MaxScreens = 4;
    static constexpr int MaxScreenClasses = 3;

    // Arguments are the command line without the program's name. Rows replace the screens table
    // (a test's).
    explicit TfmMain(const QStringList& Arguments, QWidget* Parent = nullptr,
                     std::span<const TScreenRow> Rows = CUScreenTable());
    ~TfmMain() override;

    // What the tests and the host messages need to see.
    TWindowHandle Handle() const;
    QString FormFilePath() const;
    bool ReadOnly() const { return FReadOnly; }
    bool Saved() const { return FSaved; }
    bool StartError() const { return FStartError; }
    bool NoVErrors() const { return FNoVErrors; }
    int ShownScreen() const { return FShownScreen; }
    TChildForm* CurrentScreen() const { return FCurrentScreen; }
    TCU2004FormFileObject* FormFile() const { return FFormFile.get(); }
    std::uint32_t MessagingMsg() const { return FHostLink.MessagingMsg(); }
    std::uint32_t ModuleStartMsg() const { return FHostLink.ModuleStartMsg(); }
    THelpWindow* HelpWindow() const { return FHelpWindow; }

    void RefreshVErrors();
    void SelectScreenByKey(const QString& Caption, const QString& Key,
                           TRoute Route = TRoute::Navigator);
    // Opens the help window at Context (the help routes leave the box being edited first).
    void OpenHelp(int Context);
    // Shows the printed copy of the form in the preview window, from which the user prints or
    // exports it; the value being typed is stored first, so the copy shows it.
    void PrintForm();

public slots:
    void btnSaveClick();
    void btnVErrorsClick();
    void btnSpecificHelpClick();
    void mnuHelpGeneralClick();
    void mnuHelpAboutClick();
    void mnuExitClick();
    void mnuFilePrintClick();

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    struct TScreenEntry {
        QString Caption;
        QString Key;
        bool Visible = false;
        int Level = 1;
    };

    // Start-up
    void FormCreate(std::span<const TScreenRow> Rows);
    void ReadCommandLine();
    void RegisterHostMessages();
    void OpenStation();
    void OpenFormFile();
    void FormShow();
    bool FormCloseQuery();
    void SendClosingMessage();
    // Runs Post, a message to the host; a failure to reach the host is told to the user.
    void TellHost(const std::function<void()>& Post);
    // Saves the form record; when another program has changed the file since it was read, asks
    // first. False when the window must stay (the save failed, or the user chose Cancel); true
    // also when the user chose to keep the other program's version unchanged.
    bool SaveForm();

    // Layout
    void CreateLayout();
    QWidget* CreateNavigator();
    void CreateMenu();
    void CreateStatusBar();
    void ApplyColours();

    // Screens
    QString BuildScreenTable(std::span<const TScreenRow> Rows);
    void AddScreen(const QString& Caption, TScreenFactory Factory, bool Visible, const QString& Key,
                   int Level, QString& Error);
    // The one gate of every route away from the box being edited (RouteTable.h): runs the
    // control's leave handling, so its value is in the form record, then stores what reached
    // the screen's other controls without typing (TChildForm::StoreUntypedChanges), and tells
    // whether the route may go on; false when a box refused its value (it has the focus and
    // has said why). For a route that keeps the user where they were, the focus then returns
    // to the box.
    bool LeaveBoxFor(TRoute Route);
    void BuildNavigator();
    void ShowWantedScreen(TRoute Route);
    QString CreateScreen(int Index);
    // Gives the screen what it needs: the form, the validation, the way to other screens and,
    // when its row names one, its navigation map.
    void ConnectScreen(TChildForm* Screen, const TScreenRow& Row);
    void ConnectScreenButtons(TChildForm* Screen);
    bool CurrentScreenCanClose(TRoute Route);
    // False when it focused nothing.
    static bool FocusFirstControl(QWidget* Container);
    // The screen where a result about Tag is corrected: Screen (the navigation map's) when it
    // holds a box of the tag, else the first screen that does; Screen when none does.
    int ScreenOfTag(int Screen, std::string_view Tag) const;
    // Gives the screen just shown the focus: the box of Tag (a jump's), else its first control,
    // else the screen itself.
    void FocusRequestedBox(const std::string& Tag);
    void ShowStatus();
    void HandlePrivateMessage(int Message, std::int32_t WParam, std::int32_t LParam);
    void tvSelectionMouseUp(QTreeWidgetItem* Item);
    // The navigator's selection was changed from outside, by an assistive tool.
    void tvSelectionChosen(QTreeWidgetItem* Item);
    void ViewMenuClick(QAction* Item);
    std::uint32_t ClientNumber() const;

    QStringList FArguments;
    QString FHelpFile;
    QString FClientID;
    QString FDataDir;
    bool FReadOnly = false;
    bool FSaved = false;
    bool FStartError = false;
    bool FClosingAgreed = false;
    std::unique_ptr<TCU2004FormFileObject> FFormFile;
    TFileFingerprint FLoadedFile; // the form file as it was read or last saved here
    std::unique_ptr<TCU2004Validation> FValidation;
    THostLink FHostLink;

    std::vector<TScreenEntry> FScreens;
    std::vector<TScreenFactory> FScreenClasses;
    std::vector<TScreenRow> FScreenRows; // beside each class: its row of the table
    int FErrorsScreen = -1;              // the screen that lists the errors, from the screens table
    int FShownScreen = -1;
    int FWantedScreen = FirstScreen;
    bool FSwitching = false;
    std::string FFocusTag; // the ELS tag whose box the next screen switch focuses
    QPointer<TChildForm> FCurrentScreen;
    bool FNoVErrors = false;
    QPointer<THelpWindow> FHelpWindow;

public:
    // Components, by their design names.
    QFrame* pnlNavigator = nullptr;
    TGradientStrip* esgNavigator = nullptr;
    QLabel* lblNavigatorTop = nullptr;
    QToolButton* btnSave = nullptr;
    QToolBox* obNavigator = nullptr;
    TNavigatorTree* tvSelection = nullptr;
    QPushButton* btnVErrors = nullptr;
    QPushButton* btnSpecificHelp = nullptr;
    QFrame* pnlClient = nullptr;
    QLabel* sbStatusPanels[3] = {};
    QMenu* mnuFile = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpGeneral = nullptr;
    QAction* mnuHelpSpecific = nullptr;
    QAction* mnuHelpAbout = nullptr;
};

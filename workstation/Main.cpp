#include "workstation/Main.h"

#include "controls/CustomNumEdit.h"
#include "controls/FormText.h"
#include "workstation/About.h"
#include "workstation/AltKeyFilter.h"
#include "workstation/Child.h"
#include "workstation/CommandLine.h"
#include "workstation/DisplayCommon.h"
#include "workstation/GradientStrip.h"
#include "workstation/HelpWindow.h"
#include "workstation/MessageDialogs.h"
#include "workstation/MiscOptionsObject.h"
#include "workstation/NavigatorTree.h"
#include "workstation/PrintPreview.h"
#include "workstation/PrivateMessage.h"
#include "workstation/TagBoxes.h"
#include "workstation/WheelToFocus.h"

#include "base/Exceptions.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/validation/CU2004ValidationControl.h"
#include "engine/validation/ValidateClient.h"
#include "platform/RegistryKey.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QStyle>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int ClientReferenceField = 53;
constexpr TColor GradientEndColour = 15134194;
constexpr TColor NoVErrorsColour = 13106892; // pale green
constexpr TColor VErrorsColour = 65535;      // yellow
constexpr char MainWindowClass[] = "TfmMain";
constexpr char ChangedElsewhereQuestion[] =
    "The form was changed by another program since it was opened. Overwrite it with your "
    "changes?";

// Clears FSwitching however the switch ends.
class TSwitching {
public:
    explicit TSwitching(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TSwitching() { FFlag = false; }
    TSwitching(const TSwitching&) = delete;
    TSwitching& operator=(const TSwitching&) = delete;

private:
    bool& FFlag;
};

} // namespace

TfmMain::TfmMain(const QStringList& Arguments, QWidget* Parent, std::span<const TScreenRow> Rows)
    : QMainWindow(Parent), FArguments(Arguments) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("TX2004CU"));
    CreateLayout();
    FormCreate(Rows);
}

TfmMain::~TfmMain() {
    // FormDestroy: the screen goes first, since it refers to the form record.
    delete FCurrentScreen.data();
    delete FHelpWindow.data();
    if (MiscOptions && MiscOptions->MainWindow == this) {
        delete MiscOptions;
        MiscOptions = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up

void TfmMain::FormCreate(std::span<const TScreenRow> Rows) {
    FHelpFile = QApplication::applicationDirPath() + QStringLiteral("/vez2004UZ.hlp");
    // Dates are shown and read as dd/mm/yyyy throughout (ShortDate.h); nothing to set here.
    ApplyColours();
    ReadCommandLine();
    OpenStation();
    RegisterHostMessages();
    FSaved = false;

    QString error;
    if (FClientID.isEmpty()) {
        error = tr("This application must be run from Orvex Central");
    } else if (!TCommandLine::ClientNumber(FClientID)) {
        error = tr("The client id \"%1\" given by Orvex Central is not a whole number from 0 to "
                   "4294967295, so no form file can be opened. This application must be run "
                   "from Orvex Central")
                    .arg(FClientID);
    } else {
        OpenFormFile();
        FValidation = std::make_unique<TCU2004Validation>();
        delete MiscOptions;
        MiscOptions = new TMiscOptions;
        MiscOptions->MainHandle = Handle();
        MiscOptions->MainWindow = this;
        error = BuildScreenTable(Rows);
        RefreshVErrors();
    }
    if (error.isEmpty())
        BuildNavigator();
    FStartError = !error.isEmpty();
    FShownScreen = -1;
    FSwitching = false;
    if (FStartError)
        ShowMessage(this, QMessageBox::Critical, error);
}

void TfmMain::ReadCommandLine() {
    const TCommandLine line = TCommandLine::Parse(FArguments);
    FClientID = line.ClientID;
    FDataDir = line.DataDir;
    FReadOnly = line.ReadOnly;
    setWindowTitle(QStringLiteral("Tax Orvex 2004 (CU) - ") + FormFilePath());
    btnSave->setEnabled(!FReadOnly);
    mnuFileSave->setEnabled(!FReadOnly);
}

QString TfmMain::FormFilePath() const {
    return TCommandLine::FormFilePath(FDataDir, FClientID);
}

void TfmMain::OpenStation() {
    try {
        FHostLink.Open(MainWindowClass, windowTitle().toStdString());
        auto* notifier =
            new QSocketNotifier(FHostLink.FileDescriptor(), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            if (FHostLink.ReadReceived())
                QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        });
    } catch (const std::exception& e) {
        ShowMessage(this, QMessageBox::Warning,
                    tr("Orvex Central cannot be told about this session: %1")
                        .arg(QString::fromLocal8Bit(e.what())));
    }
}

TWindowHandle TfmMain::Handle() const {
    return FHostLink.Handle();
}

std::uint32_t TfmMain::ClientNumber() const {
    return TCommandLine::ClientNumber(FClientID).value_or(0);
}

void TfmMain::RegisterHostMessages() {
    FHostLink.RegisterMessages();
    // Only a client the host can name back is announced: without a valid id the start fails.
    if (TCommandLine::ClientNumber(FClientID))
        TellHost([this] { FHostLink.AnnounceStart(ClientNumber()); });
}

void TfmMain::TellHost(const std::function<void()>& Post) {
    try {
        Post();
    } catch (const std::exception&) {
        ShowMessage(this, QMessageBox::Information,
                    tr("Error sending \"Tax Module Closing\" message to Orvex Central"));
    }
}

void TfmMain::OpenFormFile() {
    FFormFile = std::make_unique<TCU2004FormFileObject>();
    FFormFile->FileName = FormFilePath().toStdString();
    try {
        FFormFile->LoadFromFile(); // a missing file gives an empty form
        FLoadedFile = TFileFingerprint::Of(FFormFile->FileName);
    } catch (const std::exception& e) {
        // Whatever was read stays on screen, but a partial form must never be saved over the
        // damaged file.
        FReadOnly = true;
        btnSave->setEnabled(false);
        mnuFileSave->setEnabled(false);
        ShowMessage(this, QMessageBox::Warning,
                    tr("The form file %1 cannot be read: %2\n\nThe form is opened read-only; "
                       "nothing will be saved.")
                        .arg(FormFilePath(), QString::fromLocal8Bit(e.what())));
    }
}

void TfmMain::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    if (!Event->spontaneous() && FShownScreen < 0)
        FormShow();
}

void TfmMain::FormShow() {
    if (FStartError) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    FWantedScreen = FirstScreen;
    ShowWantedScreen(TRoute::Navigator);
}

void TfmMain::closeEvent(QCloseEvent* Event) {
    if (FClosingAgreed) {
        Event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    FClosingAgreed = true;
    SendClosingMessage();
    if (FHelpWindow)
        FHelpWindow->close();
    Event->accept();
}

bool TfmMain::FormCloseQuery() {
    if (FReadOnly || FStartError)
        return true;
    const auto answer = ShowMessage(this, QMessageBox::Question, tr("Save changes?"),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    // A box that refuses its value keeps the window open: the value is neither lost nor saved
    // wrong, and the user can correct it or close with No.
    return LeaveBoxFor(TRoute::Close) && SaveForm();
}

bool TfmMain::LeaveBoxFor(TRoute Route) {
    if (!FCurrentScreen)
        return true;
    // The control being edited is the window's focus child on the screen on display, whether or
    // not the window is active (a menu, a modal box or another program may have it).
    QWidget* focused = focusWidget();
    if (!focused || !FCurrentScreen->isAncestorOf(focused))
        return FCurrentScreen->StoreUntypedChanges();
    const bool backToBox = RouteRow(Route).BackToBox;
    // The leave is delivered to the control itself, which runs its own checks, the write of its
    // group and the change notification. The focus does not really move: a screen reader hears
    // no stop on the way (the route's own focus, or the box again, is the next it announces).
    QFocusEvent leave(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(focused, &leave);
    // A box whose checks failed has taken the focus back and said why; the route stops there.
    if (const auto* box = qobject_cast<TCustomNumEdit*>(focused); box && box->LeaveRefused())
        return false;
    // Then what reached the other controls without typing, through the same checks; a box that
    // refuses its text takes the focus.
    if (!FCurrentScreen->StoreUntypedChanges())
        return false;
    if (!backToBox)
        return true;
    QFocusEvent enter(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(focused, &enter);
    return true;
}

bool TfmMain::SaveForm() {
    // Another program (the host, or a colleague's workstation on the same client) may have
    // saved the form since it was read; its save is replaced only when the user says so.
    if (TFileFingerprint::Of(FFormFile->FileName) != FLoadedFile) {
        const auto answer = ShowMessage(this, QMessageBox::Question, tr(ChangedElsewhereQuestion),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::No)
            return true; // the other version stays; the changes here are not saved
        if (answer != QMessageBox::Yes)
            return false;
    }
    try {
        FFormFile->SaveToFile();
    } catch (const std::exception& e) {
        ShowMessage(this, QMessageBox::Critical,
                    tr("The form file %1 could not be saved: %2")
                        .arg(FormFilePath(), QString::fromLocal8Bit(e.what())));
        return false;
    }
    FLoadedFile = TFileFingerprint::Of(FFormFile->FileName);
    // Only a save that reached the file counts for the host.
    FSaved = true;
    return true;
}

void TfmMain::SendClosingMessage() {
    // A start that never named a valid client was never announced, so nothing is closed either.
    if (!TCommandLine::ClientNumber(FClientID))
        return;
    TellHost([this] { FHostLink.AnnounceClosing(ClientNumber(), FSaved && !FReadOnly); });
}

// ---------------------------------------------------------------------------------------------
// Layout

void TfmMain::CreateLayout() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(CreateNavigator());
    pnlClient = new QFrame(central);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->setFrameShape(QFrame::NoFrame);
    pnlClient->installEventFilter(this); // the screen follows the panel's size
    new TWheelToFocus(pnlClient);
    new TAltKeyFilter(pnlClient);
    row->addWidget(pnlClient, 1);
    setCentralWidget(central);
    CreateMenu();
    CreateStatusBar();

    resize(800, 565);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setTabOrder(tvSelection, btnVErrors);
    setTabOrder(btnVErrors, btnSpecificHelp);
}

QWidget* TfmMain::CreateNavigator() {
    pnlNavigator = new QFrame;
    pnlNavigator->setObjectName(QStringLiteral("pnlNavigator"));
    pnlNavigator->setFixedWidth(119);
    auto* row = new QHBoxLayout(pnlNavigator);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    row->addLayout(column, 1);
    esgNavigator = new TGradientStrip(pnlNavigator);
    esgNavigator->setObjectName(QStringLiteral("esgNavigator"));
    esgNavigator->setFixedWidth(8);
    row->addWidget(esgNavigator);

    lblNavigatorTop = new QLabel(pnlNavigator);
    lblNavigatorTop->setObjectName(QStringLiteral("lblNavigatorTop"));
    lblNavigatorTop->setFixedHeight(26);
    column->addWidget(lblNavigatorTop);
    btnSave = new QToolButton(lblNavigatorTop);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnSave->setToolTip(tr("Save the tax return"));
    btnSave->setAccessibleName(tr("Save"));
    btnSave->setAutoRaise(true);
    btnSave->setGeometry(2, 0, 25, 25);
    connect(btnSave, &QToolButton::clicked, this, &TfmMain::btnSaveClick);

    obNavigator = new QToolBox(pnlNavigator);
    obNavigator->setObjectName(QStringLiteral("obNavigator"));
    obNavigator->setFixedWidth(105);
    tvSelection = new TNavigatorTree;
    tvSelection->setObjectName(QStringLiteral("tvSelection"));
    tvSelection->setAccessibleName(tr("Screens"));
    tvSelection->header()->hide();
    tvSelection->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvSelection->setRootIsDecorated(true);
    tvSelection->setFont(ArialPoints(8));
    // A released mouse button or Enter on a node selects its screen.
    connect(tvSelection, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* Item) { tvSelectionMouseUp(Item); });
    connect(tvSelection, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* Item) { tvSelectionMouseUp(Item); });
    connect(tvSelection, &TNavigatorTree::itemChosen, this, &TfmMain::tvSelectionChosen);
    obNavigator->addItem(tvSelection, tr("Navigator"));
    // The bar holds its page in a scroll area, which would be a Tab stop of its own, without a
    // name, between the Save button and the tree.
    for (QWidget* holder = tvSelection->parentWidget(); holder && holder != obNavigator;
         holder = holder->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(holder))
            holder->setFocusPolicy(Qt::NoFocus);
    column->addWidget(obNavigator, 1, Qt::AlignHCenter);

    btnVErrors = new QPushButton(pnlNavigator);
    btnVErrors->setObjectName(QStringLiteral("btnVErrors"));
    btnVErrors->setFlat(true);
    btnVErrors->setFixedSize(108, 18);
    btnVErrors->setFont(ArialPoints(10, true));
    connect(btnVErrors, &QPushButton::clicked, this, &TfmMain::btnVErrorsClick);
    column->addWidget(btnVErrors, 0, Qt::AlignHCenter);

    btnSpecificHelp = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton),
                                      tr("Help"), pnlNavigator);
    btnSpecificHelp->setObjectName(QStringLiteral("btnSpecificHelp"));
    btnSpecificHelp->setFixedSize(81, 29);
    SetTextColour(btnSpecificHelp, Qt::white);
    connect(btnSpecificHelp, &QPushButton::clicked, this, &TfmMain::btnSpecificHelpClick);
    column->addWidget(btnSpecificHelp, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    return pnlNavigator;
}

void TfmMain::CreateMenu() {
    mnuFile = menuBar()->addMenu(tr("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileSave = mnuFile->addAction(tr("&Save"), this, &TfmMain::btnSaveClick);
    mnuFileSave->setObjectName(QStringLiteral("mnuFileSave"));
    mnuFileSave->setShortcut(QKeySequence::Save);
    mnuFilePrint = mnuFile->addAction(tr("&Print"), this, &TfmMain::mnuFilePrintClick);
    mnuFilePrint->setObjectName(QStringLiteral("mnuFilePrint"));
    mnuFilePrint->setShortcut(QKeySequence::Print);
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(tr("E&xit"), this, &TfmMain::mnuExitClick);
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    mnuView = menuBar()->addMenu(tr("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));

    mnuHelp = menuBar()->addMenu(tr("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpGeneral = mnuHelp->addAction(tr("&General Help"), this, &TfmMain::mnuHelpGeneralClick);
    mnuHelpGeneral->setObjectName(QStringLiteral("mnuHelpGeneral"));
    mnuHelpSpecific =
        mnuHelp->addAction(tr("Help On This &Screen"), this, &TfmMain::btnSpecificHelpClick);
    mnuHelpSpecific->setObjectName(QStringLiteral("mnuHelpSpecific"));
    mnuHelpSpecific->setShortcut(QKeySequence::HelpContents);
    mnuHelp->addSeparator();
    mnuHelpAbout = mnuHelp->addAction(tr("&About"), this, &TfmMain::mnuHelpAboutClick);
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
}

void TfmMain::CreateStatusBar() {
    statusBar()->setObjectName(QStringLiteral("sbStatus"));
    statusBar()->setSizeGripEnabled(false);
    const QString designTexts[] = {tr("Client ID"), tr("Screen No ="), QString()};
    for (int i = 0; i < 3; ++i) {
        sbStatusPanels[i] = new QLabel(designTexts[i], statusBar());
        sbStatusPanels[i]->setObjectName(QStringLiteral("sbStatusPanel%1").arg(i));
        sbStatusPanels[i]->setFixedWidth(50);
        statusBar()->addWidget(sbStatusPanels[i], i == 2 ? 1 : 0);
    }
}

void TfmMain::ApplyColours() {
    for (QWidget* widget :
         {static_cast<QWidget*>(pnlNavigator), static_cast<QWidget*>(lblNavigatorTop),
          static_cast<QWidget*>(obNavigator), static_cast<QWidget*>(tvSelection),
          static_cast<QWidget*>(btnVErrors)})
        SetBackground(widget, ToQColor(DisplayColours.NavigatorColour));
    SetTextColour(tvSelection, ToQColor(DisplayColours.NavigatorTextColour));
    SetTextColour(obNavigator, ToQColor(DisplayColours.NavigatorTextColour));
    esgNavigator->SetColours(ToQColor(DisplayColours.NavigatorColour), ToQColor(GradientEndColour),
                             20);
    SetBackground(pnlClient, ToQColor(DisplayColours.GroupBoxColour));
    SetBackground(statusBar(), ToQColor(DisplayColours.GroupBoxColour));
}

// ---------------------------------------------------------------------------------------------
// Screens

QString TfmMain::BuildScreenTable(std::span<const TScreenRow> Rows) {
    FScreens.clear();
    FScreenClasses.clear();
    FScreenRows.clear();
    FErrorsScreen = -1;
    QString error;
    for (const TScreenRow& row : Rows) {
        const QString key =
            row.Factory ? QString::number(FScreenClasses.size()) : QString::fromLatin1(row.Key);
        if (row.Factory && row.ListsErrors && FErrorsScreen < 0)
            FErrorsScreen = int(FScreenClasses.size());
        const std::size_t classes = FScreenClasses.size();
        AddScreen(QString::fromLatin1(row.Caption), row.Factory, row.Visible, key, row.Level,
                  error);
        if (FScreenClasses.size() > classes)
            FScreenRows.push_back(row);
    }
    return error;
}

void TfmMain::AddScreen(const QString& Caption, TScreenFactory Factory, bool Visible,
                        const QString& Key, int Level, QString& Error) {
    if (FScreens.size() >= std::size_t(MaxScreens) ||
        (Factory && FScreenClasses.size() >= std::size_t(MaxScreenClasses))) {
        Error = QStringLiteral("ScreenArray size mismatch");
        return;
    }
    FScreens.push_back({Caption, Key, Visible, Level});
    if (Factory)
        FScreenClasses.push_back(Factory);
}

void TfmMain::BuildNavigator() {
    mnuView->clear();
    tvSelection->clear();
    QTreeWidgetItem* topNode = nullptr;
    QAction* topItem = nullptr;
    for (const TScreenEntry& entry : FScreens) {
        if (!entry.Visible)
            continue;
        bool isNumber = false;
        const int tag = entry.Key.toInt(&isNumber);
        if (entry.Level == 1 || !topNode) {
            auto* node = new QTreeWidgetItem(tvSelection, {entry.Caption});
            node->setData(0, Qt::UserRole, entry.Key);
            node->setToolTip(0, entry.Caption);
            if (isNumber) {
                topNode = node;
                topItem = mnuView->addAction(entry.Caption);
                topItem->setData(tag);
                connect(topItem, &QAction::triggered, this,
                        [this, item = topItem] { ViewMenuClick(item); });
            }
            continue;
        }
        auto* node = new QTreeWidgetItem(topNode, {entry.Caption});
        node->setData(0, Qt::UserRole, entry.Key);
        QMenu* sub = topItem->menu();
        if (!sub) {
            sub = new QMenu(mnuView);
            topItem->setMenu(sub);
        }
        QAction* item = sub->addAction(entry.Caption);
        item->setData(isNumber ? tag : -1);
        connect(item, &QAction::triggered, this, [this, item] { ViewMenuClick(item); });
    }
    tvSelection->expandAll();
}

void TfmMain::tvSelectionMouseUp(QTreeWidgetItem* Item) {
    if (Item)
        SelectScreenByKey(Item->text(0), Item->data(0, Qt::UserRole).toString());
}

void TfmMain::tvSelectionChosen(QTreeWidgetItem* Item) {
    // An item chosen through the accessibility interface opens its screen as a click does, by
    // the same gate; whatever came of it, the navigator then names the screen on display.
    if (Item)
        tvSelectionMouseUp(Item);
    if (FShownScreen >= 0 && FShownScreen < tvSelection->topLevelItemCount())
        tvSelection->ShowItem(tvSelection->topLevelItem(FShownScreen));
}

void TfmMain::ViewMenuClick(QAction* Item) {
    SelectScreenByKey(Item->text(), QString::number(Item->data().toInt()), TRoute::ViewMenu);
}

void TfmMain::SelectScreenByKey(const QString& Caption, const QString& Key, TRoute Route) {
    QString caption = Caption;
    if (const qsizetype amp = caption.indexOf(u'&'); amp >= 0)
        caption.remove(amp, 1);
    if (Key == QLatin1StringView(TScreenRow::PrintKey)) {
        PrintForm();
        return;
    }
    bool isNumber = false;
    const int index = Key.toInt(&isNumber);
    if (caption.isEmpty() || !isNumber || index < 0)
        return;
    FWantedScreen = index;
    ShowWantedScreen(Route);
}

void TfmMain::ShowWantedScreen(TRoute Route) {
    // The box a jump asks for goes with that request alone, whatever becomes of it.
    const std::string focusTag = std::exchange(FFocusTag, std::string());
    if (FWantedScreen == FShownScreen || FSwitching)
        return;
    QString error;
    bool created = false;
    {
        TSwitching switching(FSwitching);
        try {
            if (!FCurrentScreen) {
                error = CreateScreen(FWantedScreen);
                FShownScreen = error.isEmpty() ? FWantedScreen : -1;
                created = error.isEmpty();
            } else if (CurrentScreenCanClose(Route)) {
                delete FCurrentScreen.data();
                error = CreateScreen(FWantedScreen);
                FShownScreen = error.isEmpty() ? FWantedScreen : -1;
                created = error.isEmpty();
            } else {
                FWantedScreen = FShownScreen;
            }
        } catch (const std::exception& e) {
            FShownScreen = FCurrentScreen ? FWantedScreen : -1;
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!error.isEmpty())
        ShowMessage(this, QMessageBox::Critical, error);
    if (FWantedScreen >= 0 && FWantedScreen < int(FScreenClasses.size())) {
        tvSelection->ShowItem(tvSelection->topLevelItem(FWantedScreen));
        ShowStatus();
    }
    // Last, so that the focus is the last a screen reader hears of the switch: the navigator
    // announces its new item as it is selected.
    if (created && FCurrentScreen)
        FocusRequestedBox(Route == TRoute::Jump ? focusTag : std::string());
}

void TfmMain::ShowStatus() {
    const QString texts[] = {
        QStringLiteral("Screen = %1").arg(FWantedScreen + 100),
        QStringLiteral("Client = ") +
            FromFormText(FFormFile ? FFormFile->GetField(ClientReferenceField) : std::string()),
    };
    for (int i = 0; i < 2; ++i) {
        sbStatusPanels[i]->setText(texts[i]);
        sbStatusPanels[i]->setFixedWidth(
            sbStatusPanels[i]->fontMetrics().horizontalAdvance(texts[i]) + 10);
    }
}

bool TfmMain::CurrentScreenCanClose(TRoute Route) {
    // A screen whose box being edited refuses its value stays; so would a screen that answers
    // its close event with a no (none does yet).
    if (!LeaveBoxFor(Route))
        return false;
    QCloseEvent query;
    QCoreApplication::sendEvent(FCurrentScreen.data(), &query);
    return query.isAccepted();
}

QString TfmMain::CreateScreen(int Index) {
    if (Index < 0 || Index >= int(FScreenClasses.size()))
        return QStringLiteral("Screen index (%1) out of bounds").arg(Index);
    TChildForm* screen = FScreenClasses[std::size_t(Index)](pnlClient);
    FCurrentScreen = screen;
    TWheelToFocus::StopWheelFocus(screen);
    // From here on the panel's resize filter keeps the screen at the panel's size.
    ConnectScreen(screen, FScreenRows[std::size_t(Index)]);
    ConnectScreenButtons(screen);
    screen->setGeometry(pnlClient->rect());
    screen->show();
    screen->raise();
    // The focus comes once the screen is in place (ShowWantedScreen, FocusRequestedBox).
    return QString();
}

void TfmMain::ConnectScreen(TChildForm* Screen, const TScreenRow& Row) {
    TScreenContext context;
    context.FormFile = FFormFile.get();
    context.Validation = FValidation.get();
    context.OnDataChanged = [this](QObject*) {
        RefreshVErrors();
    };
    context.RequestScreen = [this](int Index, const std::string& Tag) {
        FFocusTag = Tag;
        PostPrivateMessage(this, WM_NEXT_SCREEN, 1, ScreenOfTag(Index, Tag));
    };
    if (const TNavigationMapClass navigation = Row.Navigation)
        context.NavigationClass = [this, navigation] {
            return navigation(
                [this](std::string_view Key) { return ScreenIndexOf(FScreenRows, Key); });
        };
    Screen->Attach(context);
}

void TfmMain::ConnectScreenButtons(TChildForm* Screen) {
    const auto named = [](const QObject* Object, const char* Name) {
        return Object->objectName().compare(QLatin1StringView(Name), Qt::CaseInsensitive) == 0;
    };
    for (QAbstractButton* button : Screen->findChildren<QAbstractButton*>()) {
        const bool picture = qobject_cast<QPushButton*>(button);
        const bool speed = qobject_cast<QToolButton*>(button);
        if (speed && named(button, "btnAbout"))
            button->setToolTip(tr("About Tax Orvex CU Form"));
        if (TChildForm::HasOwnClickHandler(button))
            continue; // a button with a handler of its own keeps it
        if (picture && named(button, "btnClose"))
            connect(button, &QAbstractButton::clicked, this, &QWidget::close, Qt::QueuedConnection);
        else if (picture && named(button, "btnPrev"))
            connect(button, &QAbstractButton::clicked, this,
                    [this] { PostPrivateMessage(this, WM_PREV_SCREEN); });
        else if (picture && named(button, "btnNext"))
            connect(button, &QAbstractButton::clicked, this, [] {
                if (MiscOptions)
                    MiscOptions->PostToMain(WM_NEXT_SCREEN, 0, 0);
            });
        else if (speed && named(button, "btnAbout"))
            connect(button, &QAbstractButton::clicked, this,
                    [this] { PostPrivateMessage(this, WM_ABOUT_BOX); });
        else if (speed && named(button, "btnHelp"))
            connect(button, &QAbstractButton::clicked, this,
                    [this] { PostPrivateMessage(this, WM_GENERAL_HELP); });
    }
}

bool TfmMain::FocusFirstControl(QWidget* Container) {
    // The child first in the designed tab order decides: a group is searched inside, anything
    // else takes the focus; hidden or disabled, nothing is focused.
    for (QWidget* child : Container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property("TabOrder").toInt() != 0 || !child->property("TabOrder").isValid())
            continue;
        if (!child->isVisibleTo(Container) || !child->isEnabled())
            return false;
        const bool group = qobject_cast<QGroupBox*>(child) ||
                           (qobject_cast<QFrame*>(child) && child->focusPolicy() == Qt::NoFocus);
        if (group)
            return FocusFirstControl(child);
        child->setFocus(Qt::TabFocusReason);
        child->update();
        return true;
    }
    return false;
}

int TfmMain::ScreenOfTag(int Screen, std::string_view Tag) const {
    const auto holdsBox = [&](int Index) {
        if (Index < 0 || Index >= int(FScreenRows.size()))
            return false;
        const TScreenDesign design = FScreenRows[std::size_t(Index)].Design;
        return design && !BoxesOfTag(Tag, design()).empty();
    };
    if (holdsBox(Screen))
        return Screen;
    for (int index = 0; index < int(FScreenRows.size()); ++index)
        if (holdsBox(index))
            return index;
    return Screen;
}

void TfmMain::FocusRequestedBox(const std::string& Tag) {
    // The focus goes once, straight to where the user is to work: the box of Tag when a jump
    // asked for one there, else the screen's first control, else the screen itself. Each control
    // the focus passed on its way would be announced by a screen reader: the screen first, an
    // unnamed panel, then the first control, before the box.
    if (!Tag.empty() && FCurrentScreen->FocusBoxOfTag(Tag))
        return;
    if (!FocusFirstControl(FCurrentScreen))
        FCurrentScreen->setFocus(Qt::OtherFocusReason);
}

void TfmMain::RefreshVErrors() {
    if (!FFormFile || !FValidation)
        return;
    bool passed = false;
    try {
        // The quiet check after every change: the verdict only, nobody listening in.
        FValidation->OnBeforeValidate = nullptr;
        FValidation->OnValidationError = nullptr;
        FValidation->OnAfterValidate = nullptr;
        TValidateClientOptions options;
        options.StopAtFirstError = true;
        options.CollectFindings = false;
        passed = ValidateClient(*FFormFile, *FValidation, options).Passed;
    } catch (const std::exception&) {
        passed = false; // a form that cannot even be read as tags cannot be lodged
    }
    FNoVErrors = passed;
    btnVErrors->setText(passed ? tr("No V-Errors") : tr("V-Errors"));
    btnVErrors->setAccessibleName(btnVErrors->text());
    SetTextColour(btnVErrors, ToQColor(passed ? NoVErrorsColour : VErrorsColour));
}

// ---------------------------------------------------------------------------------------------
// Messages and commands

bool TfmMain::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == pnlClient && Event->type() == QEvent::Resize && FCurrentScreen)
        FCurrentScreen->setGeometry(pnlClient->rect());
    return QMainWindow::eventFilter(Watched, Event);
}

bool TfmMain::event(QEvent* Event) {
    if (const int message = TPrivateMessage::MessageOf(Event->type())) {
        const auto* posted = static_cast<TPrivateMessage*>(Event);
        HandlePrivateMessage(message, posted->WParam(), posted->LParam());
        return true;
    }
    return QMainWindow::event(Event);
}

void TfmMain::HandlePrivateMessage(int Message, std::int32_t WParam, std::int32_t LParam) {
    if (FStartError)
        return;
    const int last = int(FScreenClasses.size()) - 1;
    switch (Message) {
    case WM_NEXT_SCREEN:
        if (FSwitching)
            return;
        FWantedScreen =
            WParam == 0 ? (FWantedScreen >= last ? FirstScreen : FWantedScreen + 1) : LParam;
        ShowWantedScreen(WParam == 0 ? TRoute::NextScreen : TRoute::Jump);
        break;
    case WM_PREV_SCREEN:
        if (FSwitching)
            return;
        FWantedScreen = FWantedScreen <= FirstScreen ? last : FWantedScreen - 1;
        ShowWantedScreen(TRoute::PrevScreen);
        break;
    case WM_GENERAL_HELP:
        mnuHelpGeneralClick();
        break;
    case WM_ABOUT_BOX:
        mnuHelpAboutClick();
        break;
    default:
        break;
    }
}

void TfmMain::btnSaveClick() {
    if (FReadOnly || !FFormFile || !LeaveBoxFor(TRoute::Save))
        return;
    SaveForm();
}

void TfmMain::mnuFilePrintClick() {
    PrintForm();
}

void TfmMain::PrintForm() {
    if (!FFormFile || FStartError || !LeaveBoxFor(TRoute::Print))
        return;
    try {
        TdmPrintCU print; // made for this print, freed after it whatever happens
        print.FFormFile = FFormFile.get();
        print.FNoVErrors = FNoVErrors;
        TPrintPreview(print).Show(this);
    } catch (const std::exception& e) {
        ShowMessage(this, QMessageBox::Critical, QString::fromLocal8Bit(e.what()));
    }
    // A click on "Print" selected its node; the navigator shows the screen on display again.
    if (FWantedScreen >= 0 && FWantedScreen < tvSelection->topLevelItemCount())
        tvSelection->ShowItem(tvSelection->topLevelItem(FWantedScreen));
}

void TfmMain::btnVErrorsClick() {
    if (FErrorsScreen < 0)
        return;
    FWantedScreen = FErrorsScreen;
    ShowWantedScreen(TRoute::VErrors);
}

void TfmMain::btnSpecificHelpClick() {
    if (LeaveBoxFor(TRoute::Help))
        OpenHelp(FCurrentScreen ? FCurrentScreen->HelpContext() : 0);
}

void TfmMain::mnuHelpGeneralClick() {
    if (LeaveBoxFor(TRoute::Help))
        OpenHelp(0);
}

void TfmMain::OpenHelp(int Context) {
    if (!FHelpWindow) {
        FHelpWindow = new THelpWindow; // top-level; closed with the main window
        if (!FHelpWindow->LoadFile(FHelpFile)) {
            delete FHelpWindow.data();
            ShowMessage(this, QMessageBox::Warning,
                        tr("The help file %1 cannot be read.").arg(FHelpFile));
            return;
        }
    }
    FHelpWindow->ShowContext(Context);
    // Already open behind the main window or not, the keyboard goes to the help, as the user
    // asked for it.
    FHelpWindow->Present();
}

void TfmMain::mnuHelpAboutClick() {
    if (!LeaveBoxFor(TRoute::About))
        return;
    TfmAbout about(this);
    about.exec();
}

void TfmMain::mnuExitClick() {
    close();
}

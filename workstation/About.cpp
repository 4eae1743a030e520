/*
 * Builds a fixed-size About dialog: a painted gradient picture with a flat licence button on it,
 * and a coloured footer holding two labels and the OK button. The labels are filled in FormShow on
 * every show, so the version line and system text are read afresh each time rather than once at
 * construction. The version line joins the running executable's file version with its
 * last-modified date, and the system line comes from uname. WindowsVersionText and its two helpers
 * turn a TOSVersion into a Windows name followed by bracketed version numbers.
 */
#include "workstation/About.h"

#include "controls/ShortDate.h"
#include "workstation/DisplayCommon.h"

#include "platform/FileVersion.h"
#include "platform/ProcessInfo.h"

#include <sys/utsname.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr TColor FooterColour = 8404992;         // dark blue
constexpr std::int32_t WindowsMeKernel = 262234; // kernel32.dll 4.90

QString number(std::uint32_t Value) {
    return QString::number(Value);
}

// The Windows 95 family's name from its minor version.
QString windows95Name(const TOSVersion& V) {
    // Trimmed here so that a padded letter such as "B " still matches; the bracketed text in
    // WindowsVersionText uses the untrimmed value.
    const QString service = QString::fromStdString(V.ServiceText).trimmed();
    // Minor below 10 names 95, minors 10 to 89 name 98, exactly 90 names ME, and anything higher
    // is Unknown. For example, Minor 10 with service "A" gives "Windows 98SE".
    if (V.Minor < 10)
        return service == u"B" ? QStringLiteral("Windows 95 OSR2") : QStringLiteral("Windows 95");
    if (V.Minor < 90) {
        // The kernel check comes before the service letter, so the ME kernel in the 98 range names
        // ME whatever the service text says.
        if (V.Kernel32VersionMS == WindowsMeKernel)
            return QStringLiteral("Windows ME");
        return service == u"A" ? QStringLiteral("Windows 98SE") : QStringLiteral("Windows 98");
    }
    if (V.Minor == 90)
        return QStringLiteral("Windows ME");
    return QStringLiteral("Unknown");
}

QString windowsNTName(const TOSVersion& V) {
    switch (V.Major) {
    case 3:
        return QStringLiteral("Windows NT3");
    case 4:
        return QStringLiteral("Windows NT4");
    case 5:
        // Only minors 0 and 1 have their own names; other major-5 minors fall back to "Windows
        // NT5", and majors outside 3 to 5 give "Unknown".
        if (V.Minor == 0)
            return QStringLiteral("Windows 2000");
        if (V.Minor == 1)
            return QStringLiteral("Windows XP");
        return QStringLiteral("Windows NT5");
    default:
        return QStringLiteral("Unknown");
    }
}

// The About picture: painted, so it is sharp at any scale.
class TAboutPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The gradient runs from top to bottom and is taken from the current height, so it
        // stretches with the widget.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, ToQColor(DisplayColours.NavigatorColour));
        gradient.setColorAt(1, ToQColor(FooterColour));
        painter.fillRect(rect(), gradient);
        painter.setPen(Qt::white);
        painter.setFont(ArialPixels(34, true, true));
        // Trimming 120 off the bottom puts the title's centre 60 above the widget's centre. The
        // subtitle's rectangle, trimmed 60 at both ends, stays centred. In the 400-high picture
        // this puts the title's centre at y 140 and the subtitle's at y 200.
        painter.drawText(rect().adjusted(0, 0, 0, -120), Qt::AlignCenter,
                         QStringLiteral("Tax Orvex 2004 CU"));
        painter.setFont(ArialPixels(16, false, true));
        painter.drawText(rect().adjusted(0, 60, 0, -60), Qt::AlignCenter, tr("Client Update Form"));
    }
};

} // namespace

TfmAbout::TfmAbout(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("About TaxOrvex 2004 CU Form"));
    // The height is the 400 of the picture plus the 52 of the footer, which starts at y 400.
    setFixedSize(525, 452);

    auto* pnlPicture = new TAboutPicture(this);
    pnlPicture->setObjectName(QStringLiteral("pnlPicture"));
    pnlPicture->setGeometry(0, 0, 525, 400);

    // Its parent is the picture, so it is drawn over the gradient; at y 360 and 35 high it ends at
    // 395, inside the picture's 400.
    btnLicence = new QPushButton(
        QStringLiteral("Click here for Tax Orvex\nEnd User Licence Agreement"), pnlPicture);
    btnLicence->setObjectName(QStringLiteral("btnLicence"));
    btnLicence->setGeometry(5, 360, 160, 35);
    btnLicence->setFont(ArialPoints(8));
    // It lies on the picture: flat, so the picture shows round its text, which is in the window
    // colour (as the footer's), not the style's button-text colour.
    btnLicence->setFlat(true);
    QPalette licence = btnLicence->palette();
    licence.setColor(QPalette::ButtonText, licence.color(QPalette::Base));
    btnLicence->setPalette(licence);

    auto* pnlFooter = new QWidget(this);
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setGeometry(0, 400, 525, 52);
    // Without auto-fill the footer's Window colour would not be painted behind its children.
    pnlFooter->setAutoFillBackground(true);
    QPalette footer = pnlFooter->palette();
    footer.setColor(QPalette::Window, ToQColor(FooterColour));
    footer.setColor(QPalette::WindowText, footer.color(QPalette::Base));
    pnlFooter->setPalette(footer);

    lblVersion = new QLabel(pnlFooter);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(5, 4, 431, 16);
    lblVersion->setFont(ArialPoints(9));
    lblWinVersion = new QLabel(pnlFooter);
    lblWinVersion->setObjectName(QStringLiteral("lblWinVersion"));
    lblWinVersion->setGeometry(5, 35, 431, 16);

    btnOK = new QPushButton(QStringLiteral("OK"), pnlFooter);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(441, 14, 75, 25);
    // As the default button, it is pressed by Enter anywhere in the dialog.
    btnOK->setDefault(true);

    connect(btnLicence, &QPushButton::clicked, this, &TfmAbout::btnLicenceClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // This makes Tab go from OK to the licence button.
    setTabOrder(btnOK, btnLicence);
}

void TfmAbout::showEvent(QShowEvent* Event) {
    // The labels are filled before the base class handles the show, so they are already set when
    // the dialog first appears.
    FormShow();
    QDialog::showEvent(Event);
}

void TfmAbout::FormShow() {
    lblVersion->setText(VersionLine(QString::fromStdString(CurrentExecutablePath())));
    lblWinVersion->setText(SystemVersionText());
}

QString TfmAbout::VersionLine(const QString& Executable) {
    const QString version = QString::fromStdString(FileVersionText(Executable.toStdString()));
    const QDate date = QFileInfo(Executable).lastModified().date();
    return QStringLiteral("Version ") + version + QStringLiteral("  ") + ShortDateText(date);
}

QString TfmAbout::WindowsVersionText(const TOSVersion& V) {
    const QString service = QString::fromStdString(V.ServiceText);
    switch (V.Platform) {
    case TOSVersion::Win32s:
        return QStringLiteral("Win32s (%1.%2)").arg(number(V.Major), number(V.Minor));
    case TOSVersion::Windows:
        return windows95Name(V) +
               QStringLiteral(" (%1.%2.%3 SP %4)")
                   .arg(number(V.Major), number(V.Minor), number(V.Build & 0xFFFF), service);
    case TOSVersion::WindowsNT:
        return windowsNTName(V) +
               QStringLiteral("(%1.%2.%3 SP %4)")
                   .arg(number(V.Major), number(V.Minor), number(V.Build), service);
    default:
        return QStringLiteral("Unknown");
    }
}

QString TfmAbout::SystemVersionText() {
    utsname name{};
    // If uname fails, no partial fields are shown.
    if (::uname(&name) != 0)
        return QStringLiteral("Unknown");
    return QStringLiteral("%1 %2 (%3, %4)")
        .arg(QString::fromLocal8Bit(name.sysname), QString::fromLocal8Bit(name.release),
             QString::fromLocal8Bit(name.version), QString::fromLocal8Bit(name.machine));
}

void TfmAbout::btnLicenceClick() {
    // The wait cursor covers only the openUrl call, and the result of openUrl is ignored.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A missing document is not reported: the desktop says what it can.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/taxlicence.rtf")));
    QGuiApplication::restoreOverrideCursor();
}

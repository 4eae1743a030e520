/*
 * Tests the About box: its version line and its system line for the running program, the version
 * line for a file with no version stamp, and the licence button. It also checks that the button's
 * text is drawn in the palette's window colour and not its button-text colour.
 * `TfmAbout::WindowsVersionText` is checked by table, one row per combination of platform, version
 * numbers, build, service text and kernel value, each with its expected text. The licence test
 * registers `openUrl` as the handler for file URLs, so clicking the button records the URL in
 * `FOpened` and opens nothing.
 */
#include "workstation/About.h"
#include "controls/ShortDate.h"

#include "platform/ProcessInfo.h"
#include "tests/support/TempDir.h"

#include <sys/utsname.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

// The About box's two lines and its licence button; the Windows version line by table.

class TestAbout : public QObject {
    Q_OBJECT

public slots:
    // Registered in `licenceOpensDocumentBesideProgram` as the handler for file URLs, so each URL
    // the About box asks to open is recorded here and nothing is launched.
    void openUrl(const QUrl& Url) { FOpened << Url; }

private slots:
    void windowsVersionText_data();
    void windowsVersionText();
    void linesOfTheRunningProgram();
    void versionLineWithoutStamp();
    void licenceOpensDocumentBesideProgram();
    void licenceTextInWindowColour();

private:
    // The URLs `openUrl` received, in order; the licence test expects exactly one.
    QList<QUrl> FOpened;
};

// Windows rows expect a space before the parenthesis ("Windows 95 (") and NT rows expect none
// ("Windows NT4("); the other-platform row expects the bare word "Unknown" with no numbers.
void TestAbout::windowsVersionText_data() {
    QTest::addColumn<int>("platform");
    QTest::addColumn<uint>("major");
    QTest::addColumn<uint>("minor");
    QTest::addColumn<uint>("build");
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("kernel");
    QTest::addColumn<QString>("text");

    // Short names so each row fits on one line.
    const int s = TOSVersion::Win32s, w = TOSVersion::Windows, nt = TOSVersion::WindowsNT;
    QTest::newRow("Win32s") << s << 3u << 11u << 0u << "x" << -1 << "Win32s (3.11)";
    // Only the low 16 bits of the build are shown for this family: 0x040003B6 has low bits 0x03B6,
    // which is 950.
    QTest::newRow("95") << w << 4u << 0u << 0x040003B6u << " " << -1 << "Windows 95 (4.0.950 SP  )";
    // The row name says the service text is trimmed, and " B " gives OSR2, yet the shown service
    // text keeps its blanks.
    QTest::newRow("95 OSR2, service trimmed")
        << w << 4u << 0u << 1111u << " B " << -1 << "Windows 95 OSR2 (4.0.1111 SP  B )";
    // 0x040A08AE keeps 0x08AE, which is 2222; the kernel value 0x0004000A holds 4 in its high word
    // and 10 in its low word.
    QTest::newRow("98SE, build low 16 bits")
        << w << 4u << 10u << 0x040A08AEu << "A" << 0x0004000A << "Windows 98SE (4.10.2222 SP A)";
    QTest::newRow("98") << w << 4u << 10u << 1998u << "" << -1 << "Windows 98 (4.10.1998 SP )";
    // 262234 is 0x0004005A, so the kernel version is 4.90, and the row expects ME even though
    // Minor is 10.
    QTest::newRow("ME by kernel32 at minor 10")
        << w << 4u << 10u << 3000u << "A" << 262234 << "Windows ME (4.10.3000 SP A)";
    QTest::newRow("ME at minor 90")
        << w << 4u << 90u << 3000u << "" << -1 << "Windows ME (4.90.3000 SP )";
    QTest::newRow("95 family above 90")
        << w << 4u << 91u << 1u << "" << -1 << "Unknown (4.91.1 SP )";
    QTest::newRow("NT3") << nt << 3u << 51u << 1057u << "Service Pack 5" << -1
                         << "Windows NT3(3.51.1057 SP Service Pack 5)";
    QTest::newRow("NT4") << nt << 4u << 0u << 1381u << "Service Pack 6" << -1
                         << "Windows NT4(4.0.1381 SP Service Pack 6)";
    QTest::newRow("2000") << nt << 5u << 0u << 2195u << "" << -1 << "Windows 2000(5.0.2195 SP )";
    // For NT the whole build is shown: 0x00012600 is 65536 + 9728, which is 75264.
    QTest::newRow("XP, full build") << nt << 5u << 1u << 0x00012600u << "Service Pack 2" << -1
                                    << "Windows XP(5.1.75264 SP Service Pack 2)";
    QTest::newRow("NT5 other minor")
        << nt << 5u << 2u << 3790u << "" << -1 << "Windows NT5(5.2.3790 SP )";
    QTest::newRow("NT other major")
        << nt << 6u << 0u << 6000u << "" << -1 << "Unknown(6.0.6000 SP )";
    QTest::newRow("other platform")
        << int(TOSVersion::Other) << 5u << 1u << 1u << "x" << -1 << "Unknown";
}

// Each row fills a `TOSVersion` field by field and compares `WindowsVersionText` with the row's
// "text" column.
void TestAbout::windowsVersionText() {
    QFETCH(int, platform);
    QFETCH(uint, major);
    QFETCH(uint, minor);
    QFETCH(uint, build);
    QFETCH(QString, service);
    QFETCH(int, kernel);
    TOSVersion version;
    version.Platform = TOSVersion::TPlatform(platform);
    version.Major = major;
    version.Minor = minor;
    version.Build = build;
    version.ServiceText = service.toStdString();
    version.Kernel32VersionMS = kernel;
    QTEST(TfmAbout::WindowsVersionText(version), "text");
}

// Shows a real About box for this test executable: the version stamp, then the short date of the
// executable file's last modification.
void TestAbout::linesOfTheRunningProgram() {
    TfmAbout about;
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("About TaxOrvex 2004 CU Form"));
    const QString exe = QString::fromStdString(CurrentExecutablePath());
    const QString date = ShortDateText(QFileInfo(exe).lastModified().date());
    // This test program is stamped 4.2.0.7 by its build.
    QCOMPARE(about.lblVersion->text(), QStringLiteral("Version 4.2.0.7  ") + date);
    // The system line is expected to start with the kernel's name, a space and its release, and to
    // mention the machine type, as `uname` reports them.
    utsname name{};
    QCOMPARE(::uname(&name), 0);
    const QString system = about.lblWinVersion->text();
    QVERIFY2(system.startsWith(QString::fromLocal8Bit(name.sysname) + u' ' +
                               QString::fromLocal8Bit(name.release)),
             qPrintable(system));
    QVERIFY(system.contains(QString::fromLocal8Bit(name.machine)));
}

// A plain file with no version stamp still yields the word, the separating blanks and the file's
// date, with an empty version between them.
void TestAbout::versionLineWithoutStamp() {
    TempDir dir;
    const std::string file = dir.path("plain");
    TempDir::writeBytes(file, "not an executable");
    const QString path = QString::fromStdString(file);
    QCOMPARE(TfmAbout::VersionLine(path),
             QStringLiteral("Version   ") + ShortDateText(QFileInfo(path).lastModified().date()));
}

void TestAbout::licenceOpensDocumentBesideProgram() {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    TfmAbout about;
    about.show();
    QTest::mouseClick(about.btnLicence, Qt::LeftButton);
    // The handler is removed before the checks, because a failing `QCOMPARE` returns at once and
    // would otherwise leave it registered for the tests that follow.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(FOpened.size(), 1);
    // The licence is expected as `taxlicence.rtf` in the directory of the running program.
    QCOMPARE(FOpened.first().toLocalFile(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/taxlicence.rtf"));
}

namespace {

// Pixels clearly more blue than red, and the other way round: the anti-aliased ink of blue or of
// red text on a grey button.
std::pair<int, int> blueAndRedInk(const QImage& Image) {
    // Counts are of pixels, not of glyphs; the limit of 40 skips greys and other pixels whose red
    // and blue are close.
    int blue = 0;
    int red = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QColor c = Image.pixelColor(x, y);
            // The comparison adds 1 or 0. For the test's window colour, 0xA0 - 0x10 = 144 > 40, so
            // fully inked pixels count as blue.
            blue += c.blue() - c.red() > 40;
            red += c.red() - c.blue() > 40;
        }
    return {blue, red};
}

} // namespace

// Expects the licence button's text colour to be the window (Base) colour. It is checked both in
// the button's palette and in the pixels actually drawn.
void TestAbout::licenceTextInWindowColour() {
    // The window colour and the button-text colour told apart, so the test sees which one the
    // label is drawn in.
    const QPalette original = QApplication::palette();
    QPalette distinct = original;
    const QColor window(0x10, 0x20, 0xA0);
    const QColor buttonText(0xD0, 0x10, 0x10);
    distinct.setColor(QPalette::Base, window);
    distinct.setColor(QPalette::ButtonText, buttonText);
    QApplication::setPalette(distinct);
    // The scope guard puts the application palette back even when a check below returns early, so
    // later tests see the original colours.
    const auto restore = qScopeGuard([&original] { QApplication::setPalette(original); });

    TfmAbout about;
    about.show();
    // Grabbing before the window is exposed may render nothing, and both counts would then be 0.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.btnLicence->palette().color(QPalette::ButtonText), window);
    const auto [blue, red] = blueAndRedInk(about.btnLicence->grab().toImage());
    // Red ink would come from the button-text colour (0xD0 - 0x10 = 192 > 40), so none may appear;
    // more than 20 blue pixels shows the text really was drawn in the window colour.
    QVERIFY2(blue > 20, qPrintable(QString::number(blue)));
    QCOMPARE(red, 0);
}

QTEST_MAIN(TestAbout)
#include "AboutTest.moc"

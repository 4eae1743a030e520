#pragma once

#include <cstdint>
#include <string>

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// What the operating system reports of itself, as the version line needs it.
struct TOSVersion {
    enum TPlatform { Win32s, Windows, WindowsNT, Other };
    TPlatform Platform = Other;
    std::uint32_t Major = 0;
    std::uint32_t Minor = 0;
    std::uint32_t Build = 0;
    std::string ServiceText;
    // File version (most-significant part) of the system library kernel32.dll; -1 when unknown.
    std::int32_t Kernel32VersionMS = -1;
};

// The About box: a picture, the program's version and file date, the operating system, and the
// licence agreement.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfmAbout(QWidget* Parent = nullptr);

    // The name of a Windows system with its version in brackets; "Unknown" for the others.
    static QString WindowsVersionText(const TOSVersion& Version);
    // The running system as uname tells it: name, release, version and machine.
    static QString SystemVersionText();
    // "Version " + the file version of Executable + two spaces + its file date.
    static QString VersionLine(const QString& Executable);

    QLabel* lblVersion;
    QLabel* lblWinVersion;
    QPushButton* btnLicence;
    QPushButton* btnOK;

public slots:
    void FormShow();
    void btnLicenceClick();

protected:
    void showEvent(QShowEvent* Event) override;
};

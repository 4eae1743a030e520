#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

// What the host tells the workstation on its command line: "RETURN=" and the client id,
// "DIR=" and the client's data folder, and "READONLY".
class TCommandLine {
public:
    QString ClientID; // as given; empty when absent
    QString DataDir;  // as given; empty when absent
    bool ReadOnly = false;

    // Reads the arguments (without the program's own name) from first to last. The prefixes and
    // "READONLY" are recognised in any case; the values keep the case they were given, since
    // folder names are case-sensitive here. A later argument of a kind replaces an earlier one.
    static TCommandLine Parse(const QStringList& Arguments);

    // The client id as the 32-bit number the host messages carry; none unless it is a whole
    // decimal number (digits only) from 0 to 4294967295.
    static std::optional<std::uint32_t> ClientNumber(const QString& ClientID);

    // The folder, a "/" unless it already ends in one, the client id and ".FRM".
    static QString FormFilePath(const QString& DataDir, const QString& ClientID);
};

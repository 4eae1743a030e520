/*
 * Reads the host's arguments into a TCommandLine, turns a client id into the 32-bit number the
 * host messages use, and joins the data folder and client id into the form file's path.
 */
#include "workstation/CommandLine.h"

#include "platform/HostContract.h"

namespace {

// The value after Prefix when Argument begins with it in any case.
QLatin1StringView latin1(std::string_view Text) {
    // QLatin1StringView does not copy, so the view is valid only while Text's storage lives.
    return QLatin1StringView(Text.data(), qsizetype(Text.size()));
}

std::optional<QString> valueAfter(const QString& Argument, QLatin1StringView Prefix) {
    if (!Argument.startsWith(Prefix, Qt::CaseInsensitive))
        return std::nullopt;
    return Argument.mid(Prefix.size());
}

} // namespace

TCommandLine TCommandLine::Parse(const QStringList& Arguments) {
    TCommandLine result;
    for (const QString& argument : Arguments) {
        // The client prefix is tried before the folder prefix, and an argument that matches
        // neither prefix nor READONLY is skipped.
        if (auto id = valueAfter(argument, latin1(HostContract::ClientArgument)))
            result.ClientID = *id;
        else if (auto dir = valueAfter(argument, latin1(HostContract::FolderArgument)))
            result.DataDir = *dir;
        else if (argument.compare(latin1(HostContract::ReadOnlyArgument), Qt::CaseInsensitive) == 0)
            result.ReadOnly = true;
    }
    return result;
}

std::optional<std::uint32_t> TCommandLine::ClientNumber(const QString& ClientID) {
    // Digits only: no sign, no blanks, nothing a path could be steered with.
    if (ClientID.isEmpty() || ClientID.size() > 10)
        return std::nullopt;
    // At most 10 digits fit easily in 64 bits: "4294967296" passes the digit check but is above
    // 0xFFFFFFFF and is rejected below.
    std::uint64_t value = 0;
    for (QChar c : ClientID) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

QString TCommandLine::FormFilePath(const QString& DataDir, const QString& ClientID) {
    QString path = DataDir;
    // "/data" and "123" give "/data/123.FRM". An empty DataDir gives "/123.FRM".
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + ClientID + QStringLiteral(".FRM");
}

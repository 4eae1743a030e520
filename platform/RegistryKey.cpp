/*
 * Holds the values of one key of a text settings file in the registry's export format, in memory.
 * Open reads the file and applies the value lines under every section whose name matches the key,
 * ignoring case; later lines override earlier ones and "=-" deletes a value. Reads and writes
 * touch only the map. Save reads the file again, puts the key's values where its first section
 * stood, drops its other sections, keeps every other line, and writes the whole file at once.
 */
#include "platform/RegistryKey.h"

#include "base/AtomicFile.h"
#include "base/Exceptions.h"
#include "base/TextUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A settings file is a few hundred bytes; anything far larger is not ours and is not read whole
// into memory.
constexpr off_t LargestSettingsFile = 16 * 1024 * 1024;
// The header is written only when the file is missing or empty.
constexpr std::string_view FileHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view DwordPrefix = "dword:";
// A 32-bit value takes at most eight hex digits; Save writes all eight, so 42 becomes "0000002a".
constexpr std::size_t DwordDigits = 8;

enum class TReadResult { Read, Missing, Failed };

// Only ENOENT counts as Missing, so that Save can create a new file but refuses to overwrite
// anything it could not read. Error is set on both failures.
TReadResult ReadSettingsFile(const std::string& Path, std::string& Text, int& Error) {
    Text.clear();
    // O_NONBLOCK: a FIFO planted at the path must not hang the reader; regular files ignore it.
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Error = errno;
        return errno == ENOENT ? TReadResult::Missing : TReadResult::Failed;
    }
    struct stat info {};
    TReadResult result = TReadResult::Read;
    if (::fstat(fd, &info) != 0) {
        Error = errno;
        result = TReadResult::Failed;
    } else if (!S_ISREG(info.st_mode) || info.st_size > LargestSettingsFile) {
        // Directories report EISDIR, regular files over the limit report EFBIG, and other kinds
        // such as FIFOs or devices report EINVAL.
        Error = S_ISDIR(info.st_mode) ? EISDIR : S_ISREG(info.st_mode) ? EFBIG : EINVAL;
        result = TReadResult::Failed;
    }
    char chunk[4096];
    while (result == TReadResult::Read) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        // The limit is checked again while reading, because the file may have grown after fstat.
        if (n < 0 || Text.size() + static_cast<std::size_t>(n) > LargestSettingsFile) {
            Error = n < 0 ? errno : EFBIG;
            result = TReadResult::Failed;
            break;
        }
        Text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

std::string_view Trim(std::string_view Text) {
    while (!Text.empty() && IsBlank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

// Only ASCII letters are folded; every other byte must match exactly.
char FoldCase(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

// The registry compares key and value names without regard to case.
bool SameName(std::string_view A, std::string_view B) {
    // ranges::equal also compares the lengths, so a name never matches a longer name with the same
    // start.
    return std::ranges::equal(A, B, [](char X, char Y) { return FoldCase(X) == FoldCase(Y); });
}

bool StartsWithNoCase(std::string_view Text, std::string_view Prefix) {
    return Text.size() >= Prefix.size() && SameName(Text.substr(0, Prefix.size()), Prefix);
}

// What a line that opens a section names: the text between the brackets, or none for a line
// that opens a section but is not well formed (so that what follows it is not taken as ours).
struct TSectionLine {
    std::optional<std::string_view> Key;
};

// Returns none for a line that opens no section. A '[' line without a closing ']' returns a
// section without a key, which ends the current key. "[]" names the empty key.
std::optional<TSectionLine> ParseSectionLine(std::string_view Line) {
    if (!Line.starts_with('['))
        return std::nullopt;
    if (Line.size() < 2 || !Line.ends_with(']'))
        return TSectionLine{};
    return TSectionLine{Line.substr(1, Line.size() - 2)};
}

// A quoted text at the start of Text, with \\ and \" inside; Text is left after the closing quote.
std::optional<std::string> ParseQuoted(std::string_view& Text) {
    if (!Text.starts_with('"'))
        return std::nullopt;
    std::string result;
    for (std::size_t i = 1; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\0')
            return std::nullopt;
        if (c == '"') {
            Text.remove_prefix(i + 1);
            return result;
        }
        if (c == '\\') {
            if (i + 1 == Text.size() || (Text[i + 1] != '\\' && Text[i + 1] != '"'))
                return std::nullopt;
            ++i;
        }
        result += Text[i];
    }
    return std::nullopt;
}

// One to eight hex digits in either case; nine or more could overflow 32 bits and are refused.
// "0000002A" gives 42.
std::optional<std::uint32_t> ParseDword(std::string_view Digits) {
    if (Digits.empty() || Digits.size() > DwordDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : Digits) {
        const char lower = FoldCase(c);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (lower >= 'a' && lower <= 'f')
            digit = lower - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

enum class TValueKind { Text, Integer, Deleted };

struct TValueLine {
    std::string Name;
    TValueKind Kind = TValueKind::Text;
    std::string Text;
    std::uint32_t Integer = 0;
};

// "NAME"="text", "NAME"=dword:0000002a or "NAME"=- (the value is removed); anything else, other
// value types included, is none.
std::optional<TValueLine> ParseValueLine(std::string_view Line) {
    // Open has already trimmed the line, so only blanks between the parts need trimming here.
    // After a quoted text only blanks may follow, and after "dword:" only the digits.
    std::optional<std::string> name = ParseQuoted(Line);
    if (!name)
        return std::nullopt;
    Line = Trim(Line);
    if (!Line.starts_with('='))
        return std::nullopt;
    Line = Trim(Line.substr(1));
    TValueLine value;
    value.Name = std::move(*name);
    if (Line.starts_with('"')) {
        std::optional<std::string> text = ParseQuoted(Line);
        if (!text || !Trim(Line).empty())
            return std::nullopt;
        value.Text = std::move(*text);
        return value;
    }
    if (StartsWithNoCase(Line, DwordPrefix)) {
        std::optional<std::uint32_t> integer = ParseDword(Line.substr(DwordPrefix.size()));
        if (!integer)
            return std::nullopt;
        value.Kind = TValueKind::Integer;
        value.Integer = *integer;
        return value;
    }
    if (Line == "-") {
        value.Kind = TValueKind::Deleted;
        return value;
    }
    return std::nullopt;
}

// Scans every entry with SameName, so "Receiver_Handle" finds a value stored as "RECEIVER_HANDLE".
template <typename TMap> auto FindName(TMap& Values, std::string_view Name) {
    return std::ranges::find_if(Values,
                                [&](const auto& entry) { return SameName(entry.first, Name); });
}

// The inverse of ParseQuoted: a"b is written as "a\"b".
std::string Quoted(std::string_view Text) {
    std::string result = "\"";
    for (char c : Text) {
        if (c == '\\' || c == '"')
            result += '\\';
        result += c;
    }
    return result + '"';
}

// Line ends and NULs cannot be written in the file's syntax; refusing them keeps the file whole.
bool Writable(std::string_view Text) {
    return Text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// HOME wins when it is set and non-empty; otherwise the password database is asked; empty when
// neither gives a folder.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

} // namespace

// TAXORVEX_REGISTRY overrides all other sources. Otherwise the file is under an absolute
// XDG_CONFIG_HOME, else under HOME/.config: with HOME=/home/u,
// /home/u/.config/TaxOrvex/registry.reg. The result is empty when no home can be found.
std::string TRegistryKey::DefaultSettingsPath() {
    if (const char* path = std::getenv("TAXORVEX_REGISTRY"); path && *path)
        return path;
    std::filesystem::path config;
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the convention asks.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (const std::string home = HomeFolder(); !home.empty())
        config = std::filesystem::path(home) / ".config";
    else
        return {};
    return (config / "TaxOrvex" / "registry.reg").string();
}

// Path and key are kept even when the file is missing, so a later Save can create it. The result
// is true only if a section for the key exists, even an empty one.
bool TRegistryKey::Open(const std::string& Path, std::string_view Key) {
    FPath = Path;
    FKey = Key;
    FValues.clear();
    std::string text;
    int error = 0;
    if (Path.empty() || ReadSettingsFile(Path, text, error) != TReadResult::Read)
        return false;
    std::string_view body = text;
    // A byte-order mark is skipped only at the very start of the file.
    if (body.starts_with(Utf8Mark))
        body.remove_prefix(Utf8Mark.size());
    bool found = false;
    bool inKey = false;
    // A settings file edited on Windows ends its lines with CR LF.
    for (std::string_view line : SplitLines(body, TLineEnd::LfOrCrLf)) {
        line = Trim(line);
        if (std::optional<TSectionLine> section = ParseSectionLine(line)) {
            // A malformed section line also ends the key. found stays true once any matching
            // section has been seen, and values of several matching sections merge in file order.
            inKey = section->Key && SameName(*section->Key, FKey);
            found = found || inKey;
            continue;
        }
        if (!inKey)
            continue;
        std::optional<TValueLine> value = ParseValueLine(line);
        if (!value)
            continue;
        // Going through the write methods makes names that differ only in case collapse onto the
        // first spelling seen.
        if (value->Kind == TValueKind::Deleted)
            DeleteValue(value->Name);
        else if (value->Kind == TValueKind::Integer)
            WriteInteger(value->Name, value->Integer);
        else
            WriteString(value->Name, value->Text);
    }
    return found;
}

// After Close the path is empty, so Save throws until Open is called again.
void TRegistryKey::Close() {
    FPath.clear();
    FKey.clear();
    FValues.clear();
}

bool TRegistryKey::ValueExists(std::string_view Name) const {
    return FindName(FValues, Name) != FValues.end();
}

std::string TRegistryKey::ReadString(std::string_view Name) const {
    auto found = FindName(FValues, Name);
    // A value stored as an integer reads as empty text, just as ReadInteger gives none for a text
    // value.
    return found == FValues.end() || found->second.IsInteger ? std::string() : found->second.Text;
}

std::optional<std::uint32_t> TRegistryKey::ReadInteger(std::string_view Name) const {
    auto found = FindName(FValues, Name);
    if (found == FValues.end() || !found->second.IsInteger)
        return std::nullopt;
    return found->second.Integer;
}

// An existing value keeps the spelling of its name, as the registry does.
void TRegistryKey::WriteString(std::string_view Name, std::string_view Value) {
    auto found = FindName(FValues, Name);
    // For example, with "Receiver_Handle" stored, WriteString("RECEIVER_HANDLE", …) overwrites it
    // and keeps "Receiver_Handle".
    TValue& value = found != FValues.end() ? found->second : FValues[std::string(Name)];
    value = TValue{false, std::string(Value), 0};
}

void TRegistryKey::WriteInteger(std::string_view Name, std::uint32_t Value) {
    auto found = FindName(FValues, Name);
    TValue& value = found != FValues.end() ? found->second : FValues[std::string(Name)];
    value = TValue{true, {}, Value};
}

void TRegistryKey::DeleteValue(std::string_view Name) {
    if (auto found = FindName(FValues, Name); found != FValues.end())
        FValues.erase(found);
}

// Every name and text is checked before the file is touched, so a value that cannot be written
// throws EInOutError and leaves the file as it was.
void TRegistryKey::Save() {
    if (FPath.empty())
        throw EInOutError("No settings file to write the key \"" + FKey + "\" to");
    if (!Writable(FKey))
        throw EInOutError("The key name \"" + FKey + "\" cannot be written to \"" + FPath + "\"");
    for (const auto& [name, value] : FValues)
        if (!Writable(name) || (!value.IsInteger && !Writable(value.Text)))
            throw EInOutError("The value \"" + name +
                              "\" holds a line break and cannot be written to \"" + FPath + "\"");

    // The file is read again so that sections changed by others since Open are kept.
    std::string text;
    int error = 0;
    // A missing file is fine and starts empty; any other read failure stops the save.
    if (ReadSettingsFile(FPath, text, error) == TReadResult::Failed)
        throw EInOutError("Cannot read file \"" + FPath + "\": " + std::strerror(error));
    // One CR LF anywhere in the file makes every line written end with CR LF.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";

    std::string section = "[" + FKey + "]" + eol;
    for (const auto& [name, value] : FValues) {
        section += Quoted(name) + "=";
        if (value.IsInteger) {
            char digits[DwordDigits + 1];
            // Eight lower-case digits, matching what ParseDword reads back; the buffer has room
            // for the terminating zero.
            std::snprintf(digits, sizeof digits, "%08x", value.Integer);
            section += std::string(DwordPrefix) + digits;
        } else {
            section += Quoted(value.Text);
        }
        section += eol;
    }

    std::string out;
    if (text.empty())
        out = std::string(FileHeader) + eol + eol;
    bool written = false;
    bool inKey = false;
    // lastBlank follows whether the last line kept was blank, so that a section appended at the
    // end is set off by exactly one blank line.
    bool lastBlank = true;
    std::string_view body = text;
    bool firstLine = true;
    for (std::string_view line : SplitLines(body, TLineEnd::LfOrCrLf)) {
        // A byte-order mark counts only at the start of the file, as Open reads it; one further
        // on is part of its line, which then opens no section.
        const bool marked = firstLine && line.starts_with(Utf8Mark);
        firstLine = false;
        // Lines are trimmed only for the section test; the line itself is copied as it stood,
        // apart from its ending.
        std::string_view parsed = Trim(marked ? line.substr(Utf8Mark.size()) : line);
        if (std::optional<TSectionLine> opened = ParseSectionLine(parsed)) {
            inKey = opened->Key && SameName(*opened->Key, FKey);
            // The key's values go where it first stood; later sections of the same key are merged.
            if (inKey) {
                // The blank line after the section keeps it apart from what follows. The old lines
                // of the key are skipped up to the next section.
                if (!written)
                    out += section + eol;
                written = true;
                lastBlank = true;
                continue;
            }
        }
        if (inKey)
            continue;
        out.append(line).append(eol);
        lastBlank = Trim(line).empty();
    }
    // A key that was not in the file is appended at its end.
    if (!written)
        out += (lastBlank ? "" : eol) + section;

    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::path(FPath).parent_path();
    // A path without a folder part writes into the working directory, and no folder is created.
    if (!folder.empty())
        std::filesystem::create_directories(folder, failed);
    if (failed)
        throw EInOutError("Cannot create folder \"" + folder.string() + "\": " + failed.message());
    WriteFileAtomically(FPath, out);
}

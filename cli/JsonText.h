#pragma once

#include <string>
#include <string_view>

// JSON strings for programs that read cuform's reports. JSON text is UTF-8, while form text is
// single-byte Windows-1252 and file names are whatever bytes the file system holds, so every
// string is converted on the way out.

// Where the bytes of a text come from, which decides how bytes from 0x80 up are read.
enum class TextSource {
    FormText, // Windows-1252, always
    FileName, // UTF-8 kept as it is; a byte that starts no UTF-8 sequence is shown as U+FFFD.
              // Guessing a code page would show "\xE9.FRM" and "\xC3\xA9.FRM" as one name.
};

// Appends Text to Out as a JSON string, quotes included: UTF-8, with quote, backslash and every
// control character escaped.
void AppendJsonString(std::string& Out, std::string_view Text, TextSource Source);

// Appends the members naming a file, without braces: "file":NAME, and when the name is not
// valid UTF-8 also "fileBytes":HEX. NAME is the name as a FileName text (UTF-8 as it is, so
// a valid name needs nothing more). HEX is every byte of the name as two lowercase hex digits
// ("\xE9.FRM" gives "e92e46524d"), so the name is recovered exactly: from fileBytes when it is
// there, else from file. Two different names never give the same pair.
void AppendJsonFileMembers(std::string& Out, std::string_view Name);

// True when Text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view Text);

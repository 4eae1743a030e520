#pragma once

#include <string>
#include <string_view>

// JSON strings for programs that read cuform's reports. JSON text is UTF-8, while form text is
// single-byte Windows-1252 and file names are whatever bytes the file system holds, so every
// string is converted on the way out.

// Where the bytes of a text come from, which decides how bytes from 0x80 up are read.
enum class TextSource {
    FormText, // Windows-1252, always
    FileName, // kept as they are when they are valid UTF-8, else read as Windows-1252: a
              // practice's folders copied from Windows may still carry single-byte names
};

// Appends Text to Out as a JSON string, quotes included: UTF-8, with quote, backslash and every
// control character escaped.
void AppendJsonString(std::string& Out, std::string_view Text, TextSource Source);

// True when Text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view Text);

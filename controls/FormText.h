#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

// Form text is single-byte Windows-1252; the edit controls convert at their edge.

std::string ToFormText(const QString& Text);
QString FromFormText(std::string_view Text);
// The byte of Char; nothing when Windows-1252 has no such character.
std::optional<unsigned char> ToFormChar(QChar Char);

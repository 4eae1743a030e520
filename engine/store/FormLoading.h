#pragma once

#include <exception>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

class TCU2004FormFileObject;

// How the command-line programs open the forms they are given, and word what went wrong.

// A file name as a line of plain output shows it: a name is bytes and may hold a line feed or a
// terminal's escape sequence, so control characters are written visibly and reversibly:
// backslash as \\, line feed \n, carriage return \r, tab \t, escape \e, any other control
// byte (0x00 to 0x1F, 0x7F, and 0x80 to 0x9F whether alone or as a UTF-8 character) as \xHH in
// lowercase hex, one per byte. Every other byte is shown as it is.
std::string ShownName(std::string_view Name);
// Text with every occurrence of Name replaced by ShownName(Name).
std::string ShowNameIn(std::string Text, std::string_view Name);

// The one-line description of an error for the user.
std::string ProblemOf(const std::exception& Error);

// Loads an existing form file. Returns the problem when it is missing or cannot be read.
std::optional<std::string> LoadFormFile(TCU2004FormFileObject& Form, const std::string& File);

// Whether a loaded file is marked as another kind of form; such a file is used all the same.
bool IsForeignForm(const TCU2004FormFileObject& Form);
constexpr std::string_view ForeignFormWarning =
    "warning: not a CU form file (identification differs)";

// Loads an existing form file. When it is missing or cannot be read, writes the line
// "PROGRAM: FILE: problem" to Err and returns false. A file that loads but is not marked as a CU
// form is loaded, with a warning line.
bool LoadExistingForm(TCU2004FormFileObject& Form, const std::string& File, std::ostream& Err,
                      std::string_view Program);

#pragma once

#include <string>
#include <vector>

// The ELS tag file that goes to the ATO: the tag lines, each followed by CR LF, as single bytes
// with no byte-order mark, in a file named after the form file with the extension ".ELS".

// The form file's path with its extension replaced by ".ELS" (added when it has none).
std::string ELSFileName(const std::string& FormFileName);

// The tag lines as one text, CR LF after every line, the last included.
std::string TagLinesText(const std::vector<std::string>& Lines);

// Writes the tag lines to ELSFileName(FormFileName), replacing an older file only when the new
// one is complete. Raises EInOutError when the file cannot be written.
void WriteELSFile(const std::string& FormFileName, const std::vector<std::string>& Lines);

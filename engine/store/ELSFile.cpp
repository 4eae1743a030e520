#include "engine/store/ELSFile.h"

#include "base/AtomicFile.h"
#include "base/TextUtils.h"

std::string ELSFileName(const std::string& FormFileName) {
    const auto dot = FormFileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot >= FileNameStart(FormFileName);
    return (hasExtension ? FormFileName.substr(0, dot) : FormFileName) + ".ELS";
}

std::string TagLinesText(const std::vector<std::string>& Lines) {
    std::size_t size = 0;
    for (const auto& line : Lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void WriteELSFile(const std::string& FormFileName, const std::vector<std::string>& Lines) {
    // Every tag line begins with "^": a file at the name that does not is no older ELS file.
    WriteGeneratedFile(ELSFileName(FormFileName), TagLinesText(Lines), {"an ELS tag file", "^"});
}

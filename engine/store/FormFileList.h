#pragma once

#include <string>
#include <string_view>
#include <vector>

// The form files a batch command works through. A folder stands for the form files in it: every
// entry whose name ends in ".FRM" in any letter case (forms copied from Windows, where case does
// not count, may come as "1234.frm"), in byte order of the names, and with Recursive those of its
// subfolders too, each subfolder's forms where its name falls. Anything else given is taken as a
// form file, so what is missing or is no form is reported when it is read.
class FormFileList {
public:
    // The files in the order of the operands. A folder that cannot be listed adds a line
    // "FOLDER: problem" to Problems (the folder as ShownName shows it) and nothing to the list.
    static std::vector<std::string> Expand(const std::vector<std::string>& Operands, bool Recursive,
                                           std::vector<std::string>& Problems);

    // Whether a name in a folder names a form file.
    static bool IsFormFileName(std::string_view Name);

    // Whether the operand is a folder (a symbolic link to one counts).
    static bool IsFolder(const std::string& Operand);

private:
    static void addFolder(const std::string& Folder, bool Recursive,
                          std::vector<std::string>& Files, std::vector<std::string>& Problems);
};

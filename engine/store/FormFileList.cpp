#include "engine/store/FormFileList.h"

#include "engine/store/FormLoading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr std::string_view FormExtension = ".frm";

struct FolderEntry {
    std::string Name;
    bool IsSubfolder; // a real folder, not a link to one: following links could loop for ever
};

bool lowerCaseEquals(std::string_view Text, std::string_view Lower) {
    return std::equal(Text.begin(), Text.end(), Lower.begin(), Lower.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

struct ClosesFolder {
    void operator()(DIR* Folder) const { ::closedir(Folder); }
};

std::string joined(const std::string& Folder, std::string_view Name) {
    std::string path = Folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += Name;
    return path;
}

// Whether an entry is a real folder. The type the folder listing gives saves a look-up per
// file, which counts in a folder of ten thousand forms; a link is never taken for a folder.
bool isRealFolder(const std::string& Folder, const dirent& Entry) {
    if (Entry.d_type != DT_UNKNOWN)
        return Entry.d_type == DT_DIR;
    struct stat st {};
    return ::lstat(joined(Folder, Entry.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entries of one folder that matter, in byte order of their names; the error number when
// it cannot be listed.
int listFolder(const std::string& Folder, bool Recursive, std::vector<FolderEntry>& Entries) {
    std::unique_ptr<DIR, ClosesFolder> folder(::opendir(Folder.c_str()));
    if (!folder)
        return errno;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder.get());
        if (!entry)
            break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const bool subfolder = isRealFolder(Folder, *entry);
        if (subfolder ? Recursive : FormFileList::IsFormFileName(name))
            Entries.push_back({std::string(name), subfolder});
    }
    if (errno != 0)
        return errno;
    std::sort(Entries.begin(), Entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
    return 0;
}

} // namespace

bool FormFileList::IsFormFileName(std::string_view Name) {
    return Name.size() > FormExtension.size() &&
           lowerCaseEquals(Name.substr(Name.size() - FormExtension.size()), FormExtension);
}

bool FormFileList::IsFolder(const std::string& Operand) {
    struct stat st {};
    return ::stat(Operand.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FormFileList::Expand(const std::vector<std::string>& Operands,
                                              bool Recursive, std::vector<std::string>& Problems) {
    std::vector<std::string> files;
    for (const std::string& operand : Operands) {
        if (IsFolder(operand))
            addFolder(operand, Recursive, files, Problems);
        else
            files.push_back(operand);
    }
    return files;
}

void FormFileList::addFolder(const std::string& Folder, bool Recursive,
                             std::vector<std::string>& Files, std::vector<std::string>& Problems) {
    std::vector<FolderEntry> entries;
    if (const int error = listFolder(Folder, Recursive, entries)) {
        Problems.push_back(ShownName(Folder) + ": cannot read the folder: " + std::strerror(error));
        return;
    }
    for (const FolderEntry& entry : entries) {
        const std::string path = joined(Folder, entry.Name);
        if (entry.IsSubfolder)
            addFolder(path, Recursive, Files, Problems);
        else
            Files.push_back(path);
    }
}

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The one folder a fuzz target writes into: made once per process under $TMPDIR, emptied
// before each input so that no input sees what an earlier one left, and removed at exit.
class FuzzTempDir {
public:
    static FuzzTempDir& instance();

    // Removes everything inside the folder.
    void clear();
    std::string path(std::string_view Name) const;
    void write(std::string_view Name, std::string_view Bytes) const;
    static std::string read(const std::string& Path);

    FuzzTempDir(const FuzzTempDir&) = delete;
    FuzzTempDir& operator=(const FuzzTempDir&) = delete;

private:
    FuzzTempDir();
    ~FuzzTempDir();

    std::filesystem::path FPath;
};

/*
 * Holds one per-process scratch folder made by mkdtemp on first use, which throws if it cannot be
 * made; clear empties it between inputs, and the folder is removed when the static object is
 * destroyed at exit.
 */
#include "fuzz/FuzzTempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

FuzzTempDir& FuzzTempDir::instance() {
    static FuzzTempDir folder;
    return folder;
}

FuzzTempDir::FuzzTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cufuzz-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so pattern then holds the created folder's name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    FPath = pattern;
}

FuzzTempDir::~FuzzTempDir() {
    std::error_code ignored;
    // The error_code overloads report failures instead of throwing, so teardown never throws.
    std::filesystem::remove_all(FPath, ignored);
}

void FuzzTempDir::clear() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(FPath, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

std::string FuzzTempDir::path(std::string_view Name) const {
    return (FPath / Name).string();
}

void FuzzTempDir::write(std::string_view Name, std::string_view Bytes) const {
    std::ofstream out(path(Name), std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write the fuzz input to " + path(Name));
}

std::string FuzzTempDir::read(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

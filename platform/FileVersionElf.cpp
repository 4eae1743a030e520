// The file version on Linux: the block that cmake/FileVersion.cmake stamps into an ELF section.

#include "platform/FileVersion.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The ELF structures are read by copying the file's bytes over them, which is only right when the
// host stores numbers the way the accepted files do.
static_assert(std::endian::native == std::endian::little,
              "the version reader expects a little-endian host");

namespace {

// The stamped block, as cmake/FileVersion.cmake writes it: little-endian 32-bit words.
constexpr std::uint32_t BlockSignature = 0xFEEF04BD;
constexpr std::size_t BlockWords = 6; // signature, structure version, file MS/LS, product MS/LS
constexpr std::size_t BlockSize = BlockWords * 4;
constexpr char SectionName[] = ".txversion"; // with its terminating zero, as in the name table

struct Version {
    std::int32_t MS;
    std::int32_t LS;
};

// An open file read at explicit offsets; every read is checked against the file's size so that
// no offset taken from a damaged file reaches beyond it.
class FileReader {
public:
    explicit FileReader(const std::string& path) : FFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        if (FFd >= 0 && ::fstat(FFd, &st) == 0 && S_ISREG(st.st_mode))
            FSize = static_cast<std::uint64_t>(st.st_size);
    }
    ~FileReader() {
        if (FFd >= 0)
            ::close(FFd);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool contains(std::uint64_t offset, std::uint64_t size) const {
        return offset <= FSize && size <= FSize - offset;
    }

    bool read(std::uint64_t offset, void* buffer, std::size_t size) const {
        if (FFd < 0 || !contains(offset, size))
            return false;
        auto* out = static_cast<char*>(buffer);
        while (size > 0) {
            ssize_t n = ::pread(FFd, out, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false; // the file shrank under us or the read failed
            out += n;
            offset += static_cast<std::uint64_t>(n);
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    template <typename T> bool read(std::uint64_t offset, T& value) const {
        return read(offset, &value, sizeof value);
    }

private:
    int FFd;
    std::uint64_t FSize = 0;
};

// The ELF structures of one file class.
struct Elf32 {
    using Ehdr = Elf32_Ehdr;
    using Shdr = Elf32_Shdr;
};
struct Elf64 {
    using Ehdr = Elf64_Ehdr;
    using Shdr = Elf64_Shdr;
};

// The section header table: where it starts, how many entries and how far apart.
struct SectionTable {
    std::uint64_t Offset;
    std::uint64_t Count;
    std::uint64_t EntrySize;
    std::uint64_t NamesIndex;
};

template <typename Elf>
std::optional<typename Elf::Shdr> readSection(const FileReader& file, const SectionTable& table,
                                              std::uint64_t index) {
    typename Elf::Shdr section{};
    if (index >= table.Count || !file.read(table.Offset + index * table.EntrySize, section))
        return std::nullopt;
    return section;
}

// Reads the table's place from the file header. With 0xFF00 sections or more, the count and the
// name table's index are kept in section 0 instead.
template <typename Elf> std::optional<SectionTable> readSectionTable(const FileReader& file) {
    typename Elf::Ehdr header{};
    if (!file.read(0, header) || header.e_shoff == 0 ||
        header.e_shentsize < sizeof(typename Elf::Shdr))
        return std::nullopt;
    SectionTable table{header.e_shoff, 1, header.e_shentsize, header.e_shstrndx};
    auto first = readSection<Elf>(file, table, 0);
    if (!first)
        return std::nullopt;
    table.Count = header.e_shnum != 0 ? header.e_shnum : first->sh_size;
    if (header.e_shstrndx == SHN_XINDEX)
        table.NamesIndex = first->sh_link;
    // The whole table must lie in the file; the division keeps the product from overflowing.
    if (table.Count > UINT64_MAX / table.EntrySize ||
        !file.contains(table.Offset, table.Count * table.EntrySize))
        return std::nullopt;
    return table;
}

// Whether the name at nameOffset of the name table is the version section's, terminating zero
// included, so that a longer name or one cut off by the table's end does not match.
template <typename Elf>
bool hasVersionName(const FileReader& file, const typename Elf::Shdr& names,
                    std::uint64_t nameOffset) {
    if (nameOffset > names.sh_size || sizeof SectionName > names.sh_size - nameOffset)
        return false;
    char name[sizeof SectionName];
    return file.read(names.sh_offset + nameOffset, name, sizeof name) &&
           std::memcmp(name, SectionName, sizeof name) == 0;
}

template <typename Elf>
std::optional<typename Elf::Shdr> findVersionSection(const FileReader& file) {
    auto table = readSectionTable<Elf>(file);
    if (!table)
        return std::nullopt;
    auto names = readSection<Elf>(file, *table, table->NamesIndex);
    if (!names || names->sh_type == SHT_NOBITS || !file.contains(names->sh_offset, names->sh_size))
        return std::nullopt;
    for (std::uint64_t i = 1; i < table->Count; ++i) {
        auto section = readSection<Elf>(file, *table, i);
        if (!section)
            return std::nullopt;
        if (hasVersionName<Elf>(file, *names, section->sh_name))
            return section;
    }
    return std::nullopt;
}

template <typename Elf> std::optional<Version> readVersion(const FileReader& file) {
    auto section = findVersionSection<Elf>(file);
    // The whole section must be in the file, not only the words read from it: a section that
    // runs past the end means the file was cut short.
    if (!section || section->sh_type == SHT_NOBITS || section->sh_size < BlockSize ||
        !file.contains(section->sh_offset, section->sh_size))
        return std::nullopt;
    std::uint32_t block[BlockWords];
    if (!file.read(section->sh_offset, block) || block[0] != BlockSignature)
        return std::nullopt;
    return Version{static_cast<std::int32_t>(block[2]), static_cast<std::int32_t>(block[3])};
}

std::optional<Version> readFileVersion(const std::string& path) {
    FileReader file(path);
    unsigned char ident[EI_NIDENT];
    if (!file.read(0, ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
        ident[EI_DATA] != ELFDATA2LSB)
        return std::nullopt;
    switch (ident[EI_CLASS]) {
    case ELFCLASS32:
        return readVersion<Elf32>(file);
    case ELFCLASS64:
        return readVersion<Elf64>(file);
    default:
        return std::nullopt;
    }
}

} // namespace

void GetFileVersionNumbers(const std::string& Path, std::int32_t& VersionMS,
                           std::int32_t& VersionLS) {
    auto version = readFileVersion(Path);
    VersionMS = version ? version->MS : -1;
    VersionLS = version ? version->LS : -1;
}

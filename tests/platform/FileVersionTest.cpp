/*
 * Checks how file version numbers are read from executables and parsed from text.
 * GetFileVersionNumbers, reached through versionOf, gives the stamp's two 32-bit words as signed
 * numbers, each holding two parts in its high and low halves, and gives -1, -1 when anything is
 * off; FileVersionText gives dotted text or an empty string. Stamped probe programs and this test
 * binary exercise real files. DamagedProgram cuts or alters a real probe, and ElfImage builds
 * small 32- and 64-bit files so that each field can be damaged alone. ParseVersionText is checked
 * on its own.
 */
#include "platform/FileVersion.h"
#include "platform/ProcessInfo.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <elf.h>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>

namespace {

using Numbers = std::pair<std::int32_t, std::int32_t>;
// The pair every unreadable file must give; 65535.65535.65535.65535 parses to the same all-ones
// words.
const Numbers Unknown{-1, -1};

Numbers versionOf(const std::string& path) {
    // Starts at zero rather than at Unknown, so a case expecting Unknown fails if the function
    // leaves its outputs untouched.
    Numbers n{0, 0};
    GetFileVersionNumbers(path, n.first, n.second);
    return n;
}

// Writes each word low byte first, four bytes per word: 0x00010004 becomes 04 00 01 00.
std::string leWords(std::initializer_list<std::uint32_t> words) {
    std::string bytes;
    for (std::uint32_t w : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(w >> shift & 0xFF);
    return bytes;
}

// The start of the block a stamp of that version writes: signature, structure version, MS, LS.
std::string blockStart(std::uint32_t ms, std::uint32_t ls) {
    return leWords({0xFEEF04BD, 0x00010000, ms, ls});
}

TEST(FileVersion, StampedProgramsReadTheirVersion) {
    const struct {
        const char* Path;
        Numbers Expected;
        const char* Text;
    } cases[] = {
        {PROBE_1419, {65540, 65545}, "1.4.1.9"},
        {PROBE_1420, {65540, 131072}, "1.4.2.0"},
        {PROBE_1500, {65541, 0}, "1.5.0.0"},
        {PROBE_UNSTAMPED, Unknown, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(versionOf(c.Path), c.Expected);
        EXPECT_EQ(FileVersionText(c.Path), c.Text);
    }
}

TEST(FileVersion, ThisUnstampedTestProgramReadsAsUnknown) {
    const std::string self = CurrentExecutablePath();
    // Guards the check, since an empty path also reads as unknown and the test could otherwise
    // pass without looking at any program.
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(versionOf(self), Unknown);
    EXPECT_EQ(FileVersionText(self), "");
}

TEST(FileVersion, WhatIsNotAnExecutableReadsAsUnknown) {
    TempDir dir;
    // The text holds a version-looking string and "magic" holds only the four identification
    // bytes, so neither a string search nor a bare magic check may count as a stamp.
    TempDir::writeBytes(dir.path("text"), "1.4.2.0 is not a stamp\n");
    TempDir::writeBytes(dir.path("empty"), "");
    TempDir::writeBytes(dir.path("magic"), "\177ELF");
    // A stamp block on its own, outside any executable, does not count either.
    TempDir::writeBytes(dir.path("bare-block"), blockStart(0x00010004, 0x00020000));
    // The list also covers a file that does not exist, a path built from an empty name, a device
    // and an empty path.
    for (const std::string& path :
         {dir.path("text"), dir.path("empty"), dir.path("magic"), dir.path("bare-block"),
          dir.path("missing"), dir.path(""), std::string("/dev/null"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(versionOf(path), Unknown);
        EXPECT_EQ(FileVersionText(path), "");
    }
}

// A copy of a real stamped program, cut or altered the way a damaged download would be.
class DamagedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        Original = TempDir::readBytes(PROBE_1420);
        ASSERT_GT(Original.size(), sizeof(Elf64_Ehdr));
        Elf64_Ehdr header;
        std::memcpy(&header, Original.data(), sizeof header);
        ASSERT_EQ(header.e_ident[EI_CLASS], ELFCLASS64);
        SectionTable = header.e_shoff;
        // find and rfind agree only when the block start occurs exactly once, so the cuts and the
        // flipped byte below hit the only block.
        Block = Original.find(blockStart(0x00010004, 0x00020000));
        ASSERT_NE(Block, std::string::npos);
        ASSERT_EQ(Original.rfind(blockStart(0x00010004, 0x00020000)), Block);
    }

    // Writes to one fixed name in the fixture's folder and reads it back; each call overwrites the
    // previous copy.
    Numbers versionOfCopy(const std::string& bytes) const {
        TempDir::writeBytes(Dir.path("copy"), bytes);
        return versionOf(Dir.path("copy"));
    }

    TempDir Dir;
    std::string Original;
    std::size_t SectionTable = 0;
    std::size_t Block = 0;
};

TEST_F(DamagedProgram, AnIntactCopyReads) {
    EXPECT_EQ(versionOfCopy(Original), Numbers(65540, 131072));
}

TEST_F(DamagedProgram, ATruncatedCopyReadsAsUnknown) {
    // Each cut is a prefix length: half the 16 identification bytes, four bytes short of the file
    // header, two section headers and five bytes into the table, one header's size short of the
    // whole file, and at and five bytes past the block's first byte.
    const std::pair<const char*, std::size_t> cuts[] = {
        {"inside the identification", EI_NIDENT / 2},
        {"inside the file header", sizeof(Elf64_Ehdr) - 4},
        {"inside the section table", SectionTable + sizeof(Elf64_Shdr) * 2 + 5},
        {"before the last section header", Original.size() - sizeof(Elf64_Shdr)},
        {"just before the block", Block},
        {"inside the block", Block + 5},
    };
    for (auto [where, length] : cuts) {
        SCOPED_TRACE(where);
        // Makes sure every cut really shortens the file, since a length at or past the end would
        // leave it whole.
        ASSERT_LT(length, Original.size());
        EXPECT_EQ(versionOfCopy(Original.substr(0, length)), Unknown);
    }
}

TEST_F(DamagedProgram, AnAlteredSignatureReadsAsUnknown) {
    std::string copy = Original;
    // Flips the lowest bit of the first signature byte and leaves all else, sections included,
    // intact.
    copy[Block] ^= 0x01;
    EXPECT_EQ(versionOfCopy(copy), Unknown);
}

// A minimal ELF file of either class built field by field, so that each field can be damaged on
// its own: the file header, a section table of the null entry, the name table and the version
// section, then the name table's text and the version block.
template <typename EhdrT, typename ShdrT, unsigned char Class> struct ElfImage {
    using Ehdr = EhdrT;
    using Shdr = ShdrT;
    using Offset = decltype(Shdr{}.sh_offset);
    // Close to the type's maximum, so adding a small size or count to it wraps round; the damage
    // cases use it for offsets and sizes that must not pass as in range.
    static constexpr Offset FarOffset = std::numeric_limits<Offset>::max() - 4;

    // Room after the last name lets a test lengthen it.
    std::string Names{"\0.shstrtab\0.txversion\0\0\0\0", 26};
    // 32 bytes: the 16-byte block start, then MS and LS again and two zero words.
    std::string Block;
    Ehdr Header{};
    Shdr Sections[3]{};

    // Names holds a NUL, ".shstrtab" at offset 1, a NUL, ".txversion" at offset 11, its NUL at 21
    // and four spare NULs, 26 bytes in all; sections 1 and 2 refer to those offsets.
    ElfImage(std::uint32_t ms, std::uint32_t ls)
        : Block(blockStart(ms, ls) + leWords({ms, ls, 0, 0})) {
        std::memcpy(Header.e_ident, ELFMAG, SELFMAG);
        Header.e_ident[EI_CLASS] = Class;
        Header.e_ident[EI_DATA] = ELFDATA2LSB;
        Header.e_ident[EI_VERSION] = EV_CURRENT;
        Header.e_type = ET_EXEC;
        Header.e_version = EV_CURRENT;
        Header.e_ehsize = sizeof(Ehdr);
        Header.e_shoff = sizeof(Ehdr);
        Header.e_shentsize = sizeof(Shdr);
        Header.e_shnum = 3;
        Header.e_shstrndx = 1;
        // Layout is header, three section headers, names, then block, so the block section ends
        // exactly at the file's end.
        const Offset names = sizeof(Ehdr) + sizeof Sections;
        Sections[1] = section(1, SHT_STRTAB, names, Names.size());
        Sections[2] = section(11, SHT_PROGBITS, names + Names.size(), Block.size());
    }

    static Shdr section(std::uint32_t name, std::uint32_t type, Offset offset, Offset size) {
        Shdr s{};
        s.sh_name = name;
        s.sh_type = type;
        s.sh_offset = offset;
        s.sh_size = size;
        return s;
    }

    // Copies the header and section structs byte for byte, then appends names and block in the
    // order the constructor's offsets expect.
    std::string bytes() const {
        std::string out(reinterpret_cast<const char*>(&Header), sizeof Header);
        out.append(reinterpret_cast<const char*>(Sections), sizeof Sections);
        return out + Names + Block;
    }
};

using Elf32Image = ElfImage<Elf32_Ehdr, Elf32_Shdr, ELFCLASS32>;
using Elf64Image = ElfImage<Elf64_Ehdr, Elf64_Shdr, ELFCLASS64>;

template <typename Image> class ElfFile : public ::testing::Test {
protected:
    Numbers versionOfImage(const Image& image) const {
        TempDir::writeBytes(Dir.path("image"), image.bytes());
        return versionOf(Dir.path("image"));
    }

    TempDir Dir;
};

using ElfClasses = ::testing::Types<Elf32Image, Elf64Image>;
TYPED_TEST_SUITE(ElfFile, ElfClasses);

TYPED_TEST(ElfFile, ReadsTheStampedVersion) {
    // 65535.65534.0.40000: a first number with the top bit set still reads back part by part.
    TypeParam image(0xFFFFFFFE, 40000);
    // 0xFFFFFFFE as a signed 32-bit number is -2; its halves 0xFFFF and 0xFFFE give 65535.65534,
    // and LS 40000 gives 0.40000.
    EXPECT_EQ(this->versionOfImage(image), Numbers(-2, 40000));
    EXPECT_EQ(FileVersionText(this->Dir.path("image")), "65535.65534.0.40000");
}

TYPED_TEST(ElfFile, ReadsATableWithExtendedSectionNumbering) {
    // Files with very many sections keep the count and the name table's index in section 0.
    TypeParam image(0x00010004, 0x00020000);
    // With e_shnum 0 the count comes from section 0's sh_size, and with e_shstrndx SHN_XINDEX the
    // name table's index comes from its sh_link, as the ELF standard lays out.
    image.Header.e_shnum = 0;
    image.Header.e_shstrndx = SHN_XINDEX;
    image.Sections[0].sh_size = 3;
    image.Sections[0].sh_link = 1;
    EXPECT_EQ(this->versionOfImage(image), Numbers(65540, 131072));
}

TYPED_TEST(ElfFile, EveryTruncationReadsAsUnknown) {
    const std::string whole = TypeParam(0x00010004, 0x00020000).bytes();
    // Tries every length from 0 to one byte short; because the block ends the file, each cut
    // leaves some header, table, name or block incomplete.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        TempDir::writeBytes(this->Dir.path("cut"), whole.substr(0, length));
        ASSERT_EQ(versionOf(this->Dir.path("cut")), Unknown) << "cut at " << length;
    }
}

TYPED_TEST(ElfFile, DamagedFieldsReadAsUnknown) {
    using Image = TypeParam;
    constexpr auto Far = Image::FarOffset;
    const std::pair<const char*, std::function<void(Image&)>> damages[] = {
        {"bad magic",
         [](Image& i) {
             i.Header.e_ident[EI_MAG1] = 'X';
         }},
        {"big-endian",
         [](Image& i) {
             i.Header.e_ident[EI_DATA] = ELFDATA2MSB;
         }},
        {"unknown class",
         [](Image& i) {
             i.Header.e_ident[EI_CLASS] = ELFCLASSNONE;
         }},
        {"no section table",
         [](Image& i) {
             i.Header.e_shoff = 0;
         }},
        {"table past the end",
         [](Image& i) {
             // The table would start exactly at the end of the file.
             i.Header.e_shoff = i.bytes().size();
         }},
        {"table offset wrapping round",
         [](Image& i) {
             i.Header.e_shoff = Far;
         }},
        {"more sections than the file holds",
         [](Image& i) {
             // 0xFEFF is below SHN_LORESERVE, so it is read as a plain count, far more headers
             // than the file holds.
             i.Header.e_shnum = 0xFEFF;
         }},
        {"extended count too large",
         [](Image& i) {
             i.Header.e_shnum = 0;
             i.Sections[0].sh_size = Far;
         }},
        {"entries shorter than a header",
         [](Image& i) {
             i.Header.e_shentsize -= 1;
         }},
        {"name table index out of range",
         [](Image& i) {
             i.Header.e_shstrndx = 3;
         }},
        {"name table past the end",
         [](Image& i) {
             i.Sections[1].sh_offset = Far;
         }},
        {"name table longer than the file",
         [](Image& i) {
             i.Sections[1].sh_size = Far;
         }},
        {"name table without data",
         [](Image& i) {
             i.Sections[1].sh_type = SHT_NOBITS;
         }},
        {"name offset past the table",
         [](Image& i) {
             // Near the top of the 32-bit range, so no offset this large can stay inside the
             // 26-byte table.
             i.Sections[2].sh_name = 0xFFFFFFF0;
         }},
        {"name cut by the table's end",
         [](Image& i) {
             // Ends the table at offset 21, before the NUL that ends ".txversion", so that name
             // has no end inside the table.
             i.Sections[1].sh_size = 21;
         }},
        {"a longer name",
         [](Image& i) {
             // Overwrites that NUL to make ".txversions"; the prefix still matches, so the whole
             // name must match.
             i.Names[21] = 's';
         }},
        {"another name",
         [](Image& i) {
             // Offset 13 is the 'x' of ".txversion"; the upper-case 'X' is expected not to match.
             i.Names[13] = 'X';
         }},
        {"block section too short",
         [](Image& i) {
             // 23 bytes are fewer than the 32 the block holds.
             i.Sections[2].sh_size = 23;
         }},
        {"block section longer than the file",
         [](Image& i) {
             // The block is last in the file, so one more byte reaches past the end.
             i.Sections[2].sh_size += 1;
         }},
        {"block past the end",
         [](Image& i) {
             i.Sections[2].sh_offset = Far;
         }},
        {"block section without data",
         [](Image& i) {
             i.Sections[2].sh_type = SHT_NOBITS;
         }},
        {"wrong signature",
         [](Image& i) {
             // Byte 3 is the highest byte of the first little-endian word, the signature.
             i.Block[3] = 0x00;
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // A fresh image per case, so each damage is tested alone.
        Image image(0x00010004, 0x00020000);
        damage(image);
        EXPECT_EQ(this->versionOfImage(image), Unknown);
    }
}

TEST(ParseVersionText, ReadsFourNumbersAndNothingElse) {
    // Parts may be split by '.' or ',' and may have leading zeros; there must be exactly four,
    // each 0 to 65535, with no sign, space or other character. 32768.1 gives 0x80000001, which as
    // a signed number is INT32_MIN + 1.
    const std::pair<const char*, Numbers> cases[] = {
        {"1.4.2.0", {65540, 131072}},
        {"1,4,2,0", {65540, 131072}},
        {"1,4.2,0", {65540, 131072}},
        {"01.004.2.00", {65540, 131072}},
        {"0.0.0.0", {0, 0}},
        {"1.5.0.0", {65541, 0}},
        {"32768.1.0.65535", {INT32_MIN + 1, 65535}},
        // The highest version has the same numbers as an unknown one.
        {"65535.65535.65535.65535", Unknown},
        {"1.4.2", Unknown},
        {"1.4.2.0.1", Unknown},
        {"1.4.x.0", Unknown},
        {"1.4.2x.0", Unknown},
        {"65536.0.0.0", Unknown},
        {"1.4.2.99999999999999999999", Unknown},
        {"", Unknown},
        {"...", Unknown},
        {"1..2.0", Unknown},
        {"1.4.2.", Unknown},
        {" 1.4.2.0", Unknown},
        {"1.4.2.0 ", Unknown},
        {"+1.4.2.0", Unknown},
        {"-1.4.2.0", Unknown},
    };
    for (auto [text, expected] : cases) {
        SCOPED_TRACE(text);
        // As in versionOf, a zero start shows that Unknown was written and not merely left.
        Numbers n{0, 0};
        ParseVersionText(text, n.first, n.second);
        EXPECT_EQ(n, expected);
    }
}

} // namespace

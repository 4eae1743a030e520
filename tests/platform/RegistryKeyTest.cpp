/*
 * Checks TRegistryKey, which reads one key's section from a text file in the registry export
 * format and rewrites it. Open(path) reads the section named by OurSection, or another one given
 * as a second argument; reads are typed and ignore case in value names. Writes and deletes change
 * only memory until Save, which keeps the rest of the file and its line ends, and Close forgets
 * values and path. FileCases drives a parameterised test over file contents, and SettingsPath
 * checks how the default file is chosen from the environment.
 */
#include "platform/RegistryKey.h"
#include "base/Exceptions.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr const char* Header = "Windows Registry Editor Version 5.00\n\n";
constexpr const char* OurSection = "[HKEY_CURRENT_USER\\Software\\TaxOrvex]\n";

// What one value of the key reads as: a string, a dword, or nothing at all.
struct TExpected {
    // Text is set for a string value and Integer for a dword; with both empty the value must not
    // exist.
    std::optional<std::string> Text;
    std::optional<std::uint32_t> Integer;
};

// One file case: Label names the test instance, Content is written as the file, Opens is what Open
// must return and Name is the value looked up.
struct TFileCase {
    const char* Label;
    std::string Content;
    bool Opens;
    const char* Name;
    TExpected Value;
};

// Prepends the format's header line and our key's section line to the given value lines.
std::string Ours(const std::string& Lines) {
    return Header + std::string(OurSection) + Lines;
}

// In these cases Open fails only when our key's section is absent, even if it has no values or a
// value line comes before it. Each line that breaks the format is dropped alone, and a broken
// section line ends our section, so values after it are not ours.
const TFileCase FileCases[] = {
    {"EmptyFile", "", false, "RECEIVER_HANDLE", {}},
    {"OtherSectionOnly",
     std::string(Header) + "[HKEY_CURRENT_USER\\Software\\Other]\n\"RECEIVER_HANDLE\"=dword:1\n",
     false,
     "RECEIVER_HANDLE",
     {}},
    {"SectionWithoutValue", Ours("\"OTHER\"=\"x\"\n"), true, "RECEIVER_HANDLE", {}},
    {"PlainString",
     Ours("\"REGISTER_MESSAGE_NAME_1\"=\"HostMessages\"\n"),
     true,
     "REGISTER_MESSAGE_NAME_1",
     {"HostMessages", {}}},
    {"EmptyString",
     Ours("\"REGISTER_MESSAGE_NAME_1\"=\"\"\n"),
     true,
     "REGISTER_MESSAGE_NAME_1",
     {"", {}}},
    {"StringEscapes",
     Ours(R"("N"="C:\\data\\ \"quoted\" = ; [x]")"
          "\n"),
     true,
     "N",
     {R"(C:\data\ "quoted" = ; [x])", {}}},
    {"NameWithEscapes",
     Ours(R"("a \"b\" \\c"=dword:00000007)"
          "\n"),
     true,
     R"(a "b" \c)",
     {{}, 7}},
    {"Dword", Ours("\"RECEIVER_HANDLE\"=dword:0000002a\n"), true, "RECEIVER_HANDLE", {{}, 42}},
    {"DwordLargestAndUpperCase",
     Ours("\"RECEIVER_HANDLE\"=DWORD:FFFFFFFF\n"),
     true,
     "RECEIVER_HANDLE",
     {{}, 0xFFFFFFFFu}},
    {"DwordShortForm",
     Ours("\"RECEIVER_HANDLE\" = dword:2a  \n"),
     true,
     "RECEIVER_HANDLE",
     {{}, 42}},
    {"KeyNameInOtherCase",
     std::string(Header) + "[hkey_current_user\\SOFTWARE\\taxorvex]\n\"N\"=\"v\"\n",
     true,
     "N",
     {"v", {}}},
    {"ValueNameInOtherCase",
     Ours("\"Receiver_Handle\"=dword:00000005\n"),
     true,
     "RECEIVER_HANDLE",
     {{}, 5}},
    {"CrLfLineEnds",
     "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TaxOrvex]\r\n"
     "\"N\"=\"v\"\r\n\"H\"=dword:00000003\r\n",
     true,
     "N",
     {"v", {}}},
    {"NoHeaderNoFinalLineEnd", std::string(OurSection) + "\"N\"=\"v\"", true, "N", {"v", {}}},
    {"Utf8MarkBeforeSection",
     "\xEF\xBB\xBF" + std::string(OurSection) + "\"N\"=\"v\"\n",
     true,
     "N",
     {"v", {}}},
    {"CommentsBlankLinesAndIndent",
     Ours("; a comment\n\n   \n\t\"N\"=\"v\"\n;\"N\"=\"no\"\n"),
     true,
     "N",
     {"v", {}}},
    {"LaterValueWins", Ours("\"N\"=\"first\"\n\"n\"=dword:00000009\n"), true, "N", {{}, 9}},
    {"ValueRemovedByMinus", Ours("\"N\"=\"v\"\n\"N\"=-\n"), true, "N", {}},
    {"SecondSectionOfTheKeyMerged",
     Ours("\"A\"=\"1\"\n[Other]\n\"N\"=\"no\"\n") + OurSection + "\"N\"=\"yes\"\n",
     true,
     "N",
     {"yes", {}}},
    {"BrokenSectionLineEndsOurs",
     Ours("\"A\"=\"1\"\n[HKEY_CURRENT_USER\\Other\n\"N\"=\"v\"\n"),
     true,
     "N",
     {}},
    {"ValueBeforeAnySection", "\"N\"=\"v\"\n" + std::string(OurSection), true, "N", {}},
    {"DwordTooLong", Ours("\"N\"=dword:000000001\n"), true, "N", {}},
    {"DwordNotHex", Ours("\"N\"=dword:0000002g\n"), true, "N", {}},
    {"DwordEmpty", Ours("\"N\"=dword:\n"), true, "N", {}},
    {"OtherValueType", Ours("\"N\"=hex:01,02\n"), true, "N", {}},
    {"UnterminatedString", Ours("\"N\"=\"v\n"), true, "N", {}},
    {"UnknownEscape",
     Ours(R"("N"="C:\data")"
          "\n"),
     true,
     "N",
     {}},
    {"TextAfterString", Ours("\"N\"=\"v\" x\n"), true, "N", {}},
    {"NoEquals", Ours("\"N\" \"v\"\n"), true, "N", {}},
    {"UnquotedName", Ours("N=\"v\"\n"), true, "N", {}},
    {"DefaultValue", Ours("@=\"v\"\n"), true, "@", {}},
    {"NulInString", Ours(std::string("\"N\"=\"a\0b\"\n", 10)), true, "N", {}},
    {"BinaryGarbage", Ours(std::string("\xff\xfe\0\"N\"\x01=\"v\"\n", 12)), true, "N", {}},
};

class RegistryFile : public ::testing::TestWithParam<TFileCase> {};

TEST_P(RegistryFile, ReadsTheValueOrNothing) {
    const TFileCase& test = GetParam();
    TempDir dir;
    const std::string path = dir.path("registry.reg");
    TempDir::writeBytes(path, test.Content);
    TRegistryKey key;
    // The reads run whatever Open returned, so after a failed Open every lookup must report
    // nothing.
    EXPECT_EQ(key.Open(path), test.Opens);
    const TExpected& expected = test.Value;
    EXPECT_EQ(key.ValueExists(test.Name), expected.Text || expected.Integer);
    // A missing or dword value reads as an empty string, which is why EmptyString needs
    // ValueExists to tell it apart.
    EXPECT_EQ(key.ReadString(test.Name), expected.Text.value_or(""));
    EXPECT_EQ(key.ReadInteger(test.Name), expected.Integer);
}

// The lambda names each instance by its Label, so a failure shows which content broke.
INSTANTIATE_TEST_SUITE_P(Contents, RegistryFile, ::testing::ValuesIn(FileCases),
                         [](const auto& info) { return std::string(info.param.Label); });

TEST(RegistryKey, ValuesBesideMalformedLinesStillRead) {
    TempDir dir;
    const std::string path = dir.path("registry.reg");
    // A bad dword for A is skipped and a later good line for A still reads; the unterminated B
    // stays absent; "dword:1" uses the short form.
    TempDir::writeBytes(path, Ours("\"A\"=dword:xyz\n\"A\"=\"ok\"\n\"B\"=\"bad\n\"C\"=dword:1\n"));
    TRegistryKey key;
    ASSERT_TRUE(key.Open(path));
    EXPECT_EQ(key.ReadString("A"), "ok");
    EXPECT_FALSE(key.ValueExists("B"));
    EXPECT_EQ(key.ReadInteger("C"), 1u);
}

TEST(RegistryKey, MissingFileOrUnreadablePathGivesNoValuesSilently) {
    TempDir dir;
    const std::string fifo = dir.path("fifo.reg"); // must not wait for a writer
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path :
         {dir.path("none/registry.reg"), dir.path(""), fifo, std::string()}) {
        TRegistryKey key;
        // Open must return at once on the FIFO; opening it for reading in the usual blocking way
        // would wait for a writer and hang the test.
        EXPECT_FALSE(key.Open(path)) << path;
        EXPECT_FALSE(key.ValueExists("RECEIVER_HANDLE"));
        EXPECT_EQ(key.ReadString("REGISTER_MESSAGE_NAME_1"), "");
        EXPECT_EQ(key.ReadInteger("RECEIVER_HANDLE"), std::nullopt);
    }
}

TEST(RegistryKey, SaveCreatesTheFolderAndTheKey) {
    TempDir dir;
    const std::string path = dir.path("config/TaxOrvex/registry.reg");
    TRegistryKey writer;
    // Open fails on a path that does not exist yet, but Save still writes there, creating the
    // missing folders on the way.
    EXPECT_FALSE(writer.Open(path));
    writer.WriteInteger("RECEIVER_HANDLE", 0x12345678);
    writer.WriteString("REGISTER_MESSAGE_NAME_1", R"(a\b "c")");
    writer.Save();

    TRegistryKey reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.ReadInteger("RECEIVER_HANDLE"), 0x12345678u);
    EXPECT_EQ(reader.ReadString("REGISTER_MESSAGE_NAME_1"), R"(a\b "c")");
    const std::string text = TempDir::readBytes(path);
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u) << text;
    // dwords are written as eight hex digits padded with zeros.
    EXPECT_NE(text.find("\"RECEIVER_HANDLE\"=dword:12345678\n"), std::string::npos) << text;
}

// Another program's sections, comments and lines we do not understand survive a save, in place,
// with the file's own line ends; our key is rewritten from what was read and changed.
TEST(RegistryKey, SaveKeepsTheRestOfTheFile) {
    TempDir dir;
    const std::string path = dir.path("registry.reg");
    // The neighbouring sections hold CRLF line ends, a backslash-continued hex value and an
    // unterminated line; Save must copy all of them unchanged.
    const std::string before = "[HKEY_CURRENT_USER\\Software\\Before]\r\n"
                               "; keep this comment\r\n"
                               "\"Bin\"=hex:01,02,\\\r\n"
                               "  03,04\r\n"
                               "\"Odd line\r\n"
                               "\r\n";
    const std::string after = "[HKEY_CURRENT_USER\\Software\\After]\r\n"
                              "\"RECEIVER_HANDLE\"=dword:00000001\r\n";
    // Our section is written in lower case here, and Open still matches it.
    TempDir::writeBytes(path, "Windows Registry Editor Version 5.00\r\n\r\n" + before +
                                  "[hkey_current_user\\software\\taxorvex]\r\n"
                                  "\"Receiver_Handle\"=dword:00000001\r\n"
                                  "\"REGISTER_MESSAGE_NAME_1\"=\"Kept\"\r\n"
                                  "\"REGISTER_MESSAGE_NAME_2\"=\"Deleted\"\r\n"
                                  "\r\n" +
                                  after);
    TRegistryKey key;
    ASSERT_TRUE(key.Open(path));
    // Name matching ignores case: the write updates Receiver_Handle, the delete removes
    // REGISTER_MESSAGE_NAME_2, and "NEW" below finds "New".
    key.WriteInteger("RECEIVER_HANDLE", 77);
    key.DeleteValue("register_message_name_2");
    key.WriteString("New", "line");
    key.Save();

    const std::string text = TempDir::readBytes(path);
    EXPECT_NE(text.find(before), std::string::npos) << text;
    EXPECT_NE(text.find(after), std::string::npos) << text;
    // Every LF must follow a CR, so the lines Save writes for our key take the file's CRLF as
    // well.
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', end + 1))
        ASSERT_TRUE(end > 0 && text[end - 1] == '\r') << "LF alone at " << end << " in " << text;
    // The value keeps the spelling its name had; there is one of it, not two.
    EXPECT_NE(text.find("\"Receiver_Handle\"=dword:0000004d\r\n"), std::string::npos) << text;
    // 77 is 0x4d, written 0000004d; no line with the upper-case spelling may appear beside the
    // kept one.
    EXPECT_EQ(text.find("\"RECEIVER_HANDLE\"=dword:0000004d"), std::string::npos) << text;

    TRegistryKey reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.ReadInteger("RECEIVER_HANDLE"), 77u);
    EXPECT_EQ(reader.ReadString("REGISTER_MESSAGE_NAME_1"), "Kept");
    EXPECT_FALSE(reader.ValueExists("REGISTER_MESSAGE_NAME_2"));
    EXPECT_EQ(reader.ReadString("NEW"), "line");
    TRegistryKey other;
    // The second argument picks another section, whose own RECEIVER_HANDLE must be untouched.
    ASSERT_TRUE(other.Open(path, "HKEY_CURRENT_USER\\Software\\After"));
    EXPECT_EQ(other.ReadInteger("RECEIVER_HANDLE"), 1u);

    // Saving what was read changes nothing.
    reader.Save();
    // A second Save of the same values reproduces the file byte for byte.
    EXPECT_EQ(TempDir::readBytes(path), text);
}

// A byte-order mark inside the file (two files joined) opens no section for Open, so the lines
// after it belong to the section before; a save must keep them there.
TEST(RegistryKey, SaveKeepsLinesAfterAByteOrderMarkInsideTheFile) {
    TempDir dir;
    const std::string path = dir.path("registry.reg");
    TempDir::writeBytes(path, "[HKEY_CURRENT_USER\\Software\\Other]\n\"A\"=\"1\"\n"
                              "\xEF\xBB\xBF[HKEY_CURRENT_USER\\Software\\TaxOrvex]\n\"B\"=\"2\"\n");
    TRegistryKey other;
    ASSERT_TRUE(other.Open(path, "HKEY_CURRENT_USER\\Software\\Other"));
    // The line after the mark counts as part of Other.
    ASSERT_EQ(other.ReadString("B"), "2");

    TRegistryKey ours;
    // Open finds no section for our key, because the only line naming it follows the mark.
    EXPECT_FALSE(ours.Open(path));
    ours.WriteString("C", "3");
    // Save adds a section of our own and must leave B where Open found it, in Other.
    ours.Save();

    ASSERT_TRUE(other.Open(path, "HKEY_CURRENT_USER\\Software\\Other"));
    EXPECT_EQ(other.ReadString("A"), "1");
    EXPECT_EQ(other.ReadString("B"), "2");
    ASSERT_TRUE(ours.Open(path));
    EXPECT_EQ(ours.ReadString("C"), "3");
    EXPECT_FALSE(ours.ValueExists("B"));
}

// A save takes what others wrote into their sections since our key was opened.
TEST(RegistryKey, SaveKeepsSectionsWrittenAfterOpen) {
    TempDir dir;
    const std::string path = dir.path("registry.reg");
    TRegistryKey ours;
    // The file does not exist yet when either key opens it.
    ours.Open(path);
    TRegistryKey theirs;
    theirs.Open(path, "HKEY_CURRENT_USER\\Software\\Theirs");
    theirs.WriteString("T", "1");
    theirs.Save();
    ours.WriteString("O", "2");
    // Our Save comes after theirs, so the Theirs section must survive even though it did not exist
    // when ours was opened.
    ours.Save();

    TRegistryKey reader;
    ASSERT_TRUE(reader.Open(path, "HKEY_CURRENT_USER\\Software\\Theirs"));
    EXPECT_EQ(reader.ReadString("T"), "1");
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.ReadString("O"), "2");
}

TEST(RegistryKey, SaveRefusesALineBreakAndLeavesTheFile) {
    TempDir dir;
    const std::string path = dir.path("registry.reg");
    const std::string content = Ours("\"N\"=\"v\"\n");
    TempDir::writeBytes(path, content);
    // One case puts an LF in a value, the other a CR in a name.
    for (auto [name, value] : {std::pair{"N", "two\nlines"}, {"a\rb", "v"}}) {
        TRegistryKey key;
        key.Open(path);
        key.WriteString(name, value);
        // Save throws EInOutError, and the file stays exactly as it was written.
        EXPECT_THROW(key.Save(), EInOutError) << name;
        EXPECT_EQ(TempDir::readBytes(path), content);
    }
}

TEST(RegistryKey, SaveWithoutAFileRaises) {
    TRegistryKey key;
    // Open("") leaves no file to save to.
    key.Open("");
    key.WriteInteger("RECEIVER_HANDLE", 1);
    EXPECT_THROW(key.Save(), EInOutError);
    TempDir dir;
    TRegistryKey closed;
    closed.Open(dir.path("registry.reg"));
    // Close also drops the path, so Save throws afterwards.
    closed.Close();
    EXPECT_THROW(closed.Save(), EInOutError);
}

TEST(RegistryKey, ValuesAreTypedAndCloseForgetsThem) {
    // Values are held in memory without any Open.
    TRegistryKey key;
    key.WriteString("S", "text");
    key.WriteInteger("I", 3);
    // Each value keeps its type: a string reads as no integer, and an integer reads as an empty
    // string.
    EXPECT_EQ(key.ReadInteger("S"), std::nullopt);
    EXPECT_EQ(key.ReadString("I"), "");
    // "s" matches "S" regardless of case, so the integer replaces the string instead of sitting
    // beside it.
    key.WriteInteger("s", 4);
    EXPECT_EQ(key.ReadInteger("S"), 4u);
    EXPECT_EQ(key.ReadString("S"), "");
    key.Close();
    EXPECT_FALSE(key.ValueExists("I"));
}

// Saves the three variables DefaultSettingsPath reads; TearDown unsets all three, then restores
// the saved ones, so values set by a test do not reach later tests.
class SettingsPath : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"TAXORVEX_REGISTRY", "XDG_CONFIG_HOME", "HOME"})
            if (const char* value = std::getenv(name))
                FSaved.emplace_back(name, value);
    }
    void TearDown() override {
        for (const char* name : {"TAXORVEX_REGISTRY", "XDG_CONFIG_HOME", "HOME"})
            ::unsetenv(name);
        for (const auto& [name, value] : FSaved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> FSaved;
};

TEST_F(SettingsPath, ChosenFromTheEnvironment) {
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
    ::setenv("TAXORVEX_REGISTRY", "/set/registry.reg", 1);
    // A non-empty TAXORVEX_REGISTRY is used as it is.
    EXPECT_EQ(TRegistryKey::DefaultSettingsPath(), "/set/registry.reg");
    ::setenv("TAXORVEX_REGISTRY", "", 1);
    // An empty one is skipped; an absolute XDG_CONFIG_HOME gets a fixed folder and file name
    // appended.
    EXPECT_EQ(TRegistryKey::DefaultSettingsPath(), "/xdg/TaxOrvex/registry.reg");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    // A relative XDG_CONFIG_HOME is ignored in favour of HOME's .config folder, as is an unset one
    // below.
    EXPECT_EQ(TRegistryKey::DefaultSettingsPath(), "/home/someone/.config/TaxOrvex/registry.reg");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(TRegistryKey::DefaultSettingsPath(), "/home/someone/.config/TaxOrvex/registry.reg");
}

} // namespace

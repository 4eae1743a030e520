#include "engine/validation/NameRules.h"

#include "base/TextUtils.h"
#include "engine/store/CUCodeTables.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

namespace {

// Words the ATO does not accept inside a name. Each carries a blank on either side and is looked
// for in the upper-cased name with one blank added on either side, so that only whole words
// count (MRS fails, SMITHSON does not).
constexpr std::string_view TitleWords[] = {" EXEC FOR ", " REP FOR ", " TRUSTEE FOR ", " MR ",
                                           " MRS ",      " MISS ",    " MS "};
constexpr std::string_view TrusteeWords[] = {" THE TRUSTEE ", " THE EXEC ", " EXEC ", " THE TTE "};
constexpr std::string_view SuffixWords[] = {" ESQ ", " II ",  " III ", " IV ",  " JNR ",
                                            " JP ",  " MHA ", " MHR ", " MLA ", " MLC ",
                                            " MP ",  " QC ",  " SNR "};
constexpr std::string_view AsAboveWords[] = {" AS ABOVE "};

// Endings of trading-as and partnership names, compared without regard to case.
constexpr std::string_view PartnershipEnds[] = {"PSHIP", "P'SHIP", "P/SHIP"};
constexpr std::string_view TradingAsEnds[] = {"T/A", "T/A P'ship", "T/A Pship", "T/A P/ship",
                                              "T/A Partnership"};

constexpr std::string_view MrTitle = "MR";
constexpr std::string_view FemaleTitles[] = {"MRS", "MISS", "MS"};

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// Text, upper-cased, equals UpperText (which is already in capitals).
bool EqualsUpper(std::string_view Text, std::string_view UpperText) {
    return Text.size() == UpperText.size() &&
           std::equal(Text.begin(), Text.end(), UpperText.begin(),
                      [](char a, char b) { return Upper(a) == b; });
}

// Upper-cased Text contains Needle (in capitals), without building the upper-cased copy.
bool ContainsUpper(std::string_view Text, std::string_view Needle) {
    auto found = std::search(Text.begin(), Text.end(), Needle.begin(), Needle.end(),
                             [](char a, char b) { return Upper(a) == b; });
    return found != Text.end();
}

bool StartsWithUpper(std::string_view Text, std::string_view Prefix) {
    return Text.size() >= Prefix.size() && EqualsUpper(Text.substr(0, Prefix.size()), Prefix);
}

// Words to look for as whole words: each carries a blank on either side. As a word can only
// begin where the text has a blank, and the letter after it rules out most words, the list
// keeps the letters its words go on with.
class WordList {
public:
    template <std::size_t N>
    consteval explicit WordList(const std::string_view (&Words)[N]) : FWords(Words) {
        for (std::string_view word : Words) {
            if (word.size() < 3 || word.front() != ' ' || word.back() != ' ')
                throw "a word list entry is a word between two blanks";
            FSecond[static_cast<unsigned char>(word[1])] = true;
        }
    }

    std::span<const std::string_view> words() const { return FWords; }
    // Some word may follow a blank that is followed by c.
    bool mayGoOnWith(char c) const { return FSecond[static_cast<unsigned char>(c)]; }

private:
    std::span<const std::string_view> FWords;
    std::array<bool, 256> FSecond{};
};

constexpr WordList TitleWordList(TitleWords);
constexpr WordList TrusteeWordList(TrusteeWords);
constexpr WordList SuffixWordList(SuffixWords);
constexpr WordList AsAboveWordList(AsAboveWords);

// Text in upper case with one blank on each side, for whole-word searches: built once per
// check, on the stack for names of ordinary length.
class PaddedUpper {
public:
    explicit PaddedUpper(std::string_view Text) : FSize(Text.size() + 2) {
        char* out = FSize <= sizeof FBuffer ? FBuffer : (FLong.resize(FSize), FLong.data());
        out[0] = ' ';
        for (std::size_t i = 0; i < Text.size(); ++i)
            out[i + 1] = Upper(Text[i]);
        out[FSize - 1] = ' ';
        FText = std::string_view(out, FSize);
    }
    PaddedUpper(const PaddedUpper&) = delete;
    PaddedUpper& operator=(const PaddedUpper&) = delete;

    std::string_view text() const { return FText; }

private:
    std::size_t FSize;
    char FBuffer[128];
    std::string FLong;
    std::string_view FText;
};

// Text at At begins with Word; compared in place, as the words are short.
bool WordAt(std::string_view Text, std::size_t At, std::string_view Word) {
    if (Text.size() - At < Word.size())
        return false;
    for (std::size_t i = 0; i < Word.size(); ++i)
        if (Text[At + i] != Word[i])
            return false;
    return true;
}

// " " + upper(Text) + " " contains one of the words; only the blanks that a word of the list
// can start at are tried.
bool ContainsAnyWord(std::string_view Text, const WordList& Words) {
    const PaddedUpper padded(Text);
    const std::string_view text = padded.text();
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != ' ' || !Words.mayGoOnWith(text[at + 1]))
            continue;
        for (std::string_view word : Words.words())
            if (WordAt(text, at, word))
                return true;
    }
    return false;
}

bool EndsWithAny(std::string_view Text, std::span<const std::string_view> Endings) {
    return std::any_of(Endings.begin(), Endings.end(),
                       [&](std::string_view ending) { return EndsWithText(Text, ending); });
}

// Two adjacent equal characters that are neither letters nor digits: doubled blanks, hyphens,
// apostrophes, full stops and any other punctuation.
bool HasRepeatedPunctuation(std::string_view Text) {
    auto repeated = std::adjacent_find(Text.begin(), Text.end(), [](char a, char b) {
        return a == b && !IsLetter(a) && !IsDigit(a);
    });
    return repeated != Text.end();
}

bool HasThreeEqualLetters(std::string_view Text) {
    for (std::size_t i = 2; i < Text.size(); ++i) {
        const char c = Upper(Text[i]);
        if (IsUpperLetter(c) && Upper(Text[i - 1]) == c && Upper(Text[i - 2]) == c)
            return true;
    }
    return false;
}

bool AllOf(std::string_view Text, bool (*Pred)(char)) {
    return std::all_of(Text.begin(), Text.end(), Pred);
}

bool IsBlankOrDigit(char c) {
    return c == ' ' || IsDigit(c);
}

bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDigit(c);
}

bool IsListedCode(std::string_view Value, std::span<const TNameCode> Table) {
    return std::any_of(Table.begin(), Table.end(),
                       [&](const TNameCode& entry) { return EqualsUpper(Value, entry.Code); });
}

// Appends the message made of Parts when Failed; the message is only built for a failing rule.
bool Report(bool Failed, std::initializer_list<std::string_view> Parts, std::string& Message,
            bool AddCR) {
    if (!Failed)
        return false;
    std::string msg;
    for (std::string_view part : Parts)
        msg += part;
    AppendMessage(true, AddCR, msg, Message);
    return true;
}

} // namespace

bool EndsWithText(std::string_view Text, std::string_view Ending) {
    if (Text.size() < Ending.size())
        return false;
    std::string_view tail = Text.substr(Text.size() - Ending.size());
    return std::equal(tail.begin(), tail.end(), Ending.begin(),
                      [](char a, char b) { return Upper(a) == Upper(b); });
}

bool CheckV41A(std::string_view TitleCode, std::string_view SexCode, std::string& Message,
               bool AddCR) {
    const bool failed = TitleCode == MrTitle && SexCode != "M";
    return Report(failed, {"V41A - Title does not match sex code"}, Message, AddCR);
}

bool CheckV41B(std::string_view TitleCode, std::string_view SexCode, std::string& Message,
               bool AddCR) {
    const bool female = std::find(std::begin(FemaleTitles), std::end(FemaleTitles), TitleCode) !=
                        std::end(FemaleTitles);
    return Report(female && SexCode != "F", {"V41B - Title does not match sex code"}, Message,
                  AddCR);
}

bool CheckV137A(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(ContainsAnyWord(TrimBlanks(Value), TitleWordList),
                  {"V137A / V140 - ", Desc,
                   " field cannot contain title MR, MRS, MISS, MS, \"Exec for\", \"Rep for\", or "
                   "\"Trustee for\""},
                  Message, AddCR);
}

bool CheckV137B(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    // The start is judged on the value as typed, the end on the trimmed value.
    const bool failed =
        StartsWithUpper(Value, "T/A") && EndsWithAny(TrimBlanks(Value), PartnershipEnds);
    return Report(failed,
                  {"V137B - ", Desc,
                   " field cannot start with \"T/A\" and end with \"Pship\", \"P'ship\" or "
                   "\"P/Ship\""},
                  Message, AddCR);
}

bool CheckV137C(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(ContainsAnyWord(TrimBlanks(Value), TrusteeWordList),
                  {"V137C - ", Desc,
                   " field cannot contain \"The trustee\", \"The Exec\", \"exec\", or \"the TTE\""},
                  Message, AddCR);
}

bool CheckV137D(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(EndsWithAny(TrimBlanks(Value), TradingAsEnds),
                  {"V137D - ", Desc, " field cannot end with \"T/A\""}, Message, AddCR);
}

bool CheckV137E(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(ContainsUpper(Value, "P/L"), {"V137E - ", Desc, " field contains \"P/L\""},
                  Message, AddCR);
}

bool CheckV138A(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    const bool failed = !Value.empty() && std::none_of(Value.begin(), Value.end(), IsLetterOrDigit);
    return Report(failed,
                  {"V138A - ", Desc, " field must contain at least an alpha or numeric character"},
                  Message, AddCR);
}

bool CheckV138B(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    const bool failed = !TrimBlanks(Value).empty() && AllOf(Value, IsBlankOrDigit);
    return Report(failed,
                  {"V138B - ", Desc, " cannot contain all numeric characters including any spaces"},
                  Message, AddCR);
}

bool CheckV138C(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(
        HasRepeatedPunctuation(TrimBlanks(Value)),
        {"V138C - ", Desc, " field contains repeated hyphen, apostrophe, or space characters"},
        Message, AddCR);
}

bool CheckV139(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(TrimBlanks(Value).find(" - ") != std::string_view::npos,
                  {"V139 - ", Desc, " field must not have space hyphen space combinations"},
                  Message, AddCR);
}

bool CheckV141(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(ContainsAnyWord(TrimBlanks(Value), SuffixWordList),
                  {"V141 - ", Desc, " field contains suffix abbreviation"}, Message, AddCR);
}

bool CheckV1212(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    // Unlike the name words, the street line is looked at untrimmed.
    return Report(ContainsAnyWord(Value, AsAboveWordList),
                  {"V1212 - 'AS ABOVE' is invalid (", Desc, ")"}, Message, AddCR);
}

bool CheckV1215(std::string_view Value, std::string& Message, bool AddCR) {
    return Report(!Value.empty() && !IsListedCode(Value, TitleTable),
                  {"V1215 - Check individual title code"}, Message, AddCR);
}

bool CheckV1216(std::string_view Value, std::string& Message, bool AddCR) {
    return Report(!Value.empty() && !IsListedCode(Value, SuffixTable),
                  {"V1216 - Check individual suffix code"}, Message, AddCR);
}

bool CheckV1217(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(!Value.empty() && !IsLetter(Value.front()),
                  {"V1217 - ", Desc, " - Check individual name. (Must start with a letter)"},
                  Message, AddCR);
}

bool CheckV301D(std::string_view FirstName, std::string_view OtherNames, std::string& Message,
                bool AddCR) {
    return Report(!OtherNames.empty() && FirstName.empty(), {"Firstname field is required"},
                  Message, AddCR);
}

bool CheckM501(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(HasThreeEqualLetters(TrimBlanks(Value)),
                  {"M501 - Name field contains repeated alphas (", Desc, ")"}, Message, AddCR);
}

bool CheckM502(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    return Report(HasRepeatedPunctuation(TrimBlanks(Value)),
                  {"M502 - Name field contains repeated characters (", Desc, ")"}, Message, AddCR);
}

bool CheckM503(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR) {
    const bool failed = !TrimBlanks(Value).empty() && AllOf(Value, IsDigit);
    return Report(failed, {"M503 - Name field contains all numerics (", Desc, ")"}, Message, AddCR);
}

bool CheckM505(std::string_view FamilyName, std::string_view FirstName, std::string_view Desc,
               std::string& Message, bool AddCR) {
    return Report(!FamilyName.empty() && FirstName.empty(),
                  {"M505 - First name field is blank (", Desc, ")"}, Message, AddCR);
}

bool CheckM506(std::string_view Line1, std::string_view Line2, std::string_view Desc,
               std::string& Message, bool AddCR) {
    // A full first line that does not end in a blank, followed by more text, means a word was
    // broken across the two lines.
    constexpr std::size_t LineLength = 38;
    const bool failed =
        Line1.size() == LineLength && Line1.back() != ' ' && !Line2.empty() && Line2 != " ";
    return Report(failed,
                  {"M506 - Words are not to be split between name lines 1 and two (", Desc, ")"},
                  Message, AddCR);
}

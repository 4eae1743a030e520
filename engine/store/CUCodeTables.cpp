/*
 * Two constant tables map the full name of a title or suffix to the code written for it. Both are
 * exposed as spans for listing and searched by name through one shared linear lookup. Nothing in
 * the lookup depends on the order of entries, so the order only matters to whoever lists the
 * tables.
 */
#include "engine/store/CUCodeTables.h"

namespace {

// Each Name is an exact lookup key, so its case, spelling and blanks matter: "Mr" yields "MR", but
// "mr" or "Mr " yields empty text. Codes are returned as written, including inner blanks ("AIR
// CDRE") or a leading digit ("2LT").
constexpr TNameCode Titles[] = {
    {"Abbot", "ABBOT"},
    {"Able Seaman", "AB"},
    {"Admiral", "ADM"},
    {"Air Chief Marshal", "ACM"},
    {"Air Commodore", "AIR CDRE"},
    {"Air Marshal", "AM"},
    {"Air Vice Marshal", "AVM"},
    {"Airman/Aircraftman", "AC"},
    {"Alderman", "ALDERMAN"},
    {"Archbishop", "ARCHBISHOP"},
    {"Archdeacon", "ARCHDEACON"},
    {"Associate Professor", "ASSOC PROF"},
    {"Baron", "BARON"},
    {"Baroness", "BARONESS"},
    {"Bishop", "BISHOP"},
    {"Brigadier", "BRIG"},
    {"Brother", "BR"},
    {"Cadet", "CDT"},
    {"Canon", "CANON"},
    {"Captain", "CAPT"},
    {"Cardinal", "CARDINAL"},
    {"Chaplain", "CHAP"},
    {"Chief Petty Officer", "CPO"},
    {"Colonel", "COL"},
    {"Commander", "CMDR"},
    {"Commissioner", "CMM"},
    {"Commodore", "CDRE"},
    {"Constable", "CONST"},
    {"Corporal", "CPL"},
    {"Count", "COUNT"},
    {"Countess", "COUNTESS"},
    {"Dame", "DAME"},
    {"Deacon", "DEACON"},
    {"Deaconess", "DEACONESS"},
    {"Dean", "DEAN"},
    {"Deputy Superintendent", "DEPUTY SUPT"},
    {"Doctor", "DR"},
    {"Duchess", "DUCHESS"},
    {"Duke", "DUKE"},
    {"Earl", "EARL"},
    {"Executor for", "EF"},
    {"Father", "FR"},
    {"Flight Lieutenant", "FLT LT"},
    {"Flight Sergeant", "FSGT"},
    {"Flying Officer", "FLGOFF"},
    {"General", "GEN"},
    {"Group Captain", "GP CAPT"},
    {"Gunner", "GNR"},
    {"His/Her Royal Highness", "HRH"},
    {"Honorable", "HON"},
    {"Honourable Judge", "HON JUDGE"},
    {"Honourable Justice", "HON JUST"},
    {"Inspector", "INSP"},
    {"Judge", "JUDGE"},
    {"Justice", "JUST"},
    {"Lady", "LADY"},
    {"Lance Bombadier", "LBDR"},
    {"Lance Corporal", "LCPL"},
    {"Leading Aircraftman", "LAC"},
    {"Leading Aircraftwoman", "LACW"},
    {"Leading Seaman", "LS"},
    {"Lieutenant", "LT"},
    {"Lieutenant Colonel", "LT COL"},
    {"Lieutenant Commander", "LT CMDR"},
    {"Lieutenant General", "LT GEN"},
    {"Lord", "LORD"},
    {"Madam", "MADAM"},
    {"Major", "MAJ"},
    {"Major General", "MAJ GEN"},
    {"Master", "MASTER"},
    {"Matron", "MATRON"},
    {"Mayor", "MAYOR"},
    {"Mayoress", "MAYORESS"},
    {"Midshipman", "MIDN"},
    {"Miss", "MISS"},
    {"Monsignor", "MON"},
    {"Most Reverend", "MOST REV"},
    {"Mr", "MR"},
    {"Mrs", "MRS"},
    {"Ms", "MS"},
    {"Pastor", "PASTOR"},
    {"Patriarch", "PATRIARCH"},
    {"Petty Officer", "PO"},
    {"Pilot Officer", "PLT OFF"},
    {"Prior", "PRIOR"},
    {"Private", "PTE"},
    {"Professor", "PROF"},
    {"Rabbi", "RABBI"},
    {"Rear Admiral", "RADM"},
    {"Rector", "RECTOR"},
    {"Representative for", "RF"},
    {"Reverend", "REV"},
    {"Right Honourable", "RT HON"},
    {"Right Reverend", "RT REV"},
    {"Right Reverend Bishop", "RT REV BISHOP"},
    {"Right Reverend Monsignor", "RT REV MON"},
    {"Seaman", "SMN"},
    {"Second Lieutenant", "2LT"},
    {"Senator", "SEN"},
    {"Senior Constable", "SNR CONST"},
    {"Sergeant", "SGT"},
    {"Sir", "SIR"},
    {"Sister", "SR"},
    {"Squadron Leader", "SQN LDR"},
    {"Staff Sergeant", "SSGT"},
    {"Sub Lieutenant", "SBLT"},
    {"Superintendent", "SUPR"},
    {"Swami", "SWAMI"},
    {"Trustee for", "TF"},
    {"Very Reverend", "VERY REV"},
    {"Vicar", "VICAR"},
    {"Vice Admiral", "VADM"},
    {"Viscount", "VISCOUNT"},
    {"Warrant Officer", "WO"},
    {"Warrant Officer Class 1", "WO1"},
    {"Warrant Officer Class 2", "WO2"},
    {"Wing Commander", "WG CDR"},
};

// The same rules as the title table apply: exact full name in, code out as written.
constexpr TNameCode Suffixes[] = {
    {"Esquire", "ESQ"},
    {"Junior", "JNR"},
    {"Justice of the Peace", "JP"},
    {"Member House of Assembly", "MHA"},
    {"Member House of Representatives", "MHR"},
    {"Member Legislative Assembly", "MLA"},
    {"Member Legislative Council", "MLC"},
    {"Member of Parliament", "MP"},
    {"Queens Council", "QC"},
    {"Senior", "SNR"},
    {"The Fourth", "IV"},
    {"The Second", "II"},
    {"The Third", "III"},
};

// These counts fail the build when an entry is added or removed, until they and the counts noted
// in the header are changed to match.
static_assert(std::size(Titles) == 117);
static_assert(std::size(Suffixes) == 13);

// Compares against each entry in turn, at most 117 comparisons, and the first equal name wins. A
// miss returns empty text. PrepareDerivedFields stores that result, so an unknown title leaves
// field 6 empty, and BuildTagList then writes no ABE line.
std::string lookup(std::span<const TNameCode> table, std::string_view name) {
    for (const auto& entry : table)
        if (entry.Name == name)
            return std::string(entry.Code);
    return {};
}

} // namespace

// A span constructed from a static constexpr array is a constant expression, so these are set
// before any dynamic initializer in another file can read them.
const std::span<const TNameCode> TitleTable{Titles};
const std::span<const TNameCode> SuffixTable{Suffixes};

// The array converts to a span here without copying its entries.
std::string LookupTitleCode(std::string_view Name) {
    return lookup(Titles, Name);
}

std::string LookupSuffixCode(std::string_view Name) {
    return lookup(Suffixes, Name);
}

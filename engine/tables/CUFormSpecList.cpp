/*
 * Builds the CU form's tag table once from a constant row array and lets every TCUFormSpecList
 * share it. Each SpecRow holds the nine texts of a table row. CUSpecTable's constructor turns each
 * row into an entry with DefineSpec, in array order, and then calls BuildIndex. Populate makes
 * that table on first use and hands it to the list with ClearSpecs followed by ShareSpecs.
 */
#include "engine/tables/CUFormSpecList.h"

#include <string_view>

namespace {

// Tag, mandatory, data type, occurs, description, form label, length, V-edits, notes, exactly as
// the ATO gives them for the CU form (trailing blanks of descriptions included).
struct SpecRow {
    // Each text is passed to DefineSpec as it is: Mandatory "Y" becomes true, an empty Occurs or
    // Length becomes 0, and the code lists are split into single codes.
    std::string_view Tag, Mandatory, DataType, Occurs, Description, FormLabel, Length, VEdits,
        Notes;
};

// The order of the rows is the order of the entries. Data type names come in mixed case, such as
// "TEXT", "Text", "Rstd name text" and "Date8", and ParseDataType upper-cases them before
// matching. A Description is copied without trimming, so "Other given names " keeps its trailing
// blank. An Occurs of "2", as on AAU, ABH, IJC and APP, gives an entry whose very next line of the
// same tag is checked too. BFY has no Length and gets 0. The literals live for the whole program,
// and DefineSpec copies them into the entry's strings.
constexpr SpecRow Rows[] = {
    {"AWR", "Y", "TEXT", "", "Form type", "", "2", "V77 V133 V145 V964", ""},
    {"ABB", "Y", "Integer", "", "Year of return", "", "4", "V77 V133 V145", ""},
    {"AAE", "Y", "Integer", "", "Tax agent number", "", "8",
     "V21 V77 V85 V112A V112B V113 V1141 V1211", "M517"},
    {"BFI", "", "Question", "", "Adding a client for Income Tax purposes?", "A", "1",
     "V1924A V1924B V1924F V1925A V1925B", ""},
    {"BFJ", "", "Question", "", "Delete a client for Income Tax purposes?", "B", "1",
     "V1924A V1924B V1925A V1925B", ""},
    {"BFG", "", "Question", "", "Change of name for Income Tax purposes?", "C", "1",
     "V1924A V1924B V1924F V1925E V1925F V1933A V1933B", ""},
    {"BFH", "", "Question", "", "Change of address for Income Tax purposes?", "D", "1",
     "V1924A V1924B V1924F V1925A V1925B", ""},
    {"FPE", "", "Question", "", "Are you adding a client for Activity Statement purposes?", "E",
     "1", "V1133 V1136 V1924A V1924C V1924D V1924F V1925C V1925D V1932", "N239"},
    {"FPH", "", "Question", "", "Are you deleting a client for Activity Statement purposes?", "F",
     "1", "V1132 V1133 V1924A V1924C V1924D V1924F V1925C V1925D V1932", "N239"},
    {"FPI", "", "Question", "",
     "Are you modifying an existing clients details for Activity Statement purposes?", "G", "1",
     "V1132 V1133 V1136 V1924A V1924E V1924F V1925C V1925D V1932", "N265"},
    {"FPC", "", "Question", "", "Request to receive Activity Statement for this client via ELS?",
     "H", "1", "V1133 V1141 V1924A V1924C V1924D V1924F V1925C V1925D V1932", ""},
    {"FPD", "", "Question", "",
     "Request to cease receiving Activity Statement for this client via ELS?", "I", "1",
     "V1132 V1924A V1924C V1924D V1924F V1925C V1925D V1932", ""},
    {"BFM", "", "Question", "", "Taxpayer deceased?", "J", "1",
     "V1924A V1924C V1924E V1924F V1927A V1927B", ""},
    {"BFL", "", "Question", "", "Further returns not necessary?", "K", "1",
     "V1924A V1924G V1928A V1928B", ""},
    {"BFK", "", "Question", "", "Return not necessary?", "L", "1", "V1924A V1924G V1928A V1928B",
     ""},
    {"IJB", "", "Integer", "", "FRNN/RNN Year", "M", "4", "V35 V1928A V1928B", ""},
    {"BFY", "", "Text", "", "Reasons", "N", "", "V1928A V1928B", ""},
    {"BFF", "Y", "Question", "", "Is the client an individual?", "1", "1",
     "V1925A V1925B V1925C V1925D V1925E V1925F V1926A V1926B V1927A V1927B V1928A V1928B V1933A "
     "V1933B",
     "N58"},
    {"ABD", "", "Text", "", "Sex code", "2", "1",
     "V35 V41A V41B V1925A V1925C V1926B V1927A V1928A V1933A", "N128"},
    {"ABE", "", "Rstd name text", "", "Title", "2", "15", "V41A V41B V1215", ""},
    {"ABF", "", "Rstd name text", "", "Family name", "2", "30",
     "V137A V138B V138C V139 V140 V141 V1925A V1925C V1926B V1927A V1928A V1933A", "M501"},
    {"BAW", "", "Rstd name text", "", "Suffix", "2", "3", "V1216", ""},
    {"ABG", "", "Rstd name text", "", "First name", "2", "15",
     "V137A V138B V138C V139 V140 V141 V301D V1217", "M501 M505"},
    {"BBB", "", "Rstd name text", "", "Other given names ", "2", "30",
     "V137A V138B V138C V139 V140 V141 V301D", "M501"},
    {"ABQ", "", "Date8", "", "Date of birth", "2", "8", "V1925A V1925C V1926B V1927A V1928A V1933A",
     ""},
    {"AAU", "", "Name text", "2", "Name", "2", "38",
     "V137B V137C V137D V137E V138A V139 V1925B V1925D V1926A V1928B V1933B",
     "M501 M502 M503 M506"},
    {"EBN", "", "Integer", "", "Australian Business Number", "2", "11",
     "V1128A V1200 V1204 V1925C V1925D V1932", ""},
    {"ECY", "", "Integer", "", "Australian Business Number - Division Part", "2", "3", "V1128A",
     "N241"},
    {"AAD", "", "Integer", "", "Tax file number ", "2", "9",
     "V20 V1203 V1925A V1925B V1925C V1925D V1927A V1928A V1928B V1932 V1933A V1933B", ""},
    {"ATZ", "", "Integer", "", "Trailing numeric", "2", "2", "V35", "N8"},
    {"ABH", "", "Address text", "2", "Current postal address - Street name and number", "3", "38",
     "V210C V210D V210F V1925A V1925B", "M517"},
    {"AME", "", "Address text", "", "Current postal address - Suburb/Town", "3", "27",
     "V210A V210B V210C V210D V210F", "M517"},
    {"AMF", "", "Address text", "", "Current postal address - State", "3", "3",
     "V35 V210C V210E V210F", "M517"},
    {"APE", "", "Integer", "", "Current postal address - Postcode", "3", "4",
     "V35 V210C V210E V210F", "M517"},
    {"AMG", "", "Address text", "", "Current postal address - Country", "3", "20",
     "V210A V210B V210D V210E V210F V210K", "M517"},
    {"IJC", "", "Address text", "2", "Postal address for service of notice - Street address", "4",
     "38", "V210C V210D V210F V1212 V1925C V1925D", ""},
    {"IJD", "", "Address text", "", "Postal address for service of notice - Suburb/town", "4", "27",
     "V210A V210B V210C V210D V210F", ""},
    {"IJE", "", "Address text", "", "Postal address for service of notice - State", "4", "3",
     "V35 V210C V210E V210F", ""},
    {"IJF", "", "Integer", "", "Postal address for service of notice - Postcode", "4", "4",
     "V35 V210C V210E V210F", ""},
    {"IJG", "", "Address text", "", "Postal address for service of notice - Country", "4", "20",
     "V210A V210B V210D V210E V210F V210K", ""},
    {"ABT", "", "Rstd name text", "", "Taxpayer previous family name", "5", "30",
     "V137A V138B V138C V139 V140 V141 V1925E", "M501"},
    {"APP", "", "Name text", "2", "Previous name", "5", "38",
     "V137B V137C V137D V137E V138A V139 V1925F", "M501 M502 M503 M506"},
    {"BLI", "Y", "Integer", "", "Agent's telephone area code", "", "4", "", ""},
    {"BLJ", "Y", "Integer", "", "Agent's telephone number", "", "15", "", ""},
    {"ACR", "Y", "Rstd name text", "", "Agent contact name", "", "25", "V139", "M501 M502 M503"},
    {"AWB", "", "Text", "", "Client's reference", "", "10", "", ""},
};

// Keeps the array in step with the 46 entries the header promises, so adding or removing a row
// stops the build until this count is changed as well.
static_assert(std::size(Rows) == 46);

// Exists only to fill the base list from Rows in its constructor.
class CUSpecTable : public TagIndexedList<TELSFormSpecDetail> {
public:
    CUSpecTable() {
        // An unknown data type name in any row throws here, during the initialization of the
        // static table.
        for (const SpecRow& row : Rows)
            AddNew()->DefineSpec(row.Tag, row.Mandatory, row.DataType, row.Occurs, row.Description,
                                 row.FormLabel, row.Length, row.VEdits, row.Notes);
        // Called only after the last row has been added.
        BuildIndex();
    }
};

} // namespace

void TCUFormSpecList::Populate() {
    // Built on the first call only. If its construction throws, the language retries the
    // initialization on the next call.
    static const CUSpecTable table;
    // Clearing first means that calling Populate again leaves the list with the table's entries
    // alone.
    ClearSpecs();
    ShareSpecs(table);
}

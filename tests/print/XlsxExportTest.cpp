/*
 * Exports two sample forms to Excel workbooks once, then reads each one back by unpacking its
 * parts with the unzip program and parsing them as XML. The tests check the sheet names, the
 * title, the cell types, the row contents, the row order, the columns and bold against the printed
 * layout. member fetches one package part, and sharedStrings, boldStyles and readSheet turn the
 * parts into a TWorkbook whose rows keep only cells that hold a value. QTest runs initTestCase
 * first, so FIndividual and FCompany are filled before any test reads them. The last test calls
 * TXlsxExport::Xlsx directly on hand-made pages to see an oversized cell rejected.
 */
#include "print/XlsxExport.h"
#include "print/Print.h"

#include "base/Exceptions.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <QProcess>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

// The printed copy as an Excel workbook, read back as a spreadsheet program reads it: the
// package unpacked with unzip, its sheets, shared strings and styles parsed as XML.

namespace {

// Column comes from the cell reference through columnOf. Bold comes from the cell's style index,
// looked up in the table that boldStyles builds.
struct TCell {
    int Column; // from 0
    QString Text;
    bool Bold;
};
using TRow = std::vector<TCell>; // the cells holding a value, left to right

struct TSheet {
    QString Name;
    std::vector<TRow> Rows; // the rows holding a value, top to bottom
};

struct TWorkbook {
    QString Title;
    std::vector<TSheet> Sheets;
    // readSheet fills it across all sheets, and everyValueIsText expects it to be empty.
    QStringList NotText; // every cell whose value is not a string, by its reference
};

// unzip -p writes the named member to standard output. A nonzero exit, or a wait longer than 30
// seconds, ends the whole test program through qFatal.
QByteArray member(const QString& Book, const QString& Name) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), Book, Name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        qFatal("unzip cannot read %s from %s", qPrintable(Name), qPrintable(Book));
    return unzip.readAllStandardOutput();
}

// Builds the shared-string table in document order, so a cell's index is its position in the list.
// Each si element opens a new entry, and every t inside it is appended, so the runs of a rich-text
// string join into one text.
QStringList sharedStrings(const QByteArray& Xml) {
    QStringList strings;
    QXmlStreamReader xml(Xml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings << QString();
        else if (xml.isStartElement() && xml.name() == u"t")
            strings.last() += xml.readElementText();
    }
    return strings;
}

// Whether each cell style's font is bold.
std::vector<bool> boldStyles(const QByteArray& Xml) {
    // fontBold[i] says whether the i-th font element contains a b element. The schema places fonts
    // before cellXfs, so every fontId looked up below has already been read, and at() throws if
    // one has not.
    std::vector<bool> fontBold;
    std::vector<bool> styles;
    QXmlStreamReader xml(Xml);
    // Set on the start tag of cellXfs and cleared on its end tag, because the name test below
    // matches both token types. xf elements outside cellXfs are therefore ignored, and each xf
    // counted is the next cell style index.
    bool inCellStyles = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"font")
            fontBold.push_back(false);
        else if (xml.isStartElement() && xml.name() == u"b" && !fontBold.empty())
            fontBold.back() = true;
        else if (xml.name() == u"cellXfs")
            inCellStyles = xml.isStartElement();
        else if (inCellStyles && xml.isStartElement() && xml.name() == u"xf")
            styles.push_back(
                fontBold.at(xml.attributes().value(QLatin1StringView("fontId")).toUInt()));
    }
    return styles;
}

// Reads the leading letters as a base-26 number with A as 1, then subtracts 1 to get a zero-based
// column. AB12 gives 1*26+2 = 28, so column 27, and A1 gives column 0. Only upper-case letters map
// this way, as cell references use them.
int columnOf(QStringView Reference) {
    int column = 0;
    for (QChar c : Reference) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

// Walks the worksheet XML once. A row start tag opens a new TRow, and each c element that has a
// child adds a TCell to the latest row. Shared-string values are looked up in Strings by index and
// inline strings gather their t texts. Any other type keeps its raw v text, and its reference goes
// to NotText.
TSheet readSheet(const QByteArray& Xml, const QStringList& Strings, const std::vector<bool>& Bold,
                 QStringList& NotText) {
    TSheet sheet;
    QXmlStreamReader xml(Xml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row")
            sheet.Rows.emplace_back();
        if (!xml.isStartElement() || xml.name() != u"c")
            continue;
        const QString reference = xml.attributes().value(QLatin1StringView("r")).toString();
        const QString type = xml.attributes().value(QLatin1StringView("t")).toString();
        // A cell without an s attribute reads as style 0, and at() throws for an index beyond the
        // styles that were read.
        const bool bold = Bold.at(xml.attributes().value(QLatin1StringView("s")).toUInt());
        QString text;
        bool hasValue = false;
        // Consumes the cell's children up to its end tag, so the outer loop resumes after the
        // cell. Any child element, even one that is skipped, marks the cell as holding a value.
        while (xml.readNextStartElement()) {
            hasValue = true;
            if (xml.name() == u"v")
                text = type == u"s" ? Strings.at(xml.readElementText().toInt())
                                    : xml.readElementText();
            else if (xml.name() == u"is") // an inline string: <is><t>...</t></is>
                while (xml.readNextStartElement())
                    text += xml.readElementText();
            else
                xml.skipCurrentElement();
        }
        if (!hasValue)
            continue; // a blank cell of a merged range
        // A cell with no t attribute, such as a number, or with any other type also lands here.
        if (type != u"s" && type != u"inlineStr")
            NotText << reference;
        sheet.Rows.back().push_back({columnOf(reference), text, bold});
    }
    // Drops rows with no cell kept, so every remaining row has a front cell; findRow and
    // rowsInTheOrderOfThePage depend on that.
    std::erase_if(sheet.Rows, [](const TRow& Row) { return Row.empty(); });
    return sheet;
}

// Takes the sheets in workbook.xml order and looks up each sheet's r:id in the relationships map
// to find its part, which is read from under xl/. The shared strings and styles are read once and
// passed to every sheet. The title comes from the title element of docProps/core.xml, and an r:id
// missing from the map makes targets.at throw.
TWorkbook readWorkbook(const QString& Book) {
    TWorkbook workbook;
    std::map<QString, QString> targets; // relationship id -> part under xl/
    QXmlStreamReader rels(member(Book, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship")
            targets[rels.attributes().value(QLatin1StringView("Id")).toString()] =
                rels.attributes().value(QLatin1StringView("Target")).toString();
    const QStringList strings = sharedStrings(member(Book, QStringLiteral("xl/sharedStrings.xml")));
    const std::vector<bool> bold = boldStyles(member(Book, QStringLiteral("xl/styles.xml")));
    QXmlStreamReader index(member(Book, QStringLiteral("xl/workbook.xml")));
    while (!index.atEnd()) {
        index.readNext();
        if (!index.isStartElement() || index.name() != u"sheet")
            continue;
        const QString part =
            targets.at(index.attributes().value(QLatin1StringView("r:id")).toString());
        TSheet sheet =
            readSheet(member(Book, QStringLiteral("xl/") + part), strings, bold, workbook.NotText);
        sheet.Name = index.attributes().value(QLatin1StringView("name")).toString();
        workbook.Sheets.push_back(std::move(sheet));
    }
    QXmlStreamReader core(member(Book, QStringLiteral("docProps/core.xml")));
    while (!core.atEnd())
        if (core.readNext() == QXmlStreamReader::StartElement && core.name() == u"title")
            workbook.Title = core.readElementText();
    return workbook;
}

// Keeps only the texts, so comparisons of whole rows ignore columns, gaps between cells and bold.
QStringList textsOf(const TRow& Row) {
    QStringList texts;
    for (const TCell& cell : Row)
        texts << cell.Text;
    return texts;
}

// The first cell anywhere in the workbook holding Text.
const TCell* findCell(const TWorkbook& Workbook, const QString& Text) {
    // Searches sheets, then rows, then cells in order, so a text printed on both pages, such as
    // Notice, yields its first-page cell. The pointer refers into Workbook and is null when no
    // cell matches.
    for (const TSheet& sheet : Workbook.Sheets)
        for (const TRow& row : sheet.Rows)
            for (const TCell& cell : row)
                if (cell.Text == Text)
                    return &cell;
    return nullptr;
}

// The row whose first cell is First.
const TRow* findRow(const TWorkbook& Workbook, const QString& First) {
    // front() is valid because readSheet removed empty rows. The search returns null when no row
    // starts with First.
    for (const TSheet& sheet : Workbook.Sheets)
        for (const TRow& row : sheet.Rows)
            if (row.front().Text == First)
                return &row;
    return nullptr;
}

// Notice and PrintTime are expected as the two cells of each page's footer row. PrintTime is the
// FPrintTime that exportForm sets, written day/month/year with seconds.
const QString Notice =
    QStringLiteral("Printed copies of this form will not be accepted for lodgement by the ATO");
const QString PrintTime = QStringLiteral("09/07/2004 14:05:06");

} // namespace

// The workbooks are exported once into the temporary directory FDir and kept in FIndividual and
// FCompany, so every test reads the same two exports.
class TestXlsxExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void aSheetPerPageAndTheFormsTitle();
    void everyValueIsText();
    void rowsAsPrinted_data();
    void rowsAsPrinted();
    void rowsInTheOrderOfThePage();
    void valuesAndTicksStandInColumns();
    void boldAsPrinted();
    void aCellExcelCannotHoldIsAnError();

private:
    TempDir FDir;
    TWorkbook FIndividual;
    TWorkbook FCompany;

    TWorkbook exportForm(TCU2004FormFileObject& Form, const char* Name);
};

// Builds the form's tag list, then prints it through TdmPrintCU to an .xlsx path under FDir and
// reads the result back. FNoVErrors is set, and the print time is fixed so that the footer
// compares equal to PrintTime. An export failure ends the program with the exporter's message.
TWorkbook TestXlsxExport::exportForm(TCU2004FormFileObject& Form, const char* Name) {
    Form.BuildTagList();
    TdmPrintCU print;
    print.FFormFile = &Form;
    print.FNoVErrors = true;
    print.FPrintTime = QDateTime(QDate(2004, 7, 9), QTime(14, 5, 6));
    const QString path = QString::fromStdString(FDir.path(Name));
    QString error;
    if (!print.ExportByName(path, error))
        qFatal("%s", qPrintable(error));
    return readWorkbook(path);
}

// Both forms start from FillValidIndividual, and each later SetField replaces the sample value for
// that field, as the expected rows show.
void TestXlsxExport::initTestCase() {
    TCU2004FormFileObject individual;
    FillValidIndividual(individual);
    // Values a spreadsheet would take for numbers or dates if they were not written as text.
    individual.SetField(CUField::DateOfBirth, "01/02/1970");
    individual.SetField(CUField::PostalAddress + CUField::AddressSuburb, "DARWIN");
    individual.SetField(CUField::PostalAddress + CUField::AddressState, "NT");
    individual.SetField(CUField::PostalAddress + CUField::AddressPostcode, "0800");
    // A CR LF pair, which rowsAsPrinted expects back as a single newline inside one cell.
    individual.SetField(CUField::Reasons, "Line one\r\nLine two");
    FIndividual = exportForm(individual, "individual.xlsx");

    TCU2004FormFileObject company;
    FillValidIndividual(company);
    // The company copy reuses the individual's fields under another client type. Its name mixes &,
    // <, > and a double quote, which XML must escape, and it has a character outside ASCII; all of
    // it is expected back as written.
    company.SetField(CUField::ClientType, "1");
    company.SetField(CUField::NonIndividualName1, "Smith & Jones <Holdings> \"Q\" Caf\xE9");
    company.SetField(CUField::NonIndividualName2, "Trading as Harbour Fish");
    FCompany = exportForm(company, "company.xlsx");
}

void TestXlsxExport::aSheetPerPageAndTheFormsTitle() {
    const auto names = [](const TWorkbook& Workbook) {
        QStringList names;
        for (const TSheet& sheet : Workbook.Sheets)
            names << sheet.Name;
        return names;
    };
    // The individual's agent section goes overleaf; the company's copy is one page.
    QCOMPARE(names(FIndividual), (QStringList{"Page 1", "Page 2"}));
    QCOMPARE(names(FCompany), (QStringList{"Page 1"}));
    // The title read from docProps/core.xml must equal the heading printed at the top of each
    // page.
    QCOMPARE(FIndividual.Title, QStringLiteral("Tax Orvex 2004 CU Form"));
}

void TestXlsxExport::everyValueIsText() {
    // An empty list means every value cell was written as a shared or inline string, so the date
    // 01/02/1970 and the postcode 0800 keep their exact text.
    QCOMPARE(FIndividual.NotText, QStringList());
    QCOMPARE(FCompany.NotText, QStringList());
}

// Each entry names the workbook, a zero-based sheet index and the row's complete texts. A row
// matches only when it has these texts in this order, with no cell missing or extra.
void TestXlsxExport::rowsAsPrinted_data() {
    QTest::addColumn<bool>("company");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QStringList>("row"); // every value of the row, left to right

    QTest::newRow("title") << false << 0 << QStringList{"Tax Orvex 2004 CU Form"};
    QTest::newRow("ticked question")
        << false << 0 << QStringList{"D.", "X", "Change of address for income tax purposes?"};
    QTest::newRow("question not ticked")
        << false << 0 << QStringList{"A.", "Adding a client for income tax purposes?"};
    QTest::newRow("individual ticked")
        << false << 0 << QStringList{"1.", "X", "Is the client an individual?"};
    QTest::newRow("TFN with its spaces") << false << 0 << QStringList{"2f.", "TFN", "123 456 782"};
    QTest::newRow("date of birth as stored")
        << false << 0 << QStringList{"2c.", "Date Of Birth", "01/02/1970"};
    QTest::newRow("suburb, state and postcode with its zero")
        << false << 0 << QStringList{"DARWIN", "NT", "0800"};
    QTest::newRow("reasons in one cell")
        << false << 0 << QStringList{"N", "Reasons", "Line one\nLine two"};
    QTest::newRow("footer of the first page") << false << 0 << QStringList{Notice, PrintTime};
    QTest::newRow("agent's line of two boxes")
        << false << 1 << QStringList{"Agent's Phone", "(02) 4229 1000", "Client Ref", "NGUY0042"};
    QTest::newRow("signature captions, no line")
        << false << 1 << QStringList{"Agent's signature", "Date"};
    QTest::newRow("footer of the second page") << false << 1 << QStringList{Notice, PrintTime};
    QTest::newRow("special characters in a name")
        << true << 0 << QStringList{"2d.", "Name", "Smith & Jones <Holdings> \"Q\" Café"};
    QTest::newRow("a value without caption") << true << 0 << QStringList{"Trading as Harbour Fish"};
    QTest::newRow("individual not ticked")
        << true << 0 << QStringList{"1.", "Is the client an individual?"};
}

// Scans the chosen sheet for a row whose texts equal the expected list. On a miss, the failure
// lists every row of the sheet with its cells joined by " | ", which shows what was exported
// instead.
void TestXlsxExport::rowsAsPrinted() {
    QFETCH(bool, company);
    QFETCH(int, sheet);
    QFETCH(QStringList, row);
    const TWorkbook& workbook = company ? FCompany : FIndividual;
    // Checks the index first, so an expected page that is missing fails the test instead of
    // indexing past Sheets.
    QVERIFY(sheet < int(workbook.Sheets.size()));
    QStringList rows;
    for (const TRow& each : workbook.Sheets[std::size_t(sheet)].Rows) {
        if (textsOf(each) == row)
            return;
        rows << textsOf(each).join(QStringLiteral(" | "));
    }
    QFAIL(qPrintable("no such row; the sheet has:\n" + rows.join(u'\n')));
}

void TestXlsxExport::rowsInTheOrderOfThePage() {
    // Each row's first value, in the order the pages print them.
    const QStringList inOrder = {"Tax Orvex 2004 CU Form",
                                 "A.",
                                 "B.",
                                 "C.",
                                 "D.",
                                 "E.",
                                 "F.",
                                 "G.",
                                 "H.",
                                 "I.",
                                 "Income Tax ONLY",
                                 "J.",
                                 "K.",
                                 "L.",
                                 "M",
                                 "N",
                                 "1.",
                                 "2a.",
                                 "Surname",
                                 "Firstname",
                                 "Othername",
                                 "Suffix",
                                 "2b.",
                                 "2c.",
                                 "2e.",
                                 "2f.",
                                 "3.",
                                 "27 Harbour Street",
                                 "DARWIN",
                                 "4.",
                                 "PO Box 12",
                                 "DAPTO",
                                 "5a.",
                                 Notice,
                                 "Tax Orvex 2004 CU Form",
                                 "Agent's Phone",
                                 "Contact Name",
                                 "Agent's signature",
                                 "Client's signature",
                                 Notice};
    // Collects every row's first text across both sheets of the individual workbook. A row added,
    // lost or moved anywhere changes the list and fails the comparison.
    QStringList firsts;
    for (const TSheet& sheet : FIndividual.Sheets)
        for (const TRow& row : sheet.Rows)
            firsts << row.front().Text;
    QCOMPARE(firsts, inOrder);
}

void TestXlsxExport::valuesAndTicksStandInColumns() {
    // The value boxes of a page share their left edge on paper, and so a column.
    const int values = findCell(FIndividual, QStringLiteral("Ms"))->Column;
    // The column of Ms is the reference. Each listed value must share it, and the question number
    // 2a. must stand to its left.
    for (const char* value : {"Nguyen", "01/02/1970", "123 456 782", "27 Harbour Street", "DARWIN"})
        QVERIFY2(findCell(FIndividual, QString::fromUtf8(value))->Column == values, value);
    QVERIFY(findCell(FIndividual, QStringLiteral("2a."))->Column < values);
    // The ticks stand in the check-box column, left of the questions.
    const TRow& ticked = *findRow(FIndividual, QStringLiteral("D."));
    const TRow& individual = *findRow(FIndividual, QStringLiteral("1."));
    QCOMPARE(ticked[1].Column, individual[1].Column);
    QCOMPARE(ticked[2].Column, individual[2].Column);
    QVERIFY(ticked[1].Column > ticked[0].Column);
}

// Checks the Bold flag decoded through the styles: the title, question numbers and a section
// heading are bold, while captions and values are plain.
void TestXlsxExport::boldAsPrinted() {
    for (const char* bold : {"Tax Orvex 2004 CU Form", "2f.", "D.", "Income Tax ONLY"})
        QVERIFY2(findCell(FIndividual, QString::fromUtf8(bold))->Bold, bold);
    for (const char* plain : {"TFN", "123 456 782", "Reasons", "Agent's Phone"})
        QVERIFY2(!findCell(FIndividual, QString::fromUtf8(plain))->Bold, plain);
}

void TestXlsxExport::aCellExcelCannotHoldIsAnError() {
    // A cell holds at most 32767 characters.
    TPrintReport::TItem box;
    box.Kind = TPrintReport::TItemKind::Box;
    box.Place = QRectF(29.104, 20, 158.75, 5.556);
    box.Text = QString(40000, u'9');
    // An empty first page comes before the page holding the 40000-character box. The exception's
    // message must name that box's page as Page 2, the same one-based name its sheet would get,
    // and producing a workbook at all fails the test.
    const std::vector<TPrintReport::TPage> pages = {{}, {{box, {}}}};
    try {
        TXlsxExport::Xlsx(pages);
        QFAIL("the workbook was made");
    } catch (const EInOutError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("Page 2")), e.what());
    }
}

// Generates main, which runs initTestCase and then each private slot in declaration order.
QTEST_MAIN(TestXlsxExport)
#include "XlsxExportTest.moc"

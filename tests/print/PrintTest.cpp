/*
 * Tests the printed CU form by reading back what the export writes: TdmPrintCU is pointed at a
 * form filled by FillValidIndividual, exports to a file whose kind follows its extension, and
 * readPdf turns the PDF into pages of placed words. The helpers in the anonymous namespace search
 * those words for phrases, their order and the rest of a line. The fixture shares FDir, FForm and
 * FNoVErrors across test functions, and init resets the last two before each one. Other tests
 * check the page images, the GIF colours against the PNG's, refused kinds, which existing files an
 * export may replace, and TPrintFind's matches against the PDF's words.
 */
#include "print/Print.h"
#include "print/PrintExport.h"
#include "print/PrintFind.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "tests/support/PdfWords.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <QImageReader>
#include <QTest>

#include <optional>
#include <span>

// The printed form checked by its structure, as a reader of the PDF finds it: pages and their
// size, the texts and where they stand, the ticks, the footer. The text and positions come from
// poppler's pdftotext, so the PDF is proven to hold real text.

namespace {

// Where a phrase was found: its page and its first word's place.
struct TFound {
    // Zero-based index into the page vector, which findAll walks from first to last.
    int Page;
    // The first word's place, in the units readPdf gives; the tests compare these with millimetre
    // figures of the design.
    double X;
    double Y;
};

// Every place where the words of Phrase follow each other on a page.
std::vector<TFound> findAll(const std::vector<TPdfPage>& Pages, const QString& Phrase) {
    // Runs of spaces are skipped, so "A  B" matches like "A B". An empty phrase gives no words and
    // so matches at every word position.
    const QStringList wanted = Phrase.split(u' ', Qt::SkipEmptyParts);
    std::vector<TFound> found;
    for (int p = 0; p < int(Pages.size()); ++p) {
        const auto& words = Pages[std::size_t(p)].Words;
        // Written as an addition so that a phrase longer than the page gives no window at all;
        // with 3 words and 2 wanted, i takes only 0 and 1.
        for (std::size_t i = 0; i + wanted.size() <= words.size(); ++i) {
            bool match = true;
            // The loop stops at the first word that differs.
            for (qsizetype k = 0; k < wanted.size() && match; ++k)
                match = words[i + std::size_t(k)].Text == wanted[k];
            // Overlapping matches are each kept, in page order and then in the order readPdf lists
            // the words.
            if (match)
                found.push_back({p, words[i].X, words[i].Y});
        }
    }
    return found;
}

// The first match in that order, or nullopt when the phrase is not printed.
std::optional<TFound> find(const std::vector<TPdfPage>& Pages, const QString& Phrase) {
    const auto all = findAll(Pages, Phrase);
    return all.empty() ? std::nullopt : std::optional(all.front());
}

// The words printed on the same line as a phrase, to its right, left to right.
QStringList restOfLine(const std::vector<TPdfPage>& Pages, const QString& Phrase) {
    // Only the phrase's first occurrence is used.
    const auto at = find(Pages, Phrase);
    // A missing phrase gives an empty list, which fails a comparison with any expected words.
    if (!at)
        return {};
    std::vector<TWord> line;
    for (const TWord& word : Pages[std::size_t(at->Page)].Words)
        if (std::abs(word.Y - at->Y) < 1.5 && word.X > at->X)
            line.push_back(word);
    std::sort(line.begin(), line.end(), [](const TWord& A, const TWord& B) { return A.X < B.X; });
    QStringList texts;
    for (const TWord& word : line)
        texts << word.Text;
    // The phrase's own words after its first come first; drop them.
    return texts.mid(Phrase.count(u' '));
}

// Whether every phrase is printed, each at or below the one before (on the same page or a later
// one). A question's caption stands half a millimetre above its letter, hence the tolerance.
bool printedInOrder(const std::vector<TPdfPage>& Pages, std::span<const char* const> Phrases) {
    // The previous phrase's place; empty before the first.
    std::optional<TFound> last;
    for (const char* phrase : Phrases) {
        const auto at = find(Pages, QString::fromUtf8(phrase));
        if (!at ||
            (last && (at->Page < last->Page || (at->Page == last->Page && at->Y < last->Y - 1)))) {
            // The warning names the phrase, since the QVERIFY that calls this shows only false.
            qWarning("%s is %s", phrase, at ? "out of order" : "missing");
            return false;
        }
        last = at;
    }
    return true;
}

// The letters printed beside the check-box column; ticksWhereTheAnswerIsYes assigns each tick to
// the nearest of them in height.
const char* const QuestionLetters[] = {"A.", "B.", "C.", "D.", "E.", "F.", "G.",
                                       "H.", "I.", "J.", "K.", "L.", "1."};

} // namespace

// Qt Test runs each private slot as a test, and for a slot with a _data twin, once per row of that
// table.
class TestPrint : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so no test sees fields or a
    // validation flag another left behind.
    void init();

    void individualCopy();
    void nonIndividualCopy();
    void footerWarnsOnEveryPageExactlyWhenValidationFailed_data();
    void footerWarnsOnEveryPageExactlyWhenValidationFailed();
    void ticksWhereTheAnswerIsYes_data();
    void ticksWhereTheAnswerIsYes();
    void identifiersAndPhoneAsStored_data();
    void identifiersAndPhoneAsStored();
    void reasonsOfManyLinesPrintInFullOnOnePage();
    void reasonsLongerThanAPageGoOnOverleafWithNothingLost();
    void imagesOfEachPage_data();
    void imagesOfEachPage();
    void gifPagesLookAsThePngPages();
    void exportRefusesAnUnknownKind();
    void findsATextWhereThePageShowsIt();
    void exportReplacesOnlyAFileOfItsOwnKind_data();
    void exportReplacesOnlyAFileOfItsOwnKind();

private:
    TempDir FDir;
    TCU2004FormFileObject FForm;
    // Handed to the print as FNoVErrors; true prints no red V-error warning, false prints it on
    // every page.
    bool FNoVErrors = true;

    // Prints the form as it stands to a PDF and reads back its words; call it after setting
    // fields.
    std::vector<TPdfPage> printPdf();
};

void TestPrint::init() {
    FForm.Fields.clear();
    FillValidIndividual(FForm);
    FForm.SetField(CUField::ClientSummary, "Nguyen, Linh");
    FNoVErrors = true;
}

// Each call overwrites the same copy.pdf, which the export allows because the file there is an
// older PDF.
std::vector<TPdfPage> TestPrint::printPdf() {
    FForm.BuildTagList(); // the derived fields, as the main window keeps them
    TdmPrintCU print;
    print.FFormFile = &FForm;
    print.FNoVErrors = FNoVErrors;
    // A fixed time, so the footer always reads 09/07/2004 14:05:06.
    print.FPrintTime = QDateTime(QDate(2004, 7, 9), QTime(14, 5, 6));
    const QString path = QString::fromStdString(FDir.path("copy.pdf"));
    QString error;
    // qFatal ends the whole test run, not just this test.
    if (!print.ExportByName(path, error))
        qFatal("%s", qPrintable(error));
    return readPdf(path);
}

void TestPrint::individualCopy() {
    FForm.SetField(CUField::PreviousName1, "Tran");
    const auto pages = printPdf();
    // An individual's form prints on two pages.
    QCOMPARE(pages.size(), std::size_t(2)); // the agent's section goes overleaf
    for (const TPdfPage& page : pages) {
        // 595 by 842 points is A4.
        QCOMPARE(qRound(page.Width), 595); // A4 portrait
        QCOMPARE(qRound(page.Height), 842);
    }
    // Every section's texts, in printing order from the top of the first page.
    const char* const inOrder[] = {"Tax Orvex 2004 CU Form",
                                   "A.",
                                   "Adding a client for income tax purposes?",
                                   "I.",
                                   "Income Tax ONLY",
                                   "J.",
                                   "Taxpayer Deceased",
                                   "M",
                                   "Year",
                                   "N",
                                   "Reasons",
                                   "1.",
                                   "Is the client an individual?",
                                   "2a.",
                                   "Title",
                                   "Ms",
                                   "Surname",
                                   "Nguyen",
                                   "Firstname",
                                   "Linh",
                                   "Othername",
                                   "Suffix",
                                   "2b.",
                                   "Sex Code",
                                   "F",
                                   "2c.",
                                   "Date Of Birth",
                                   "14/03/1972",
                                   "2e.",
                                   "ABN",
                                   "2f.",
                                   "TFN",
                                   "123 456 782",
                                   "3.",
                                   "Income Tax - Postal address for service of notices",
                                   "27 Harbour Street",
                                   "WOLLONGONG",
                                   "4.",
                                   "Activity Statement - Postal address for service of notices",
                                   "PO Box 12",
                                   "DAPTO",
                                   "5a.",
                                   "Previous Individual Surname",
                                   "Tran",
                                   "Agent's Phone",
                                   "(02) 4229 1000",
                                   "Client Ref",
                                   "NGUY0042",
                                   "Contact Name",
                                   "Sam Taylor",
                                   "Agent Number",
                                   "72234561",
                                   "Agent's signature",
                                   "Client's signature"};
    QVERIFY(printedInOrder(pages, inOrder));
    // The non-individual's item numbers and captions must not print for an individual.
    for (const char* other : {"2d.", "5b.", "Previous Non Individual Name"})
        QVERIFY2(!find(pages, QString::fromUtf8(other)), other);
    // Item numbers and captions stand where the design puts them, from the printable area.
    const auto title = find(pages, QStringLiteral("Title"));
    // The dereference relies on printedInOrder above having found "Title".
    QVERIFY(std::abs(title->X - (6.35 + 7.938)) < 0.5);
}

void TestPrint::nonIndividualCopy() {
    // The first print uses the individual from init; its address item's height is the reference.
    const double addressTopIndividual = find(printPdf(), QStringLiteral("3."))->Y;
    FForm.SetField(CUField::ClientType, "1");
    FForm.SetField(CUField::NonIndividualName1, "Harbour Traders Pty Ltd");
    FForm.SetField(CUField::NonIndividualName2, "Trading as Harbour Fish");
    FForm.SetField(CUField::PreviousName1, "Old Harbour Pty Ltd");
    FForm.SetField(CUField::PreviousName2, "Old Line Two");
    const auto pages = printPdf();
    QCOMPARE(pages.size(), std::size_t(1));
    const char* const inOrder[] = {"1.",
                                   "Is the client an individual?",
                                   "2d.",
                                   "Name",
                                   "Harbour Traders Pty Ltd",
                                   "Trading as Harbour Fish",
                                   "2e.",
                                   "2f.",
                                   "123 456 782",
                                   "3.",
                                   "4.",
                                   "5b.",
                                   "Previous Non Individual Name",
                                   "Old Harbour Pty Ltd",
                                   "Old Line Two",
                                   "Agent's Phone",
                                   "Client's signature"};
    QVERIFY(printedInOrder(pages, inOrder));
    for (const char* other : {"2a.", "2b.", "2c.", "5a.", "Surname", "Sex Code", "Date Of Birth",
                              "Previous Individual Surname", "Nguyen"})
        QVERIFY2(!find(pages, QString::fromUtf8(other)), other);
    // The addresses move up by the difference of the two client sections.
    const double gap = addressTopIndividual - find(pages, QStringLiteral("3."))->Y;
    // The tolerance is 0.3 either way around the expected difference.
    QVERIFY2(std::abs(gap - (54.24 - 23.813)) < 0.3, qPrintable(QString::number(gap)));
    // "Is the client an individual?" has no tick.
    const double individualLine = find(pages, QStringLiteral("1."))->Y;
    // No X may stand within 2.5 of question 1's line, the distance ticksWhereTheAnswerIsYes takes
    // as belonging to a question.
    for (const TFound& tick : findAll(pages, QStringLiteral("X")))
        QVERIFY(std::abs(tick.Y - individualLine) > 2.5);
}

void TestPrint::footerWarnsOnEveryPageExactlyWhenValidationFailed_data() {
    QTest::addColumn<bool>("noVErrors");
    QTest::newRow("passed") << true;
    QTest::newRow("V errors") << false;
}

void TestPrint::footerWarnsOnEveryPageExactlyWhenValidationFailed() {
    QFETCH(bool, noVErrors);
    FNoVErrors = noVErrors;
    const auto pages = printPdf();
    const auto warnings = findAll(pages, QStringLiteral("FORM CONTAINS V-ERRORS AND IS NOT VALID"));
    const auto notices = findAll(
        pages, QStringLiteral(
                   "Printed copies of this form will not be accepted for lodgement by the ATO"));
    const auto times = findAll(pages, QStringLiteral("09/07/2004 14:05:06"));
    // Either no warning at all or exactly one per page.
    QCOMPARE(warnings.size(), noVErrors ? std::size_t(0) : pages.size());
    QCOMPARE(notices.size(), pages.size());
    QCOMPARE(times.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The footer sits at the foot of its page, under everything else.
        QCOMPARE(notices[i].Page, int(i));
        QVERIFY(notices[i].Y > 297 - 6.35 - 9.79);
        if (!noVErrors)
            QVERIFY(warnings[i].Y < notices[i].Y);
    }
}

void TestPrint::ticksWhereTheAnswerIsYes_data() {
    QTest::addColumn<QList<int>>("yesFields");
    QTest::addColumn<QString>("ticked"); // the question letters, "1." for the individual

    // The sample form's own answers tick D, G and question 1.
    QTest::newRow("the sample form") << QList<int>{} << "D. G. 1.";
    QTest::newRow("every income tax question")
        << QList<int>{29, 30, 26, 28, 31, 32} << "A. B. C. D. G. J. K. L. 1.";
    QTest::newRow("every activity statement question")
        << QList<int>{35, 36, 38, 39} << "D. E. F. G. H. I. 1.";
}

void TestPrint::ticksWhereTheAnswerIsYes() {
    QFETCH(QList<int>, yesFields);
    QFETCH(QString, ticked);
    for (int field : yesFields)
        FForm.SetField(field, "Y");
    // Set after the loop, so it overrides any value the loop gave; "Y" only when 29 is in the
    // list.
    FForm.SetField(CUField::AddClientIncomeTax, yesFields.contains(29) ? "Y" : "N");
    const auto pages = printPdf();
    // Each tick is the X nearest in height to one question's letter.
    QStringList found;
    for (const TFound& tick : findAll(pages, QStringLiteral("X"))) {
        QCOMPARE(tick.Page, 0);
        // The column starts 7.408 into the printable area, which starts 6.35 from the edge, and is
        // 6.35 wide.
        QVERIFY(tick.X > 6.35 + 7.408 && tick.X < 6.35 + 7.408 + 6.35); // in the check-box column
        QString nearest;
        // A large start, so the first letter found becomes the nearest.
        double distance = 1e9;
        for (const char* letter : QuestionLetters) {
            const auto at = find(pages, QString::fromUtf8(letter));
            if (at && std::abs(at->Y - tick.Y) < distance) {
                distance = std::abs(at->Y - tick.Y);
                nearest = QString::fromUtf8(letter);
            }
        }
        // A tick further than 2.5 from every letter stands on no question's line.
        QVERIFY(distance < 2.5);
        found << nearest;
    }
    // The ticks are found in the order readPdf lists the words of page 0, which the expected
    // strings give from top to bottom.
    QCOMPARE(found.join(u' '), ticked);
}

void TestPrint::identifiersAndPhoneAsStored_data() {
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("printed"); // the words right of the caption on its line

    // Fields and values pair by index, so each row's two lists must be the same length.
    QTest::newRow("TFN without a trailing number")
        << QList<int>{12, 14} << QStringList{"123 456 782", ""} << "TFN"
        << QStringList{"123", "456", "782"};
    QTest::newRow("TFN with its trailing number")
        << QList<int>{12, 14} << QStringList{"123456782", "7"} << "TFN"
        << QStringList{"123456782", "/", "7"};
    QTest::newRow("ABN with its branch as one run")
        << QList<int>{22, 24} << QStringList{"53004085616", "001"} << "ABN"
        << QStringList{"53004085616001"};
    QTest::newRow("phone") << QList<int>{56, 57} << QStringList{"02", "4229 1000"}
                           << "Agent's Phone"
                           << QStringList{"(02)", "4229", "1000", "Client", "Ref", "NGUY0042"};
    // Without area code and number only the empty brackets print before the next caption.
    QTest::newRow("no phone at all") << QList<int>{56, 57} << QStringList{"", ""} << "Agent's Phone"
                                     << QStringList{"()", "Client", "Ref", "NGUY0042"};
    QTest::newRow("date of birth as stored")
        << QList<int>{16} << QStringList{"1/2/1970"} << "Date Of Birth" << QStringList{"1/2/1970"};
}

void TestPrint::identifiersAndPhoneAsStored() {
    QFETCH(QList<int>, fields);
    QFETCH(QStringList, values);
    QFETCH(QString, caption);
    QFETCH(QStringList, printed);
    // Each value is stored as given, with no reformatting by the test.
    for (qsizetype i = 0; i < fields.size(); ++i)
        FForm.SetField(fields[i], values[i].toStdString());
    QCOMPARE(restOfLine(printPdf(), caption), printed);
}

void TestPrint::reasonsOfManyLinesPrintInFullOnOnePage() {
    FForm.SetField(CUField::ReturnNotNecessary, "Y");
    std::string reasons;
    // Each line ends in CRLF, so the 40 reasons end with an empty line.
    for (int i = 1; i <= 40; ++i)
        reasons += "Reason line " + std::to_string(i) + "\r\n";
    FForm.SetField(CUField::Reasons, reasons);
    const auto pages = printPdf();
    std::optional<TFound> last;
    for (int i = 1; i <= 40; ++i) {
        const auto at = find(pages, QStringLiteral("Reason line %1").arg(i));
        QVERIFY2(at, qPrintable(QString::number(i)));
        QCOMPARE(at->Page, 0);
        // Strictly lower each time, all on page 0: the region holds the 40 lines in order.
        if (last)
            QVERIFY(at->Y > last->Y);
        last = at;
    }
    // The region grew: the next section starts below the last line.
    QVERIFY(find(pages, QStringLiteral("Is the client an individual?"))->Y > last->Y);
}

void TestPrint::reasonsLongerThanAPageGoOnOverleafWithNothingLost() {
    std::string reasons;
    for (int i = 1; i <= 150; ++i)
        reasons += "Reason line " + std::to_string(i) + "\r\n";
    FForm.SetField(CUField::Reasons, reasons);
    const auto pages = printPdf();
    // 150 lines cannot fit on the two pages the form otherwise fills.
    QVERIFY(pages.size() >= 3);
    std::optional<TFound> last;
    for (int i = 1; i <= 150; ++i) {
        const auto at = find(pages, QStringLiteral("Reason line %1").arg(i));
        QVERIFY2(at, qPrintable(QString::number(i)));
        // Above the footer of its page, and after the line before it.
        QVERIFY(at->Y < 297 - 6.35 - 9.79);
        if (last)
            QVERIFY(at->Page > last->Page || at->Y > last->Y);
        last = at;
    }
    const auto next = find(pages, QStringLiteral("Is the client an individual?"));
    // The client section follows the last reason line.
    QVERIFY(next->Page > last->Page || next->Y > last->Y);
}

void TestPrint::imagesOfEachPage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("PNG") << "copy.png" << QByteArray("png");
    QTest::newRow("JPEG") << "copy.jpg" << QByteArray("jpeg");
    QTest::newRow("BMP") << "copy.bmp" << QByteArray("bmp");
    QTest::newRow("GIF") << "copy.gif" << QByteArray("gif");
}

void TestPrint::imagesOfEachPage() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    // Neither FNoVErrors nor FPrintTime is set here; the print's own defaults apply.
    FForm.BuildTagList();
    TdmPrintCU print;
    print.FFormFile = &FForm;
    const QString path = QString::fromStdString(FDir.path(name.toStdString()));
    QString error;
    QVERIFY2(print.ExportByName(path, error), qPrintable(error));
    // The individual's two pages: the first under the name given, the second beside it.
    for (int page = 1; page <= 2; ++page) {
        QImageReader reader(TPrintExport::PageImagePath(path, page));
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        // 210 mm and 297 mm at 150 dpi are 210 / 25.4 x 150 = 1240.2 and 297 / 25.4 x 150 = 1754.1
        // pixels.
        QCOMPARE(image.size(), QSize(1240, 1754)); // A4 at 150 dots per inch
        // Something is printed on it: the page is not blank.
        QVERIFY(image.convertToFormat(QImage::Format_Grayscale8) !=
                QImage(image.size(), QImage::Format_Grayscale8));
    }
    // An individual's form prints on two pages, so no third image is written.
    QVERIFY(!QFileInfo::exists(TPrintExport::PageImagePath(path, 3)));
}

void TestPrint::gifPagesLookAsThePngPages() {
    FForm.BuildTagList();
    TdmPrintCU print;
    print.FFormFile = &FForm;
    // Both exports below use this same print object.
    print.FNoVErrors = false; // the red warning too: the palette must hold its colours
    print.FPrintTime = QDateTime(QDate(2004, 7, 9), QTime(14, 5, 6));
    const QString png = QString::fromStdString(FDir.path("copy.png"));
    const QString gif = QString::fromStdString(FDir.path("copy.gif"));
    QString error;
    QVERIFY2(print.ExportByName(png, error), qPrintable(error));
    QVERIFY2(print.ExportByName(gif, error), qPrintable(error));
    for (int page = 1; page <= 2; ++page) {
        const QImage expected =
            QImage(TPrintExport::PageImagePath(png, page)).convertToFormat(QImage::Format_RGB32);
        const QImage actual =
            QImage(TPrintExport::PageImagePath(gif, page)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(actual.size(), expected.size());
        // The warning's pinks and the text's greys are more colours than GIF holds; they lose
        // their lowest bit, not more.
        int worst = 0;
        // worst ends as the largest difference in any one colour channel over every pixel of the
        // page.
        for (int y = 0; y < expected.height(); ++y) {
            const auto* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            const auto* got = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
            for (int x = 0; x < expected.width(); ++x)
                worst = std::max({worst, std::abs(qRed(want[x]) - qRed(got[x])),
                                  std::abs(qGreen(want[x]) - qGreen(got[x])),
                                  std::abs(qBlue(want[x]) - qBlue(got[x]))});
        }
        // Dropping the lowest bit of a channel can make a difference of up to 2 after rounding.
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }
}

void TestPrint::exportRefusesAnUnknownKind() {
    TdmPrintCU print;
    print.FFormFile = &FForm;
    QString error;
    // An extension with no export kind fails, names the path in the error, and creates no file.
    QVERIFY(!print.ExportByName(QString::fromStdString(FDir.path("copy.doc")), error));
    QVERIFY(error.contains(QStringLiteral("copy.doc")));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(FDir.path("copy.doc"))));
}

void TestPrint::findsATextWhereThePageShowsIt() {
    const auto printed = printPdf(); // the individual's two pages
    TdmPrintCU print;
    print.FFormFile = &FForm;
    // The same measuring device goes to Pages and Find, so found places share the report's
    // coordinates.
    const QImage measure = TPrintReport::MeasureDevice(TPrintReport::DocumentDpi);
    const auto pages = print.Pages(measure);
    QCOMPARE(pages.size(), printed.size());

    // In any letter case, on the page the text is printed on, over the text as the PDF has it:
    // the client's surname on the first page, the contact only overleaf.
    const struct {
        const char* Searched;
        const char* Printed;
    } cases[] = {{"nguyen", "Nguyen"},
                 {"SAM TAYLOR", "Sam Taylor"},
                 {"Agent's signature", "Agent's signature"}};
    for (const auto& [searched, printedAs] : cases) {
        const auto found = TPrintFind::Find(pages, QString::fromUtf8(searched), measure);
        const auto inPdf = findAll(printed, QString::fromUtf8(printedAs));
        // Find must match as many places as the PDF prints the words.
        QCOMPARE(found.size(), inPdf.size());
        QCOMPARE(found.front().Page, inPdf.front().Page);
        const QPointF corner = found.front().Place.topLeft();
        // Find's places are measured from the printable area; adding the margin makes them page
        // positions like the PDF's.
        QVERIFY2(std::abs(corner.x() + TPrintReport::Margin - inPdf.front().X) < 0.5, searched);
        QVERIFY2(std::abs(corner.y() + TPrintReport::Margin - inPdf.front().Y) < 1.5, searched);
    }
    // Page index 1 is the second page.
    QCOMPARE(TPrintFind::Find(pages, QStringLiteral("Sam Taylor"), measure).front().Page, 1);
    // Every occurrence, in reading order.
    const auto dates = TPrintFind::Find(pages, QStringLiteral("date"), measure);
    // The search matches "date" inside longer captions, in any letter case.
    QCOMPARE(dates.size(), std::size_t(3)); // Date Of Birth, and the two signatures' dates
    QVERIFY(std::is_sorted(dates.begin(), dates.end(), [](const auto& A, const auto& B) {
        // Places on the same row may differ by up to 0.1 in top without counting as out of order.
        return A.Page < B.Page || (A.Page == B.Page && A.Place.top() < B.Place.top() - 0.1);
    }));
    QVERIFY(TPrintFind::Find(pages, QStringLiteral("no such text"), measure).empty());
    // An empty search finds nothing.
    QVERIFY(TPrintFind::Find(pages, QString(), measure).empty());
}

void TestPrint::exportReplacesOnlyAFileOfItsOwnKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("there"); // what the file at the name holds before
    QTest::addColumn<bool>("replaced");

    // The first line of a form's data file; an export must never replace a file that starts with
    // it.
    const QByteArray form("ELS CU 2004 CLIENT UPDATE - FORM DATA FILE REV 1.0\r\n");
    QTest::newRow("PDF over a form") << "copy.pdf" << form << false;
    QTest::newRow("PNG over a form") << "copy.png" << form << false;
    // The first bytes of a PNG file's signature.
    QTest::newRow("JPEG over a PNG") << "copy.jpg" << QByteArray("\x89PNG\r\n") << false;
    QTest::newRow("PDF over an older PDF") << "copy.pdf" << QByteArray("%PDF-1.4\n") << true;
    QTest::newRow("BMP over an older BMP") << "copy.bmp" << QByteArray("BM old") << true;
    QTest::newRow("GIF over a PNG") << "copy.gif" << QByteArray("\x89PNG\r\n") << false;
    QTest::newRow("workbook over a form") << "copy.xlsx" << form << false;
    QTest::newRow("workbook over an older workbook")
        << "copy.xlsx" << QByteArray("PK\x03\x04 old") << true;
    QTest::newRow("HTML over a form") << "copy.html" << form << false;
    QTest::newRow("HTML over an older HTML")
        << "copy.htm" << QByteArray("<!DOCTYPE html>\n<html>old") << true;
    QTest::newRow("XHTML over an HTML")
        << "copy.xhtml" << QByteArray("<!DOCTYPE html>\n<html>old") << false;
    QTest::newRow("XHTML over an older XHTML")
        << "copy.xhtml" << QByteArray("<?xml version=\"1.0\"?>\n<html/>") << true;
    QTest::newRow("RTF over a form") << "copy.rtf" << form << false;
    QTest::newRow("RTF over an older RTF") << "copy.rtf" << QByteArray("{\\rtf1 old}") << true;
}

void TestPrint::exportReplacesOnlyAFileOfItsOwnKind() {
    QFETCH(QString, name);
    QFETCH(QByteArray, there);
    QFETCH(bool, replaced);
    const std::string path = FDir.path(name.toStdString());
    // The file is written before the export, so the export finds it already there.
    TempDir::writeBytes(path, there.toStdString());
    FForm.BuildTagList();
    TdmPrintCU print;
    print.FFormFile = &FForm;
    QString error;
    QCOMPARE(print.ExportByName(QString::fromStdString(path), error), replaced);
    // The bytes on disk change exactly when the export reported success.
    QCOMPARE(TempDir::readBytes(path) != there.toStdString(), replaced);
    if (!replaced)
        QVERIFY2(error.contains(QString::fromStdString(path)), qPrintable(error));
}

QTEST_MAIN(TestPrint)
#include "PrintTest.moc"

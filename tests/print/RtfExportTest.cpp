/*
 * Tests the RTF export of a printed form by parsing the bytes it writes with a small local RTF
 * reader and comparing what that reader shows with the report the print module lays out. parseRtf
 * turns bytes into a tree of groups, control words and characters, and textOf, word, countWords,
 * itemsByPage and colourTable query that tree. Before each test, init refills the shared form with
 * a valid individual whose surname holds braces, a backslash and non-ASCII letters. setUpPrint
 * binds a print object to the form after the test has changed its fields. The tests check paper
 * size, page breaks, each frame's text, place, font and colour, and the round trip of single
 * characters.
 */
#include "print/RtfExport.h"
#include "print/Print.h"

#include "controls/FormText.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>

// The RTF export read back by a small RTF reader of its own (groups, control words, text), as a
// word processor reads it: the paper, the pages, every item's frame and text in order.

namespace {

// A node of an RTF document: a control word with its parameter, a character of text (a hex
// escape keeps its byte), or a group of nodes.
struct TRtfNode {
    // Word is a control word such as \pard, Hex is a \'hh escape whose byte sits in Char, Text is
    // a plain or escaped literal character, and Group holds Children.
    enum class TKind { Word, Text, Hex, Group };
    TKind Kind = TKind::Text;
    QByteArray Word;
    // Set only when a sign or digits follow the word: \fs20 gives 20, \li-5 gives -5, and \line
    // gives none.
    std::optional<int> Parameter;
    char Char = 0;
    std::vector<TRtfNode> Children;
};

struct TParsed {
    QString Error; // empty when the braces balance and the document is one group
    // Stays a default node (Text kind, no children) whenever Error is set.
    TRtfNode Root;
};

bool isLetter(char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

bool isDigit(char C) {
    return C >= '0' && C <= '9';
}

TParsed parseRtf(const QByteArray& Bytes) {
    TParsed parsed;
    // A stack of open groups: each closing brace pops the innermost group and adds it to its
    // parent, and popping the outermost group ends the loop with that group as Root.
    std::vector<TRtfNode> open;
    qsizetype i = 0;
    // Only called while a group is open: the first byte must be '{', and the loop stops as soon as
    // the outermost group closes.
    const auto add = [&](TRtfNode Node) {
        open.back().Children.push_back(std::move(Node));
    };
    if (!Bytes.startsWith('{'))
        return {QStringLiteral("the document does not start with a group"), {}};
    while (i < Bytes.size()) {
        const char c = Bytes[i++];
        if (c == '{') {
            open.emplace_back().Kind = TRtfNode::TKind::Group;
        } else if (c == '}') {
            if (open.empty())
                return {QStringLiteral("a closing brace without its group at %1").arg(i), {}};
            TRtfNode group = std::move(open.back());
            open.pop_back();
            if (open.empty()) {
                parsed.Root = std::move(group);
                break;
            }
            add(std::move(group));
        } else if (c == '\r' || c == '\n') {
            continue;
        } else if (c != '\\') {
            add({TRtfNode::TKind::Text, {}, {}, c, {}});
        } else if (i < Bytes.size() && isLetter(Bytes[i])) {
            TRtfNode word{TRtfNode::TKind::Word, {}, {}, 0, {}};
            while (i < Bytes.size() && isLetter(Bytes[i]))
                word.Word += Bytes[i++];
            const qsizetype digits = i;
            if (i < Bytes.size() && Bytes[i] == '-')
                ++i;
            while (i < Bytes.size() && isDigit(Bytes[i]))
                ++i;
            if (i > digits)
                word.Parameter = Bytes.mid(digits, i - digits).toInt();
            if (i < Bytes.size() && Bytes[i] == ' ')
                ++i;
            add(std::move(word));
        } else if (i + 2 < Bytes.size() && Bytes[i] == '\'') {
            add({TRtfNode::TKind::Hex, {}, {}, char(Bytes.mid(i + 1, 2).toInt(nullptr, 16)), {}});
            i += 3;
        } else if (i < Bytes.size()) {
            // Any other control symbol also lands here as its bare character.
            add({TRtfNode::TKind::Text, {}, {}, Bytes[i++], {}}); // \\, \{ and \}
        }
    }
    // The root stays of Text kind when the input ends before the outermost brace closes.
    if (!open.empty() || parsed.Root.Kind != TRtfNode::TKind::Group)
        return {QStringLiteral("the groups do not close"), {}};
    // Whitespace after the final brace is allowed, while anything else is an error.
    if (i != Bytes.size() && !Bytes.mid(i).trimmed().isEmpty())
        return {QStringLiteral("text after the document's group"), {}};
    return parsed;
}

// The text of a group as a reader shows it: one that knows Unicode takes \u and skips the
// character after it, one that does not takes that character (a Windows-1252 byte).
QString textOf(const TRtfNode& Group, bool Unicode = true) {
    QString text;
    bool skip = false;
    for (const TRtfNode& node : Group.Children) {
        switch (node.Kind) {
        case TRtfNode::TKind::Word:
            if (node.Word == "u" && Unicode) {
                // The parameter is taken as one 16-bit unit, so a negative value wraps: -1 becomes
                // 0xFFFF.
                text += QChar(char16_t(*node.Parameter));
                skip = true;
            } else if (node.Word == "line") {
                text += u'\n';
            } else if (node.Word == "tab") {
                text += u'\t';
            }
            break;
        case TRtfNode::TKind::Text:
        case TRtfNode::TKind::Hex:
            if (!skip)
                text += FromFormText(std::string_view(&node.Char, 1));
            skip = false;
            break;
        case TRtfNode::TKind::Group:
            text += textOf(node, Unicode);
            break;
        }
    }
    return text;
}

// Looks only at the group's direct children, not nested groups, and returns the first match or
// null.
const TRtfNode* word(const TRtfNode& Group, const char* Word) {
    for (const TRtfNode& node : Group.Children)
        if (node.Kind == TRtfNode::TKind::Word && node.Word == Word)
            return &node;
    return nullptr;
}

// Unlike word, this counts through nested groups too.
int countWords(const TRtfNode& Group, const char* Word) {
    int count = 0;
    for (const TRtfNode& node : Group.Children)
        count +=
            node.Kind == TRtfNode::TKind::Group ? countWords(node, Word) : int(node.Word == Word);
    return count;
}

// The items of each page: the groups of framed paragraphs, pages parted by \page.
std::vector<std::vector<const TRtfNode*>> itemsByPage(const TRtfNode& Root) {
    // Starts with one page, so items before the first \page belong to page one; only top-level
    // groups holding both \pard and \posx count as items.
    std::vector<std::vector<const TRtfNode*>> pages(1);
    for (const TRtfNode& node : Root.Children) {
        if (node.Kind == TRtfNode::TKind::Group && word(node, "pard") && word(node, "posx"))
            pages.back().push_back(&node);
        else if (node.Kind == TRtfNode::TKind::Word && node.Word == "page")
            pages.emplace_back();
    }
    return pages;
}

// What each item of a report page shows, in the order of the page; a memo its lines.
QStringList itemTexts(const TPrintReport::TPage& Page) {
    QStringList texts;
    // Each page entry pairs an item with its wrapped lines, and only memos use the lines.
    for (const auto& [item, lines] : Page) {
        switch (item.Kind) {
        case TPrintReport::TItemKind::Text:
        case TPrintReport::TItemKind::Box:
            texts << item.Text;
            break;
        case TPrintReport::TItemKind::CheckBox:
            // A ticked box is expected to read "X", and an unticked box or a line reads as empty
            // text.
            texts << (item.Checked ? QStringLiteral("X") : QString());
            break;
        case TPrintReport::TItemKind::Memo:
            texts << lines.join(u'\n');
            break;
        case TPrintReport::TItemKind::Line:
            texts << QString();
            break;
        }
    }
    return texts;
}

QStringList groupTexts(const std::vector<const TRtfNode*>& Items) {
    QStringList texts;
    for (const TRtfNode* item : Items)
        texts << textOf(*item);
    return texts;
}

bool asciiOnly(const QByteArray& Bytes) {
    // The export must write 7-bit bytes only, so every other character has to arrive through an
    // escape.
    return std::all_of(Bytes.begin(), Bytes.end(), [](char C) { return (unsigned char)C < 0x80; });
}

// The colour table's colours, counted from 1 as \cf counts them.
std::vector<QColor> colourTable(const TRtfNode& Root) {
    std::vector<QColor> colours;
    for (const TRtfNode& node : Root.Children) {
        if (node.Kind != TRtfNode::TKind::Group || !word(node, "colortbl"))
            continue;
        // Each \red starts a new colour and \green and \blue fill in the latest one; index 0 of
        // the vector is what \cf1 names.
        for (const TRtfNode& part : node.Children) {
            if (part.Word == "red")
                colours.emplace_back(*part.Parameter, 0, 0);
            else if (part.Word == "green")
                colours.back().setGreen(*part.Parameter);
            else if (part.Word == "blue")
                colours.back().setBlue(*part.Parameter);
        }
    }
    return colours;
}

// Braces, a backslash and non-ASCII letters in one name test both RTF escaping and the Unicode
// path.
const QString Surname = QStringLiteral("{Sm\u00EEth} \\ Caf\u00E9");

} // namespace

class TestRtfExport : public QObject {
    Q_OBJECT

private slots:
    void init();

    void everyTextOfEveryPageInOrder_data();
    void everyTextOfEveryPageInOrder();
    void framesStandWhereTheReportPlacesThem();
    void charactersComeBackAsWritten_data();
    void charactersComeBackAsWritten();

private:
    TempDir FDir;
    // Shared by all tests; init rebuilds it before each one.
    TCU2004FormFileObject FForm;

    void setUpPrint(TdmPrintCU& Print);
};

// Qt Test calls this before every test function; Fields is cleared first so fields set by an
// earlier test do not carry over.
void TestRtfExport::init() {
    FForm.Fields.clear();
    FillValidIndividual(FForm);
    FForm.SetField(CUField::FamilyName, ToFormText(Surname));
    // A CRLF and braces inside a memo test line breaks and escaping in wrapped text.
    FForm.SetField(CUField::Reasons, "First reason\r\nSecond {reason}");
}

void TestRtfExport::setUpPrint(TdmPrintCU& Print) {
    // The tag list is built from the fields as they stand, so a test sets its fields before
    // calling this.
    FForm.BuildTagList();
    Print.FFormFile = &FForm;
    Print.FNoVErrors = false; // the red warning too
    // A fixed time makes the printed time stamp a known item text.
    Print.FPrintTime = QDateTime(QDate(2004, 7, 9), QTime(14, 5, 6));
}

void TestRtfExport::everyTextOfEveryPageInOrder_data() {
    QTest::addColumn<bool>("individual");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("itemNumbers"); // each followed by its caption
    QTest::newRow("individual") << true << 2
                                << QStringList{
                                       "2a.", "Title",
                                       "2b.", "Sex Code",
                                       "3.",  "Income Tax - Postal address for service of notices",
                                       "5a.", "Previous Individual Surname"};
    QTest::newRow("company") << false << 1
                             << QStringList{"2d.", "Name", "2f.",
                                            "TFN", "5b.",  "Previous Non Individual Name"};
}

void TestRtfExport::everyTextOfEveryPageInOrder() {
    QFETCH(bool, individual);
    QFETCH(int, pages);
    QFETCH(QStringList, itemNumbers);
    // Client type "1" gives the company layout, whose name field then carries the awkward surname.
    if (!individual) {
        FForm.SetField(CUField::ClientType, "1");
        FForm.SetField(CUField::NonIndividualName1, ToFormText(Surname));
    }
    TdmPrintCU print;
    setUpPrint(print);
    // Laid out at the document resolution, and the export's pages are compared against this
    // layout.
    const auto report = print.Pages(TPrintReport::MeasureDevice(TPrintReport::DocumentDpi));
    const QString path = QString::fromStdString(FDir.path("copy.rtf"));
    QString error;
    QVERIFY2(print.ExportByName(path, error), qPrintable(error));
    const QByteArray bytes = QByteArray::fromStdString(TempDir::readBytes(path.toStdString()));

    QVERIFY(asciiOnly(bytes));
    const TParsed parsed = parseRtf(bytes);
    QVERIFY2(parsed.Error.isEmpty(), qPrintable(parsed.Error));
    const TRtfNode& root = parsed.Root;
    QCOMPARE(root.Children.front().Word, QByteArray("rtf"));
    QCOMPARE(root.Children.front().Parameter, 1);
    // A4 with the report's margins of 6.35 mm, in twips.
    const std::pair<const char*, int> paper[] = {{"paperw", 11906}, {"paperh", 16838},
                                                 {"margl", 360},    {"margr", 360},
                                                 {"margt", 360},    {"margb", 360}};
    // 1440 twips per inch, so a margin of 6.35 mm, a quarter inch, is 360 twips.
    for (const auto& [name, twips] : paper) {
        QVERIFY2(word(root, name), name);
        QCOMPARE(word(root, name)->Parameter, twips);
    }

    QCOMPARE(int(report.size()), pages);
    // One \page between consecutive pages, so n pages give n-1 breaks.
    QCOMPARE(countWords(root, "page"), pages - 1);
    const auto items = itemsByPage(root);
    QCOMPARE(items.size(), report.size());
    // Texts must match page by page in the same order, so the export neither drops, adds nor
    // reorders items.
    for (std::size_t p = 0; p < report.size(); ++p)
        QCOMPARE(groupTexts(items[p]), itemTexts(report[p]));

    const QStringList first = groupTexts(items[0]);
    // Numbers and captions alternate, and each caption must be the item right after its number; a
    // missing number gives indexOf -1 and thus compares the page's first item.
    for (qsizetype i = 0; i < itemNumbers.size(); i += 2)
        QCOMPARE(first.value(first.indexOf(itemNumbers[i]) + 1), itemNumbers[i + 1]);
    QVERIFY(first.contains(Surname));
}

void TestRtfExport::framesStandWhereTheReportPlacesThem() {
    // Question 1's is the only tick.
    FForm.SetField(CUField::ChangeOfAddress, "N");
    FForm.SetField(CUField::ModifyClientActivityStatement, "N");
    TdmPrintCU print;
    setUpPrint(print);
    // Rtf is called directly on the report, with no file written.
    const QByteArray bytes =
        TRtfExport::Rtf(print.Pages(TPrintReport::MeasureDevice(TPrintReport::DocumentDpi)));
    const TParsed parsed = parseRtf(bytes);
    QVERIFY2(parsed.Error.isEmpty(), qPrintable(parsed.Error));
    const auto page = itemsByPage(parsed.Root).at(0);
    // Returns a static empty node when no item has this exact text, so the next check fails on
    // empty Children instead of reading past the end.
    const auto itemWith = [&](const QString& Text) -> const TRtfNode& {
        static const TRtfNode none;
        const auto found = std::find_if(
            page.begin(), page.end(), [&](const TRtfNode* Item) { return textOf(*Item) == Text; });
        return found == page.end() ? none : **found;
    };
    const auto parameter = [](const TRtfNode& Item, const char* Word) {
        const TRtfNode* node = word(Item, Word);
        // Gives -1 when the word is missing or has no parameter.
        return node && node->Parameter ? *node->Parameter : -1;
    };
    // Millimetres from the paper's corner, as designed; a height given is exact (negative).
    struct TExpected {
        const char* Text;
        double X, Y, Width, Height;
        int HalfPoints;
    };
    // A NaN place is not checked.
    const double none = std::nan("");
    // The expected tops below are the 6.35 mm margin plus offsets of the design.
    const double detailsTop = 6.35 + 9.525 + 43.921 + 58.473 + 6.35;
    const TExpected expected[] = {
        {"Tax Orvex 2004 CU Form", 6.35, 6.35 + 1.058, 197.3, none, 28},
        {"2a.", 6.35 + 0.794, detailsTop + 0.529, none, none, 20},
        {"Ms", 6.35 + 29.104, detailsTop, 158.75, -5.556, 20},
        {"14/03/1972", 6.35 + 29.104, detailsTop + 36.513, 46.567, -5.556, 20},
        // Question 1's small box, centred in its 6.35 mm square.
        {"X", 6.35 + 7.408 + 1.175, detailsTop - 6.35 + 1.175, 4, -4, 20},
        {"09/07/2004 14:05:06", 6.35 + 163.513, 297 - 6.35 - 9.79 + 6.085, none, none, 18},
    };
    for (const TExpected& item : expected) {
        const TRtfNode& group = itemWith(QString::fromUtf8(item.Text));
        QVERIFY2(!group.Children.empty(), item.Text);
        // fs counts half-points: 20 is a 10-point font and 28 a 14-point one.
        QCOMPARE(parameter(group, "fs"), item.HalfPoints);
        const std::pair<const char*, double> places[] = {
            {"posx", item.X}, {"posy", item.Y}, {"absw", item.Width}, {"absh", item.Height}};
        for (const auto& [name, mm] : places)
            if (!std::isnan(mm))
                QVERIFY2(std::abs(parameter(group, name) - mm * 1440 / 25.4) < 2,
                         qPrintable(QStringLiteral("%1: %2 %3 for %4 mm")
                                        .arg(item.Text, name)
                                        .arg(parameter(group, name))
                                        .arg(mm)));
        // \pvpg and \phpg measure posx and posy from the page edge, which is why each expected
        // place includes the 6.35 mm margin.
        QVERIFY(word(group, "pvpg") && word(group, "phpg"));
    }
    QVERIFY(word(itemWith(QStringLiteral("Tax Orvex 2004 CU Form")), "qc"));
    QVERIFY(word(itemWith(QStringLiteral("Tax Orvex 2004 CU Form")), "b"));
    QVERIFY(word(itemWith(QStringLiteral("Ms")), "brdrt"));
    // The warning in red, everything else in black.
    const auto colours = colourTable(parsed.Root);
    const auto colourOf = [&](const char* Text) {
        // An index outside the table gives an invalid QColor, which fails the comparison.
        const int index = parameter(itemWith(QString::fromUtf8(Text)), "cf");
        return index >= 1 && index <= int(colours.size()) ? colours[std::size_t(index - 1)]
                                                          : QColor();
    };
    QCOMPARE(colourOf("FORM CONTAINS V-ERRORS AND IS NOT VALID"), QColor(Qt::red));
    QCOMPARE(colourOf("Ms"), QColor(Qt::black));
}

void TestRtfExport::charactersComeBackAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("withoutUnicode"); // as a reader that knows no Unicode shows it
    // Backslash sequences in the text must come back literally, not as control words such as \b0.
    QTest::newRow("RTF's own characters") << "{a} \\b0 \\\\"
                                          << "{a} \\b0 \\\\";
    QTest::newRow("Windows-1252") << "Caf\u00E9 \u20AC5 \u00C6"
                                  << "Caf\u00E9 \u20AC5 \u00C6";
    QTest::newRow("beyond Windows-1252") << "\u03A9mega"
                                         << "?mega";
    // Both readers must see the same text for characters that have a single-byte fallback.
    QTest::newRow("beyond 16 bits") << "smile \U0001F600"
                                    << "smile ??";
    // A newline or tab must be written as \line or \tab, since the reader drops raw line breaks.
    QTest::newRow("lines and tabs") << "one\ntwo\tthree"
                                    << "one\ntwo\tthree";
    // A space right after a control word is consumed as its delimiter, so leading and trailing
    // spaces show whether the export loses one there.
    QTest::newRow("spaces kept") << "  two before, one after "
                                 << "  two before, one after ";
}

void TestRtfExport::charactersComeBackAsWritten() {
    QFETCH(QString, text);
    QFETCH(QString, withoutUnicode);
    TPrintReport::TItem item;
    item.Place = QRectF(10, 20, 0, 0);
    item.Text = text;
    // One page holding one item with no memo lines.
    const QByteArray bytes = TRtfExport::Rtf({{{item, {}}}});
    QVERIFY(asciiOnly(bytes));
    const TParsed parsed = parseRtf(bytes);
    QVERIFY2(parsed.Error.isEmpty(), qPrintable(parsed.Error));
    const auto items = itemsByPage(parsed.Root);
    QCOMPARE(items.size(), std::size_t(1));
    QCOMPARE(items[0].size(), std::size_t(1));
    QCOMPARE(textOf(*items[0][0]), text);
    // The same group read by a reader without Unicode shows the fallback characters instead.
    QCOMPARE(textOf(*items[0][0], false), withoutUnicode);
}

QTEST_MAIN(TestRtfExport)
#include "RtfExportTest.moc"

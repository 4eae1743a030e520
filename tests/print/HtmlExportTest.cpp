#include "print/HtmlExport.h"
#include "print/Print.h"

#include "controls/FormText.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "tests/support/PdfWords.h"
#include "tests/support/SampleForms.h"
#include "tests/support/TempDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>

#include <signal.h>

// The web page export read back as a reader finds it: the XHTML through an XML parser, the HTML
// against it, and the HTML printed by a real browser against the PDF of the same form.

namespace {

// The surname carries every character markup gives a meaning to, and one beyond ASCII.
const QString TrickySurname = QStringLiteral("O'Brien <&\"'> Zo\u00EB");

// One absolutely placed block of a page: its class, its style and its text.
struct TBlock {
    QString Class;
    QString Style;
    QString Text;
};
using THtmlPage = std::vector<TBlock>;

struct TXhtml {
    QString Error; // empty when the document is well-formed
    QString RootNamespace;
    QString Title;
    std::vector<THtmlPage> Pages;
};

TXhtml parseXhtml(const QByteArray& Bytes) {
    TXhtml result;
    QXmlStreamReader reader(Bytes);
    int depth = 0;     // of the elements
    int pageDepth = 0; // of the open page's element; 0 outside a page
    bool inTitle = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QString classes = reader.attributes().value(QStringLiteral("class")).toString();
            if (depth == 1)
                result.RootNamespace = reader.namespaceUri().toString();
            inTitle = reader.name() == QStringLiteral("title");
            if (classes == QStringLiteral("page")) {
                result.Pages.emplace_back();
                pageDepth = depth;
            } else if (pageDepth && depth == pageDepth + 1) {
                result.Pages.back().push_back(
                    {classes, reader.attributes().value(QStringLiteral("style")).toString(), {}});
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == pageDepth)
                pageDepth = 0;
            --depth;
            inTitle = false;
            break;
        case QXmlStreamReader::Characters:
            if (inTitle)
                result.Title += reader.text();
            else if (pageDepth && depth > pageDepth)
                result.Pages.back().back().Text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        result.Error =
            reader.errorString() + QStringLiteral(" at line %1").arg(reader.lineNumber());
    return result;
}

// A length of a block's style in millimetres; NaN when the style does not give it in mm.
double styleMm(const TBlock& Block, const QString& Property) {
    const QRegularExpression pattern(QStringLiteral("(?:^|;)%1:(-?[\\d.]+)mm").arg(Property));
    const auto match = pattern.match(Block.Style);
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
}

// Every text a page prints, in the order of the page: captions, values, ticks, memo lines.
QStringList printedTexts(const TPrintReport::TPage& Page) {
    QStringList texts;
    for (const auto& [item, lines] : Page) {
        switch (item.Kind) {
        case TPrintReport::TItemKind::Text:
        case TPrintReport::TItemKind::Box:
            texts << item.Text.split(u'\n');
            break;
        case TPrintReport::TItemKind::CheckBox:
            texts << (item.Checked ? QStringLiteral("X") : QString());
            break;
        case TPrintReport::TItemKind::Memo:
            texts << lines;
            break;
        case TPrintReport::TItemKind::Line:
            break;
        }
    }
    texts.removeAll(QString());
    return texts;
}

QStringList blockTexts(const THtmlPage& Page) {
    QStringList texts;
    for (const TBlock& block : Page)
        if (!block.Text.isEmpty())
            texts << block.Text;
    return texts;
}

const TBlock* blockWithText(const THtmlPage& Page, const QString& Text) {
    for (const TBlock& block : Page)
        if (block.Text == Text)
            return &block;
    return nullptr;
}

QByteArray bodyOf(const QByteArray& Document) {
    const qsizetype start = Document.indexOf("<body>");
    return Document.mid(start, Document.indexOf("</body>") - start);
}

// The processes whose command line names Marker (the browser's own profile folder): those a run
// of the browser started.
QList<qint64> processesNaming(const QByteArray& Marker) {
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (number && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(Marker))
            found << pid;
    }
    return found;
}

} // namespace

class TestHtmlExport : public QObject {
    Q_OBJECT

private slots:
    void init();

    void xhtmlIsWellFormedWithEveryTextInOrder_data();
    void xhtmlIsWellFormedWithEveryTextInOrder();
    void htmlIsTheSamePageInHtmlSyntax();
    void itemsStandWhereTheDesignPutsThem();
    void browserPrintsTheHtmlAsThePdf();

private:
    TempDir FDir;
    TCU2004FormFileObject FForm;

    void setUpPrint(TdmPrintCU& Print);
    std::vector<TPrintReport::TPage> reportPages();
    QString exportTo(const QString& Name);
};

void TestHtmlExport::init() {
    FForm.Fields.clear();
    FillValidIndividual(FForm);
    FForm.SetField(CUField::FamilyName, ToFormText(TrickySurname));
    FForm.SetField(CUField::Reasons, "First reason\r\nSecond reason");
}

void TestHtmlExport::setUpPrint(TdmPrintCU& Print) {
    FForm.BuildTagList();
    Print.FFormFile = &FForm;
    Print.FNoVErrors = false; // the red warning too
    Print.FPrintTime = QDateTime(QDate(2004, 7, 9), QTime(14, 5, 6));
}

std::vector<TPrintReport::TPage> TestHtmlExport::reportPages() {
    TdmPrintCU print;
    setUpPrint(print);
    return print.Pages(TPrintReport::MeasureDevice(TPrintReport::DocumentDpi));
}

QString TestHtmlExport::exportTo(const QString& Name) {
    TdmPrintCU print;
    setUpPrint(print);
    const QString path = QString::fromStdString(FDir.path(Name.toStdString()));
    QString error;
    if (!print.ExportByName(path, error))
        qFatal("%s", qPrintable(error));
    return path;
}

void TestHtmlExport::xhtmlIsWellFormedWithEveryTextInOrder_data() {
    QTest::addColumn<bool>("individual");
    QTest::newRow("individual, two pages") << true;
    QTest::newRow("company, one page") << false;
}

void TestHtmlExport::xhtmlIsWellFormedWithEveryTextInOrder() {
    QFETCH(bool, individual);
    if (!individual) {
        FForm.SetField(CUField::ClientType, "1");
        FForm.SetField(CUField::NonIndividualName1, "Smith & Sons <Pty> Ltd");
    }
    const auto report = reportPages();
    const QString path = exportTo(QStringLiteral("copy.xhtml"));
    const TXhtml xhtml = parseXhtml(TempDir::readBytes(path.toStdString()).c_str());
    QVERIFY2(xhtml.Error.isEmpty(), qPrintable(xhtml.Error));
    QCOMPARE(xhtml.RootNamespace, QStringLiteral("http://www.w3.org/1999/xhtml"));
    QCOMPARE(xhtml.Title, QStringLiteral("Tax Orvex 2004 CU Form"));
    QCOMPARE(xhtml.Pages.size(), report.size());
    QCOMPARE(report.size(), std::size_t(individual ? 2 : 1));
    for (std::size_t i = 0; i < report.size(); ++i)
        QCOMPARE(blockTexts(xhtml.Pages[i]), printedTexts(report[i]));
    const QString name = individual ? TrickySurname : QStringLiteral("Smith & Sons <Pty> Ltd");
    QVERIFY(blockWithText(xhtml.Pages[0], name));
}

void TestHtmlExport::htmlIsTheSamePageInHtmlSyntax() {
    const QByteArray html =
        QByteArray::fromStdString(TempDir::readBytes(exportTo("copy.html").toStdString()));
    const QByteArray xhtml =
        QByteArray::fromStdString(TempDir::readBytes(exportTo("copy.xhtml").toStdString()));
    QVERIFY(html.startsWith("<!DOCTYPE html>\n<html"));
    QVERIFY(html.contains("<meta charset=\"utf-8\">"));
    QVERIFY(!html.contains("/>"));
    QVERIFY(xhtml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVERIFY(html.contains("<title>Tax Orvex 2004 CU Form</title>"));
    QVERIFY(bodyOf(html).contains("class=\"page\""));
    QCOMPARE(bodyOf(html), bodyOf(xhtml));
    // The surname as text, escaped, in UTF-8.
    QVERIFY(html.contains("O&#39;Brien &lt;&amp;&quot;&#39;&gt; Zo\xC3\xAB"));
}

void TestHtmlExport::itemsStandWhereTheDesignPutsThem() {
    // Question 1's is the only tick.
    FForm.SetField(CUField::ChangeOfAddress, "N");
    FForm.SetField(CUField::ModifyClientActivityStatement, "N");
    const TXhtml xhtml = parseXhtml(
        QByteArray::fromStdString(TempDir::readBytes(exportTo("copy.xhtml").toStdString())));
    QVERIFY2(xhtml.Error.isEmpty(), qPrintable(xhtml.Error));
    const THtmlPage& page = xhtml.Pages.at(0);
    // Places on the paper: the design's places from the printable area plus the margin, to
    // within the half of a frame's pen the frames reach beyond their designed edges. A text is
    // placed by the top left of its line; a frame is the block before its text.
    const auto at = [&](const QString& Text, bool Frame) {
        const TBlock* block = blockWithText(page, Text);
        return !block || (Frame && block == &page.front()) ? TBlock{}
               : Frame                                     ? *(block - 1)
                                                           : *block;
    };
    struct TExpected {
        const char* Text;
        bool Frame;
        double Left, Top, Width, Height; // NaN: not given
    };
    const double none = std::nan("");
    const double detailsTop = 6.35 + 9.525 + 43.921 + 58.473 + 6.35;
    const TExpected expected[] = {
        // The title is centred: its middle at the middle of the page.
        {"Tax Orvex 2004 CU Form", false, 105.0, 6.35 + 1.058, none, none},
        {"2a.", false, 6.35 + 0.794, detailsTop + 0.529, none, none},
        {"Title", false, 6.35 + 7.938, detailsTop + 0.794, none, none},
        {"Ms", true, 6.35 + 29.104, detailsTop, 158.75, 5.556},
        {"Ms", false, 6.35 + 29.104 + 0.8, detailsTop + 0.8, none, none},
        {"14/03/1972", true, 6.35 + 29.104, detailsTop + 36.513, 46.567, 5.556},
        // Question 1's small box, centred in its 6.35 mm square, the tick in its middle.
        {"X", true, 6.35 + 7.408 + 1.175, detailsTop - 6.35 + 1.175, 4, 4},
        {"X", false, 6.35 + 7.408 + 3.175, none, none, none},
        {"First reason", false, 6.35 + 29.104 + 1.059, 6.35 + 9.525 + 43.921 + 25.135 + 0.53, none,
         none},
        {"FORM CONTAINS V-ERRORS AND IS NOT VALID", false, 6.35 + 49.477, 297 - 6.35 - 9.79, none,
         none},
    };
    for (const TExpected& item : expected) {
        const TBlock block = at(QString::fromUtf8(item.Text), item.Frame);
        QVERIFY2(!block.Style.isEmpty(), item.Text);
        QCOMPARE(block.Class, item.Frame ? QStringLiteral("frame") : QString());
        const double place[] = {
            styleMm(block, QStringLiteral("left")), styleMm(block, QStringLiteral("top")),
            styleMm(block, QStringLiteral("width")), styleMm(block, QStringLiteral("height"))};
        const double designed[] = {item.Left, item.Top, item.Width, item.Height};
        for (int k = 0; k < 4; ++k)
            if (!std::isnan(designed[k]))
                QVERIFY2(std::abs(place[k] - designed[k]) < 0.2,
                         qPrintable(QStringLiteral("%1: %2 for %3")
                                        .arg(item.Text)
                                        .arg(place[k])
                                        .arg(designed[k])));
    }
    QVERIFY(at(QStringLiteral("Tax Orvex 2004 CU Form"), false)
                .Style.contains(QStringLiteral("translateX(-50%)")));
    QVERIFY(at(QStringLiteral("FORM CONTAINS V-ERRORS AND IS NOT VALID"), false)
                .Style.contains(QStringLiteral("color:#ff0000")));
}

// The page a browser prints from the HTML is the PDF's: as many A4 pages, the same words in the
// same order, each where the PDF has it. The browser puts text on the nearest of its own pixels
// (a quarter of a millimetre) in height, and its widths of a long line differ a little.
void TestHtmlExport::browserPrintsTheHtmlAsThePdf() {
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (browser.isEmpty()) {
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            QFAIL("chromium is not installed, and the continuous integration must run this test");
        QSKIP("chromium is not installed: the HTML is not printed by a browser");
    }
    const QString html = exportTo(QStringLiteral("copy.html"));
    const QString pdf = exportTo(QStringLiteral("copy.pdf"));
    const QString printed = QString::fromStdString(FDir.path("browser.pdf"));
    const QString profile = QString::fromStdString(FDir.path("browser-profile"));

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), profile);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels); // its chatter, shown when it fails
    run.start(browser,
              {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
               QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
               QStringLiteral("--no-default-browser-check"),
               QStringLiteral("--user-data-dir=") + profile,
               QStringLiteral("--no-pdf-header-footer"),
               QStringLiteral("--print-to-pdf=") + printed, QUrl::fromLocalFile(html).toString()});
    const bool finished = run.waitForFinished(120000);
    if (!finished) {
        run.kill();
        run.waitForFinished(5000);
    }
    // The browser's helpers end just after it; whatever it leaves running longer is ended, and
    // is a failure.
    const QByteArray marker = profile.toUtf8();
    QList<qint64> left = processesNaming(marker);
    for (QDeadlineTimer grace(10000); !left.isEmpty() && !grace.hasExpired();
         left = processesNaming(marker))
        QThread::msleep(100);
    for (qint64 pid : left)
        ::kill(pid_t(pid), SIGKILL);
    const QByteArray chatter = run.readAll();
    QVERIFY2(finished, chatter.constData());
    QVERIFY2(left.isEmpty(), "the browser left processes running");
    QVERIFY2(QFileInfo::exists(printed), chatter.constData());

    const auto expected = readPdf(pdf);
    const auto actual = readPdf(printed);
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(expected.size(), std::size_t(2));
    for (std::size_t p = 0; p < actual.size(); ++p) {
        QCOMPARE(qRound(actual[p].Width), 595); // A4 portrait
        QCOMPARE(qRound(actual[p].Height), 842);
        QStringList printedWords, pdfWords;
        for (const TWord& word : actual[p].Words)
            printedWords << word.Text;
        for (const TWord& word : expected[p].Words)
            pdfWords << word.Text;
        QCOMPARE(printedWords, pdfWords);
        for (std::size_t w = 0; w < actual[p].Words.size(); ++w) {
            const TWord& a = actual[p].Words[w];
            const TWord& e = expected[p].Words[w];
            QVERIFY2(
                std::abs(a.X - e.X) < 0.5 && std::abs(a.Y - e.Y) < 0.25,
                qPrintable(QStringLiteral("\"%1\" on page %2 at %3, %4 mm; the PDF's at %5, %6")
                               .arg(a.Text)
                               .arg(p + 1)
                               .arg(a.X)
                               .arg(a.Y)
                               .arg(e.X)
                               .arg(e.Y)));
        }
    }
}

QTEST_MAIN(TestHtmlExport)
#include "HtmlExportTest.moc"

/*
 * Builds the printed copy of the client update form and hands it to the report for paging and
 * painting. rptPrintCUBeforePrint rebuilds FReport from scratch on each call: a page header, a
 * page footer and, when a form file is set, nine detail sections made from the design tables below
 * and the form's field values. Pages runs that rebuild and then paginates against a measuring
 * device; Render paints the resulting pages one by one; ExportByName sends the whole form through
 * TPrintExport. Each build reads the form's fields again, so a change to the form or to FNoVErrors
 * shows on the next output without other steps.
 */
#include "print/Print.h"

#include "controls/FormText.h"
#include "controls/ShortDate.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "print/PrintExport.h"

#include <span>
#include <string_view>
#include <utility>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

using TItem = TPrintReport::TItem;
using TKind = TPrintReport::TItemKind;
using TSection = TPrintReport::TSection;

// Common sizes of the design, in millimetres.
constexpr double BoxHeight = 5.556;
constexpr double CheckSize = 6.35;
constexpr double CheckLeft = 7.408;
constexpr double LetterLeft = 1.588;
constexpr double QuestionLeft = 13.758;
constexpr double CaptionLeft = 7.938;
constexpr double BoxLeft = 29.104;
constexpr double WideBox = 158.75;
constexpr double ShortBox = 46.567;

// A plain caption, placed by its top left with a zero-size rectangle; Kind is left at TItem's
// default, so the item prints as the report's default kind.
TItem text(double Left, double Top, const QString& Text, bool Bold = false) {
    TItem item;
    item.Place = QRectF(Left, Top, 0, 0);
    item.Text = Text;
    item.Bold = Bold;
    return item;
}

// A value box of the design's fixed row height; only the width varies between boxes.
TItem box(double Left, double Top, double Width, const QString& Value) {
    TItem item;
    item.Kind = TKind::Box;
    item.Place = QRectF(Left, Top, Width, BoxHeight);
    item.Text = Value;
    return item;
}

// Check boxes all stand in one column at CheckLeft, each a CheckSize square, so only their top is
// given.
TItem check(double Top, bool Checked) {
    TItem item;
    item.Kind = TKind::CheckBox;
    item.Place = QRectF(CheckLeft, Top, CheckSize, CheckSize);
    item.Checked = Checked;
    return item;
}

// A horizontal rule: the place has the line's length as its width and zero height.
TItem line(double Left, double Top, double Width) {
    TItem item;
    item.Kind = TKind::Line;
    item.Place = QRectF(Left, Top, Width, 0);
    return item;
}

// A lettered yes/no question: the letter, the caption 0.529 mm above it and the check box.
struct TQuestion {
    const char* Letter;
    double LetterTop;
    const char* Caption;
    // The box's top sits 1.323 mm above the letter's in every row of the tables below, so box and
    // letter share a visual middle.
    double CheckTop;
    int Field;
};

// The rows of the questions section, with tops relative to that section; each row adds three
// items, so this section ends up with 27.
constexpr TQuestion Questions[] = {
    {"A.", 1.323, "Adding a client for income tax purposes?", 0, CUField::AddClientIncomeTax},
    {"B.", 5.821, "Deleting a client for income tax purposes?", 4.498,
     CUField::DeleteClientIncomeTax},
    {"C.", 10.319, "Change of name for income tax purposes?", 8.996, CUField::ChangeOfName},
    {"D.", 14.817, "Change of address for income tax purposes?", 13.494, CUField::ChangeOfAddress},
    {"E.", 19.315, "Adding a client for activity statement purposes?", 17.992,
     CUField::AddClientActivityStatement},
    {"F.", 23.813, "Deleting a client for activity statement purposes?", 22.49,
     CUField::DeleteClientActivityStatement},
    {"G.", 28.31, "Change of address for activity statement purposes?", 26.988,
     CUField::ModifyClientActivityStatement},
    {"H.", 32.808, "Request to receive activity statement for this client via ELS?", 31.485,
     CUField::ReceiveStatementsViaELS},
    {"I.", 37.306, "Request to cease receiving activity statement for this client via ELS?", 35.983,
     CUField::StopStatementsViaELS},
};

// The income-tax-only questions start lower than those above to leave room for the section's own
// heading at its top.
constexpr TQuestion IncomeTaxQuestions[] = {
    {"J.", 5.027, "Taxpayer Deceased", 3.969, CUField::TaxpayerDeceased},
    {"K.", 9.525, "Advise further returns not necessary?", 8.467,
     CUField::FurtherReturnsNotNecessary},
    {"L.", 14.023, "Advise return not necessary for year?", 12.965, CUField::ReturnNotNecessary},
};

// A captioned value box of the client's details: the item number (when it has one), the caption
// and the box.
struct TDetailBox {
    // The number text is left out when this is empty, and likewise the caption when Caption is
    // empty, so a row can be just a further box of the item above.
    const char* Item; // empty for the further lines of an item
    double ItemTop;
    const char* Caption;
    double CaptionTop;
    double BoxTop;
    double Width;
};

constexpr double ItemLeft = 0.794;

// Row order here must match the order of the values passed to detailBoxes: the i-th value goes
// into the i-th box.
constexpr TDetailBox IndividualBoxes[] = {
    {"2a.", 0.529, "Title", 0.794, 0, WideBox},
    {"", 0, "Surname", 6.879, 6.085, WideBox},
    {"", 0, "Firstname", 12.965, 12.171, WideBox},
    {"", 0, "Othername", 19.05, 18.256, WideBox},
    {"", 0, "Suffix", 25.135, 24.342, WideBox},
    {"2b.", 30.956, "Sex Code", 31.221, 30.427, ShortBox},
    {"2c.", 37.042, "Date Of Birth", 37.306, 36.513, ShortBox},
    {"2e.", 43.127, "ABN", 43.392, 42.598, ShortBox},
    {"2f.", 49.213, "TFN", 49.477, 48.683, ShortBox},
};

// The second row has no number and no caption: it is the second name line of 2d.
constexpr TDetailBox NonIndividualBoxes[] = {
    {"2d.", 0.529, "Name", 0.794, 0, WideBox},
    {"", 0, "", 0, 6.085, WideBox},
    {"2e.", 12.7, "ABN", 12.965, 12.171, ShortBox},
    {"2f.", 18.785, "TFN", 19.05, 18.256, ShortBox},
};

// One postal address: its heading and the tops of its four rows of boxes.
struct TAddressBlock {
    const char* Item;
    double ItemTop;
    const char* Caption;
    double CaptionTop;
    // The rows, top down: first line, second line, the suburb, state and postcode row, and the
    // country.
    double RowTops[4];
    int FirstField;
};

// FirstField is the field where a block's address begins; the address parts are added to it as
// offsets, so both blocks share one set of part offsets.
constexpr TAddressBlock AddressBlocks[] = {
    {"3.",
     0,
     "Income Tax - Postal address for service of notices",
     0.265,
     {5.556, 11.642, 17.727, 23.813},
     CUField::PostalAddress},
    {"4.",
     32.544,
     "Activity Statement - Postal address for service of notices",
     32.808,
     {37.835, 43.921, 50.006, 56.092},
     CUField::ServiceAddress},
};

// The agent's details: a caption and its box, in two columns.
struct TAgentBox {
    const char* Caption;
    double CaptionLeft;
    double CaptionTop;
    double BoxLeft;
    double BoxTop;
    double Width;
};

// The signature lines: a caption and the line to sign on.
struct TSignatureLine {
    const char* Caption;
    double CaptionLeft;
    double CaptionTop;
    double LineLeft;
    double LineTop;
    double Width;
};

constexpr TSignatureLine SignatureLines[] = {
    {"Agent's signature", 1.588, 23.019, 29.104, 26.988, 88.636},
    {"Date", 123.825, 23.019, 133.615, 26.988, 54.24},
    {"Client's signature", 2.381, 42.069, 29.104, 46.038, 88.636},
    {"Date", 123.825, 42.069, 133.615, 46.038, 54.24},
};

} // namespace

// ---- filling the report ---------------------------------------------------------------------

namespace {

// Reads the form's fields and turns rows of the design tables into report items; it holds only a
// reference, so the form must outlive it.
class TReportBuilder {
public:
    explicit TReportBuilder(const TCU2004FormFileObject& Form) : FForm(Form) {}

    QString field(int Field) const { return FromFormText(FForm.GetField(Field)); }
    // Only exactly "Y" counts as ticked; any other value, the empty one included, leaves the box
    // clear.
    bool yes(int Field) const { return FForm.GetField(Field) == "Y"; }

    void questions(TSection& Section, std::span<const TQuestion> Rows) const {
        for (const TQuestion& row : Rows) {
            Section.Items.push_back(text(LetterLeft, row.LetterTop, row.Letter, true));
            // The caption goes 0.529 mm above the letter: for question A, 1.323 - 0.529 gives
            // 0.794.
            Section.Items.push_back(text(QuestionLeft, row.LetterTop - 0.529, row.Caption));
            Section.Items.push_back(check(row.CheckTop, yes(row.Field)));
        }
    }

    // Values needs at least as many entries as Rows, as each box takes Values[i] with no check of
    // the size.
    static void detailBoxes(TSection& Section, std::span<const TDetailBox> Rows,
                            std::span<const QString> Values) {
        for (std::size_t i = 0; i < Rows.size(); ++i) {
            const TDetailBox& row = Rows[i];
            if (*row.Item)
                Section.Items.push_back(text(ItemLeft, row.ItemTop, row.Item, true));
            if (*row.Caption)
                Section.Items.push_back(text(CaptionLeft, row.CaptionTop, row.Caption));
            Section.Items.push_back(box(BoxLeft, row.BoxTop, row.Width, Values[i]));
        }
    }

    // The TFN with its trailing number after " / "; the ABN with its branch number right after.
    QString tfnText() const {
        // With a trailing number the text is the TFN, " / " and that number; without one it is the
        // TFN alone, with no separator left dangling.
        const QString trailing = field(CUField::TrailingNumeric);
        return field(CUField::TFN) + (trailing.isEmpty() ? QString() : " / " + trailing);
    }
    // The branch number follows the ABN directly, with no space or separator.
    QString abnText() const { return field(CUField::ABN) + field(CUField::ABNBranch); }

private:
    const TCU2004FormFileObject& FForm;
};

TSection pageHeader() {
    // The header section is 9.525 mm, which clears the rule drawn at 7.673 under the title.
    TSection header{QStringLiteral("PageHeader"), 9.525, {}, true};
    TItem title = text(0, 1.058, QString::fromLatin1(TdmPrintCU::Title), true);
    title.PointSize = 14;
    title.Centred = true;
    // Giving the title the printable width lets the centring span the whole line between the
    // margins.
    title.Place.setWidth(TPrintReport::PrintableWidth);
    header.Items.push_back(title);
    header.Items.push_back(line(0, 7.673, TPrintReport::PrintableWidth));
    return header;
}

// The warning is always added to the footer, and only its visibility follows NoVErrors, so the
// footer's items are the same with or without errors.
TSection pageFooter(bool NoVErrors, const QString& PrintTime) {
    TSection footer{QStringLiteral("PageFooter"), 9.79, {}, true};
    TItem invalid =
        text(49.477, 0, QStringLiteral("FORM CONTAINS V-ERRORS AND IS NOT VALID"), true);
    invalid.PointSize = 12;
    invalid.Colour = Qt::red;
    invalid.Visible = !NoVErrors;
    footer.Items.push_back(invalid);
    footer.Items.push_back(
        text(41.01, 5.556,
             QStringLiteral(
                 "Printed copies of this form will not be accepted for lodgement by the ATO")));
    TItem time = text(163.513, 6.085, PrintTime);
    time.PointSize = 9;
    footer.Items.push_back(time);
    return footer;
}

} // namespace

// A valid FPrintTime is printed as it is; otherwise the time of this call is used, so each build
// can show a different time. The clock is 24-hour with seconds.
QString TdmPrintCU::printTimeText() const {
    const QDateTime when = FPrintTime.isValid() ? FPrintTime : QDateTime::currentDateTime();
    return ShortDateText(when.date()) + u' ' + when.time().toString(QStringLiteral("HH:mm:ss"));
}

void TdmPrintCU::rptPrintCUBeforePrint() {
    // Starting from a fresh report drops the sections of any earlier build, so calling this again
    // does not pile up duplicates.
    FReport = TPrintReport();
    FReport.PageHeader = pageHeader();
    FReport.PageFooter = pageFooter(FNoVErrors, printTimeText());
    // Without a form file the report has only its header and footer, and no detail sections.
    if (!FFormFile)
        return;
    const TReportBuilder form(*FFormFile);
    // This one answer decides which of the individual and non-individual sections are shown; both
    // kinds are still built.
    const bool individual = form.yes(CUField::IsIndividual);

    // 43.921 clears the last check box of the section, which ends at 35.983 + 6.35 = 42.333.
    TSection questions{QStringLiteral("srptQuestions"), 43.921, {}, true};
    form.questions(questions, Questions);

    TSection incomeTax{QStringLiteral("srptIncomeTaxQuestions"), 58.473, {}, true};
    incomeTax.Items.push_back(text(0.529, 0, QStringLiteral("Income Tax ONLY"), true));
    form.questions(incomeTax, IncomeTaxQuestions);
    // Items M and N have no check box: a year box and a region for reasons instead.
    incomeTax.Items.push_back(text(LetterLeft, 19.315, QStringLiteral("M"), true));
    incomeTax.Items.push_back(text(CaptionLeft, 19.579, QStringLiteral("Year")));
    incomeTax.Items.push_back(box(BoxLeft, 18.785, ShortBox, form.field(CUField::YearNotRequired)));
    incomeTax.Items.push_back(text(LetterLeft, 25.4, QStringLiteral("N"), true));
    incomeTax.Items.push_back(text(CaptionLeft, 25.665, QStringLiteral("Reasons")));
    TItem reasons;
    reasons.Kind = TKind::Memo;
    // The reasons region ends at 25.135 + 32.808 = 57.943, within the section's 58.473.
    reasons.Place = QRectF(BoxLeft, 25.135, WideBox, 32.808);
    reasons.Text = form.field(CUField::Reasons);
    incomeTax.Items.push_back(reasons);

    TSection isIndividual{QStringLiteral("srptIsIndividual"), 6.35, {}, true};
    isIndividual.Items.push_back(text(LetterLeft, 1.058, QStringLiteral("1."), true));
    isIndividual.Items.push_back(check(0, individual));
    isIndividual.Items.push_back(
        text(QuestionLeft, 1.323, QStringLiteral("Is the client an individual?")));

    TSection detailsI{QStringLiteral("srptClientDetails_Individual"), 54.24, {}, individual};
    const QString individualValues[] = {
        form.field(CUField::Title),
        form.field(CUField::FamilyName),
        form.field(CUField::FirstName),
        form.field(CUField::OtherNames),
        form.field(CUField::Suffix),
        form.field(CUField::SexCode),
        form.field(CUField::DateOfBirth),
        form.abnText(),
        form.tfnText(),
    };
    TReportBuilder::detailBoxes(detailsI, IndividualBoxes, individualValues);

    TSection detailsNI{QStringLiteral("srptClientDetails_NonIndividual"), 23.813, {}, !individual};
    const QString nonIndividualValues[] = {
        form.field(CUField::NonIndividualName1),
        form.field(CUField::NonIndividualName2),
        form.abnText(),
        form.tfnText(),
    };
    TReportBuilder::detailBoxes(detailsNI, NonIndividualBoxes, nonIndividualValues);

    TSection address{QStringLiteral("srptAddress"), 61.648, {}, true};
    for (const TAddressBlock& block : AddressBlocks) {
        // Adds a part's offset to the current block's first field, so the same offsets fill both
        // the income tax and the activity statement address.
        const auto part = [&](int Offset) {
            return form.field(block.FirstField + Offset);
        };
        address.Items.push_back(text(LetterLeft, block.ItemTop, block.Item, true));
        address.Items.push_back(text(CaptionLeft, block.CaptionTop, block.Caption));
        address.Items.push_back(
            box(BoxLeft, block.RowTops[0], WideBox, part(CUField::AddressLine1)));
        address.Items.push_back(
            box(BoxLeft, block.RowTops[1], WideBox, part(CUField::AddressLine2)));
        // The third row is split three ways with 1.323 mm gaps: suburb ends at 127.0, state runs
        // from 128.323 to 157.427, postcode from 158.75 to 187.854, the same right edge as the
        // wide rows.
        address.Items.push_back(
            box(BoxLeft, block.RowTops[2], 97.896, part(CUField::AddressSuburb)));
        address.Items.push_back(
            box(128.323, block.RowTops[2], 29.104, part(CUField::AddressState)));
        address.Items.push_back(
            box(158.75, block.RowTops[2], 29.104, part(CUField::AddressPostcode)));
        address.Items.push_back(
            box(BoxLeft, block.RowTops[3], WideBox, part(CUField::AddressCountry)));
    }

    TSection prevI{QStringLiteral("srptPrevNames_I"), 12.7, {}, individual};
    prevI.Items.push_back(text(LetterLeft, 0, QStringLiteral("5a."), true));
    prevI.Items.push_back(text(CaptionLeft, 0.265, QStringLiteral("Previous Individual Surname")));
    prevI.Items.push_back(box(BoxLeft, 5.027, WideBox, form.field(CUField::PreviousName1)));

    TSection prevNI{QStringLiteral("srptPrevNames_NI"), 16.669, {}, !individual};
    prevNI.Items.push_back(text(LetterLeft, 0, QStringLiteral("5b."), true));
    prevNI.Items.push_back(
        text(CaptionLeft, 0.265, QStringLiteral("Previous Non Individual Name")));
    prevNI.Items.push_back(box(BoxLeft, 5.027, WideBox, form.field(CUField::PreviousName1)));
    prevNI.Items.push_back(box(BoxLeft, 11.113, WideBox, form.field(CUField::PreviousName2)));

    TSection agent{QStringLiteral("srptAgentDetails"), 50.8, {}, true};
    // The brackets and space are always added, so an empty area code and number still print as "()
    // ".
    const QString phone =
        "(" + form.field(CUField::AgentAreaCode) + ") " + form.field(CUField::AgentPhone);
    // Each design row pairs with its value directly here, unlike the detail boxes, whose values
    // come in a separate array.
    const std::pair<TAgentBox, QString> agentBoxes[] = {
        {{"Agent's Phone", 1.588, 0.794, 29.104, 0, 88.636}, phone},
        {{"Client Ref", 123.825, 0.794, 148.167, 0, 39.688}, form.field(CUField::ClientReference)},
        {{"Contact Name", 1.588, 6.879, 29.104, 6.085, 88.636},
         form.field(CUField::AgentContactName)},
        {{"Agent Number", 123.825, 6.879, 148.167, 6.085, 39.688},
         form.field(CUField::TaxAgentNumber)},
    };
    for (const auto& [design, value] : agentBoxes) {
        agent.Items.push_back(text(design.CaptionLeft, design.CaptionTop, design.Caption));
        agent.Items.push_back(box(design.BoxLeft, design.BoxTop, design.Width, value));
    }
    // Signature lines are drawn empty: nothing from the form goes on them.
    for (const TSignatureLine& signature : SignatureLines) {
        agent.Items.push_back(text(signature.CaptionLeft, signature.CaptionTop, signature.Caption));
        agent.Items.push_back(line(signature.LineLeft, signature.LineTop, signature.Width));
    }

    // The sections of the other kind of client are hidden, and those below close the gap.
    FReport.Details = {questions, incomeTax, isIndividual, detailsI, detailsNI,
                       address,   prevI,     prevNI,       agent};
}

// ---- output ---------------------------------------------------------------------------------

void TdmPrintCU::SetUpPage(QPagedPaintDevice& Device) {
    // The same margin on all four sides; the report's item places are measured from inside it.
    const QMarginsF margins(TPrintReport::Margin, TPrintReport::Margin, TPrintReport::Margin,
                            TPrintReport::Margin);
    Device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins,
                                     QPageLayout::Millimeter));
}

// The report is built and paginated again on every call, then painted page by page. NewPageFirst
// starts the first page on a new sheet, for a form that follows earlier pages on the same device.
// OverPage, when set, paints after each page with that page's index, and the pages are returned
// for further use.
std::vector<TPrintReport::TPage> TdmPrintCU::Render(QPainter& Painter, QPagedPaintDevice& Device,
                                                    bool NewPageFirst, const TOverPage& OverPage) {
    std::vector<TPrintReport::TPage> pages = Pages(Device);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The device already stands on a fresh page for the first one, so a new page is asked for
        // only between pages, or before the first when asked to.
        if (i > 0 || NewPageFirst)
            Device.newPage();
        TPrintReport::PaintPage(Painter, pages[i]);
        if (OverPage)
            OverPage(Painter, i);
    }
    return pages;
}

// Measure is used only for pagination here, so a device other than the one painted on gives the
// pages for that device's measurements.
std::vector<TPrintReport::TPage> TdmPrintCU::Pages(const QPaintDevice& Measure) {
    rptPrintCUBeforePrint();
    return FReport.Paginate(Measure);
}

// Returns false with the exception's message in Error when export fails; only std::exception is
// caught, so anything else still propagates to the caller.
bool TdmPrintCU::ExportByName(const QString& Path, QString& Error) {
    try {
        TPrintExport document(Path);
        document.Add(*this);
        document.Write();
        return true;
    } catch (const std::exception& e) {
        Error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

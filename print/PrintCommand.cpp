#include "print/PrintCommand.h"

#include "print/CupsPrinter.h"
#include "print/PdfDocument.h"
#include "print/Print.h"
#include "print/PrintExport.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/FormFileList.h"
#include "engine/store/FormLoading.h"
#include "engine/store/Utf8Text.h"
#include "engine/validation/ValidateClient.h"

#include "base/Exceptions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace {

constexpr const char* Program = "cuform-print";

constexpr const char* Usage = R"(Usage: cuform-print [-r] [DESTINATION] FILE|FOLDER...
       cuform print [-r] [DESTINATION] FILE|FOLDER...

Prints clients' CU client update forms (.FRM) as the workstation prints them, with no display:
to PDF, to another kind of file, or to a printer. Each form is validated first; the copy of a
form with a V error says it is not valid. A FOLDER stands for every file in it whose name ends
in .FRM (in any letter case), in byte order of the names.

DESTINATION is at most one of:
  --pdf OUT.pdf   Print every form into OUT.pdf, in the order given, each from a new page.
  --out FILE      Export every form into FILE, in the order given, each from a new page, as
                  the kind of file its extension names:
%KINDS%
                  An image export has one file per page: FILE, then FILE with -2, -3, ...
                  before the extension.
  --printer NAME, --printer=NAME
                  Send each form to the printer (CUPS queue) NAME as one job, on A4 paper.
  --printer       Send each form to the default printer. --printer takes the next argument
                  as the printer's name unless it is an option or an existing file or
                  folder; --printer=NAME always names a printer.
Without one, each form's PDF is written beside it (1234.FRM gives 1234.pdf).

Options:
  --copies N      With --printer: N copies of each form, from 1 to 99 (1 when not given).
  -r, --recursive
                  A FOLDER's subfolders' forms too, each where its name falls.
  --              The arguments after it are files, even when they begin with "-".
  --help          Show this help.

An option's value may also follow it after "=" (--out=FILE, --copies=2).

One line per printed form: FILE: PDF (or FILE: the export) or FILE: printer NAME, job N. An
export is written whole or not at all, and never over a form file or any other file that is
not of its kind. Two forms whose PDFs beside them would be one file (1234.FRM and 1234.frm)
are an error for the second, which is not printed. An unknown printer stops the run before any
form is read, listing the printers there are; a job the printer refuses is reported with its
form, and the other forms are still printed.

Exit status: 0 when every form was printed; 2 when a file is missing, unreadable or damaged,
a folder cannot be read, an export cannot be written, a printer is unknown or refuses a job,
or an argument is wrong.
)";

constexpr std::string_view KindsPlaceholder = "%KINDS%";
constexpr std::size_t UsageIndent = 18;
constexpr std::size_t UsageWidth = 94;

// The kinds of export there are, as the file dialog offers them ("PDF document (*.pdf)"),
// wrapped into the usage's second column: a kind added to the export table shows up here too.
std::string exportKinds() {
    const QStringList kinds = TPrintExport::Filter().split(QStringLiteral(";;"));
    std::string text, line;
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const std::string kind = kinds[i].toStdString() + (i + 1 < kinds.size() ? "," : ".");
        if (!line.empty() && UsageIndent + line.size() + 1 + kind.size() > UsageWidth) {
            text += std::string(UsageIndent, ' ') + line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + kind;
    }
    return text + std::string(UsageIndent, ' ') + line;
}

std::string usageText() {
    std::string text = Usage;
    text.replace(text.find(KindsPlaceholder), KindsPlaceholder.size(), exportKinds());
    return text;
}

// An option's value, given as "--option VALUE" or "--option=VALUE", or nothing when the option
// is not Name.
std::optional<std::string> valueOf(const std::vector<std::string>& Args, std::size_t& Index,
                                   std::string_view Name, bool& Missing) {
    const std::string& arg = Args[Index];
    Missing = false;
    if (arg == Name) {
        if (Index + 1 == Args.size() || Args[Index + 1].empty()) {
            Missing = true;
            return std::string();
        }
        return Args[++Index];
    }
    if (arg.size() > Name.size() && arg.compare(0, Name.size(), Name) == 0 &&
        arg[Name.size()] == '=') {
        Missing = arg.size() == Name.size() + 1;
        return arg.substr(Name.size() + 1);
    }
    return std::nullopt;
}

// A number of copies: digits only, from 1 to Max; 0 when Text is none.
int copiesOf(const std::string& Text, int Max) {
    // Longer than Max could ever be written ("007" aside) is no count of copies anyway.
    if (Text.empty() || Text.size() > std::to_string(Max).size() ||
        !std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int copies = std::stoi(Text);
    return copies >= 1 && copies <= Max ? copies : 0;
}

// Whether an argument after --printer is a file or folder rather than the printer's name: any
// name there is, a link to nothing included.
bool namesExistingFile(const std::string& Arg) {
    std::error_code ec;
    return std::filesystem::symlink_status(Arg, ec).type() !=
               std::filesystem::file_type::not_found &&
           !ec;
}

// The longest title a print job may have: IPP names are at most 255 bytes.
constexpr std::size_t MaxJobTitle = 255;

// A print job's title: the form's file name, as the spooler and its users see it. A job title is
// UTF-8 text, so control characters are shown as in our own lines and a byte that is no UTF-8
// becomes U+FFFD; a title too long for the spooler is cut after a whole character.
std::string jobTitle(const std::string& File) {
    const std::string name = std::filesystem::path(File).filename().string();
    std::string title;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = Utf8SequenceLength(name, i);
        const std::string shown =
            length == 0 ? "\xEF\xBF\xBD" : ShownName(std::string_view(name).substr(i, length));
        if (title.size() + shown.size() > MaxJobTitle)
            break;
        title += shown;
        i += std::max<std::size_t>(length, 1);
    }
    return title;
}

// The quiet check the workstation runs before it prints: the verdict only. It also brings the
// form's derived fields up to date, which the copy shows.
bool passesQuietCheck(TCU2004FormFileObject& Form) {
    try {
        return ValidateClient(Form, {.StopAtFirstError = true, .CollectFindings = false}).Passed;
    } catch (const std::exception&) {
        return false; // a form that cannot even be read as tags cannot be lodged
    }
}

bool sameFile(const std::filesystem::path& A, const std::filesystem::path& B) {
    std::error_code ec;
    if (std::filesystem::equivalent(A, B, ec))
        return true;
    // Files not there yet are the same when their paths name the same place.
    std::error_code ecA, ecB;
    const auto a = std::filesystem::weakly_canonical(A, ecA);
    const auto b = std::filesystem::weakly_canonical(B, ecB);
    return !ecA && !ecB && a == b;
}

// The first Count bytes of a regular file at Path itself (a link there is the writer's
// concern, and anything else is not read at all); empty when there is none.
std::string headOf(const std::string& Path, std::size_t Count) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(Path, ec)))
        return {};
    std::string head(Count, '\0');
    std::ifstream in(Path, std::ios::binary);
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

// A file that begins as a CU form file does: whatever its name, no PDF replaces it.
bool holdsForm(const std::string& Path) {
    const std::string_view identification = TCU2004FormFileObject::IdentificationText;
    return headOf(Path, identification.size()) == identification;
}

// A regular file there that is not a PDF: someone's other document, which a PDF must not
// replace because it shares the name.
bool holdsOtherThanPdf(const std::string& Path) {
    constexpr std::string_view PdfSignature = "%PDF-";
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(Path, ec)) &&
           headOf(Path, PdfSignature.size()) != PdfSignature;
}

} // namespace

std::string TPrintCommand::PdfBeside(const std::string& File) {
    return std::filesystem::path(File).replace_extension(".pdf").string();
}

int TPrintCommand::Run(const std::vector<std::string>& Args) {
    // Every file is reported where it is handled; this is the last stop for anything else, so
    // the program always ends with one line and status 2 rather than an abort.
    try {
        const std::optional<TOptions> options = parse(Args);
        if (!options)
            return usage(FErr, ExitFailed);
        if (options->Help)
            return usage(FOut, ExitOk);
        return dispatch(*options);
    } catch (const std::exception& e) {
        fail({}, ProblemOf(e));
        return ExitFailed;
    }
}

std::optional<TPrintCommand::TOptions> TPrintCommand::parse(const std::vector<std::string>& Args) {
    TOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            options.Operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.Help = true;
            return options;
        } else if (!parseOption(Args, i, options)) {
            return std::nullopt;
        }
    }
    if (!checkCombination(options))
        return std::nullopt;
    return options;
}

bool TPrintCommand::parseOption(const std::vector<std::string>& Args, std::size_t& Index,
                                TOptions& Options) {
    const std::string arg = Args[Index];
    if (arg == "-r" || arg == "--recursive") {
        Options.Recursive = true;
        return true;
    }
    if (arg == "--printer" || arg.rfind("--printer=", 0) == 0)
        return parsePrinter(Args, Index, Options);
    bool missing = false;
    if (const auto pdf = valueOf(Args, Index, "--pdf", missing)) {
        if (!chooseDestination("--pdf", Options))
            return false;
        if (missing) {
            fail("--pdf", "needs the name of the PDF file");
            return false;
        }
        Options.Pdf = *pdf;
        return true;
    }
    if (const auto out = valueOf(Args, Index, "--out", missing)) {
        if (!chooseDestination("--out", Options))
            return false;
        if (missing) {
            fail("--out", "needs the name of the file to export to");
            return false;
        }
        if (!TPrintExport::Knows(QString::fromLocal8Bit(*out))) {
            fail("--out",
                 TPrintExport::UnknownKindText(QString::fromLocal8Bit(*out)).toStdString());
            return false;
        }
        Options.Out = *out;
        return true;
    }
    if (const auto copies = valueOf(Args, Index, "--copies", missing)) {
        if (Options.Copies != 0) {
            fail("--copies", "given twice");
            return false;
        }
        Options.Copies = copiesOf(*copies, MaxCopies);
        if (Options.Copies == 0) {
            fail("--copies", missing ? "needs the number of copies"
                                     : "the number of copies is from 1 to " +
                                           std::to_string(MaxCopies) + ", not " + *copies);
            return false;
        }
        return true;
    }
    fail(arg, "unknown option");
    return false;
}

bool TPrintCommand::parsePrinter(const std::vector<std::string>& Args, std::size_t& Index,
                                 TOptions& Options) {
    if (!chooseDestination("--printer", Options))
        return false;
    const std::string& arg = Args[Index];
    if (arg != "--printer") {
        Options.Printer = arg.substr(arg.find('=') + 1);
        if (Options.Printer.empty()) {
            fail("--printer", "needs the name of a printer after \"=\"");
            return false;
        }
        return true;
    }
    // Bare, it takes the next argument as the printer's name unless that is an option or a file
    // or folder there is: "--printer 1234.FRM" prints to the default printer.
    if (Index + 1 < Args.size()) {
        const std::string& next = Args[Index + 1];
        const bool option = next.size() >= 2 && next.front() == '-';
        if (!option && !namesExistingFile(next)) {
            if (next.empty()) {
                fail("--printer", "needs the name of a printer");
                return false;
            }
            Options.Printer = next;
            ++Index;
        }
    }
    return true;
}

bool TPrintCommand::chooseDestination(const std::string& Option, TOptions& Options) {
    if (Options.Destination == Option) {
        fail(Option, "given twice");
        return false;
    }
    if (!Options.Destination.empty()) {
        fail(Option, "cannot be used with " + Options.Destination);
        return false;
    }
    Options.Destination = Option;
    return true;
}

bool TPrintCommand::checkCombination(const TOptions& Options) {
    if (Options.Copies != 0 && Options.Destination != "--printer") {
        fail("--copies", "is for --printer only");
        return false;
    }
    if (Options.Operands.empty()) {
        fail({}, "no form file given");
        return false;
    }
    return true;
}

int TPrintCommand::dispatch(const TOptions& Options) {
    std::string printer;
    if (Options.Destination == "--printer") {
        printer = choosePrinter(Options.Printer);
        if (printer.empty())
            return ExitFailed;
    }
    int status = ExitOk;
    const std::vector<std::string> files = formFiles(Options, status);
    // One run, one moment on every copy's footer.
    FPrintTime = QDateTime::currentDateTime();
    int printed = ExitOk;
    if (Options.Destination == "--pdf")
        printed = printInto(Options.Pdf, files);
    else if (Options.Destination == "--out")
        printed = exportInto(Options.Out, files);
    else if (Options.Destination == "--printer")
        printed = printToPrinter(printer, std::max(Options.Copies, 1), files);
    else
        printed = printEach(files);
    return std::max(status, printed);
}

std::vector<std::string> TPrintCommand::formFiles(const TOptions& Options, int& Status) {
    std::vector<std::string> problems;
    std::vector<std::string> files =
        FormFileList::Expand(Options.Operands, Options.Recursive, problems);
    // The problem lines name the folder as it is shown already.
    for (const std::string& problem : problems)
        FErr << Program << ": " << problem << '\n';
    if (!problems.empty())
        Status = ExitFailed;
    return files;
}

std::string TPrintCommand::choosePrinter(const std::string& Named) {
    try {
        return knownPrinter(Named);
    } catch (const EInOutError& e) {
        fail("--printer", ProblemOf(e));
        return {};
    }
}

std::string TPrintCommand::knownPrinter(const std::string& Named) {
    std::string printer = Named;
    if (printer.empty()) {
        try {
            printer = TCupsPrinter::DefaultPrinter();
        } catch (const EInOutError&) {
            // The printers there are say what to name instead.
        }
    }
    if (!printer.empty() && TCupsPrinter::IsPrinter(printer))
        return printer;
    std::ostringstream message;
    message << (Named.empty() ? "there is no default printer" : "no such printer");
    const std::vector<std::string> printers = TCupsPrinter::Printers();
    if (printers.empty())
        message << "; there are no printers";
    else
        message << "; the printers there are:";
    for (const std::string& name : printers)
        message << "\n  " << ShownName(name);
    fail(Named.empty() ? "--printer" : Named, message.str());
    return {};
}

int TPrintCommand::printEach(const std::vector<std::string>& Files) {
    int status = ExitOk;
    std::vector<std::pair<std::string, std::string>> written; // each PDF and its form
    for (const std::string& file : Files)
        if (!printBeside(file, Files, written))
            status = ExitFailed;
    return status;
}

bool TPrintCommand::printBeside(const std::string& File, const std::vector<std::string>& Files,
                                std::vector<std::pair<std::string, std::string>>& Written) {
    TCU2004FormFileObject form;
    TdmPrintCU print;
    if (!loadForm(File, form, print))
        return false;
    const std::string pdf = PdfBeside(File);
    // x.FRM and x.frm both give x.pdf: the second would replace the first one's copy unseen.
    const auto earlier = std::find_if(Written.begin(), Written.end(), [&](const auto& entry) {
        return sameFile(entry.first, pdf);
    });
    if (earlier != Written.end()) {
        fail(File, "not printed: " + ShownName(pdf) + " is the PDF of " +
                       ShownName(earlier->second) + ", printed before in this run");
        return false;
    }
    if (const std::string why = refusal(pdf, Files, true); !why.empty()) {
        fail(File, "not printed: " + ShownName(pdf) + ' ' + why);
        return false;
    }
    try {
        TPdfDocument document;
        document.Add(print);
        document.Write(pdf);
    } catch (const std::exception& e) {
        fail(File, "not printed: " + ProblemOf(e));
        return false;
    }
    Written.emplace_back(pdf, File);
    FOut << ShownName(File) << ": " << ShownName(pdf) << '\n';
    return true;
}

int TPrintCommand::printInto(const std::string& Pdf, const std::vector<std::string>& Files) {
    if (const std::string why = refusal(Pdf, Files, true); !why.empty()) {
        fail(Pdf, "not written: it " + why);
        return ExitFailed;
    }
    TPdfDocument document;
    return collectInto(
        Pdf, Files, [&](TdmPrintCU& Print) { document.Add(Print); }, [&] { document.Write(Pdf); });
}

int TPrintCommand::exportInto(const std::string& Out, const std::vector<std::string>& Files) {
    if (const std::string why = refusal(Out, Files, false); !why.empty()) {
        fail(Out, "not written: it " + why);
        return ExitFailed;
    }
    TPrintExport exported(QString::fromLocal8Bit(Out));
    return collectInto(
        Out, Files, [&](TdmPrintCU& Print) { exported.Add(Print); }, [&] { exported.Write(); });
}

int TPrintCommand::collectInto(const std::string& Target, const std::vector<std::string>& Files,
                               const std::function<void(TdmPrintCU&)>& Add,
                               const std::function<void()>& Write) {
    int status = ExitOk;
    std::vector<std::string> printed;
    for (const std::string& file : Files) {
        TCU2004FormFileObject form;
        TdmPrintCU print;
        if (!loadForm(file, form, print)) {
            status = ExitFailed;
            continue;
        }
        try {
            Add(print);
        } catch (const std::exception& e) {
            // Part of this form's pages may be in the export: it is not written at all.
            fail(file, "not printed: " + ProblemOf(e));
            return ExitFailed;
        }
        printed.push_back(file);
    }
    // With no form read there is nothing to print, and an old export stays as it was.
    if (printed.empty())
        return status;
    try {
        Write();
    } catch (const std::exception& e) {
        fail(Target, "not written: " + ProblemOf(e));
        return ExitFailed;
    }
    for (const std::string& file : printed)
        FOut << ShownName(file) << ": " << ShownName(Target) << '\n';
    return status;
}

int TPrintCommand::printToPrinter(const std::string& Printer, int Copies,
                                  const std::vector<std::string>& Files) {
    int status = ExitOk;
    for (const std::string& file : Files)
        if (!sendToPrinter(file, Printer, Copies))
            status = ExitFailed;
    return status;
}

bool TPrintCommand::sendToPrinter(const std::string& File, const std::string& Printer, int Copies) {
    TCU2004FormFileObject form;
    TdmPrintCU print;
    if (!loadForm(File, form, print))
        return false;
    try {
        // The job is the PDF a --pdf run writes, made in memory: no file is left anywhere.
        TPdfDocument document;
        document.Add(print);
        const QByteArray pdf = document.Bytes();
        const int job = TCupsPrinter::Submit(
            Printer, jobTitle(File), std::string_view(pdf.constData(), std::size_t(pdf.size())),
            Copies);
        FOut << ShownName(File) << ": printer " << ShownName(Printer) << ", job " << job << '\n';
    } catch (const std::exception& e) {
        fail(File, "not printed: " + ProblemOf(e));
        return false;
    }
    return true;
}

bool TPrintCommand::loadForm(const std::string& File, TCU2004FormFileObject& Form,
                             TdmPrintCU& Print) {
    if (!LoadExistingForm(Form, File, FErr, Program))
        return false;
    Print.FFormFile = &Form;
    Print.FNoVErrors = passesQuietCheck(Form);
    Print.FPrintTime = FPrintTime;
    return true;
}

std::string TPrintCommand::refusal(const std::string& Target, const std::vector<std::string>& Files,
                                   bool Pdf) {
    if (std::any_of(Files.begin(), Files.end(),
                    [&](const std::string& file) { return sameFile(Target, file); }))
        return "is one of the forms to print";
    if (holdsForm(Target))
        return "is a form file";
    if (Pdf && holdsOtherThanPdf(Target))
        return "is a file that is not a PDF";
    return {};
}

int TPrintCommand::usage(std::ostream& Stream, int Status) {
    Stream << usageText();
    return Status;
}

void TPrintCommand::fail(const std::string& Subject, const std::string& What) {
    FErr << Program << ": ";
    if (!Subject.empty())
        FErr << ShownName(Subject) << ": ";
    FErr << ShowNameIn(What, Subject) << '\n';
}

#include "print/PrintCommand.h"

#include "print/PdfDocument.h"
#include "print/Print.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/FormLoading.h"
#include "engine/validation/ValidateClient.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace {

constexpr const char* Program = "cuform-print";

constexpr const char* Usage = R"(Usage: cuform-print [--pdf OUT.pdf] FILE...
       cuform print [--pdf OUT.pdf] FILE...

Prints clients' CU client update forms (.FRM) to PDF as the workstation prints them, with no
display. Each form is validated first; the copy of a form with a V error says it is not valid.

Options:
  --pdf OUT.pdf   Print every form into OUT.pdf, in the order given, each from a new page.
                  Without it each form's PDF is written beside it (1234.FRM gives 1234.pdf).
  --              The arguments after it are files, even when they begin with "-".
  --help          Show this help.

One line per printed form, FILE: PDF. A PDF is written whole or not at all, and never over a
form file or any other file that is not a PDF. Two forms whose PDFs beside them would be one
file (1234.FRM and 1234.frm) are an error for the second, which is not printed.

Exit status: 0 when every form was printed; 2 when a file is missing, unreadable or damaged, a
PDF cannot be written, or an argument is wrong.
)";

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
        // One run, one moment on every copy's footer.
        FPrintTime = QDateTime::currentDateTime();
        return options->Pdf.empty() ? printEach(options->Files)
                                    : printInto(options->Pdf, options->Files);
    } catch (const std::exception& e) {
        fail({}, ProblemOf(e));
        return ExitFailed;
    }
}

std::optional<TPrintCommand::TOptions> TPrintCommand::parse(const std::vector<std::string>& Args) {
    TOptions options;
    bool optionsEnded = false;
    bool pdfGiven = false;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            options.Files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.Help = true;
            return options;
        } else if (arg == "--pdf") {
            if (pdfGiven) {
                fail(arg, "given twice");
                return std::nullopt;
            }
            if (i + 1 == Args.size() || Args[i + 1].empty()) {
                fail(arg, "needs the name of the PDF file");
                return std::nullopt;
            }
            pdfGiven = true;
            options.Pdf = Args[++i];
        } else {
            fail(arg, "unknown option");
            return std::nullopt;
        }
    }
    if (options.Files.empty()) {
        fail({}, "no form file given");
        return std::nullopt;
    }
    return options;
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
    if (const std::string why = refusal(pdf, Files); !why.empty()) {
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
    if (const std::string why = refusal(Pdf, Files); !why.empty()) {
        fail(Pdf, "not written: it " + why);
        return ExitFailed;
    }
    int status = ExitOk;
    TPdfDocument document;
    std::vector<std::string> printed;
    for (const std::string& file : Files) {
        TCU2004FormFileObject form;
        TdmPrintCU print;
        if (!loadForm(file, form, print)) {
            status = ExitFailed;
            continue;
        }
        try {
            document.Add(print);
        } catch (const std::exception& e) {
            // Part of this form's pages may be in the document: it is not written at all.
            fail(file, "not printed: " + ProblemOf(e));
            return ExitFailed;
        }
        printed.push_back(file);
    }
    // With no form read there is nothing to print, and an old PDF stays as it was.
    if (printed.empty())
        return status;
    try {
        document.Write(Pdf);
    } catch (const std::exception& e) {
        fail(Pdf, "not written: " + ProblemOf(e));
        return ExitFailed;
    }
    for (const std::string& file : printed)
        FOut << ShownName(file) << ": " << ShownName(Pdf) << '\n';
    return status;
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

std::string TPrintCommand::refusal(const std::string& Pdf, const std::vector<std::string>& Files) {
    if (std::any_of(Files.begin(), Files.end(),
                    [&](const std::string& file) { return sameFile(Pdf, file); }))
        return "is one of the forms to print";
    if (holdsForm(Pdf))
        return "is a form file";
    if (holdsOtherThanPdf(Pdf))
        return "is a file that is not a PDF";
    return {};
}

int TPrintCommand::usage(std::ostream& Stream, int Status) {
    Stream << Usage;
    return Status;
}

void TPrintCommand::fail(const std::string& Subject, const std::string& What) {
    FErr << Program << ": ";
    if (!Subject.empty())
        FErr << ShownName(Subject) << ": ";
    FErr << ShowNameIn(What, Subject) << '\n';
}

#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDateTime>

class TCU2004FormFileObject;
class TdmPrintCU;

// The headless print command, `cuform-print [-r] [--pdf OUT.pdf | --out FILE | --printer[=NAME]
// [--copies N]] FILE|FOLDER...`: prints CU forms the way the workstation prints them, with no
// window and no display (QtGui only, so it runs on the offscreen platform). Each form is checked
// quietly first, as the workstation does before a print, so the copy of a form with V errors
// carries the warning. A folder stands for the form files in it, as for cuform validate.
//
// Without a destination each form's PDF is written beside it (1234.FRM gives 1234.pdf); with
// --pdf or --out every form goes into that one export, in the order given, each from a new page;
// with --printer each form is one print job on a CUPS queue, sent as the PDF the program makes of
// it. A file that cannot be read, or a job the printer refuses, is one line on the error stream
// and the others are still printed. An export is written whole or not at all, and never over a
// form file or another file that is not of its kind; two forms that would share one PDF beside
// them are an error for the second.
class TPrintCommand {
public:
    static constexpr int ExitOk = 0;
    // A file unread or unwritten, a job refused, an unknown printer, or a wrong argument.
    static constexpr int ExitFailed = 2;
    static constexpr int MaxCopies = 99;

    TPrintCommand(std::ostream& Out, std::ostream& Err) : FOut(Out), FErr(Err) {}

    // Args without the program name, used as given. Needs a QGuiApplication. Returns the exit
    // status.
    int Run(const std::vector<std::string>& Args);

    // The PDF written beside a form: its path with the extension replaced by ".pdf".
    static std::string PdfBeside(const std::string& File);

private:
    struct TOptions {
        bool Help = false;
        bool Recursive = false;
        std::string Destination; // the option that chose where the forms go; empty: beside them
        std::string Pdf;
        std::string Out;
        std::string Printer; // with --printer; empty: the default printer
        int Copies = 0;      // 0: not given
        std::vector<std::string> Operands;
    };

    std::optional<TOptions> parse(const std::vector<std::string>& Args);
    // Takes the argument at Index, an option, into Options; false after reporting a wrong one.
    bool parseOption(const std::vector<std::string>& Args, std::size_t& Index, TOptions& Options);
    bool parsePrinter(const std::vector<std::string>& Args, std::size_t& Index, TOptions& Options);
    // Where the forms go: the option, once, and no other destination.
    bool chooseDestination(const std::string& Option, TOptions& Options);
    bool checkCombination(const TOptions& Options);
    int dispatch(const TOptions& Options);
    // The form files the operands stand for; a folder that cannot be read is reported, and
    // Status is then ExitFailed.
    std::vector<std::string> formFiles(const TOptions& Options, int& Status);
    // The printer the forms go to, checked with the spooler before any form is read; empty
    // after reporting that there is no such printer.
    std::string choosePrinter(const std::string& Named);
    // The same, raising EInOutError when the spooler cannot be asked.
    std::string knownPrinter(const std::string& Named);

    int printEach(const std::vector<std::string>& Files);
    // Written: the PDFs this run has written beside their forms (PDF, form), none of which
    // another form of the run may replace.
    bool printBeside(const std::string& File, const std::vector<std::string>& Files,
                     std::vector<std::pair<std::string, std::string>>& Written);
    int printInto(const std::string& Pdf, const std::vector<std::string>& Files);
    int exportInto(const std::string& Out, const std::vector<std::string>& Files);
    // Adds every form that can be read with Add, then writes the whole with Write, naming Target
    // when it cannot be written.
    int collectInto(const std::string& Target, const std::vector<std::string>& Files,
                    const std::function<void(TdmPrintCU&)>& Add,
                    const std::function<void()>& Write);
    int printToPrinter(const std::string& Printer, int Copies,
                       const std::vector<std::string>& Files);
    bool sendToPrinter(const std::string& File, const std::string& Printer, int Copies);

    // Loads a form and validates it quietly; false (after reporting) when it cannot be read.
    bool loadForm(const std::string& File, TCU2004FormFileObject& Form, TdmPrintCU& Print);
    // Why Target must not be written, given the forms of the run; empty when it may. A file of
    // another kind than a PDF there is refused here only for a PDF: an export refuses one of
    // another kind than its own when it writes.
    static std::string refusal(const std::string& Target, const std::vector<std::string>& Files,
                               bool Pdf);
    int usage(std::ostream& Stream, int Status);
    // One line on the error stream: the program, the file or argument concerned (when there is
    // one) and what went wrong.
    void fail(const std::string& Subject, const std::string& What);

    std::ostream& FOut;
    std::ostream& FErr;
    QDateTime FPrintTime;
};

#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDateTime>

class TCU2004FormFileObject;
class TdmPrintCU;

// The headless print command, `cuform-print [--pdf OUT.pdf] FILE...`: prints CU forms to PDF the
// way the workstation prints them, with no window and no display (QtGui only, so it runs on the
// offscreen platform). Each form is checked quietly first, as the workstation does before a
// print, so the copy of a form with V errors carries the warning. Without --pdf each form's PDF is
// written beside it (1234.FRM gives 1234.pdf); with --pdf every form goes into that one file, in
// the order given, each from a new page. A file that cannot be read is one line on the error
// stream and the others are still printed. A PDF is written whole or not at all, and never over a
// form file or another file that is not a PDF; two forms that would share one PDF beside them
// are an error for the second.
class TPrintCommand {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitFailed = 2; // a file unread or unwritten, or a wrong argument

    TPrintCommand(std::ostream& Out, std::ostream& Err) : FOut(Out), FErr(Err) {}

    // Args without the program name, used as given. Needs a QGuiApplication. Returns the exit
    // status.
    int Run(const std::vector<std::string>& Args);

    // The PDF written beside a form: its path with the extension replaced by ".pdf".
    static std::string PdfBeside(const std::string& File);

private:
    struct TOptions {
        bool Help = false;
        std::string Pdf; // empty: a PDF beside each form
        std::vector<std::string> Files;
    };

    std::optional<TOptions> parse(const std::vector<std::string>& Args);
    int printEach(const std::vector<std::string>& Files);
    // Written: the PDFs this run has written beside their forms (PDF, form), none of which
    // another form of the run may replace.
    bool printBeside(const std::string& File, const std::vector<std::string>& Files,
                     std::vector<std::pair<std::string, std::string>>& Written);
    int printInto(const std::string& Pdf, const std::vector<std::string>& Files);

    // Loads a form and validates it quietly; false (after reporting) when it cannot be read.
    bool loadForm(const std::string& File, TCU2004FormFileObject& Form, TdmPrintCU& Print);
    // Why Pdf must not be written, given the forms of the run; empty when it may.
    static std::string refusal(const std::string& Pdf, const std::vector<std::string>& Files);
    int usage(std::ostream& Stream, int Status);
    // One line on the error stream: the program, the file or argument concerned (when there is
    // one) and what went wrong.
    void fail(const std::string& Subject, const std::string& What);

    std::ostream& FOut;
    std::ostream& FErr;
    QDateTime FPrintTime;
};

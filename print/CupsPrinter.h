#pragma once

#include <string>
#include <string_view>
#include <vector>

// The printers of the CUPS spooler this program talks to (the one CUPS_SERVER or the user's and
// the system's client settings name) and print jobs sent to them. A printed form goes to the
// spooler as the PDF the program makes of it, so the printer's filters see the same pages as a
// PDF export holds.
class TCupsPrinter {
public:
    // The names of the spooler's printers (queues), in the spooler's order. Raises EInOutError
    // when the spooler cannot be asked.
    static std::vector<std::string> Printers();
    // The printer a job goes to when none is named: the user's choice (LPDEST, PRINTER or their
    // lpoptions), else the spooler's default. Raises EInOutError when there is none.
    static std::string DefaultPrinter();
    // Whether Name is one of Printers(); queue names do not tell letter case apart.
    static bool IsPrinter(const std::string& Name);

    // Sends Pdf to Printer as one job titled Title, Copies copies on A4 paper, and returns the
    // job's id. Raises EInOutError with the spooler's reason when it refuses the job or the
    // document cannot be handed over; a job created before that is cancelled.
    static int Submit(const std::string& Printer, const std::string& Title, std::string_view Pdf,
                      int Copies);
};

#include "print/CupsPrinter.h"

#include "base/Exceptions.h"

#include <algorithm>
#include <memory>
#include <strings.h>

#include <cups/cups.h>

namespace {

struct DeletesIpp {
    void operator()(ipp_t* Message) const { ippDelete(Message); }
};
using TIppMessage = std::unique_ptr<ipp_t, DeletesIpp>;

struct FreesDest {
    void operator()(cups_dest_t* Dest) const { cupsFreeDests(1, Dest); }
};

struct TOptions {
    int Count = 0;
    cups_option_t* List = nullptr;
    TOptions() = default;
    TOptions(const TOptions&) = delete;
    TOptions& operator=(const TOptions&) = delete;
    ~TOptions() { cupsFreeOptions(Count, List); }
    void Add(const char* Name, const std::string& Value) {
        Count = cupsAddOption(Name, Value.c_str(), Count, &List);
    }
};

// A spooler that asks for a password gets none: libcups would otherwise ask on the terminal,
// and a script printing forms would wait there for ever. The job is then refused, with the
// spooler's reason.
void neverAskForPasswords() {
    cupsSetPasswordCB2([](const char*, http_t*, const char*, const char*,
                          void*) -> const char* { return nullptr; },
                       nullptr);
}

[[noreturn]] void raise(const std::string& What) {
    throw EInOutError(What + ": " + cupsLastErrorString());
}

bool failed(ipp_status_t Status) {
    return Status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace

std::vector<std::string> TCupsPrinter::Printers() {
    neverAskForPasswords();
    // Asked of the spooler itself: the destinations libcups lists also hold printers found on
    // the network that no queue stands for, and say nothing when the spooler cannot be reached.
    TIppMessage request(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
    static const char* const Wanted[] = {"printer-name"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1,
                  nullptr, Wanted);
    TIppMessage response(cupsDoRequest(CUPS_HTTP_DEFAULT, request.release(), "/"));
    // A spooler without printers answers "not found".
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return {};
    if (!response || failed(cupsLastError()))
        raise("The printing system (CUPS) cannot be asked for its printers");
    std::vector<std::string> names;
    for (ipp_attribute_t* name = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
         name; name = ippFindNextAttribute(response.get(), "printer-name", IPP_TAG_NAME))
        names.emplace_back(ippGetString(name, 0, nullptr));
    return names;
}

std::string TCupsPrinter::DefaultPrinter() {
    neverAskForPasswords();
    const std::unique_ptr<cups_dest_t, FreesDest> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!dest)
        throw EInOutError("There is no default printer");
    return dest->name;
}

bool TCupsPrinter::IsPrinter(const std::string& Name) {
    const std::vector<std::string> printers = Printers();
    return std::any_of(printers.begin(), printers.end(), [&](const std::string& printer) {
        return ::strcasecmp(printer.c_str(), Name.c_str()) == 0;
    });
}

int TCupsPrinter::Submit(const std::string& Printer, const std::string& Title, std::string_view Pdf,
                         int Copies) {
    neverAskForPasswords();
    TOptions options;
    options.Add("copies", std::to_string(Copies));
    // The form is laid out for A4 and nothing else: a queue set to Letter must not scale or
    // clip it.
    options.Add("media", "A4");
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, Printer.c_str(), Title.c_str(), options.Count,
                                  options.List);
    if (job == 0)
        raise("The printer " + Printer + " refused the job");
    const auto cancelAndRaise = [&](const std::string& What) {
        const std::string reason = What + ": " + cupsLastErrorString();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, Printer.c_str(), job, 0);
        throw EInOutError(reason);
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, Printer.c_str(), job, Title.c_str(), CUPS_FORMAT_PDF,
                          1) != HTTP_STATUS_CONTINUE)
        cancelAndRaise("The form could not be sent to " + Printer);
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, Pdf.data(), Pdf.size()) != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, Printer.c_str());
        cancelAndRaise("The form could not be sent to " + Printer);
    }
    if (failed(cupsFinishDocument(CUPS_HTTP_DEFAULT, Printer.c_str())))
        cancelAndRaise("The printer " + Printer + " did not take the form");
    return job;
}

#pragma once

#include "cli/FormReport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Works through a list of form files on several threads and hands each report on in the order
// of the list, exactly as a run on one thread would: a report waits until every form before it
// has been handed on. The calling thread works too, and whichever thread finishes the form next
// in line hands on the reports that are ready, so no thread wakes up only to print. Each thread
// makes its own worker once, so what a worker keeps between forms (a validation object) is never
// shared.
class OrderedBatchRunner {
public:
    using Worker = std::function<FormReport(const std::string& File)>;
    using WorkerFactory = std::function<Worker()>;
    // Called once per form, in the order of the list and never two at a time, on any of the
    // threads; each call sees everything the calls before it did.
    using Deliver = std::function<void(std::size_t Index, FormReport& Report)>;

    // Uses up to Jobs threads, the calling one included, fewer when the system refuses more or
    // a thread cannot make its worker for lack of memory. Forms are taken while the memory they
    // may need (MemoryOfForm of each file's size) adds up to at most BytesInFlight (a larger
    // form runs alone), so the memory of a run does not grow with Jobs. A worker that runs out of
    // memory is tried again on that form once the form is the only one in work (see
    // RetriesOutOfMemory). An exception of a worker (out of memory when alone included), of making
    // the calling thread's worker or of Deliver ends the run: the reports before it have been
    // handed on, those after it are dropped, and it is raised again here.
    static void Run(const std::vector<std::string>& Files, unsigned Jobs,
                    const WorkerFactory& MakeWorker, const Deliver& Deliver,
                    std::size_t BytesInFlight = DefaultBytesInFlight);

    // How many forms may be taken ahead of the first one not yet handed on, per thread; bounds
    // the memory that a slow form at the head of the list lets the others fill.
    static constexpr std::size_t FormsAheadPerThread = 512;

    // Whether the calling thread works a form for Run alongside other threads. A worker that
    // runs out of memory then lets std::bad_alloc out, and is called again for that form once
    // no other form is in work; otherwise (one thread, or that second call) running out of
    // memory is the form's own failure, to report as any other.
    static bool RetriesOutOfMemory();

    // The most a form file of FileBytes may need in memory while it is loaded and checked: the
    // file's bytes read whole, the values copied from them, and a string for each record it
    // could hold (at least two bytes each, at most the store's limit). A form of a few hundred
    // values costs tens of kilobytes; 64 MiB of the largest records, or 2 MB of empty ones,
    // costs what the store's largest forms really take (170 and 34 MB).
    static std::size_t MemoryOfForm(std::uintmax_t FileBytes);

    // The memory of the forms in work together; a form that needs more runs alone. The
    // largest accepted form needs about 170 MB, so a run's forms never need much more than
    // its costliest one alone, whatever Jobs is.
    static constexpr std::size_t DefaultBytesInFlight = std::size_t{128} << 20;
};

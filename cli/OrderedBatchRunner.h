#pragma once

#include "cli/FormReport.h"

#include <cstddef>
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

    // Uses up to Jobs threads, the calling one included, fewer when the system refuses more. An
    // exception of a worker, of making one or of Deliver ends the run: the reports before it
    // have been handed on, those after it are dropped, and it is raised again here.
    static void Run(const std::vector<std::string>& Files, unsigned Jobs,
                    const WorkerFactory& MakeWorker, const Deliver& Deliver);

    // How many forms may be taken ahead of the first one not yet handed on, per thread; bounds
    // the memory that a slow form at the head of the list lets the others fill.
    static constexpr std::size_t FormsAheadPerThread = 512;
};

#pragma once

#include <string>

// What became of one form in a batch, and what is to be printed for it. A report is made on a
// worker thread and printed whole on the main one, so one form's lines never mix with another's.
struct FormReport {
    enum class Outcome {
        Passed,     // no V error (els: its ELS file was written)
        VErrors,    // it cannot be lodged
        Unreadable, // missing, unreadable or damaged
        NotWritten, // els: it passed but its ELS file could not be written
    };

    Outcome Result = Outcome::Unreadable;
    std::string Out; // for standard output
    std::string Err; // problem lines for standard error
};

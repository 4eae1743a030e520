#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>

// A one-line progress bar on a terminal for a long batch: it appears once more than
// ShownAfterForms forms are asked for or the run has taken longer than ShownAfter, is redrawn at
// most every RedrawEvery, and is wiped before anything else is written to its stream and at the
// end. On anything but a terminal it never draws, so a log or a pipe gets no control characters.
class ProgressBar {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::size_t ShownAfterForms = 200;
    static constexpr std::chrono::milliseconds ShownAfter{1000};
    static constexpr std::chrono::milliseconds RedrawEvery{100};
    static constexpr int Width = 30; // characters of the bar itself

    ProgressBar(std::ostream& Stream, bool StreamIsTerminal, std::size_t Total,
                Clock Now = std::chrono::steady_clock::now);
    ~ProgressBar() { wipe(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Done forms of Total are finished.
    void update(std::size_t Done);
    // Takes the bar off the line, so other text can be written there; the next update draws it
    // again.
    void wipe();

private:
    bool worthShowing(std::chrono::steady_clock::time_point Now) const;
    void draw(std::size_t Done);

    std::ostream& FStream;
    bool FEnabled;
    std::size_t FTotal;
    Clock FNow;
    std::chrono::steady_clock::time_point FStart;
    std::chrono::steady_clock::time_point FLastDrawn;
    bool FDrawn = false;
};

/*
 * Draws the bar by rewriting one terminal line: update decides whether the run is long enough to
 * show and limits how often it redraws, draw builds the whole line, and wipe erases it.
 */
#include "cli/ProgressBar.h"

#include <ostream>
#include <string>

namespace {

// Back to the start of the line, then erase to its end.
constexpr const char* WipeLine = "\r\x1b[K";

} // namespace

ProgressBar::ProgressBar(std::ostream& Stream, bool StreamIsTerminal, std::size_t Total, Clock Now)
    : FStream(Stream), FEnabled(StreamIsTerminal), FTotal(Total), FNow(std::move(Now)) {
    // The clock is read only when enabled, so a disabled bar never calls it.
    if (FEnabled)
        FStart = FNow();
}

bool ProgressBar::worthShowing(std::chrono::steady_clock::time_point Now) const {
    return FTotal > ShownAfterForms || Now - FStart > ShownAfter;
}

void ProgressBar::update(std::size_t Done) {
    if (!FEnabled)
        return;
    const auto now = FNow();
    if (!worthShowing(now))
        return;
    // The last count is drawn even inside the redraw interval, so the bar ends full.
    if (FDrawn && now - FLastDrawn < RedrawEvery && Done < FTotal)
        return;
    FLastDrawn = now;
    draw(Done);
}

void ProgressBar::draw(std::size_t Done) {
    // Integer scaling: 150 of 300 done fills 15 of 30 characters; an empty list shows a full bar
    // instead of dividing by zero.
    const std::size_t filled = FTotal == 0 ? Width : Done * Width / FTotal;
    std::string line = WipeLine;
    line += "cuform: [";
    line.append(filled, '#');
    line.append(Width - filled, '.');
    line += "] " + std::to_string(Done) + "/" + std::to_string(FTotal) + " forms";
    FStream << line << std::flush;
    FDrawn = true;
}

void ProgressBar::wipe() {
    if (!FDrawn)
        return;
    FStream << WipeLine << std::flush;
    FDrawn = false;
}

/*
 * Tests ProgressBar with a FakeClock that the test moves forward by hand, so timing depends only
 * on the test. A bar is built from a stream, a terminal flag, the form total and a clock.
 * update(done) may draw a line, wipe() clears it, and destroying the bar leaves the line wiped.
 * The tests cover when the bar appears at all and how often it redraws.
 */
#include "cli/ProgressBar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using ::testing::HasSubstr;

namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct FakeClock {
    std::chrono::steady_clock::time_point Now{};
    ProgressBar::Clock clock() {
        // The lambda captures this, so the FakeClock must outlive any bar that uses its clock.
        return [this] {
            return Now;
        };
    }
};

TEST(ProgressBar, AppearsOnlyOnATerminalAndOnlyForALongRun) {
    struct Case {
        const char* Name;
        bool Terminal;
        std::size_t Total;
        std::chrono::milliseconds PerForm;
        bool Drawn;
    };
    // From these cases: 150 forms at 1 ms (150 ms in all) draw nothing, while 150 at 10 ms (1.5 s)
    // draw. With no time passing, 201 forms draw and 200 do not. A non-terminal never draws,
    // however long the run.
    const Case cases[] = {
        {"few quick forms", true, 150, 1ms, false},
        {"few forms, past a second", true, 150, 10ms, true},
        {"more forms than the threshold", true, 201, 0ms, true},
        {"exactly the threshold, quick", true, 200, 0ms, false},
        {"a long run into a pipe", false, 5000, 10ms, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ostringstream err;
        FakeClock clock;
        {
            ProgressBar bar(err, c.Terminal, c.Total, clock.clock());
            for (std::size_t done = 1; done <= c.Total; ++done) {
                clock.Now += c.PerForm;
                bar.update(done);
            }
            if (c.Drawn) {
                EXPECT_THAT(err.str(), HasSubstr(std::to_string(c.Total) + "/" +
                                                 std::to_string(c.Total) + " forms"));
            }
        }
        if (c.Drawn)
            EXPECT_TRUE(err.str().ends_with("\r\x1b[K")) << "wiped at the end";
        else
            EXPECT_EQ(err.str(), "");
    }
}

TEST(ProgressBar, RedrawsAtMostEveryTenthOfASecondAndAfterEveryWipe) {
    std::ostringstream err;
    FakeClock clock;
    ProgressBar bar(err, true, 1000, clock.clock());
    const auto draws = [&] {
        const std::string text = err.str();
        int count = 0;
        for (std::size_t at = 0; (at = text.find("cuform: [", at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    for (std::size_t done = 1; done <= 500; ++done) {
        clock.Now += 1ms;
        bar.update(done);
    }
    EXPECT_EQ(draws(), 5); // at 1, 101, 201, 301 and 401 ms
    bar.wipe();
    bar.update(501);
    EXPECT_EQ(draws(), 6) << "a wiped bar comes back at once";
    // The bar is 30 cells wide. 501 of 1000 fills 501 × 30 / 1000 = 15.03 cells, shown as 15 '#'.
    EXPECT_THAT(err.str(), HasSubstr("cuform: [###############...............] 501/1000 forms"));
}

} // namespace

/*
 * Tests OrderedBatchRunner::Run. Run takes a file list, a thread count, a factory that makes a
 * Worker, and a callback that receives each form's index and FormReport. An optional memory budget
 * can also be passed, and it is measured with MemoryOfForm. The worker lambdas record their own
 * timing, threads and load in shared atomics or locked maps. The tests check that reports reach
 * the callback one at a time and in list order, however the workers finish. They also cover a
 * worker that throws, how far threads may run ahead, recovery from std::bad_alloc, and the budget.
 */
#include "cli/OrderedBatchRunner.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

// The file names are plain indices, so a worker can recover a form's position with std::stoi.
std::vector<std::string> numbered(int Count) {
    std::vector<std::string> files;
    for (int i = 0; i < Count; ++i)
        files.push_back(std::to_string(i));
    return files;
}

// A worker that takes longer the earlier its form is in the list, so forms finish in about the
// reverse of their order, and that notes which thread each worker ran on.
struct SlowFirstWork {
    explicit SlowFirstWork(int Count) : Count(Count) {}

    int Count;
    std::mutex Lock;
    std::map<int, std::set<std::thread::id>> ThreadsOfWorker;
    std::atomic<int> Workers{0};

    OrderedBatchRunner::Worker make() {
        // Each call to make() numbers its worker. The map below can then tell whether one worker
        // was ever run on two threads.
        const int worker = Workers++;
        return [this, worker](const std::string& File) {
            {
                std::lock_guard lock(Lock);
                ThreadsOfWorker[worker].insert(std::this_thread::get_id());
            }
            // With Count 40, form 0 sleeps 8000 µs and form 39 sleeps 200 µs, so the later forms
            // finish first.
            std::this_thread::sleep_for(std::chrono::microseconds(200 * (Count - std::stoi(File))));
            FormReport report;
            report.Out = File + "\n";
            return report;
        };
    }
};

TEST(OrderedBatchRunner, ReportsComeInListOrderHoweverTheFormsFinish) {
    for (unsigned jobs : {1u, 2u, 4u, 16u}) {
        SCOPED_TRACE(jobs);
        constexpr int count = 40;
        SlowFirstWork work(count);
        std::vector<std::size_t> indices;
        std::string out;
        std::atomic<int> handingOn{0};
        OrderedBatchRunner::Run(
            numbered(count), jobs, [&] { return work.make(); },
            [&](std::size_t Index, FormReport& Report) {
                // If a second delivery started during the 100 µs sleep below, it would see
                // handingOn already at 1 and fail.
                EXPECT_EQ(handingOn++, 0) << "two reports handed on at once";
                indices.push_back(Index);
                out += Report.Out;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                --handingOn;
            });
        std::string expected;
        for (int i = 0; i < count; ++i)
            expected += std::to_string(i) + "\n";
        EXPECT_EQ(out, expected);
        ASSERT_EQ(indices.size(), static_cast<std::size_t>(count));
        // Each thread makes its own worker and no worker is used by two threads.
        EXPECT_EQ(work.Workers.load(), static_cast<int>(std::min(jobs, 16u)));
        for (const auto& [worker, threads] : work.ThreadsOfWorker)
            EXPECT_EQ(threads.size(), 1u) << "worker " << worker;
    }
}

TEST(OrderedBatchRunner, AFailingWorkerEndsTheRunAfterTheFormsBeforeIt) {
    for (unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE(jobs);
        std::vector<std::size_t> delivered;
        const auto makeWorker = [] {
            return [](const std::string& File) -> FormReport {
                if (File == "5")
                    throw std::runtime_error("worker failed");
                return {};
            };
        };
        EXPECT_THROW(OrderedBatchRunner::Run(
                         numbered(50), jobs, makeWorker,
                         [&](std::size_t Index, FormReport&) { delivered.push_back(Index); }),
                     std::runtime_error);
        // With 3 jobs, forms after index 5 may already have been worked, but their reports must
        // not be delivered. Run then rethrows the worker's exception.
        EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    }
}

TEST(OrderedBatchRunner, FormsWaitingBehindASlowOneAreBounded) {
    // The first form is held until the others could have run far ahead of it.
    constexpr unsigned jobs = 2;
    constexpr std::size_t window = OrderedBatchRunner::FormsAheadPerThread * jobs;
    // Three windows of forms give the other threads room to run well ahead while form 0 sleeps for
    // 300 ms.
    const auto files = numbered(static_cast<int>(window * 3));
    std::atomic<std::size_t> started{0};
    std::atomic<std::size_t> mostAhead{0};
    std::atomic<std::size_t> delivered{0};
    const auto makeWorker = [&] {
        return [&](const std::string& File) {
            if (File == "0")
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // started minus delivered counts the forms begun but not yet handed on. While form 0
            // sleeps nothing is delivered, so this value grows until Run stops handing out forms.
            const std::size_t ahead = ++started - delivered;
            // compare_exchange_weak reloads seen when it fails. The loop ends once it stores ahead
            // or another thread has stored a larger value.
            for (std::size_t seen = mostAhead;
                 ahead > seen && !mostAhead.compare_exchange_weak(seen, ahead);)
                ;
            return FormReport{};
        };
    };
    OrderedBatchRunner::Run(files, jobs, makeWorker,
                            [&](std::size_t, FormReport&) { ++delivered; });
    EXPECT_EQ(delivered.load(), files.size());
    EXPECT_LE(mostAhead.load(), window + jobs);
}

// Notes how many forms, and how many bytes of them, are in work at once.
struct InWork {
    std::atomic<std::size_t> Forms{0}, Bytes{0}, MostBytes{0};

    void enter(std::size_t Size) {
        ++Forms;
        // The += on an atomic returns the new total, so concurrent enters each see their own sum.
        const std::size_t now = Bytes += Size;
        for (std::size_t seen = MostBytes;
             now > seen && !MostBytes.compare_exchange_weak(seen, now);)
            ;
    }
    void leave(std::size_t Size) {
        --Forms;
        Bytes -= Size;
    }
};

TEST(OrderedBatchRunner, RunningOutOfMemoryCostsThreadsButNoForm) {
    // Every helper fails to make its worker, and a form fails whenever another is in work: each
    // form is then worked alone, and every report comes, in order.
    for (unsigned jobs : {2u, 8u}) {
        SCOPED_TRACE(jobs);
        InWork inWork;
        std::atomic<int> made{0};
        const auto makeWorker = [&]() -> OrderedBatchRunner::Worker {
            // The first call succeeds, leaving made at 1. After that, a call throws when the
            // incremented count is even: the 2nd, 4th and so on. The 3rd, 5th and so on succeed.
            if (made++ > 0 && made % 2 == 0)
                throw std::bad_alloc();
            return [&](const std::string& File) {
                // A size of 0 means only Forms is counted here.
                inWork.enter(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                // The 2 ms sleep lets workers overlap. Any form that sees another form in work
                // then throws, yet the expected output still requires all 30 reports, in order.
                const bool crowded = inWork.Forms > 1;
                inWork.leave(0);
                if (crowded)
                    throw std::bad_alloc();
                FormReport report;
                report.Out = File + "\n";
                return report;
            };
        };
        std::string out;
        OrderedBatchRunner::Run(numbered(30), jobs, makeWorker,
                                [&](std::size_t, FormReport& Report) { out += Report.Out; });
        std::string expected;
        for (int i = 0; i < 30; ++i)
            expected += std::to_string(i) + "\n";
        EXPECT_EQ(out, expected);
    }
}

TEST(OrderedBatchRunner, TheFilesInWorkStayWithinTheMemoryBudget) {
    TempDir dir;
    const std::size_t sizes[] = {400, 300, 300, 1500, 100, 100, 100, 100, 600, 200, 200, 200};
    std::vector<std::string> files;
    // The map holds MemoryOfForm of each size rather than the size itself, so the checks below
    // compare in the same units as the budget.
    std::map<std::string, std::size_t> sizeOf; // the memory each form may need
    for (std::size_t size : sizes) {
        files.push_back(dir.path(std::to_string(files.size()) + ".FRM"));
        // Each file gets the given number of bytes. The paths are all Run receives, so the file
        // lengths are its only measure of each form.
        TempDir::writeBytes(files.back(), std::string(size, 'x'));
        sizeOf[files.back()] = OrderedBatchRunner::MemoryOfForm(size);
    }
    const std::size_t budget = OrderedBatchRunner::MemoryOfForm(1000);
    InWork inWork;
    std::atomic<std::size_t> largestAlone{0};
    const auto makeWorker = [&] {
        return [&](const std::string& File) {
            inWork.enter(sizeOf[File]);
            // The test expects MemoryOfForm(1500) to exceed the budget. It records that form only
            // while it is the sole form in work.
            if (sizeOf[File] > budget && inWork.Forms == 1)
                largestAlone = sizeOf[File];
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            inWork.leave(sizeOf[File]);
            return FormReport{};
        };
    };
    std::size_t delivered = 0;
    OrderedBatchRunner::Run(
        files, 8, makeWorker, [&](std::size_t, FormReport&) { ++delivered; }, budget);
    EXPECT_EQ(delivered, files.size());
    EXPECT_EQ(largestAlone.load(), OrderedBatchRunner::MemoryOfForm(1500))
        << "a form over the budget runs, alone";
    // MostBytes is reset so the second run is measured on its own.
    inWork.MostBytes = 0;
    // Without the larger-than-budget form, the bytes in work never passed the budget.
    files.erase(files.begin() + 3);
    OrderedBatchRunner::Run(
        files, 8, makeWorker, [&](std::size_t, FormReport&) {}, budget);
    EXPECT_LE(inWork.MostBytes.load(), budget);
    EXPECT_GT(inWork.MostBytes.load(), OrderedBatchRunner::MemoryOfForm(400))
        << "small forms still run side by side";
}

} // namespace

#include "cli/OrderedBatchRunner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// What the threads share; every member is guarded by FLock.
class SharedRun {
public:
    SharedRun(const std::vector<std::string>& Files, std::size_t Window,
              const OrderedBatchRunner::Deliver& Deliver)
        : FFiles(Files), FSlots(Files.size()), FWindow(Window), FDeliver(Deliver) {}

    // One thread's part: forms until none is left or the run stops.
    void work(const OrderedBatchRunner::WorkerFactory& MakeWorker) {
        OrderedBatchRunner::Worker worker;
        try {
            worker = MakeWorker();
        } catch (...) {
            return stop(std::current_exception());
        }
        while (const auto index = take()) {
            try {
                finish(*index, worker(FFiles[*index]), nullptr);
            } catch (...) {
                finish(*index, {}, std::current_exception());
            }
        }
    }

    // The first failure of the run, once every thread has ended.
    std::exception_ptr failure() const { return FFailure; }

private:
    struct Slot {
        FormReport Report;
        std::exception_ptr Error;
        bool Done = false;
    };

    // The next form to work on; nothing when none is left or the run stops. Waits while the
    // forms taken ahead of the first one not handed on fill the window.
    std::optional<std::size_t> take() {
        std::unique_lock lock(FLock);
        FRoom.wait(lock, [&] { return FStopping || FNext >= FSlots.size() || hasRoom(); });
        if (FStopping || FNext >= FSlots.size())
            return std::nullopt;
        return FNext++;
    }

    bool hasRoom() const { return FNext < FHandedOn + FWindow; }

    // Files a finished form; the thread that finds the next form in line ready hands on every
    // ready report from there, one at a time and outside the lock, while the others go on.
    void finish(std::size_t Index, FormReport Report, std::exception_ptr Error) {
        std::unique_lock lock(FLock);
        FSlots[Index] = {std::move(Report), std::move(Error), true};
        if (FHandingOn)
            return;
        FHandingOn = true;
        while (!FStopping && FHandedOn < FSlots.size() && FSlots[FHandedOn].Done) {
            const std::size_t next = FHandedOn++;
            Slot slot = std::exchange(FSlots[next], Slot{});
            lock.unlock();
            FRoom.notify_all();
            std::exception_ptr failed = slot.Error;
            if (!failed)
                failed = handOn(next, slot.Report);
            lock.lock();
            if (failed)
                stopLocked(failed);
        }
        FHandingOn = false;
    }

    std::exception_ptr handOn(std::size_t Index, FormReport& Report) {
        try {
            FDeliver(Index, Report);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    }

    void stop(std::exception_ptr Error) {
        std::lock_guard lock(FLock);
        stopLocked(std::move(Error));
    }

    void stopLocked(std::exception_ptr Error) {
        if (!FFailure)
            FFailure = std::move(Error);
        FStopping = true;
        FRoom.notify_all();
    }

    const std::vector<std::string>& FFiles;
    std::mutex FLock;
    std::condition_variable FRoom; // the window moved on, or the run stops
    std::vector<Slot> FSlots;
    std::size_t FWindow;
    const OrderedBatchRunner::Deliver& FDeliver;
    std::size_t FNext = 0;     // the next form to take
    std::size_t FHandedOn = 0; // the forms handed on so far
    bool FHandingOn = false;   // a thread is handing reports on
    bool FStopping = false;
    std::exception_ptr FFailure;
};

// The threads beside the calling one, joined however the run ends.
class HelperThreads {
public:
    ~HelperThreads() {
        for (std::thread& thread : FThreads)
            thread.join();
    }

    // Starts up to Count threads running Part; fewer when the system refuses more.
    template <class Function> void start(unsigned Count, const Function& Part) {
        for (unsigned i = 0; i < Count; ++i) {
            try {
                FThreads.emplace_back(Part);
            } catch (const std::system_error&) {
                break;
            }
        }
    }

private:
    std::vector<std::thread> FThreads;
};

} // namespace

void OrderedBatchRunner::Run(const std::vector<std::string>& Files, unsigned Jobs,
                             const WorkerFactory& MakeWorker, const Deliver& Deliver) {
    const auto threads = static_cast<unsigned>(
        std::clamp<std::size_t>(Jobs, 1, std::max<std::size_t>(Files.size(), 1)));
    SharedRun run(Files, FormsAheadPerThread * threads, Deliver);
    {
        HelperThreads helpers;
        helpers.start(threads - 1, [&] { run.work(MakeWorker); });
        run.work(MakeWorker);
    }
    if (const std::exception_ptr failure = run.failure())
        std::rethrow_exception(failure);
}

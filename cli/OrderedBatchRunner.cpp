#include "cli/OrderedBatchRunner.h"

#include "engine/store/FormFileObject.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace {

class SharedRun;

// The run whose form the thread works while another may be in work too; none while it works a
// form alone.
thread_local const SharedRun* tRetriesOutOfMemory = nullptr;

// What the threads share; every member is guarded by FLock.
class SharedRun {
public:
    SharedRun(const std::vector<std::string>& Files, std::size_t Window, std::size_t Budget,
              const OrderedBatchRunner::Deliver& Deliver)
        : FFiles(Files), FSlots(Files.size()), FWindow(Window), FBudget(Budget), FDeliver(Deliver) {
    }

    // The calling thread's worker: without it the run cannot start, and its failure ends it.
    OrderedBatchRunner::Worker firstWorker(const OrderedBatchRunner::WorkerFactory& MakeWorker) {
        try {
            OrderedBatchRunner::Worker worker = MakeWorker();
            counted();
            return worker;
        } catch (...) {
            stop(std::current_exception());
            return {};
        }
    }

    // A helper thread's part. A helper that cannot make its worker for lack of memory leaves
    // the forms to the others: the run goes on with fewer threads.
    void help(const OrderedBatchRunner::WorkerFactory& MakeWorker) {
        OrderedBatchRunner::Worker worker;
        try {
            worker = MakeWorker();
        } catch (const std::bad_alloc&) {
            return;
        } catch (...) {
            return stop(std::current_exception());
        }
        counted();
        work(worker);
    }

    // Whether more than one thread has worked on the run's forms.
    bool severalThreads() const {
        std::lock_guard lock(FLock);
        return FWorkers > 1;
    }

    // One thread's part: forms until none is left or the run stops.
    void work(const OrderedBatchRunner::Worker& Worker) {
        while (const auto index = take()) {
            try {
                tRetriesOutOfMemory = this;
                FormReport report = Worker(FFiles[*index]);
                tRetriesOutOfMemory = nullptr;
                giveBackMemory(*index);
                finish(*index, std::move(report), nullptr);
            } catch (const std::bad_alloc&) {
                tRetriesOutOfMemory = nullptr;
                retryAlone(Worker, *index);
            } catch (...) {
                tRetriesOutOfMemory = nullptr;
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
        bool Weighed = false;
        std::size_t Bytes = 0; // the memory it may need
    };

    void counted() {
        std::lock_guard lock(FLock);
        ++FWorkers;
    }

    // The next form to work on; nothing when none is left or the run stops. Waits while the
    // forms taken ahead of the first one not handed on fill the window, while the files in work
    // fill the memory budget, and while a form waits to be tried again alone.
    std::optional<std::size_t> take() {
        std::unique_lock lock(FLock);
        FRoom.wait(lock, [&] { return FStopping || FNext >= FSlots.size() || hasRoom(); });
        if (FStopping || FNext >= FSlots.size())
            return std::nullopt;
        FBytesInWork += FSlots[FNext].Bytes;
        ++FBusy;
        return FNext++;
    }

    bool hasRoom() {
        if (FNext >= FHandedOn + FWindow || FWaitingAlone > 0 || FAlone)
            return false;
        Slot& slot = FSlots[FNext];
        if (!slot.Weighed) {
            // Weighed once, when first in line; a file that cannot be sized weighs nothing, and
            // its worker reports why.
            std::error_code error;
            const auto size = std::filesystem::file_size(FFiles[FNext], error);
            slot.Bytes = error ? 0 : OrderedBatchRunner::MemoryOfForm(size);
            slot.Weighed = true;
        }
        return FBusy == 0 || FBytesInWork + slot.Bytes <= FBudget;
    }

    // A worker ran out of memory on this form while others were in work: the form waits until
    // no other form is in work, then is tried once more alone. Out of memory then too ends the
    // run as any failure of a worker does.
    void retryAlone(const OrderedBatchRunner::Worker& Worker, std::size_t Index) {
        {
            std::unique_lock lock(FLock);
            --FBusy;
            ++FWaitingAlone;
            FRoom.wait(lock, [&] { return FStopping || (FBusy == 0 && !FAlone); });
            --FWaitingAlone;
            ++FBusy;
            if (FStopping) {
                --FBusy;
                return;
            }
            FAlone = true;
        }
        FormReport report;
        std::exception_ptr error;
        try {
            report = Worker(FFiles[Index]);
        } catch (...) {
            error = std::current_exception();
        }
        giveBackMemory(Index);
        {
            std::lock_guard lock(FLock);
            FAlone = false;
        }
        finish(Index, std::move(report), error);
    }

    // The allocator keeps what a thread freed for that thread's next allocations, so the
    // memory of a large form would stay in its thread while the next large form, in another
    // thread, took as much again. Before its share of the budget is freed, the memory of a
    // large form goes back to the system.
    void giveBackMemory([[maybe_unused]] std::size_t Index) {
#if defined(__GLIBC__)
        constexpr std::size_t Large = std::size_t{16} << 20;
        if (FSlots[Index].Bytes >= Large) // written only before the form was taken
            ::malloc_trim(0);
#endif
    }

    // Files a finished form; the thread that finds the next form in line ready hands on every
    // ready report from there, one at a time and outside the lock, while the others go on.
    void finish(std::size_t Index, FormReport Report, std::exception_ptr Error) {
        std::unique_lock lock(FLock);
        Slot& slot = FSlots[Index];
        slot.Report = std::move(Report);
        slot.Error = std::move(Error);
        slot.Done = true;
        FBytesInWork -= slot.Bytes;
        --FBusy;
        // Its memory is free: a form waiting for room in the budget, or to run alone, may go.
        FRoom.notify_all();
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
    mutable std::mutex FLock;
    std::condition_variable FRoom; // the window moved on, or the run stops
    std::vector<Slot> FSlots;
    std::size_t FWindow;
    std::size_t FBudget; // the memory of the forms in work together
    const OrderedBatchRunner::Deliver& FDeliver;
    std::size_t FBytesInWork = 0;
    std::size_t FWorkers = 0;      // threads that have their worker
    std::size_t FBusy = 0;         // forms being worked on
    std::size_t FWaitingAlone = 0; // forms that ran out of memory, waiting to run alone
    bool FAlone = false;           // such a form is being tried again
    std::size_t FNext = 0;         // the next form to take
    std::size_t FHandedOn = 0;     // the forms handed on so far
    bool FHandingOn = false;       // a thread is handing reports on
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
            } catch (const std::bad_alloc&) {
                break;
            }
        }
    }

private:
    std::vector<std::thread> FThreads;
};

} // namespace

bool OrderedBatchRunner::RetriesOutOfMemory() {
    return tRetriesOutOfMemory && tRetriesOutOfMemory->severalThreads();
}

std::size_t OrderedBatchRunner::MemoryOfForm(std::uintmax_t FileBytes) {
    // A larger file is refused before it is read.
    if (FileBytes > TFormFileObject::MaxFileSize)
        return 0;
    const auto bytes = static_cast<std::size_t>(FileBytes);
    const std::size_t records = std::min(bytes / 2, TFormFileObject::MaxRecords);
    // A record's string, and the allocator's own bytes for a value too long to fit inside it.
    constexpr std::size_t perRecord = sizeof(std::string) + 16;
    return 2 * bytes + records * perRecord;
}

void OrderedBatchRunner::Run(const std::vector<std::string>& Files, unsigned Jobs,
                             const WorkerFactory& MakeWorker, const Deliver& Deliver,
                             std::size_t BytesInFlight) {
    const auto threads = static_cast<unsigned>(
        std::clamp<std::size_t>(Jobs, 1, std::max<std::size_t>(Files.size(), 1)));
    SharedRun run(Files, FormsAheadPerThread * threads, BytesInFlight, Deliver);
    if (const OrderedBatchRunner::Worker worker = run.firstWorker(MakeWorker)) {
        HelperThreads helpers;
        helpers.start(threads - 1, [&] { run.help(MakeWorker); });
        run.work(worker);
    }
    if (const std::exception_ptr failure = run.failure())
        std::rethrow_exception(failure);
}

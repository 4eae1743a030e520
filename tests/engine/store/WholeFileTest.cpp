#include "base/WholeFile.h"
#include "base/Exceptions.h"
#include "tests/support/TempDir.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

// A FIFO's writer that opens it the ordinary way waits until some reader opens it: whether that
// open returns shows whether the reader opened the FIFO at all.
class WaitingWriter {
public:
    explicit WaitingWriter(std::string fifo)
        : FFifo(std::move(fifo)), FThread([this] {
              const int fd = ::open(FFifo.c_str(), O_WRONLY);
              FOpened = true;
              if (fd >= 0)
                  ::close(fd);
          }) {}
    ~WaitingWriter() {
        // Lets the writer's open return, should nobody have opened the FIFO.
        const int release = ::open(FFifo.c_str(), O_RDONLY | O_NONBLOCK);
        FThread.join();
        if (release >= 0)
            ::close(release);
    }
    bool openedWithin(std::chrono::milliseconds wait) const {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!FOpened && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return FOpened;
    }

private:
    std::string FFifo;
    std::atomic<bool> FOpened{false};
    std::thread FThread;
};

TEST(WholeFile, AFIFOIsRefusedByItsNameWithoutBeingOpened) {
    const char* const names[] = {"1234.FRM", "link.FRM"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string fifo = dir.path("1234.FRM");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        if (std::string_view(name) != "1234.FRM")
            std::filesystem::create_symlink(fifo, dir.path(name));
        WaitingWriter writer(fifo);
        // Let the writer reach its open before the form is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        try {
            ReadWholeFile(dir.path(name), 1 << 20);
            ADD_FAILURE() << "a FIFO was read as a form";
        } catch (const EInOutError& e) {
            EXPECT_THAT(e.what(), HasSubstr("\"" + dir.path(name) + "\": not a regular file"));
        }
        EXPECT_FALSE(writer.openedWithin(std::chrono::milliseconds(200)))
            << "the FIFO was opened before it was refused";
    }
}

} // namespace

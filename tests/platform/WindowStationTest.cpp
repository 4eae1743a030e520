/*
 * Checks TWindowStation, which lets processes sharing one private folder act as a window system.
 * RegisterWindowMessage gives ids from 0xC000 kept as lines of an atoms file, TStationWindow owns
 * a handle with a socket and a record file, PostMessage sends a message triple to a handle's
 * socket, Receive takes triples from a window's queue without waiting, and EnumWindows lists live
 * windows. Tests fork children through StartChild so that several processes use one folder at
 * once, and TPipe carries 32-bit numbers back. StationFolder and DefaultRuntimeDir check how the
 * folder is chosen and when it is refused.
 */
#include "platform/WindowStation.h"
#include "base/Exceptions.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A pipe for a forked child to report numbers to the test.
class TPipe {
public:
    TPipe() {
        if (::pipe(FEnds) != 0)
            throw std::runtime_error("pipe");
    }
    ~TPipe() {
        for (int fd : FEnds)
            if (fd >= 0)
                ::close(fd);
    }
    // The (void)! silences an unused-result warning; a short or failed write shows up as a missing
    // number in Read.
    void Write(std::uint32_t Value) { (void)!::write(FEnds[1], &Value, sizeof Value); }
    // Gives nullopt on a short read or at end of file, which comes once every writing end is
    // closed and the pipe is empty.
    std::optional<std::uint32_t> Read() {
        std::uint32_t value = 0;
        return ::read(FEnds[0], &value, sizeof value) == sizeof value ? std::optional(value)
                                                                      : std::nullopt;
    }
    // Marks the end closed, so the destructor does not close it a second time.
    void CloseWriting() {
        ::close(FEnds[1]);
        FEnds[1] = -1;
    }

private:
    int FEnds[2] = {-1, -1};
};

// Runs Body in a forked child, which only uses the station and ends with _exit, never running
// the test framework's code.
pid_t StartChild(const std::function<int()>& Body) {
    const pid_t child = ::fork();
    // The child leaves through _exit, so static destructors, atexit handlers and the test
    // framework's state in its copy of memory never run.
    if (child == 0) {
        // 90 reports that Body threw, since the catch leaves status as it was.
        int status = 90;
        try {
            status = Body();
        } catch (...) {
        }
        ::_exit(status);
    }
    return child;
}

int WaitForChild(pid_t Child) {
    int status = 0;
    // -1 if waitpid fails or the child did not exit normally, for example when a signal killed it.
    if (::waitpid(Child, &status, 0) != Child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int RunChild(const std::function<int()>& Body) {
    return WaitForChild(StartChild(Body));
}

// FTemp is declared before FStation because members are built in declaration order and the
// station's folder comes from FTemp; once FStation is built, the folder exists with mode 0700.
class WindowStationTest : public ::testing::Test {
protected:
    std::string Folder() const { return FTemp.path("station"); }
    TempDir FTemp;
    TWindowStation FStation{Folder()};
};

using RegisteredMessage = WindowStationTest;

TEST_F(RegisteredMessage, SameIdInEveryStationAndProcess) {
    const std::uint32_t id = FStation.RegisterWindowMessage("OrvexCentralMessaging");
    // A second station on the same folder sees the same id.
    TWindowStation other(Folder());
    EXPECT_EQ(other.RegisterWindowMessage("OrvexCentralMessaging"), id);
    // Names are compared without regard to case, as the window system does.
    EXPECT_EQ(other.RegisterWindowMessage("ORVEXCENTRALMESSAGING"), id);

    TPipe pipe;
    // The child registers the known name and one the parent has never used; the parent must then
    // get the child's id for the new name, so the table is shared through the folder.
    ASSERT_EQ(RunChild([&] {
                  TWindowStation station(Folder());
                  pipe.Write(station.RegisterWindowMessage("OrvexCentralMessaging"));
                  pipe.Write(station.RegisterWindowMessage("FirstSeenInChild"));
                  return 0;
              }),
              0);
    EXPECT_EQ(pipe.Read(), id);
    const std::optional<std::uint32_t> childId = pipe.Read();
    ASSERT_TRUE(childId);
    EXPECT_EQ(FStation.RegisterWindowMessage("FirstSeenInChild"), *childId);
    EXPECT_NE(*childId, id);
}

TEST_F(RegisteredMessage, IdsAreDistinctAndInRange) {
    std::set<std::uint32_t> ids;
    for (const char* name : {"OrvexCentralMessaging", "OrvexModuleStartMessage", "a", "b", "ab"}) {
        const std::uint32_t id = FStation.RegisterWindowMessage(name);
        EXPECT_GE(id, 0xC000u) << name;
        EXPECT_LE(id, 0xFFFFu) << name;
        ids.insert(id);
    }
    // Five names give five distinct ids; "a", "b" and "ab" check that prefixes do not collide.
    EXPECT_EQ(ids.size(), 5u);
}

// Processes registering the same names at once, each in its own order, all agree on every id.
TEST_F(RegisteredMessage, ConcurrentProcessesAgree) {
    constexpr int Children = 4;
    constexpr std::uint32_t Names = 200;
    TPipe gate;
    std::vector<std::unique_ptr<TPipe>> pipes;
    std::vector<pid_t> children;
    for (int c = 0; c < Children; ++c) {
        pipes.push_back(std::make_unique<TPipe>());
        TPipe& pipe = *pipes.back();
        children.push_back(StartChild([&, c] {
            TWindowStation station(Folder());
            // Each child closes its own copy of the gate's writing end; Read then blocks until the
            // parent closes its end too.
            gate.CloseWriting();
            gate.Read(); // all children start together when the test closes the gate
            std::vector<std::uint32_t> ids(Names);
            for (std::uint32_t i = 0; i < Names; ++i) {
                // Rotated, every other child backwards: each order is a permutation of all names.
                const std::uint32_t step = c % 2 ? Names - 1 - i : i;
                // The offset c * Names / Children is 0, 50, 100 and 150; for child 1 at i = 0 the
                // step is 199 and n is (199 + 50) % 200 = 49, then 48 and on down.
                const std::uint32_t n = (step + c * Names / Children) % Names;
                ids[n] = station.RegisterWindowMessage("name-" + std::to_string(n));
            }
            // ids is indexed by name, so each child writes its 200 ids in name order whatever
            // order it registered them in.
            for (std::uint32_t id : ids)
                pipe.Write(id);
            return 0;
        }));
    }
    // Opens the gate: with every writing end closed, each child's Read returns and all start
    // registering together.
    gate.CloseWriting();
    // The parent waits for every child before reading, so each child's 800 bytes wait in its pipe
    // meanwhile.
    for (pid_t child : children)
        ASSERT_EQ(WaitForChild(child), 0);
    std::set<std::uint32_t> distinct;
    for (std::uint32_t n = 0; n < Names; ++n) {
        // Registering after the children are done finds each name already there and returns the
        // agreed id.
        const std::uint32_t expected = FStation.RegisterWindowMessage("name-" + std::to_string(n));
        distinct.insert(expected);
        for (int c = 0; c < Children; ++c)
            EXPECT_EQ(pipes[c]->Read(), expected) << "child " << c << " name " << n;
    }
    EXPECT_EQ(distinct.size(), Names);
    // 200 distinct ids whose largest is 0xC000 + 199 can only be 0xC000 to 0xC0C7 with none
    // skipped.
    EXPECT_EQ(*distinct.rbegin(), 0xC000u + Names - 1) << "ids are handed out without gaps";
}

TEST_F(RegisteredMessage, UnusableNamesGiveZero) {
    // Empty, 256 characters, a newline and an embedded NUL each give 0; 255 characters is the
    // longest name accepted.
    for (const std::string& name :
         {std::string(), std::string(256, 'x'), std::string("a\nb"), std::string("a\0b", 3)})
        EXPECT_EQ(FStation.RegisterWindowMessage(name), 0u) << name.size();
    EXPECT_NE(FStation.RegisterWindowMessage(std::string(255, 'x')), 0u);
}

// The table is a file of names, one a line, beside the windows.
TEST_F(RegisteredMessage, FullTableGivesZeroButKeepsItsNames) {
    {
        std::ofstream table(Folder() + "/atoms");
        for (int i = 0; i <= 0xFFFF - 0xC000; ++i)
            table << "name-" << i << '\n';
    }
    EXPECT_EQ(FStation.RegisterWindowMessage("one more"), 0u);
    EXPECT_EQ(FStation.RegisterWindowMessage("name-5"), 0xC005u);
    EXPECT_EQ(FStation.RegisterWindowMessage("NAME-16383"), 0xFFFFu);
}

// A process that died while adding a name leaves a line without its end; it is not a name.
TEST_F(RegisteredMessage, CutShortLineIsDropped) {
    // The unfinished "thi" takes no id, so "third" gets the third slot, 0xC002, and "thi" as a
    // name of its own comes next at 0xC003.
    TempDir::writeBytes(Folder() + "/atoms", "first\nsecond\nthi");
    EXPECT_EQ(FStation.RegisterWindowMessage("third"), 0xC002u);
    EXPECT_EQ(FStation.RegisterWindowMessage("thi"), 0xC003u);
    EXPECT_EQ(FStation.RegisterWindowMessage("second"), 0xC001u);
}

using Posting = WindowStationTest;

TEST_F(Posting, RoundTripWithinAndBetweenProcesses) {
    TStationWindow window(FStation, "TApplication", "Orvex Central");
    // Values with the top bit set check that all 32 bits of each field travel.
    const TPostedMessage sent{0xC001, 0xFFFFFFFF, 0x80000001};
    ASSERT_TRUE(FStation.PostMessage(window.Handle(), sent));
    // The child posts by handle alone, from a station of its own.
    ASSERT_EQ(RunChild([&] {
                  TWindowStation station(Folder());
                  return station.PostMessage(window.Handle(), {0xC002, 65538, 1234}) ? 0 : 1;
              }),
              0);

    // poll with a zero timeout only tells whether the window's descriptor is readable now; after
    // the queue is drained it must report 0.
    pollfd readable{window.FileDescriptor(), POLLIN, 0};
    EXPECT_EQ(::poll(&readable, 1, 0), 1);
    std::optional<TPostedMessage> first = window.Receive();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Message, sent.Message);
    EXPECT_EQ(first->WParam, sent.WParam);
    EXPECT_EQ(first->LParam, sent.LParam);
    std::optional<TPostedMessage> second = window.Receive();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Message, 0xC002u);
    EXPECT_EQ(second->WParam, 65538u);
    EXPECT_EQ(second->LParam, 1234u);
    // Receive returns nothing on an empty queue instead of waiting.
    EXPECT_FALSE(window.Receive());
    EXPECT_EQ(::poll(&readable, 1, 0), 0);
}

// The triple travels as three little-endian 32-bit words; anything else in the queue is dropped.
TEST_F(Posting, WireFormatAndForeignDatagrams) {
    TStationWindow window(FStation, "C", "T");
    // The socket path is the station folder, "win-", the handle and ".sock".
    const std::string path = Folder() + "/win-" + std::to_string(window.Handle()) + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address is zero-filled and at most sun_path minus one bytes are copied, so the path stays
    // NUL-terminated.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int sender = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    // Three little-endian words: 1, then 78 56 34 12 for 0x12345678, then 00 00 00 80 for
    // 0x80000000.
    const unsigned char wire[12] = {1, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0x80};
    // Datagrams of 5 and 0 bytes are queued before the 12-byte one; Receive must skip both and
    // return the third.
    for (std::size_t size : {std::size_t(5), std::size_t(0), std::size_t(12)})
        ASSERT_EQ(::sendto(sender, wire, size, 0, reinterpret_cast<const sockaddr*>(&address),
                           sizeof address),
                  static_cast<ssize_t>(size));
    ::close(sender);
    std::optional<TPostedMessage> message = window.Receive();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Message, 1u);
    EXPECT_EQ(message->WParam, 0x12345678u);
    EXPECT_EQ(message->LParam, 0x80000000u);
    EXPECT_FALSE(window.Receive());
}

TEST_F(Posting, NoWindowNoDelivery) {
    // Handle 0 is never a window.
    EXPECT_FALSE(FStation.PostMessage(0, {1, 2, 3}));
    TWindowHandle gone = 0;
    {
        TStationWindow window(FStation, "C", "T");
        gone = window.Handle();
    }
    // After destruction the handle is refused, as is one far past any handle given out.
    EXPECT_FALSE(FStation.PostMessage(gone, {1, 2, 3}));
    EXPECT_FALSE(FStation.PostMessage(gone + 1000, {1, 2, 3}));
}

// Nobody reads the queue: posting fails once it is full instead of waiting, and what was
// accepted arrives whole and in order.
TEST_F(Posting, FullQueueRefusesWithoutWaiting) {
    TStationWindow window(FStation, "C", "T");
    std::uint32_t accepted = 0;
    bool refused = false;
    // 100000 bounds the loop should the queue never refuse; each message's WParam is its sequence
    // number, checked on the way out.
    while (!refused && accepted < 100000) {
        if (FStation.PostMessage(window.Handle(), {1, accepted, 0}))
            ++accepted;
        else
            refused = true;
    }
    ASSERT_TRUE(refused);
    ASSERT_GT(accepted, 0u);
    for (std::uint32_t i = 0; i < accepted; ++i) {
        std::optional<TPostedMessage> message = window.Receive();
        ASSERT_TRUE(message) << i;
        EXPECT_EQ(message->WParam, i);
    }
    EXPECT_FALSE(window.Receive());
    // Once drained, the queue accepts messages again.
    EXPECT_TRUE(FStation.PostMessage(window.Handle(), {1, 2, 3}));
}

using Windows = WindowStationTest;

TEST_F(Windows, LiveWhileTheObjectLives) {
    EXPECT_FALSE(FStation.IsWindow(0));
    TWindowHandle handle = 0;
    {
        TStationWindow window(FStation, "TApplication", "Orvex Central");
        handle = window.Handle();
        EXPECT_NE(handle, 0u);
        EXPECT_TRUE(FStation.IsWindow(handle));
        // A fresh station on the same folder sees the window too, so liveness is read from the
        // folder.
        EXPECT_TRUE(TWindowStation(Folder()).IsWindow(handle));
    }
    EXPECT_FALSE(FStation.IsWindow(handle));
    EXPECT_TRUE(FStation.EnumWindows().empty());
    // Its socket and record go with it.
    const std::string files = Folder() + "/win-" + std::to_string(handle);
    EXPECT_FALSE(std::filesystem::exists(files + ".sock"));
    EXPECT_FALSE(std::filesystem::exists(files + ".info"));
}

TEST_F(Windows, EnumeratedInHandleOrderWithClassAndTitle) {
    auto first = std::make_unique<TStationWindow>(FStation, "TApplication", "Orvex Central");
    auto second = std::make_unique<TStationWindow>(FStation, "TfmMain", "Tax Orvex 2004 (CU)");
    // Backslashes and newlines in class and title must come back unchanged from the window's
    // record.
    auto third = std::make_unique<TStationWindow>(FStation, "Odd\\class\n", "two\nlines\\");
    // SetTitle changes what EnumWindows reports afterwards.
    second->SetTitle("Tax Orvex 2004 (CU) - C:\\DATA\\1234.FRM");
    const std::set<TWindowHandle> handles{first->Handle(), second->Handle(), third->Handle()};
    ASSERT_EQ(handles.size(), 3u);

    std::vector<TWindowInfo> windows = FStation.EnumWindows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_TRUE(std::ranges::is_sorted(windows, {}, &TWindowInfo::Handle));
    auto find = [&](TWindowHandle handle) {
        return *std::ranges::find(windows, handle, &TWindowInfo::Handle);
    };
    EXPECT_EQ(find(first->Handle()).ClassName, "TApplication");
    EXPECT_EQ(find(first->Handle()).Title, "Orvex Central");
    EXPECT_EQ(find(second->Handle()).ClassName, "TfmMain");
    EXPECT_EQ(find(second->Handle()).Title, "Tax Orvex 2004 (CU) - C:\\DATA\\1234.FRM");
    EXPECT_EQ(find(third->Handle()).ClassName, "Odd\\class\n");
    EXPECT_EQ(find(third->Handle()).Title, "two\nlines\\");

    const TWindowHandle removed = second->Handle();
    // Destroying the middle window removes only that one.
    second.reset();
    windows = FStation.EnumWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_TRUE(std::ranges::none_of(windows, [&](const auto& w) { return w.Handle == removed; }));
}

// A handle, once given, is not given again, even after its window is gone.
TEST_F(Windows, HandlesAreNotReused) {
    std::set<TWindowHandle> seen;
    for (int i = 0; i < 5; ++i) {
        TStationWindow window(FStation, "C", "T");
        EXPECT_TRUE(seen.insert(window.Handle()).second) << window.Handle();
    }
    TPipe pipe;
    // The child's window comes from its own station yet still gets an unused handle, so handles
    // are counted through the folder.
    ASSERT_EQ(RunChild([&] {
                  TWindowStation station(Folder());
                  TStationWindow window(station, "C", "T");
                  pipe.Write(window.Handle());
                  return 0;
              }),
              0);
    const std::optional<TWindowHandle> childHandle = pipe.Read();
    ASSERT_TRUE(childHandle);
    EXPECT_TRUE(seen.insert(*childHandle).second);
    TStationWindow window(FStation, "C", "T");
    // A window made after the child's is gone still gets a handle not seen before.
    EXPECT_TRUE(seen.insert(window.Handle()).second);
}

// A process that ends without destroying its window leaves it behind; the station sees it gone.
TEST_F(Windows, OwnerThatDiedLeavesNoWindow) {
    TPipe report;
    TPipe release;
    const pid_t child = StartChild([&] {
        TWindowStation station(Folder());
        // Made with new and never deleted, so only the process's end can clear it; release keeps
        // the child alive until the parent has seen the window.
        auto* window = new TStationWindow(station, "TApplication", "Orvex Central (child)");
        report.Write(window->Handle());
        release.Read();
        return 0; // _exit: the window is never destroyed
    });
    const std::optional<TWindowHandle> handle = report.Read();
    ASSERT_TRUE(handle);
    EXPECT_TRUE(FStation.IsWindow(*handle));
    ASSERT_EQ(FStation.EnumWindows().size(), 1u);
    EXPECT_EQ(FStation.EnumWindows()[0].Title, "Orvex Central (child)");

    // Unblocks the child, which then exits through _exit without destroying the window.
    release.Write(1);
    ASSERT_EQ(WaitForChild(child), 0);
    // A new window is made before the checks; the dead owner's window must be gone from IsWindow,
    // PostMessage and EnumWindows alike.
    TStationWindow survivor(FStation, "C", "alive");
    EXPECT_FALSE(FStation.IsWindow(*handle));
    EXPECT_FALSE(FStation.PostMessage(*handle, {1, 2, 3}));
    const std::vector<TWindowInfo> windows = FStation.EnumWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].Handle, survivor.Handle());
}

// A child forked by the owner holds a copy of the window; only the owner's destruction removes it.
TEST_F(Windows, ForkedCopyDoesNotRemoveTheWindow) {
    TStationWindow window(FStation, "C", "T");
    ASSERT_EQ(RunChild([&] {
                  // The destructor runs only on the child's copy, and _exit follows so it never
                  // runs twice there; the parent's window must stay live and postable.
                  window.~TStationWindow();
                  return 0;
              }),
              0);
    EXPECT_TRUE(FStation.IsWindow(window.Handle()));
    EXPECT_TRUE(FStation.PostMessage(window.Handle(), {1, 2, 3}));
}

using StationFolder = WindowStationTest;

TEST_F(StationFolder, CreatedPrivate) {
    struct stat info {};
    ASSERT_EQ(::stat(Folder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Only the owner may read, write or search the folder; RuntimeDir returns the folder exactly
    // as given.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(FStation.RuntimeDir(), Folder());
}

TEST_F(StationFolder, RefusedWhenOthersCanReachIt) {
    for (mode_t mode : {0777, 0750, 0701, 0710}) {
        const std::string folder = FTemp.path("open-" + std::to_string(mode));
        // mkdir's mode is reduced by the umask while chmod sets the bits exactly; any group or
        // other bit, even search alone as in 0701 and 0710, must be refused.
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        EXPECT_THROW(TWindowStation{folder}, EInOutError) << std::oct << mode;
    }
}

TEST_F(StationFolder, RefusedWhenNotAFolder) {
    const std::string link = FTemp.path("link");
    // A symbolic link is refused even though it points at a usable folder.
    std::filesystem::create_directory_symlink(Folder(), link);
    EXPECT_THROW(TWindowStation{link}, EInOutError);
    const std::string file = FTemp.path("file");
    TempDir::writeBytes(file, "x");
    EXPECT_THROW(TWindowStation{file}, EInOutError);
    // A folder whose parent is missing is not created.
    EXPECT_THROW(TWindowStation{FTemp.path("missing/parent")}, EInOutError);
    EXPECT_THROW(TWindowStation{""}, EInOutError);
}

TEST_F(StationFolder, TooLongForSocketPathsIsNamed) {
    // The 100-character name, the temp path before it and a socket name after it add up to more
    // than sun_path holds.
    const std::string folder = FTemp.path(std::string(100, 'x'));
    try {
        TWindowStation station(folder);
        FAIL() << "a station in a folder too long for its sockets";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
    }
    // The length is refused before anything is made, so no folder is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(DefaultRuntimeDir, ChosenFromTheEnvironment) {
    // Only variables that were set are saved, so the restore below brings back exactly those and
    // leaves the others unset.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"TAXORVEX_RUNTIME_DIR", "XDG_RUNTIME_DIR"})
        if (const char* value = std::getenv(name))
            saved.emplace_back(name, value);
    ::setenv("TAXORVEX_RUNTIME_DIR", "/run/ours", 1);
    ::setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
    EXPECT_EQ(TWindowStation::DefaultRuntimeDir(), "/run/ours");
    ::unsetenv("TAXORVEX_RUNTIME_DIR");
    // XDG_RUNTIME_DIR gets a fixed folder name appended; with neither variable set, a folder under
    // /tmp named by the effective user id is used.
    EXPECT_EQ(TWindowStation::DefaultRuntimeDir(), "/run/user/7/taxorvex");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(TWindowStation::DefaultRuntimeDir(), "/tmp/taxorvex-" + std::to_string(::geteuid()));
    for (const auto& [name, value] : saved)
        ::setenv(name.c_str(), value.c_str(), 1);
}

} // namespace

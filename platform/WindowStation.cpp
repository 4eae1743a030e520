#include "platform/WindowStation.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Registered message ids, as the window system hands them out.
constexpr std::uint32_t FirstMessageId = 0xC000;
constexpr std::uint32_t LastMessageId = 0xFFFF;
constexpr std::size_t LongestMessageName = 255;
constexpr std::size_t LargestAtomTable =
    (LastMessageId - FirstMessageId + 1) * (LongestMessageName + 1);

// Handles stay below 2^31 so that code treating them as signed integers sees them positive.
constexpr TWindowHandle LowestHandle = 0x10000;
constexpr TWindowHandle HighestHandle = 0x7FFFFFFF;
constexpr int HandleAttempts = 1000;

constexpr std::size_t MessageSize = 12;
constexpr std::size_t LargestInfoFile = 64 * 1024;

// A process of the user that holds a table lock and stops (a debugger, SIGSTOP) must not hang
// every other: the lock is waited for about two seconds, then the operation fails.
constexpr auto LockPause = std::chrono::milliseconds(1);
constexpr int LockAttempts = 2000;

constexpr std::string_view AtomTableName = "atoms";
constexpr std::string_view HandleCounterName = "handles";
constexpr std::string_view WindowPrefix = "win-";
constexpr std::string_view InfoSuffix = ".info";
constexpr std::string_view SocketSuffix = ".sock";
constexpr std::string_view LongestWindowFile = "/win-4294967295.sock";

class TFileDescriptor {
public:
    explicit TFileDescriptor(int Fd) : FFd(Fd) {}
    ~TFileDescriptor() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int get() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }

private:
    int FFd;
};

[[noreturn]] void Fail(const std::string& What, const std::string& Path, int Error) {
    throw EInOutError(What + " \"" + Path + "\": " + std::strerror(Error));
}

std::string JoinPath(const std::string& Folder, std::string_view Name) {
    return Folder + "/" + std::string(Name);
}

std::string WindowFile(const std::string& Folder, TWindowHandle Window, std::string_view Suffix) {
    return Folder + "/" + std::string(WindowPrefix) + std::to_string(Window) + std::string(Suffix);
}

// Every socket path of the station fits, as checked when the station is opened.
sockaddr_un SocketAddress(const std::string& Path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, Path.c_str(), std::min(Path.size() + 1, sizeof address.sun_path));
    address.sun_path[sizeof address.sun_path - 1] = '\0';
    return address;
}

// The file, opened and locked against the other processes of the user; -1 when that fails.
int OpenLocked(const std::string& Path) {
    const int fd = ::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        std::this_thread::sleep_for(LockPause);
    }
    ::close(fd);
    return -1;
}

std::optional<std::string> ReadWhole(int Fd, std::size_t Largest) {
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::pread(Fd, chunk, sizeof chunk, static_cast<off_t>(text.size()));
        if (n == 0)
            return text;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || text.size() + static_cast<std::size_t>(n) > Largest)
            return std::nullopt;
        text.append(chunk, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReadSmallFile(const std::string& Path) {
    TFileDescriptor file(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    return file ? ReadWhole(file.get(), LargestInfoFile) : std::nullopt;
}

bool WriteAllAt(int Fd, std::string_view Bytes, off_t Offset) {
    while (!Bytes.empty()) {
        const ssize_t n = ::pwrite(Fd, Bytes.data(), Bytes.size(), Offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        Bytes.remove_prefix(static_cast<std::size_t>(n));
        Offset += n;
    }
    return true;
}

// Readers see the old file or the new one, never a part. The folder lives only while the user
// is logged in, so the file is not flushed to disk.
void ReplaceFile(const std::string& Path, std::string_view Bytes) {
    std::string temporary = Path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        Fail("Cannot create a file beside", Path, errno);
    const bool written = WriteAllAt(fd, Bytes, 0);
    const int error = errno;
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), Path.c_str()) != 0) {
        const int reason = written ? errno : error;
        ::unlink(temporary.c_str());
        Fail("Cannot write file", Path, reason);
    }
}

char FoldCase(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

// Registered message names are compared without regard to case, as the window system does.
bool SameMessageName(std::string_view A, std::string_view B) {
    return std::ranges::equal(A, B, [](char X, char Y) { return FoldCase(X) == FoldCase(Y); });
}

bool UsableMessageName(std::string_view Name) {
    return !Name.empty() && Name.size() <= LongestMessageName &&
           Name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The info file beside a window's socket: its owner, class name and title, one a line, with
// backslashes and line ends escaped.
struct TWindowRecord {
    pid_t Owner = 0;
    std::string ClassName;
    std::string Title;
};

std::string Escaped(std::string_view Text) {
    std::string result;
    for (char c : Text) {
        if (c == '\\')
            result += "\\\\";
        else if (c == '\n')
            result += "\\n";
        else if (c == '\r')
            result += "\\r";
        else
            result += c;
    }
    return result;
}

std::string Unescaped(std::string_view Text) {
    std::string result;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\\' || i + 1 == Text.size()) {
            result += Text[i];
            continue;
        }
        const char next = Text[++i];
        result += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return result;
}

std::string FormatRecord(const TWindowRecord& Record) {
    return "pid=" + std::to_string(Record.Owner) + "\nclass=" + Escaped(Record.ClassName) +
           "\ntitle=" + Escaped(Record.Title) + "\n";
}

template <typename TNumber> std::optional<TNumber> ParseNumber(std::string_view Digits) {
    TNumber value{};
    if (Digits.empty() || Digits.front() == '-' || Digits.front() == '+')
        return std::nullopt;
    const auto [end, error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), value);
    if (error != std::errc() || end != Digits.data() + Digits.size())
        return std::nullopt;
    return value;
}

std::optional<TWindowRecord> ParseRecord(std::string_view Text) {
    TWindowRecord record;
    bool hasOwner = false;
    // Only a line feed ends a line: a record escapes its CRs, so a bare one is a byte of the
    // value it stands in.
    for (const std::string_view line : SplitLines(Text, TLineEnd::Lf)) {
        const std::size_t equals = line.find('=');
        const std::string_view key = line.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        if (key == "pid") {
            const std::optional<pid_t> owner = ParseNumber<pid_t>(value);
            hasOwner = owner && *owner > 0;
            record.Owner = owner.value_or(0);
        } else if (key == "class") {
            record.ClassName = Unescaped(value);
        } else if (key == "title") {
            record.Title = Unescaped(value);
        }
    }
    return hasOwner ? std::optional(record) : std::nullopt;
}

bool ProcessRunning(pid_t Process) {
    return ::kill(Process, 0) == 0 || errno == EPERM;
}

enum class TSocketState { Bound, Gone, Unknown };

// Connecting a datagram socket reaches the peer without sending: a socket file nobody holds
// open any more is refused, which also tells a dead owner from a reused process id.
TSocketState ProbeSocket(const std::string& Path) {
    TFileDescriptor probe(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!probe)
        return TSocketState::Unknown;
    const sockaddr_un address = SocketAddress(Path);
    if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return TSocketState::Bound;
    return errno == ECONNREFUSED || errno == ENOENT ? TSocketState::Gone : TSocketState::Unknown;
}

void RemoveWindowFiles(const std::string& Folder, TWindowHandle Window) {
    ::unlink(WindowFile(Folder, Window, InfoSuffix).c_str());
    ::unlink(WindowFile(Folder, Window, SocketSuffix).c_str());
}

// The window's record when its owner still runs and its socket is still held. A window whose
// socket nobody holds is left behind by a process that ended without closing it: its files are
// removed. A window is created socket first and removed info first, so a record always has a
// socket beside it while its owner lives.
std::optional<TWindowRecord> LiveWindow(const std::string& Folder, TWindowHandle Window) {
    const std::optional<std::string> text = ReadSmallFile(WindowFile(Folder, Window, InfoSuffix));
    std::optional<TWindowRecord> record = text ? ParseRecord(*text) : std::nullopt;
    if (!record)
        return std::nullopt;
    const TSocketState socket = ProbeSocket(WindowFile(Folder, Window, SocketSuffix));
    if (socket == TSocketState::Gone) {
        RemoveWindowFiles(Folder, Window);
        return std::nullopt;
    }
    // The socket may still be held by a child the owner forked before it died; nobody reads it.
    if (!ProcessRunning(record->Owner))
        return std::nullopt;
    return record;
}

std::optional<TWindowHandle> HandleOfInfoFile(std::string_view Name) {
    if (!Name.starts_with(WindowPrefix) || !Name.ends_with(InfoSuffix))
        return std::nullopt;
    Name.remove_prefix(WindowPrefix.size());
    Name.remove_suffix(InfoSuffix.size());
    const std::optional<TWindowHandle> handle = ParseNumber<TWindowHandle>(Name);
    // Only the spelling the station writes names a window.
    if (!handle || *handle == 0 || std::to_string(*handle) != Name)
        return std::nullopt;
    return handle;
}

// A fresh station starts its handles at a random point, so a handle kept from an earlier login
// (a published receiver handle, say) is unlikely to name an unrelated window now.
TWindowHandle RandomFirstHandle() {
    std::uint32_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed))
        seed =
            static_cast<std::uint32_t>(::getpid()) ^
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return LowestHandle + seed % (HighestHandle / 2);
}

TWindowHandle FollowingHandle(TWindowHandle Window) {
    return Window >= HighestHandle || Window < LowestHandle ? LowestHandle : Window + 1;
}

bool PathExists(const std::string& Path) {
    struct stat info {};
    return ::lstat(Path.c_str(), &info) == 0;
}

// Picks the next handle under the counter's lock and binds the socket to it. A handle is never
// 0 and never one whose files are still there, live or not.
TWindowHandle BindNewHandle(const std::string& Folder, int Socket) {
    const std::string counterPath = JoinPath(Folder, HandleCounterName);
    TFileDescriptor counter(OpenLocked(counterPath));
    if (!counter)
        Fail("Cannot lock file", counterPath, errno);
    const std::optional<std::string> text = ReadWhole(counter.get(), LargestInfoFile);
    std::optional<TWindowHandle> last =
        text ? ParseNumber<TWindowHandle>(std::string_view(*text).substr(0, text->find('\n')))
             : std::nullopt;
    TWindowHandle candidate = last ? FollowingHandle(*last) : RandomFirstHandle();
    for (int attempt = 0; attempt < HandleAttempts;
         ++attempt, candidate = FollowingHandle(candidate)) {
        const std::string socketPath = WindowFile(Folder, candidate, SocketSuffix);
        if (PathExists(socketPath) || PathExists(WindowFile(Folder, candidate, InfoSuffix)))
            continue;
        const sockaddr_un address = SocketAddress(socketPath);
        if (::bind(Socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (errno == EADDRINUSE)
                continue;
            Fail("Cannot create window socket", socketPath, errno);
        }
        // A counter that could not be written only makes the next window skip this handle.
        const std::string next = std::to_string(candidate) + "\n";
        if (WriteAllAt(counter.get(), next, 0))
            (void)::ftruncate(counter.get(), static_cast<off_t>(next.size()));
        return candidate;
    }
    Fail("No free window handle in", Folder, EAGAIN);
}

std::string NormalisedFolder(std::string Folder) {
    if (Folder.empty())
        throw EInOutError("No folder given for the window station");
    std::error_code failed;
    std::filesystem::path path = std::filesystem::absolute(Folder, failed).lexically_normal();
    if (failed)
        Fail("Cannot resolve folder", Folder, failed.value());
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The station's sockets and records are only safe in a folder no other user can reach.
std::string PrivateFolder(std::string Folder) {
    Folder = NormalisedFolder(std::move(Folder));
    const std::string longest = Folder + std::string(LongestWindowFile);
    if (longest.size() >= sizeof(sockaddr_un::sun_path))
        throw EInOutError("The window station folder \"" + Folder +
                          "\" is too long: its socket paths such as \"" + longest + "\" exceed " +
                          std::to_string(sizeof(sockaddr_un::sun_path) - 1) + " characters");
    if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST)
        Fail("Cannot create folder", Folder, errno);
    struct stat info {};
    if (::lstat(Folder.c_str(), &info) != 0)
        Fail("Cannot examine folder", Folder, errno);
    if (!S_ISDIR(info.st_mode))
        throw EInOutError("The window station folder \"" + Folder + "\" is not a folder");
    if (info.st_uid != ::geteuid())
        throw EInOutError("The window station folder \"" + Folder + "\" belongs to another user");
    if ((info.st_mode & 077) != 0)
        throw EInOutError("The window station folder \"" + Folder +
                          "\" is open to other users; it must have mode 0700");
    return Folder;
}

void EncodeWord(std::uint32_t Value, unsigned char* Bytes) {
    for (int i = 0; i < 4; ++i)
        Bytes[i] = static_cast<unsigned char>(Value >> (8 * i));
}

std::uint32_t DecodeWord(const unsigned char* Bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | Bytes[i];
    return value;
}

} // namespace

std::string TWindowStation::DefaultRuntimeDir() {
    if (const char* folder = std::getenv("TAXORVEX_RUNTIME_DIR"); folder && *folder)
        return folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return std::string(runtime) + "/taxorvex";
    return "/tmp/taxorvex-" + std::to_string(::geteuid());
}

TWindowStation::TWindowStation(std::string RuntimeDir)
    : FRuntimeDir(PrivateFolder(std::move(RuntimeDir))) {}

// The table is a file of names, one a line; a name's id is FirstMessageId plus its line number.
// Names are only ever appended, so ids never change while the folder lives.
std::uint32_t TWindowStation::RegisterWindowMessage(std::string_view Name) {
    if (!UsableMessageName(Name))
        return 0;
    TFileDescriptor table(OpenLocked(JoinPath(FRuntimeDir, AtomTableName)));
    const std::optional<std::string> text =
        table ? ReadWhole(table.get(), LargestAtomTable) : std::nullopt;
    if (!text)
        return 0;
    // A line without its end was cut short by a process that died while appending it.
    const std::size_t lastEnd = text->rfind('\n');
    const std::size_t complete = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    const std::string_view names(text->data(), complete);
    const std::vector<std::string_view> lines = SplitLines(names, TLineEnd::LfOrCrLf);
    const auto found = std::ranges::find_if(
        lines, [Name](std::string_view Line) { return SameMessageName(Line, Name); });
    const auto index = static_cast<std::uint32_t>(found - lines.begin());
    if (found != lines.end())
        return FirstMessageId + index;
    if (index > LastMessageId - FirstMessageId)
        return 0;
    const off_t end = static_cast<off_t>(complete);
    if (complete != text->size() && ::ftruncate(table.get(), end) != 0)
        return 0;
    if (!WriteAllAt(table.get(), std::string(Name) + "\n", end)) {
        (void)::ftruncate(table.get(), end);
        return 0;
    }
    return FirstMessageId + index;
}

bool TWindowStation::PostMessage(TWindowHandle Window, const TPostedMessage& Message) {
    if (Window == 0)
        return false;
    unsigned char bytes[MessageSize];
    EncodeWord(Message.Message, bytes);
    EncodeWord(Message.WParam, bytes + 4);
    EncodeWord(Message.LParam, bytes + 8);
    TFileDescriptor sender(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!sender)
        return false;
    const sockaddr_un address = SocketAddress(WindowFile(FRuntimeDir, Window, SocketSuffix));
    for (;;) {
        const ssize_t sent =
            ::sendto(sender.get(), bytes, sizeof bytes, MSG_DONTWAIT | MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (sent < 0 && errno == EINTR)
            continue;
        return sent == static_cast<ssize_t>(sizeof bytes);
    }
}

bool TWindowStation::IsWindow(TWindowHandle Window) const {
    return Window != 0 && LiveWindow(FRuntimeDir, Window).has_value();
}

std::vector<TWindowInfo> TWindowStation::EnumWindows() const {
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(FRuntimeDir.c_str()), ::closedir);
    if (!folder)
        Fail("Cannot list the windows in folder", FRuntimeDir, errno);
    std::vector<TWindowHandle> handles;
    while (const dirent* entry = ::readdir(folder.get()))
        if (const std::optional<TWindowHandle> handle = HandleOfInfoFile(entry->d_name))
            handles.push_back(*handle);
    std::ranges::sort(handles);
    std::vector<TWindowInfo> windows;
    for (TWindowHandle handle : handles)
        if (std::optional<TWindowRecord> record = LiveWindow(FRuntimeDir, handle))
            windows.push_back({handle, std::move(record->ClassName), std::move(record->Title)});
    return windows;
}

TStationWindow::TStationWindow(TWindowStation& Station, std::string_view ClassName,
                               std::string_view Title)
    : FStation(Station), FClassName(ClassName) {
    FSocket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (FSocket < 0)
        Fail("Cannot create a window socket in", Station.RuntimeDir(), errno);
    try {
        FHandle = BindNewHandle(Station.RuntimeDir(), FSocket);
        SetTitle(Title);
    } catch (...) {
        if (FHandle != 0)
            ::unlink(WindowFile(Station.RuntimeDir(), FHandle, SocketSuffix).c_str());
        ::close(FSocket);
        throw;
    }
}

// A child forked from the owner holds a copy of this object; only the owner removes the window.
TStationWindow::~TStationWindow() {
    const std::string& folder = FStation.RuntimeDir();
    const std::optional<std::string> text = ReadSmallFile(WindowFile(folder, FHandle, InfoSuffix));
    const std::optional<TWindowRecord> record = text ? ParseRecord(*text) : std::nullopt;
    if (!record || record->Owner == ::getpid())
        RemoveWindowFiles(folder, FHandle);
    ::close(FSocket);
}

std::optional<TPostedMessage> TStationWindow::Receive() {
    for (;;) {
        unsigned char bytes[MessageSize];
        // MSG_TRUNC gives a datagram's real length, so one of another size is told and dropped.
        const ssize_t n = ::recv(FSocket, bytes, sizeof bytes, MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n != static_cast<ssize_t>(sizeof bytes))
            continue;
        return TPostedMessage{DecodeWord(bytes), DecodeWord(bytes + 4), DecodeWord(bytes + 8)};
    }
}

void TStationWindow::SetTitle(std::string_view Title) {
    ReplaceFile(WindowFile(FStation.RuntimeDir(), FHandle, InfoSuffix),
                FormatRecord({::getpid(), FClassName, std::string(Title)}));
}

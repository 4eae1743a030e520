#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The stand-in for the window system's messages between processes of one user: registered
// message names, top-level windows with a class name and a title, and posting a message (a
// triple of 32-bit values) to a window without ever waiting for it.
//
// The station is a private runtime folder: $TAXORVEX_RUNTIME_DIR, else $XDG_RUNTIME_DIR/taxorvex,
// else /tmp/taxorvex-<uid>; created with mode 0700. Message names map to ids in 0xC000-0xFFFF
// through one locked atom table there, so every process of the user gets the same id for a name.
// Each window is a non-blocking Unix datagram socket named by its handle, with its class name,
// title and owning process beside it.

using TWindowHandle = std::uint32_t; // 0 is no window

struct TPostedMessage {
    std::uint32_t Message = 0;
    std::uint32_t WParam = 0;
    std::uint32_t LParam = 0;
};

struct TWindowInfo {
    TWindowHandle Handle = 0;
    std::string ClassName;
    std::string Title;
};

class TWindowStation {
public:
    static std::string DefaultRuntimeDir();

    // Creates the folder when missing. Raises EInOutError when it cannot be created or is not
    // private to the user.
    explicit TWindowStation(std::string RuntimeDir = DefaultRuntimeDir());

    const std::string& RuntimeDir() const { return FRuntimeDir; }

    // The id of a message name, the same in every process of the user; 0 when the table cannot
    // be used or is full.
    std::uint32_t RegisterWindowMessage(std::string_view Name);

    // Delivers the triple to the window's queue without waiting. False when the window does not
    // exist (any more) or its queue is full.
    bool PostMessage(TWindowHandle Window, const TPostedMessage& Message);

    // True when the handle names a window whose owner is still running.
    bool IsWindow(TWindowHandle Window) const;

    // The live top-level windows, in handle order. Raises EInOutError when the folder cannot be
    // listed.
    std::vector<TWindowInfo> EnumWindows() const;

private:
    std::string FRuntimeDir;
};

// A top-level window of the station owned by this process: it has a handle others can post to,
// and receives what they post. Destroying it removes it from the station.
class TStationWindow {
public:
    // Raises EInOutError when the window's socket or record cannot be created.
    TStationWindow(TWindowStation& Station, std::string_view ClassName, std::string_view Title);
    ~TStationWindow();
    TStationWindow(const TStationWindow&) = delete;
    TStationWindow& operator=(const TStationWindow&) = delete;

    TWindowHandle Handle() const { return FHandle; }
    // Readable when messages wait: for an event loop's socket notifier.
    int FileDescriptor() const { return FSocket; }
    // The next waiting message, without waiting; none when the queue is empty.
    std::optional<TPostedMessage> Receive();
    // Raises EInOutError when the record cannot be rewritten.
    void SetTitle(std::string_view Title);

private:
    TWindowStation& FStation;
    TWindowHandle FHandle = 0;
    int FSocket = -1;
    std::string FClassName;
};

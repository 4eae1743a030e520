#pragma once

#include "platform/WindowStation.h"

#include <cstdint>
#include <memory>
#include <string>

// The workstation's side of the messages with the practice-management host: the two registered
// message names, the announcement that the workstation started, and the closing message. The
// host sends nothing back; what arrives is read and dropped, but for the window system's request
// to close the window, which the host (or the system, at the end of a session) may post to any
// window. Plain C++: the main window shows the problems this reports.
class THostLink {
public:
    THostLink() = default;
    THostLink(const THostLink&) = delete;
    THostLink& operator=(const THostLink&) = delete;

    // Joins the window station with a window of ClassName and Title. Raises when the station
    // cannot be opened; the link then stays closed and posts nothing.
    void Open(const std::string& ClassName, const std::string& Title);
    bool IsOpen() const { return FWindow != nullptr; }

    // This program's window handle in the station; zero when closed.
    TWindowHandle Handle() const;
    // The descriptor that becomes readable when something arrives; -1 when closed.
    int FileDescriptor() const;
    // The window system's message that asks a window to close.
    static constexpr std::uint32_t CloseMessage = 0x0010;

    // Reads whatever has arrived; true when it held a request to close, which the window then
    // answers with its close flow (the save question). Everything else is dropped.
    bool ReadReceived();

    // Reads the two message names from the settings (defaults when absent) and registers them.
    void RegisterMessages();
    std::uint32_t MessagingMsg() const { return FMessagingMsg; }
    std::uint32_t ModuleStartMsg() const { return FModuleStartMsg; }

    // The module start message: wParam this window, lParam the client.
    void AnnounceStart(std::uint32_t Client);
    // The closing message: wParam says whether the form file was saved during the run.
    void AnnounceClosing(std::uint32_t Client, bool Saved);

    // Posts to the host's window: the published receiver when it exists, else the first
    // top-level window that IsHostWindow accepts. Nothing when closed or Message is 0, or when no
    // host is found. Raises when the windows cannot be listed.
    void Post(std::uint32_t Message, std::uint32_t WParam, std::uint32_t LParam);
    // Whether a top-level window is the host's application window (class and title prefixes,
    // each compared on its first 255 characters).
    static bool IsHostWindow(const TWindowInfo& Window);

private:
    std::unique_ptr<TWindowStation> FStation;
    std::unique_ptr<TStationWindow> FWindow;
    std::uint32_t FMessagingMsg = 0;
    std::uint32_t FModuleStartMsg = 0;
};

/*
 * Carries this program's messages to the host through a window station. Open creates the station
 * and this program's window in it. RegisterMessages turns the two message names, taken from the
 * settings or from their defaults, into message numbers. AnnounceStart and AnnounceClosing post
 * through Post, which drops any message while the station is closed or its number is still 0.
 * ReadReceived drains what arrives and reports only close requests.
 */
#include "workstation/HostLink.h"

#include "platform/HostContract.h"
#include "platform/RegistryKey.h"

#include <optional>

namespace {

// Gives Default when there is no key or when the stored value reads as empty.
std::string registeredName(const TRegistryKey* Key, std::string_view Value,
                           std::string_view Default) {
    std::string name = Key ? Key->ReadString(std::string(Value)) : std::string();
    return name.empty() ? std::string(Default) : name;
}

} // namespace

void THostLink::Open(const std::string& ClassName, const std::string& Title) {
    // The window is built on the station before the station is stored, so a throw leaves both
    // members untouched. On a second Open, the old window is destroyed while its station still
    // exists. Moving the unique_ptr keeps the station's address, so the window's reference to it
    // stays valid.
    auto station = std::make_unique<TWindowStation>();
    FWindow = std::make_unique<TStationWindow>(*station, ClassName, Title);
    FStation = std::move(station);
}

TWindowHandle THostLink::Handle() const {
    return FWindow ? FWindow->Handle() : 0;
}

int THostLink::FileDescriptor() const {
    return FWindow ? FWindow->FileDescriptor() : -1;
}

bool THostLink::ReadReceived() {
    if (!FWindow)
        return false;
    bool close = false;
    // Reads every queued message in one call; a single close request among them makes the result
    // true.
    while (const std::optional<TPostedMessage> message = FWindow->Receive())
        close = close || message->Message == CloseMessage;
    return close;
}

void THostLink::RegisterMessages() {
    TRegistryKey key;
    const bool opened = key.Open();
    const TRegistryKey* settings = opened ? &key : nullptr;
    const std::string messaging = registeredName(settings, HostContract::MessagingNameValue,
                                                 HostContract::MessagingNameDefault);
    const std::string moduleStart = registeredName(settings, HostContract::ModuleStartNameValue,
                                                   HostContract::ModuleStartNameDefault);
    // The key is closed only if it was opened.
    if (opened)
        key.Close();
    // Without a station both numbers stay 0, and Post then sends nothing.
    if (!FStation)
        return;
    FMessagingMsg = FStation->RegisterWindowMessage(messaging);
    FModuleStartMsg = FStation->RegisterWindowMessage(moduleStart);
}

void THostLink::AnnounceStart(std::uint32_t Client) {
    Post(FModuleStartMsg, Handle(), Client);
}

void THostLink::AnnounceClosing(std::uint32_t Client, bool Saved) {
    Post(FMessagingMsg, Saved ? HostContract::ClosingSaved : HostContract::ClosingNotSaved, Client);
}

void THostLink::Post(std::uint32_t Message, std::uint32_t WParam, std::uint32_t LParam) {
    if (!FStation || Message == 0)
        return;
    const TPostedMessage triple{Message, WParam, LParam};
    // The published handle is read afresh for every message: the host may have restarted.
    TRegistryKey key;
    std::optional<std::uint32_t> receiver;
    if (key.Open()) {
        receiver = key.ReadInteger(std::string(HostContract::ReceiverHandleValue));
        key.Close();
    }
    // The published handle is used only while it names a live window. Otherwise the first
    // top-level window that IsHostWindow accepts receives the message, and if none does, nothing
    // is sent.
    if (receiver && FStation->IsWindow(*receiver)) {
        FStation->PostMessage(*receiver, triple);
        return;
    }
    for (const TWindowInfo& window : FStation->EnumWindows())
        if (IsHostWindow(window)) {
            FStation->PostMessage(window.Handle, triple);
            return;
        }
}

bool THostLink::IsHostWindow(const TWindowInfo& Window) {
    // substr clamps to the string's length, so shorter names are compared whole.
    const std::string_view className = std::string_view(Window.ClassName).substr(0, 255);
    const std::string_view title = std::string_view(Window.Title).substr(0, 255);
    return className.starts_with(HostContract::HostClassPrefix) &&
           title.starts_with(HostContract::HostTitlePrefix);
}

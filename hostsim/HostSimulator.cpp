/*
 * Plays the host's part for one client in three steps that Run calls in order. First it writes and
 * saves the host's fields into the client's form. Then, if asked, it starts the workstation and
 * logs its window messages until it exits. Last it reopens the form, validates it and writes its
 * ELS file. Each form step loads its own TFormLibrary and closes the form before returning, so the
 * workstation works on the saved file in between.
 */
#include "hostsim/HostSimulator.h"

#include "hostsim/FormLibrary.h"

#include "engine/store/CUFields.h"
#include "platform/HostContract.h"
#include "platform/ProcessInfo.h"
#include "platform/RegistryKey.h"
#include "platform/WindowStation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int32_t OpenCommand = TX_OPEN;
constexpr int32_t ValidateAndWriteELSCommand = TX_VALIDATE_AND_WRITE_ELS;
constexpr int32_t CloseCommand = TX_CLOSE;
constexpr int32_t SaveCommand = TX_SAVE;
constexpr int32_t VEditErrors = TX_VEDIT_ERRORS;

// Any of the three variables counts when set and non-empty; QT_QPA_PLATFORM counts because the
// message below offers QT_QPA_PLATFORM=offscreen as a way to run without a screen.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

// ReadString gives empty text for an absent value, an integer value and an empty text alike, so
// each of these falls back to Default.
std::string registeredName(const TRegistryKey& Key, std::string_view Value,
                           std::string_view Default) {
    const std::string name = Key.ReadString(Value);
    return name.empty() ? std::string(Default) : name;
}

} // namespace

THostSimulator::THostSimulator(THostOptions Options, std::ostream& Log)
    : FOptions(std::move(Options)), FLog(Log) {}

std::string THostSimulator::formFile() const {
    return (std::filesystem::path(FOptions.Dir) / (FOptions.ClientId + ".FRM")).string();
}

// Paths are resolved from the running executable's folder, not the working directory, and
// lexically_normal folds the "..". For example, with the executable in /opt/tx/hostsim,
// "../hostlib/libtx2004CUdll.so" becomes /opt/tx/hostlib/libtx2004CUdll.so.
std::string THostSimulator::besideMe(const std::string& RelativePath) const {
    const std::filesystem::path me = CurrentExecutablePath();
    return (me.parent_path() / RelativePath).lexically_normal().string();
}

std::string THostSimulator::libraryPath() const {
    return FOptions.Library.empty() ? besideMe("../hostlib/libtx2004CUdll.so") : FOptions.Library;
}

// The order matters: the fields are saved before the workstation opens the form, and validation
// runs only after the workstation has ended, on what it saved.
int THostSimulator::Run() {
    try {
        writeHostFields();
        if (FOptions.StartWorkstation) {
            if (const int status = startAndWatchWorkstation(); status != 0)
                return status;
        }
        return validateAndWriteELS();
    } catch (const std::exception& e) {
        FLog << "orvex-central: " << e.what() << '\n';
        return 2;
    }
}

void THostSimulator::writeHostFields() {
    TFormLibrary form(libraryPath());
    const std::string file = formFile();
    // Besides 0, the result -6 is accepted as an open; any other result stops the run with the
    // library's error text.
    const int32_t opened = form.DoCommand(OpenCommand, file.c_str());
    if (opened != 0 && opened != -6)
        throw std::runtime_error("cannot open " + file + " (" + std::to_string(opened) + ") " +
                                 form.LastError());
    using namespace CUField;
    form.SetField(ClientType, FOptions.ClientType);
    form.SetField(TaxAgentNumber, FOptions.AgentNumber);
    form.SetField(ClientReference, FOptions.ClientReference);
    form.SetField(AgentContactName, FOptions.AgentContact);
    form.SetField(AgentAreaCode, FOptions.AgentAreaCode);
    form.SetField(AgentPhone, FOptions.AgentPhone);
    form.SetField(CUField::TestReturn, FOptions.TestReturn);
    // Both address arrays hold six entries, so AddressBlockSize must not exceed six; entry i goes
    // to the field i places after the block's first.
    for (int i = 0; i < AddressBlockSize; ++i) {
        form.SetField(AgentAddress + i, FOptions.AgentAddress[static_cast<std::size_t>(i)]);
        form.SetField(HostClientAddress + i, FOptions.ClientAddress[static_cast<std::size_t>(i)]);
    }
    // A zero result that leaves error text behind still counts as a failed save.
    if (form.DoCommand(SaveCommand) != 0 || !form.LastError().empty())
        throw std::runtime_error("cannot save " + file + ": " + form.LastError());
    form.DoCommand(CloseCommand);
    FLog << "orvex-central: wrote the host fields of client " << FOptions.ClientId << " into "
         << file << '\n';
}

int THostSimulator::startAndWatchWorkstation() {
    // Without a display the step is skipped with status 0, so Run goes on to validate the form as
    // the host wrote it.
    if (!hasDisplay()) {
        FLog << "orvex-central: no display to show the workstation on; run under xvfb-run, or set "
                "QT_QPA_PLATFORM=offscreen, or use cuform to see the form\n";
        return 0;
    }
    TWindowStation station;
    TRegistryKey key;
    key.Open();
    const std::uint32_t messaging = station.RegisterWindowMessage(
        registeredName(key, HostContract::MessagingNameValue, HostContract::MessagingNameDefault));
    const std::uint32_t moduleStart = station.RegisterWindowMessage(registeredName(
        key, HostContract::ModuleStartNameValue, HostContract::ModuleStartNameDefault));
    TStationWindow window(station, WindowClass, WindowTitle);
    // Deleting the value makes the workstation look for the host by class and title, which
    // WindowClass and WindowTitle match. Save comes before the spawn so that the workstation reads
    // the new setting.
    if (FOptions.FindBy == THostOptions::TFindBy::PublishedHandle)
        key.WriteInteger(HostContract::ReceiverHandleValue, window.Handle());
    else
        key.DeleteValue(HostContract::ReceiverHandleValue);
    key.Save();

    const std::string workstation =
        FOptions.Workstation.empty() ? besideMe("../workstation/TX2004CU") : FOptions.Workstation;
    std::vector<std::string> args = {workstation,
                                     std::string(HostContract::ClientArgument) + FOptions.ClientId,
                                     std::string(HostContract::FolderArgument) + FOptions.Dir};
    if (FOptions.ReadOnly)
        args.push_back(std::string(HostContract::ReadOnlyArgument));
    // argv points into the strings of args, which must stay unchanged until posix_spawn returns;
    // the list ends with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (const int error =
            posix_spawn(&child, workstation.c_str(), nullptr, nullptr, argv.data(), environ);
        error != 0)
        throw std::runtime_error("cannot start " + workstation + ": " + std::strerror(error));
    FLog << "orvex-central: started TX2004CU for client " << FOptions.ClientId << '\n';

    // Drains every queued message on each call; the flush lets the log be followed while the
    // workstation runs.
    auto logMessages = [&] {
        while (const auto message = window.Receive()) {
            if (message->Message == moduleStart)
                FLog << "orvex-central: module start from workstation window " << message->WParam
                     << " for client " << message->LParam << '\n';
            else if (message->Message == messaging)
                FLog << "orvex-central: workstation closing for client " << message->LParam
                     << (message->WParam == HostContract::ClosingSaved ? ", form saved"
                                                                       : ", form not saved")
                     << '\n';
            else
                FLog << "orvex-central: message " << message->Message << " (" << message->WParam
                     << ", " << message->LParam << ")\n";
        }
        FLog.flush();
    };
    int status = 0;
    // poll waits at most 100 ms, so the child's end is noticed within about that time even when no
    // message arrives. waitpid with WNOHANG returns 0 while the child runs; the loop ends once it
    // has exited, or on any error other than EINTR.
    for (;;) {
        pollfd waiting{window.FileDescriptor(), POLLIN, 0};
        ::poll(&waiting, 1, 100);
        logMessages();
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR))
            break;
    }
    // A last drain catches messages sent just before the workstation ended, such as its closing
    // message. The workstation's own exit status is not passed on.
    logMessages();
    FLog << "orvex-central: the workstation has ended\n";
    return 0;
}

// Result 0 maps to status 0, VEditErrors to 1 with the error list logged, and any other result to
// 2.
int THostSimulator::validateAndWriteELS() {
    TFormLibrary form(libraryPath());
    const std::string file = formFile();
    form.DoCommand(OpenCommand, file.c_str());
    const int32_t result = form.DoCommand(ValidateAndWriteELSCommand);
    int status = 0;
    if (result == 0) {
        FLog << "orvex-central: the form passes validation; ELS file written beside " << file
             << '\n';
    } else if (result == VEditErrors) {
        FLog << "orvex-central: the form has V errors, no ELS file written:\n";
        std::string errors = form.ErrorList();
        // Carriage returns are dropped so that CR LF line ends in the list reach the log as plain
        // line feeds.
        std::erase(errors, '\r');
        FLog << errors;
        status = 1;
    } else {
        FLog << "orvex-central: validation failed (" << result << ") " << form.LastError() << '\n';
        status = 2;
    }
    form.DoCommand(CloseCommand);
    return status;
}

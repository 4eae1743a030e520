/*
 * Parses the simulated host's command line into THostOptions. Two flags are matched directly.
 * Every other option looks up a setter in a table, which consumes the following argument and may
 * reject it. After the loop the client id must be a whole number, and the client reference falls
 * back to it.
 */
#include "hostsim/HostOptions.h"

#include "base/TextUtils.h"

#include <functional>
#include <map>

const char* const HostUsage = R"(Usage: orvex-central --client ID [options]

Stands in for the practice-management host: writes the host's fields of a client's CU form
through the form library, starts the workstation TX2004CU for the client, logs the messages it
posts back, and when it has ended validates the form and writes its ELS file.

  --client ID              the client id, a whole number; the form file is DIR/ID.FRM
  --dir DIR                the data folder (default: the current folder)
  --readonly               start the workstation read-only
  --find handle|enumeration
                           how the workstation finds this host: by the published handle
                           (default) or by the window class and title
  --no-workstation         do not start the workstation
  --workstation PATH       the workstation program (default: the one of this build)
  --library PATH           the form library (default: the one of this build)
  --client-type T          field 2 (default 0, an individual)
  --agent-number N         field 3 (default 72234561)
  --client-ref R           field 53 (default: the client id)
  --contact NAME           field 58 (default Sam Taylor)
  --area-code A            field 56 (default 02)
  --phone P                field 57 (default 4229 1000)
  --test-return Y|N        field 59 (default N)
  --agent-address L1,L2,SUBURB,STATE,POSTCODE,COUNTRY
  --client-address L1,L2,SUBURB,STATE,POSTCODE,COUNTRY
                           fields 60 to 65 and 66 to 71
)";

namespace {

// An empty id, a sign or blanks fail before TryParseInt is reached.
bool isClientId(const std::string& Text) {
    int value = 0;
    return !Text.empty() && Text.find_first_not_of("0123456789") == std::string::npos &&
           TryParseInt(Text, value);
}

bool splitAddress(const std::string& Text, std::array<std::string, 6>& Address) {
    std::array<std::string, 6> parts;
    std::size_t part = 0, start = 0;
    // The loop runs one step past the end so that the part after the last comma is stored too.
    for (std::size_t i = 0; i <= Text.size(); ++i) {
        if (i < Text.size() && Text[i] != ',')
            continue;
        // A seventh part fails; fewer than six leave the rest empty, so "A,B" gives A, B and four
        // empty strings.
        if (part == parts.size())
            return false;
        parts[part++] = Text.substr(start, i - start);
        start = i + 1;
    }
    // The target address changes only when the split succeeds.
    Address = parts;
    return true;
}

} // namespace

std::optional<THostOptions> ParseHostOptions(const std::vector<std::string>& Args,
                                             std::string& Error) {
    THostOptions options;
    using Setter = std::function<bool(const std::string&)>;
    // Each setter holds its target field by reference, so the table is usable only while options
    // lives, which is this call.
    auto text = [](std::string& target) {
        return Setter([&target](const std::string& value) {
            target = value;
            return true;
        });
    };
    const std::map<std::string, Setter> withValue = {
        {"--client", text(options.ClientId)},
        {"--dir", text(options.Dir)},
        {"--workstation", text(options.Workstation)},
        {"--library", text(options.Library)},
        {"--client-type", text(options.ClientType)},
        {"--agent-number", text(options.AgentNumber)},
        {"--client-ref", text(options.ClientReference)},
        {"--contact", text(options.AgentContact)},
        {"--area-code", text(options.AgentAreaCode)},
        {"--phone", text(options.AgentPhone)},
        {"--test-return", text(options.TestReturn)},
        {"--find",
         [&](const std::string& value) {
             // Any other word fails and is reported as a bad value.
             if (value != "handle" && value != "enumeration")
                 return false;
             options.FindBy = value == "handle" ? THostOptions::TFindBy::PublishedHandle
                                                : THostOptions::TFindBy::Enumeration;
             return true;
         }},
        {"--agent-address",
         [&](const std::string& value) {
             return splitAddress(value, options.AgentAddress);
         }},
        {"--client-address",
         [&](const std::string& value) {
             return splitAddress(value, options.ClientAddress);
         }},
    };

    Error.clear();
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        // Help returns no options and leaves Error empty, which lets a caller tell help apart from
        // a failure.
        if (arg == "--help" || arg == "-h")
            return std::nullopt;
        if (arg == "--readonly") {
            options.ReadOnly = true;
            continue;
        }
        if (arg == "--no-workstation") {
            options.StartWorkstation = false;
            continue;
        }
        // Anything missing from the table, including a stray positional argument, is an unknown
        // option.
        const auto setter = withValue.find(arg);
        if (setter == withValue.end()) {
            Error = "unknown option " + arg + " (see --help)";
            return std::nullopt;
        }
        if (i + 1 == Args.size()) {
            Error = arg + " needs a value";
            return std::nullopt;
        }
        // The pre-increment consumes the value, so it is never read as an option even when it
        // begins with "--".
        if (!setter->second(Args[++i])) {
            Error = "bad value for " + arg + ": " + Args[i];
            return std::nullopt;
        }
    }
    // Checked after the loop so that --client may appear anywhere; a repeated option keeps its
    // last value.
    if (!isClientId(options.ClientId)) {
        Error = options.ClientId.empty()
                    ? "--client is required"
                    : "the client id must be a whole number: " + options.ClientId;
        return std::nullopt;
    }
    // An empty reference, whether given or left at its initial value, becomes the client id.
    if (options.ClientReference.empty())
        options.ClientReference = options.ClientId;
    return options;
}

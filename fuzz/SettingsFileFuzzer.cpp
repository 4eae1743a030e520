// The settings file of the registry stand-in, as any bytes: reading never fails loudly, and a
// save keeps every value, of our key and of the other sections alike: the file written reads
// back to the same values, and saving it again settles on the same bytes.

#include "fuzz/FuzzTempDir.h"

#include "base/Exceptions.h"
#include "platform/RegistryKey.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The names a settings file of ours holds, and a few that probe the lookups' case folding.
constexpr const char* ProbedNames[] = {
    "REGISTER_MESSAGE_NAME_1", "RECEIVER_HANDLE", "register_message_name_1", "", "A", "a"};

constexpr std::size_t MaxQuotedNames = 32;

// The names to look up: the usual ones, and the texts between quotes in the input, which is
// where the input's own names stand (escapes aside).
std::vector<std::string> namesToProbe(std::string_view Input) {
    std::vector<std::string> names(std::begin(ProbedNames), std::end(ProbedNames));
    std::size_t open = Input.find('"');
    while (open != std::string_view::npos &&
           names.size() < std::size(ProbedNames) + MaxQuotedNames) {
        const std::size_t close = Input.find('"', open + 1);
        if (close == std::string_view::npos)
            break;
        names.emplace_back(Input.substr(open + 1, close - open - 1));
        open = Input.find('"', close + 1);
    }
    return names;
}

constexpr std::size_t MaxSections = 8;

// The keys to look into: ours, and the sections the input names, whose values a save of our
// key must leave alone.
std::vector<std::string> keysToProbe(std::string_view Input) {
    std::vector<std::string> keys{std::string(TRegistryKey::TaxOrvexKey)};
    for (std::size_t start = 0; start < Input.size() && keys.size() <= MaxSections;) {
        std::size_t end = Input.find('\n', start);
        if (end == std::string_view::npos)
            end = Input.size();
        std::string_view line = Input.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            keys.emplace_back(line.substr(1, line.size() - 2));
        start = end + 1;
    }
    return keys;
}

using Snapshot = std::vector<std::tuple<bool, std::string, std::optional<std::uint32_t>>>;

Snapshot valuesOf(const TRegistryKey& Key, const std::vector<std::string>& Names) {
    Snapshot values;
    for (const std::string& name : Names)
        values.emplace_back(Key.ValueExists(name), Key.ReadString(name), Key.ReadInteger(name));
    return values;
}

// Every probed value of every probed key in the file.
std::vector<Snapshot> fileValues(const std::string& Path, const std::vector<std::string>& Keys,
                                 const std::vector<std::string>& Names) {
    std::vector<Snapshot> values;
    for (const std::string& key : Keys) {
        TRegistryKey other;
        other.Open(Path, key);
        values.push_back(valuesOf(other, Names));
    }
    return values;
}

bool saved(TRegistryKey& Key) {
    try {
        Key.Save();
        return true;
    } catch (const EInOutError&) {
        return false; // a value with a line break in it cannot be written, and is refused
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzTempDir& dir = FuzzTempDir::instance();
    dir.clear();
    const std::string path = dir.path("registry.reg");
    dir.write("registry.reg", {reinterpret_cast<const char*>(Data), Size});

    const std::string_view input(reinterpret_cast<const char*>(Data), Size);
    const std::vector<std::string> names = namesToProbe(input);
    const std::vector<std::string> keys = keysToProbe(input);
    const std::vector<Snapshot> before = fileValues(path, keys, names);

    TRegistryKey key;
    key.Open(path);
    if (!saved(key))
        return 0;

    // The written file holds the same values, and from its second save on the file stays as it
    // is (the first may still tidy the blank lines around the section).
    TRegistryKey reread;
    if (!reread.Open(path) || fileValues(path, keys, names) != before || !saved(reread))
        std::abort();
    const std::string settled = FuzzTempDir::read(path);
    TRegistryKey again;
    if (!again.Open(path) || fileValues(path, keys, names) != before || !saved(again) ||
        FuzzTempDir::read(path) != settled)
        std::abort();
    return 0;
}

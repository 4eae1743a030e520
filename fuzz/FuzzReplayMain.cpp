// Runs every file of the given folders (or the given files) through the fuzz target once, in
// name order, so that a corpus replays under any compiler, with or without sanitizers. A crash
// aborts with the sanitizer's report; the file being run is printed first so it can be found.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& Arg) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(Arg)) {
        for (const auto& entry : std::filesystem::directory_iterator(Arg))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(Arg)) {
        inputs.push_back(Arg);
    }
    return inputs;
}

void runOne(const std::filesystem::path& Input) {
    std::fprintf(stderr, "Running %s\n", Input.c_str());
    std::ifstream in(Input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    // A copy of exactly the input's size, so that reading past its end shows under ASan.
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        const auto inputs = inputsOf(argv[i]);
        if (inputs.empty()) {
            // A corpus that went missing must not pass as an empty run.
            std::fprintf(stderr, "%s: no inputs\n", argv[i]);
            return 1;
        }
        for (const auto& input : inputs)
            runOne(input);
        count += inputs.size();
    }
    std::printf("%zu inputs run\n", count);
    return count > 0 ? 0 : 1;
}

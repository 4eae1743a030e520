// The peak memory of loading the form files that cost the reader most: a file of the largest
// size filled with empty records (refused as damaged), the largest file the reader accepts, and
// the most records a file may hold in the fewest bytes. With the path of cuform, also a batch of
// the largest accepted files validated on eight threads. Each case runs in a child process of its
// own, whose peak resident size (getrusage's ru_maxrss) is reported; the goal for any single
// file is a peak under 256 MB.
//
//   form_memory_bench [CUFORM]

#include "engine/store/CU2004FormFileObject.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr long GoalKilobytes = 256 * 1024;

// Written a chunk at a time, so that the parent, whose pages a child's peak would count, stays
// small.
void writeForm(const std::string& Path, std::size_t Records, std::size_t ValueLength,
               std::size_t PadTo = 0) {
    std::ofstream out(Path, std::ios::binary);
    out << TCU2004FormFileObject::IdentificationText;
    std::string record(2 + ValueLength, 'v');
    record[0] = static_cast<char>(ValueLength & 0xFF);
    record[1] = static_cast<char>(ValueLength >> 8);
    std::string chunk;
    for (std::size_t i = 0; i < Records; ++i) {
        chunk += record;
        if (chunk.size() >= (1u << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk;
    out.close();
    if (PadTo > 0)
        std::filesystem::resize_file(Path, PadTo); // zero bytes: empty records
}

struct Peak {
    long Kilobytes = 0;
    int Status = -1;
};

Peak inChild(const std::function<int()>& Work) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(Work());
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return {usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// 0 when the form loads, 1 when it is refused, 2 on anything else.
int loadForm(const std::string& Path) {
    try {
        TCU2004FormFileObject form;
        form.FileName = Path;
        return form.LoadFromFile() ? 0 : 1;
    } catch (const std::bad_alloc&) {
        return 2;
    } catch (const std::exception&) {
        return 1;
    }
}

int runCuform(const std::string& Cuform, const std::vector<std::string>& Args) {
    std::vector<char*> argv{const_cast<char*>(Cuform.c_str())};
    for (const std::string& arg : Args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execv(Cuform.c_str(), argv.data());
    return 127;
}

bool report(const char* What, const Peak& Peak, int ExpectedStatus) {
    const bool asExpected = Peak.Status == ExpectedStatus;
    std::printf("%-58s %7.1f MB%s%s\n", What, Peak.Kilobytes / 1024.0,
                Peak.Kilobytes > GoalKilobytes ? "  (over the 256 MB goal)" : "",
                asExpected ? "" : "  UNEXPECTED OUTCOME");
    return asExpected;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cumemory-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string zeros = folder / "zeros.FRM";
    const std::string largest = folder / "largest.FRM";
    const std::string manyEmpty = folder / "many-empty.FRM";

    constexpr std::size_t maxSize = TFormFileObject::MaxFileSize;
    constexpr std::size_t maxRecords = TFormFileObject::MaxRecords;
    constexpr std::size_t header = TCU2004FormFileObject::IdentificationText.size();
    // The most records, each as long as the largest file allows.
    constexpr std::size_t longestValue = (maxSize - header) / maxRecords - 2;
    writeForm(zeros, 0, 0, maxSize);
    writeForm(largest, maxRecords, longestValue);
    writeForm(manyEmpty, maxRecords, 0);

    bool ok = true;
    std::printf("peak resident size (goal: under 256 MB for any single file)\n");
    ok &= report("a process that loads nothing", inChild([] { return 0; }), 0);
    ok &= report("64 MiB of a CU header and zero bytes (refused)",
                 inChild([&] { return loadForm(zeros); }), 1);
    const std::string largestText = "the largest file accepted (1,000,000 values of " +
                                    std::to_string(longestValue) + " bytes)";
    ok &= report(largestText.c_str(), inChild([&] { return loadForm(largest); }), 0);
    ok &= report("1,000,000 empty values (2 MB, accepted)",
                 inChild([&] { return loadForm(manyEmpty); }), 0);

    if (argc > 1) {
        // A batch of the largest files and of the most records: the memory of the run stays
        // near that of its costliest form, not eight times it.
        std::vector<std::string> args{"validate", "-j", "8"};
        for (int copy = 0; copy < 4; ++copy) {
            for (const std::string& file : {largest, manyEmpty}) {
                const std::string name = folder / (std::to_string(copy) +
                                                   std::filesystem::path(file).filename().string());
                std::filesystem::copy_file(file, name);
                args.push_back(name);
            }
        }
        // Status 1: every form read, each with V errors.
        ok &= report("cuform validate -j 8 over 4 of each accepted file",
                     inChild([&] { return runCuform(argv[1], args); }), 1);
    }
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}

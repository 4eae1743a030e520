/*
 * Times the host library's command interface: opening, validating and closing a complete sample
 * form, and fetching the error list of a form with many errors while it stays open. SampleFile
 * saves the form to a per-process temporary path for the benchmark's lifetime.
 */
#include "hostlib/tx2004CU.h"
#include "tests/support/SampleForms.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A form file written for the run and removed after it.
class SampleFile {
public:
    explicit SampleFile(void (*fill)(TCU2004FormFileObject&))
        : FPath((std::filesystem::temp_directory_path() /
                 ("cuhost-" + std::to_string(::getpid()) + ".FRM"))
                    .string()) {
        TCU2004FormFileObject form;
        fill(form);
        form.FileName = FPath;
        form.SaveToFile();
    }
    ~SampleFile() { std::filesystem::remove(FPath); }
    const char* path() const { return FPath.c_str(); }

private:
    std::string FPath;
};

// What a host does to check one client: open, validate, close.
void BM_OpenValidateClose(benchmark::State& state) {
    SampleFile file(FillCompleteIndividual);
    for (auto _ : state) {
        txDoCommand(TX_OPEN, file.path(), 0);
        benchmark::DoNotOptimize(txDoCommand(TX_VALIDATE, nullptr, 0));
        txDoCommand(TX_CLOSE, nullptr, 0);
    }
}
BENCHMARK(BM_OpenValidateClose);

void BM_ErrorListOfManyErrors(benchmark::State& state) {
    SampleFile file(FillManyErrors);
    txDoCommand(TX_OPEN, file.path(), 0);
    // A 64 KiB buffer handed over by the address of its start pointer; the form is opened once
    // before the loop, so only the list call is timed.
    std::vector<char> text(65536);
    char* buffer = text.data();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetVBVErrorLst(&buffer));
    txDoCommand(TX_CLOSE, nullptr, 0);
}
BENCHMARK(BM_ErrorListOfManyErrors);

} // namespace

BENCHMARK_MAIN();

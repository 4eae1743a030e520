/*
 * Google Benchmark timings of the form store and the code tables: building a complete sample
 * form's tag list, loading and saving a form file, single code lookups, and constructing the
 * tables. The file benchmarks share FormFile, which saves a complete sample form to a temporary
 * path before timing starts and removes it when the benchmark returns. Each benchmark prepares its
 * form once and repeats only the measured call.
 */
#include "tests/support/SampleForms.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/tables/V35ItemDetailList.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace {

void BM_BuildTagList(benchmark::State& state) {
    TCU2004FormFileObject form;
    FillCompleteIndividual(form);
    for (auto _ : state) {
        form.BuildTagList();
        benchmark::DoNotOptimize(form.TagLines.data());
    }
}
BENCHMARK(BM_BuildTagList);

// The path carries the process id, so two runs at once write different files.
class FormFile {
public:
    FormFile()
        : FPath(std::filesystem::temp_directory_path() /
                ("cubench-" + std::to_string(::getpid()) + ".FRM")) {
        TCU2004FormFileObject form;
        FillCompleteIndividual(form);
        form.FileName = FPath;
        form.SaveToFile();
    }
    ~FormFile() { std::filesystem::remove(FPath); }
    std::string path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

void BM_LoadFromFile(benchmark::State& state) {
    FormFile file;
    TCU2004FormFileObject form;
    form.FileName = file.path();
    for (auto _ : state)
        benchmark::DoNotOptimize(form.LoadFromFile());
}
BENCHMARK(BM_LoadFromFile);

// Includes flushing the new file to disk before it replaces the old one.
void BM_SaveToFile(benchmark::State& state) {
    FormFile file;
    TCU2004FormFileObject form;
    form.FileName = file.path();
    // Loaded once before the loop, so each iteration times the save alone.
    form.LoadFromFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(form.SaveToFile());
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond);

void BM_IsValidCode(benchmark::State& state) {
    static const std::pair<const char*, const char*> CUChecks[] = {
        {"IJB", "2004"}, {"ABD", "F"},  {"ATZ", "01"},  {"AMF", "QLD"},
        {"APE", "0800"}, {"IJE", "NT"}, {"IJF", "7000"}};
    // DenseRange(0, 6) below gives one index per pair, so every pair is measured; the tag becomes
    // the benchmark's label.
    const auto& [tag, value] = CUChecks[state.range(0)];
    state.SetLabel(tag);
    TV35ItemDetailList tables;
    for (auto _ : state)
        benchmark::DoNotOptimize(tables.IsValidCode(tag, value));
}
BENCHMARK(BM_IsValidCode)->DenseRange(0, 6);

void BM_V35TablesConstruction(benchmark::State& state) {
    for (auto _ : state) {
        TV35ItemDetailList tables;
        benchmark::DoNotOptimize(&tables);
    }
}
BENCHMARK(BM_V35TablesConstruction);

} // namespace

BENCHMARK_MAIN();

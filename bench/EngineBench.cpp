#include "spec/V35ItemDetailList.h"
#include "store/CU2004FormFileObject.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace {

// An individual client with every field the screens fill in.
void fillIndividual(TCU2004FormFileObject& form) {
    const std::pair<int, const char*> values[] = {{2, "0"},
                                                  {3, "12345678"},
                                                  {5, "Mr"},
                                                  {7, "Citizen"},
                                                  {8, "John"},
                                                  {9, "Paul George"},
                                                  {10, "Junior"},
                                                  {12, "123 456 782"},
                                                  {14, "01"},
                                                  {16, "07/11/1958"},
                                                  {18, "M"},
                                                  {22, "53 004 085 616"},
                                                  {24, "001"},
                                                  {26, "Y"},
                                                  {27, "Y"},
                                                  {28, "N"},
                                                  {29, "Y"},
                                                  {30, "N"},
                                                  {31, "Y"},
                                                  {32, "N"},
                                                  {33, "Moved overseas\r\nNo further income"},
                                                  {35, "Y"},
                                                  {36, "N"},
                                                  {37, "Y"},
                                                  {38, "Y"},
                                                  {39, "N"},
                                                  {40, "2004"},
                                                  {41, "1 Long Street"},
                                                  {42, "Unit 2"},
                                                  {43, "SYDNEY"},
                                                  {44, "NSW"},
                                                  {45, "2000"},
                                                  {46, "AUSTRALIA"},
                                                  {47, "PO Box 123"},
                                                  {48, "Level 3"},
                                                  {49, "MELBOURNE"},
                                                  {50, "VIC"},
                                                  {51, "3000"},
                                                  {52, "AUSTRALIA"},
                                                  {53, "C-0042"},
                                                  {54, "Smith"},
                                                  {56, "02"},
                                                  {57, "9876 5432"},
                                                  {58, "Agent Contact"},
                                                  {59, "N"},
                                                  {60, "Agent Street 1"},
                                                  {62, "SYDNEY"},
                                                  {63, "NSW"},
                                                  {64, "2000"},
                                                  {65, "AUSTRALIA"},
                                                  {76, "Mr John Citizen 123 456 782"}};
    for (auto [field, value] : values)
        form.SetField(field, value);
}

void BM_BuildTagList(benchmark::State& state) {
    TCU2004FormFileObject form;
    fillIndividual(form);
    for (auto _ : state) {
        form.BuildTagList();
        benchmark::DoNotOptimize(form.TagLines.data());
    }
}
BENCHMARK(BM_BuildTagList);

class FormFile {
public:
    FormFile()
        : FPath(std::filesystem::temp_directory_path() /
                ("cubench-" + std::to_string(::getpid()) + ".FRM")) {
        TCU2004FormFileObject form;
        fillIndividual(form);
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
    form.LoadFromFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(form.SaveToFile());
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond);

void BM_IsValidCode(benchmark::State& state) {
    static const std::pair<const char*, const char*> CUChecks[] = {
        {"IJB", "2004"}, {"ABD", "F"},  {"ATZ", "01"},  {"AMF", "QLD"},
        {"APE", "0800"}, {"IJE", "NT"}, {"IJF", "7000"}};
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

/*
 * Times the validation engine on a complete passing form and on one with many errors, each as a
 * full run and as a quiet run that stops at the first error, plus constructing a validation
 * object. The tag list is built once per benchmark, and each iteration reassigns the tag lines and
 * validates again.
 */
#include "tests/support/SampleForms.h"

#include "engine/validation/CU2004ValidationControl.h"

#include <benchmark/benchmark.h>

namespace {

// One validation run as the host library and the workstation do it: the form's tag lines are
// assigned and validated.
void runValidation(benchmark::State& state, void (*fill)(TCU2004FormFileObject&),
                   bool stopAtFirst) {
    TCU2004FormFileObject form;
    fill(form);
    form.BuildTagList();
    TCU2004Validation validation;
    validation.StopAtFirstError = stopAtFirst;
    for (auto _ : state) {
        validation.AssignTagLines(form.TagLines);
        benchmark::DoNotOptimize(validation.Validate());
    }
    // Reports how many error lines the last run left, so runs can be compared by how much they
    // produced.
    state.counters["lines"] = static_cast<double>(validation.Errors.size());
}

void BM_FullRun_ValidForm(benchmark::State& state) {
    runValidation(state, FillCompleteIndividual, false);
}
BENCHMARK(BM_FullRun_ValidForm);

void BM_FullRun_ManyErrors(benchmark::State& state) {
    runValidation(state, FillManyErrors, false);
}
BENCHMARK(BM_FullRun_ManyErrors);

void BM_QuietRun_ValidForm(benchmark::State& state) {
    runValidation(state, FillCompleteIndividual, true);
}
BENCHMARK(BM_QuietRun_ValidForm);

void BM_QuietRun_ManyErrors(benchmark::State& state) {
    runValidation(state, FillManyErrors, true);
}
BENCHMARK(BM_QuietRun_ManyErrors);

void BM_ConstructValidation(benchmark::State& state) {
    for (auto _ : state) {
        TCU2004Validation validation;
        benchmark::DoNotOptimize(&validation);
    }
}
BENCHMARK(BM_ConstructValidation);

} // namespace

BENCHMARK_MAIN();

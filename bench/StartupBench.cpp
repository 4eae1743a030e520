#include "workstation/Main.h"
#include "workstation/MessageDialogs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <QApplication>

// Start-up of the workstation to its first screen, offscreen, on a complete form file: the main
// window created (command line, host messages, form loaded, first validation, navigator) and
// shown with Client Details on display. Goal: under 300 ms.

namespace {

std::filesystem::path prepareFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "cu-startup-bench";
    std::filesystem::create_directories(folder / "station");
    std::filesystem::permissions(folder / "station", std::filesystem::perms::owner_all);
    std::filesystem::copy_file(CU_EXAMPLE_FORM, folder / "42.FRM",
                               std::filesystem::copy_options::overwrite_existing);
    ::setenv("TAXORVEX_RUNTIME_DIR", (folder / "station").c_str(), 1);
    ::setenv("TAXORVEX_REGISTRY", (folder / "registry.reg").c_str(), 1);
    return folder;
}

void BM_StartupToFirstScreen(benchmark::State& state) {
    const auto folder = prepareFolder();
    const QStringList arguments{QStringLiteral("RETURN=42"),
                                QStringLiteral("DIR=") + QString::fromStdString(folder.string())};
    SetMessageFunction([](QWidget*, QMessageBox::Icon, const QString&,
                          QMessageBox::StandardButtons) { return QMessageBox::No; });
    for (auto _ : state) {
        TfmMain main(arguments);
        main.show();
        QCoreApplication::processEvents();
        if (main.ShownScreen() != 0)
            state.SkipWithError("the first screen was not shown");
        benchmark::DoNotOptimize(main.CurrentScreen());
        state.PauseTiming();
        main.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstScreen)->Unit(benchmark::kMillisecond);

// The quiet validation the main window runs after every change a screen reports: tag list,
// validation stopping at the first V error, the V-errors button's caption and colour. It must
// never be felt against a 16 ms frame.
void BM_QuietValidationAfterAChange(benchmark::State& state) {
    const auto folder = prepareFolder();
    const QStringList arguments{QStringLiteral("RETURN=42"),
                                QStringLiteral("DIR=") + QString::fromStdString(folder.string())};
    SetMessageFunction([](QWidget*, QMessageBox::Icon, const QString&,
                          QMessageBox::StandardButtons) { return QMessageBox::No; });
    TfmMain main(arguments);
    main.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        main.RefreshVErrors();
    main.close();
}
BENCHMARK(BM_QuietValidationAfterAChange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A long calculation protocol: header, thousands of value rows, page end, saved as .xlsx.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "noise/model/ExcelReport.h"
#include "platform/Workbook.h"

namespace {

// Builds a synthetic protocol and times two stages apart: filling the rows in memory and writing
// the workbook to disk. Both benchmarks share one filler, so a given row count means the same
// content in each. The filler opens the sheet and its header before any row and closes the page
// last.
void FillProtocol(TExcelReport& report, int rows) {
  report.Init();
  report.ForceNewSheet();
  report.ForceNoiseHeader("Отчёт о воздействии источника шума в расчётных точках", kPointsHeader);
  TSoundVals levels;
  levels.Okt = {60, 61.25, 62, 63, 64, 65, 66, 67, 68};
  levels.La = 70;
  levels.MaxLa = 80;
  for (int i = 0; i < rows; ++i) {
    // Row 0 gets a title too, so 1000 value rows carry 50 titles.
    if (i % 20 == 0)
      report.TitleRow("Уровни звукового давления в расчётной точке РТ-" + std::to_string(i), 40);
    report.ValueRow("Требуемое снижение днём, DLтреб, дБ", "ф-лы (15),(16) [6]")
        .Height(40)
        .Symbol(1, 26)
        .Levels(levels);
  }
  report.ForceNoisePageEnd();
}

void BM_WriteProtocolRows(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh report per iteration keeps rows from piling up; its construction and destruction
    // count in the time.
    TExcelReport report;
    FillProtocol(report, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(report.CurRow);
  }
}
BENCHMARK(BM_WriteProtocolRows)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SaveProtocol(benchmark::State& state) {
  TExcelReport report;
  // Filled once before the loop, so only saving is timed.
  FillProtocol(report, static_cast<int>(state.range(0)));
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "hgbench-protocol.xlsx";
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(report.Excel->SaveAs(file, error));
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_SaveProtocol)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

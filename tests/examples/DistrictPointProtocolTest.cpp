// The step-by-step protocols of every calculation point of the sample project examples/district,
// written as the point's report command writes them with every detail row (line pieces, image
// sources and obstacle paths in full), stay what they were: every sheet's cells (value, format,
// font runs), merged ranges, sizes and page settings, and every part of the file shown, byte for
// byte bar the moments the writer stamps into the file, equal the marks committed beside this
// test (district_point_protocols.txt). The sample is written twice: with its own parameters (the
// barrier method of its screen, image sources on) and with the screening of ISO 9613-2 and the
// ground factors of the relief.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "examples/DistrictSampleSupport.h"
#include "noise/calculation/MicrofReports.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/DesktopShell.h"
#include "platform/Workbook.h"
#include "support/DebianPython.h"
#include "support/ThePerson.h"
#include "world/Architect.h"

namespace {

namespace fs = std::filesystem;

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::string FontText(const platform::TFontSpec& f) {
  return f.Name + "," + Number(f.Size) + (f.Bold ? ",b" : ",") + (f.Italic ? "i," : ",") +
         std::to_string(f.ColorIndex) + "," + std::to_string(static_cast<int>(f.Script));
}

std::string FormatText(const platform::TCellFormat& f) {
  return FontText(f.Font) + "|" + std::to_string(static_cast<int>(f.Horizontal)) + "," +
         std::to_string(static_cast<int>(f.Vertical)) + (f.Wrap ? ",w" : ",") + (f.Border ? ",b" : ",");
}

std::string RangeText(const platform::TCellRange& r) {
  return std::to_string(r.FirstRow) + ":" + std::to_string(r.FirstCol) + "-" + std::to_string(r.LastRow) +
         ":" + std::to_string(r.LastCol);
}

// Every value, format, font run, merged range, size and page setting of a sheet, one per line.
void DescribeSheet(const platform::Worksheet& sheet, std::ostream& out) {
  out << "sheet " << sheet.Name() << "\n";
  const platform::TPageSetup& page = sheet.PageSetup();
  out << "page " << page.Landscape << " " << Number(page.LeftMargin) << " " << Number(page.RightMargin) << " "
      << Number(page.TopMargin) << " " << Number(page.BottomMargin) << " " << page.PrintTitleFirstRow << " "
      << page.PrintTitleLastRow << "\n";
  if (sheet.Selection()) out << "selection " << RangeText(*sheet.Selection()) << "\n";
  for (const platform::TCellRange& merged : sheet.MergedRanges())
    out << "merge " << RangeText(merged) << "\n";
  const auto used = sheet.UsedArea();
  if (!used) return;
  for (int col = 1; col <= used->LastCol; ++col)
    if (sheet.HasColumnWidth(col)) out << "width " << col << " " << Number(sheet.ColumnWidth(col)) << "\n";
  for (int row = 1; row <= used->LastRow; ++row) {
    if (sheet.HasRowHeight(row)) out << "height " << row << " " << Number(sheet.RowHeight(row)) << "\n";
    for (int col = 1; col <= used->LastCol; ++col) {
      if (!sheet.HasCellRecord(row, col)) continue;
      const platform::TCellValue value = sheet.Value(row, col);
      out << row << ":" << col << " ";
      switch (value.kind) {
        case platform::TCellValue::Kind::Text:
          out << "t[" << value.text << "]";
          break;
        case platform::TCellValue::Kind::Number:
          out << "n[" << Number(value.number) << "]";
          break;
        default:
          out << "e";
          break;
      }
      out << value.format << " {" << FormatText(sheet.Format(row, col)) << "}";
      for (const platform::TFontRun& run : sheet.FontRuns(row, col))
        out << " run " << run.Start << "+" << run.Length << " " << FontText(run.Font);
      out << "\n";
    }
  }
}

// FNV-1a over a text: a stable 64-bit mark of a section of a dump.
std::string Mark(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

class DistrictPointProtocol : public testsupport::DistrictSampleWorld {
 protected:
  void SetUp() override {
    DistrictSampleWorld::SetUp();
    if (HasFatalFailure()) return;
    auto desktop = std::make_unique<platform::RecordingDesktopShell>();
    desktop_ = desktop.get();
    desktopScope_ = std::make_unique<platform::ScopedDesktopShell>(std::move(desktop));
  }
  void TearDown() override {
    if (desktop_ != nullptr)
      for (const fs::path& file : desktop_->Opened()) fs::remove(file);
  }

  // The protocol of every point in list order, each sheet's dump into `full` and its marks into
  // `marks`; the files the protocols were shown as stay in desktop_->Opened(). With shortForms the
  // points ask for the short forms of line and area pieces, image sources and screens.
  void DescribeAllPoints(const std::string& variant, std::ostream& full, std::ostream& marks, bool shortForms) {
    for (const auto& mic : world->SoundCommander->Microfs) {
      mic->ShortRoads = shortForms;
      mic->ShortReflections = shortForms;
      mic->ShortDifractions = shortForms;
      mic->NoPrintLtreb = false;
      const std::size_t shown = desktop_->Opened().size();
      ASSERT_TRUE(MicrofReportToExcel(*mic, kMicrofReportAllSources, testsupport::ThePerson()).Steps.empty())
          << mic->Name;
      ASSERT_EQ(desktop_->Opened().size(), shown + 1) << mic->Name;
      full << "point " << mic->Name << " (" << variant << ")\n";
      marks << "point " << mic->Name << " (" << variant << ") file " << desktop_->Opened().size() << "\n";
      for (const auto& sheet : world->ExcelReport->Sheets) {
        std::ostringstream dump;
        DescribeSheet(*sheet, dump);
        const auto used = sheet->UsedArea();
        marks << "  sheet " << sheet->Name() << " rows " << (used ? used->LastRow : 0) << " mark "
              << Mark(dump.str()) << "\n";
        full << dump.str();
      }
    }
  }

  // The marks of both variants with the parts of every file shown, and the full dumps.
  std::string DescribeBothVariants(std::ostream& full, bool shortForms) {
    std::ostringstream marks;
    DescribeAllPoints("the sample's own parameters", full, marks, shortForms);
    TSoundCalcParams& params = world->SoundCommander->SoundParams;
    params.UseGOST56234 = false;
    params.UseReliefG = true;
    DescribeAllPoints("ISO 9613-2 screening, ground factors of the relief", full, marks, shortForms);
    std::vector<std::string> files;
    for (const fs::path& file : desktop_->Opened()) files.push_back(file.string());
    marks << testsupport::RunDebianPython(testsupport::SupportScript("xlsx_parts.py"), files,
                                          "the parts of the protocols' files");
    return marks.str();
  }

  platform::RecordingDesktopShell* desktop_ = nullptr;
  std::unique_ptr<platform::ScopedDesktopShell> desktopScope_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The marks written against the committed copy, the first line that differs named with its point.
void ExpectAsCommitted(const std::string& written, const std::string& file) {
  const std::string committed = testsupport::FileBytes(testsupport::SourceDir() / "tests" / "examples" / file);
  ASSERT_FALSE(committed.empty()) << file;
  if (written == committed) return;
  const std::vector<std::string> now = Lines(written);
  const std::vector<std::string> before = Lines(committed);
  std::size_t first = 0;
  while (first < now.size() && first < before.size() && now[first] == before[first]) ++first;
  std::string place;
  for (std::size_t i = first + 1; i-- > 0 && i < before.size();)
    if (before[i].rfind("point ", 0) == 0) {
      place = before[i];
      break;
    }
  FAIL() << "the protocols differ from the committed copy " << file << " at its line " << first + 1 << " ("
         << place << ")\n  committed: " << (first < before.size() ? before[first] : "<end>")
         << "\n  written:   " << (first < now.size() ? now[first] : "<end>");
}

// HG_WRITE_PROTOCOL_COPY=<file> writes the full dump of this build (and its marks), so that two
// builds' protocols can be set side by side row by row.
void KeepCopy(const std::string& dump, const std::string& marks, const std::string& suffix) {
  const char* copy = std::getenv("HG_WRITE_PROTOCOL_COPY");
  if (copy == nullptr) return;
  std::ofstream(std::string(copy) + suffix, std::ios::binary) << dump;
  std::ofstream(std::string(copy) + suffix + ".marks", std::ios::binary) << marks;
}

// The committed copy holds the marks of every point's sheets and the parts of its file: the full
// dump of every row of 27 points in two variants is 55 MB.
TEST_F(DistrictPointProtocol, EveryPointsProtocolEqualsTheCommittedCopy) {
  std::ostringstream full;
  const std::string written = DescribeBothVariants(full, false);
  const std::string dump = full.str();
  KeepCopy(dump, written, "");
  // The protocols hold image sources, obstacle paths of both methods, ground and foliage.
  for (const char* caption :
       {"Мнимый источник", "препятствием Abar", "препятствием Dz", "Agr, дБ", "Afol, дБ"})
    EXPECT_NE(dump.find(caption), std::string::npos) << caption;
  ExpectAsCommitted(written, "district_point_protocols.txt");
}

// The same with every point asking for the short forms: no rows of line and area pieces, each
// image source in one row of its levels, each screen path in one row.
TEST_F(DistrictPointProtocol, EveryPointsShortProtocolEqualsTheCommittedCopy) {
  std::ostringstream full;
  const std::string written = DescribeBothVariants(full, true);
  const std::string dump = full.str();
  KeepCopy(dump, written, ".short");
  for (const char* caption : {"Уровни звукового давления от мнимого источника", "(разность путей)",
                              "Суммарные уровни звукового давления от линейного источника"})
    EXPECT_NE(dump.find(caption), std::string::npos) << caption;
  for (const char* caption : {"Мнимый источник ", "Промежуточные точки:", "_экв(1), координаты источника"})
    EXPECT_EQ(dump.find(caption), std::string::npos) << caption;
  ExpectAsCommitted(written, "district_point_protocols_short.txt");
}

}  // namespace

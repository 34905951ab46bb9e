// The step-by-step protocol of a point of the sample project examples/district, read from its
// file by openpyxl, the reader many spreadsheet programs and scripts are built on, as an engineer
// meets it: both sheets by their names, every cell the program wrote with the same text, a
// decimal number as a number to compute with (shown with the decimals the program wrote), the
// merged ranges where the program merged, the printed page as it was set up, and the point's
// summed levels by day and by night in its result rows, equal to the levels the point holds.
// The playground's protocol holds screens, image sources and the composite sources of the
// ventilation room, as does a facade point's, written with the screening of ISO 9613-2 and the
// ground factors of the relief.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "examples/DistrictSampleSupport.h"
#include "noise/calculation/MicrofReports.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/Workbook.h"
#include "support/OpenpyxlBook.h"
#include "support/ProtocolWorkbook.h"
#include "support/ThePerson.h"
#include "support/XlsxReader.h"
#include "world/Architect.h"

namespace {

using testsupport::OpenpyxlCell;
using testsupport::OpenpyxlSheet;

// A text a person reads as a decimal number: the program writes levels, distances and factors so.
// A negative zero ("-0.0", an exceedance just under the limit) is no such text: as a number it
// would show without its sign.
bool LooksDecimal(const std::string& text) {
  static const std::regex decimal("-?(0|[1-9][0-9]*)(\\.[0-9]+)?");
  static const std::regex negativeZero("-0(\\.0+)?");
  return std::regex_match(text, decimal) && !std::regex_match(text, negativeZero);
}

// A number as the spreadsheet program shows it through a display format of zeros ("0", "0.00")
// or the general form; "?" and the format for any other.
std::string Shown(double number, const std::string& format) {
  char text[64];
  if (format == "General") {
    std::snprintf(text, sizeof text, "%.15g", number);
    return text;
  }
  static const std::regex zeros("0(\\.0+)?");
  if (!std::regex_match(format, zeros)) return "?" + format;
  const int decimals = format.size() > 1 ? static_cast<int>(format.size()) - 2 : 0;
  std::snprintf(text, sizeof text, "%.*f", decimals, number);
  return text;
}

std::string Where(const std::string& sheet, int row, int col) {
  return sheet + "!" + testsupport::CellName(row, col);
}

std::string NumberAsShown(double number, const std::string& shown) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", number);
  return std::string("number ") + text + " shown \"" + shown + "\"";
}

// What a cell of the program's sheet must read as: a text as that text, a text of a decimal number
// as that number shown with the same text, a number as that number in its display format.
std::string Expected(const platform::TCellValue& value) {
  if (value.kind == platform::TCellValue::Kind::Number)
    return NumberAsShown(value.number, Shown(value.number, value.format.empty() ? "General" : value.format));
  if (LooksDecimal(value.text)) return NumberAsShown(std::strtod(value.text.c_str(), nullptr), value.text);
  return "text \"" + value.text + "\"";
}

std::string Read(const OpenpyxlCell& cell) {
  if (cell.type == "n") return NumberAsShown(cell.number, Shown(cell.number, cell.format));
  if (cell.type == "s") return "text \"" + cell.text + "\"";
  return cell.type + " \"" + cell.text + "\"";
}

// The cells where the file as openpyxl reads it differs from the program's sheet, one line each;
// every cell of the sheet's used range is compared, and any cell read beyond it.
std::vector<std::string> CellDifferences(const platform::Worksheet& written, const OpenpyxlSheet& read) {
  std::map<std::pair<int, int>, std::string> expected;
  if (const auto used = written.UsedArea())
    for (int row = used->FirstRow; row <= used->LastRow; ++row)
      for (int col = used->FirstCol; col <= used->LastCol; ++col) {
        const platform::TCellValue value = written.Value(row, col);
        if (value.kind == platform::TCellValue::Kind::Number ||
            (value.kind == platform::TCellValue::Kind::Text && !value.text.empty()))
          expected[{row, col}] = Expected(value);
      }
  std::map<std::pair<int, int>, std::string> found;
  for (const auto& [at, cell] : read.cells) found[at] = Read(cell);
  std::set<std::pair<int, int>> places;
  for (const auto& [at, text] : expected) places.insert(at);
  for (const auto& [at, text] : found) places.insert(at);
  std::vector<std::string> differences;
  for (const std::pair<int, int>& at : places) {
    const auto wrote = expected.find(at);
    const auto reads = found.find(at);
    const std::string want = wrote == expected.end() ? "nothing" : wrote->second;
    const std::string got = reads == found.end() ? "nothing" : reads->second;
    if (want != got)
      differences.push_back(Where(read.title, at.first, at.second) + ": the program wrote " + want +
                            ", openpyxl reads " + got);
  }
  return differences;
}

std::string FirstLines(const std::vector<std::string>& lines, std::size_t count = 10) {
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < count; ++i) text += "\n  " + lines[i];
  return text;
}

// The merged ranges ("A2:C5") the program made on the sheet and openpyxl does not find in the
// file, and those it finds that the program did not make, one line each.
std::vector<std::string> MergeDifferences(const platform::Worksheet& written, const OpenpyxlSheet& read) {
  std::set<std::string> made;
  for (const platform::TCellRange& r : written.MergedRanges())
    made.insert(testsupport::CellName(r.FirstRow, r.FirstCol) + ":" +
                testsupport::CellName(r.LastRow, r.LastCol));
  const std::set<std::string> found(read.merged.begin(), read.merged.end());
  std::vector<std::string> differences;
  for (const std::string& range : made)
    if (!found.contains(range))
      differences.push_back(read.title + "!" + range + " is not merged in the file");
  for (const std::string& range : found)
    if (!made.contains(range))
      differences.push_back(read.title + "!" + range + " is merged only in the file");
  return differences;
}

// The row of column 1 holding exactly that text in the program's own sheet; 0 when none.
int RowOf(const platform::Worksheet& sheet, const std::string& text) {
  const auto used = sheet.UsedArea();
  for (int row = 1; used && row <= used->LastRow; ++row)
    if (sheet.Text(row, 1) == text) return row;
  return 0;
}

// The nine bands, La and Lmax of a period's result row: each a number that shows the level as the
// report writes it and lies within half a tenth of it, or "—" where the point has no level.
void ExpectLevelsRow(const OpenpyxlSheet& read, int row, const TSoundVals& levels) {
  std::vector<double> expected(levels.Okt.begin(), levels.Okt.end());
  expected.push_back(levels.La);
  expected.push_back(levels.MaxLa);
  for (int col = kFirstBandColumn; col <= kMaxLaColumn; ++col) {
    const std::string where = Where(read.title, row, col);
    const double level = expected[static_cast<std::size_t>(col - kFirstBandColumn)];
    const auto found = read.cells.find({row, col});
    ASSERT_NE(found, read.cells.end()) << where;
    const OpenpyxlCell& cell = found->second;
    if (!(level > 0)) {
      EXPECT_EQ(cell.type, "s") << where;
      EXPECT_EQ(cell.text, kNoLevelText) << where;
      continue;
    }
    EXPECT_EQ(cell.type, "n") << where;
    EXPECT_EQ(cell.format, "0.0") << where;
    EXPECT_EQ(Shown(cell.number, cell.format), LevelText("0.0", level)) << where;
    EXPECT_NEAR(cell.number, level, 0.05 + 1e-9) << where;
  }
}

// The printed page as the program set it up: the orientation, the rows repeated on every page and
// the margins (points in the program, inches in the file).
void ExpectThePrintedPage(const platform::Worksheet& written, const OpenpyxlSheet& read) {
  const platform::TPageSetup& page = written.PageSetup();
  EXPECT_EQ(read.orientation == "landscape", page.Landscape) << read.title << ": " << read.orientation;
  const std::string titles = page.PrintTitleFirstRow > 0 ? "$" + std::to_string(page.PrintTitleFirstRow) +
                                                               ":$" + std::to_string(page.PrintTitleLastRow)
                                                         : "";
  EXPECT_EQ(read.printTitleRows, titles) << read.title;
  constexpr double kPointsPerInch = 72;
  EXPECT_NEAR(read.leftMargin * kPointsPerInch, page.LeftMargin, 1e-9) << read.title;
  EXPECT_NEAR(read.rightMargin * kPointsPerInch, page.RightMargin, 1e-9) << read.title;
  EXPECT_NEAR(read.topMargin * kPointsPerInch, page.TopMargin, 1e-9) << read.title;
  EXPECT_NEAR(read.bottomMargin * kPointsPerInch, page.BottomMargin, 1e-9) << read.title;
}

// The protocol page's heading as the program merges and writes it: the title over the bands, the
// captions over their columns, the band frequencies as numbers, and the row of the column numbers
// printed at the top of every page in landscape.
void ExpectTheHeading(const OpenpyxlSheet& protocol) {
  EXPECT_EQ(protocol.orientation, "landscape");
  EXPECT_EQ(protocol.printTitleRows, "$6:$6");
  // The row of the column numbers: numbers a spreadsheet sorts and counts with.
  for (int col : {1, 4, kFirstBandColumn, kLastBandColumn, kLaColumn, kMaxLaColumn}) {
    ASSERT_TRUE(protocol.cells.contains({6, col})) << col;
    EXPECT_EQ(protocol.cells.at({6, col}).type, "n") << col;
  }
  EXPECT_EQ(protocol.cells.at({6, 1}).number, 1);
  EXPECT_EQ(protocol.cells.at({6, 4}).number, 2);
  EXPECT_EQ(protocol.cells.at({6, kMaxLaColumn}).number, 13);
  const std::set<std::string> merged(protocol.merged.begin(), protocol.merged.end());
  for (const char* range : {"A1:M1", "A2:C5", "A6:C6", "D2:D5", "E2:M4", "N2:N5", "O2:O5"})
    EXPECT_TRUE(merged.contains(range)) << range;
  const std::pair<int, int> laCaption{2, kLaColumn};
  ASSERT_TRUE(protocol.cells.contains(laCaption));
  EXPECT_EQ(protocol.cells.at(laCaption).text, "La, дБА");
  for (int band = 0; band < kOktavCount; ++band) {
    const std::pair<int, int> frequency{5, kFirstBandColumn + band};
    ASSERT_TRUE(protocol.cells.contains(frequency)) << band;
    EXPECT_EQ(protocol.cells.at(frequency).type, "n");
    EXPECT_EQ(protocol.cells.at(frequency).number, kOktavFrequencies[static_cast<std::size_t>(band)]);
  }
}

// The point's result section where the program's own sheet has it: its title with the point's
// name over the whole row, then its levels by day and by night.
void ExpectThePointsLevels(const OpenpyxlSheet& protocol, const platform::Worksheet& sheet,
                           const TMicrofObj& mic) {
  const std::string caption = "Уровни звукового давления в расчётной точке " + mic.Name;
  const int title = RowOf(sheet, caption);
  ASSERT_GT(title, 0) << caption;
  const std::vector<std::pair<int, std::string>> rows = {
      {title, caption},
      {title + 1, "Уровни звукового давления днём, Lрт, дБ"},
      {title + 2, "Уровни звукового давления ночью, Lрт, дБ"}};
  for (const auto& [row, text] : rows) {
    ASSERT_EQ(RowOf(sheet, text), row) << text;
    ASSERT_TRUE(protocol.cells.contains({row, 1})) << text;
    EXPECT_EQ(protocol.cells.at({row, 1}).text, text);
  }
  const std::string wholeRow = "A" + std::to_string(title) + ":O" + std::to_string(title);
  EXPECT_NE(std::find(protocol.merged.begin(), protocol.merged.end(), wholeRow), protocol.merged.end());
  ExpectLevelsRow(protocol, title + 1, mic.Lp.Day);
  ExpectLevelsRow(protocol, title + 2, mic.Lp.Night);
}

// Every row of levels «от источника … в расчётной точке» names its source (the rows of the
// ventilation room's composite sources among them), and the size beside r in a near-field row is
// a source's size or «—», never a 0 that reads as measured.
void ExpectEveryRowNamesItsSource(const OpenpyxlSheet& protocol) {
  static const std::regex named("от источника (\\S.*) в расчётной точке");
  static const std::regex sizeOfNothing("^r/lмакс\\. = [0-9.]+/0\\.00$");
  int rows = 0;
  for (const auto& [at, cell] : protocol.cells) {
    if (cell.type != "s") continue;
    const std::string where = Where(protocol.title, at.first, at.second) + ": " + cell.text;
    EXPECT_EQ(cell.text.find("источника  "), std::string::npos) << where;
    EXPECT_FALSE(std::regex_match(cell.text, sizeOfNothing)) << where;
    if (cell.text.find("от источника") != std::string::npos &&
        cell.text.find("в расчётной точке") != std::string::npos) {
      EXPECT_TRUE(std::regex_search(cell.text, named)) << where;
      ++rows;
    }
  }
  EXPECT_GE(rows, 12) << "the rooms' rows of the composite sources";
}

class DistrictPointProtocolOpenpyxl : public testsupport::DistrictSampleWorld {
 protected:
  TMicrofObj* Point(const std::string& name) {
    for (const auto& mic : world->SoundCommander->Microfs)
      if (mic->Name == name) return mic.get();
    return nullptr;
  }

  // The point's protocol with every detail row, as the point's report command writes it, read
  // by openpyxl.
  std::vector<OpenpyxlSheet> WriteAndRead(TMicrofObj& mic) {
    mic.ShortRoads = false;
    mic.ShortReflections = false;
    mic.ShortDifractions = false;
    mic.NoPrintLtreb = false;
    const std::size_t shown = reports.Desktop().Opened().size();
    EXPECT_TRUE(MicrofReportToExcel(mic, kMicrofReportAllSources, testsupport::ThePerson()).Steps.empty());
    if (reports.Desktop().Opened().size() != shown + 1) {
      ADD_FAILURE() << "the protocol was not shown";
      return {};
    }
    return testsupport::ReadXlsxWithOpenpyxl(reports.Desktop().Opened().back());
  }

  testsupport::ReportFolder reports;
};

// The levels a composite source of the ventilation room brings to the point.
constexpr const char* kCompositeSourceRow = "Уровни звукового давления от источника кИШ-5 в расчётной точке";

struct ProtocolCase {
  const char* point;
  // The screening of ISO 9613-2 and the ground factors of the relief instead of the sample's own
  // parameters, from this case on.
  bool isoScreening;
  // Captions of detail rows the protocol holds.
  std::vector<std::string> captions;
};

TEST_F(DistrictPointProtocolOpenpyxl, ReadsAsTheProgramWroteItWithThePointsLevels) {
  const ProtocolCase cases[] = {
      {"Детская площадка",
       false,
       {"Мнимый источник", "препятствием Abar", "Венткамера", kCompositeSourceRow}},
      {"Ф1.2", true, {"Мнимый источник", "препятствием Dz", "Agr, дБ", "Венткамера", kCompositeSourceRow}},
  };
  for (const ProtocolCase& c : cases) {
    SCOPED_TRACE(c.point);
    TMicrofObj* mic = Point(c.point);
    ASSERT_NE(mic, nullptr);
    ASSERT_FALSE(mic->useBarier) << "an outdoor point";
    if (c.isoScreening) {
      TSoundCalcParams& params = world->SoundCommander->SoundParams;
      params.UseGOST56234 = false;
      params.UseReliefG = true;
    }
    const std::vector<OpenpyxlSheet> book = WriteAndRead(*mic);
    const platform::Workbook& written = *world->ExcelReport->Excel;
    ASSERT_EQ(book.size(), 2u);
    ASSERT_EQ(written.SheetCount(), 2);
    EXPECT_EQ(book[0].title, "Расчет");
    EXPECT_EQ(book[1].title, "Список литературы");
    for (int index = 0; index < 2; ++index) {
      const platform::Worksheet& sheet = written.Sheet(index);
      const OpenpyxlSheet& read = book[static_cast<std::size_t>(index)];
      const std::vector<std::string> cells = CellDifferences(sheet, read);
      EXPECT_TRUE(cells.empty()) << cells.size() << " cells differ:" << FirstLines(cells);
      const std::vector<std::string> merges = MergeDifferences(sheet, read);
      EXPECT_TRUE(merges.empty()) << merges.size() << " merged ranges differ:" << FirstLines(merges);
      ExpectThePrintedPage(sheet, read);
    }
    ExpectTheHeading(book[0]);
    std::string texts;
    for (const auto& [at, cell] : book[0].cells) texts += cell.text + "\n";
    for (const std::string& caption : c.captions)
      EXPECT_NE(texts.find(caption), std::string::npos) << caption;
    ExpectThePointsLevels(book[0], written.Sheet(0), *mic);
    ExpectEveryRowNamesItsSource(book[0]);
  }
}

// A row of levels (of sound pressure or power), by its caption in column 1.
bool IsLevelsRow(const std::string& caption) {
  static const std::regex levels(
      "^(\\* )?(Приведённые |Суммарные |Октавные )?(уровни|Уровни) (звукового давления|звуковой мощности).*");
  return std::regex_match(caption, levels);
}

// The cells of the level rows that read as a level of 0 dB, which no calculation gives: a band
// not calculated, without data or below 0 dB written as a 0 that looks calculated. One line each.
std::vector<std::string> ZeroLevels(const OpenpyxlSheet& protocol) {
  std::vector<std::string> zeros;
  for (const auto& [at, cell] : protocol.cells) {
    if (at.second != 1 || !IsLevelsRow(cell.text)) continue;
    for (int col = kFirstBandColumn; col <= kMaxLaColumn; ++col) {
      const auto found = protocol.cells.find({at.first, col});
      if (found != protocol.cells.end() && found->second.type == "n" && found->second.number == 0)
        zeros.push_back(Where(protocol.title, at.first, col) + " of \"" + cell.text + "\"");
    }
  }
  return zeros;
}

// The band cells (31.5 to 8000 Hz) of the first row whose caption begins with that text.
std::vector<std::string> BandTexts(const OpenpyxlSheet& protocol, const std::string& start) {
  for (const auto& [at, cell] : protocol.cells) {
    if (at.second != 1 || cell.text.rfind(start, 0) != 0) continue;
    std::vector<std::string> texts;
    for (int col = kFirstBandColumn; col <= kLastBandColumn; ++col) {
      const auto found = protocol.cells.find({at.first, col});
      texts.push_back(found == protocol.cells.end() ? std::string()
                      : found->second.type == "n" ? Shown(found->second.number, found->second.format)
                                                  : found->second.text);
    }
    return texts;
  }
  return {};
}

// The playground's protocol holds the street, whose octave scale has no data at 31.5 Hz, the
// sources given without a 31.5 Hz band, image sources and the composite sources of the ventilation
// room: a band without a level reads "—" in every row of levels, never a 0 that looks calculated,
// and the street's scale has "—" where the reference has no correction.
TEST_F(DistrictPointProtocolOpenpyxl, ABandWithoutALevelReadsADashInEveryRowOfLevels) {
  TMicrofObj* mic = Point("Детская площадка");
  ASSERT_NE(mic, nullptr);
  const std::vector<OpenpyxlSheet> book = WriteAndRead(*mic);
  ASSERT_FALSE(book.empty());
  const OpenpyxlSheet& protocol = book[0];
  const std::vector<std::string> zeros = ZeroLevels(protocol);
  EXPECT_TRUE(zeros.empty()) << zeros.size() << " cells of levels read 0:" << FirstLines(zeros);
  const std::vector<std::string> street =
      BandTexts(protocol, "Приведённые уровни звуковой мощности источника днём, Lw, дБ");
  ASSERT_EQ(street.size(), static_cast<std::size_t>(kOktavCount));
  EXPECT_EQ(street[0], kNoLevelText) << "the street's power at 31.5 Hz";
  EXPECT_TRUE(LooksDecimal(street[1])) << street[1];
  const std::vector<std::string> scale = BandTexts(protocol, "Шкала перевода эквивалентного уровня в октавные УЗД, дБ");
  ASSERT_EQ(scale.size(), static_cast<std::size_t>(kOktavCount));
  EXPECT_EQ(scale[0], kNoLevelText) << "the street's scale has no correction at 31.5 Hz";
  EXPECT_EQ(scale[1], "8.4");
  const std::vector<std::string> transformer = BandTexts(protocol, "Уровни звуковой мощности источника днём, Lw, дБ");
  ASSERT_EQ(transformer.size(), static_cast<std::size_t>(kOktavCount));
  EXPECT_EQ(transformer[0], kNoLevelText) << "a source given without its 31.5 Hz band";
}

}  // namespace

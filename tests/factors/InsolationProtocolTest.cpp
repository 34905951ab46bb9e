// The insolation protocol of a window or site point and the tick table of the sun-path diagram,
// read back from the saved workbooks; the report command of the selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "factors/InsolationCommands.h"
#include "factors/InsolationFixtures.h"
#include "noise/model/ExcelReport.h"
#include "platform/NumberFormat.h"
#include "support/OpenpyxlBook.h"
#include "support/ProtocolWorkbook.h"
#include "world/selection/WorldSelection.h"

using namespace insolationtest;
using testsupport::SavedBook;

namespace {

constexpr double kDeg = M_PI / 180;

struct InsolationProtocol : ::testing::Test {
  // The report of the diagram, read back.
  SavedBook Report(TMeanSolarDiagramm& d) {
    const std::size_t before = reports.Desktop().Opened().size();
    EXPECT_TRUE(d.SendToExcel().Steps.empty());
    EXPECT_EQ(reports.Desktop().Opened().size(), before + 1);
    return SavedBook(reports.Desktop().Opened().back());
  }
  // Rows from..to of columns 1 and 2 of the only sheet.
  static void ExpectPairs(const SavedBook& book, int from, const std::vector<std::pair<std::string, std::string>>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = from + static_cast<int>(i);
      EXPECT_EQ(book.Cell(0, row, 1), rows[i].first) << row;
      EXPECT_EQ(book.Cell(0, row, 2), rows[i].second) << row;
    }
  }
  static void ExpectRunHeader(const SavedBook& book, int row) {
    const char* const captions[] = {"Номер сектора", "Характеристика", "Начало", "Конец", "Продолжительность"};
    for (int col = 1; col <= 5; ++col) EXPECT_EQ(book.Cell(0, row, col), captions[col - 1]) << row;
  }

  bodytest::RecordedMessages messages;
  testsupport::ReportFolder reports;
};

// The plain window of the fixture: its solar point (2.95, 0.1, 1.65) sees past the reveals at
// atan(0.2 / 1.5) on either side and up to the outer head edge at atan(0.75 / 0.1).
TEST_F(InsolationProtocol, AWindowWithoutLoggiaOrBalcony) {
  SouthWindow site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  d->Name = "Точка #1";
  const SavedBook book = Report(*d);
  ASSERT_EQ(book.SheetCount(), 1);
  EXPECT_NEAR(d->SolarPoint.z, 1.65, 1e-9) << "cast afresh";
  const std::string side = FormatFloat("0.##°", std::atan(0.2 / 1.5) / kDeg);
  ExpectPairs(book, 1,
              {{"Наименование расчетной точки", "Точка #1"},
               {"Наименование помещения", "Комната"},
               {"Ширина светового проема, b0, м", "1.5"},
               {"Высота светового проема, h0, м", "1.5"},
               {"Высота подоконника, hпд., м", "0.9"},
               {"Высота расчетной точки от уровня земли, hз., м", "1.65"},
               {"Высота расчетной точки от пола помещения, hрт., м", "1.65"},
               {"Глубина четверти оконного проема, dч., м", "0.05"},
               {"Толщина оконного блока, Dоб., м", "0.15"},
               {"Глубина части светового проема, dпр.= dч. + Dоб., м", "0.2"},
               {"Левый горизонтальный теневой угол проема", side},
               {"Правый горизонтальный теневой угол проема", side},
               {"Вертикальный теневой угол проема", FormatFloat("0.##°", std::atan(0.75 / 0.1) / kDeg)},
               {"Дата расчёта", "22 апреля"},
               {"Широта места", "60.00 °"},
               {"Общая продолжительность инсоляции (чч:мм)", d->InsolationHourMin()}});
  EXPECT_EQ(side, "7.59°");
  EXPECT_EQ(book.Cell(0, 17, 1), "");
  ExpectRunHeader(book, 18);
  ASSERT_EQ(d->HiddenSectors.size(), 1u);
  const THiddenSector& run = d->HiddenSectors[0];
  EXPECT_EQ(book.Cell(0, 19, 1), "1");
  EXPECT_EQ(book.Cell(0, 19, 2), "Сектор инсолируется");
  EXPECT_EQ(book.Cell(0, 19, 3), d->SolarMinuteToString(run.begIdx, true));
  EXPECT_EQ(book.Cell(0, 19, 4), d->SolarMinuteToString(run.endIdx, true));
  EXPECT_EQ(book.Cell(0, 20, 1), "");
  // The columns are fitted to their texts: the long labels make column 1 the widest.
  const testsupport::XlsxSheetXml xml = book.Xml(0);
  EXPECT_GT(xml.widths.at(1), xml.widths.at(3));
  EXPECT_GT(xml.widths.at(1), 40);
  EXPECT_TRUE(messages.Messages().empty());
}

// A slab over the window from y -1.5 to the facade, from 2.6 m up.
TEST_F(InsolationProtocol, ABalconyAddsTwoRows) {
  SouthWindow site;
  TBody* slab = AddBox(site.world(), 1, -1.5, 5, 0, 2.6, 0.2);
  site.world().ArrangeBodyBounds(slab, true);
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  const SavedBook book = Report(*d);
  ASSERT_EQ(d->BalconObj, slab);
  EXPECT_EQ(book.Cell(0, 11, 1), "Левый горизонтальный теневой угол проема");
  EXPECT_EQ(book.Cell(0, 13, 1), "Вертикальный угол затенения");
  ExpectPairs(book, 14,
              {{"Глубина балкона, м", "1.5"},
               {"Высота козырька балкона от пола помещения, м", FormatFloat("0.##", d->BalconUpPoint.z)},
               {"Дата расчёта", "22 апреля"}});
  ExpectRunHeader(book, 20);
}

// The loggia of the window point's tests: the window's outer face y 0 from x 2.2 to 3.7, the
// loggia's opening in the facade y -1.6 from x 1.2 to 4.2, carried 3.2 m into the building: the
// piers beside the window are 0.5 and 1 m wide.
TEST_F(InsolationProtocol, ALoggiaAddsItsDepthAndPiers) {
  LoggiaWindow site;
  ASSERT_NE(site.opening, nullptr);
  TMeanSolarDiagramm* d = AddDiagramm(site.building.world, MakeXYZ(0, 0, 0), site.window);
  const SavedBook book = Report(*d);
  ASSERT_NE(d->LodgObj, nullptr);
  ExpectPairs(book, 11,
              {{"Левый горизонтальный угол затенения", book.Cell(0, 11, 2)},
               {"Правый горизонтальный угол затенения", book.Cell(0, 12, 2)},
               {"Вертикальный угол затенения", book.Cell(0, 13, 2)},
               {"Глубина лоджии, м", "1.6"},
               {"Ширина простенка (левого), м", "0.5"},
               {"Ширина простенка (правого), м", "1"},
               {"Дата расчёта", "22 апреля"}});
  ExpectRunHeader(book, 21);
}

TEST_F(InsolationProtocol, ASitePointWithItsCoordinatesAndItsRuns) {
  OpenWorld site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world, MakeXYZ(10, -20.5, 1.5));
  d->SetStartLimit(600);
  d->SetStopLimit(659);
  d->DecretHours = 1;
  const SavedBook book = Report(*d);
  ExpectPairs(book, 2,
              {{"Координаты точки на территории (x:y:z):", "10.00 : -20.50 : 1.50"},
               {"Дата расчёта", "22 апреля"},
               {"Широта места", "60.00 °"},
               {"Общая продолжительность инсоляции (чч:мм)", "01:00"}});
  ExpectRunHeader(book, 7);
  EXPECT_EQ(book.Cell(0, 8, 2), "Сектор инсолируется");
  EXPECT_EQ(book.Cell(0, 8, 3), "11:00");
  EXPECT_EQ(book.Cell(0, 8, 4), "11:59");
  EXPECT_EQ(book.Cell(0, 8, 5), "00:59");
}

// A box 13.84 m high east of a site point 1.5 m up: Hр = 12.34.
TEST_F(InsolationProtocol, AShadedRunShowsTheHeightOfWhatHidesIt) {
  OpenWorld site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world, MakeXYZ(0, 0, 1.5));
  AddBox(site.world, 20, -20 * std::tan(30 * kDeg), 40, 0, 0, 13.84);
  site.world.CalcLimits();
  const SavedBook book = Report(*d);
  ASSERT_GT(d->HiddenSectors.size(), 2u);
  int row = 8;
  for (const THiddenSector& run : d->HiddenSectors) {
    EXPECT_EQ(book.Cell(0, row, 1), std::to_string(row - 7));
    EXPECT_EQ(book.Cell(0, row, 2), run.isHidden ? "Сектор перекрыт (Hр = 12.3)" : "Сектор инсолируется") << row;
    EXPECT_EQ(book.Cell(0, row, 5), d->SolarMinuteToString(run.endIdx - run.begIdx, false));
    ++row;
  }
}

TEST_F(InsolationProtocol, AReportThatCannotBeSavedSaysSo) {
  OpenWorld site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world, MakeXYZ(0, 0, 1.5));
  reports.MakeUnusable();
  EXPECT_EQ(d->SendToExcel().Messages(), std::vector<std::string>{kExcelTableError});
  EXPECT_TRUE(reports.Desktop().Opened().empty());
  EXPECT_TRUE(site.messages.Messages().empty()) << "the command tells";
}

TEST_F(InsolationProtocol, TheCommandReportsOnlyASelectedDiagram) {
  SouthWindow site;
  TWorld& world = site.world();
  TMeanSolarDiagramm* d = AddDiagramm(world, MakeXYZ(30, -10, 1.5));
  AddToSelection(world, site.window, false, true);
  SendSolarDiagrammToExcel(world);
  EXPECT_TRUE(reports.Desktop().Opened().empty());
  AddToSelection(world, d, false, true);
  SendSolarDiagrammToExcel(world);
  ASSERT_EQ(reports.Desktop().Opened().size(), 1u);
  EXPECT_EQ(SavedBook(reports.Desktop().Opened().back()).Cell(0, 1, 2), d->Name);
}

// The sun-path table is for other programs to read: openpyxl finds a date and time in the first
// column of every tick's row, numbers in the others (none of them a text, however small the
// number), and Russian headers.
TEST_F(InsolationProtocol, TheSunPathTableHoldsEveryTickAsDatesAndNumbers) {
  OpenWorld site;
  InitSolarDiagramm(site.world);
  TSolarDiagramm& diagram = *site.world.SolarDiagramm;
  ASSERT_EQ(diagram.SolarDiagrammTicks.size(), 1441u);
  diagram.SendToExcel();
  ASSERT_EQ(reports.Desktop().Opened().size(), 1u);
  const std::vector<testsupport::OpenpyxlSheet> book =
      testsupport::ReadXlsxWithOpenpyxl(reports.Desktop().Opened().back());
  ASSERT_EQ(book.size(), 1u);
  const auto& cells = book[0].cells;
  const char* const captions[] = {"Дата и время",       "Часовой угол, °",    "Высота солнца, °",
                                  "Азимут солнца, °",   "Точка азимута X, м", "Точка азимута Y, м",
                                  "Точка азимута Z, м", "Точка на луче X, м", "Точка на луче Y, м",
                                  "Точка на луче Z, м"};
  for (int col = 1; col <= 10; ++col) {
    ASSERT_TRUE(cells.contains({1, col})) << col;
    EXPECT_EQ(cells.at({1, col}).type, "s");
    EXPECT_EQ(cells.at({1, col}).text, captions[col - 1]);
  }
  int rows = 0;
  for (const auto& [at, cell] : cells) {
    if (at.first == 1) continue;
    rows = std::max(rows, at.first - 1);
    if (at.second == 1) {
      EXPECT_EQ(cell.type, "d") << "row " << at.first;
      EXPECT_EQ(cell.format, "dd.mm.yyyy hh:mm");
    } else {
      EXPECT_EQ(cell.type, "n") << "row " << at.first << ", column " << at.second << ": " << cell.text;
    }
  }
  EXPECT_EQ(rows, 1441);
  // Minute 720 is row 722: noon, the sun due south.
  const TSolarDiagrammTick& noon = diagram.SolarDiagrammTicks[720];
  ASSERT_TRUE(cells.contains({722, 10}));
  EXPECT_NEAR(cells.at({722, 1}).number, noon.TheDateTime, 1e-9);
  EXPECT_EQ(cells.at({722, 1}).text.substr(11, 5), "12:00");
  EXPECT_NEAR(cells.at({722, 2}).number, 0, 1e-9);
  EXPECT_NEAR(cells.at({722, 3}).number, noon.Vang, 1e-9);
  EXPECT_NEAR(cells.at({722, 4}).number, 180, 1e-9);
  const TXYZ* points[] = {&noon.Pnt2D, &noon.Pnt3D};
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(cells.at({722, 5 + 3 * k}).number, points[k]->x, 1e-9);
    EXPECT_NEAR(cells.at({722, 6 + 3 * k}).number, points[k]->y, 1e-9);
    EXPECT_NEAR(cells.at({722, 7 + 3 * k}).number, points[k]->z, 1e-9);
  }
}

}  // namespace

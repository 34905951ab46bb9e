/*
 * Checks a title block made of 65 text zones and a table cell that can be split into parts. The
 * block is tested for its initial headings, for reading stamp files that are too short, too long
 * or partly bad, and for its place on the sheet, where UnderPoint selects a zone that the next
 * paint highlights. The cell test follows the parts as they are added, resized and removed.
 */
#include "views/drawings/GPHorizGostStamp.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/SheetTestFixtures.h"

namespace {

using drawing::TCanvasCall;

// Collects the texts in zone order, so that all zones can be compared with one expected list and a
// difference shows its index.
std::vector<std::string> ZoneTexts(const TGPHorizGostStamp& stamp) {
  std::vector<std::string> texts;
  for (const TStampZone& zone : stamp.Zones) texts.push_back(zone.Text->Text);
  return texts;
}

TEST(TitleBlock, ANewBlockShowsTheNineHeadingsAndWritesSixtyFiveZones) {
  auto plot = sheet_tests::PlanSheet();
  auto& stamp = MakeDrawingItem<TGPHorizGostStamp>(*plot, nullptr);
  // The zone texts are held in Zones and are not children of the block, so code that walks Childs
  // does not meet them.
  EXPECT_TRUE(stamp.Childs.empty());
  EXPECT_EQ(stamp.ZoneIndex, -1);
  // Starts as 65 empty strings, and only the nine headings are filled in. Their leading spaces are
  // part of the stored text and must match exactly.
  std::vector<std::string> expected(kStampZonesCount);
  expected[24] = "  Изм.";
  expected[25] = "Кол.уч.";
  expected[26] = " Лист";
  expected[27] = "№док.";
  expected[28] = "    Подп.";
  expected[29] = "  Дата";
  expected[58] = " Стадия";
  expected[59] = "  Лист";
  expected[60] = "   Листов";
  EXPECT_EQ(ZoneTexts(stamp), expected);
  EXPECT_DOUBLE_EQ(stamp.Zones[24].Text->TxtSize, 3.0);
  EXPECT_DOUBLE_EQ(stamp.Zones[30].Text->TxtSize, 3.5);
  EXPECT_TRUE(stamp.Zones[0].Text->isPlane);
  EXPECT_FALSE(stamp.Zones[0].Text->SizeInMeters);
  const auto json = nlohmann::json::parse(stamp.ToJSONString(false));
  ASSERT_TRUE(json.is_object());
  ASSERT_EQ(json.size(), 1u);
  ASSERT_TRUE(json.at("HorizStamp").is_array());
  EXPECT_EQ(json.at("HorizStamp").size(), 65u);
  for (const auto& element : json.at("HorizStamp")) EXPECT_TRUE(element.is_object());
}

// A stamp file of n zone texts "Т0", "Т1", ..., element bad replaced by a number.
std::string StampFile(int n, int bad = -1) {
  // The file is made by writing a real block and editing the result, so its elements have the form
  // the block itself produces. Surplus elements are cut from the end, and missing ones are filled
  // up with copies of the first.
  auto plot = sheet_tests::PlanSheet();
  auto& source = MakeDrawingItem<TGPHorizGostStamp>(*plot, nullptr);
  for (int k = 0; k < kStampZonesCount; ++k) source.Zones[static_cast<std::size_t>(k)].Text->Text = "Т" + std::to_string(k);
  auto json = nlohmann::json::parse(source.ToJSONString(false));
  auto& zones = json.at("HorizStamp");
  while (static_cast<int>(zones.size()) > n) zones.erase(zones.size() - 1);
  while (static_cast<int>(zones.size()) < n) zones.push_back(zones[0]);
  // A number in place of an object makes one element unreadable while the array keeps its length.
  // The index must be below n.
  if (bad >= 0) zones[static_cast<std::size_t>(bad)] = 7;
  return json.dump();
}

TEST(TitleBlock, StampFilesReplaceTheZonesTheyHold) {
  // One file shape: the number of elements, the index of the bad one or -1, and the first zone the
  // file does not reach. For 70 elements that is 65, since the five extra ones have no zone to go
  // to.
  struct TCase {
    int elements;
    int bad;
    int firstKept;
  };
  for (const TCase& c : {TCase{10, -1, 10}, TCase{70, -1, 65}, TCase{65, 3, 65}}) {
    auto plot = sheet_tests::PlanSheet();
    auto& stamp = MakeDrawingItem<TGPHorizGostStamp>(*plot, nullptr);
    stamp.FromJSONString(StampFile(c.elements, c.bad), false);
    for (int k = 0; k < kStampZonesCount; ++k) {
      const std::string& text = stamp.Zones[static_cast<std::size_t>(k)].Text->Text;
      // The bad element leaves its zone empty, and the zones after it are still read: one failure
      // does not end the reading.
      if (k == c.bad)
        EXPECT_EQ(text, "") << k;
      else if (k < c.firstKept)
        EXPECT_EQ(text, "Т" + std::to_string(k)) << c.elements << " " << k;
      else
        EXPECT_EQ(text, k == 24 ? "  Изм." : text) << k;
    }
    // A file of 10 elements fills zones 0 to 9. Zone 10 stays empty and zone 24 keeps its heading,
    // so a short file does not clear the rest.
    if (c.elements == 10) {
      EXPECT_EQ(stamp.Zones[24].Text->Text, "  Изм.");
      EXPECT_EQ(stamp.Zones[10].Text->Text, "");
    }
  }
}

TEST(TitleBlock, ATextWithoutTheStampArrayFailsAndChangesNothing) {
  auto plot = sheet_tests::PlanSheet();
  auto& stamp = MakeDrawingItem<TGPHorizGostStamp>(*plot, nullptr);
  // Four ways to fail: the key is absent, the value is not an object, the key holds no array, and
  // the text is not JSON. The heading is checked after each to show that nothing was overwritten.
  for (const char* text : {R"({"Stamp":[]})", "[1,2]", R"({"HorizStamp":5})", "не JSON"}) {
    EXPECT_THROW(stamp.FromJSONString(text, false), ESheetJsonError) << text;
    EXPECT_EQ(stamp.Zones[24].Text->Text, "  Изм.");
  }
}

TEST(TitleBlock, SitsInTheLowerRightCornerAndFindsItsZones) {
  auto plot = sheet_tests::PlanSheet();
  auto& stamp = MakeDrawingItem<TGPHorizGostStamp>(*plot, nullptr);
  auto canvas = sheet_tests::Paint(*plot);
  // Pixels per millimetre divided by pixels per plane unit: the factor that turns page millimetres
  // into plane units at the current scale.
  const double k = plot->CurDPmm / plot->SK;
  // The upper left corner of the block, 185 mm to the left of the sheet's right edge and 55 mm
  // above its lower edge. Zone offsets are measured from here, with y decreasing downwards.
  const TXYZ corner{plot->BBox2D[1].x - 185 * k, plot->BBox2D[0].y + 55 * k, 0};
  const TStampZone& zone62 = stamp.Zones[62];
  EXPECT_NEAR(zone62.LeftTop.x, corner.x + 150 * k, 1e-9);
  EXPECT_NEAR(zone62.RightBottom.x, corner.x + 165 * k, 1e-9);
  EXPECT_NEAR(zone62.LeftTop.y, corner.y - 30 * k, 1e-9);
  EXPECT_NEAR(zone62.RightBottom.y, corner.y - 40 * k, 1e-9);
  EXPECT_NEAR(stamp.Zones[64].RightBottom.x, plot->BBox2D[1].x, 1e-9);
  EXPECT_NEAR(stamp.Zones[64].RightBottom.y, plot->BBox2D[0].y, 1e-9);
  const auto backgrounds = canvas.CallsOf(TCanvasCall::FillRectangle);
  ASSERT_FALSE(backgrounds.empty());
  EXPECT_EQ(backgrounds.back().Brush.Fore, TGDIPPlot::ColorToColor(0xFFFFFF, 255));
  EXPECT_EQ(backgrounds.back().Rect.Width, 185 * plot->CurDPmm);
  // Zero line width: one-pixel lines.
  for (const auto& line : canvas.CallsOf(TCanvasCall::DrawLine)) EXPECT_FLOAT_EQ(line.Pen.Width, 1);
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawLine).size(), 22u);

  const TXYZ inside{(zone62.LeftTop.x + zone62.RightBottom.x) / 2, (zone62.LeftTop.y + zone62.RightBottom.y) / 2, 0};
  // UnderPoint does more than answer: it stores the zone found in ZoneIndex, and the next paint
  // adds one more filled rectangle for it. A miss sets the index back to -1, and the extra fill
  // disappears.
  EXPECT_TRUE(stamp.UnderPoint(inside));
  EXPECT_EQ(stamp.ZoneIndex, 62);
  auto lit = sheet_tests::Paint(*plot).CallsOf(TCanvasCall::FillRectangle);
  ASSERT_EQ(lit.size(), backgrounds.size() + 1);
  EXPECT_EQ(lit.back().Brush.Fore, TGDIPPlot::ColorToColor(0xFF0000, 100));
  // An edge shared with zone 63 belongs to 62; outside the block nothing.
  EXPECT_TRUE(stamp.UnderPoint(TXYZ{zone62.RightBottom.x, inside.y, 0}));
  EXPECT_EQ(stamp.ZoneIndex, 62);
  EXPECT_FALSE(stamp.UnderPoint(TXYZ{corner.x - 1, inside.y, 0}));
  EXPECT_EQ(stamp.ZoneIndex, -1);
  EXPECT_EQ(sheet_tests::Paint(*plot).CallsOf(TCanvasCall::FillRectangle).size(), backgrounds.size());
}

TEST(DrawingCell, SplitsIntoEqualPartsAndBackToEmpty) {
  auto plot = sheet_tests::PlanSheet();
  auto& cell = MakeDrawingItem<TGPDrawingCell>(*plot, nullptr);
  cell.isLine = true;
  cell.SizeInMeters = true;
  cell.CellWidth = 30;
  cell.CellHeight = 6;
  cell.LeftTopPos = {10, 40, 0};
  cell.LineColor = 0x00AA00;
  // The first call on an empty cell makes two parts, later calls add one each, and the parts share
  // the width equally: 30 / 2 = 15 with the second at 10 + 15 = 25, then 30 / 3 = 10 with the
  // third at 10 + 20 = 30.
  cell.AddCell();
  ASSERT_EQ(cell.Childs.size(), 2u);
  auto cellAt = [&cell](std::size_t k) -> TGPDrawingCell& { return dynamic_cast<TGPDrawingCell&>(*cell.Childs[k]); };
  EXPECT_DOUBLE_EQ(cellAt(0).CellWidth, 15);
  EXPECT_DOUBLE_EQ(cellAt(1).CellHeight, 6);
  EXPECT_DOUBLE_EQ(cellAt(1).LeftTopPos.x, 25);
  // Parts take the opposite direction to their parent, so a line splits into columns and a column
  // into lines, while the line colour is passed on.
  EXPECT_FALSE(cellAt(1).isLine);
  EXPECT_EQ(cellAt(1).LineColor, 0x00AA00);
  cell.AddCell();
  ASSERT_EQ(cell.Childs.size(), 3u);
  EXPECT_DOUBLE_EQ(cellAt(2).CellWidth, 10);
  EXPECT_DOUBLE_EQ(cellAt(2).LeftTopPos.x, 30);
  // A cell already split into cells takes no text, and the call leaves its children as they are.
  cell.AddText();
  EXPECT_EQ(cell.Childs.size(), 3u);

  // A column in millimetres steps down the plane by the page's scale.
  TGPDrawingCell& column = cellAt(0);
  column.SizeInMeters = false;
  column.CellHeight = 10;
  column.AddText();
  ASSERT_EQ(column.Childs.size(), 1u);
  // The text size is taken from the cell height, a third of it: 10 / 3.
  EXPECT_DOUBLE_EQ(dynamic_cast<TGPDrawingText&>(*column.Childs[0]).TxtSize, 10.0 / 3);
  column.AddCell();
  ASSERT_EQ(column.Childs.size(), 2u);
  const auto& lower = dynamic_cast<const TGPDrawingCell&>(*column.Childs[1]);
  EXPECT_TRUE(lower.isLine);
  EXPECT_DOUBLE_EQ(lower.CellHeight, 5);
  // Two parts of a 10 mm column are 5 mm high each. The lower one starts 5 mm below the top at y =
  // 40, converted to plane units because the size is in millimetres.
  EXPECT_NEAR(lower.LeftTopPos.y, 40 - 5 * plot->CurDPmm / plot->SK, 1e-9);

  column.Childs.pop_back();
  // With one of the two parts gone, arranging removes the remaining one as well, so the column
  // ends empty and not with a single part.
  column.ArrangeCells();
  EXPECT_TRUE(column.Childs.empty());
}

}  // namespace

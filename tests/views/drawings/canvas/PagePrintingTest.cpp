// The one way pages go to the printer: the printable area, the scale typed, the printer pages
// that cover a page and their order, and a document aborted on a failing page.
#include "views/drawings/canvas/PagePrinting.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "views/drawings/canvas/PrinterSink.h"

namespace {

using drawing::TPageTile;
using drawing::TPageTiles;

// Spaces around the number are ignored. Text that is no number, an empty text, zero and a negative
// number all give no value, so a caller has to handle a missing scale.
TEST(PagePrinting, TheScaleIsAPositiveNumberWithAPointOrAComma) {
  const struct {
    const char* text;
    std::optional<double> N;
  } cases[] = {{"500,5", 500.5}, {"1000", 1000}, {" 200 ", 200}, {"0.5", 0.5}, {"abc", std::nullopt},
               {"", std::nullopt}, {"0", std::nullopt}, {"-200", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(drawing::ReadPrintScale(c.text), c.N) << c.text;
}

// The division is rounded up: 4801 over 4800 takes 2 pages, while an exact 9600 takes 2 and not 3.
// A length of 0 still takes one page. A printable length of 0 could never cover anything and
// throws.
TEST(PagePrinting, WholePagesCoverALengthWithOneMoreForAPart) {
  const struct {
    int length, printable, pages;
  } cases[] = {{1, 4800, 1},     {4800, 4800, 1}, {4801, 4800, 2}, {5649, 4800, 2},
               {9600, 4800, 2}, {11822, 4800, 3}, {0, 100, 1}};
  for (const auto& c : cases) EXPECT_EQ(drawing::PagesToCover(c.length, c.printable), c.pages) << c.length;
  EXPECT_THROW(drawing::PagesToCover(10, 0), std::invalid_argument);
}

// Tiles run down a column before moving right, and the last column and row keep only what is left
// of the page. With 800 x 840 on 300 x 400 the widths are 300, 300, 200 and the heights 400, 400,
// 40. One pixel too few, 799 for 800, already costs a second column 1 pixel wide.
TEST(PagePrinting, TilesGoColumnByColumnAndAreCutAtThePagesEdges) {
  const struct {
    int pageW, pageH, printableW, printableH, columns, rows;
    std::vector<TGPRect> areas;
  } cases[] = {
      // The daylight picture of 800 x 840 on pages of several sizes.
      {800, 840, 400, 840, 2, 1, {{0, 0, 400, 840}, {400, 0, 400, 840}}},
      {800, 840, 800, 840, 1, 1, {{0, 0, 800, 840}}},
      {800, 840, 799, 840, 2, 1, {{0, 0, 799, 840}, {799, 0, 1, 840}}},
      {800, 840, 1000, 1000, 1, 1, {{0, 0, 800, 840}}},
      {800, 840, 300, 400, 3, 3,
       {{0, 0, 300, 400}, {0, 400, 300, 400}, {0, 800, 300, 40}, {300, 0, 300, 400}, {300, 400, 300, 400},
        {300, 800, 300, 40}, {600, 0, 200, 400}, {600, 400, 200, 400}, {600, 800, 200, 40}}},
      // A sheet one and a half printable areas wide and high.
      {1500, 2000, 1000, 1400, 2, 2, {{0, 0, 1000, 1400}, {0, 1400, 1000, 600}, {1000, 0, 500, 1400}, {1000, 1400, 500, 600}}},
  };
  for (const auto& c : cases) {
    const TPageTiles cover = drawing::TilesToCover(c.pageW, c.pageH, c.printableW, c.printableH);
    EXPECT_EQ(cover.Columns, c.columns) << c.printableW;
    EXPECT_EQ(cover.Rows, c.rows) << c.printableH;
    // The same four sizes go into both steps, since the areas are cut with the counts found from
    // them.
    const std::vector<TPageTile> tiles = cover.Tiles(c.pageW, c.pageH, c.printableW, c.printableH);
    ASSERT_EQ(tiles.size(), c.areas.size()) << c.printableW;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
      EXPECT_EQ(tiles[k].Area, c.areas[k]) << c.printableW << " tile " << k;
      // Going down first, tile k is in column k / rows and row k % rows: with 3 rows, tile 5 is in
      // column 1, row 2.
      EXPECT_EQ(tiles[k].Column, static_cast<int>(k) / c.rows);
      EXPECT_EQ(tiles[k].Row, static_cast<int>(k) % c.rows);
    }
  }
}

TEST(PagePrinting, EachTileIsPaintedOnAPageOfItsOwn) {
  drawing::RecordingPrinterSink printer(100, 50, 254);
  std::vector<TGPRect> painted;
  drawing::PrintPageTiles(printer, TPageTiles{2, 2}.Tiles(200, 100, 100, 50), [&](const TPageTile& tile) {
    painted.push_back(tile.Area);
    // Moves the tile's corner to the corner of the printer page, so the callback can draw in the
    // coordinates of the whole page.
    printer.PageCanvas().TranslateTransform(static_cast<float>(-tile.Area.X), static_cast<float>(-tile.Area.Y));
  });
  EXPECT_EQ(painted, (std::vector<TGPRect>{{0, 0, 100, 50}, {0, 50, 100, 50}, {100, 0, 100, 50}, {100, 50, 100, 50}}));
  // The first page comes with BeginDoc, so four tiles need only three NewPage calls.
  EXPECT_EQ(printer.Log(), (std::vector<std::string>{"BeginDoc", "NewPage", "NewPage", "NewPage", "EndDoc"}));
  ASSERT_EQ(printer.Pages().size(), 4u);
  // Page 2, counted from 0, is the top of the second column at (100, 0), so its first call shifts
  // by -100 and 0.
  EXPECT_FLOAT_EQ(printer.Pages()[2]->Calls()[0].A, -100);
  EXPECT_FLOAT_EQ(printer.Pages()[2]->Calls()[0].B, 0);
}

TEST(PagePrinting, AFailingPageAbortsTheDocumentAndIsPassedOn) {
  drawing::RecordingPrinterSink printer(100, 50, 254);
  // Pages count from 0, so the second of the three fails.
  printer.FailOnPage(1);
  EXPECT_THROW(drawing::PrintPageTiles(printer, TPageTiles{3, 1}.Tiles(300, 50, 100, 50),
                                       [&](const TPageTile&) { printer.PageCanvas(); }),
               std::runtime_error);
  // The third tile is never reached, and Abort stands in place of EndDoc.
  EXPECT_EQ(printer.Log(), (std::vector<std::string>{"BeginDoc", "NewPage", "Abort"}));
}

TEST(PagePrinting, ThePrintableAreaIsReadableOnlyWhenWhole) {
  const drawing::TPrintableArea area = drawing::PrintableAreaOf(drawing::RecordingPrinterSink(4800, 6600, 600));
  EXPECT_EQ(area.Width, 4800);
  EXPECT_EQ(area.Height, 6600);
  EXPECT_EQ(area.Dpi, 600);
  // Pixels become millimetres through the resolution: 4800 × 25.4 / 600 = 203.2.
  EXPECT_DOUBLE_EQ(area.WidthMM, 4800 * 25.4 / 600);
  EXPECT_TRUE(area.Readable());
  EXPECT_FALSE(drawing::PrintableAreaOf(drawing::RecordingPrinterSink(0, 0, 0)).Readable());
  // Good pixel sizes are not enough: without a resolution they cannot be turned into millimetres.
  EXPECT_FALSE(drawing::PrintableAreaOf(drawing::RecordingPrinterSink(4800, 6600, 0)).Readable());
}

}  // namespace

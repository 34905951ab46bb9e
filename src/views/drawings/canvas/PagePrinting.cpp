/*
 * Turns a page's size and a printer's printable area into a grid of tiles and sends the tiles out
 * as one document. TilesToCover counts columns and rows, Tiles gives each place its rectangle, and
 * PrintPageTiles hands the rectangles to a paint callback. Tiles must get the same sizes the
 * counts came from, or the rectangles no longer cover the page.
 */
#include "views/drawings/canvas/PagePrinting.h"

#include <algorithm>
#include <stdexcept>

#include "platform/NumberFormat.h"
#include "views/drawings/canvas/PrinterSink.h"

namespace drawing {

TPrintableArea PrintableAreaOf(const IPrinterSink& printer) {
  return {printer.PrintableWidth(), printer.PrintableHeight(), printer.PrintableWidthMM(), printer.PrintableHeightMM(),
          printer.Resolution()};
}

std::optional<double> ReadPrintScale(const std::string& text) {
  std::string swapped = text;
  std::replace(swapped.begin(), swapped.end(), ',', '.');
  double N = 0;
  if (!TryStrToFloat(text, N) && !TryStrToFloat(swapped, N)) return std::nullopt;
  // The negated test also refuses NaN, which compares false with everything.
  if (!(N > 0)) return std::nullopt;
  return N;
}

int PagesToCover(int length, int printable) {
  if (printable <= 0) throw std::invalid_argument("печатная область принтера пуста");
  // Rounds up in integers: 2500 over 1000 is 3499 / 1000 = 3, while 2000 gives exactly 2.
  return std::max(1, (length + printable - 1) / printable);
}

std::vector<TPageTile> TPageTiles::Tiles(int pageWidth, int pageHeight, int printableWidth,
                                         int printableHeight) const {
  // What is left after k whole tiles: for a page of 2500 and tiles of 1000, column 2 is 500 wide.
  const auto cut = [](int k, int tile, int page) { return std::min(tile, page - k * tile); };
  std::vector<TPageTile> tiles;
  tiles.reserve(static_cast<std::size_t>(std::max(Pages(), 0)));
  for (int column = 0; column < Columns; ++column)
    for (int row = 0; row < Rows; ++row)
      tiles.push_back({column, row,
                       TGPRect{column * printableWidth, row * printableHeight, cut(column, printableWidth, pageWidth),
                               cut(row, printableHeight, pageHeight)}});
  return tiles;
}

TPageTiles TilesToCover(int pageWidth, int pageHeight, int printableWidth, int printableHeight) {
  return {PagesToCover(pageWidth, printableWidth), PagesToCover(pageHeight, printableHeight)};
}

void PrintPageTiles(IPrinterSink& printer, const std::vector<TPageTile>& tiles,
                    const std::function<void(const TPageTile&)>& paint) {
  printer.BeginDoc();
  try {
    bool first = true;
    for (const TPageTile& tile : tiles) {
      // BeginDoc has already opened the first page.
      if (!first) printer.NewPage();
      first = false;
      paint(tile);
    }
    printer.EndDoc();
  } catch (...) {
    printer.Abort();
    throw;
  }
}

}  // namespace drawing

#pragma once
// How every window's page goes to the printer. The printer's printable area is read once; the
// person's scale 1:N is read from its text; a page larger than the printable area is cut into
// printer pages that cover it, column by column and each column from the top down, and every
// printer page shows the part of the page under it. A page that fails aborts the document, so
// that no half printout is left behind.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "views/drawings/canvas/Canvas.h"

namespace drawing {

class IPrinterSink;

inline constexpr const char* kPrinterUnreadable = "Не удалось получить настройки от принтера!";
inline constexpr const char* kBadPrintScale = "Вы неправильно ввели масштаб - нужны цифры!";
inline constexpr const char* kPrintFailed = "Ошибка печати!";

// The printable area of a printer: pixels, millimetres and pixels per inch.
struct TPrintableArea {
  int Width = 0;
  int Height = 0;
  double WidthMM = 0;
  double HeightMM = 0;
  int Dpi = 0;
  // Everything a page's size and scale are worked out from is known.
  bool Readable() const { return Width > 0 && Height > 0 && Dpi > 0 && WidthMM > 0 && HeightMM > 0; }
};

TPrintableArea PrintableAreaOf(const IPrinterSink& printer);

// The denominator N of a scale 1:N as typed, "." or "," as the decimal separator; none unless it
// is a positive number.
std::optional<double> ReadPrintScale(const std::string& text);

// The printer pages that cover a length: whole pages, one more for a part, at least one.
int PagesToCover(int length, int printable);

// One printer page of a page: its place in the columns and rows, and the part of the page it
// shows in page pixels (cut at the page's right and bottom edges).
struct TPageTile {
  int Column = 0;
  int Row = 0;
  TGPRect Area;
};

// The printer pages of a page: Columns × Rows printable areas.
struct TPageTiles {
  int Columns = 1;
  int Rows = 1;
  int Pages() const { return Columns * Rows; }
  // Column by column, each column from the top down.
  std::vector<TPageTile> Tiles(int pageWidth, int pageHeight, int printableWidth, int printableHeight) const;
};

// The fewest printer pages that cover a page.
TPageTiles TilesToCover(int pageWidth, int pageHeight, int printableWidth, int printableHeight);

// Prints one document of the tiles in order: each tile on a page of its own, painted by paint on
// the printer's current page. A failure aborts the document started and is passed on.
void PrintPageTiles(IPrinterSink& printer, const std::vector<TPageTile>& tiles,
                    const std::function<void(const TPageTile&)>& paint);

}  // namespace drawing

/*
 * Exports a sheet to an image file, prints it, and saves and restores its styles as JSON text. The
 * functions keep no state and work on the sheet they are given. File operations run inside OrTell
 * or ReadOrTell, which turn an exception into a message and a false result. Export and printing
 * set the page width for their own resolution and put the screen width back afterwards, so callers
 * must pass the current screen width and dpi.
 */
#include "views/drawings/editor/SheetFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/drawings/DrawingSector.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/drawings/canvas/PagePrinting.h"

namespace editor {

namespace {

// Narrowing steps at most while fitting a page on one sheet of paper; each takes the width down
// by the height's excess, which the fixed margins leave slightly short.
constexpr int kFitSteps = 20;

// Reads the whole file; none when it cannot be read.
std::optional<std::string> ReadText(const std::string& fileName) {
  // Binary mode keeps the bytes as they are; Lines removes the carriage returns later.
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // Only a real read error counts as failure: an empty file gives an empty string, not none.
  if (in.bad()) return std::nullopt;
  return text.str();
}

// Empty lines are kept, but a final line break adds none: "a\n\nb\n" gives three lines.
// OpenPlaneTemplate relies on this when it counts them.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Runs a file operation; a failure shows the message and gives false.
template <class Operation>
bool OrTell(const char* message, Operation operation) {
  try {
    // A false result passes through without a second message, because the operation has then
    // already shown its own.
    return operation();
  } catch (const std::exception&) {
    platform::ShowMessage(message);
    return false;
  }
}

// Runs the reading of a file; a failure shows the message with the file's name and the reason, and
// gives false.
template <class Operation>
bool ReadOrTell(const char* message, const std::string& fileName, Operation operation) {
  try {
    return operation();
  } catch (const std::exception& error) {
    platform::ShowMessage(std::string(message) + "\n\r" + fileName + "\n\r" + error.what());
    return false;
  }
}

// The whole file; throws when it cannot be read.
std::string ReadTextOrThrow(const std::string& fileName) {
  std::optional<std::string> text = ReadText(fileName);
  // This text ends up as the reason in the message of ReadOrTell.
  if (!text) throw std::runtime_error("файл не удаётся прочитать");
  return std::move(*text);
}

bool WriteOrTell(const std::string& fileName, const std::string& text, const char* message) {
  std::string error;
  if (platform::WriteFileAtomically(fileName, text, &error)) return true;
  platform::ShowMessage(message);
  return false;
}

// Looks at top-level items only and gives null when there is none of the kind.
template <class T>
T* FirstOf(TGDIPPlot& sheet) {
  for (auto& item : sheet.Items)
    if (auto* found = dynamic_cast<T*>(item.get())) return found;
  return nullptr;
}

// One saved style goes to every top-level item of the kind. An empty string means that the sheet
// saved had no such item, and leaves these as they are.
template <class T>
void ApplyToEach(TGDIPPlot& sheet, const std::string& json) {
  if (json.empty()) return;
  for (auto& item : sheet.Items)
    if (auto* found = dynamic_cast<T*>(item.get())) found->FromJSONString(json);
}

// Writes the JSON of the selected item of kind T.
template <class T>
bool SaveSelected(TGDIPPlot& sheet, const std::string& fileName) {
  auto* item = dynamic_cast<T*>(sheet.SelectedItem);
  // A selected item of another kind, or none, gives false without any message.
  if (item == nullptr) return false;
  return OrTell(kFileNotSaved, [&] { return WriteOrTell(fileName, item->ToJSONString(), kFileNotSaved); });
}

template <class T>
bool OpenSelected(TGDIPPlot& sheet, const std::string& fileName) {
  auto* item = dynamic_cast<T*>(sheet.SelectedItem);
  if (item == nullptr) return false;
  return ReadOrTell(kFileNotLoaded, fileName, [&] {
    // The file is read in full before the item is called, so an unreadable file leaves it
    // unchanged.
    item->FromJSONString(ReadTextOrThrow(fileName));
    return true;
  });
}

// The whole page as large as one printable area holds it, its proportions and the map's bounds
// kept: what the paper has more in one direction stays white.
void FitOnOnePage(TGDIPPlot& sheet, int printableWidth, int printableHeight, int dpi) {
  int width = printableWidth;
  sheet.SetPageWidth(width, dpi);
  for (int step = 0; step < kFitSteps && sheet.AllImageRect.Height > printableHeight; ++step) {
    const double shrink = static_cast<double>(printableHeight) / sheet.AllImageRect.Height;
    // With 1000 pixels of paper height and a page 2000 wide and 1600 high the factor is 0.625 and
    // the width becomes 1250. Taking at least one pixel off guarantees that every step narrows the
    // page.
    width = std::min(width - 1, static_cast<int>(width * shrink));
    // The exception is caught in PrintSheet, which reports that printing failed.
    if (width <= 0) throw std::runtime_error("the page does not fit on the paper");
    sheet.SetPageWidth(width, dpi);
  }
}

}  // namespace

namespace {

// The extensions whose format the sheet writes (DrawToFile), in lower case.
constexpr std::string_view kWrittenExtensions[] = {".bmp", ".gif",  ".png", ".tiff", ".tif",
                                                   ".jpg", ".jpeg", ".svg", ".pdf"};

}  // namespace

// The index counts from 1, so 1 is .bmp and 7 is .pdf; anything outside falls back to .png.
std::string ExportExtension(int filterIndex) {
  static const char* const extensions[] = {".bmp", ".gif", ".png", ".tiff", ".jpg", ".svg", ".pdf"};
  if (filterIndex < 1 || filterIndex > 7) return ".png";
  return extensions[filterIndex - 1];
}

// Keeps a known extension in any letter case and otherwise appends the filter's: with filter 3
// "Plan.PNG" stays, while "plan.v2" becomes "plan.v2.png".
std::string ExportFileName(const std::string& typed, int filterIndex) {
  const std::size_t slash = typed.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = typed.find_last_of('.');
  // The dot must lie inside the name: one in a folder, as in "v1.2/plan", or one that starts the
  // name does not begin an extension.
  if (dot != std::string::npos && dot > nameStart) {
    std::string extension = typed.substr(dot);
    // The unsigned char parameter matters, since tolower is undefined for negative values, which
    // bytes of non-Latin letters may have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(std::begin(kWrittenExtensions), std::end(kWrittenExtensions), extension) !=
        std::end(kWrittenExtensions))
      return typed;
  }
  return typed + ExportExtension(filterIndex);
}

bool ExportSheet(TGDIPPlot& sheet, const std::string& fileName, const std::string& widthText, int dpi,
                 int screenWidth, int screenDpi) {
  int W = 0;
  // Text that is not a number, zero and negative widths are refused before the sheet is changed.
  if (!TryStrToInt(widthText, W) || W <= 0) {
    platform::ShowMessage(kBadNumber);
    return false;
  }
  sheet.SetPageWidth(W, dpi);
  const TDrawStatus status = sheet.DrawToFile(fileName);
  // Restored before the status is examined, so a refused or failed export also returns to the
  // screen width.
  sheet.SetPageWidth(screenWidth, screenDpi);
  if (status == TDrawStatus::dsDone) return true;
  if (status == TDrawStatus::dsPageTooLarge) platform::ShowMessage(kImageTooLarge);
  if (status == TDrawStatus::dsFailed) platform::ShowMessage(kFileNotSaved);
  return false;
}

bool SaveViewTemplate(TGDIPPlot& sheet, const std::string& fileName) {
  return OrTell(kTemplateNotSaved,
                [&] { return WriteOrTell(fileName, sheet.MakeTemplateJSONString() + "\n", kTemplateNotSaved); });
}

bool OpenViewTemplate(TGDIPPlot& sheet, const std::string& fileName) {
  return ReadOrTell(kTemplateNotLoaded, fileName, [&] {
    std::string joined;
    // Joins the lines with plain line feeds, so files with either kind of line ending give the
    // same text; the line break added on saving disappears here.
    for (const std::string& line : Lines(ReadTextOrThrow(fileName))) joined += (joined.empty() ? "" : "\n") + line;
    sheet.SetTemplateJSONString(joined);
    return true;
  });
}

bool SavePlaneTemplate(TGDIPPlot& sheet, const std::string& fileName) {
  return OrTell(kTemplateNotSaved, [&] {
    // Always three lines, an empty one for a kind the sheet has not, so the file opens again.
    std::string text;
    // Each item's JSON must stay on a single line, because the reader splits the file by lines and
    // expects exactly three.
    const auto line = [&text](const auto* sector) {
      text += (sector != nullptr ? sector->ToJSONString() : std::string()) + "\n";
    };
    line(FirstOf<TMainDrawingSector>(sheet));
    line(FirstOf<TBodyDrawingSector>(sheet));
    line(FirstOf<TSpaceDrawingSector>(sheet));
    return WriteOrTell(fileName, text, kTemplateNotSaved);
  });
}

bool OpenPlaneTemplate(TGDIPPlot& sheet, const std::string& fileName) {
  return ReadOrTell(kTemplateNotLoaded, fileName, [&] {
    const std::vector<std::string> lines = Lines(ReadTextOrThrow(fileName));
    // Checked before anything is applied, so a file of the wrong shape leaves every sector as it
    // was.
    if (lines.size() != 3) {
      platform::ShowMessage(kBadTemplateFormat);
      return false;
    }
    // The order main, body, space must match the order in SavePlaneTemplate, as the lines carry no
    // other mark of their kind.
    ApplyToEach<TMainDrawingSector>(sheet, lines[0]);
    ApplyToEach<TBodyDrawingSector>(sheet, lines[1]);
    ApplyToEach<TSpaceDrawingSector>(sheet, lines[2]);
    return true;
  });
}

// Works on the selected item, unlike the plane template, which takes the first sector of each kind
// by itself.
bool SaveMainSector(TGDIPPlot& sheet, const std::string& fileName) {
  return SaveSelected<TMainDrawingSector>(sheet, fileName);
}

bool OpenMainSector(TGDIPPlot& sheet, const std::string& fileName) {
  return OpenSelected<TMainDrawingSector>(sheet, fileName);
}

bool SaveStamp(TGDIPPlot& sheet, const std::string& fileName) {
  return SaveSelected<TGPHorizGostStamp>(sheet, fileName);
}

bool OpenStamp(TGDIPPlot& sheet, const std::string& fileName) {
  return OpenSelected<TGPHorizGostStamp>(sheet, fileName);
}

// Margins and map are sized separately. At 600 dpi a margin millimetre is cut to 23 pixels, so
// margins of 20 and 5 take 575. A plane 50 metres wide at scale 500 is 100 mm; with 4800 pixels
// over 203.2 mm that makes 2362, and the page is 2937 wide. Neither N nor the printable width may
// be zero.
int MetricPrintWidth(int leftMM, int rightMM, int dpi, int printableWidth, double printableWidthMM,
                     double planeWidth, double N) {
  const int pixelsPerMM = static_cast<int>(dpi / 25.4);
  return (leftMM + rightMM) * pixelsPerMM +
         static_cast<int>(printableWidth / printableWidthMM * (planeWidth * 1000 / N));
}

bool PrintSheet(TGDIPPlot& sheet, drawing::IPrinterSink& printer, const TPrintSteps& steps, int screenWidth,
                int screenDpi) {
  const drawing::TPrintableArea area = drawing::PrintableAreaOf(printer);
  // Checked before the sheet is touched, since every width below is computed from the printer's
  // area.
  if (!area.Readable()) {
    platform::ShowMessage(drawing::kPrinterUnreadable);
    return false;
  }
  const int dpi = area.Dpi;
  const int horzRes = area.Width;
  const int vertRes = area.Height;
  sheet.UnsetViewPort();
  bool printed = false;
  try {
    switch (steps.scaling) {
      case TPrintScaling::FitOnePage:
        FitOnOnePage(sheet, horzRes, vertRes, dpi);
        break;
      case TPrintScaling::MetricScale: {
        const std::optional<double> N = drawing::ReadPrintScale(steps.scaleText);
        if (!N) {
          platform::ShowMessage(drawing::kBadPrintScale);
          // The page width has not been changed yet at this point, so there is nothing to restore.
          return false;
        }
        const double planeWidth = std::fabs(sheet.BBox2D[1].x - sheet.BBox2D[0].x);
        sheet.SetPageWidth(MetricPrintWidth(sheet.BordersMM.Left, sheet.BordersMM.Right, dpi, horzRes, area.WidthMM,
                                            planeWidth, *N),
                           dpi);
        break;
      }
      case TPrintScaling::CurrentScale:
        // Keeps the number of pixels and changes only the resolution: 1200 pixels at 600 dpi take
        // two inches of paper.
        sheet.SetPageWidth(sheet.AllImageRect.Width, dpi);
        break;
    }
    // Counted once the width is final. The preview gets these numbers, and if it declines, nothing
    // is printed and the result is false without a message.
    const drawing::TPageTiles cover = drawing::TilesToCover(sheet.AllImageRect.Width, sheet.AllImageRect.Height, horzRes, vertRes);
    // The map's bounds stay as they are: the last pages are left white where the page ends.
    if (steps.preview(cover.Columns, cover.Rows)) {
      // Thrown so that a printer failure and a page that cannot be fitted share one message below.
      if (sheet.DrawToPrinter5(printer) != TDrawStatus::dsDone) throw std::runtime_error("the printer failed");
      printed = true;
    }
  } catch (const std::exception&) {
    platform::ShowMessage(drawing::kPrintFailed);
    printed = false;
  }
  // Stands after the try block, so it runs alike after printing, a declined preview and a failure.
  sheet.SetPageWidth(screenWidth, screenDpi);
  return printed;
}

}  // namespace editor

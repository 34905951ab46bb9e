#include "views/drawings/editor/SheetFiles.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/drawings/DrawingSector.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/drawings/canvas/PagePrinting.h"

namespace editor {

namespace {

// A corner of the plane box that moved this far is worth restoring.
constexpr double kBoxMovedFrom = 0.1;

// Reads the whole file; none when it cannot be read.
std::optional<std::string> ReadText(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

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
  if (!text) throw std::runtime_error("файл не удаётся прочитать");
  return std::move(*text);
}

bool WriteOrTell(const std::string& fileName, const std::string& text, const char* message) {
  std::string error;
  if (platform::WriteFileAtomically(fileName, text, &error)) return true;
  platform::ShowMessage(message);
  return false;
}

template <class T>
T* FirstOf(TGDIPPlot& sheet) {
  for (auto& item : sheet.Items)
    if (auto* found = dynamic_cast<T*>(item.get())) return found;
  return nullptr;
}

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
  if (item == nullptr) return false;
  return OrTell(kFileNotSaved, [&] { return WriteOrTell(fileName, item->ToJSONString(), kFileNotSaved); });
}

template <class T>
bool OpenSelected(TGDIPPlot& sheet, const std::string& fileName) {
  auto* item = dynamic_cast<T*>(sheet.SelectedItem);
  if (item == nullptr) return false;
  return ReadOrTell(kFileNotLoaded, fileName, [&] {
    item->FromJSONString(ReadTextOrThrow(fileName));
    return true;
  });
}

bool CornerMoved(const TXYZ& before, const TXYZ& now) {
  return std::fabs(before.x - now.x) >= kBoxMovedFrom || std::fabs(before.y - now.y) >= kBoxMovedFrom;
}

}  // namespace

std::string ExportExtension(int filterIndex) {
  static const char* const extensions[] = {".bmp", ".gif", ".png", ".tiff", ".jpg", ".svg", ".pdf"};
  if (filterIndex < 1 || filterIndex > 7) return ".png";
  return extensions[filterIndex - 1];
}

std::string ExportFileName(const std::string& typed, int filterIndex) {
  const std::size_t nameStart = typed.find_last_of("/\\") == std::string::npos ? 0 : typed.find_last_of("/\\") + 1;
  const std::size_t dot = typed.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && dot > nameStart;
  return (hasExtension ? typed.substr(0, dot) : typed) + ExportExtension(filterIndex);
}

bool ExportSheet(TGDIPPlot& sheet, const std::string& fileName, const std::string& widthText, int dpi,
                 int screenWidth, int screenDpi) {
  int W = 0;
  if (!TryStrToInt(widthText, W) || W <= 0) {
    platform::ShowMessage(kBadNumber);
    return false;
  }
  sheet.SetPageWidth(W, dpi);
  const TDrawStatus status = sheet.DrawToFile(fileName);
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
    for (const std::string& line : Lines(ReadTextOrThrow(fileName))) joined += (joined.empty() ? "" : "\n") + line;
    sheet.SetTemplateJSONString(joined);
    return true;
  });
}

bool SavePlaneTemplate(TGDIPPlot& sheet, const std::string& fileName) {
  return OrTell(kTemplateNotSaved, [&] {
    // Always three lines, an empty one for a kind the sheet has not, so the file opens again.
    std::string text;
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
    if (lines.size() != 3) {
      platform::ShowMessage(kBadTemplateFormat);
      return false;
    }
    ApplyToEach<TMainDrawingSector>(sheet, lines[0]);
    ApplyToEach<TBodyDrawingSector>(sheet, lines[1]);
    ApplyToEach<TSpaceDrawingSector>(sheet, lines[2]);
    return true;
  });
}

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

int MetricPrintWidth(int leftMM, int rightMM, int dpi, int printableWidth, double printableWidthMM,
                     double planeWidth, double N) {
  const int pixelsPerMM = static_cast<int>(dpi / 25.4);
  return (leftMM + rightMM) * pixelsPerMM +
         static_cast<int>(printableWidth / printableWidthMM * (planeWidth * 1000 / N));
}

bool PrintSheet(TGDIPPlot& sheet, drawing::IPrinterSink& printer, const TPrintSteps& steps, int screenWidth,
                int screenDpi) {
  const drawing::TPrintableArea area = drawing::PrintableAreaOf(printer);
  if (!area.Readable()) {
    platform::ShowMessage(drawing::kPrinterUnreadable);
    return false;
  }
  const int dpi = area.Dpi;
  const int horzRes = area.Width;
  const int vertRes = area.Height;
  sheet.UnsetViewPort();
  const std::array<TXYZ, 2> box = sheet.BBox2D;
  bool printed = false;
  try {
    switch (steps.scaling) {
      case TPrintScaling::FitOnePage:
        sheet.SetPageWH(horzRes, vertRes, dpi, true);
        break;
      case TPrintScaling::MetricScale: {
        const std::optional<double> N = drawing::ReadPrintScale(steps.scaleText);
        if (!N) {
          platform::ShowMessage(drawing::kBadPrintScale);
          return false;
        }
        const double planeWidth = std::fabs(sheet.BBox2D[1].x - sheet.BBox2D[0].x);
        sheet.SetPageWidth(MetricPrintWidth(sheet.BordersMM.Left, sheet.BordersMM.Right, dpi, horzRes, area.WidthMM,
                                            planeWidth, *N),
                           dpi);
        break;
      }
      case TPrintScaling::CurrentScale:
        sheet.SetPageWidth(sheet.AllImageRect.Width, dpi);
        break;
    }
    const drawing::TPageTiles cover = drawing::TilesToCover(sheet.AllImageRect.Width, sheet.AllImageRect.Height, horzRes, vertRes);
    const int nx = cover.Columns;
    const int ny = cover.Rows;
    if (steps.scaling != TPrintScaling::FitOnePage) sheet.SetPageWH(horzRes * nx, vertRes * ny, dpi, false);
    if (steps.preview(nx, ny)) {
      if (sheet.DrawToPrinter5(printer) != TDrawStatus::dsDone) throw std::runtime_error("the printer failed");
      printed = true;
    }
    if ((CornerMoved(box[0], sheet.BBox2D[0]) || CornerMoved(box[1], sheet.BBox2D[1])) &&
        platform::AskYes(kRestoreBoxQuestion))
      sheet.BBox2D = box;
  } catch (const std::exception&) {
    platform::ShowMessage(drawing::kPrintFailed);
    printed = false;
  }
  sheet.SetPageWidth(screenWidth, screenDpi);
  return printed;
}

}  // namespace editor

#pragma once
// The editor's files and printing without the window: view, plane, sector and title-block
// templates, the image export's file name and sizing, and printing at a chosen scale over whole
// printer pages. Every failure is shown with its message and reported by the result.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "views/drawings/editor/PlotPrintDlg.h"

class TGDIPPlot;

namespace drawing {
class IPrinterSink;
}

namespace editor {

inline constexpr const char* kTemplateNotSaved = "Не удалось сохранить шаблон!";
inline constexpr const char* kTemplateNotLoaded = "Не удалось загрузить шаблон!";
inline constexpr const char* kBadTemplateFormat = "Неверный формат файла шаблона!";
inline constexpr const char* kFileNotSaved = "Не удалось сохранить файл!";
inline constexpr const char* kFileNotLoaded = "Не удалось загрузить файл!";
inline constexpr const char* kImageTooLarge = "Размер изображения слишком велик! Операция отменена!";
inline constexpr const char* kBadNumber = "Неправильно введено число!";

// The image export's filter and the extension of each entry, counted from 1.
inline constexpr const char* kExportFilter =
    "BMP|*.bmp|GIF|*.gif|PNG|*.png|TIFF|*.tiff|JPEG|*.jpg|SVG|*.svg|PDF|*.pdf";
std::string ExportExtension(int filterIndex);
// The typed name as it is when its extension (of the last path part, in any letter case) names a
// format the sheet writes; otherwise with the entry's extension appended.
std::string ExportFileName(const std::string& typed, int filterIndex);

// Draws the sheet into the file at a whole width of widthText pixels (an integer) and dpi, then
// puts the page back to screenWidth at screenDpi. False with the message shown on a failure.
bool ExportSheet(TGDIPPlot& sheet, const std::string& fileName, const std::string& widthText, int dpi,
                 int screenWidth, int screenDpi);

// The view template: one line of the sheet's template JSON.
bool SaveViewTemplate(TGDIPPlot& sheet, const std::string& fileName);
bool OpenViewTemplate(TGDIPPlot& sheet, const std::string& fileName);

// The daylight plane template: three lines, the first main, building and sky sector (an empty
// line for a kind the sheet has not). Opening needs three lines and applies the non-empty ones
// to every sector of the kind.
bool SavePlaneTemplate(TGDIPPlot& sheet, const std::string& fileName);
bool OpenPlaneTemplate(TGDIPPlot& sheet, const std::string& fileName);

// The selected main sector's, respectively title block's, JSON; nothing (false, no message)
// when the selected item is not of that kind.
bool SaveMainSector(TGDIPPlot& sheet, const std::string& fileName);
bool OpenMainSector(TGDIPPlot& sheet, const std::string& fileName);
bool SaveStamp(TGDIPPlot& sheet, const std::string& fileName);
bool OpenStamp(TGDIPPlot& sheet, const std::string& fileName);

// The whole page width in printer pixels for the scale 1:N: the side margins at the printer's
// whole pixels per millimetre, and the plane width at the printable pixels per millimetre.
int MetricPrintWidth(int leftMM, int rightMM, int dpi, int printableWidth, double printableWidthMM,
                     double planeWidth, double N);

// What the printing asks of the person after the settings.
struct TPrintSteps {
  TPrintScaling scaling = TPrintScaling::FitOnePage;
  std::string scaleText;
  // Shows the preview of nx × ny pages; true to print.
  std::function<bool(int nx, int ny)> preview;
};

// Prints the sheet on the printer as the steps choose: fitted on one sheet of paper, or at a scale
// over as many sheets as its page needs; the map's bounds never change. The page width comes back
// to screenWidth at screenDpi. False when nothing was printed (the reason shown).
bool PrintSheet(TGDIPPlot& sheet, drawing::IPrinterSink& printer, const TPrintSteps& steps, int screenWidth,
                int screenDpi);

}  // namespace editor

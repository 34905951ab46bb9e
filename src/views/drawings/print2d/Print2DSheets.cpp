/*
 * Fills the property sheet of a print page: the page's own settings when no object is given,
 * otherwise the rows of one legend, scale, frame or text. AddPrint2DObjToProxy hands the engine a
 * builder that creates the rows and a callback that repeats the whole call, so a rebuild reads the
 * current state again. TPrint2DRows ties the number and yes/no rows to fields of the page or item
 * and has the host redraw after a change. The engine, host and shown object are captured by
 * reference or pointer, so they must outlive the sheet.
 */
#include "views/drawings/print2d/Print2DSheets.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "noise/model/OktavCaptions.h"
#include "platform/ShellServices.h"
#include "views/drawings/print2d/Print2DItems.h"
#include "views/drawings/print2d/Print2DPlot.h"
#include "views/kit/ProxyProperties.h"

namespace print2d {

const std::vector<std::string>& MicValueList() {
  // Built on the first call and shared by later ones. The number in a text equals its position in
  // the list as long as OktavCaptions has nine entries, because the offsets 9 and 10 are fixed:
  // the night maximum gets 11 + 10 = 21.
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    const auto period = [&out](const char* suffix, const char* period, int first) {
      for (std::size_t k = 0; k < OktavCaptions.size(); ++k)
        out.push_back(std::string(OktavCaptions[k]) + suffix + std::to_string(first + static_cast<int>(k)));
      out.push_back(std::string("Эквивалентный (") + period + ")=" + std::to_string(first + 9));
      out.push_back(std::string("Максимальный (") + period + ")=" + std::to_string(first + 10));
    };
    period(" (день)=", "день", 0);
    period(" (ночь)=", "ночь", 11);
    return out;
  }();
  return list;
}

namespace {

// The rows of a print layout sheet: every bound row redraws the page.
class TPrint2DRows {
 public:
  TPrint2DRows(TProxyProperties& engine, IPrint2DHost& host) : engine_(engine), host_(host) {}

  template <class T>
  std::shared_ptr<TProxyItem> Bound(TPPKind kind, TPPType type, const char* caption, T& value) {
    auto row = engine_.AddRow(nullptr, kind, type, caption);
    row->Bind(value);
    // The callback copies the host pointer instead of capturing this, because the TPrint2DRows
    // object is a local of the sheet builder and is gone by the time a row is edited.
    IPrint2DHost* host = &host_;
    row->OnAfterChangeProc = [host] { host->DrawAll(); };
    return row;
  }
  std::shared_ptr<TProxyItem> Real(const char* caption, double& value) {
    return Bound(ppkFloat, pptFloat, caption, value);
  }
  std::shared_ptr<TProxyItem> Int(const char* caption, int& value) { return Bound(ppkInteger, pptInteger, caption, value); }
  std::shared_ptr<TProxyItem> Bool(const char* caption, bool& value) {
    return Bound(ppkBoolean, pptBoolean, caption, value);
  }
  // A read-only row showing a text, whose ellipsis runs the dialog.
  std::shared_ptr<TProxyItem> Dialog(const char* caption, std::string text, std::function<void()> dialog) {
    // Nothing is bound here: the row holds a text taken while the sheet is built, and its button
    // only runs the dialog.
    auto row = engine_.AddRow(nullptr, ppkDialog, pptString, caption);
    row->Value = std::move(text);
    row->ReadOnly = true;
    row->BtnProc = std::move(dialog);
    return row;
  }

  TProxyProperties& engine_;
  IPrint2DHost& host_;
};

// The scheme's name, or an empty text for a position outside the program's schemes.
std::string ShemeName(int index) {
  const auto& schemes = platform::Shell().ColorShemas();
  // A negative index has to be turned away before the cast to size_t, which would turn it into a
  // huge position.
  if (index < 0 || index >= static_cast<int>(schemes.size())) return "";
  return schemes[static_cast<std::size_t>(index)].ColorShemeName;
}

void AddPageSettingsRows(TPrint2DRows& rows, TPrint2DPlot& page) {
  if (!page.WorldPointSounds.empty()) rows.Real("Высота подписей ИШ, м", page.SoundTextExtent);
  if (!page.WorldMicrofs.empty()) {
    rows.Real("Высота подписей РТ, м", page.MicTextExtent);
    rows.Bool("Добавлять УЗД в подпись РТ", page.ShowMicValue);
    // The setting is an integer and the list only supplies the texts, so reordering MicValueList
    // would change what a stored index means.
    rows.Bound(ppkDropDownList, pptInteger, "Значение для вывода", page.MicValueIndex)->PickList = MicValueList();
  }
  if (!page.WorldDelones.empty()) {
    rows.Real("Высота подписей изолиний, м", page.TextExtent);
    // Labels are made when the page is filled.
    rows.Real("Мин. длина подписываемой изолинии, м", page.IsolinesExtent)->Action = rows.host_.RefillObjects();
    rows.Bool("Изолинии", page.ShowIsolines);
    rows.Bool("Заливка", page.ShowColorFields);
  }
}

void AddLegendRows(TPrint2DRows& rows, TDrawingLegend& legend) {
  IPrint2DHost* host = &rows.host_;
  // Dialog rows come without a redraw, so the legend attaches one itself.
  rows.Dialog("Цветовая схема", ShemeName(legend.ShemeIDX), [&legend] { legend.QuerySheme(); })->OnAfterChangeProc =
      [host] { host->DrawAll(); };
  rows.Real("Высота юнита, м", legend.TickHeight);
  rows.Bool("Вертикальная", legend.isVert);
}

void AddScaleRows(TPrint2DRows& rows, TDrawingScale& scale) {
  rows.Real("Толщина линейки, м ", scale.LineHeight);
  rows.Real("Длина линейки, м ", scale.LineWidth);
  rows.Real("Шаг линейки, м ", scale.MaxTick);
}

void AddFrameRows(TPrint2DRows& rows, TDrawingBorder& frame) {
  rows.Int("Толщина рамки, точки ", frame.LineHeight);
  rows.Real("Высота подписи, м", frame.TicksHeight);
  rows.Int("Шаг сетки по X, м", frame.NetXStep);
  rows.Int("Шаг сетки по Y, м", frame.NetYStep);
  rows.Bool("Показывать сетку", frame.NetVisible);
  rows.Bool("Показывать надписи", frame.TicksVisible);
}

void AddTextRows(TPrint2DRows& rows, TPlotText& text) {
  // NoShowTextInProps hides both the text and the angle, while height and background stay
  // editable. The cell shows just the first line, or nothing when the text has no lines.
  if (!text.NoShowTextInProps)
    rows.Dialog("Текст", text.StrLines.empty() ? std::string() : text.StrLines.front(), [&text] { text.SetProps(); });
  rows.Real("Высота текста, м", text.TxtHeight);
  if (!text.NoShowTextInProps) rows.Real("Угол, °", text.TxtAngle);
  rows.Bool("Непрозрачный фон", text.ShowFon);
}

// The tests are independent, and an item that matches none of these types gets a sheet without
// rows.
void AddItemRows(TPrint2DRows& rows, TPlotObject& item) {
  if (auto* legend = dynamic_cast<TDrawingLegend*>(&item)) AddLegendRows(rows, *legend);
  if (auto* scale = dynamic_cast<TDrawingScale*>(&item)) AddScaleRows(rows, *scale);
  if (auto* frame = dynamic_cast<TDrawingBorder*>(&item)) AddFrameRows(rows, *frame);
  if (auto* text = dynamic_cast<TPlotText*>(&item)) AddTextRows(rows, *text);
}

}  // namespace

// Replaces whatever AfterEachValidateProc was set before, and keeps a reference to the host.
void AttachPrint2DHost(TProxyProperties& engine, IPrint2DHost& host) {
  engine.AfterEachValidateProc = [&host] { host.DrawAll(); };
}

void AddPrint2DObjToProxy(TProxyProperties& engine, IPrint2DHost& host, TPlotObject* Obj) {
  TPrint2DPlot& page = host.Page();
  const bool settingsEmpty = page.WorldPointSounds.empty() && page.WorldMicrofs.empty() && page.WorldDelones.empty();
  // The empty lists matter only for the page's own settings; an object gets its sheet even on such
  // a page.
  if (Obj == nullptr && settingsEmpty) {
    engine.AddEmptyList();
    return;
  }
  // Only a legend's sheet becomes the engine's object and builder; the others leave them.
  const bool isLegend = dynamic_cast<TDrawingLegend*>(Obj) != nullptr;
  // Read before BuildSheet, which installs the shown object and its callback as the engine's
  // current ones; the end of the function puts the old pair back.
  const void* object = engine.CurObject;
  TSheetProc proc = engine.CurProc;
  const void* shown = Obj != nullptr ? static_cast<const void*>(Obj) : static_cast<const void*>(&page);
  engine.BuildSheet(shown, {"AddPrint2DObjToProxy", [&engine, &host, Obj] { AddPrint2DObjToProxy(engine, host, Obj); }},
                    {nullptr, {shown}},
                    [&engine, &host, &page, Obj] {
                      TPrint2DRows rows(engine, host);
                      if (Obj == nullptr)
                        AddPageSettingsRows(rows, page);
                      else
                        AddItemRows(rows, *Obj);
                    },
                    /*emptyOnFailure=*/true);
  // A null Obj also casts to null, so the page settings take the restoring path like the scale,
  // frame and text.
  if (isLegend) return;
  engine.CurObject = object;
  engine.CurProc = std::move(proc);
}

}  // namespace print2d

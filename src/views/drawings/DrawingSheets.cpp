// The sheets of the drawing-sheet editor.

#include "views/drawings/DrawingSheets.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "noise/model/OktavCaptions.h"
#include "noise/model/SoundObj.h"
#include "platform/ShellServices.h"
#include "views/drawings/CustomDrawingItem.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/DrawingDelone.h"
#include "views/drawings/DrawingSector.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/DrawingUnderlays.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingInsDiagramm.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPDrawingMicrof.h"
#include "views/drawings/GPDrawingScale.h"
#include "views/drawings/GPDrawingSectorArrow.h"
#include "views/drawings/GPDrawingSound.h"
#include "views/drawings/GPDrawingText.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/kit/ProxyProperties.h"

namespace drawingsheets {

// Each entry is a caption, an equals sign and the code stored in the field. BytePick derives its
// upper limit from the number of entries, so the codes must run from 0 without gaps.
const std::vector<std::string>& LineStyleList() {
  static const std::vector<std::string> list{"___=0", "_ _=1", ". . .=2", "_ . _=3", "_ .. _=4"};
  return list;
}

// Caption and code are the same number here, from "0=0" to "7=7", covering the brush style codes 0
// to 7.
const std::vector<std::string>& FillStyleList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (int k = 0; k <= 7; ++k) out.push_back(std::to_string(k) + "=" + std::to_string(k));
    return out;
  }();
  return list;
}

// The captions sketch the line end in characters; the first one, code 0, means no symbol.
// Two-point, three-point and sector callouts all pick from this list.
const std::vector<std::string>& EndSymbolList() {
  static const std::vector<std::string> list{"нет=0", "<=1", "o=2", "|=3", "\\=4", "/=5"};
  return list;
}

// Codes run in two blocks, day from 0 and night from 11. Each block holds the equivalent level,
// the maximum level and then the octave bands. The symbols store the code as ValueIndex, so
// reordering entries or shifting a block would change what a stored index means.
const std::vector<std::string>& ShownValueList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    const auto period = [&out](const char* day, int first) {
      out.push_back(std::string("Lэкв.(") + day + ")=" + std::to_string(first));
      out.push_back(std::string("Lмакс.(") + day + ")=" + std::to_string(first + 1));
      // The band with k = 3 gets code 5 by day and 16 by night. The day block has room for nine
      // bands, codes 2 to 10, before it would run into the night block at 11.
      for (std::size_t k = 0; k < OktavCaptions.size(); ++k)
        out.push_back(std::string(OktavCaptions[k]) + " (" + day + ")=" + std::to_string(first + 2 + static_cast<int>(k)));
    };
    period("день", 0);
    period("ночь", 11);
    return out;
  }();
  return list;
}

namespace {

// TextAlign holds these numbers. Sector and arc callouts use the two-point list as well.
const std::vector<std::string> kTwoPointAlign{"по центру=0", "в начале линии=1", "в конце линии=2"};
const std::vector<std::string> kThreePointAlign{"по центру=0", "у первой точки=1", "у второй точки=2",
                                                "у третьей точки=3"};

// The rows of one sheet: every row repaints the sheet unless it says otherwise.
class TRows {
 public:
  // Only references are kept, and the object lives just for one build. Anything stored in a row
  // for later must therefore not point back to it.
  TRows(TProxyProperties& engine, IDrawingEditorHost& host) : engine_(engine), host_(host) {}

  // An empty after adds no follow-up work, and a null parent puts the row at the top level. The
  // value is bound by reference, so its owner must outlive the row.
  std::shared_ptr<TProxyItem> Bool(const char* caption, bool& value, std::function<void()> after = {},
                                   TProxyItem* parent = nullptr) {
    return Bound(parent, ppkBoolean, pptBoolean, caption, value, std::move(after));
  }
  std::shared_ptr<TProxyItem> Real(const std::string& caption, double& value, std::function<void()> after = {},
                                   TProxyItem* parent = nullptr) {
    return Bound(parent, ppkFloat, pptFloat, caption, value, std::move(after));
  }
  std::shared_ptr<TProxyItem> Text(const char* caption, std::string& value) {
    return Bound(nullptr, ppkText, pptString, caption, value, {});
  }
  std::shared_ptr<TProxyItem> Int(const char* caption, int& value, std::function<void()> after = {},
                                  TProxyItem* parent = nullptr) {
    return Bound(parent, ppkInteger, pptInteger, caption, value, std::move(after));
  }
  std::shared_ptr<TProxyItem> Colour(const char* caption, TColor& value, std::function<void()> after = {},
                                     TProxyItem* parent = nullptr) {
    return Bound(parent, ppkColor, pptInteger, caption, value, std::move(after));
  }
  // A pick from a list over an integer field.
  std::shared_ptr<TProxyItem> Pick(const char* caption, int& value, const std::vector<std::string>& list,
                                   std::function<void()> after = {}) {
    // The list only supplies choices for a field bound as a plain int; no range is passed here,
    // unlike in BytePick.
    auto row = Bound(nullptr, ppkDropDownList, pptInteger, caption, value, std::move(after));
    row->PickList = list;
    return row;
  }
  // A pick over a one-byte style field: that byte alone is written, and only the list's values.
  std::shared_ptr<TProxyItem> BytePick(const char* caption, std::uint8_t& value, const std::vector<std::string>& list) {
    auto row = Add(nullptr, ppkDropDownList, pptInteger, caption);
    // The field is one byte wide, so binding it as an int would touch its neighbours. The limits
    // come from the list: five line styles allow 0 to 4, eight fill styles 0 to 7.
    row->BindByte(value, 0, static_cast<int>(list.size()) - 1);
    row->PickList = list;
    return row;
  }
  // "Шрифт": the font's name as the sheet is built, with the font dialog on the caption.
  void Font(const std::string& name) {
    auto row = Add(nullptr, ppkText, pptString, "Шрифт");
    // The name is copied, not bound, so a font chosen later shows in this row only after the sheet
    // is built again.
    row->Value = name;
    row->ReadOnly = true;
    AddIcon(*row, host_.SetFont());
  }
  // "Запись": a save and an open icon on the caption, no action of its own.
  void Record(IProxyAction* save, IProxyAction* open) {
    auto row = engine_.AddRow(nullptr, ppkText, pptString, "Запись");
    AddIcon(*row, save);
    AddIcon(*row, open);
  }
  // Callers pass the raw pointer of the returned group as parent to its child rows, and hold the
  // shared pointer while they add them.
  std::shared_ptr<TProxyItem> Group(const char* caption, bool expanded) {
    auto group = engine_.AddRow(nullptr, ppkExpand, pptString, caption);
    group->Expanded = expanded;
    group->NeedExpandValue = true;
    return group;
  }
  std::function<void()> Rebuild() const {
    // The closure captures the engine pointer and not this object, because it runs on a later
    // edit, when the TRows that made it is already gone.
    TProxyProperties* engine = &engine_;
    return [engine] { engine->ReAddValuseList(); };
  }
  // Rows made here start with the plain repaint action. A caller that needs another one overwrites
  // Action on the returned row.
  std::shared_ptr<TProxyItem> Add(TProxyItem* parent, TPPKind kind, TPPType type, const std::string& caption) {
    auto row = engine_.AddRow(parent, kind, type, caption);
    row->Action = host_.RepaintForm();
    return row;
  }
  // A row bound to the field that runs after, if any, once a change is taken.
  template <class T>
  std::shared_ptr<TProxyItem> Bound(TProxyItem* parent, TPPKind kind, TPPType type, const std::string& caption,
                                    T& value, std::function<void()> after) {
    // Add comes first so that the row already has its repaint action; a caller can still replace
    // it, since the row is returned.
    auto row = Add(parent, kind, type, caption);
    row->Bind(value);
    row->OnAfterChangeProc = std::move(after);
    return row;
  }
  static void AddIcon(TProxyItem& row, IProxyAction* action) {
    // The host may offer no action for an icon; a null pointer is left out of the list, so the row
    // simply has no such icon.
    if (action != nullptr) row.NameActions.push_back(action);
  }

  TProxyProperties& engine_;
  IDrawingEditorHost& host_;
};

// The unit is fixed when the caption is made: "Толщина" becomes "Толщина, м" or "Толщина, мм". A
// switch of the unit flag therefore needs the sheet rebuilt before the caption agrees with it.
std::string SizeCaption(const std::string& word, bool inMeters) { return word + (inMeters ? ", м" : ", мм"); }

// ---- The drawing sheet ----

void AddPlotRows(TRows& rows, IDrawingEditorHost& host, TGDIPPlot& plot) {
  // The pointer is copied into draw, which is stored in rows and runs long after this function has
  // returned.
  IDrawingEditorHost* editor = &host;
  const auto draw = [editor] { editor->DrawToForm(); };
  // These rows bypass TRows::Add and so carry no repaint action; a taken change calls DrawToForm
  // instead. The helper captures by reference, which is fine only because it is used during the
  // build and never stored.
  const auto bound = [&](TProxyItem* group, TPPKind kind, const char* caption) {
    auto row = rows.engine_.AddRow(group, kind, kind == ppkInteger ? pptInteger : pptFloat, caption);
    row->OnAfterChangeProc = draw;
    return row;
  };
  auto margins = rows.Group("Поля макета, мм", false);
  bound(margins.get(), ppkInteger, "Левое")->Bind(plot.BordersMM.Left);
  bound(margins.get(), ppkInteger, "Правое")->Bind(plot.BordersMM.Right);
  bound(margins.get(), ppkInteger, "Верхнее")->Bind(plot.BordersMM.Top);
  bound(margins.get(), ppkInteger, "Нижнее")->Bind(plot.BordersMM.Bottom);
  auto bounds = rows.Group("Границы плана, м", false);
  // Corner 0 holds the left and lower bounds, corner 1 the right and upper ones. The upper bound
  // is read from corner 1 because y grows upwards in the plan.
  bound(bounds.get(), ppkFloat, "Левая")->Bind(plot.BBox2D[0].x);
  bound(bounds.get(), ppkFloat, "Правая")->Bind(plot.BBox2D[1].x);
  bound(bounds.get(), ppkFloat, "Верхняя")->Bind(plot.BBox2D[1].y);
  bound(bounds.get(), ppkFloat, "Нижняя")->Bind(plot.BBox2D[0].y);
  // Plots of the other types get margins and bounds only, with no row for saving or opening a
  // template.
  if (plot.PlotType == 2 || plot.PlotType == 3) rows.Record(host.SavePlaneTemplate(), host.OpenPlaneTemplate());
}

// ---- Fields and shapes ----

template <class Field>
void AddFieldRows(TRows& rows, Field& field, const std::function<void()>& after,
                  const std::function<void()>& afterExtent) {
  // One template serves a single field and a group of fields, which share these member names. The
  // caller decides the follow-up work: after goes with the first five rows, afterExtent with the
  // length limit alone.
  rows.Bool("Заливка", field.ShowColorField, after);
  rows.Bool("Изолинии", field.ShowIsolines, after);
  rows.Bool("Подписи", field.ShowLabels, after);
  rows.Real("Высота подписи, мм", field.LabelHeight, after);
  rows.Real("Толщина изолиний, мм", field.IsolinesWidth, after);
  rows.Real("Минимальная длина подписываемых изолиний, м", field.IsolinesExtent, afterExtent);
}

void AddPolygonsRows(TRows& rows, TDrawingPolygonsSet& set) {
  rows.Real("Толщина границы, мм", set.PenWidth);
  // The switch decides which rows exist, so it has to rebuild the sheet and not just repaint it.
  rows.Bool("Собственные цвета зданий", set.UseOwnProps, rows.Rebuild());
  // With own colours on, the common border and fill colours are not offered; the rebuild brings
  // their rows back when the switch goes off.
  if (set.UseOwnProps) return;
  rows.Colour("Цвет границы", set.PenColor);
  rows.Colour("Цвет заливки", set.BrushColor);
}

void AddSimplePolygonsRows(TRows& rows, TDrawingSimplePolygonsSet& set) {
  rows.Real("Толщина границы, мм", set.PenWidth);
  rows.Colour("Цвет границы", set.PenColor);
  rows.Colour("Цвет заливки", set.BrushColor);
  rows.BytePick("Стиль заливки", set.BrushStyle, FillStyleList());
}

void AddPolyLinesRows(TRows& rows, TDrawingPolyLinesSet& set) {
  rows.Colour("Цвет линии", set.PenColor);
  // Switching the unit leaves the number itself alone: a width of 0.5 goes from half a millimetre
  // of the page to half a metre of the drawing. The rebuild renews the caption of the thickness
  // row below.
  rows.Bool("Пропорциональная толщина", set.PenInMeters, rows.Rebuild());
  rows.Real(SizeCaption("Толщина", set.PenInMeters), set.PenWidth);
  rows.BytePick("Стиль линии", set.PenStyle, LineStyleList());
}

// ---- Frame, title block, legend, scale ----

void AddStampRows(TRows& rows, IDrawingEditorHost& host, TGPHorizGostStamp& stamp) {
  rows.Real("Толщина линии, мм", stamp.LineWidth);
  rows.Record(host.SaveStamp(), host.OpenStamp());
}

void AddBorderRows(TRows& rows, TDrawingBorder& border) {
  rows.Colour("Цвет рамки", border.PenColor);
  rows.Real("Толщина рамки, мм", border.BorderWidthMM);
  auto net = rows.Group("Сетка", true);
  // The grid rows all hang under this group. The frame's own colour and width stay at the top
  // level.
  TProxyItem* g = net.get();
  rows.Bool("Показывать сетку", border.NetVisible, {}, g);
  rows.Int("Шаг по Х, м", border.NetXStep, {}, g);
  rows.Int("Шаг по Y, м", border.NetYStep, {}, g);
  rows.Colour("Цвет сетки", border.NetColor, {}, g);
  rows.Real("Толщина линии, мм", border.NetLineHeightMM, {}, g);
  rows.Bool("Подписи значений", border.TicksVisible, {}, g);
  rows.Real("Высота подписи, мм", border.TicksHeightMM, {}, g);
  // Built by hand because TRows::Font only makes top-level rows, and this one belongs inside the
  // grid group.
  auto font = rows.Add(g, ppkText, pptString, "Шрифт");
  font->Value = border.TxtFont.Name;
  font->ReadOnly = true;
  TRows::AddIcon(*font, rows.host_.SetFont());
}

void AddCellRows(TRows& rows, IDrawingEditorHost& host, TGPDrawingCell& cell) {
  rows.Colour("Цвет линии", cell.LineColor);
  // One flag governs three sizes, so the rebuild has to renew the captions of thickness, width and
  // height together.
  rows.Bool("Пропорциональная толщина", cell.SizeInMeters, rows.Rebuild());
  rows.Real(SizeCaption("Толщина", cell.SizeInMeters), cell.LineWidth);
  rows.Real(SizeCaption("Ширина", cell.SizeInMeters), cell.CellWidth);
  rows.Real(SizeCaption("Высота", cell.SizeInMeters), cell.CellHeight);
  rows.Bool("Линия", cell.isLine, rows.Rebuild());
  // A button row shows a fixed arrow as its value and does its work in BtnProc. It gets the action
  // that also refills the guide, in place of the plain repaint.
  const auto addButton = [&](const char* caption, std::function<void()> work) {
    auto row = rows.engine_.AddRow(nullptr, ppkDialog, pptString, caption);
    row->Value = "-->";
    row->BtnProc = std::move(work);
    row->Action = host.RepaintFormAndReFillGuide();
  };
  // The closure refers to the cell itself, so the cell must stay alive as long as the sheet shows
  // this row.
  addButton("Добавить текст", [&cell] { cell.AddText(); });
  addButton("Добавить ячейку", [&cell] { cell.AddCell(); });
}

// The scheme's name, or an empty text for a position outside the loaded schemes.
std::string SchemeName(int index) {
  const auto& schemes = platform::Shell().ColorShemas();
  // Testing for a negative index first matters because the cast below would turn -1 into a huge
  // position. With three schemes, indices 0 to 2 give a name, and -1 or 3 give an empty text.
  if (index < 0 || index >= static_cast<int>(schemes.size())) return "";
  return schemes[static_cast<std::size_t>(index)].ColorShemeName;
}

void AddLegendRows(TRows& rows, IDrawingEditorHost& host, TGPDrawingLegend& legend) {
  auto scheme = rows.Add(nullptr, ppkDialog, pptString, "Цветовая схема");
  scheme->Value = SchemeName(legend.ShemeIDX);
  // The name cannot be typed; the scheme changes only through the button, which calls QuerySheme.
  // The text shown is the one looked up during the build.
  scheme->ReadOnly = true;
  scheme->BtnProc = [&legend] { legend.QuerySheme(); };
  rows.Colour("Цвет границы", legend.PenColor);
  rows.Real("Толщина границы, мм", legend.PenWidthMM);
  rows.Colour("Цвет заливки", legend.BrushColor);
  // Two things follow a change of this flag: the rebuild renews the unit in the height caption,
  // and the replaced action refills the guide along with the repaint.
  rows.Bool("Пропорциональная легенда", legend.SizeInMeters, rows.Rebuild())->Action =
      host.RepaintFormAndReFillGuide();
  rows.Real(SizeCaption("Высота юнита", legend.SizeInMeters), legend.TickHeightMM);
  rows.Bool("Вертикальная", legend.isVert);
  rows.Bool("Подпись над легендой", legend.HasTitle);
  rows.Text("Текст подписи", legend.TitleText);
}

void AddScaleRows(TRows& rows, TGPDrawingScale& scale) {
  rows.Real("Толщина линейки, м", scale.LineHeight);
  rows.Real("Длина линейки, м", scale.LineWidth);
  rows.Real("Шаг линейки, м", scale.MaxTick);
  rows.Bool("Рамка", scale.BorderVisible);
}

// ---- Texts and callouts ----

void AddTextRows(TRows& rows, IDrawingEditorHost& host, TGPDrawingText& text, bool withFrame) {
  // The height caption below carries the unit, hence the rebuild. Callouts show this flag here
  // too, and their line thickness follows the same unit.
  rows.Bool("Пропорциональный текст", text.SizeInMeters, rows.Rebuild());
  rows.Real(SizeCaption("Высота текста", text.SizeInMeters), text.TxtSize);
  rows.Real("Угол поворота,°", text.RotAngle);
  auto name = rows.Add(nullptr, ppkText, pptString, "Текст и шрифт");
  // A copy of the text, for display only. Editing goes through the icon on the caption, which
  // takes the host's text properties action.
  name->Value = text.Name;
  name->ReadOnly = true;
  TRows::AddIcon(*name, host.SetTextProps());
  // Callouts stop here and go on with their own line rows, so the frame switch and its two colours
  // are offered for plain texts only.
  if (!withFrame) return;
  rows.Bool("Выводить рамку", text.UseFon);
  rows.Colour("Цвет фона рамки", text.FonColor);
  rows.Colour("Цвет рамки", text.PenFonColor);
}

// The line rows every callout has: colour, thickness in the text's unit, style.
template <class Callout>
void AddCalloutLineRows(TRows& rows, Callout& callout) {
  // A template, so each callout class only needs members with these names. LinePenStyle is picked
  // through Pick because it is an int here, unlike the one-byte PenStyle of the line sets.
  rows.Colour("Цвет линии", callout.LineColor);
  rows.Real(SizeCaption("Толщина линии", callout.SizeInMeters), callout.LineWidth);
  rows.Pick("Стиль линии", callout.LinePenStyle, LineStyleList());
}

// Symbol 2 is the end of the line here, whereas in the three-point sheet it is the middle point.
void AddTwoPointRows(TRows& rows, TGPDrawingTextArrow& arrow) {
  AddCalloutLineRows(rows, arrow);
  rows.Pick("Символ 1", arrow.StartCap, EndSymbolList());
  rows.Pick("Символ 2", arrow.EndCap, EndSymbolList());
  rows.Pick("Выравнивание текста", arrow.TextAlign, kTwoPointAlign);
}

void AddThreePointRows(TRows& rows, TGPDrawing3PointsTextArrow& arrow) {
  AddCalloutLineRows(rows, arrow);
  // The middle symbol takes second place and the end symbol moves to third, so the numbers follow
  // the points in the same order as the alignment list.
  rows.Pick("Символ 1", arrow.StartCap, EndSymbolList());
  rows.Pick("Символ 2", arrow.MidCap, EndSymbolList());
  rows.Pick("Символ 3", arrow.EndCap, EndSymbolList());
  rows.Pick("Выравнивание текста", arrow.TextAlign, kThreePointAlign);
}

void AddSectorArrowRows(TRows& rows, TGPDrawingSectorArrow& arrow) {
  // A whole number of percent, not a length, so its caption does not depend on the unit flag.
  rows.Int("Удалённость от нулевой точки %", arrow.ArrowFromStartDist);
  AddCalloutLineRows(rows, arrow);
  rows.Pick("Символ 1", arrow.StartCap, EndSymbolList());
  rows.Pick("Символ 2", arrow.EndCap, EndSymbolList());
  rows.Pick("Выравнивание текста", arrow.TextAlign, kTwoPointAlign);
}

void AddArcArrowRows(TRows& rows, TGPDrawingArcArrow& arrow) {
  // The radius is in metres whatever the unit flag says; only the line thickness follows that
  // flag. No end symbols are offered for this callout.
  rows.Real("Радиус, м", arrow.Radius);
  AddCalloutLineRows(rows, arrow);
  rows.Pick("Выравнивание текста", arrow.TextAlign, kTwoPointAlign);
}

void AddTextGroupRows(TRows& rows, TGPDrawingTextGroup& group) {
  // Every accepted edit of this sheet rebuilds it.
  rows.engine_.AfterEachValidateProc = rows.Rebuild();
  // The edit lands in the group's own field first; the closure then passes it on to the children.
  // Without that call only the group would change.
  rows.Bool("Пропорциональный текст", group.SizeInMeters, [&group] { group.UpdateChildsSizeInMeters(); });
  rows.Real(SizeCaption("Высота текста", group.SizeInMeters), group.TxtSize, [&group] { group.UpdateChildsTxtSize(); });
  rows.Font(group.WinFont.Name);
}

// ---- Symbols ----

void AddMicrofRows(TRows& rows, TGPDrawingMicrof& symbol) {
  rows.Colour("Цвет символа", symbol.SymbolColor);
  rows.Real("Размер символа, мм", symbol.SymbolHeightMM);
  rows.Bool("Выводить название", symbol.ShowName);
  rows.Bool("Выводить значение", symbol.ShowValue);
  // ValueIndex is a code of ShownValueList: 0 is the equivalent level by day, 11 the same level by
  // night.
  rows.Pick("Значение для вывода", symbol.ValueIndex, ShownValueList());
  rows.Real("Высота текста, мм", symbol.TextHeightMM);
  rows.Font(symbol.TxtFont.Name);
}

void AddMicrofsGroupRows(TRows& rows, TDrawingMicrofsGroup& group) {
  // The closures copy this pointer, so they stay valid after the function returns, as long as the
  // group itself lives. Each row calls the update for its own property only, so editing the size
  // does not overwrite colours set on single symbols.
  TDrawingMicrofsGroup* g = &group;
  rows.Colour("Цвет символа", group.SymbolColor, [g] { g->UpdateChildsSymbolColor(); });
  rows.Real("Размер символа, мм", group.SymbolHeightMM, [g] { g->UpdateChildsSymbolHeightMM(); });
  rows.Bool("Выводить название", group.ShowName, [g] { g->UpdateChildsShowName(); });
  rows.Bool("Выводить значение", group.ShowValue, [g] { g->UpdateChildsShowValue(); });
  rows.Pick("Значение для вывода", group.ValueIndex, ShownValueList(), [g] { g->UpdateChildsValueIndex(); });
  rows.Real("Высота текста, мм", group.TextHeightMM, [g] { g->UpdateChildsTextHeightMM(); });
  rows.Font(group.TxtFont.Name);
}

void AddInsDiagramRows(TRows& rows, IDrawingEditorHost& host, TGPDrawingInsDiagramm& symbol) {
  rows.Colour("Цвет символа", symbol.SymbolColor);
  // The action is replaced after the row is made, so a change of the unit also refills the guide.
  rows.Bool("Пропорциональные размеры", symbol.SizeInMeters)->Action = host.RepaintFormAndReFillGuide();
  rows.Real(SizeCaption("Размер символа", symbol.SizeInMeters), symbol.SymbolHeight);
  rows.Bool("Выводить название", symbol.ShowName);
  rows.Bool("Выводить значение", symbol.ShowValue);
  // The caption changes its wording along with the unit, which is why SizeCaption is not used
  // here.
  rows.Real(symbol.SizeInMeters ? "Размер текста, м" : "Высота текста, мм", symbol.TextHeight);
  rows.Font(symbol.TxtFont.Name);
}

void AddInsolationGroupRows(TRows& rows, IDrawingEditorHost& host, TDrawingInsolationGroup& group) {
  TDrawingInsolationGroup* g = &group;
  // Read once, so the three captions below agree with each other; they show the unit that held
  // when the sheet was built.
  const bool m = group.SizeInMeters;
  rows.Real(SizeCaption("Размер символа", m), group.SymbolHeight, [g] { g->UpdateChildsSymbolHeight(); });
  rows.Real(SizeCaption("Высота текста", m), group.TextHeight, [g] { g->UpdateChildsTextHeight(); });
  rows.Real(SizeCaption("Толщина линии", m), group.LineWidth, [g] { g->UpdateChildsLineWidth(); });
  // The closure hands the new unit to the children, and the replaced action then covers both the
  // repaint and the guide.
  rows.Bool("Пропорциональные размеры", group.SizeInMeters, [g] { g->UpdateChildsSizeInMeters(); })->Action =
      host.RepaintFormAndReFillGuide();
  rows.Bool("Выводить название", group.ShowName, [g] { g->UpdateChildsShowName(); });
  rows.Bool("Выводить значение", group.ShowValue, [g] { g->UpdateChildsShowValue(); });
  rows.Font(group.TxtFont.Name);
}

void AddSoundRows(TRows& rows, TGPDrawingSound& symbol) {
  // A symbol without a sound source is treated as a point, so the sheet can still be built and Snd
  // is not dereferenced.
  const int kind = symbol.Snd != nullptr ? symbol.Snd->GeomTip : kSoundPoint;
  // The two tests overlap on purpose of the rows: a point gets symbol colour and size but no fill,
  // an area gets the fill but no symbol rows, and a kind numbered between them gets both.
  if (kind < kSoundArea) {
    rows.Colour("Цвет символа", symbol.SymbolColor);
    rows.Real("Размер символа, мм", symbol.SymbolHeightMM);
  }
  if (kind > kSoundPoint) rows.Colour("Цвет заливки", symbol.FillColor);
  rows.Colour("Цвет границы", symbol.BorderColor);
  rows.Bool("Выводить название", symbol.ShowName);
  rows.Real("Высота текста, мм", symbol.TextHeightMM);
  rows.Font(symbol.TxtFont.Name);
  rows.Bool("Выводить значение", symbol.ShowValue);
  rows.Pick("Значение для вывода", symbol.ValueIndex, ShownValueList());
}

// Colours are not offered for the whole group, since the fitting rows depend on the kind of each
// source; they are set on the single symbols.
void AddSoundsGroupRows(TRows& rows, TDrawingSoundsGroup& group) {
  TDrawingSoundsGroup* g = &group;
  rows.Real("Размер символа, мм", group.SymbolHeightMM, [g] { g->UpdateChildsSymbolHeightMM(); });
  rows.Bool("Выводить название", group.ShowName, [g] { g->UpdateChildsShowName(); });
  rows.Bool("Выводить значение", group.ShowValue, [g] { g->UpdateChildsShowValue(); });
  rows.Pick("Значение для вывода", group.ValueIndex, ShownValueList(), [g] { g->UpdateChildsValueIndex(); });
  rows.Real("Высота текста, мм", group.TextHeightMM, [g] { g->UpdateChildsTextHeightMM(); });
  rows.Font(group.TxtFont.Name);
}

// ---- An item: the opacity row, then every class test in turn ----

template <class T>
T* As(TCustomDrawingItem& item) {
  // Gives null when the item is of another class, but also succeeds for classes derived from T.
  // One item can therefore pass several of the tests in AddItemRows.
  return dynamic_cast<T*>(&item);
}

// The tests are independent and not an else chain, so an item collects the rows of each class it
// matches. Their order is the order of the rows on the sheet: general text rows, for example, come
// before the line rows of a callout.
void AddItemRows(TRows& rows, IDrawingEditorHost& host, TCustomDrawingItem& item) {
  auto opacity = rows.Add(nullptr, ppkDropDownList, pptFloat, "Прозрачность");
  opacity->Bind(item.Alfa);
  opacity->PickList = OpacityPickList();
  // For a group the new opacity must also reach its children; a single item needs only the repaint
  // that Add has already set.
  if (auto* group = As<TDrawingItemsGroup>(item)) opacity->OnAfterChangeProc = [group] { group->UpdateChildsAlfa(); };

  if (As<TMainDrawingSector>(item) != nullptr) rows.Record(host.SaveMainSector(), host.OpenMainSector());
  // A single field needs no follow-up for most rows, as the repaint reads the new values. The
  // minimum length decides which isolines get a label, so that row makes the labels again.
  if (auto* field = As<TDrawingDelone>(item))
    AddFieldRows(rows, *field, {}, [field] { field->CreateLabels(); });
  if (auto* fields = As<TDrawingDeloneGroup>(item)) {
    // A group has one update for everything, so the same closure serves both parameters, the
    // length limit included.
    const std::function<void()> update = [fields] { fields->UpdateChilds(); };
    AddFieldRows(rows, *fields, update, update);
  }
  if (auto* stamp = As<TGPHorizGostStamp>(item)) AddStampRows(rows, host, *stamp);
  if (auto* border = As<TDrawingBorder>(item)) AddBorderRows(rows, *border);
  if (auto* cell = As<TGPDrawingCell>(item)) AddCellRows(rows, host, *cell);
  if (auto* polygons = As<TDrawingPolygonsSet>(item)) AddPolygonsRows(rows, *polygons);
  if (auto* simple = As<TDrawingSimplePolygonsSet>(item)) AddSimplePolygonsRows(rows, *simple);
  if (auto* lines = As<TDrawingPolyLinesSet>(item)) AddPolyLinesRows(rows, *lines);
  if (auto* legend = As<TGPDrawingLegend>(item)) AddLegendRows(rows, host, *legend);
  if (auto* scale = As<TGPDrawingScale>(item)) AddScaleRows(rows, *scale);
  if (auto* text = As<TGPDrawingText>(item)) {
    // All callouts tested here also get the text rows, but without the frame rows, which
    // AddTextRows leaves out when its last argument is false.
    const bool callout = As<TGPDrawingTextArrow>(item) != nullptr || As<TGPDrawingArcArrow>(item) != nullptr ||
                         As<TGPDrawingSectorArrow>(item) != nullptr;
    AddTextRows(rows, host, *text, !callout);
  }
  // Looked up before the two-point test because an item may pass both. The three-point sheet then
  // wins; otherwise line, symbol and alignment rows would appear twice.
  auto* threePoint = As<TGPDrawing3PointsTextArrow>(item);
  if (auto* arrow = As<TGPDrawingTextArrow>(item); arrow != nullptr && threePoint == nullptr)
    AddTwoPointRows(rows, *arrow);
  if (threePoint != nullptr) AddThreePointRows(rows, *threePoint);
  if (auto* sector = As<TGPDrawingSectorArrow>(item)) AddSectorArrowRows(rows, *sector);
  if (auto* arc = As<TGPDrawingArcArrow>(item)) AddArcArrowRows(rows, *arc);
  if (auto* texts = As<TGPDrawingTextGroup>(item)) AddTextGroupRows(rows, *texts);
  if (auto* point = As<TGPDrawingMicrof>(item)) AddMicrofRows(rows, *point);
  if (auto* points = As<TDrawingMicrofsGroup>(item)) AddMicrofsGroupRows(rows, *points);
  if (auto* diagram = As<TGPDrawingInsDiagramm>(item)) AddInsDiagramRows(rows, host, *diagram);
  if (auto* diagrams = As<TDrawingInsolationGroup>(item)) AddInsolationGroupRows(rows, host, *diagrams);
  if (auto* sound = As<TGPDrawingSound>(item)) AddSoundRows(rows, *sound);
  if (auto* sounds = As<TDrawingSoundsGroup>(item)) AddSoundsGroupRows(rows, *sounds);
}

template <class Obj, class Body>
void Build(TProxyProperties& engine, IDrawingEditorHost& host, Obj* obj, Body body) {
  // With nothing selected the sheet is emptied, so no rows stay behind that are bound to an
  // earlier object.
  if (obj == nullptr) {
    engine.AddEmptyList();
    return;
  }
  // Drops the hook a text group may have left behind. This must come before BuildSheet, because
  // the body may set the hook again for the new sheet.
  engine.AfterEachValidateProc = nullptr;
  // The named closure builds this same sheet again from the same engine, host and object. It keeps
  // plain pointers and references, so all three must outlive the sheet. The static type of obj
  // picks the matching overload.
  engine.BuildSheet(
      obj, {"AddGDIPlusPrintObjToProxy", [&engine, &host, obj] { AddGDIPlusPrintObjToProxy(engine, host, obj); }},
      {nullptr, {obj}},
      [&engine, &host, obj, body] {
        // Made inside the body, so it exists only while rows are being added.
        TRows rows(engine, host);
        body(rows, *obj);
      },
      /*emptyOnFailure=*/true);
}

}  // namespace

// The host is captured by reference and is still needed when the sheet is built again, so it must
// live as long as the engine may do that.
void AddGDIPlusPrintObjToProxy(TProxyProperties& engine, IDrawingEditorHost& host, TGDIPPlot* Obj) {
  Build(engine, host, Obj, [&host](TRows& rows, TGDIPPlot& plot) { AddPlotRows(rows, host, plot); });
}

// Takes the base class, so the choice of rows is made at run time in AddItemRows; a new item class
// needs a test there, not another overload.
void AddGDIPlusPrintObjToProxy(TProxyProperties& engine, IDrawingEditorHost& host, TCustomDrawingItem* Obj) {
  Build(engine, host, Obj, [&host](TRows& rows, TCustomDrawingItem& item) { AddItemRows(rows, host, item); });
}

}  // namespace drawingsheets

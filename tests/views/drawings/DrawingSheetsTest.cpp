// The sheets of the drawing-sheet editor over a recording editor host, edited as a person does.

#include "views/drawings/DrawingSheets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/model/SoundObj.h"
#include "platform/ShellServices.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/DrawingDelone.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/DrawingUnderlays.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingInsDiagramm.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPDrawingMicrof.h"
#include "views/drawings/GPDrawingSectorArrow.h"
#include "views/drawings/GPDrawingSound.h"
#include "views/drawings/GPDrawingText.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/inspector/FactorSheetFixture.h"

namespace {

using inspectortest::FakeAction;
using Captions_t = std::vector<std::string>;

// Stands in for the editor window. Each getter hands out the address of a member action, so a test
// can compare pointers or count runs by the name given in the constructor, as in
// Logged("action:RepaintForm"). The log is taken by reference and belongs to the fixture, so it
// has to outlive this host.
class RecordingEditorHost : public IDrawingEditorHost {
 public:
  explicit RecordingEditorHost(inspectortest::Log& log)
      : repaint(log, "RepaintForm"),
        repaintAndRefill(log, "RepaintFormAndReFillGuide"),
        font(log, "SetFont"),
        textProps(log, "SetTextProps"),
        savePlane(log, "SavePlaneTemplate"),
        openPlane(log, "OpenPlaneTemplate"),
        saveSector(log, "SaveMainSector"),
        openSector(log, "OpenMainSector"),
        saveStamp(log, "SaveStamp"),
        openStamp(log, "OpenStamp") {}
  // Counted instead of painted; the margin and bounds rows redraw through this call and not
  // through an action.
  void DrawToForm() override { ++draws; }
  IProxyAction* RepaintForm() override {
    // Throws from inside the building of the rows, which lets a test reach the failure path of
    // AddGDIPlusPrintObjToProxy.
    if (failRepaint) throw std::runtime_error("the window is gone");
    return &repaint;
  }
  IProxyAction* RepaintFormAndReFillGuide() override { return &repaintAndRefill; }
  IProxyAction* SetFont() override { return &font; }
  IProxyAction* SetTextProps() override { return &textProps; }
  IProxyAction* SavePlaneTemplate() override { return &savePlane; }
  IProxyAction* OpenPlaneTemplate() override { return &openPlane; }
  IProxyAction* SaveMainSector() override { return &saveSector; }
  IProxyAction* OpenMainSector() override { return &openSector; }
  IProxyAction* SaveStamp() override { return &saveStamp; }
  IProxyAction* OpenStamp() override { return &openStamp; }

  int draws = 0;
  bool failRepaint = false;
  FakeAction repaint, repaintAndRefill, font, textProps, savePlane, openPlane, saveSector, openSector, saveStamp,
      openStamp;
};

class DrawingSheetTest : public factorsheets::SheetFixture {
 protected:
  DrawingSheetTest() : editorHost(log) {}

  template <class T, class... Args>
  T& Make(TCustomDrawingItem* parent, Args&&... args) {
    return MakeDrawingItem<T>(plot, parent, std::forward<Args>(args)...);
  }
  // Two pointer overloads, so a bare nullptr would be ambiguous and needs a cast to the wanted
  // type.
  void Show(TCustomDrawingItem* item) { drawingsheets::AddGDIPlusPrintObjToProxy(engine, editorHost, item); }
  void Show(TGDIPPlot* sheet) { drawingsheets::AddGDIPlusPrintObjToProxy(engine, editorHost, sheet); }
  // The captions after "Прозрачность".
  Captions_t ItemRows() const {
    // Opacity is expected first on an item's sheet and is checked and removed here, so the tables
    // below list the rows that differ. Taking front() of an empty list would be undefined, hence
    // the early return; ADD_FAILURE is used because ASSERT macros cannot stand in a function that
    // returns a value.
    Captions_t rows = Captions();
    if (rows.empty()) {
      ADD_FAILURE() << "no rows";
      return rows;
    }
    EXPECT_EQ(rows.front(), "Прозрачность");
    rows.erase(rows.begin());
    return rows;
  }

  TGDIPPlot plot;
  RecordingEditorHost editorHost;
};

const Captions_t kTextRows{"Пропорциональный текст", "Высота текста, мм", "Угол поворота,°", "Текст и шрифт"};

Captions_t With(Captions_t head, const Captions_t& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Expected rows are put together in the order the sheet shows them, text rows first and the
// class's own rows after. The sector arrow nests With twice, which puts its distance row between
// the text rows and the two-point rows. A group and a DXF drawing have no row beyond opacity, so
// their lists are empty.
TEST_F(DrawingSheetTest, EachItemCollectsTheRowsOfEveryClassItBelongsTo) {
  const TXYZ a{0, 0, 0}, b{10, 0, 0}, c{10, 10, 0};
  const Captions_t twoPoint{"Цвет линии", "Толщина линии, мм", "Стиль линии", "Символ 1", "Символ 2",
                            "Выравнивание текста"};
  struct Case {
    TCustomDrawingItem* item;
    Captions_t rows;
  };
  const Case cases[] = {
      {&Make<TGPDrawingText>(nullptr), With(kTextRows, {"Выводить рамку", "Цвет фона рамки", "Цвет рамки"})},
      {&Make<TGPDrawingTextArrow>(nullptr, a, b, 0, "т"), With(kTextRows, twoPoint)},
      {&Make<TGPDrawing3PointsTextArrow>(nullptr, a, b, c, 0, "т"),
       With(kTextRows, {"Цвет линии", "Толщина линии, мм", "Стиль линии", "Символ 1", "Символ 2", "Символ 3",
                        "Выравнивание текста"})},
      {&Make<TGPDrawingSectorArrow>(nullptr, a, b, c, "т"),
       With(With(kTextRows, {"Удалённость от нулевой точки %"}), twoPoint)},
      {&Make<TGPDrawingArcArrow>(nullptr, a, 5.0, 0.0, 90.0, "т"),
       With(kTextRows, {"Радиус, м", "Цвет линии", "Толщина линии, мм", "Стиль линии", "Выравнивание текста"})},
      {&Make<TDrawingItemsGroup>(nullptr), {}},
      {&Make<TGPDrawingDXF>(nullptr), {}},
      {&Make<TDrawingMicrofGap>(nullptr),
       {"Цвет символа", "Размер символа, мм", "Выводить название", "Выводить значение", "Значение для вывода",
        "Высота текста, мм", "Шрифт"}},
  };
  for (const Case& c : cases) {
    Show(c.item);
    EXPECT_EQ(ItemRows(), c.rows) << c.item->ClassName();
  }
}

TEST_F(DrawingSheetTest, TheDrawingSheetShowsMarginsBoundsAndTheTemplateOfDaylightSheets) {
  for (std::uint8_t kind : {0, 1, 2, 3, 4, 5}) {
    plot.PlotType = kind;
    Show(&plot);
    const bool daylight = kind == 2 || kind == 3;
    const Captions_t expected = daylight ? Captions_t{"Поля макета, мм", "Границы плана, м", "Запись"}
                                         : Captions_t{"Поля макета, мм", "Границы плана, м"};
    EXPECT_EQ(Captions(), expected) << int(kind);
  }
  plot.PlotType = 3;
  Show(&plot);
  // The template row is the last one, and its actions come in the order save, then open.
  EXPECT_EQ(engine.ProxyItems.back()->NameActions,
            (std::vector<IProxyAction*>{&editorHost.savePlane, &editorHost.openPlane}));
  Expand("Поля макета, мм");
  Edit("Левое", "30");
  EXPECT_EQ(plot.BordersMM.Left, 30);
  EXPECT_EQ(editorHost.draws, 1);
  EXPECT_EQ(Logged("action:RepaintForm"), 0) << "the margins have no row action";
  Expand("Границы плана, м");
  Edit("Верхняя", "120");
  EXPECT_DOUBLE_EQ(plot.BBox2D[1].y, 120);
  EXPECT_EQ(editorHost.draws, 2);
}

TEST_F(DrawingSheetTest, NothingShowsTheEmptySheetAndKeepsTheBuilderAFailureEmptiesIt) {
  auto& text = Make<TGPDrawingText>(nullptr);
  Show(&text);
  const void* shown = engine.CurObject;
  // An empty function is stored as a marker: a null item must leave it alone, while a failed build
  // must clear it.
  engine.AfterEachValidateProc = [] {};
  Show(static_cast<TCustomDrawingItem*>(nullptr));
  EXPECT_TRUE(Captions().empty());
  EXPECT_EQ(engine.CurObject, shown);
  EXPECT_EQ(engine.CurProc.Name, "AddGDIPlusPrintObjToProxy");
  EXPECT_TRUE(static_cast<bool>(engine.AfterEachValidateProc));

  // RepaintForm now throws while the rows of the text are being added; Show has to swallow that
  // and leave no half-filled sheet behind.
  editorHost.failRepaint = true;
  Show(&text);
  EXPECT_TRUE(Captions().empty()) << "a failure during the rows shows the empty sheet";
  EXPECT_FALSE(static_cast<bool>(engine.AfterEachValidateProc));
}

// Editing one row of a group writes the group's own field and those of its members. The members
// may be of different classes, as the text and the line set are here.
TEST_F(DrawingSheetTest, GroupsPassTheirSettingsToTheirMembers) {
  auto& group = Make<TDrawingItemsGroup>(nullptr);
  auto& child1 = Make<TGPDrawingText>(&group);
  auto& child2 = Make<TDrawingPolyLinesSet>(&group);
  Show(&group);
  Edit("Прозрачность", "0.5");
  EXPECT_DOUBLE_EQ(group.Alfa, 0.5);
  EXPECT_DOUBLE_EQ(child1.Alfa, 0.5);
  EXPECT_DOUBLE_EQ(child2.Alfa, 0.5);

  auto& points = Make<TDrawingMicrofsGroup>(nullptr);
  auto& p1 = Make<TGPDrawingMicrof>(&points);
  auto& p2 = Make<TGPDrawingMicrof>(&points);
  Show(&points);
  Edit("Значение для вывода", "63 Гц (ночь)");
  EXPECT_EQ(points.ValueIndex, 14);
  EXPECT_EQ(p1.ValueIndex, 14);
  EXPECT_EQ(p2.ValueIndex, 14);
  EXPECT_EQ(editor.ValueOf("Значение для вывода"), "63 Гц (ночь)");

  auto& fields = Make<TDrawingDeloneGroup>(nullptr);
  auto& f1 = Make<TDrawingDelone>(&fields);
  // Set on the group directly; the later edit of the label height carries these to the member too,
  // so a group edit passes on more than the row that changed.
  fields.Alfa = 0.3;
  fields.ShowIsolines = false;
  Show(&fields);
  Edit("Высота подписи, мм", "4");
  EXPECT_DOUBLE_EQ(f1.LabelHeight, 4);
  EXPECT_DOUBLE_EQ(f1.Alfa, 0.3) << "and the group's opacity";
  EXPECT_FALSE(f1.ShowIsolines);

  auto& empty = Make<TDrawingSoundsGroup>(nullptr);
  Show(&empty);
  Edit("Высота текста, мм", "5");
  EXPECT_DOUBLE_EQ(empty.TextHeightMM, 5) << "a group without symbols changes only itself";
}

// A size flag changes the unit in the captions, so the rows have to be built again after the
// toggle. The number is not converted: 0.7 mm becomes 0.7 m.
TEST_F(DrawingSheetTest, SizeFlagsRebuildTheSheetWithTheirUnits) {
  auto& lines = Make<TDrawingPolyLinesSet>(nullptr);
  lines.PenWidth = 0.7;
  Show(&lines);
  EXPECT_GE(editor.LineOf("Толщина, мм"), 0);
  Toggle("Пропорциональная толщина");
  EXPECT_TRUE(lines.PenInMeters);
  EXPECT_GE(editor.LineOf("Толщина, м"), 0);
  EXPECT_EQ(editor.ValueOf("Толщина, м"), "0.7");

  auto& arrow = Make<TGPDrawingTextArrow>(nullptr, TXYZ{0, 0, 0}, TXYZ{5, 5, 0}, 0, "т");
  Show(&arrow);
  Toggle("Пропорциональный текст");
  EXPECT_GE(editor.LineOf("Высота текста, м"), 0);
  EXPECT_GE(editor.LineOf("Толщина линии, м"), 0);

  auto& legend = Make<TGPDrawingLegend>(nullptr, 0, TXYZ{0, 0, 0}, 5.0, true);
  Show(&legend);
  Toggle("Пропорциональная легенда");
  EXPECT_GE(editor.LineOf("Высота юнита, м"), 0);
  // The count of 1 shows that the line set and the arrow before it did not use this action; the
  // legend does, and the insolation group below raises it to 2.
  EXPECT_EQ(Logged("action:RepaintFormAndReFillGuide"), 1);

  auto& insolation = Make<TDrawingInsolationGroup>(nullptr);
  auto& diagram = Make<TGPDrawingInsDiagramm>(&insolation);
  // Both start in millimetres so that the toggle on the group has something to change in the
  // member.
  insolation.SizeInMeters = false;
  diagram.SizeInMeters = false;
  Show(&insolation);
  Toggle("Пропорциональные размеры");
  EXPECT_TRUE(diagram.SizeInMeters);
  EXPECT_EQ(Logged("action:RepaintFormAndReFillGuide"), 2);
  engine.ReAddValuseList();
  for (const char* caption : {"Размер символа, м", "Высота текста, м", "Толщина линии, м"})
    EXPECT_GE(editor.LineOf(caption), 0) << caption;

  Show(&diagram);
  EXPECT_GE(editor.LineOf("Размер текста, м"), 0);
  // Set past the sheet, so the rows show nothing of it until ReAddValuseList builds them again;
  // the caption then changes in its wording as well as its unit.
  diagram.SizeInMeters = false;
  engine.ReAddValuseList();
  EXPECT_GE(editor.LineOf("Высота текста, мм"), 0);
}

// The text group leaves a function in AfterEachValidateProc, which another item's sheet must not
// inherit: showing one text clears it. Without the clearing, edits to that text would still run
// the group's function.
TEST_F(DrawingSheetTest, OnlyTheTextGroupRebuildsAfterEveryEdit) {
  auto& group = Make<TGPDrawingTextGroup>(nullptr);
  auto& t1 = Make<TGPDrawingText>(&group);
  auto& t2 = Make<TGPDrawingText>(&group);
  Show(&group);
  EXPECT_TRUE(static_cast<bool>(engine.AfterEachValidateProc));
  Edit("Высота текста, мм", "4");
  EXPECT_DOUBLE_EQ(t1.TxtSize, 4);
  EXPECT_DOUBLE_EQ(t2.TxtSize, 4);
  Toggle("Пропорциональный текст");
  EXPECT_TRUE(t1.SizeInMeters);
  EXPECT_GE(editor.LineOf("Высота текста, м"), 0) << "rebuilt after the edit";

  Show(&t1);
  EXPECT_FALSE(static_cast<bool>(engine.AfterEachValidateProc)) << "cleared for another item";
}

// Picked captions are turned into codes, such as ". . ." into 2 and "_ .. _" into 4. Fields beside
// the written one are given values first and read back afterwards, so a write into the wrong field
// shows up.
TEST_F(DrawingSheetTest, StylesAndCodesWriteOnlyTheirOwnField) {
  auto& lines = Make<TDrawingPolyLinesSet>(nullptr);
  lines.PenInMeters = true;
  Show(&lines);
  Edit("Стиль линии", ". . .");
  EXPECT_EQ(lines.PenStyle, 2);
  EXPECT_TRUE(lines.PenInMeters);
  EXPECT_EQ(editor.ValueOf("Стиль линии"), ". . .");

  auto& simple = Make<TDrawingSimplePolygonsSet>(nullptr);
  Show(&simple);
  Edit("Стиль заливки", "7");
  EXPECT_EQ(simple.BrushStyle, 7);
  // 8 lies past the end of the list, so the edit is dropped and the field keeps the 7 from before.
  Edit("Стиль заливки", "8");
  EXPECT_EQ(simple.BrushStyle, 7) << "a value outside the list is refused";

  auto& arrow = Make<TGPDrawingTextArrow>(nullptr, TXYZ{1, 2, 0}, TXYZ{5, 5, 0}, 0, "т");
  Show(&arrow);
  Edit("Стиль линии", "_ .. _");
  EXPECT_EQ(arrow.LinePenStyle, 4);
  EXPECT_DOUBLE_EQ(arrow.StartPoint.x, 1);
  EXPECT_DOUBLE_EQ(arrow.StartPoint.y, 2);
  EXPECT_EQ(engine.ProxyItems.back()->PickList.size(), 3U) << "the two-point list has no 3";

  auto& arc = Make<TGPDrawingArcArrow>(nullptr, TXYZ{3, 4, 0}, 5.0, 0.0, 90.0, "т");
  Show(&arc);
  Edit("Стиль линии", "_ _");
  EXPECT_EQ(arc.LinePenStyle, 1);
  EXPECT_DOUBLE_EQ(arc.Centr.x, 3);

  auto& three = Make<TGPDrawing3PointsTextArrow>(nullptr, TXYZ{0, 0, 0}, TXYZ{1, 1, 0}, TXYZ{2, 0, 0}, 0, "т");
  // Zeroed so that the middle symbol's edit can be told apart from the end symbol's: "o" must
  // reach MidCap as 2 and leave EndCap at 0.
  three.EndCap = 0;
  Show(&three);
  Edit("Выравнивание текста", "у третьей точки");
  EXPECT_EQ(three.TextAlign, 3);
  Edit("Символ 2", "o");
  EXPECT_EQ(three.MidCap, 2);
  EXPECT_EQ(three.EndCap, 0);
  Edit("Символ 3", "\\");
  EXPECT_EQ(three.EndCap, 4);
}

// A point source has a symbol and no fill, a line source has both, and an area has a fill alone.
// The point object keeps the GeomTip it was constructed with.
TEST_F(DrawingSheetTest, SourceSymbolsShowTheRowsOfTheirKind) {
  TSoundObj point(nullptr), line(nullptr), area(nullptr);
  line.GeomTip = kSoundLine;
  area.GeomTip = kSoundArea;
  struct Case {
    TSoundObj* snd;
    bool symbol;
    bool fill;
  };
  for (const Case& c : {Case{&point, true, false}, Case{&line, true, true}, Case{&area, false, true}}) {
    auto& symbol = Make<TGPDrawingSound>(nullptr);
    symbol.Snd = c.snd;
    Show(&symbol);
    EXPECT_EQ(editor.LineOf("Цвет символа") >= 0, c.symbol) << int(c.snd->GeomTip);
    EXPECT_EQ(editor.LineOf("Размер символа, мм") >= 0, c.symbol) << int(c.snd->GeomTip);
    EXPECT_EQ(editor.LineOf("Цвет заливки") >= 0, c.fill) << int(c.snd->GeomTip);
    // The symbol stays in the plot until the fixture ends, but the three sources are locals of
    // this test, so the pointer is cut before they go.
    symbol.Snd = nullptr;
  }
}

// With UseOwnProps on, the two set colours are left out; turning it off through the sheet rebuilds
// the rows with them at the end.
TEST_F(DrawingSheetTest, APolygonSetWithItsOwnColoursHidesTheSetColours) {
  auto& set = Make<TDrawingPolygonsSet>(nullptr);
  set.UseOwnProps = true;
  Show(&set);
  EXPECT_EQ(ItemRows(), (Captions_t{"Толщина границы, мм", "Собственные цвета зданий"}));
  Toggle("Собственные цвета зданий");
  EXPECT_EQ(ItemRows(), (Captions_t{"Толщина границы, мм", "Собственные цвета зданий", "Цвет границы", "Цвет заливки"}));
}

TEST_F(DrawingSheetTest, TheFrameGridOpensWithItsSummaryAndCellsAddTextsAndCells) {
  auto& border = Make<TDrawingBorder>(nullptr);
  border.NetXStep = 100;
  border.TxtFont.Name = "Arial";
  Show(&border);
  const int grid = editor.LineOf("Сетка");
  ASSERT_GE(grid, 0);
  EXPECT_GE(editor.LineOf("Шаг по Х, м"), 0);
  EXPECT_GE(editor.LineOf("Шаг по Y, м"), 0);
  // The summary's full wording is left open: it has to begin with a bracket and mention the step
  // and the font.
  const std::string summary = editor.ValueOf("Сетка");
  EXPECT_EQ(summary.front(), '[');
  EXPECT_NE(summary.find("100"), std::string::npos);
  EXPECT_NE(summary.find("Arial"), std::string::npos);

  auto& cell = Make<TGPDrawingCell>(nullptr);
  cell.CellWidth = 30;
  cell.CellHeight = 9;
  Show(&cell);
  ClickEllipsis("Добавить текст");
  ASSERT_EQ(cell.Childs.size(), 1U);
  EXPECT_NE(dynamic_cast<TGPDrawingText*>(cell.Childs[0].get()), nullptr);
  ClickEllipsis("Добавить текст");
  EXPECT_EQ(cell.Childs.size(), 1U) << "a cell with children keeps them";
  EXPECT_EQ(Logged("action:RepaintFormAndReFillGuide"), 2) << "still repainted and refilled";
  ClickEllipsis("Добавить ячейку");
  // Adding a cell ends with two cells as direct children, so the text added before is no longer
  // one of them.
  ASSERT_EQ(cell.Childs.size(), 2U);
  for (const auto& child : cell.Childs) EXPECT_NE(dynamic_cast<TGPDrawingCell*>(child.get()), nullptr);
}

TEST_F(DrawingSheetTest, ALegendOutsideTheSchemesShowsNoSchemeName) {
  // Has to be in place before Show, so that the scheme names are there when the legend's rows are
  // built.
  platform::ScopedShellServices scope(inspectortest::ShellWithNamedSchemes(10));
  auto& legend = Make<TGPDrawingLegend>(nullptr, 3, TXYZ{0, 0, 0}, 5.0, true);
  Show(&legend);
  EXPECT_EQ(editor.ValueOf("Цветовая схема"), "Схема 3");
  // Ten schemes are named, so 99 lies above the range and -1 below it; both must give an empty
  // text and not an out-of-range read.
  legend.ShemeIDX = 99;
  engine.ReAddValuseList();
  EXPECT_EQ(editor.ValueOf("Цветовая схема"), "");
  legend.ShemeIDX = -1;
  engine.ReAddValuseList();
  EXPECT_EQ(editor.ValueOf("Цветовая схема"), "");
}

}  // namespace

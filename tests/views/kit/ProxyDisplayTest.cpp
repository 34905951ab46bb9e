// Drawing cells, hovering and selecting, as the engine decides them, recorded by a painter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ScriptedUserInteraction.h"
#include "views/inspector/InspectorFakes.h"
#include "views/kit/ProxyProperties.h"

namespace {

using inspectortest::FakeAction;
using inspectortest::FakeEditor;
using inspectortest::Log;
using inspectortest::SpyMainWindow;

// One record serves all five painter calls. A call fills only the fields it passes and the rest
// keep their defaults, so read just those of the kind: an Icon carries its action's caption in
// text and leaves rect at its default.
struct TDrawn {
  enum Kind { Background, Text, Glyph, Swatch, Icon } kind;
  TCellRect rect;
  std::string text;
  TCellTextStyle style;
  TInspectorGlyph glyph = TInspectorGlyph::Plus;
  int x = 0;
  int y = 0;
  TColor colour = 0;
  bool enabled = true;
};

class RecordingPainter : public ICellPainter {
 public:
  std::vector<TDrawn> drawn;
  void FillBackground(const TCellRect& cell, bool) override { drawn.push_back({TDrawn::Background, cell}); }
  void DrawText(const TCellRect& rect, const std::string& text, const TCellTextStyle& style) override {
    TDrawn d{TDrawn::Text, rect};
    d.text = text;
    d.style = style;
    drawn.push_back(d);
  }
  void DrawGlyph(TInspectorGlyph glyph, int x, int y) override {
    TDrawn d{TDrawn::Glyph};
    d.glyph = glyph;
    d.x = x;
    d.y = y;
    drawn.push_back(d);
  }
  void DrawSwatch(const TCellRect& rect, TColor colour) override {
    TDrawn d{TDrawn::Swatch, rect};
    d.colour = colour;
    drawn.push_back(d);
  }
  void DrawIcon(const IProxyAction& action, int x, int y, bool enabled) override {
    TDrawn d{TDrawn::Icon};
    d.text = action.Caption();
    d.x = x;
    d.y = y;
    d.enabled = enabled;
    drawn.push_back(d);
  }
  // Returns copies in drawing order, so the result outlives the painter. The tests rely on that
  // when they call Of on the temporary that Draw returns.
  std::vector<TDrawn> Of(TDrawn::Kind kind) const {
    std::vector<TDrawn> out;
    for (const TDrawn& d : drawn)
      if (d.kind == kind) out.push_back(d);
    return out;
  }
};

class ProxyDisplayTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so log exists before editor takes it, and
  // engine is complete when the body attaches it. Keep that order when adding fields.
  ProxyDisplayTest() : editor(log) {
    services = std::make_unique<inspectortest::InspectorServices>(log);
    editor.Attach(engine);
  }

  // Draws one cell of the line with that caption.
  RecordingPainter Draw(const std::string& key, int col, bool selected = false) {
    RecordingPainter painter;
    const int row = editor.LineOf(key);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_GE(row, 0) << key;
    engine.DrawCell(col, row, editor.CellRect(col, row), selected, painter);
    return painter;
  }
  // The address of object stands for the thing the sheet shows, while the rows are bound to locals
  // of each test. The rebuild callback does nothing.
  void Build(const std::function<void()>& body) { engine.BuildSheet(&object, {"test", [] {}}, {}, body); }

  Log log;
  FakeEditor editor;
  TProxyProperties engine;
  int object = 0;
  std::unique_ptr<inspectortest::InspectorServices> services;
};

// Captions move right by 12 pixels per level, and levels count from 1: "deep" is on level 3, so
// its text starts at 3 * 12 = 36. The glyph sits 11 pixels left of the text, at 36 - 11 = 25 for
// "deep" and at 12 - 11 = 1 for "outer".
TEST_F(ProxyDisplayTest, CaptionsAreIndentedByLevelWithTheGroupGlyphLeftOfThem) {
  double value = 1;
  Build([&] {
    auto outer = engine.AddRow(nullptr, ppkExpand, pptString, "outer");
    outer->Expanded = true;
    auto inner = engine.AddRow(outer.get(), ppkExpand, pptString, "inner");
    auto deep = engine.AddRow(inner.get(), ppkExpand, pptString, "deep");
    // The group is opened after its child was added and the child still gets a line, so the flag
    // may follow the children in a builder.
    inner->Expanded = true;
    engine.AddRow(deep.get(), ppkFloat, pptFloat, "leaf")->Bind(value);
  });
  const RecordingPainter deep = Draw("deep", 0);
  const auto text = deep.Of(TDrawn::Text);
  ASSERT_EQ(text.size(), 1u);
  const int cellLeft = editor.CellRect(0, editor.LineOf("deep")).Left;
  EXPECT_EQ(text[0].rect.Left - cellLeft, 36);
  EXPECT_EQ(text[0].text, "deep");
  EXPECT_EQ(text[0].style, (TCellTextStyle{true, kMaroon}));
  const auto glyph = deep.Of(TDrawn::Glyph);
  ASSERT_EQ(glyph.size(), 1u);
  EXPECT_EQ(glyph[0].glyph, TInspectorGlyph::Plus);
  EXPECT_EQ(glyph[0].x, 25);
  EXPECT_EQ(glyph[0].y, editor.CellRect(0, editor.LineOf("deep")).Top + 2);
  EXPECT_EQ(Draw("inner", 0).Of(TDrawn::Glyph).at(0).glyph, TInspectorGlyph::Minus);
  EXPECT_EQ(Draw("outer", 0).Of(TDrawn::Glyph).at(0).x, 1);
}

TEST_F(ProxyDisplayTest, TextColoursFollowTheKindAndTheReadOnlyFlag) {
  double plain = 1;
  double fixed = 2;
  std::int32_t kind = 2;
  Build([&] {
    auto group = engine.AddRow(nullptr, ppkExpand, pptString, "group");
    group->Expanded = true;
    // With this flag the value cell of the group lists its children's shown texts, so the pick
    // list adds "второй" and not the stored 2.
    group->NeedExpandValue = true;
    engine.AddRow(group.get(), ppkFloat, pptFloat, "plain")->Bind(plain);
    auto ro = engine.AddRow(group.get(), ppkFloat, pptFloat, "fixed");
    ro->Bind(fixed);
    ro->ReadOnly = true;
    // A list takes no typing, yet its value is chosen: it does not look disabled.
    auto list = engine.AddRow(group.get(), ppkDropDownList, pptInteger, "list");
    list->Bind(kind);
    list->PickList = {"первый=1", "второй=2"};
  });
  struct Case {
    std::string key;
    int col;
    TCellTextStyle style;
    std::string text;
    int indent;
  };
  // Captions are maroon on the group and navy on the plain row, indented by 12 per level. Values
  // start 2 pixels into their cell whatever the level, and silver marks the group's summary and
  // the read-only value.
  const Case cases[] = {
      {"group", 0, {true, kMaroon}, "group", 12}, {"plain", 0, {true, kNavy}, "plain", 24},
      {"group", 1, {true, kSilver}, "[1; 2; второй]", 2}, {"plain", 1, {false, kBlack}, "1", 2},
      {"fixed", 1, {false, kSilver}, "2", 2},   {"list", 1, {false, kBlack}, "второй", 2},
  };
  for (const Case& c : cases) {
    const auto text = Draw(c.key, c.col).Of(TDrawn::Text);
    ASSERT_EQ(text.size(), 1u) << c.key;
    EXPECT_EQ(text[0].style, c.style) << c.key << " col " << c.col;
    EXPECT_EQ(text[0].text, c.text) << c.key;
    EXPECT_EQ(text[0].rect.Left - editor.CellRect(c.col, 0).Left, c.indent) << c.key;
  }
  EXPECT_TRUE(Draw("plain", 1).Of(TDrawn::Glyph).empty());
}

TEST_F(ProxyDisplayTest, CheckBoxesAndSwatchesReplaceTheirText) {
  bool flag = true;
  TColor colour = 8421504;
  Build([&] {
    engine.AddRow(nullptr, ppkBoolean, pptBoolean, "flag")->Bind(flag);
    engine.AddRow(nullptr, ppkColor, pptInteger, "colour")->Bind(colour);
  });
  const TCellRect flagCell = editor.CellRect(1, editor.LineOf("flag"));
  const RecordingPainter unselected = Draw("flag", 1);
  ASSERT_EQ(unselected.Of(TDrawn::Glyph).size(), 1u);
  EXPECT_EQ(unselected.Of(TDrawn::Glyph)[0].glyph, TInspectorGlyph::Checked);
  EXPECT_EQ(unselected.Of(TDrawn::Glyph)[0].x, flagCell.Left);
  EXPECT_EQ(unselected.Of(TDrawn::Glyph)[0].y, flagCell.Top);
  EXPECT_EQ(unselected.Of(TDrawn::Text).at(0).rect.Left, flagCell.Left + 16);
  EXPECT_EQ(unselected.Of(TDrawn::Text).at(0).text, "Да");
  // The variable changes without a refill and the next drawing shows it, so drawing reads the
  // bound value again.
  flag = false;
  EXPECT_EQ(Draw("flag", 1).Of(TDrawn::Glyph).at(0).glyph, TInspectorGlyph::Unchecked);
  // In a selected cell the box gives way to the text, which then starts 2 pixels in instead of 16.
  const RecordingPainter selected = Draw("flag", 1, true);
  EXPECT_TRUE(selected.Of(TDrawn::Glyph).empty());
  EXPECT_EQ(selected.Of(TDrawn::Text).at(0).rect.Left, flagCell.Left + 2);

  const RecordingPainter swatch = Draw("colour", 1);
  EXPECT_TRUE(swatch.Of(TDrawn::Text).empty());
  ASSERT_EQ(swatch.Of(TDrawn::Swatch).size(), 1u);
  const TCellRect colourCell = editor.CellRect(1, editor.LineOf("colour"));
  const TDrawn s = swatch.Of(TDrawn::Swatch)[0];
  EXPECT_EQ(s.colour, 8421504);
  EXPECT_EQ(s.rect.Left, colourCell.Left);
  EXPECT_EQ(s.rect.Right, colourCell.Left + 16);
  EXPECT_EQ(s.rect.Top, colourCell.Top);
  EXPECT_EQ(s.rect.Bottom, colourCell.Bottom);
}

TEST_F(ProxyDisplayTest, ValueIconsSitAtTheRightEdgeGreyedWhenDisabled) {
  FakeAction a(log, "a"), b(log, "b"), c(log, "c");
  b.enabled = false;
  editor.Widths[0] = 100;
  editor.Widths[1] = 200;  // the value cell ends at 300
  Build([&] {
    auto row = engine.AddRow(nullptr, ppkText, pptString, "row");
    row->ValueActions = {&a, &b, &c};
  });
  // Icons are placed back from the right edge in steps of 18 pixels: three of them start at 300 -
  // 3 * 18 = 246, then at 264 and 282. The disabled one keeps its place and is only passed as not
  // enabled.
  const auto icons = Draw("row", 1).Of(TDrawn::Icon);
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[0].x, 246);
  EXPECT_EQ(icons[1].x, 264);
  EXPECT_EQ(icons[2].x, 282);
  EXPECT_EQ(icons[0].y, editor.CellRect(1, 0).Top + 1);
  EXPECT_TRUE(icons[0].enabled);
  EXPECT_FALSE(icons[1].enabled);
  EXPECT_TRUE(Draw("row", 0).Of(TDrawn::Icon).empty());
}

TEST_F(ProxyDisplayTest, ValueColumnIsFittedToTheClientWidthAndHiddenRowsGetNoHeight) {
  Build([&] {
    engine.AddRow(nullptr, ppkText, pptString, "shown");
    engine.AddRow(nullptr, ppkText, pptString, "hidden")->visible = false;
  });
  editor.ClientWidthPx = 304;
  editor.Widths[1] = 50;
  // Drawing a cell is what fits the column: the caption column takes 100 of the 304 pixels, and
  // the value column gets 200 of the remaining 204. The 50 set above is overwritten.
  Draw("shown", 0);
  EXPECT_EQ(editor.Widths[1], 200);
  // An invisible row keeps its line, so LineOf finds it, and the line gets height 0. A row inside
  // a closed group has no line at all.
  Draw("hidden", 1);
  EXPECT_EQ(editor.RowHeights.at(editor.LineOf("shown")), FakeEditor::kRowHeight);
  EXPECT_EQ(editor.RowHeights.at(editor.LineOf("hidden")), 0);
}

TEST_F(ProxyDisplayTest, SheetWithoutRowsDrawsEmptyCells) {
  engine.AddEmptyList();
  RecordingPainter painter;
  engine.DrawCell(1, 0, {0, 0, 10, 10}, false, painter);
  ASSERT_EQ(painter.drawn.size(), 1u);
  EXPECT_EQ(painter.drawn[0].kind, TDrawn::Background);
}

TEST_F(ProxyDisplayTest, SplitterCursorShowsWithinTwoPixelsOfTheCaptionEdge) {
  Build([&] { engine.AddRow(nullptr, ppkText, pptString, "row"); });
  editor.Widths[0] = 130;
  // The edge is at 130, so 128 to 132 count as on it, and 127 and 133 are the first positions
  // outside.
  const std::pair<int, TEditorCursor> cases[] = {
      {127, TEditorCursor::Default},         {128, TEditorCursor::HorizontalSplit},
      {130, TEditorCursor::HorizontalSplit}, {132, TEditorCursor::HorizontalSplit},
      {133, TEditorCursor::Default},
  };
  for (const auto& [x, cursor] : cases) {
    engine.MouseMove({}, x, 5);
    EXPECT_EQ(editor.Cursor(), cursor) << x;
  }
  // The loop left the pointer at 133, off the edge. This move puts it back before the button is
  // held, and the drag of 20 pixels then widens the column from 130 to 150.
  engine.MouseMove({}, 130, 5);
  TShiftState held;
  held.Left = true;
  engine.MouseMove(held, 150, 5);
  EXPECT_EQ(editor.Widths[0], 150);
  EXPECT_EQ(engine.OldX, 150);
}

TEST_F(ProxyDisplayTest, HintsShowIconHintsAndWholeWideTexts) {
  FakeAction a(log, "a");
  std::string wide(40, 'w');  // 280 pixels in the fake font, wider than 200
  std::string narrow = "n";
  std::vector<std::string> picks = {"x=1"};
  Build([&] {
    engine.AddRow(nullptr, ppkText, pptString, "wide")->Bind(wide);
    engine.AddRow(nullptr, ppkText, pptString, "narrow")->Bind(narrow);
    auto icon = engine.AddRow(nullptr, ppkText, pptString, "icon");
    icon->ValueActions = {&a};
    auto drop = engine.AddRow(nullptr, ppkDropDown, pptString, "drop");
    drop->PickList = picks;
  });
  // The offset counts from the left edge of the value cell. That cell is 200 wide, so a single
  // icon starts at 200 - 18 = 182, and the offset 187 used below is 5 pixels inside it.
  const auto hover = [&](const std::string& key, int offset) {
    engine.MouseMove({}, editor.CellX(1, offset), editor.CellY(editor.LineOf(key)));
    return editor.Hint();
  };
  EXPECT_EQ(hover("wide", 20), wide);
  EXPECT_EQ(hover("narrow", 20), "");
  EXPECT_EQ(hover("icon", 200 - 18 + 5), "hint a");
  EXPECT_EQ(hover("wide", 20), wide);

  // A click on the value of a pick list row silences the hints of other rows, icon hints included.
  // A click on another row brings them back, and so does a refill, as the steps below show.
  engine.MouseDown(TMouseButton::Left, {}, editor.CellX(1, 20), editor.CellY(editor.LineOf("drop")));
  EXPECT_EQ(hover("wide", 20), "") << "no hint may cover an opening pick list";
  EXPECT_EQ(hover("icon", 200 - 18 + 5), "");
  engine.MouseDown(TMouseButton::Left, {}, editor.CellX(1, 20), editor.CellY(editor.LineOf("narrow")));
  EXPECT_EQ(hover("wide", 20), wide);
  engine.MouseDown(TMouseButton::Left, {}, editor.CellX(1, 20), editor.CellY(editor.LineOf("drop")));
  engine.FillValuesList();
  EXPECT_EQ(hover("wide", 20), wide);
}

// OnSelectCell refuses the check box, the colour and the read-only row with actions. A read-only
// row without actions can be selected, and so can the editable row with actions, since it still
// takes typing.
TEST_F(ProxyDisplayTest, RowsChangedByAClickCannotBeSelected) {
  FakeAction a(log, "a");
  bool flag = false;
  TColor colour = 0;
  Build([&] {
    engine.AddRow(nullptr, ppkBoolean, pptBoolean, "flag")->Bind(flag);
    engine.AddRow(nullptr, ppkColor, pptInteger, "colour")->Bind(colour);
    auto withActions = engine.AddRow(nullptr, ppkText, pptString, "read-only with actions");
    withActions->ReadOnly = true;
    withActions->ValueActions = {&a};
    engine.AddRow(nullptr, ppkText, pptString, "read-only")->ReadOnly = true;
    auto editable = engine.AddRow(nullptr, ppkText, pptString, "editable with actions");
    editable->ValueActions = {&a};
  });
  const std::pair<const char*, bool> cases[] = {
      {"flag", false},     {"colour", false}, {"read-only with actions", false},
      {"read-only", true}, {"editable with actions", true},
  };
  for (const auto& [key, selectable] : cases) EXPECT_EQ(engine.OnSelectCell(1, editor.LineOf(key)), selectable) << key;
}

}  // namespace

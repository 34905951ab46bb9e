// The sheets of the older print layout window: its settings by what the page shows, the rows of
// its legend, scale bar, frame and texts, and every edit redrawing the page.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ShellServices.h"
#include "views/drawings/print2d/Print2DPlot.h"
#include "views/drawings/print2d/Print2DSheets.h"
#include "views/inspector/FactorSheetFixture.h"

namespace {

using Captions_t = std::vector<std::string>;
using namespace print2d;

// Plays the window that owns the page: it lends the sheets one page, counts full redraws and
// supplies a refill action that records its runs in the log. Each test hands an object, or null
// for the page itself, to the sheet code through the fixture's Show, then reads the rows or types
// into them. The outcome is checked in the fields of the page or object, in the redraw count and
// in the log.
class PageHost : public IPrint2DHost {
 public:
  explicit PageHost(inspectortest::Log& log) : refill(log, "RefillObjects") {}
  TPrint2DPlot& Page() override { return page; }
  void DrawAll() override { ++redraws; }
  IProxyAction* RefillObjects() override { return &refill; }
  TPrint2DPlot page;
  // It grows and is not reset, so a test that judges an edit compares it with a count taken just
  // before that edit.
  int redraws = 0;
  inspectortest::FakeAction refill;
};

class Print2DSheetTest : public factorsheets::SheetFixture {
 protected:
  // The log lives in the base fixture and pageHost is a member, so both are constructed before
  // this body hands the host to the engine.
  Print2DSheetTest() : pageHost(log) { AttachPrint2DHost(engine, pageHost); }
  // Null asks for the settings of the page itself; any other object gets a sheet of its own.
  void Show(TPlotObject* obj) { AddPrint2DObjToProxy(engine, pageHost, obj); }
  TPrint2DPlot& page() { return pageHost.page; }
  PageHost pageHost;
};

TEST_F(Print2DSheetTest, SettingsByWhatThePageShows) {
  Show(nullptr);
  // With nothing on the page there is nothing to set, so the sheet has no rows at all.
  EXPECT_TRUE(Captions().empty());
  page().WorldPointSounds.resize(1);
  Show(nullptr);
  EXPECT_EQ(Captions(), Captions_t{"Высота подписей ИШ, м"});
  // One default element in a list is enough to bring in its rows. The row order is fixed by kind,
  // not by when the lists were filled: 1 row for sounds, 3 for microfs and 4 for isolines, 8 in
  // all.
  page().WorldMicrofs.resize(1);
  page().WorldDelones.resize(1);
  Show(nullptr);
  EXPECT_EQ(Captions(), (Captions_t{"Высота подписей ИШ, м", "Высота подписей РТ, м", "Добавлять УЗД в подпись РТ",
                                    "Значение для вывода", "Высота подписей изолиний, м",
                                    "Мин. длина подписываемой изолинии, м", "Изолинии", "Заливка"}));
  // Only the isolines stay, so 8 - 1 - 3 = 4 rows are left and the first is the height of their
  // labels.
  page().WorldPointSounds.clear();
  page().WorldMicrofs.clear();
  Show(nullptr);
  EXPECT_EQ(Captions().front(), "Высота подписей изолиний, м");
  EXPECT_EQ(Captions().size(), 4u);
}

TEST_F(Print2DSheetTest, TheShownValueOffersTwentyTwoLines) {
  // Every checked line is a caption, an equals sign and its own index. The list has two halves of
  // 11, day then night, so a night line stands 11 after its day line: the equivalent level is 9 by
  // day and 9 + 11 = 20 by night.
  const std::vector<std::string>& list = MicValueList();
  ASSERT_EQ(list.size(), 22u);
  EXPECT_EQ(list[0], "31.5 Гц (день)=0");
  EXPECT_EQ(list[9], "Эквивалентный (день)=9");
  EXPECT_EQ(list[10], "Максимальный (день)=10");
  EXPECT_EQ(list[12], "63 Гц (ночь)=12");
  EXPECT_EQ(list[20], "Эквивалентный (ночь)=20");
  EXPECT_EQ(list[21], "Максимальный (ночь)=21");
  page().WorldMicrofs.resize(1);
  // The row shows the caption without the "=20" part that the list carries. The indexes come out
  // of order, so each pass has to replace the value shown by the one before.
  for (const auto& [index, caption] :
       std::vector<std::pair<int, std::string>>{{20, "Эквивалентный (ночь)"}, {12, "63 Гц (ночь)"}, {9, "Эквивалентный (день)"}}) {
    page().MicValueIndex = index;
    Show(nullptr);
    EXPECT_EQ(editor.ValueOf("Значение для вывода"), caption) << index;
  }
}

TEST_F(Print2DSheetTest, EditsRedrawThePageAndTheLabelLengthRefills) {
  page().WorldMicrofs.resize(1);
  page().WorldDelones.resize(1);
  Show(nullptr);
  // Taken after the sheet is built, so redraws made while building it do not count as the effect
  // of the edit.
  const int before = pageHost.redraws;
  Edit("Высота подписей РТ, м", "2.5");
  EXPECT_DOUBLE_EQ(page().MicTextExtent, 2.5);
  EXPECT_GT(pageHost.redraws, before);
  // A label height needs a redraw but no refill, while the minimum label length needs the refill
  // too. The log is cumulative, so the later count of 1 belongs to the length edit alone.
  EXPECT_EQ(Logged("action:RefillObjects"), 0);
  Edit("Мин. длина подписываемой изолинии, м", "7");
  EXPECT_DOUBLE_EQ(page().IsolinesExtent, 7);
  EXPECT_EQ(Logged("action:RefillObjects"), 1);
  Toggle("Заливка");
  // Compared with a fresh plot instead of a literal, so the check holds whatever the default is.
  EXPECT_EQ(page().ShowColorFields, !TPrint2DPlot().ShowColorFields);
}

TEST_F(Print2DSheetTest, ScaleBarAndFrameRows) {
  TDrawingScale bar(&page());
  Show(&bar);
  // The trailing spaces belong to the captions, and the edit below has to name its row with the
  // same spelling.
  EXPECT_EQ(Captions(), (Captions_t{"Толщина линейки, м ", "Длина линейки, м ", "Шаг линейки, м "}));
  Edit("Длина линейки, м ", "250");
  // The row captioned as the length of the bar is stored in LineWidth, so the caption and the
  // field name do not match.
  EXPECT_DOUBLE_EQ(bar.LineWidth, 250);
  TDrawingBorder frame(&page());
  Show(&frame);
  EXPECT_EQ(Captions(), (Captions_t{"Толщина рамки, точки ", "Высота подписи, м", "Шаг сетки по X, м", "Шаг сетки по Y, м",
                                    "Показывать сетку", "Показывать надписи"}));
  Edit("Шаг сетки по X, м", "25");
  EXPECT_EQ(frame.NetXStep, 25);
  Edit("Толщина рамки, точки ", "не число");
  // The frame's thickness is stored in LineHeight. Text that is no number gives 0 here.
  EXPECT_EQ(frame.LineHeight, 0);
}

TEST_F(Print2DSheetTest, TextRowsAndTheHiddenTextAndAngle) {
  TPlotText text(&page(), TXYZ{}, 15, 2, "Въезд\\с улицы");
  Show(&text);
  EXPECT_EQ(Captions(), (Captions_t{"Текст", "Высота текста, м", "Угол, °", "Непрозрачный фон"}));
  // The doubled backslash in the source is a single one in the text. The row shows only what
  // stands before it, "Въезд", so the second line of the caption stays out of the cell.
  EXPECT_EQ(editor.ValueOf("Текст"), "Въезд");
  EXPECT_TRUE(ReadOnly("Текст"));
  int dialogs = 0;
  // Replaces the dialog with a counter. The result is true on each call because the count is
  // raised before it is compared with 0.
  page().RunTextDialog = [&dialogs](TPlotText&) { return ++dialogs > 0; };
  // The row takes no typing, yet its ellipsis button still opens the dialog, once per click.
  ClickEllipsis("Текст");
  EXPECT_EQ(dialogs, 1);
  // The flag removes the angle along with the text, which leaves two of the four rows. The sheet
  // has to be built again to see it.
  text.NoShowTextInProps = true;
  Show(&text);
  EXPECT_EQ(Captions(), (Captions_t{"Высота текста, м", "Непрозрачный фон"}));
}

TEST_F(Print2DSheetTest, LegendSchemeNameAndOnlyTheLegendBecomesTheSheetsObject) {
  auto shell = std::make_unique<platform::FakeShellServices>();
  // Each scheme carries its own index in its name, so the name shown tells which index was read:
  // the legend made with 3 must show "Схема 3".
  for (int k = 0; k < 10; ++k) {
    platform::TColorSheme sheme;
    sheme.ColorShemeName = "Схема " + std::to_string(k);
    shell->Schemes().push_back(sheme);
  }
  // The scope takes over the shell, so the schemes have to be added before the move, and the scope
  // has to exist before the legend's sheet looks up a name.
  platform::ScopedShellServices scope(std::move(shell));
  TDrawingLegend legend(&page(), 3, TXYZ{}, 1, true);
  Show(&legend);
  EXPECT_EQ(Captions(), (Captions_t{"Цветовая схема", "Высота юнита, м", "Вертикальная"}));
  EXPECT_EQ(editor.ValueOf("Цветовая схема"), "Схема 3");
  EXPECT_TRUE(ReadOnly("Цветовая схема"));
  EXPECT_EQ(engine.CurObject, &legend);
  // Past the end of the ten schemes: the row is left empty and no scheme is looked up by a bad
  // index.
  legend.ShemeIDX = 99;
  Show(&legend);
  EXPECT_EQ(editor.ValueOf("Цветовая схема"), "");
  TDrawingScale bar(&page());
  Show(&bar);
  // Showing the scale bar does not replace the engine's current object, so the legend shown
  // earlier is still there. The page's own sheet below must leave it alone as well.
  EXPECT_EQ(engine.CurObject, &legend);
  page().WorldMicrofs.resize(1);
  Show(nullptr);
  EXPECT_EQ(engine.CurObject, &legend);
}

}  // namespace

/*
 * Checks that a sheet's look can be written as a template text and applied to another sheet.
 * Writing collects one style per tag from the items into ViewDefaults, then adds margins, text
 * groups, legends and scale bars; applying restyles the items already there by tag and creates the
 * legends, bars and texts anew. Most tests write from one sheet, apply to a second and compare the
 * items' JSON. The rest feed in damaged text to pin down what is skipped, what is left half read
 * and what throws.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "views/drawings/DrawingBorder.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPDrawingScale.h"
#include "views/drawings/GPDrawingText.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/SheetTestFixtures.h"

namespace {

using sheet_tests::PlanSheet;

// The top-level items of one class, in list order.
template <class Item>
std::vector<Item*> ItemsOf(const TGDIPPlot& plot) {
  // The pointers belong to the plot and last only as long as its items. The dynamic_cast also lets
  // through classes derived from Item, and children inside groups are not searched.
  std::vector<Item*> items;
  for (const auto& item : plot.Items)
    if (auto* typed = dynamic_cast<Item*>(item.get())) items.push_back(typed);
  return items;
}

template <class Item>
std::vector<std::string> JsonOf(const TGDIPPlot& plot) {
  std::vector<std::string> texts;
  for (const Item* item : ItemsOf<Item>(plot)) texts.push_back(item->ToJSONString(false));
  return texts;
}

// The text becomes a child of the group, not a top-level item, and the reference returned lets the
// caller set further fields.
TGPDrawingText& UserText(TGPDrawingTextGroup& group, const std::string& text, const TXYZ& at) {
  auto& label = MakeDrawingItem<TGPDrawingText>(*group.ParentPlot, &group);
  label.Text = text;
  label.Position = at;
  label.isManual = true;
  return label;
}

// Sheet A of the template tests: a restyled frame, margins 10/15/5/25 mm, two legends, one scale
// bar and a user text group with two texts.
std::unique_ptr<TGDIPPlot> StyledSheet() {
  auto plot = PlanSheet();
  auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  frame.PenColor = 0x0000FF;
  frame.BorderWidthMM = 0.7;
  frame.NetXStep = 25;
  frame.NetYStep = 10;
  frame.TxtFont.Bold = true;
  plot->BordersMM = {.Left = 10, .Top = 5, .Right = 15, .Bottom = 25};
  auto& first = MakeDrawingItem<TGPDrawingLegend>(*plot, nullptr, 1, TXYZ{5, 45, 0}, 4.0, true);
  first.TitleText = "дБА";
  first.isManual = true;
  auto& second = MakeDrawingItem<TGPDrawingLegend>(*plot, nullptr, 0, TXYZ{60, 45, 0}, 2.5, false);
  second.SizeInMeters = true;
  second.isManual = true;
  auto& bar = MakeDrawingItem<TGPDrawingScale>(*plot, nullptr, 100.0, 20.0, TXYZ{70, 10, 0});
  bar.BorderVisible = false;
  bar.isManual = true;
  auto& group = MakeDrawingItem<TGPDrawingTextGroup>(*plot, nullptr);
  group.Name = kUserTextGroupName;
  group.isManual = true;
  UserText(group, "Жилой дом", {20, 20, 0}).RotAngle = 30;
  // The quotes in this text test the escaping: the group is stored in the template as a string
  // that itself holds JSON, so they are escaped at both levels.
  UserText(group, "Котельная \"А\"", {40, 10, 0}).TxtSize = 7;
  return plot;
}

TEST(GDIPPlotTemplates, ATemplateCarriesStylesMarginsLegendsScaleBarsAndTexts) {
  const auto a = StyledSheet();
  const std::string text = a->MakeTemplateJSONString();
  const auto b = PlanSheet();
  // The target needs its own frame to receive the style. Applying a template adds no frame beside
  // it, or the two lists of frame JSON below would differ in length.
  MakeDrawingItem<TDrawingBorder>(*b, nullptr);
  b->SetTemplateJSONString(text);
  EXPECT_EQ(b->BordersMM, (TSheetBorders{10, 5, 15, 25}));
  EXPECT_EQ(JsonOf<TDrawingBorder>(*b), JsonOf<TDrawingBorder>(*a));
  EXPECT_EQ(JsonOf<TGPDrawingLegend>(*b), JsonOf<TGPDrawingLegend>(*a));
  EXPECT_EQ(JsonOf<TGPDrawingScale>(*b), JsonOf<TGPDrawingScale>(*a));
  EXPECT_EQ(JsonOf<TGPDrawingTextGroup>(*b), JsonOf<TGPDrawingTextGroup>(*a));
  const auto groups = ItemsOf<TGPDrawingTextGroup>(*b);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->Name, "Пользовательские тексты");
  EXPECT_TRUE(groups[0]->isManual && groups[0]->visible);
  for (const auto* item : ItemsOf<TGPDrawingLegend>(*b)) EXPECT_TRUE(item->isManual && item->visible);
  for (const auto* item : ItemsOf<TGPDrawingScale>(*b)) EXPECT_TRUE(item->isManual && item->visible);
  // The margins reach the page at its next sizing.
  b->SetPageWidth(1000, 96);
  // 96 dpi gives 3 whole pixels per millimetre, so margins of 10, 5, 15 and 25 mm become 30, 15,
  // 45 and 75 pixels.
  EXPECT_EQ(b->BordersInt, (TSheetBorders{30, 15, 45, 75}));
}

TEST(GDIPPlotTemplates, TheTemplatesTextHoldsItsPairsInTheirForms) {
  const auto a = StyledSheet();
  // A second tagged item shows that the style pairs are named by tag and written first, with 1
  // before 11.
  MakeDrawingItem<TDrawingSimplePolygonsSet>(*a, nullptr).tag = 11;
  const std::string text = a->MakeTemplateJSONString();
  // The ordered form keeps the pairs as they stand in the text; plain nlohmann::json would sort
  // the keys and hide their real order.
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : parsed.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "11", "BorderMMLeft", "BorderMMRight", "BorderMMTop",
                                            "BorderMMBottom", "TextGroup", "Legends", "Scales"}));
  // Styles and the text group are strings with JSON inside and must be unpacked before comparing,
  // whereas legends and scale bars are arrays of real objects.
  EXPECT_EQ(parsed["1"].get<std::string>(), ItemsOf<TDrawingBorder>(*a)[0]->ToJSONString(false));
  EXPECT_EQ(parsed["BorderMMRight"], 15);
  EXPECT_EQ(parsed["BorderMMTop"], 5);
  EXPECT_EQ(parsed["TextGroup"].get<std::string>(), ItemsOf<TGPDrawingTextGroup>(*a)[0]->ToJSONString(false));
  ASSERT_TRUE(parsed["Legends"].is_array());
  ASSERT_EQ(parsed["Legends"].size(), 2u);
  EXPECT_TRUE(parsed["Legends"][1].is_object());
  EXPECT_EQ(parsed["Scales"].size(), 1u);
  EXPECT_EQ(a->ViewDefaults.size(), 2u) << "made from the items";
}

// The pairs are left out altogether rather than written as empty lists, while the margins are
// written even at their initial 20 mm.
TEST(GDIPPlotTemplates, ASheetWithoutLegendsOrScaleBarsWritesNeither) {
  const auto plot = PlanSheet();
  MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  const nlohmann::json parsed = nlohmann::json::parse(plot->MakeTemplateJSONString());
  EXPECT_FALSE(parsed.contains("Legends"));
  EXPECT_FALSE(parsed.contains("Scales"));
  EXPECT_FALSE(parsed.contains("TextGroup"));
  EXPECT_TRUE(parsed.contains("1"));
  EXPECT_EQ(parsed["BorderMMLeft"], 20);
}

// Legends and scale bars are added without looking for equal ones, so 2 legends become 4 and 1 bar
// becomes 2. Texts double too, but within one group: children 0 and 1 come from the first run, and
// child 2 starts the second.
TEST(GDIPPlotTemplates, ApplyingATemplateTwiceAddsItsItemsTwice) {
  const std::string text = StyledSheet()->MakeTemplateJSONString();
  const auto b = PlanSheet();
  b->SetTemplateJSONString(text);
  b->SetTemplateJSONString(text);
  EXPECT_EQ(ItemsOf<TGPDrawingLegend>(*b).size(), 4u);
  EXPECT_EQ(ItemsOf<TGPDrawingScale>(*b).size(), 2u);
  const auto groups = ItemsOf<TGPDrawingTextGroup>(*b);
  ASSERT_EQ(groups.size(), 1u) << "the second application adds to the group the first made";
  ASSERT_EQ(groups[0]->Childs.size(), 4u);
  EXPECT_EQ(dynamic_cast<const TGPDrawingText&>(*groups[0]->Childs[2]).Text, "Жилой дом");
}

TEST(GDIPPlotTemplates, EveryTextGroupOfASheetTravelsAndTheirTextsJoinOneGroup) {
  const auto a = PlanSheet();
  auto& first = MakeDrawingItem<TGPDrawingTextGroup>(*a, nullptr);
  UserText(first, "Первая", {1, 1, 0});
  auto& second = MakeDrawingItem<TGPDrawingTextGroup>(*a, nullptr);
  UserText(second, "Вторая", {2, 2, 0});
  UserText(second, "Третья", {3, 3, 0});
  const std::string text = a->MakeTemplateJSONString();
  std::size_t pairs = 0;
  // The raw text is searched because a parsed object holds one value per key and would hide the
  // repeated pair. For the same reason the template must be applied pair by pair, or the texts of
  // one group would be lost.
  for (std::size_t at = text.find("\"TextGroup\""); at != std::string::npos; at = text.find("\"TextGroup\"", at + 1))
    ++pairs;
  EXPECT_EQ(pairs, 2u) << "one pair per group";
  const auto b = PlanSheet();
  b->SetTemplateJSONString(text);
  const auto groups = ItemsOf<TGPDrawingTextGroup>(*b);
  ASSERT_EQ(groups.size(), 1u);
  std::vector<std::string> texts;
  for (const auto& child : groups[0]->Childs) texts.push_back(dynamic_cast<const TGPDrawingText&>(*child).Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Первая", "Вторая", "Третья"}));
}

TEST(GDIPPlotTemplates, TemplateTextsJoinTheSheetsOwnGroup) {
  const std::string text = StyledSheet()->MakeTemplateJSONString();
  const auto b = PlanSheet();
  auto& own = MakeDrawingItem<TGPDrawingTextGroup>(*b, nullptr);
  UserText(own, "Свой", {1, 1, 0});
  b->SetTemplateJSONString(text);
  ASSERT_EQ(ItemsOf<TGPDrawingTextGroup>(*b).size(), 1u);
  // One text of its own plus two from the template. The sheet's group is extended, not replaced,
  // so the reference taken before the call still holds.
  ASSERT_EQ(own.Childs.size(), 3u);
  EXPECT_EQ(dynamic_cast<const TGPDrawingText&>(*own.Childs[0]).Text, "Свой");
}

TEST(GDIPPlotTemplates, BadPairsAreSkippedAndTheOthersApplied) {
  const auto plot = PlanSheet();
  auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  // This frame belongs to no sheet; it only supplies a valid style text.
  const auto styled = MakeLooseDrawingItem<TDrawingBorder>();
  styled->PenColor = 0x00FF00;
  const std::string style = styled->ToJSONString(false);
  nlohmann::ordered_json text;
  text["BorderMMTop"] = "abc";
  text["frame"] = style;
  text["BorderMMLeft"] = 12;
  text["Legends"] = "не список";
  text["BorderMMRight"] = 7.5;
  text["TextGroup"] = nlohmann::json::object();
  // The valid style comes last on purpose: it takes effect only if none of the bad pairs before it
  // stops the reading. The same style under "frame" must not be remembered, as that key is no tag
  // number.
  text["1"] = style;
  plot->SetTemplateJSONString(text.dump());
  // A margin that is present but not a whole number becomes 0, while one missing from the template
  // keeps its 20 mm.
  EXPECT_EQ(plot->BordersMM.Top, 0) << "\"abc\" is no integer";
  EXPECT_EQ(plot->BordersMM.Left, 12);
  EXPECT_EQ(plot->BordersMM.Right, 0) << "7.5 is no integer";
  EXPECT_EQ(plot->BordersMM.Bottom, 20) << "not in the template";
  EXPECT_EQ(frame.PenColor, 0x00FF00);
  EXPECT_EQ(plot->ViewDefaults.size(), 1u);
  EXPECT_EQ(plot->Items.size(), 1u) << "no empty text group was left behind";
}

// The cut-off object is the telling case: its first pair is complete, yet the margin stays at 20,
// so the whole text has to be parsed before the first pair is applied. The remembered styles are
// cleared even when the call throws.
TEST(GDIPPlotTemplates, ATextThatIsNoObjectFailsBeforeAnyPairIsApplied) {
  for (const std::string text : {"не JSON", "[{\"BorderMMTop\":5}]", "{\"BorderMMTop\":5", ""}) {
    const auto plot = PlanSheet();
    plot->ViewDefaults[1] = "{}";
    EXPECT_THROW(plot->SetTemplateJSONString(text), ESheetJsonError) << text;
    EXPECT_EQ(plot->BordersMM.Top, 20) << text;
    EXPECT_TRUE(plot->ViewDefaults.empty()) << text;
  }
}

// The legends and the bar lack most of their fields, so reading breaks off part way. What was read
// by then stays, the missing fields keep the values the item was made with, and the item remains
// on the sheet without being marked manual. One broken element doesn't stop the next.
TEST(GDIPPlotTemplates, ALegendOrScaleBarThatCannotBeReadStaysHalfReadAndNotManual) {
  const auto plot = PlanSheet();
  plot->SetTemplateJSONString(R"({"Legends":[{"Alfa":0.5,"isVert":"0"},{"Alfa":0.25}],"Scales":[{"Alfa":0.3}]})");
  const auto legends = ItemsOf<TGPDrawingLegend>(*plot);
  ASSERT_EQ(legends.size(), 2u);
  EXPECT_EQ(legends[0]->Alfa, 0.5);
  EXPECT_FALSE(legends[0]->isVert);
  EXPECT_FALSE(legends[0]->isManual);
  EXPECT_EQ(legends[1]->Alfa, 0.25) << "each element on its own";
  EXPECT_EQ(legends[0]->ShemeIDX, 0);
  EXPECT_EQ(legends[0]->TickHeightMM, 3);
  const auto bars = ItemsOf<TGPDrawingScale>(*plot);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]->LineWidth, 10);
  EXPECT_EQ(bars[0]->MaxTick, 2);
  EXPECT_EQ(bars[0]->LeftTop, (TXYZ{0, 0, 0}));
}

TEST(GDIPPlotTemplates, ItemsOfOneTagAllTakeTheStyleOfTheLast) {
  const auto plot = PlanSheet();
  auto& first = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  auto& second = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  first.PenColor = 0x0000FF;
  second.PenColor = 0x00FF00;
  second.NetXStep = 15;
  MakeDrawingItem<sheet_tests::TProbeItem>(*plot, nullptr).tag = 3;  // no JSON form: left out
  // ViewDefaults holds one style per tag, so the second frame's style overwrites the first one's,
  // and SetDefaults then hands it to both.
  plot->MakeDefaults();
  EXPECT_EQ(plot->ViewDefaults.size(), 1u);
  plot->SetDefaults();
  EXPECT_EQ(first.ToJSONString(false), second.ToJSONString(false));
  EXPECT_EQ(first.PenColor, 0x00FF00);
  EXPECT_EQ(first.NetXStep, 15);
}

// A set whose reading of its style is watched, with children its UpdateChilds restyles.
class TWatchedSet : public TDrawingPolyLinesSet {
 public:
  using TDrawingPolyLinesSet::TDrawingPolyLinesSet;
  int Passed = 0;
  // Only counts the calls and doesn't run the base version, so Passed shows how often a style was
  // handed on to the children.
  void UpdateChilds() override { ++Passed; }
};

TEST(GDIPPlotTemplates, SetDefaultsPassesStylesOnUnlessTheReadingFails) {
  const auto plot = PlanSheet();
  auto& kept = MakeDrawingItem<TWatchedSet>(*plot, nullptr);
  kept.tag = 5;
  auto& broken = MakeDrawingItem<TWatchedSet>(*plot, nullptr);
  broken.tag = 6;
  auto& untagged = MakeDrawingItem<TWatchedSet>(*plot, nullptr);
  auto& unremembered = MakeDrawingItem<TWatchedSet>(*plot, nullptr);
  unremembered.tag = 9;
  kept.PenWidth = 0.5;
  plot->MakeDefaults();
  // Changed after the styles were remembered, so SetDefaults has to bring back 0.5.
  kept.PenWidth = 2;
  // Replaces the remembered style with one that fails at PenColor, after PenStyle has been read.
  // The item keeps the new pen style, but its children are not updated.
  plot->ViewDefaults[6] = R"({"PenStyle":3,"PenColor":"не цвет"})";
  plot->SetDefaults();
  EXPECT_EQ(kept.PenWidth, 0.5);
  EXPECT_EQ(kept.Passed, 1);
  EXPECT_EQ(broken.PenStyle, 3) << "what was read before the failure stays";
  EXPECT_EQ(broken.Passed, 0);
  EXPECT_EQ(untagged.Passed, 0);
  // Its tag was set before MakeDefaults ran, and it is updated once, unlike the item left without
  // a tag.
  EXPECT_EQ(unremembered.Passed, 1);
}

}  // namespace

/*
 * Checks the catalogue where commands, menus, tool tabs and window makers are registered, and the
 * keeper that makes windows by name and holds on to them. Two tests fill a catalogue out of order
 * or twice and then read the assembled rows back or expect a refusal. The other two register
 * window makers, build a keeper from the catalogue and a stub context from the keeper, in that
 * order. A request then goes from the context to the keeper, which runs the maker with that same
 * context and its parent widget.
 */
#include "views/kit/CommandCatalogue.h"
#include "views/kit/KeptWindows.h"
#include "world/Architect.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TMenuEntry Entry(const std::string& name) {
  TMenuEntry entry;
  entry.name = name;
  return entry;
}

TToolButtonRow Button(const std::string& command) {
  TToolButtonRow button;
  button.hint = command;
  button.command = command;
  return button;
}

std::vector<std::string> Names(const std::vector<TMenuEntry>& entries) {
  std::vector<std::string> names;
  for (const TMenuEntry& entry : entries) names.push_back(entry.name);
  return names;
}

std::vector<std::string> Commands(const std::vector<TToolButtonRow>& buttons) {
  std::vector<std::string> names;
  for (const TToolButtonRow& button : buttons) names.push_back(button.command);
  return names;
}

// The registrations come out of rank order, so the expected lists can only result from ordering by
// rank. "Файл" is added second with rank 10 and must still precede "Вид" with rank 30.
TEST(CommandCatalogue, PlacesShowTheirEntriesByRankWhoeverRegisteredThem) {
  TCommandCatalogue catalogue;
  // The main window's part, then a subsystem that puts its entries between.
  catalogue.AddMenu("Вид", 30);
  catalogue.AddMenu("Файл", 10);
  catalogue.AddMenuEntry("Вид", 10, Entry("ShowGuide"));
  catalogue.AddMenuEntry("Вид", 30, Entry("GISReader"));
  catalogue.AddToolTab("TabSheet7", "Инсоляция и КЕО", 70);
  catalogue.AddToolTab("TabSheet1", "Объекты сцены", 10);
  catalogue.AddToolButton("TabSheet1", 10, Button("SetPolyLine"));
  // Rank 20 arrives after a rank 30 entry of the same menu and must land between ranks 10 and 30,
  // so the ranks added as 10, 30, 20, 30 are read as 10, 20, 30, 30.
  catalogue.AddMenuEntry("Вид", 20, Entry("OpenRiskForm"));
  catalogue.AddMenuEntry("Вид", 30, Entry("Action2"));
  catalogue.AddToolTab("TabSheet5", "ОНД-86", 50);
  catalogue.AddToolButton("TabSheet5", 20, Button("AddONDCalcPoint"));
  catalogue.AddToolButton("TabSheet5", 10, Button("OpenONDTests"));

  const std::vector<TMenuRow> menus = catalogue.Menus();
  // ASSERT stops the test here on a wrong count, so the indexing below cannot run past the end.
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].caption, "Файл");
  // A menu without entries stays in the list instead of being dropped; the same holds for the tab
  // without buttons below.
  EXPECT_TRUE(menus[0].entries.empty());
  EXPECT_EQ(menus[1].caption, "Вид");
  // One rank keeps the order of registration.
  EXPECT_EQ(Names(menus[1].entries), (std::vector<std::string>{"ShowGuide", "OpenRiskForm", "GISReader", "Action2"}));
  const std::vector<TToolTabRow> tabs = catalogue.ToolTabs();
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0].name, "TabSheet1");
  EXPECT_EQ(tabs[1].name, "TabSheet5");
  EXPECT_EQ(tabs[1].caption, "ОНД-86");
  EXPECT_EQ(Commands(tabs[1].buttons), (std::vector<std::string>{"OpenONDTests", "AddONDCalcPoint"}));
  EXPECT_EQ(tabs[2].name, "TabSheet7");
  EXPECT_TRUE(tabs[2].buttons.empty());

  // The two toolbars are single places: a rank is enough, and nothing has to be registered before
  // their buttons or entries.
  catalogue.AddLeftToolButton(20, Button("ClearSelection"));
  catalogue.AddLeftToolButton(10, Button("SetPointer"));
  EXPECT_EQ(Commands(catalogue.LeftToolBar()), (std::vector<std::string>{"SetPointer", "ClearSelection"}));
  catalogue.AddToolBarEntry(20, Entry("SaveProject"));
  catalogue.AddToolBarEntry(10, Entry("Action1"));
  EXPECT_EQ(Names(catalogue.ToolBar()), (std::vector<std::string>{"Action1", "SaveProject"}));
}

TEST(CommandCatalogue, ANameGivenTwiceOrAPlaceNobodyMadeIsAFaultOfTheProgram) {
  TCommandCatalogue catalogue;
  TActionRow row;
  row.name = "OpenRiskForm";
  row.caption = "Риски";
  catalogue.AddAction(row);
  EXPECT_THROW(catalogue.AddAction(row), std::logic_error);
  ASSERT_NE(catalogue.FindAction("OpenRiskForm"), nullptr);
  EXPECT_EQ(catalogue.FindAction("OpenRiskForm")->caption, "Риски");
  // The lookup wants the whole name. "Risk" is only a part of "OpenRiskForm", and a miss gives
  // null, not an exception.
  EXPECT_EQ(catalogue.FindAction("Risk"), nullptr);
  // The handler carries the same name as the action above and is accepted: a name must be unique
  // among its own kind, not across the catalogue.
  catalogue.AddHandler("OpenRiskForm", [](ICommandContext&) {});
  EXPECT_THROW(catalogue.AddHandler("OpenRiskForm", [](ICommandContext&) {}), std::logic_error);
  catalogue.AddWindowMaker("RiskForm", [](ICommandContext&, QWidget*) { return nullptr; });
  EXPECT_THROW(catalogue.AddWindowMaker("RiskForm", [](ICommandContext&, QWidget*) { return nullptr; }),
               std::logic_error);
  catalogue.AddMenu("Вид", 30);
  // The rank differs (40 against 30) and the menu is still refused, because the caption alone
  // identifies it. A tab is identified by its name in the same way, whatever its caption and rank.
  EXPECT_THROW(catalogue.AddMenu("Вид", 40), std::logic_error);
  catalogue.AddToolTab("TabSheet5", "ОНД-86", 50);
  EXPECT_THROW(catalogue.AddToolTab("TabSheet5", "ЭМИ", 60), std::logic_error);

  // An entry of a menu or a tab that nobody registered would be lost: it is refused.
  catalogue.AddMenuEntry("Сервис", 10, Entry("OpenRiskForm"));
  EXPECT_THROW(catalogue.Menus(), std::logic_error);
  catalogue.AddToolButton("TabSheet9", 10, Button("OpenRiskForm"));
  EXPECT_THROW(catalogue.ToolTabs(), std::logic_error);
}

// A context with no world that ignores actions. Its KeptWindow passes itself and its parent widget
// to the keeper, so a maker sees the very object the test holds.
class Context : public ICommandContext {
 public:
  explicit Context(TKeptWindows& windows) : windows_(windows) {}
  TWorld* CommandWorld() const override { return nullptr; }
  std::vector<TWorld*> OpenWorlds() const override { return {}; }
  void ExecuteAction(const std::string&) override {}
  QWidget* CommandWindow() override { return &parent; }
  QWidget* KeptWindow(const std::string& name) override { return windows_.Window(name, *this, &parent); }
  std::optional<std::array<TXYZ, 2>> AskPlanRectangle(const std::array<TXYZ, 2>&) override { return std::nullopt; }
  // Being called at all marks the test as failed, but execution goes on.
  void InitAndShowNewWorld(std::unique_ptr<TWorld>) override { ADD_FAILURE() << "no command here makes a world"; }
  // Qt's parent ownership applies: windows made under this widget are destroyed with it unless
  // they were deleted earlier.
  QWidget parent;

 private:
  // A reference, so the keeper has to outlive the context; the tests declare the keeper first.
  TKeptWindows& windows_;
};

TEST(KeptWindows, AWindowIsMadeOnFirstUseKeptAndMadeAgainOnlyAfterItWasDeleted) {
  TCommandCatalogue catalogue;
  int made = 0;
  catalogue.AddWindowMaker("RiskForm", [&made](ICommandContext& context, QWidget* parent) {
    ++made;
    EXPECT_EQ(parent, context.CommandWindow());
    auto* window = new QWidget(parent);
    window->setObjectName("RiskForm");
    return window;
  });
  TKeptWindows windows(catalogue);
  Context context(windows);
  // Made only looks. Before the first request it answers null and does not run the maker.
  EXPECT_EQ(windows.Made("RiskForm"), nullptr);
  QWidget* first = context.KeptWindow("RiskForm");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parentWidget(), &context.parent);
  EXPECT_EQ(context.KeptWindow("RiskForm"), first);
  EXPECT_EQ(windows.Made("RiskForm"), first);
  EXPECT_EQ(windows.MadeAs<QWidget>("RiskForm"), first);
  EXPECT_EQ(KeptWindowAs<QWidget>(context, "RiskForm"), first);
  // The repeated requests above, through the context and through the keeper, ran the maker once in
  // all.
  EXPECT_EQ(made, 1);
  // Deleting a child widget also takes it off its parent, so the context will not delete it again.
  // The keeper has to notice too: it must answer null, not the old pointer.
  delete first;
  EXPECT_EQ(windows.Made("RiskForm"), nullptr);
  QWidget* second = context.KeptWindow("RiskForm");
  ASSERT_NE(second, nullptr);
  // The counter proves that a new window was made. Comparing the pointers would not, because the
  // new widget may get the old address.
  EXPECT_EQ(made, 2);
  // No maker of that name: no window.
  EXPECT_EQ(context.KeptWindow("Unknown"), nullptr);
  EXPECT_EQ(windows.Made("Unknown"), nullptr);
}

// A kept window that remembers the worlds it was told of.
class HoldingWindow : public QWidget, public IWorldClosedListener {
 public:
  explicit HoldingWindow(QWidget* parent) : QWidget(parent) {}
  // Stores the pointer without reading through it, which lets the test pass an address that is not
  // a world.
  void WorldClosed(const TWorld* world) override { closed.push_back(world); }
  std::vector<const TWorld*> closed;
};

TEST(KeptWindows, AClosingWorldReachesTheMadeWindowsThatHoldWorlds) {
  TCommandCatalogue catalogue;
  for (const char* name : {"ExportForm", "GISReader"})
    catalogue.AddWindowMaker(name, [](ICommandContext&, QWidget* parent) { return new HoldingWindow(parent); });
  // This window is a plain QWidget and no listener, so the notification has to pass over it.
  catalogue.AddWindowMaker("RiskForm", [](ICommandContext&, QWidget* parent) { return new QWidget(parent); });
  TKeptWindows windows(catalogue);
  Context context(windows);
  // Used as an identity only: any distinct address will do as long as nobody dereferences it.
  const auto* world = reinterpret_cast<const TWorld*>(&catalogue);
  // Nothing made yet: nobody to tell.
  windows.WorldClosed(world);
  auto* holding = KeptWindowAs<HoldingWindow>(context, "ExportForm");
  ASSERT_NE(holding, nullptr);
  context.KeptWindow("RiskForm");
  windows.WorldClosed(world);
  // One entry after two notifications: the one sent before the window existed is not delivered
  // later.
  EXPECT_EQ(holding->closed, std::vector<const TWorld*>{world});
  // A deleted window is told nothing; one made afterwards is.
  delete holding;
  auto* other = KeptWindowAs<HoldingWindow>(context, "GISReader");
  windows.WorldClosed(world);
  EXPECT_EQ(other->closed, std::vector<const TWorld*>{world});
}

}  // namespace

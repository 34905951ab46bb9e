// The air-dispersion and EMI commands as their subsystem registers them, alone: on the active
// world's active view, and not at all without a world or while a calculation runs.

#include "factors/ui/FactorsCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/MainCommandsTestSupport.h"
#include "factors/EMILib.h"
#include "support/TestPaths.h"
#include "views/kit/CommandCatalogue.h"

namespace {

using commandtest::CommandFixture;
using W = TWorldOperations;

const TCommandCatalogue& Factors() {
  static const TCommandCatalogue catalogue = [] {
    TCommandCatalogue filled;
    RegisterFactorsCommands(filled);
    return filled;
  }();
  return catalogue;
}

void RunRegistered(CommandFixture& f, const std::string& name) {
  const auto handler = Factors().Handlers().find(name);
  ASSERT_NE(handler, Factors().Handlers().end()) << name;
  handler->second(f.host);
}

TEST(FactorsCommands, TheFieldModesLayOutAFlatFieldAndTheSectionsLeaveTheKind) {
  struct Case {
    const char* command;
    TWorldOperations operation;
    bool flatField;
  };
  const Case cases[] = {
      {"SetAddHorONDDelone", W::wAddHorONDDelone, true},   {"SetAddVertONDDelone", W::wAddVertONDDelone, false},
      {"SetAddHorEmiDelone", W::wAddHorEmiDelone, true},   {"SetAddVertEmiDelone", W::wAddVertEmiDelone, false},
      {"AddAntenna", W::wAddAntenna, false},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.view.NeedDelone3D = true;
    RunRegistered(f, c.command);
    EXPECT_EQ(f.view.ActiveOperation, c.operation) << c.command;
    EXPECT_EQ(f.view.NeedDelone3D, !c.flatField) << c.command;
  }
  // Not a scene window: the operation starts, and there is no viewer to show it.
  CommandFixture plan(TMirrorKind::FloorPlanEditor);
  RunRegistered(plan, "AddEmiCalcPoint");
  EXPECT_EQ(plan.view.ActiveOperation, W::wAddEmiCalcPoint);
  EXPECT_FALSE(plan.view.viewerCursor.has_value());
  EXPECT_EQ(plan.view.refreshes, 0);
}

// The selected antenna of the fixture's world, and a pattern file it refuses.
std::string SelectAntennaWithBrokenFile(CommandFixture& f, const testsupport::TempDir& dir) {
  TPointAntenna* antenna = f.world->EMIManager->AddSource(std::make_unique<TPointAntenna>(TXYZ{10, 10, 2}));
  f.Select(antenna);
  f.world->Saved = true;
  const std::string file = (dir / "broken.msi").string();
  std::ofstream(file) << "not a pattern\n";
  return file;
}

TEST(FactorsCommands, NothingWithoutAWorld) {
  CommandFixture f;
  testsupport::TempDir dir;
  const std::string file = SelectAntennaWithBrokenFile(f, dir);
  f.person->QueueFileName(file);
  f.host.world = nullptr;
  RunRegistered(f, "AddAntenna");
  RunRegistered(f, "AntennaFileOpen");
  EXPECT_EQ(f.view.ActiveOperation, W::wDefault);
  EXPECT_TRUE(f.Messages().empty());
  // With a world both run; the file queued before is the one asked for now.
  f.host.world = f.world.get();
  RunRegistered(f, "SetAddHorEmiDelone");
  EXPECT_EQ(f.view.ActiveOperation, W::wAddHorEmiDelone);
  RunRegistered(f, "AntennaFileOpen");
  EXPECT_EQ(f.Messages().size(), 1u);
}

// The pattern's open dialog lists the pattern files (and every file), not an empty type list.
TEST(FactorsCommands, ThePatternsOpenDialogOffersPatternFiles) {
  CommandFixture f;
  testsupport::TempDir dir;
  SelectAntennaWithBrokenFile(f, dir);
  RunRegistered(f, "AntennaFileOpen");
  const std::vector<platform::FileNameQuestion> asked = f.person->FileNameQuestions();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].filter.find("*.msi"), std::string::npos) << asked[0].filter;
  EXPECT_EQ(asked[0].filter.rfind("Диаграмма направленности", 0), 0u) << asked[0].filter;
  EXPECT_EQ(asked[0].defaultExt, ".msi");
}

}  // namespace

// The colour-scheme edits without the window: new-scheme checks, protected schemes, deletion
// with every stored position following, and what "Выбрать" gives to each kind of asker.
#include "views/drawings/palette/ColorShemeEditing.h"

#include <gtest/gtest.h>

#include "core/Delone.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/palette/PaletteFixture.h"
#include "world/FieldTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/fields/DeloneGroup.h"

namespace {

using palettetest::FakeColorShemeHost;
using palettetest::ScriptedProgram;

// A check gives either a message or a scheme, never both, and the loop asserts this for each row.
// The minimum must be a whole multiple of the step: 32 / 5 = 6.4 is refused, while -35 / 5 = -7
// passes. The quotient needs a tolerance, or 0.3 with a step of 0.1 would fail.
TEST(ColorShemeEditing, NewSchemeChecksItsStepAndMinimum) {
  const struct {
    const char* step;
    const char* minimum;
    const char* message;  // empty: accepted
  } cases[] = {
      {"5", "30", ""},
      {"2.5", "37.5", ""},
      {"5", "32", palette::kMinValueNotMultiple},
      {"0.1", "0.3", ""},  // 0.3 / 0.1 is just below 3 in floating point
      {"0,1", "0,3", ""},  // the tolerant conversion
      {"5", "-35", ""},
      {"0", "30", palette::kStepNotPositive},
      {"-5", "30", palette::kStepNotPositive},
      {"5", "abc", palette::kMinValueNotNumber},
      {"5", "", palette::kMinValueNotNumber},
      {"abc", "abc", palette::kMinValueNotNumber},  // the minimum is read first
  };
  for (const auto& c : cases) {
    const palette::TNewShemeCheck check = palette::CheckNewSheme("Схема 10", c.step, c.minimum);
    EXPECT_EQ(check.message, c.message) << c.step << " " << c.minimum;
    EXPECT_EQ(check.sheme.has_value(), std::string(c.message).empty()) << c.step << " " << c.minimum;
  }
  const palette::TNewShemeCheck accepted = palette::CheckNewSheme("Схема 10", "2.5", "37.5");
  ASSERT_TRUE(accepted.sheme.has_value());
  EXPECT_EQ(accepted.sheme->ColorShemeName, "Схема 10");
  EXPECT_DOUBLE_EQ(accepted.sheme->ColorShemeStep, 2.5);
  EXPECT_DOUBLE_EQ(accepted.sheme->ColorShemeMinValue, 37.5);
  // One white colour is the starting content, the same that the window adds for a new row.
  EXPECT_EQ(accepted.sheme->ColorSheme, (std::vector<TColor>{0xFFFFFF}));
  // A scheme marked Deleted would be left out by the next save.
  EXPECT_FALSE(accepted.sheme->Deleted);
}

// The minimum is read first, so it has to be a valid number here for the check to reach the step.
// The message then comes from the failed conversion and quotes the typed text.
TEST(ColorShemeEditing, AStepThatIsNoNumberIsRefusedWithTheConversionMessage) {
  const palette::TNewShemeCheck check = palette::CheckNewSheme("x", "шаг", "30");
  EXPECT_FALSE(check.sheme.has_value());
  EXPECT_FALSE(check.message.empty());
  EXPECT_NE(check.message, palette::kMinValueNotNumber);
  EXPECT_NE(check.message.find("шаг"), std::string::npos) << check.message;
}

TEST(ColorShemeEditing, DefaultAndReliefAreProtectedByNameElseByPosition) {
  auto schemes = palettetest::TenSchemes();
  // The result is the message to show, or nothing when the scheme may be deleted.
  EXPECT_EQ(palette::DeletionRefusal(schemes, 0), palette::kCannotDeleteDefault);
  EXPECT_EQ(palette::DeletionRefusal(schemes, 7), palette::kCannotDeleteRelief);
  EXPECT_FALSE(palette::DeletionRefusal(schemes, 3).has_value());
  // "Relief" moved up to 6: it stays protected there and 7 may go.
  schemes.erase(schemes.begin() + 3);
  EXPECT_EQ(palette::DeletionRefusal(schemes, 6), palette::kCannotDeleteRelief);
  EXPECT_FALSE(palette::DeletionRefusal(schemes, 7).has_value());
  // A list that names neither keeps the usual places.
  for (auto& sheme : schemes) sheme.ColorShemeName = "x";
  // With both names gone the fixed positions 0 and 7 count again, so 6, refused a moment ago, is
  // free.
  EXPECT_EQ(palette::DeletionRefusal(schemes, 0), palette::kCannotDeleteDefault);
  EXPECT_EQ(palette::DeletionRefusal(schemes, 7), palette::kCannotDeleteRelief);
  EXPECT_FALSE(palette::DeletionRefusal(schemes, 6).has_value());
}

// A position above the deleted one moves down by one (5 becomes 4), a lower one stays, and the
// deleted position itself falls back to 0, the place of "Default". The rows with 9 check the end
// of the list.
TEST(ColorShemeEditing, PositionsAfterADeletion) {
  const struct {
    int p, deleted, expected;
  } cases[] = {{5, 3, 4}, {3, 3, 0}, {2, 3, 2}, {0, 3, 0}, {9, 9, 0}, {8, 9, 8}};
  for (const auto& c : cases) EXPECT_EQ(palette::PositionAfterDeletion(c.p, c.deleted), c.expected) << c.p;
}

// A world whose objects store positions 5, 3, 2 and 9.
struct DeletionTest : ::testing::Test {
  FakeColorShemeHost host;
  ScriptedProgram program;
  TDelone* later = nullptr;
  TDelone* deleted = nullptr;
  TBody* body = nullptr;
  TDeloneGroup* group = nullptr;

  // The positions lie on both sides of scheme 3, the one most tests delete: 5 and 9 above it, 2
  // below, and one field exactly on it. Both fields hang under the new group, which a later test
  // needs to see a scheme passed down.
  void SetUp() override {
    TWorld& world = host.world;
    group = fieldtest::AddGroup(world, *world.DeloneGroups[0], "g");
    later = fieldtest::AddField(world, *group, "later");
    deleted = fieldtest::AddField(world, *group, "deleted");
    later->ColorShemeIDX = 5;
    deleted->ColorShemeIDX = 3;
    group->ColorShemeIDX = 9;
    world.Params.ColorShemeIDX = 2;
    body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 10)), false);
    body->ColorShemeIDX = 5;
    host.current = 5;
  }
};

TEST_F(DeletionTest, DeletingMovesEveryStoredPositionAndTheCurrentScheme) {
  program.ui->QueueAnswer(platform::Answer::Yes);
  // The return value is the position to show next. It stays 3 because the following scheme has
  // moved into that place.
  EXPECT_EQ(palette::DeleteSheme(host, 3), 3);
  ASSERT_EQ(host.schemes.size(), 9U);
  EXPECT_EQ(host.schemes[3].ColorShemeName, "Четвёртая");
  // The store numbers the schemes while saving, so an ID equal to the position shows that the list
  // was read back after the save.
  EXPECT_EQ(host.schemes[3].ColorShemeID, 3) << "renumbered by the store";
  EXPECT_EQ(later->ColorShemeIDX, 4);
  EXPECT_EQ(host.schemes[later->ColorShemeIDX].ColorShemeName, "Пятая") << "the field shows what it showed";
  EXPECT_EQ(deleted->ColorShemeIDX, 0);
  EXPECT_EQ(body->ColorShemeIDX, 4);
  EXPECT_EQ(group->ColorShemeIDX, 8);
  EXPECT_EQ(host.world.Params.ColorShemeIDX, 2);
  // Loading sets the fixture's current scheme to 0. Finding 4 here means the old position 5 was
  // remembered across the load, mapped and set again.
  EXPECT_EQ(host.current, 4);
  // The question is recorded in Shown and not in Messages, so an agreed deletion leaves Messages
  // empty.
  EXPECT_EQ(program.ui->Messages(), std::vector<std::string>{});
  ASSERT_EQ(program.ui->Shown().size(), 1U);
  EXPECT_EQ(program.ui->Shown()[0].text, palette::kDeleteQuestion);
  // "Relief" now stands at 6 and still refuses; the scheme at 7 may go.
  EXPECT_EQ(palette::DeleteSheme(host, 6), std::nullopt);
  EXPECT_EQ(program.ui->Messages(), (std::vector<std::string>{palette::kCannotDeleteRelief}));
  program.ui->QueueAnswer(platform::Answer::Yes);
  // Position 7 holds "Восьмая" after the first deletion. The group, moved from 9 to 8 before, now
  // moves on to 7, so repeated deletions add up.
  EXPECT_EQ(palette::DeleteSheme(host, 7), 7);
  EXPECT_EQ(host.schemes[6].ColorShemeName, "Relief");
  EXPECT_EQ(group->ColorShemeIDX, 7);
}

TEST_F(DeletionTest, NoOrAProtectedSchemeOrAFailedSaveChangesNothing) {
  program.ui->QueueAnswer(platform::Answer::No);
  EXPECT_EQ(palette::DeleteSheme(host, 3), std::nullopt);
  EXPECT_EQ(palette::DeleteSheme(host, 0), std::nullopt);
  // Neither the answer No nor the protected scheme gets as far as the store.
  EXPECT_EQ(host.saves, 0);
  host.saveFails = true;
  program.ui->QueueAnswer(platform::Answer::Yes);
  EXPECT_EQ(palette::DeleteSheme(host, 3), std::nullopt);
  // The fixture counts a save before it refuses it, so 1 means the attempt was made.
  EXPECT_EQ(host.saves, 1);
  ASSERT_EQ(host.schemes.size(), 10U);
  // Saving skips schemes marked Deleted. A mark left behind by the failed attempt would drop the
  // scheme at the next successful save.
  EXPECT_FALSE(host.schemes[3].Deleted) << "the scheme stays, unmarked";
  // Stored positions may move only after the save has succeeded. Otherwise objects would point one
  // place too low in a list that still has ten schemes.
  EXPECT_EQ(host.remaps, 0);
  EXPECT_EQ(later->ColorShemeIDX, 5);
  EXPECT_EQ(deleted->ColorShemeIDX, 3);
  EXPECT_EQ(host.current, 5);
  EXPECT_EQ(program.ui->Messages(), (std::vector<std::string>{palette::kCannotDeleteDefault}));
}

TEST_F(DeletionTest, DeletingTheLastSchemeShowsTheNewLast) {
  program.ui->QueueAnswer(platform::Answer::Yes);
  // Nine schemes remain, so the deleted position 9 no longer exists and the last valid one, 8, is
  // returned. The group stored exactly 9 and falls back to 0.
  EXPECT_EQ(palette::DeleteSheme(host, 9), 8);
  EXPECT_EQ(host.schemes.size(), 9U);
  EXPECT_EQ(group->ColorShemeIDX, 0);
}

TEST_F(DeletionTest, ChoosingGivesTheSchemeByTheKindOfAsker) {
  TGDIPPlot sheet;
  auto& legend = MakeDrawingItem<TGPDrawingLegend>(sheet, nullptr, 1, TXYZ{0, 0, 0}, 3.0, true);
  // The rows build on one another. Giving the field or the body the scheme it already has must not
  // refill the tree, so each "again" row needs the row before it.
  const struct {
    const char* asker;
    palette::TShemeTarget target;
    int position;
    int treeRefills;
  } cases[] = {
      {"none", std::monostate{}, 6, 0},
      {"main window", palette::TCurrentShemeTarget{}, 6, 0},
      {"world", &host.world, 6, 0},
      {"field", later, 6, 1},
      {"same field again", later, 6, 0},
      {"body", body, 8, 1},
      {"same body again", body, 8, 0},
      {"sheet legend", &legend, 2, 0},
  };
  for (const auto& c : cases) {
    // The window counts refreshes over the whole test, so the difference gives those of this call
    // alone.
    const int before = program.mainWindow->TreeRefreshes();
    palette::ApplyChosenSheme(host, c.target, c.position);
    EXPECT_EQ(program.mainWindow->TreeRefreshes() - before, c.treeRefills) << c.asker;
  }
  EXPECT_EQ(host.current, 6);
  EXPECT_EQ(host.world.Params.ColorShemeIDX, 6);
  EXPECT_EQ(later->ColorShemeIDX, 6);
  EXPECT_EQ(body->ColorShemeIDX, 8);
  // Taking another scheme changes the colours of a body but not its shape, so no rebuild is asked
  // for.
  EXPECT_FALSE(body->NeedRebuild);
  EXPECT_EQ(legend.ShemeIDX, 2);
  // The other field of the same group keeps its scheme, because choosing for one field does not
  // touch its neighbours.
  EXPECT_EQ(deleted->ColorShemeIDX, 3);
  // A field group passes its scheme on to every field below it.
  palette::ApplyChosenSheme(host, group, 4);
  EXPECT_EQ(group->ColorShemeIDX, 4);
  EXPECT_EQ(later->ColorShemeIDX, 4);
  EXPECT_EQ(deleted->ColorShemeIDX, 4);
  // The inherited scheme also has to mark the field for saving, or the change would be lost with
  // the open world.
  EXPECT_TRUE(deleted->NeedResave);
}

TEST(ColorShemeEditing, SheetLegendsFollowADeletionNestedOrNot) {
  TGDIPPlot sheet;
  auto& top = MakeDrawingItem<TGPDrawingLegend>(sheet, nullptr, 5, TXYZ{0, 0, 0}, 3.0, true);
  auto& group = MakeDrawingItem<TDrawingItemsGroup>(sheet, nullptr);
  auto& nested = MakeDrawingItem<TGPDrawingLegend>(sheet, &group, 3, TXYZ{0, 0, 0}, 3.0, true);
  // The mapping is passed in as a function, here for a deletion at 3. It has to reach inside
  // groups: the top legend goes from 5 to 4, and the nested one, which stood on the deleted
  // scheme, goes to 0.
  palette::RemapSheetShemes(sheet, [](int p) { return palette::PositionAfterDeletion(p, 3); });
  EXPECT_EQ(top.ShemeIDX, 4);
  EXPECT_EQ(nested.ShemeIDX, 0);
}

}  // namespace

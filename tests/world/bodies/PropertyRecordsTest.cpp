/*
 * Tests how property records for walls, rooms and openings fill their coefficients from name
 * tables and how they spread from world to body to wall. An apply call first looks up the names in
 * the common record, then copies it downwards, passing over any record whose NoDefault flag is
 * set. Name tables and current defaults are shared by the whole process, so the tests that change
 * them put the old state back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/PropertyRecords.h"
#include "world/bodies/Wall.h"

namespace {

TRealNameTable Table(std::initializer_list<TRealNameValue> rows) {
  TRealNameTable table;
  table.Rows = rows;
  return table;
}

// Installs name tables for one test and restores the previous ones.
class PropertyRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    // KEONameTables returns a reference to shared tables, so a copy has to be kept before any
    // table is replaced.
    saved_ = KEONameTables();
    KEONameTables().FasadMaterials = Table({{"Кирпич", {0.3, 0.4}},
                                            {"Светло-серый бетон", {0.5, 0.7}},
                                            {"Светло-серый бетон", {0.9, 0.9}},
                                            {"Неполная строка", {0.2}}});
    KEONameTables().Tau1 = Table({{"стекло оконное листовое одинарное", {0.85}}});
    KEONameTables().Tau2 = Table({{"переплёты деревянные одинарные", {0.75}}});
    // Left empty on purpose, so that a look-up of tau3 finds nothing whatever the name is.
    KEONameTables().Tau3 = Table({});
    KEONameTables().Tau4 = Table({{"убирающиеся регулируемые жалюзи и шторы", {0.95}}});
  }
  void TearDown() override { KEONameTables() = saved_; }

 private:
  TKEONameTables saved_;
};

TEST_F(PropertyRecords, FacadeMaterialLookUp) {
  const struct {
    const char* name;
    double fas;  // expected KoefOtrFas of a facade record
    double mat;  // expected KoefOtrMat of both records
  } cases[] = {
      {"Светло-серый бетон", 0.5, 0.7},   // the first of two equal names wins
      {"светло-серый бетон", 0.48, 0.6},  // letter case counts: nothing matches
      {"Кирпич", 0.3, 0.4},
      {"", 0.48, 0.6},
      {"Неполная строка", 0.2, 0.6},  // a row without the second value leaves that coefficient
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWallProps wall;
    wall.FasadMaterialName = c.name;
    // Both coefficients are preset to values that no row holds, so a failed look-up shows as 0.48
    // and 0.6 left in place. The row with the single value 0.2 changes KoefOtrFas and leaves
    // KoefOtrMat at 0.6.
    wall.KoefOtrFas = 0.48;
    wall.KoefOtrMat = 0.6;
    wall.OnFasadMaterialNameChange();
    EXPECT_DOUBLE_EQ(wall.KoefOtrFas, c.fas);
    EXPECT_DOUBLE_EQ(wall.KoefOtrMat, c.mat);

    TRoomWallProps room;
    room.FasadMaterialName = c.name;
    room.KoefOtrMat = 0.6;
    // A room record takes the second value of the row, so the brick row gives it 0.4, not 0.3.
    room.OnFasadMaterialNameChange();
    EXPECT_DOUBLE_EQ(room.KoefOtrMat, c.mat);
  }
}

TEST_F(PropertyRecords, TauLookUpsLeaveTau0ToTheDaylightCalculation) {
  TWorld world;
  // The default record already carries names for tau1, tau2 and tau4 that match the installed
  // rows; only tau3 is given a name that cannot be found, and so keeps its preset 0.66.
  TGapProps gap = world.DefGapProps;
  gap.tau3Name = "нет такой строки";
  gap.tau3 = 0.66;
  gap.OnTauNameChangeAll();
  EXPECT_DOUBLE_EQ(gap.tau1, 0.85);
  EXPECT_DOUBLE_EQ(gap.tau2, 0.75);
  EXPECT_DOUBLE_EQ(gap.tau3, 0.66);
  EXPECT_DOUBLE_EQ(gap.tau4, 0.95);
  // Multiplying the four values would give about 0.4, so a result of 1 shows that the look-up does
  // not touch tau0.
  EXPECT_DOUBLE_EQ(gap.tau0, 1);
}

TEST_F(PropertyRecords, AssignCopiesEveryField) {
  TGapProps source;
  source.NoDefault = true;
  source.tau5 = 0.5;
  source.tau4Name = "x";
  source.KlapanIsolation[8] = 31;
  source.KlapanExists = true;
  source.FortochkaS = 0.1;
  source.SoundProps.Isolation.Name = "стена";
  source.SoundProps.Isolation.Koef.OktavVals[2] = 42;
  TGapProps target;
  target.Assign(source);
  // Assign copies the NoDefault flag as well, so code that hands a common record down has to deal
  // with the flag itself.
  EXPECT_TRUE(target.NoDefault);
  EXPECT_DOUBLE_EQ(target.tau5, 0.5);
  EXPECT_EQ(target.tau4Name, "x");
  EXPECT_DOUBLE_EQ(target.KlapanIsolation[8], 31);
  EXPECT_TRUE(target.KlapanExists);
  EXPECT_DOUBLE_EQ(target.FortochkaS, 0.1);
  EXPECT_EQ(target.SoundProps.Isolation.Name, "стена");
  EXPECT_DOUBLE_EQ(target.SoundProps.Isolation.Koef.OktavVals[2], 42);
}

// A building with three facade walls, the second one with its own record.
struct WalledBody {
  std::unique_ptr<TBody> body = std::make_unique<TBody>(kBodyBuilding);
  // Borrowed pointers into body->Walls. They stay valid when the body's unique_ptr is moved into a
  // world, since the TBody and its walls do not move in memory.
  TWall* walls[3]{};
  WalledBody() {
    for (TWall*& wall : walls) {
      body->Walls.push_back(std::make_unique<TWall>(body.get()));
      wall = body->Walls.back().get();
    }
    // The flag makes this wall keep its own record, and the width 0.9 differs from the common
    // widths used in the tests, so an unwanted copy would be noticed.
    walls[1]->Props.NoDefault = true;
    walls[1]->Props.Width = 0.9;
  }
};

TEST_F(PropertyRecords, BodyApplyCopiesIntoTheFollowingWallsOnly) {
  for (bool ownCommon : {false, true}) {
    SCOPED_TRACE(ownCommon);
    WalledBody b;
    // Run with the flag off and on, because the common record is copied whole. If its own flag
    // went along, walls 0 and 2 would be marked as having their own record and would ignore later
    // applies.
    b.body->GlobalWallProps.NoDefault = ownCommon;
    b.body->GlobalWallProps.Width = 0.3;
    b.body->GlobalWallProps.FasadMaterialName = "Кирпич";
    b.body->ApplyGlobalWallProps();
    EXPECT_EQ(b.body->GlobalWallProps.NoDefault, ownCommon) << "the common flag is restored";
    EXPECT_DOUBLE_EQ(b.body->GlobalWallProps.KoefOtrFas, 0.3);
    for (int i : {0, 2}) {
      EXPECT_DOUBLE_EQ(b.walls[i]->Props.Width, 0.3);
      // The walls were never given a look-up of their own: the common record is looked up first,
      // and the 0.4 of the brick row arrives with the copy.
      EXPECT_DOUBLE_EQ(b.walls[i]->Props.KoefOtrMat, 0.4);
      EXPECT_FALSE(b.walls[i]->Props.NoDefault);
    }
    EXPECT_DOUBLE_EQ(b.walls[1]->Props.Width, 0.9);
    EXPECT_TRUE(b.walls[1]->Props.NoDefault);
  }
}

TEST_F(PropertyRecords, BodyApplyWithoutWallsRefreshesOnlyTheCommonRecord) {
  TBody body(kBodyBuilding);
  body.GlobalWallProps.FasadMaterialName = "Кирпич";
  // The body's own flag does not stop this call. It guards the record against the world's apply,
  // not against refreshing from its own name.
  body.GlobalWallProps.NoDefault = true;
  body.ApplyGlobalWallProps();
  EXPECT_DOUBLE_EQ(body.GlobalWallProps.KoefOtrFas, 0.3);
  EXPECT_DOUBLE_EQ(body.GlobalWallProps.KoefOtrMat, 0.4);
  EXPECT_TRUE(body.GlobalWallProps.NoDefault);

  body.GlobalGapProps.tau1Name = "стекло оконное листовое одинарное";
  body.GlobalGapProps.NoDefault = true;
  body.ApplyGlobalGapProps();
  EXPECT_DOUBLE_EQ(body.GlobalGapProps.tau1, 0.85);
  EXPECT_TRUE(body.GlobalGapProps.NoDefault);
}

TEST_F(PropertyRecords, WorldApplySkipsBodiesWithTheirOwnCommonRecord) {
  TWorld world;
  WalledBody following;
  WalledBody own;
  // With this flag the world's apply passes over the body as a whole, both its common record and
  // its walls.
  own.body->GlobalWallProps.NoDefault = true;
  own.body->GlobalWallProps.Width = 0.25;
  // Differs from the body's 0.25 and the world's 0.45, so a copy from either would show.
  own.walls[0]->Props.Width = 0.55;
  TBody* followingBody = world.AddBody(std::move(following.body), false);
  TBody* ownBody = world.AddBody(std::move(own.body), false);

  world.DefWallProps.Width = 0.45;
  world.DefWallProps.FasadMaterialName = "Кирпич";
  // One call goes through all levels: 0.45 passes from the world's record into the following body
  // and on to its first wall, while wall 1 keeps 0.9.
  world.ApplyGlobalWallProps();
  EXPECT_DOUBLE_EQ(world.DefWallProps.KoefOtrFas, 0.3);
  EXPECT_DOUBLE_EQ(followingBody->GlobalWallProps.Width, 0.45);
  EXPECT_FALSE(followingBody->GlobalWallProps.NoDefault);
  EXPECT_DOUBLE_EQ(following.walls[0]->Props.Width, 0.45);
  EXPECT_DOUBLE_EQ(following.walls[1]->Props.Width, 0.9) << "a wall's own record survives the world apply";
  EXPECT_DOUBLE_EQ(ownBody->GlobalWallProps.Width, 0.25);
  EXPECT_DOUBLE_EQ(own.walls[0]->Props.Width, 0.55) << "walls of a skipped body keep their records";

  world.DefGapProps.tau2Name = "переплёты деревянные одинарные";
  // Wall and gap records have separate flags, so the one set earlier for walls does not protect
  // this record.
  ownBody->GlobalGapProps.NoDefault = true;
  ownBody->GlobalGapProps.tau2 = 0.1;
  world.ApplyGlobalGapProps();
  EXPECT_DOUBLE_EQ(followingBody->GlobalGapProps.tau2, 0.75);
  EXPECT_DOUBLE_EQ(ownBody->GlobalGapProps.tau2, 0.1);
}

TEST_F(PropertyRecords, ANewBodyStartsFromTheCurrentDefaults) {
  // The current defaults are shared state. The checks below are EXPECTs, which do not leave the
  // test on failure, so the restoring line at the end is still reached.
  const TCurrentDefaultProps saved = CurrentDefaultProps();
  TWorld world;
  world.DefWallProps.Width = 0.77;
  world.DefRoomFloorProps.Width = 0.31;
  world.DefGapProps.BlockSize = 0.2;
  // Has to come before the body is constructed: the body is never added to this world, so the
  // changed values can reach it only through the shared defaults.
  world.MakeDefaultsCurrent();
  TBody body(kBodyScreen);
  EXPECT_DOUBLE_EQ(body.GlobalWallProps.Width, 0.77);
  // The back side of a screen starts from the wall defaults too.
  EXPECT_DOUBLE_EQ(body.ShieldBackSideProps.Width, 0.77);
  EXPECT_DOUBLE_EQ(body.GlobalRoomFloorProps.Width, 0.31);
  // Not tied to DefRoomFloorProps: it reads 0.2 although that record was set to 0.31.
  EXPECT_DOUBLE_EQ(body.GlobalRoomUpFloorProps.Width, 0.2);
  EXPECT_DOUBLE_EQ(body.GlobalGapProps.BlockSize, 0.2);
  TWall wall(&body);
  EXPECT_DOUBLE_EQ(wall.Props.Width, 0.77);
  CurrentDefaultProps() = saved;
}

}  // namespace

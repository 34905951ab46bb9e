// Composite sound insulation of room walls and slabs with their openings, and of an opening with
// its vent and valve.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "world/bodies/InteriorFixtures.h"

using namespace interiortest;

namespace {

struct TOpeningCase {
  TOpeningCase(double width, double height, double rg = 30, double vent = 0,
               std::optional<double> valve = std::nullopt)
      : Width(width), Height(height), Rg(rg), Vent(vent), Valve(valve) {}
  double Width;
  double Height;
  double Rg;
  double Vent;
  std::optional<double> Valve;
};

struct TWallCase {
  std::string Name;
  std::vector<TOpeningCase> Openings;
  // Expected in every band; none: the wall's own values exactly.
  std::optional<double> Expected;
};

// Own insulation per band, different in every band so that "own values" is a real check.
TOktavArray OwnBands(double base) {
  TOktavArray bands{};
  for (int i = 0; i < kOktavCount; ++i) bands[i] = base + i;
  return bands;
}

void SetOpening(TGapProps& props, const TOpeningCase& c) {
  props.SoundProps.Isolation.Koef.OktavVals.fill(c.Rg);
  props.FortochkaS = c.Vent;
  props.KlapanExists = c.Valve.has_value();
  props.KlapanIsolation.fill(c.Valve.value_or(0));
}

class InsulationTest : public ::testing::Test {
 protected:
  InsulationTest() {
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 2.5);
    room = AddRoom(*floor, Rect(0, 0, 4, 5), "r");
  }
  BuildingWorld building;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
};

}  // namespace

TEST_F(InsulationTest, WallWithOpenings) {
  // A wall 4 m long and 2.5 m high: 10 m², Rw 50 dB.
  const std::vector<TWallCase> cases = {
      {"window", {{1, 2}}, 36.82},
      {"window with a vent", {{1, 2, 30, 0.1}}, 19.91},
      {"window with a vent and a valve", {{1, 2, 30, 0.1, 25}}, 36.39},
      {"no openings", {}, std::nullopt},
      {"an opening of area 0", {{1, 0}}, std::nullopt},
      // Two openings of 10 m² each in a wall of 10 m²: no net wall is left, and the openings alone
      // let 2 x 10 m² x 10^-6 through: 10 lg(10 / 2e-5).
      {"openings larger than the wall", {{4, 2.5, 60}, {4, 2.5, 60}}, 56.99},
  };
  for (const TWallCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRoomWall& wall = *room->RoomWalls.front();
    while (!wall.Gaps.empty()) wall.DeleteGap(wall.Gaps.back().get());
    ASSERT_DOUBLE_EQ(wall.GetSurface(), 10);
    for (const TOpeningCase& o : c.Openings) {
      TGap* gap = wall.MakeGap(o.Width, o.Height, 0, 0);
      ASSERT_NE(gap, nullptr);
      SetOpening(gap->Props, o);
    }
    TOktavArray& own = wall.Props.SoundProps.Isolation.Koef.OktavVals;
    if (c.Expected.has_value()) {
      own.fill(50);
    } else {
      own = OwnBands(50);
    }
    const TOktavArray result = wall.GetWallIsolation();
    for (int band = 0; band < kOktavCount; ++band) {
      if (!c.Expected.has_value()) {
        EXPECT_EQ(result[band], OwnBands(50)[band]);
      } else {
        EXPECT_NEAR(result[band], *c.Expected, 0.005);
      }
    }
  }
}

TEST_F(InsulationTest, OpeningWithVent) {
  struct TCase {
    std::string Name;
    TOpeningCase Opening;
    std::optional<double> Expected;  // none: the opening's own values
  };
  const std::vector<TCase> cases = {
      {"vent without valve", {1, 2, 30, 0.1}, 13.14},
      {"vent with valve", {1, 2, 30, 0.1, 25}, 29.57},
      {"no vent", {1, 2, 30, 0}, std::nullopt},
      {"area 0", {1, 0, 30, 0.1}, 0.0},
  };
  TRoomWall& wall = *room->RoomWalls.front();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGap* gap = wall.MakeGap(c.Opening.Width, c.Opening.Height, 0, 0);
    ASSERT_NE(gap, nullptr);
    SetOpening(gap->Props, c.Opening);
    if (!c.Expected.has_value()) gap->Props.SoundProps.Isolation.Koef.OktavVals = OwnBands(30);
    const TOktavArray result = gap->GetGapIsolation();
    for (int band = 0; band < kOktavCount; ++band) {
      EXPECT_NEAR(result[band], c.Expected.value_or(OwnBands(30)[band]), c.Expected.has_value() ? 0.005 : 0);
    }
    wall.DeleteGap(gap);
  }
}

TEST_F(InsulationTest, SlabWithOpeningTakesItsAreaFromTheCorners) {
  // The room is 4 x 5 m: a slab of 20 m², Rw 50 dB, with a 1 x 2 m opening of Rg 30 dB.
  TRoomFloorWall& slab = *room->RoomFloorWall;
  slab.Props.SoundProps.Isolation.Koef.OktavVals.fill(50);
  EXPECT_EQ(slab.GetWallIsolation(), slab.Props.SoundProps.Isolation.Koef.OktavVals);
  TFloorGap* gap = slab.MakeGap({{1, 1, 0}, {2, 1, 0}, {2, 3, 0}, {1, 3, 0}});
  ASSERT_NE(gap, nullptr);
  gap->Props.SoundProps.Isolation.Koef.OktavVals.fill(30);
  EXPECT_DOUBLE_EQ(gap->GapSurface(), 2);
  for (double value : slab.GetWallIsolation()) EXPECT_NEAR(value, 39.63, 0.005);
}

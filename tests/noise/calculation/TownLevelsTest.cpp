// A small generated town (tests/world/TownFixture.h) calculated as a point group: every level of
// every point, hashed bit for bit, is what the calculation gave when each reflection search tested
// every wall and face of the world (the hash below was taken so, before the searches went through
// the index of reflecting surfaces), and what each point calculated alone, by the world's whole
// search, gives now.

#include <gtest/gtest.h>

#include <cstdint>

#include "noise/calculation/PointCalculation.h"
#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/NoiseLib.h"
#include "platform/Feedback.h"
#include "world/TownFixture.h"

namespace {

// The town's hash as the whole search of every wall and face gave it.
constexpr std::uint64_t kWholeSearchLevels = 0xa1a6d48ba856f8d9ull;

TEST(TownLevels, EveryLevelOfASmallTownIsWhatTheWholeSearchGives) {
  // Two cells a side: 400 m, 80 houses, 8 point sources, 4 streets, 8 points round the middle.
  towntest::TTown town(2, 8);
  ASSERT_EQ(town.houses, 80);
  platform::HeadlessFeedback nobody;
  ASSERT_EQ(RecalculatePointGroup(town.Group(), nobody), 0);
  const std::uint64_t grouped = town.LevelsHash();
  // Every point stands in a street beside its roads.
  for (const TMicrofObj* mic : town.points) EXPECT_GT(mic->Lp.Day.La, 60) << mic->Name;
  EXPECT_EQ(grouped, kWholeSearchLevels) << std::hex << grouped;
  for (TMicrofObj* mic : town.points) {
    mic->Lp.Clear();
    mic->LpFlat.Clear();
    mic->CalcResults.clear();
    mic->RejectResults.clear();
    ASSERT_FALSE(CalculatePointAlone(*mic, nobody)) << mic->Name;
  }
  EXPECT_EQ(town.LevelsHash(), grouped) << std::hex << town.LevelsHash();
}

}  // namespace

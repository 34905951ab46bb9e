// The sample project examples/district calculated on eight tasks gives, bit for bit, what it
// gives on one: its road with the real traffic emission, its area, point and ventilation
// sources, the ventilation room with its composite sources, the facade points and the noise
// field, read with the reference lists loaded as the program loads them at start.

#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "examples/DistrictSampleSupport.h"
#include "noise/calculation/NoiseFieldCalculation.h"
#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "project/XMLData.h"
#include "support/PersonFieldRunFeedback.h"
#include "support/ThePerson.h"
#include "world/Architect.h"

namespace {

// Field runs tell, ask and save through the services the test installed.
testsupport::PersonFieldRunFeedback feedback;

// The bits of every value, so that even the sign of a zero counts.
std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> bits;
  for (double v : values) bits.push_back(std::bit_cast<std::uint64_t>(v));
  return bits;
}
void AppendBits(std::vector<std::uint64_t>& out, const TSoundVals& v) {
  for (double b : v.Okt) out.push_back(std::bit_cast<std::uint64_t>(b));
  out.push_back(std::bit_cast<std::uint64_t>(v.La));
  out.push_back(std::bit_cast<std::uint64_t>(v.MaxLa));
}
void AppendBits(std::vector<std::uint64_t>& out, const TDayNightVals& v) {
  AppendBits(out, v.Day);
  AppendBits(out, v.Night);
}

// What a point shows: its levels, its protected room and every source's share, in list order.
std::vector<std::uint64_t> PointResults(const TMicrofObj& mic) {
  std::vector<std::uint64_t> out{mic.CalcFailed, mic.HasTroubles};
  AppendBits(out, mic.Lp);
  AppendBits(out, mic.LpFlat);
  for (const TSoundCalcResults& r : mic.CalcResults) {
    out.push_back(reinterpret_cast<std::uintptr_t>(r.Snd));
    AppendBits(out, r.Lp);
    AppendBits(out, r.ReduceTerr);
    AppendBits(out, r.ReduceFlat);
  }
  for (const TRejectResults& r : mic.RejectResults) out.push_back(reinterpret_cast<std::uintptr_t>(r.Snd));
  return out;
}

class DistrictParallel : public testsupport::DistrictSampleWorld {
 protected:
  std::vector<std::vector<std::uint64_t>> AllPointResults() const {
    std::vector<std::vector<std::uint64_t>> out;
    for (const auto& mic : world->SoundCommander->Microfs) out.push_back(PointResults(*mic));
    return out;
  }
};

TEST_F(DistrictParallel, ThePointGroupsOnEightTasksEqualTheSerialCalculation) {
  TSoundCommander& commander = *world->SoundCommander;
  ASSERT_EQ(RecalculatePointGroup(*commander.RootMicrofsGroup(), testsupport::ThePerson()), 0);
  const std::vector<std::vector<std::uint64_t>> serial = AllPointResults();
  // The composite sources of the ventilation room and the road's emission reach the points.
  int withComposite = 0;
  int loud = 0;
  for (const auto& mic : commander.Microfs) {
    for (const TSoundCalcResults& r : mic->CalcResults) withComposite += r.Snd->isComplexSound ? 1 : 0;
    loud += mic->Lp.Day.La > 40 ? 1 : 0;
  }
  EXPECT_GT(withComposite, 0);
  EXPECT_GT(loud, 0);

  for (const auto& mic : commander.Microfs) {
    mic->Lp.Clear();
    mic->LpFlat.Clear();
    mic->CalcResults.clear();
    mic->RejectResults.clear();
  }
  const tbb::global_control tasks(tbb::global_control::max_allowed_parallelism, 8);
  for (TMicrofsGroup* group : commander.MicrofGroups)
    ASSERT_EQ(RecalculatePointGroupOnTasks(*group, testsupport::ThePerson()), 0) << group->GroupName;
  const std::vector<std::vector<std::uint64_t>> parallel = AllPointResults();
  ASSERT_EQ(parallel.size(), serial.size());
  for (std::size_t i = 0; i < serial.size(); ++i) EXPECT_EQ(parallel[i], serial[i]) << commander.Microfs[i]->Name;
}

TEST_F(DistrictParallel, TheFieldOnEightTasksEqualsTheSerialCalculation) {
  // The sample's field, read with the project.
  ASSERT_EQ(world->DeloneList.size(), 1u);
  TDelone* field = world->DeloneList.front().get();
  const auto calculate = [&](std::size_t threads) {
    const tbb::global_control tasks(tbb::global_control::max_allowed_parallelism, threads);
    for (TNode* node : field->NodesList) std::fill(node->Values.begin(), node->Values.end(), 0.0);
    CalcDeloneSounds(*world, field, true, feedback);
    std::vector<std::vector<std::uint64_t>> values;
    for (const TNode* node : field->NodesList) values.push_back(Bits(node->Values));
    return values;
  };
  const std::vector<std::vector<std::uint64_t>> serial = calculate(1);
  int loud = 0;
  for (const TNode* node : field->NodesList) loud += node->Values[0] > 50 ? 1 : 0;
  EXPECT_GT(loud, 0);
  const std::vector<std::vector<std::uint64_t>> parallel = calculate(8);
  ASSERT_EQ(parallel.size(), serial.size());
  int differing = 0;
  for (std::size_t i = 0; i < serial.size(); ++i) differing += parallel[i] == serial[i] ? 0 : 1;
  EXPECT_EQ(differing, 0) << "of " << serial.size() << " nodes";
}

}  // namespace

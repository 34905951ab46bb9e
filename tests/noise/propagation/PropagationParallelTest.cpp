// The outdoor propagation of every source of a street block to many receivers on parallel tasks,
// each task with its own calculation context: bit for bit the levels of the receivers taken one
// after another, and the sources left as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/StreetBlockFixture.h"
#include "platform/ParallelTasks.h"
#include "world/Architect.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

// A polyline whose vertices keep their own heights.
constexpr int kOwnHeightsRoad = 5;

struct TReceiverLevels {
  std::vector<TDayNightVals> perSource;
};

// Every source at one receiver, in a context of its own.
TReceiverLevels LevelsAt(const proptest::TStreetBlock& block, const TMicrofObj& mic,
                         const TCalcContext& run) {
  TCalcContext task = TCalcContext::TaskOfRun(run);
  TReceiverLevels levels;
  for (const TSoundObj* snd : block.sources) levels.perSource.push_back(AirReduce(*snd, mic, TDayNightVals{}, task));
  return levels;
}

bool SameLevels(const TSoundVals& a, const TSoundVals& b) {
  return a.Okt == b.Okt && a.La == b.La && a.MaxLa == b.MaxLa && a.isempty == b.isempty;
}

TEST(PropagationParallel, TasksGiveTheSerialLevelsBitForBit) {
  proptest::TStreetBlock block(4, 3);
  TSoundCalcParams& params = block.world.SoundCommander->SoundParams;
  params.ReflectionDepth = 2;
  // An area source on a roof, a directional source with a diagram not yet sorted, and a
  // driveway piece's speed of 0 that the calculation must not touch.
  TPolygonBody* roof = block.world.AddPolygonBody(
      {MakeXYZ(2, 2, 12), MakeXYZ(14, 2, 12), MakeXYZ(14, 12, 12), MakeXYZ(2, 12, 12)}, kPolygonSoundSurface,
      MakeXYZ(0, 0, 1));
  ASSERT_NE(roof, nullptr);
  TSoundObj& area = block.AddSource(MakeXYZ(8, 7, 12));
  area.GeomTip = kSoundArea;
  area.Geometry = roof;
  area.ParentDeltaShift = 0.5;
  TSoundObj& directional = *block.sources.front();
  directional.UseDirection = true;
  directional.Direction = MakeXYZ(1, 0, 0);
  directional.InitialData.OktavDirectivity.AddDirection(0, 2.0);
  directional.InitialData.OktavDirectivity.AddDirection(180, -6.0);
  directional.InitialData.OktavDirectivity.AddDirection(90, -1.0);
  directional.InitialData.OktavDirectivity.Sorted = false;

  // A road beside the block, whose equivalent points and sectors the tasks work on.
  TSoundObj& road = block.AddSource(MakeXYZ(-10, -20, 0.5));
  road.GeomTip = kSoundLine;
  road.Geometry = block.world.AddPolyLineBody(
      {MakeXYZ(-10, -20, 0.5), MakeXYZ(60, -20, 0.5), MakeXYZ(90, 10, 0.5)}, kOwnHeightsRoad, nullptr);
  ASSERT_NE(road.Geometry, nullptr);
  road.InitialData.Ro = 7.5;
  road.InitialData.Road.La = 70;
  road.InitialData.Road.LaNight = 65;
  road.InitialData.Road.EffectiveLmax = 80;
  road.InitialData.Road.EffectiveLmaxNight = 75;
  road.Comment = "2";

  // The full method, then the simplified mode by equivalent points and by two sector models.
  for (const int simpleType : {-1, 0, 1, 4}) {
    SCOPED_TRACE(simpleType);
    params.DoSimpleCalc = simpleType >= 0;
    params.SimpleType = std::max(simpleType, 0);
    TCalcContext run;
    run.InitCalcParams(params);
    std::vector<TReceiverLevels> serial;
    for (const TMicrofObj* mic : block.receivers) serial.push_back(LevelsAt(block, *mic, run));

    std::vector<TReceiverLevels> parallel(block.receivers.size());
    platform::ParallelFor(block.receivers.size(),
                          [&](std::size_t i) { parallel[i] = LevelsAt(block, *block.receivers[i], run); });

    int heard = 0;
    for (std::size_t i = 0; i < block.receivers.size(); ++i) {
      for (std::size_t s = 0; s < block.sources.size(); ++s) {
        const TDayNightVals& a = parallel[i].perSource[s];
        const TDayNightVals& b = serial[i].perSource[s];
        EXPECT_TRUE(SameLevels(a.Day, b.Day) && SameLevels(a.Night, b.Night))
            << "receiver " << i << ", source " << s;
        heard += b.Day.La > 0 ? 1 : 0;
      }
    }
    EXPECT_GT(heard, static_cast<int>(block.receivers.size()));
  }
  EXPECT_FALSE(directional.InitialData.OktavDirectivity.Sorted) << "the diagram is only read";
  for (const TSoundObj* snd : block.sources) {
    EXPECT_TRUE(snd->CalcState.GoodRoadPoints.empty());
    EXPECT_FALSE(snd->CalcState.Trace.Exists) << "the tasks keep their traces";
  }
}

// Reflections and screening change the levels the tasks compare: the scene is not trivial.
TEST(PropagationParallel, TheBlockReflectsAndScreens) {
  proptest::TStreetBlock block(4, 3);
  TSoundCalcParams& params = block.world.SoundCommander->SoundParams;
  TCalcContext run;
  run.InitCalcParams(params);
  int changed = 0;
  int screened = 0;
  for (const TMicrofObj* mic : block.receivers) {
    for (const TSoundObj* snd : block.sources) {
      params.UseReflection = true;
      TCalcContext with = TCalcContext::TaskOfRun(run);
      const TDayNightVals reflected = AirReduce(*snd, *mic, TDayNightVals{}, with);
      screened += with.State(*snd).Trace.HasTraces ? 1 : 0;
      params.UseReflection = false;
      TCalcContext without = TCalcContext::TaskOfRun(run);
      changed += reflected.Day.Okt != AirReduce(*snd, *mic, TDayNightVals{}, without).Day.Okt ? 1 : 0;
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_GT(screened, 0);
}

}  // namespace

// The levels of room sources run on the worker tasks of the parallel point calculation: each task
// keeps its working values in its own context, the answers equal the serial ones bit for bit,
// and the sources keep their own data.

#include <gtest/gtest.h>

#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/rooms/IndoorPropagation.h"
#include "noise/rooms/RoomsTestSupport.h"
#include "platform/ParallelTasks.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"

using namespace roomstest;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFreePolyLine = 5;

// One point, one line and one area source with the same levels, so that the tasks go through each
// kind of splitting, and 48 points to spread over them.
class IndoorPropagationParallel : public RoomAcousticsTest {
 protected:
  IndoorPropagationParallel() {
    room->SoundProps.Bpom.fill(50);
    room->SoundProps.Kdiff.fill(1.25);
    sources.push_back(interiortest::AddPointSound(World(), {2, 2, 1}));
    sources.push_back(interiortest::AddPointSound(World(), {0, 0, 0}));
    sources.back()->GeomTip = kSoundLine;
    sources.back()->Geometry = World().AddPolyLineBody({{1, 1, 1}, {9, 1, 1}, {9, 4, 1}}, kFreePolyLine, nullptr);
    sources.push_back(interiortest::AddPointSound(World(), {0, 0, 0}));
    sources.back()->GeomTip = kSoundArea;
    sources.back()->Geometry =
        World().AddPolygonBody({{2, 1, 0}, {6, 1, 0}, {6, 3, 0}, {2, 3, 0}, {2, 1, 0}}, kPolygonSoundSurface,
                               MakeXYZ(0, 0, 1));
    // A driveway without speed: calculated at 1 km/h, its data left alone.
    TSoundObj& driveway = *sources[1];
    driveway.InitialData.SoundTip = kSoundTipTransport;
    driveway.InitialData.Road.RoadTip = kRoadTipSingleSource;
    // The calculation needs a speed but must not write it here: the sources are shared by the
    // tasks, and the test reads this zero again at the end.
    driveway.InitialData.Road.Va = 0;
    driveway.InitialData.Road.Na = 30;
    for (TSoundObj* snd : sources) {
      snd->ParentRoom = room;
      snd->InitialData.Teta = 2 * kPi;
      snd->InitialData.Fi = 1;
      snd->InitialData.SrcGabarit = 1;
      snd->Lw.Clear();
      snd->Lw.Day.Okt.fill(80);
      snd->Lw.Night.Okt.fill(70);
      snd->Lw.CalcLa();
      snd->Lw.LaToMax();
    }
    // A grid of 8 by 6 points, x from 0.5 to 8.9 and y from 0.5 to 4.0, which stays inside the
    // room; the integer division i / 8 gives the row.
    for (int i = 0; i < 48; ++i) {
      TMicrofObj* mic = interiortest::AddMicrof(World(), {0.5 + (i % 8) * 1.2, 0.5 + (i / 8) * 0.7, 1.5});
      mic->ParentRoom = room;
      mics.push_back(mic);
    }
  }
  // The levels of every source at point i, in one context of its own.
  std::vector<TDayNightVals> LevelsAt(std::size_t i, TCalcContext& ctx) const {
    std::vector<TDayNightVals> levels;
    // The sources go through one context in a fixed order, so the index in the result is the index
    // in sources.
    for (const TSoundObj* snd : sources) levels.push_back(RoomReduce(*snd, *mics[i], ctx));
    return levels;
  }

  std::vector<TSoundObj*> sources;
  std::vector<TMicrofObj*> mics;
};

// Exact comparison without a tolerance. A NaN on either side makes it false, so it cannot pass as
// equal.
bool SameBits(const TSoundVals& a, const TSoundVals& b) {
  return a.Okt == b.Okt && a.La == b.La && a.MaxLa == b.MaxLa && a.isempty == b.isempty;
}

}  // namespace

TEST_F(IndoorPropagationParallel, TasksGiveTheSerialLevelsBitForBit) {
  // An SP 254 room with a screen between some sources and points: the paths are traced in tasks.
  room->SoundProps.AlfaMean.fill(0.2);
  room->SoundProps.avgRayLength = 4;
  // The box stands across the middle of the room and, at 2.1 m, is higher than the points at 1.5
  // m. The path from the source at (2, 2, 1) to the point at (8.9, 2.6, 1.5) runs through it.
  TBody* screen = World().AddBody(worldtest::MakeBox(kBodyScreen, {4.9, 1.3, 0}, {5.1, 3.7, 2.1}), false);
  screen->Visible = true;
  room->Bodies.push_back(screen);
  for (TSoundObj* snd : sources) snd->ZeroRadius = 100;
  // SNiP is run with the four cut types 0 to 3, SP 254 with one of them.
  for (const auto& [method, cutType] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{0, 2}, std::pair{0, 3}, std::pair{1, 2}}) {
    room->SoundProps.CalcMethod = method;
    room->SoundProps.RoomGeomType = method == 1 ? kRoomFlat : kRoomProportionate;
    Commander().SoundParams.RoadPointsCutType = cutType;
    TCalcContext run;
    std::vector<std::vector<TDayNightVals>> serial(mics.size());
    for (std::size_t i = 0; i < mics.size(); ++i) {
      // The serial pass builds its contexts from the same run as the tasks do, so the two passes
      // differ only in how the points are distributed.
      TCalcContext ctx = TCalcContext::TaskOfRun(run);
      serial[i] = LevelsAt(i, ctx);
    }
    std::vector<std::vector<TDayNightVals>> parallel(mics.size());
    platform::ParallelFor(mics.size(), [&](std::size_t i) {
      TCalcContext ctx = TCalcContext::TaskOfRun(run);
      // Each task writes just its own element of a vector sized beforehand, so no lock is needed.
      // Appending from the tasks would be a data race.
      parallel[i] = LevelsAt(i, ctx);
    });
    int heard = 0;
    for (std::size_t i = 0; i < mics.size(); ++i) {
      for (std::size_t s = 0; s < sources.size(); ++s) {
        EXPECT_TRUE(SameBits(parallel[i][s].Day, serial[i][s].Day))
            << method << "/" << cutType << " point " << i << " source " << s;
        EXPECT_TRUE(SameBits(parallel[i][s].Night, serial[i][s].Night)) << cutType << " point " << i;
        if (serial[i][s].Day.La > 0) ++heard;
      }
    }
    // Guards against comparing nothing but empty levels. One source can be heard at 48 points at
    // most, so more than 48 means that at least two sources contribute.
    EXPECT_GT(heard, static_cast<int>(mics.size())) << cutType;
  }
  // The driveway was calculated with a substitute speed, yet its own zero is unchanged.
  EXPECT_EQ(sources[1]->InitialData.Road.Va, 0);
  EXPECT_EQ(sources[0]->InitialData.SrcGabarit, 1);
}

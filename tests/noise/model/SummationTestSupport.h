#pragma once
// A world for the tests of the calculation at a point: the propagation of each source to the
// point is replaced by what the test gives it (distance, quick estimates, levels, or an error)
// in the record of answers the calculation is handed, the emission by a power per source, and
// the room preparation by a counter, so that every rule of the collection and every step of the
// summation's route shows on its own (the summation's rules over answers given as data are held
// by PointSummationTest.cpp).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/calculation/PointCalculation.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "support/ThePerson.h"
#include "world/Architect.h"

namespace sumtest {

// Every band at `day` by day and `night` by night; La from the bands; MaxLa as given, else La.
inline TDayNightVals Levels(double day, double night, double dayMax = -1, double nightMax = -1) {
  TDayNightVals v;
  v.Clear();
  v.Day.Okt.fill(day);
  v.Night.Okt.fill(night);
  v.CalcLa();
  v.Day.MaxLa = dayMax >= 0 ? dayMax : v.Day.La;
  v.Night.MaxLa = nightMax >= 0 ? nightMax : v.Night.La;
  v.Day.isempty = v.Night.isempty = false;
  return v;
}

// A kind of point with the same permissible level in every band, La and MaxLa, day and night.
inline TNMicrofTips Norm(int tip, double day, double night) {
  TNMicrofTips kind;
  kind.Tip = tip;
  kind.Name = "kind " + std::to_string(tip);
  kind.Day.Okt.fill(day);
  kind.Day.La = kind.Day.MaxLa = day;
  kind.Night.Okt.fill(night);
  kind.Night.La = kind.Night.MaxLa = night;
  return kind;
}

// What the propagation answers for one source at any point.
struct TFakePath {
  double distance = 10;
  double dayEstimate = 0;
  double nightEstimate = 0;
  TDayNightVals levels;
  bool fails = false;
};

class SummationTest : public ::testing::Test {
 protected:
  SummationTest() {
    TSoundCommander& c = Commander();
    c.MicrofTips = {Norm(1, 120, 120), Norm(9, 120, 120)};
    c.SoundPower = [this](TInitialSoundVals& data, bool) {
      const auto it = powers.find(data.Owner);
      return it != powers.end() ? it->second : TDayNightVals{};
    };
    answers.Estimate = [this](const TSoundObj& snd, const TXYZ&, TCalcContext& ctx) {
      const TFakePath& path = paths.at(&snd);
      TSoundCalcState& state = ctx.State(snd);
      state.DistToTarget = path.distance;
      state.LpDayToTarget = path.dayEstimate;
      state.LpNightToTarget = path.nightEstimate;
    };
    answers.OutdoorLevels = [this](const TSoundObj& snd, const TMicrofObj&, const TDayNightVals&, TCalcContext&) {
      const TFakePath& path = paths.at(&snd);
      if (path.fails) throw std::runtime_error("propagation failed");
      const std::lock_guard<std::mutex> lock(orderMutex);
      propagationOrder.push_back(snd.Name);
      return path.levels;
    };
    answers.PrepareRooms = [this](TSoundCommander&) { ++roomPreparations; };
    answers.AddOutdoorSoundToRooms = [this](TSoundCommander&) { ++airPreparations; };
  }

  TSoundCommander& Commander() { return *world.SoundCommander; }
  // The point calculated alone with the test's answers, its messages shown to the test's person.
  bool Calculate(TMicrofObj& mic) { return CalculatePointAlone(mic, testsupport::ThePerson(), answers); }
  TSoundCalcParams& Params() { return Commander().SoundParams; }

  // An outdoor point source of power 90/80 dB that the point hears at `levels`, `distance` away.
  TSoundObj& AddSource(const std::string& name, const TDayNightVals& levels, double distance = 10,
                       TSoundsGroup* group = nullptr) {
    auto owned = std::make_unique<TSoundObj>(&world);
    owned->Name = name;
    owned->SetPointGeometry(MakeXYZ(distance, 0, 1));
    TSoundObj* snd = Commander().AddSoundToList(std::move(owned));
    if (group != nullptr) group->AddSoundToGroup(snd, false);
    powers[snd] = Levels(90, 80);
    TFakePath& path = paths[snd];
    path.distance = distance;
    path.levels = levels;
    path.dayEstimate = levels.Day.MaxLa;
    path.nightEstimate = levels.Night.MaxLa;
    return *snd;
  }

  TMicrofObj& AddPoint(const TXYZ& at = MakeXYZ(0, 0, 1.5)) {
    auto owned = std::make_unique<TMicrofObj>(&world);
    owned->Coord = at;
    owned->TerrFon.Clear();
    owned->FlatFon.Clear();
    return *Commander().AddMicrofToList(std::move(owned));
  }

  static std::vector<std::string> Names(const std::vector<TSoundCalcResults>& results) {
    std::vector<std::string> names;
    for (const TSoundCalcResults& r : results) names.push_back(r.Snd != nullptr ? r.Snd->Name : "?");
    return names;
  }

  TWorld world;
  TPointAnswers answers;
  std::map<const TSoundObj*, TDayNightVals> powers;
  std::map<const TSoundObj*, TFakePath> paths;
  // The sources in the order they were propagated (tasks of a group run append under the lock).
  std::vector<std::string> propagationOrder;
  std::mutex orderMutex;
  int roomPreparations = 0;
  int airPreparations = 0;
};

}  // namespace sumtest

#pragma once
// A world for the field-calculation tests: one outdoor point source whose level at a point is
// made from the point's position by the test (so every node's value is known), rooms whose
// constants are counted, a scripted person, a recording main window and a clock the test moves.
// The test's answers reach a run through the argument it takes (answers); the commands' runs,
// which take none, get the propagation's and the room acoustics' own.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "noise/calculation/NoiseFieldCalculation.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/FieldTestSupport.h"

namespace fieldtest {

// The day level every band of the source gives at a point: from the point's position, so that
// a value tells where it was calculated.
inline double DayLevelAt(const TXYZ& p) {
  return 40 + 0.25 * p.x + 0.125 * p.y;
}

// Levels with every band at day / night, La from the bands.
inline TDayNightVals BandLevels(double day, double night) {
  TDayNightVals v;
  v.Clear();
  v.Day.Okt.fill(day);
  v.Night.Okt.fill(night);
  v.CalcLa();
  v.Day.MaxLa = v.Day.La + 5;
  v.Night.MaxLa = v.Night.La + 5;
  v.Day.isempty = v.Night.isempty = false;
  return v;
}

// The main window's services that record each field saving with the number of calculated
// nodes of the active field at that moment.
class SavingRecorder : public platform::RecordingMainWindow {
 public:
  explicit SavingRecorder(TWorld& world) : world_(world) {}
  void SaveDelone() override {
    RecordingMainWindow::SaveDelone();
    calculatedAtSave.push_back(Calculated(world_.ActiveDelone));
  }
  void ResaveThisDelone(TDelone* field) override {
    RecordingMainWindow::ResaveThisDelone(field);
    calculatedAtSave.push_back(Calculated(field));
  }
  static int Calculated(const TDelone* f) {
    int n = 0;
    if (f != nullptr)
      for (const TNode* node : f->NodesList) n += node->Calculated ? 1 : 0;
    return n;
  }
  std::vector<int> calculatedAtSave;

 private:
  TWorld& world_;
};

class FieldCalcTest : public ::testing::Test {
 protected:
  FieldCalcTest() {
    auto ui = std::make_unique<platform::ScriptedUserInteraction>();
    person = ui.get();
    uiScope = std::make_unique<platform::ScopedUserInteraction>(std::move(ui));
    auto services = std::make_unique<SavingRecorder>(world);
    main = services.get();
    mainScope = std::make_unique<platform::ScopedMainWindowServices>(std::move(services));

    TSoundCommander& c = *world.SoundCommander;
    c.SoundParams.UseFon = false;
    c.SoundPower = [](TInitialSoundVals&, bool) { return BandLevels(90, 80); };
    answers.Estimate = [](const TSoundObj& snd, const TXYZ&, TCalcContext& ctx) {
      TSoundCalcState& state = ctx.State(snd);
      state.DistToTarget = 10;
      state.LpDayToTarget = 100;
      state.LpNightToTarget = 100;
    };
    answers.OutdoorLevels = [this](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals&, TCalcContext& ctx) {
      ++outdoorCalls;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        temperatures.insert(ctx.Propagation().Temperature);
        if (failAt.contains(mic.Coord.x)) throw std::runtime_error("propagation failed");
      }
      // As the propagation does with an error of its own: an empty contribution, recorded.
      if (contributionFailsAt.contains(mic.Coord.x)) {
        ctx.ContributionFailed(snd);
        TDayNightVals none;
        none.Clear();
        return none;
      }
      const double day = DayLevelAt(mic.Coord);
      return BandLevels(day, day - 10);
    };
    answers.PrepareRooms = [this](TSoundCommander&) { ++roomPreparations; };
    answers.AddOutdoorSoundToRooms = [](TSoundCommander&) {};
    answers.RoomConstant = [this](TSoundCommander&, TRoom& room) {
      ++constants[&room];
      return TOktavArray{};
    };
    answers.RoomLevels = [this](const TSoundObj&, const TMicrofObj&, TCalcContext&) {
      ++roomCalls;
      return BandLevels(70, 60);
    };
    world.FieldCalcClock = [this] { return clockDays; };
  }

  // An outdoor point source of the world.
  TSoundObj& AddSource(const TXYZ& at = MakeXYZ(-50, -50, 1)) {
    auto owned = std::make_unique<TSoundObj>(&world);
    owned->Name = "И1";
    owned->SetPointGeometry(at);
    return *world.SoundCommander->AddSoundToList(std::move(owned));
  }

  // A horizontal field of the world's lists, made as the builders make it (with the
  // commander's parameters), not calculated.
  TDelone* AddNoiseField(double size = 90, double step = 10, double z = 1.5) {
    auto f = FlatField(0, 0, size, size, z, step);
    FieldSoundParams(*f) = world.SoundCommander->SoundParams;
    f->PrepareNodesToWorld();
    TDelone* field = f.get();
    world.DeloneList.push_back(std::move(f));
    world.DeloneGroups[0]->AddItemToGroup(field, false);
    return field;
  }

  static int CalculatedCount(const TDelone& f) { return SavingRecorder::Calculated(&f); }

  std::vector<std::string> Questions() const {
    std::vector<std::string> out;
    for (const auto& shown : person->Shown())
      if (shown.kind == platform::ShownText::Kind::Question) out.push_back(shown.text);
    return out;
  }

  TWorld world;
  // What the runs of the test ask of the room acoustics and the propagation.
  TPointAnswers answers;
  platform::ScriptedUserInteraction* person = nullptr;
  SavingRecorder* main = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> uiScope;
  std::unique_ptr<platform::ScopedMainWindowServices> mainScope;
  std::atomic<int> outdoorCalls{0};
  std::atomic<int> roomCalls{0};
  int roomPreparations = 0;
  std::map<const TRoom*, int> constants;
  std::mutex mutex;
  std::set<double> temperatures;
  std::set<double> failAt;
  // Nodes at these x where the source's contribution fails (and is recorded).
  std::set<double> contributionFailsAt;
  double clockDays = 46000;
};

}  // namespace fieldtest

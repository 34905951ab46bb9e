// The preparation on the UI thread, then the collection of active sources and the room look-ups
// of points from many tasks at once: every task gets the serial answer in its own context, and
// no source, room or group changes while the tasks run.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "noise/calculation/PointCalculation.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/Feedback.h"
#include "platform/HeadlessUserInteraction.h"
#include "platform/ParallelTasks.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/Room.h"

using namespace interiortest;

namespace {

// What a calculation could have written on the shared objects, as text.
std::string Fingerprint(const TWorld& world) {
  // Sources and points inside groups and rooms are printed as addresses, so two texts can be
  // compared only within one process and for the same world. CalcState is included because a
  // collection numbers its sources, and those numbers belong in the task's context, not on the
  // shared object.
  std::ostringstream out;
  const TSoundCommander& commander = *world.SoundCommander;
  for (const auto& snd : commander.Sounds) {
    out << snd->Name << ' ' << snd->Lw.Day.La << ' ' << snd->Lw.Night.La << ' ' << snd->ZeroRadius << ' '
        << snd->HeightToGround << ' ' << snd->Description << ' ' << snd->Visible << snd->Disabled
        << snd->BadGeometry << ' ' << snd->ParentRoom << ' ' << snd->CalcState.FillIndex << ' '
        << snd->CalcState.DistToTarget << ' ' << snd->GroupID << '\n';
  }
  for (const auto& mic : commander.Microfs) out << mic->Name << ' ' << mic->ParentRoom << '\n';
  for (const TSoundsGroup* group : commander.SoundsGroups) {
    out << group->GroupName << ' ' << group->GroupID << ' ' << group->Visible;
    for (const TSoundObj* snd : group->Sounds) out << ' ' << snd;
    out << '\n';
  }
  for (const TRoom* room : commander.SoundRooms) {
    out << room->Name;
    for (const TSoundObj* snd : room->Sounds) out << ' ' << snd;
    for (const TMicrofObj* mic : room->Microfs) out << ' ' << mic;
    out << '\n';
  }
  return out.str();
}

// What one task collects: the list and its numbers, and the rooms of the points.
struct Collected {
  std::vector<const TWorldBasis*> list;
  std::vector<int> numbers;
  std::vector<const TRoom*> rooms;
  std::vector<platform::ShownText> messages;
  // Pointers are compared, so equality means the very same objects in the same order, not merely
  // similar ones.
  bool operator==(const Collected& other) const {
    return list == other.list && numbers == other.numbers && rooms == other.rooms;
  }
};

Collected Collect(const TSoundCommander& commander, TCalcContext& context) {
  // Must be opened before the work below: while it lives, a message shown on this thread goes to
  // the given context.
  TCalcTaskScope scope(context);
  Collected collected;
  commander.CollectActiveSounds(collected.list, context);
  for (const TWorldBasis* item : collected.list) {
    // The list holds TWorldBasis items; one that is not a TSoundObj is passed over, and the number
    // is read from the context.
    if (const auto* snd = dynamic_cast<const TSoundObj*>(item))
      collected.numbers.push_back(context.State(*snd).FillIndex);
  }
  for (const auto& mic : commander.Microfs) {
    collected.rooms.push_back(mic->FindRoom(mic->Coord));
    // Also asks about a place the point does not occupy. The first point at x = 2 lies in r0,
    // which spans 1 to 6, while 6.5 falls in the gap before r1 at 7.5.
    collected.rooms.push_back(mic->FindRoom(MakeXYZ(mic->Coord.x + 4.5, mic->Coord.y, mic->Coord.z)));
  }
  platform::ShowMessage("задача");  // reaches the task's context, not a dialog
  return collected;
}

}  // namespace

TEST(SoundCommanderListsParallel, PreparationThenCollectionsFromManyTasksChangeNothing) {
  auto owned = std::make_unique<platform::HeadlessUserInteraction>();
  // Kept before ownership moves into the scope, so the shown dialogs can still be inspected; valid
  // only as long as the object lives.
  platform::HeadlessUserInteraction* dialogs = owned.get();
  platform::ScopedUserInteraction scope(std::move(owned));

  BuildingWorld building(40, 20, 6);
  TWorld& world = building.world;
  TFloor* floor = AddPlainFloor(*building.body, Rect(0, 0, 40, 20), 0, 3);
  // Rooms are 5 wide with gaps of 1.5. The last one, i = 5, spans 33.5 to 38.5 and still fits the
  // floor of 40.
  for (int i = 0; i < 6; ++i) AddRoom(*floor, Rect(1 + 6.5 * i, 1, 6 + 6.5 * i, 9), "r" + std::to_string(i));
  TSoundCommander& commander = *world.SoundCommander;
  int powerCalls = 0;
  commander.SoundPower = [&powerCalls](TInitialSoundVals&, bool) {
    ++powerCalls;
    TDayNightVals power;
    power.Day.La = 80;
    power.Night.La = 70;
    return power;
  };
  TSoundsGroup& root = *commander.RootSoundsGroup();
  TSoundsGroup* street = root.NewChildGroup("Улица");
  TSoundsGroup* hidden = root.NewChildGroup("Скрытая");
  hidden->Visible = false;
  for (int i = 0; i < 30; ++i) {
    auto snd = std::make_unique<TSoundObj>(&world);
    snd->Name = "s" + std::to_string(i);
    const bool indoor = i % 5 == 0;
    // Indoor sources are 0, 5, 10, 15, 20 and 25. Their remainders by 6 are 0, 5, 4, 3, 2 and 1,
    // so each of the six rooms receives one.
    snd->SetPointGeometry(indoor ? MakeXYZ(3 + 6.5 * (i % 6), 4, 1) : MakeXYZ(-20 - i, 5 + i, 1.5));
    TSoundObj* added = commander.AddSoundToList(std::move(snd));
    (i % 7 == 0 ? *hidden : i % 2 == 0 ? *street : root).AddSoundToGroup(added, false);
    // Disables sources 3, 14 and 25. Number 14 is also in the hidden group, so both conditions
    // meet in one source.
    if (i % 11 == 3) added->Disabled = true;
    added->SetRoom();
  }
  for (int i = 0; i < 12; ++i) {
    auto mic = std::make_unique<TMicrofObj>(&world);
    mic->Name = "m" + std::to_string(i);
    // Even points run along y = 5 from x = 2 to 35, over the floor; odd ones stand at y = -15,
    // outside it.
    mic->Coord = i % 2 == 0 ? MakeXYZ(2 + 3.3 * i, 5, 1.2) : MakeXYZ(10 * i, -15, 1.5);
    commander.AddMicrofToList(std::move(mic))->SetRoom();
  }

  platform::DeskFeedback person;
  // Has to come before the collections: the power model is called here, and its counter is not
  // guarded against use from several threads.
  commander.PrepareCalculation(person);
  EXPECT_GT(powerCalls, 0);
  const int preparedCalls = powerCalls;
  // Taken after the preparation, which may change the sources, so that only changes made by the
  // collections count.
  const std::string before = Fingerprint(world);

  TCalcContext run;
  TCalcContext serialContext = TCalcContext::TaskOfRun(run);
  const Collected serial = Collect(commander, serialContext);
  ASSERT_FALSE(serial.numbers.empty());
  EXPECT_EQ(serial.numbers.front(), 1);
  // Numbers start at 1, so the last one equals the count when none is skipped.
  EXPECT_EQ(serial.numbers.back(), static_cast<int>(serial.numbers.size()));

  constexpr std::size_t kTasks = 48;
  std::vector<TCalcContext> contexts;
  // All contexts and result slots exist before the tasks start. Task i uses only element i of each
  // vector, so no lock is needed and no vector grows while references into it are in use.
  for (std::size_t i = 0; i < kTasks; ++i) contexts.push_back(TCalcContext::TaskOfRun(run));
  std::vector<Collected> parallel(kTasks);
  // Through a const reference the tasks can call only const methods of the commander.
  const TSoundCommander& readOnly = commander;
  platform::ParallelFor(kTasks, [&](std::size_t i) { parallel[i] = Collect(readOnly, contexts[i]); });

  for (std::size_t i = 0; i < kTasks; ++i) {
    EXPECT_TRUE(parallel[i] == serial) << "task " << i;
    ASSERT_EQ(contexts[i].Messages().size(), 1u);
    EXPECT_EQ(contexts[i].Messages()[0].text, "задача");
  }
  EXPECT_EQ(Fingerprint(world), before) << "no source, point, room or group changed";
  EXPECT_EQ(powerCalls, preparedCalls) << "the collection never asks for power";
  EXPECT_TRUE(dialogs->Shown().empty()) << "no task opened a dialog";
  // Passes on the waiting message of each task, 48 in all. The serial run's message stays in its
  // own context and is not counted.
  for (TCalcContext& context : contexts) TellCalculationMessages(context, person);
  EXPECT_EQ(dialogs->Messages().size(), kTasks) << "the UI thread shows them after the join";
}

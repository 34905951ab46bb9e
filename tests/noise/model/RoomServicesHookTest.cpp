// The room operations a commander asks for: those installed when it was made, else those of a
// program without the room acoustics, which prepare a world whose sound is all outdoors and
// refuse, naming what they were asked, whatever needs the rooms.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "noise/calculation/PointCalculation.h"
#include "noise/model/CalcContext.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/RoomServicesHook.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "support/TellThePerson.h"
#include "world/Architect.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

// A building with the room "Цех" on its ground storey, made while no room acoustics are
// installed; what a previous test installed is put back after.
class WithoutRoomAcoustics : public ::testing::Test {
 protected:
  WithoutRoomAcoustics() {
    floor = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
    room = interiortest::AddRoom(*floor, interiortest::Rect(0, 0, 10, 5), "Цех", 3);
    interiortest::WallAlong(*room, {0, 0, 0}, {10, 0, 0})->MakeGap(2, 1.5, 4, 1);
  }
  ~WithoutRoomAcoustics() override { InstallRoomServices(std::move(previous)); }

  TSoundCommander& Commander() { return *building.world.SoundCommander; }
  TRoomServices& Rooms() { return Commander().RoomServices; }
  TSoundObj* Outdoors() { return interiortest::AddPointSound(building.world, {30, 30, 1}); }
  TSoundObj* InTheRoom() {
    TSoundObj* snd = interiortest::AddPointSound(building.world, {2, 2, 1});
    snd->Name = "Станок";
    snd->ParentRoom = room;
    return snd;
  }

  TRoomServices previous = InstallRoomServices(TRoomServices{});
  interiortest::BuildingWorld building;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
};

std::string RefusalOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const ERoomServicesUnavailable& refusal) {
    return refusal.what();
  }
  return "(not refused)";
}

TEST_F(WithoutRoomAcoustics, AWorldWhoseSoundIsOutdoorsIsPreparedWithNothingMadeForItsRooms) {
  Outdoors();
  EXPECT_NO_THROW(Rooms().GlobalInitSoundRooms(Commander()));
  EXPECT_NO_THROW(Rooms().PlusAirToSoundRoomsLw(Commander()));
  EXPECT_EQ(Commander().Sounds.size(), 1u) << "no composite source for the room's window";
}

TEST_F(WithoutRoomAcoustics, WhatNeedsTheRoomsIsRefusedWithWhatWasAsked) {
  Outdoors();
  TSoundObj* machine = InTheRoom();
  TMicrofObj* point = interiortest::AddMicrof(building.world, {3, 3, 1.5});
  TCalcContext ctx;
  const struct {
    const char* name;
    std::function<void()> operation;
    const char* names;
  } cases[] = {
      {"preparation", [&] { Rooms().GlobalInitSoundRooms(Commander()); }, "подготовка помещений"},
      {"outdoor sound", [&] { Rooms().PlusAirToSoundRoomsLw(Commander()); }, "шум атмосферы в помещениях"},
      {"constant", [&] { Rooms().CalcBpom(Commander(), *room); }, "акустическая постоянная помещения «Цех»"},
      {"level", [&] { Rooms().RoomReduce(*machine, *point, ctx); }, "уровень источника «Станок» в помещении"},
      {"power", [&] { Rooms().GetComplexSoundLw(Commander(), *machine, false); },
       "мощность комплексного источника «Станок»"},
      {"insulation", [&] { Rooms().IsolationToExcel(Commander(), *machine); },
       "звукоизоляция комплексного источника «Станок»"},
      {"diffuseness", [&] { Rooms().KdifByAlfaMean(0.3); }, "коэффициент диффузности помещения"},
  };
  for (const auto& c : cases) {
    const std::string refusal = RefusalOf(c.operation);
    EXPECT_EQ(refusal, std::string("Расчёт акустики помещений недоступен в этой программе: ") + c.names + ".")
        << c.name;
  }
}

TEST_F(WithoutRoomAcoustics, APointBesideARoomWithASourceFailsInsteadOfMissingTheRoomsShare) {
  InTheRoom();
  TMicrofObj* point = Commander().AddMicrofToList(std::make_unique<TMicrofObj>(&building.world));
  point->Coord = {30, 30, 1.5};
  // The calculation handed the room steps of the program without them.
  const TRoomServices& rooms = Commander().RoomServices;
  TPointAnswers answers;
  answers.PrepareRooms = rooms.GlobalInitSoundRooms;
  answers.AddOutdoorSoundToRooms = rooms.PlusAirToSoundRoomsLw;
  answers.RoomConstant = rooms.CalcBpom;
  answers.RoomLevels = rooms.RoomReduce;
  CalculatePointAlone(*point, testsupport::TellThePerson, answers);
  EXPECT_TRUE(point->CalcFailed);
}

TEST_F(WithoutRoomAcoustics, ACommanderKeepsTheRecordInstalledWhenItWasMade) {
  TRoomServices marked;
  marked.CalcBpom = [](TSoundCommander&, TRoom&) { return TOktavArray{7}; };
  const TRoomServices none = InstallRoomServices(marked);
  interiortest::BuildingWorld later;
  InstallRoomServices(none);
  EXPECT_EQ(later.world.SoundCommander->RoomServices.CalcBpom(*later.world.SoundCommander, *room)[0], 7);
  EXPECT_NE(RefusalOf([&] { Rooms().CalcBpom(Commander(), *room); }), "(not refused)")
      << "a commander made before keeps its own record";
}

}  // namespace

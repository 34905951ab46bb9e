// The commander's list of active sources: shown groups before their sources, usable sources
// numbered from 1 and prepared.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/Feedback.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

// Replaces the commander's SoundPower hook with one that counts its calls in prepared and returns
// a Day.La of 70. A prepared source can thus be told by its Lw.Day.La, 70 against 0, from one that
// was merely listed.
class ActiveSounds : public ::testing::Test {
 protected:
  ActiveSounds() {
    TDayNightVals power;
    power.Day.La = 70;
    world.SoundCommander->SoundPower = [this, power](TInitialSoundVals&, bool) {
      ++prepared;
      return power;
    };
  }
  TSoundCommander& Commander() { return *world.SoundCommander; }
  TSoundObj* AddSound(TSoundsGroup& group, const std::string& name) {
    auto snd = std::make_unique<TSoundObj>(&world);
    snd->Name = name;
    snd->SetPointGeometry(MakeXYZ(1, 1, 1));
    // The commander takes the ownership, so the raw pointer stays usable after the move.
    // Registration files the source by its group number, and the next call puts it into the wanted
    // group.
    TSoundObj* added = Commander().AddSoundToList(std::move(snd));
    group.AddSoundToGroup(added, false);
    return added;
  }
  // Flattens the list into names that can be compared, groups in brackets. An item that is neither
  // kind, a null one included, adds no name.
  std::vector<std::string> Names(const std::vector<TWorldBasis*>& list) const {
    std::vector<std::string> names;
    for (const TWorldBasis* item : list) {
      if (const auto* g = dynamic_cast<const TSoundsGroup*>(item)) names.push_back("[" + g->GroupName + "]");
      if (const auto* s = dynamic_cast<const TSoundObj*>(item)) names.push_back(s->Name);
    }
    return names;
  }

  TWorld world;
  int prepared = 0;
};

TEST_F(ActiveSounds, ShownGroupsBeforeTheirUsableSources) {
  TSoundsGroup& root = *Commander().RootSoundsGroup();
  TSoundsGroup* a = root.NewChildGroup("A");
  TSoundsGroup* hidden = root.NewChildGroup("H");
  TSoundsGroup* inHidden = hidden->NewChildGroup("H1");
  root.NewChildGroup("E");
  TSoundsGroup* b = root.NewChildGroup("B");
  TSoundsGroup* b1 = b->NewChildGroup("B1");

  TSoundObj* r1 = AddSound(root, "r1");
  TSoundObj* a1 = AddSound(*a, "a1");
  // Each of these three has a single reason to be left out, so each condition is tested on its
  // own.
  AddSound(*a, "a2")->Visible = false;
  AddSound(*a, "a3")->Disabled = true;
  AddSound(*a, "a4")->BadGeometry = true;
  AddSound(*hidden, "h1");
  AddSound(*inHidden, "h2");
  // H1 stays visible itself; h2 must go because a group above it is hidden.
  hidden->Visible = false;
  TSoundObj* complex = AddSound(*b, "c");
  complex->isComplexSound = true;
  TBody* building = bodytest::AddBuilding(world, 20, 20, 30, 30, 0, 6);
  TSoundObj* onBody = AddSound(*b, "onBody");
  onBody->ParentBody = building;
  onBody->KeepParentBody = true;
  // onBody is itself shown; the hidden body it belongs to keeps it out of the list.
  building->Visible = false;
  TSoundObj* deep = AddSound(*b1, "b1");

  // The root is in the list beforehand and must still come out once, so old content is replaced.
  // E, without sources, gets no entry.
  std::vector<TWorldBasis*> list{&root};
  platform::HeadlessFeedback nobody;
  Commander().MakeActiveSoundsList(list, nobody);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"[" + root.GroupName + "]", "r1", "[A]", "a1", "[B]", "c",
                                                   "[B1]", "b1"}));
  EXPECT_EQ(r1->CalcState.FillIndex, 1);
  EXPECT_EQ(a1->CalcState.FillIndex, 2);
  EXPECT_EQ(complex->CalcState.FillIndex, 3);
  // Groups take no number: b1 is the eighth entry of the list but the fourth source.
  EXPECT_EQ(deep->CalcState.FillIndex, 4);
  EXPECT_EQ(prepared, 3) << "composite sources are not prepared";
  EXPECT_DOUBLE_EQ(a1->Lw.Day.La, 70);
  EXPECT_DOUBLE_EQ(complex->Lw.Day.La, 0);
}

TEST_F(ActiveSounds, AnEmptyTreeGivesAnEmptyList) {
  // A leftover null entry must be dropped. The root has no sources, so it is not listed either.
  std::vector<TWorldBasis*> list{nullptr};
  platform::HeadlessFeedback nobody;
  Commander().MakeActiveSoundsList(list, nobody);
  EXPECT_TRUE(list.empty());
}

TEST_F(ActiveSounds, MakingTheListKeepsTheOtherWorkingValuesOfTheSources) {
  TSoundObj* s = AddSound(*Commander().RootSoundsGroup(), "s");
  s->CalcState.DistToTarget = 12;
  s->CalcState.GoodRoadPoints = {MakeXYZ(1, 2, 3)};
  std::vector<TWorldBasis*> list;
  platform::HeadlessFeedback nobody;
  Commander().MakeActiveSoundsList(list, nobody);
  EXPECT_EQ(s->CalcState.FillIndex, 1);
  EXPECT_EQ(s->CalcState.DistToTarget, 12) << "only the number is the list's";
  EXPECT_EQ(s->CalcState.GoodRoadPoints.size(), 1u);
}

TEST_F(ActiveSounds, CollectionNumbersInItsContextAndWritesNothing) {
  TSoundsGroup& root = *Commander().RootSoundsGroup();
  TSoundObj* a = AddSound(root, "a");
  TSoundObj* b = AddSound(*root.NewChildGroup("G"), "b");
  a->CalcState.FillIndex = 7;
  TCalcContext first;
  TCalcContext second;
  std::vector<const TWorldBasis*> list;
  Commander().CollectActiveSounds(list, first);
  // The same list is passed again without being cleared; it ends with four entries, root, a, G and
  // b, not eight.
  Commander().CollectActiveSounds(list, second);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(first.State(*a).FillIndex, 1);
  EXPECT_EQ(second.State(*b).FillIndex, 2);
  EXPECT_EQ(a->CalcState.FillIndex, 7) << "the sources keep their own numbers";
  EXPECT_EQ(b->CalcState.FillIndex, 0);
  EXPECT_EQ(prepared, 0) << "collecting prepares nothing";
}

TEST_F(ActiveSounds, PreparationOfOutdoorSourcesOnlyOrOfAllListed) {
  interiortest::BuildingWorld building(20, 10, 6);
  // The rest runs in the building's own world with its own hook and counter; the fixture's world
  // and prepared play no part.
  TWorld& other = building.world;
  TFloor* floor = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
  interiortest::AddRoom(*floor, interiortest::Rect(1, 1, 9, 9), "room");
  int calls = 0;
  other.SoundCommander->SoundPower = [&calls](TInitialSoundVals&, bool) {
    ++calls;
    return TDayNightVals{};
  };
  const auto add = [&other](const TXYZ& at) {
    auto snd = std::make_unique<TSoundObj>(&other);
    snd->SetPointGeometry(at);
    TSoundObj* added = other.SoundCommander->AddSoundToList(std::move(snd));
    other.SoundCommander->RootSoundsGroup()->AddSoundToGroup(added, false);
    // SetRoom finds the room from the coordinates, so the geometry has to be set first.
    added->SetRoom();
    return added;
  };
  ASSERT_NE(add(MakeXYZ(5, 5, 1))->ParentRoom, nullptr);
  ASSERT_EQ(add(MakeXYZ(-5, 5, 1))->ParentRoom, nullptr);
  platform::HeadlessFeedback command;
  other.SoundCommander->PrepareActiveSounds(TSoundsToPrepare::OutdoorOnly, command);
  // One call but two stop checks: the indoor source is passed over, yet a check still follows it.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(command.StopChecks(), 2) << "the stop is asked of the command's feedback after each source";
  other.SoundCommander->PrepareActiveSounds(TSoundsToPrepare::AllListed, command);
  EXPECT_EQ(calls, 3);

  auto relief = bodytest::MakeReliefGrid(2, 2, 50, bodytest::Flat);
  relief->Visible = false;
  other.Relief = other.AddBody(std::move(relief), false);
  other.SoundCommander->PrepareCalculation(command);
  EXPECT_TRUE(other.Relief->Visible) << "the calculation needs the ground";
  // Three calls so far, one outdoor and two for the full list; a fourth means PrepareCalculation
  // took the outdoor source alone. The stop checks grow by two per pass, 2 + 2 + 2.
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(command.StopChecks(), 6);
  EXPECT_TRUE(command.Shown().empty());
}

}  // namespace

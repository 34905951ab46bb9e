// The commander's list of active sources: shown groups before their sources, usable sources
// numbered from 1 and prepared.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"

namespace {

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
    TSoundObj* added = Commander().AddSoundToList(std::move(snd));
    group.AddSoundToGroup(added, false);
    return added;
  }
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
  AddSound(*a, "a2")->Visible = false;
  AddSound(*a, "a3")->Disabled = true;
  AddSound(*a, "a4")->BadGeometry = true;
  AddSound(*hidden, "h1");
  AddSound(*inHidden, "h2");
  hidden->Visible = false;
  TSoundObj* complex = AddSound(*b, "c");
  complex->isComplexSound = true;
  TBody* building = bodytest::AddBuilding(world, 20, 20, 30, 30, 0, 6);
  TSoundObj* onBody = AddSound(*b, "onBody");
  onBody->ParentBody = building;
  onBody->KeepParentBody = true;
  building->Visible = false;
  TSoundObj* deep = AddSound(*b1, "b1");

  std::vector<TWorldBasis*> list{&root};
  Commander().MakeActiveSoundsList(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"[" + root.GroupName + "]", "r1", "[A]", "a1", "[B]", "c",
                                                   "[B1]", "b1"}));
  EXPECT_EQ(r1->CalcState.FillIndex, 1);
  EXPECT_EQ(a1->CalcState.FillIndex, 2);
  EXPECT_EQ(complex->CalcState.FillIndex, 3);
  EXPECT_EQ(deep->CalcState.FillIndex, 4);
  EXPECT_EQ(prepared, 3) << "composite sources are not prepared";
  EXPECT_DOUBLE_EQ(a1->Lw.Day.La, 70);
  EXPECT_DOUBLE_EQ(complex->Lw.Day.La, 0);
}

TEST_F(ActiveSounds, AnEmptyTreeGivesAnEmptyList) {
  std::vector<TWorldBasis*> list{nullptr};
  Commander().MakeActiveSoundsList(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace

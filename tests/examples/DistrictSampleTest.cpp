// The sample project examples/district as committed: it reads completely, holds the quarter the
// sample describes with its links, finds its field beside it, and is in the reader's canonical
// form (writing what was read gives the committed text).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "noise/calculation/NoiseFieldCalculation.h"
#include "noise/calculation/PointCalculation.h"
#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/Feedback.h"
#include "project/ProjectTestSupport.h"
#include "project/ProjectOpening.h"
#include "project/ReadWorldPreparation.h"
#include "support/PersonFieldRunFeedback.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/ReferenceListsGuard.h"
#include "support/ThePerson.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// Field runs tell, ask and save through the services the test installed.
testsupport::PersonFieldRunFeedback feedback;

namespace fs = std::filesystem;

fs::path SampleFolder() {
  return testsupport::SourceDir() / "examples" / "district";
}

class DistrictSample : public testsupport::ReferenceDatabaseTest {
 protected:
  void SetUp() override {
    // The reference database and the reference lists, as the program has them from its start.
    ASSERT_TRUE(Connect(CopyShipped()));
    ASSERT_TRUE(InitNoiseTables());
    // Opened after the connection: its commander reads the reference data, as the program's does.
    platform::HeadlessFeedback feedback;
    TProjectOpening opening = OpenProject((SampleFolder() / "district.hgw").string(), feedback);
    status = opening.status;
    worldPtr = std::move(opening.world);
    ASSERT_NE(worldPtr, nullptr);
  }
  std::vector<TBody*> BodiesOfKind(int kind) const {
    std::vector<TBody*> out;
    for (const auto& body : world().WBodyes)
      if (body->BodyTip == kind) out.push_back(body.get());
    return out;
  }
  const TSoundObj* SoundNamed(const std::string& name) const {
    for (const auto& snd : world().SoundCommander->Sounds)
      if (snd->Name == name) return snd.get();
    return nullptr;
  }
  TWorld& world() const { return *worldPtr; }
  TDelone* ReadField() {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    return reader.LoadDeloneFromXML((SampleFolder() / "district.hgd").string(), worldPtr.get(), true);
  }

  testsupport::ReferenceListsGuard lists;
  std::unique_ptr<TWorld> worldPtr;
  TWorldReadStatus status = TWorldReadStatus::Failed;
};

TEST_F(DistrictSample, ReadsCompletelyWithItsBodiesStoreysAndRooms) {
  ASSERT_EQ(status, TWorldReadStatus::Ok);
  EXPECT_EQ(world().Name, "Квартал");
  EXPECT_EQ(world().WBodyes.front()->BodyTip, kBodyRelief);
  EXPECT_EQ(world().Relief, world().WBodyes.front().get());
  // The relief rises to the north.
  EXPECT_GT(world().Relief->BoundBox[1].z, 2.5);
  EXPECT_EQ(BodiesOfKind(kBodyRelief).size(), 1u);
  EXPECT_EQ(BodiesOfKind(kBodyRoad).size(), 1u);
  EXPECT_EQ(BodiesOfKind(kBodyScreen).size(), 1u);
  EXPECT_EQ(BodiesOfKind(kBodyForest).size(), 1u);
  const std::vector<TBody*> houses = BodiesOfKind(kBodyBuilding);
  ASSERT_EQ(houses.size(), 5u);
  const std::vector<std::size_t> storeys = {12, 5, 4, 3, 3};
  const std::vector<std::size_t> rooms = {3, 2, 4, 2, 2};
  for (std::size_t h = 0; h < houses.size(); ++h) {
    ASSERT_EQ(houses[h]->Floors.size(), storeys[h]) << houses[h]->Name;
    for (const auto& floor : houses[h]->Floors) {
      EXPECT_EQ(floor->Rooms.size(), rooms[h]) << houses[h]->Name;
      for (const auto& room : floor->Rooms) {
        std::size_t windows = 0;
        for (const auto& wall : room->RoomWalls) windows += wall->Gaps.size();
        EXPECT_GE(windows, 1u) << houses[h]->Name << " " << room->Name;
      }
    }
  }
}

TEST_F(DistrictSample, SourcesByKindWithTheirGeometryAndLinks) {
  ASSERT_EQ(status, TWorldReadStatus::Ok);
  const TSoundObj* road = SoundNamed("Улица Садовая");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->InitialData.SoundTip, kSoundTipTransport);
  EXPECT_EQ(road->GeomTip, kSoundLine);
  EXPECT_EQ(road->InitialData.Road.RowsCount, 4);
  ASSERT_NE(road->ParentBody, nullptr);
  EXPECT_EQ(road->ParentBody->BodyTip, kBodyRoad);
  const auto& linked = road->ParentBody->LinkedSounds;
  EXPECT_NE(std::find(linked.begin(), linked.end(), road), linked.end());
  EXPECT_GT(road->Lw.Day.La, 0);

  const TSoundObj* fan = SoundNamed("Крышный вентилятор");
  ASSERT_NE(fan, nullptr);
  EXPECT_EQ(fan->InitialData.SoundTip, kSoundTipVentilation);
  EXPECT_EQ(fan->GeomTip, kSoundPoint);
  EXPECT_FALSE(fan->InitialData.Vent.Vozduhovod.empty());
  EXPECT_FALSE(fan->InitialData.Vent.Povorot.empty());

  const TSoundObj* measured = SoundNamed("Трансформаторная подстанция");
  ASSERT_NE(measured, nullptr);
  EXPECT_EQ(measured->InitialData.SoundTip, 0);
  EXPECT_EQ(measured->GeomTip, kSoundPoint);

  const TSoundObj* parking = SoundNamed("Автостоянка");
  ASSERT_NE(parking, nullptr);
  EXPECT_EQ(parking->GeomTip, kSoundArea);
  EXPECT_NE(parking->AreaGeometry(), nullptr);

  const TSoundObj* inRoom = SoundNamed("Приточная установка");
  ASSERT_NE(inRoom, nullptr);
  ASSERT_NE(inRoom->ParentRoom, nullptr);
  EXPECT_EQ(inRoom->ParentRoom->Name, "Венткамера");
  int composite = 0;
  for (const auto& snd : world().SoundCommander->Sounds) {
    if (!snd->isComplexSound) continue;
    ++composite;
    EXPECT_EQ(snd->ParentRoom, inRoom->ParentRoom);
    EXPECT_NE(snd->ComplexMicrof, nullptr);
  }
  EXPECT_GE(composite, 1);
}

TEST_F(DistrictSample, PointsInNestedGroupsWithTheFacadePointsOnTheirBuilding) {
  ASSERT_EQ(status, TWorldReadStatus::Ok);
  const TSoundCommander& commander = *world().SoundCommander;
  const TMicrofsGroup* facade = nullptr;
  for (const TMicrofsGroup* group : commander.MicrofGroups)
    if (group->GroupName == "Фасад дома 1") facade = group;
  ASSERT_NE(facade, nullptr);
  ASSERT_NE(facade->ParentBody, nullptr);
  EXPECT_EQ(facade->ParentBody->Name, "Дом 1");
  EXPECT_EQ(facade->ChildGroups.size(), 12u);
  const TBody& building = *facade->ParentBody;
  for (const auto& storey : facade->ChildGroups) {
    ASSERT_EQ(storey->Items.size(), 2u) << storey->GroupName;
    for (const TWorldBasis* item : storey->Items) {
      const auto* mic = dynamic_cast<const TMicrofObj*>(item);
      ASSERT_NE(mic, nullptr);
      // In front of the south facade, within the building's length and height.
      EXPECT_NEAR(mic->Coord.y, building.BoundBox[0].y - 2, 1e-6);
      EXPECT_GT(mic->Coord.x, building.BoundBox[0].x);
      EXPECT_LT(mic->Coord.x, building.BoundBox[1].x);
      EXPECT_LT(mic->Coord.z, building.BoundBox[1].z);
    }
  }
  EXPECT_EQ(commander.RootMicrofsGroup()->Items.size(), 3u);
  EXPECT_EQ(commander.Microfs.size(), 27u);
}

// Every point of the sample stands outdoors and is held against the norms of a territory: the
// playground against those of a playground, the others against those of the ground next to
// houses; calculated, the playground's exceedance is its level less 45 dBA by day, not less the
// 40 dBA of a living room.
TEST_F(DistrictSample, ItsOutdoorPointsAreJudgedByTheNormsOfTheirTerritory) {
  ASSERT_EQ(status, TWorldReadStatus::Ok);
  TSoundCommander& commander = *world().SoundCommander;
  const auto kindOf = [&commander](int tip) -> const TNMicrofTips* {
    for (const TNMicrofTips& kind : commander.MicrofTips)
      if (kind.Tip == tip) return &kind;
    return nullptr;
  };
  for (const auto& mic : commander.Microfs) {
    SCOPED_TRACE(mic->Name);
    ASSERT_EQ(mic->ParentRoom, nullptr);
    EXPECT_FALSE(mic->useBarier);
    const TNMicrofTips* kind = kindOf(mic->Tip);
    ASSERT_NE(kind, nullptr);
    EXPECT_FALSE(kind->isPom) << kind->Name;
  }
  TMicrofObj* playground = nullptr;
  for (const auto& mic : commander.Microfs)
    if (mic->Name == "Детская площадка") playground = mic.get();
  ASSERT_NE(playground, nullptr);
  const TNMicrofTips* kind = kindOf(playground->Tip);
  ASSERT_NE(kind, nullptr);
  EXPECT_NE(kind->Name.find("Площадки отдыха"), std::string::npos) << kind->Name;
  CalculatePointAlone(*playground, testsupport::ThePerson());
  EXPECT_DOUBLE_EQ(playground->PDUTerr.Day.La, 45);
  EXPECT_DOUBLE_EQ(playground->PDUTerr.Night.La, 45);
  EXPECT_DOUBLE_EQ(Exceedance(playground->Lp.Day, playground->PDUTerr.Day).La, playground->Lp.Day.La - 45);
}

TEST_F(DistrictSample, TheFieldIsFoundBesideTheProjectWithAllItsValues) {
  ASSERT_EQ(status, TWorldReadStatus::Ok);
  ASSERT_EQ(world().Delones.size(), 1u);
  EXPECT_EQ(world().Delones[0].FileName, "district.hgd");
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  const std::string path = (SampleFolder() / world().Delones[0].FileName).string();
  TDelone* field = reader.LoadDeloneFromXML(path, worldPtr.get(), true);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(reader.LastFieldValues, TFieldValuesRead::Complete);
  EXPECT_EQ(field->ValuesFileName, (SampleFolder() / "district.hgC").string());
  EXPECT_EQ(field->ValuesNames.size(), 23u);
  // 300 m at a 10 m step: 31 × 31 grid nodes, and the nodes where the relief's edges cross it.
  const int nodes = field->NodesList.Count();
  EXPECT_GE(nodes, 31 * 31);
  EXPECT_EQ(fs::file_size(SampleFolder() / "district.hgC"), static_cast<std::uintmax_t>(nodes) * 23u * 8u);
  // Draped 1.5 m over a relief that rises from 0 to 3 m.
  for (const TNode* node : field->NodesList) {
    EXPECT_GE(node->Coord3D.z, 1.5 - 1e-9);
    EXPECT_LE(node->Coord3D.z, 4.5 + 1e-9);
  }
}

TEST_F(DistrictSample, TheFieldIsCalculatedLouderByTheRoadThanBehindTheHouses) {
  ASSERT_EQ(status, TWorldReadStatus::Ok);
  TDelone* field = ReadField();
  ASSERT_NE(field, nullptr);
  // The day's equivalent level, the first series, at a node by the road and at one in the
  // yard behind the first row of houses.
  const auto dayLevelAt = [&](double x, double y) {
    const TNode* node = field->NodeOfPoint(MakeXYZ(x, y, 0));
    EXPECT_NE(node, nullptr) << x << " " << y;
    return node == nullptr ? 0.0 : node->Values[0];
  };
  for (const TNode* node : field->NodesList) EXPECT_TRUE(node->Calculated);
  const double byTheRoad = dayLevelAt(70, 30);
  const double behindTheHouses = dayLevelAt(70, 120);
  EXPECT_GT(byTheRoad, 50);
  EXPECT_GT(byTheRoad, behindTheHouses + 10);
  // The nodes inside the houses hold no level: the field's «Минимум» is its lowest level, not 0.
  int inside = 0;
  double lowest = 1e9;
  for (const TNode* node : field->NodesList) {
    if (node->Val == 0)
      ++inside;
    else
      lowest = std::min(lowest, node->Val);
  }
  EXPECT_GT(inside, 0) << "nodes inside the houses";
  EXPECT_GT(field->MinVal, 0);
  EXPECT_DOUBLE_EQ(field->MinVal, lowest);
}

// The road's stored power is what its method gives from its traffic with the shipped database:
// calculating every point of the sample recomputes it (a calculation prepares each source) and
// leaves it as stored to the file's three decimals, its octave shape included.
TEST_F(DistrictSample, CalculatingItsPointsLeavesTheRoadsPowerAsStored) {
  ASSERT_EQ(status, TWorldReadStatus::Ok);
  const TSoundObj* road = SoundNamed("Улица Садовая");
  ASSERT_NE(road, nullptr);
  const TDayNightVals stored = road->Lw;
  ASSERT_GT(stored.Day.Okt[1], stored.Day.Okt[6] + 10) << "a shaped spectrum, loudest low";
  EXPECT_EQ(RecalculatePointGroup(*world().SoundCommander->RootMicrofsGroup(), testsupport::ThePerson()), 0);
  constexpr double kFileDecimals = 5e-4;
  for (const auto& [period, was] :
       {std::pair{&road->Lw.Day, &stored.Day}, std::pair{&road->Lw.Night, &stored.Night}}) {
    for (std::size_t band = 0; band < was->Okt.size(); ++band)
      EXPECT_NEAR(period->Okt[band], was->Okt[band], kFileDecimals);
    EXPECT_NEAR(period->La, was->La, kFileDecimals);
    EXPECT_NEAR(period->MaxLa, was->MaxLa, kFileDecimals);
  }
}

TEST_F(DistrictSample, WritingTheReadProjectGivesTheCommittedText) {
  ASSERT_EQ(status, TWorldReadStatus::Ok);
  // A copy of the sample opened where it stands, with its field, and written over itself as a save
  // does: the field's file is named beside it.
  const fs::path copy = dir / "copy";
  fs::create_directories(copy);
  for (const char* name : {"district.hgw", "district.hgd", "district.hgC"})
    fs::copy_file(SampleFolder() / name, copy / name);
  platform::HeadlessFeedback feedback;
  TProjectOpening opening = OpenProject((copy / "district.hgw").string(), feedback);
  ASSERT_EQ(opening.status, TWorldReadStatus::Ok);
  ASSERT_EQ(opening.world->Delones.size(), 1u);
  platform::XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = opening.world.get();
  const fs::path written = copy / "district.hgw";
  ASSERT_TRUE(writer.SaveWorldToXML(written.string(), false, false));
  const std::string committed = testsupport::FileBytes(SampleFolder() / "district.hgw");
  const std::string again = testsupport::FileBytes(written);
  EXPECT_EQ(projecttest::FirstDifference(again, committed), "");
  EXPECT_TRUE(again == committed);
}

TEST_F(DistrictSample, RecalculatingTheFieldGivesTheCommittedValues) {
  ASSERT_EQ(status, TWorldReadStatus::Ok);
  TDelone* field = ReadField();
  ASSERT_NE(field, nullptr);
  std::vector<std::vector<double>> committed;
  for (const TNode* node : field->NodesList) committed.push_back(node->Values);
  RecalcDeloneSounds(world(), field, feedback);
  // Node coordinates are kept to three decimals: the values of a node read back agree within
  // 0.005 dB.
  int differing = 0;
  std::string first;
  std::size_t n = 0;
  for (const TNode* node : field->NodesList) {
    const std::vector<double>& stored = committed[n++];
    ASSERT_EQ(node->Values.size(), stored.size());
    for (std::size_t series = 0; series < stored.size(); ++series) {
      if (std::fabs(node->Values[series] - stored[series]) <= 0.005) continue;
      if (differing++ == 0)
        first = "node (" + std::to_string(node->Coord3D.x) + ", " + std::to_string(node->Coord3D.y) + ", " +
                std::to_string(node->Coord3D.z) + ") series " + std::to_string(series) + ": recalculated " +
                std::to_string(node->Values[series]) + ", committed " + std::to_string(stored[series]);
    }
  }
  EXPECT_EQ(differing, 0) << "values that differ, the first at " << first;
  EXPECT_EQ(n, committed.size());
}

}  // namespace

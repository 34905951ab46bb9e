// Building calculated fields: prompts, outlines, included bodies, the build options, building and
// room fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "core/Transforms.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/FieldCalcFixture.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldMakers.h"
#include "world/fields/FieldSeries.h"
#include "world/fields/WorldFields.h"

namespace {

using fieldtest::FieldCalcTest;
using fieldtest::Outline;
using fieldtest::SavingRecorder;

// Records the input boxes as FieldCalcTest's person answers them.
class FieldMakers : public FieldCalcTest {
 protected:
  void Answer(std::initializer_list<std::optional<std::string>> texts) {
    for (const auto& t : texts) person->QueueInput(t);
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> out;
    for (const auto& shown : person->Shown())
      if (shown.kind == platform::ShownText::Kind::Input) out.push_back(shown.text);
    return out;
  }
};

// The plan box of the points taken back into the world by the field's Matrix3D.
std::array<TXYZ, 2> WorldBox(const TDelone& f, const TAXYZ& poly) {
  std::array<TXYZ, 2> box{MakeXYZ(1e9, 1e9, 1e9), MakeXYZ(-1e9, -1e9, -1e9)};
  for (const TXYZ& q : poly) {
    const TXYZ p = TransformPoint(q, f.Matrix3D);
    box[0] = MakeXYZ(std::min(box[0].x, p.x), std::min(box[0].y, p.y), std::min(box[0].z, p.z));
    box[1] = MakeXYZ(std::max(box[1].x, p.x), std::max(box[1].y, p.y), std::max(box[1].z, p.z));
  }
  return box;
}

TEST_F(FieldMakers, ANewFieldIsNamedByTheCountAndSetUp) {
  world.Params.ColorShemeIDX = 6;
  for (int i = 0; i < 2; ++i) AddNewDelone(world, Outline(0, 0, 10, 10, 0), MakeXYZ(0, 0, 1), 0, kFieldAirDispersion, 5);
  worldtest::RecordingMirror view(world, true);
  world.Saved = true;
  TDelone* f = AddNewDelone(world, Outline(0, 0, 10, 10, 0), MakeXYZ(0, 0, 1), 0, kFieldAirDispersion, 5);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Name, "#3");
  EXPECT_EQ(world.ActiveDelone, f);
  EXPECT_EQ(f->WBGroup, world.DeloneGroups[0]);
  EXPECT_EQ(f->ColorShemeIDX, 6);
  EXPECT_DOUBLE_EQ(f->AlfaBlend, 0.7);
  EXPECT_TRUE(f->Visible && f->ShowIsolines && f->ShowColorField && f->ShowLegend);
  EXPECT_FALSE(f->ShowTriangs || f->NeedRedraw);
  EXPECT_DOUBLE_EQ(f->IsolinesStep, 5);
  EXPECT_TRUE(f->NeedResave) << "a given step calculates at once and marks the field";
  EXPECT_EQ(view.shown, (std::vector<const TWorldBasis*>{f}));
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(person->BuildOptionsShown(), 0);
  EXPECT_EQ(person->WaitNoticesShown(), 3);
  EXPECT_FALSE(person->WaitNoticeOpen());
}

TEST_F(FieldMakers, AVerticalSectionWithTheProposedAnswers) {
  Answer({"0", "30", "5"});
  AddVertDelone(world, {MakeXYZ(0, 0, 7), MakeXYZ(20, 0, 7), MakeXYZ(20, 50, 7)}, kFieldNoise);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"Введите высоту нижней границы разреза, м",
                                                 "Введите высоту верхней границы разреза, м",
                                                 "Введите шаг триангуляции в метрах"}));
  ASSERT_EQ(world.DeloneList.size(), 1U);
  const TDelone& f = *world.DeloneList[0];
  const auto box = WorldBox(f, f.Border2D);
  EXPECT_NEAR(box[0].x, 0, 1e-9);
  EXPECT_NEAR(box[1].x, 20, 1e-9);
  EXPECT_NEAR(box[0].y, 0, 1e-9) << "only the first two points count";
  EXPECT_NEAR(box[1].y, 0, 1e-9);
  EXPECT_NEAR(box[0].z, 0, 1e-9);
  EXPECT_NEAR(box[1].z, 30, 1e-9);
  EXPECT_NEAR(f.Normal.x, 0, 1e-12);
  EXPECT_NEAR(f.Normal.y, -1, 1e-12) << "to the right of A -> B";
  EXPECT_EQ(person->BuildOptionsShown(), 1);
  EXPECT_EQ(SavingRecorder::Calculated(&f), 0) << "closed without OK: built, not calculated";
}

TEST_F(FieldMakers, AHorizontalFieldTakesTheHeightAskedFor) {
  Answer({"2,5", "5"});
  AddHorDelone(world, {MakeXYZ(0, 0, 9), MakeXYZ(20, 0, -3), MakeXYZ(20, 20, 1), MakeXYZ(0, 20, 0)}, kFieldNoise);
  ASSERT_EQ(world.DeloneList.size(), 1U);
  const TDelone& f = *world.DeloneList[0];
  for (const TXYZ& p : f.Border3D) EXPECT_NEAR(p.z, 2.5, 1e-9);
  for (const TNode* n : f.NodesList) EXPECT_NEAR(n->Coord3D.z, 2.5, 1e-9);
}

TEST_F(FieldMakers, AHorizontalFieldUnderTheRisingGroundIsToldWithTheWayOverIt) {
  // The ground rises from 0 at the south edge to 3 m at y = 80: above 1.5 m from y = 40 on.
  TBody* relief = world.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0));
  ASSERT_NE(relief, nullptr);
  ASSERT_TRUE(relief->AddIsoline({MakeXYZ(5, 80, 3), MakeXYZ(95, 80, 3)}, 3));
  const std::regex told(
      "Поле #\\d+ на высоте 1\\.5 м местами лежит ниже поверхности рельефа, которая поднимается до ([0-9.]+) м: "
      "(\\d+) из (\\d+) узлов поля под землёй, и в сцене поле там не видно\\.\n\r"
      "Высота поля отсчитывается от нулевой отметки проекта, а не от земли; (.*)");
  struct Case {
    const char* height;
    int kind;
    bool under;
  };
  for (const Case& c : {Case{"1.5", kFieldNoise, true}, Case{"1.5", kFieldEmi, true}, Case{"5", kFieldNoise, false}}) {
    SCOPED_TRACE(std::string(c.height) + " m, kind " + std::to_string(c.kind));
    const std::size_t before = person->Messages().size();
    Answer({c.height, "5"});
    AddHorDelone(world, Outline(10, 10, 90, 90, 0), c.kind);
    const TDelone& f = *world.DeloneList.back();
    const std::vector<std::string> messages = person->Messages();
    if (!c.under) {
      EXPECT_EQ(messages.size(), before) << "a field over the ground is not spoken of";
      continue;
    }
    ASSERT_EQ(messages.size(), before + 1);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(messages.back(), parts, told)) << messages.back();
    // The highest ground over a node: the ridge at 3 m runs between the nodes of the 5 m grid.
    const double highest = std::stod(parts[1].str());
    EXPECT_GT(highest, 2.5);
    EXPECT_LE(highest, 3.0);
    // Only nodes north of y = 40 can be under it; near the relief's sides the ground falls away.
    int north = 0;
    for (const TNode* n : f.NodesList) north += n->Coord3D.y > 40 ? 1 : 0;
    const int under = std::stoi(parts[2].str());
    EXPECT_GT(under, north / 2);
    EXPECT_LE(under, north);
    EXPECT_EQ(std::stoi(parts[3].str()), f.NodesList.Count());
    EXPECT_EQ(parts[4].str(), c.kind == kFieldNoise ? "поле на заданной высоте над рельефом строит «Расчёт 3D поля»."
                                                   : "над землёй всё поле будет на высоте больше " + parts[1].str() + " м.");
  }
}

TEST_F(FieldMakers, CancelOrANonNumberEndsABuilderBeforeAnythingIsMade) {
  struct Case {
    std::vector<std::optional<std::string>> answers;
    bool vertical;
    bool badNumber;
  };
  const std::vector<Case> cases = {
      {{std::nullopt}, false, false},  {{"1.5", std::nullopt}, false, false}, {{"abc"}, false, true},
      {{"1.5", "x"}, false, true},     {{std::nullopt}, true, false},         {{"0", std::nullopt}, true, false},
      {{"0", "30", std::nullopt}, true, false}, {{"abc", "30"}, true, true},  {{""}, false, true},
  };
  for (const Case& c : cases) {
    TWorld w;
    auto ui = std::make_unique<platform::ScriptedUserInteraction>();
    platform::ScriptedUserInteraction* p = ui.get();
    platform::ScopedUserInteraction scope(std::move(ui));
    for (const auto& a : c.answers) p->QueueInput(a);
    const TAXYZ poly = Outline(0, 0, 10, 10, 0);
    if (c.vertical)
      AddVertDelone(w, poly, kFieldNoise);
    else
      AddHorDelone(w, poly, kFieldNoise);
    EXPECT_TRUE(w.DeloneList.empty());
    EXPECT_EQ(p->Messages(), c.badNumber ? std::vector<std::string>{"Неправильно введено число!"}
                                         : std::vector<std::string>{});
    EXPECT_EQ(p->WaitNoticesShown(), 0);
  }
}

TEST_F(FieldMakers, TheBuildOptionsDecideWhatFollows) {
  AddSource();
  struct Case {
    int item;
    std::vector<platform::TFieldSaving::Kind> savings;
    bool calculated;
    bool standardNames;
  };
  using K = platform::TFieldSaving::Kind;
  const std::vector<Case> cases = {{0, {}, true, false},
                                   {1, {K::SaveAs, K::Resave}, true, false},
                                   {2, {K::SaveAs}, false, true},
                                   {-1, {}, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const size_t before = main->FieldSavings().size();
    main->calculatedAtSave.clear();
    Answer({"1.5", "10"});
    person->QueueBuildOption(c.item);
    AddHorDelone(world, Outline(0, 0, 20, 20, 0), kFieldNoise);
    TDelone& f = *world.DeloneList.back();
    std::vector<K> kinds;
    for (size_t i = before; i < main->FieldSavings().size(); ++i) kinds.push_back(main->FieldSavings()[i].kind);
    EXPECT_EQ(kinds, c.savings);
    const int all = f.NodesList.Count();
    EXPECT_EQ(SavingRecorder::Calculated(&f), c.calculated ? all : 0);
    if (c.item == 1) EXPECT_EQ(main->calculatedAtSave, (std::vector<int>{0, all})) << "saved, calculated, saved";
    if (c.standardNames) EXPECT_EQ(f.ValuesNames, StandardFieldSeriesNames());
  }
}

TEST_F(FieldMakers, ANoiseFieldCutsTheReliefWhereverItsBoxLies) {
  world.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0));
  ASSERT_NE(world.Relief, nullptr);
  // Off the relief box's diagonal, wholly inside it, below its surface where the skirt is cut.
  const TAXYZ outline = Outline(60, 10, 80, 30, -1);
  TDelone* built = AddNewDelone(world, outline, MakeXYZ(0, 0, 1), 0, kFieldNoise, 5);
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(built->IncludedObjects.size(), 1U);
  EXPECT_EQ(built->IncludedObjects[0].TagObject, world.Relief);

  auto read = fieldtest::FlatField(60, 10, 80, 30, -1, 5);
  TDelone* restored = RestoreDeloneToWorld(world, std::move(read));
  EXPECT_TRUE(restored->IncludedObjects.empty()) << "read back, the box test holds for the relief too";
}

TEST_F(FieldMakers, OnlyNoiseFieldsAreBuiltWithTheirBodies) {
  TBody* house = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 10)), false);
  TFloor* storey = worldtest::AddStorey(*house, 10, 10, 20, 20, 0, 3);
  worldtest::AddRoom(*storey, 10, 10, 20, 20, "к");
  TDelone* air = AddNewDelone(world, Outline(0, 0, 40, 40, 1.5), MakeXYZ(0, 0, 1), 0, kFieldAirDispersion, 5);
  EXPECT_TRUE(air->IncludedObjects.empty());
  TDelone* noise = AddNewDelone(world, Outline(0, 0, 40, 40, 1.5), MakeXYZ(0, 0, 1), 0, kFieldNoise, 5);
  ASSERT_EQ(noise->IncludedObjects.size(), 2U) << "the body's section and its rooms' sections";
  for (const TIncudedObj& obj : noise->IncludedObjects) EXPECT_EQ(obj.TagObject, house);
  const auto sectionOf = [&](const TIncudedObj& obj) {
    const TAAXYZ& polys = obj.InPolygons.empty() ? obj.OutPolygons : obj.InPolygons;
    return WorldBox(*noise, polys.at(0));
  };
  const auto body = sectionOf(noise->IncludedObjects[0]);
  EXPECT_NEAR(body[0].x, 9.8, 1e-6) << "outward";
  EXPECT_NEAR(body[1].x, 20.2, 1e-6);
  const auto rooms = sectionOf(noise->IncludedObjects[1]);
  EXPECT_NEAR(rooms[0].x, 10.2, 1e-6) << "inward";
  EXPECT_NEAR(rooms[1].y, 19.8, 1e-6);

  auto read = fieldtest::FlatField(0, 0, 40, 40, 1.5, 5);
  read->DataFieldType = kFieldAirDispersion;
  EXPECT_EQ(RestoreDeloneToWorld(world, std::move(read))->IncludedObjects.size(), 2U)
      << "read back, an air-dispersion field takes the bodies in";
}

struct BuildingFields : FieldMakers {
  TBody* Building() {
    TBody* b = world.AddSimpleHouse(0, 12, 90, {TRealXY{0, 0}, TRealXY{20, 0}, TRealXY{20, 10}, TRealXY{0, 10}},
                                    "Дом");
    EXPECT_NE(b, nullptr);
    return b;
  }
};

TEST_F(BuildingFields, FacadeAndRoofFieldsInTheBuildingsGroup) {
  AddSource(MakeXYZ(-30, -30, 1));
  TBody* b = Building();
  world.FileName = (std::filesystem::temp_directory_path() / "проект" / "plan.hgp").string();
  Answer({"0.5", "5"});
  person->QueueAnswer(platform::Answer::Yes);
  b->AddBodyDelone();

  EXPECT_EQ(Questions(), (std::vector<std::string>{"Сохранить поля фасадов в каталог проекта?"}));
  ASSERT_EQ(world.DeloneGroups.size(), 2U);
  TDeloneGroup* group = world.DeloneGroups[1];
  EXPECT_EQ(group->GroupName, "Поля здания Дом");
  EXPECT_EQ(group->ParentGroup, world.DeloneGroups[0]);
  std::vector<std::string> names;
  for (const TDelone* f : group->OwnFields()) names.push_back(f->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Дом_фасад #1", "Дом_фасад #2", "Дом_фасад #3", "Дом_фасад #4",
                                             "Дом_крыша"}));
  const auto folder = std::filesystem::temp_directory_path() / "проект";
  for (const TDelone* f : group->OwnFields()) {
    EXPECT_EQ(f->FileName, (folder / ("calc_" + f->Name + ".HGD")).string());
    EXPECT_EQ(SavingRecorder::Calculated(f), f->NodesList.Count()) << f->Name;
  }
  EXPECT_EQ(main->FieldSavings().size(), 5U);
  const TDelone* roof = group->OwnFields().back();
  for (const TXYZ& p : roof->Border3D) EXPECT_NEAR(p.z, 12.5, 1e-9);
  const TDelone* first = group->OwnFields().front();
  EXPECT_NEAR(WorldBox(*first, first->Border2D)[1].z, 12.5, 1e-9);
  EXPECT_NEAR(WorldBox(*first, first->Border2D)[0].z, 0, 1e-9);
}

TEST_F(BuildingFields, WithoutAProjectFileNothingIsAskedOrNamed) {
  AddSource(MakeXYZ(-30, -30, 1));
  TBody* b = Building();
  Answer({"0.5", "5"});
  AddBodyDelone(world, b);
  EXPECT_TRUE(Questions().empty());
  ASSERT_EQ(world.DeloneList.size(), 5U);
  for (const auto& f : world.DeloneList) EXPECT_TRUE(f->FileName.empty());
  AddBodyDelone(world, nullptr);
  EXPECT_EQ(world.DeloneList.size(), 5U);
}

TEST_F(BuildingFields, AFailureAmongTheFacadeFieldsTellsHowManyWereBuilt) {
  AddSource(MakeXYZ(-30, -30, 1));
  TBody* b = Building();
  Answer({"0.5", "5"});
  std::string told;
  {
    // Two fields are built before the third fails.
    const platform::TArmedFailurePoint armed(platform::TFailurePoint::FacadeField, 2);
    try {
      AddBodyDelone(world, b);
    } catch (const std::exception& error) {
      told = error.what();
    }
  }
  EXPECT_NE(told.find("Поля здания Дом построены не все (2 из 5)"), std::string::npos) << told;
  EXPECT_EQ(world.DeloneList.size(), 2U) << "the fields built stand, and the person knows how many";
}

TEST_F(FieldMakers, TheRoomCommandBuildsANoiseFieldOverTheFloor) {
  AddSource(MakeXYZ(-30, -30, 1));
  TBody* house = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(20, 20, 10)), false);
  house->Name = "Корпус";
  TFloor* storey = worldtest::AddStorey(*house, 0, 0, 20, 20, 0, 3);
  storey->Name = "1-й этаж";
  TRoom* room = worldtest::AddRoom(*storey, 0, 0, 20, 20, "к1");
  Answer({"1.5", "2"});
  room->MakeRoomDelone();
  ASSERT_EQ(world.DeloneList.size(), 1U);
  TDelone* f = world.DeloneList[0].get();
  EXPECT_EQ(f->Name, "Поле в помещении к1(Корпус_1-й этаж)");
  EXPECT_EQ(f->DataFieldType, kFieldNoiseInRoom);
  EXPECT_EQ(SavingRecorder::Calculated(f), f->NodesList.Count());
  EXPECT_EQ(world.Selection, (std::vector<TWorldBasis*>{f}));
  EXPECT_EQ(main->TreeRefreshes(), 1);
  const auto box = WorldBox(*f, f->Border2D);
  EXPECT_NEAR(box[0].x, 0.1, 1e-9);
  EXPECT_NEAR(box[1].y, 19.9, 1e-9);
  EXPECT_NEAR(box[0].z, storey->BoundBox[0].z + 1.5, 1e-9);
}

}  // namespace

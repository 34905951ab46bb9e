// The commands that build fields: what they ask, in which order, what a cancel or a text that is
// not a number ends, the build options, the facade and roof fields of a building and the field of
// a room.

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
#include "noise/calculation/FieldRuns.h"
#include "platform/FailurePoints.h"
#include "views/kit/FieldCommands.h"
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
using fieldtest::WorldBox;

// Records the input boxes as FieldCalcTest's person answers them.
class FieldMakerCommands : public FieldCalcTest {
 protected:
  // Queues the replies in the order the boxes will ask for them, so it has to run before the
  // command. An empty optional stands for cancelling that box.
  void Answer(std::initializer_list<std::optional<std::string>> texts) {
    for (const auto& t : texts) person->QueueInput(t);
  }
  // Keeps the input boxes only, in the order shown, so that messages and questions do not disturb
  // the comparison.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> out;
    for (const auto& shown : person->Shown())
      if (shown.kind == platform::ShownText::Kind::Input) out.push_back(shown.text);
    return out;
  }
};

// The answers are the lower edge, the upper edge and the triangulation step. The section stands on
// the edge from (0, 0) to (20, 0) and spans z from 0 to 30; the height 7 of the given points plays
// no part.
TEST_F(FieldMakerCommands, AVerticalSectionWithTheProposedAnswers) {
  Answer({"0", "30", "5"});
  AddVertDeloneCommand(world, {MakeXYZ(0, 0, 7), MakeXYZ(20, 0, 7), MakeXYZ(20, 50, 7)}, kFieldNoise);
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
  // A -> B runs along +x, so its right-hand side is -y, which gives the normal (0, -1).
  EXPECT_NEAR(f.Normal.y, -1, 1e-12) << "to the right of A -> B";
  EXPECT_EQ(person->BuildOptionsShown(), 1);
  EXPECT_EQ(SavingRecorder::Calculated(&f), 0) << "closed without OK: built, not calculated";
}

// The corner heights 9, -3, 1 and 0 are all replaced by the one typed in, for the border and for
// the nodes alike. The answer "2,5" also shows that a decimal comma is read as 2.5.
TEST_F(FieldMakerCommands, AHorizontalFieldTakesTheHeightAskedFor) {
  Answer({"2,5", "5"});
  AddHorDeloneCommand(world, {MakeXYZ(0, 0, 9), MakeXYZ(20, 0, -3), MakeXYZ(20, 20, 1), MakeXYZ(0, 20, 0)},
                      kFieldNoise);
  ASSERT_EQ(world.DeloneList.size(), 1U);
  const TDelone& f = *world.DeloneList[0];
  for (const TXYZ& p : f.Border3D) EXPECT_NEAR(p.z, 2.5, 1e-9);
  for (const TNode* n : f.NodesList) EXPECT_NEAR(n->Coord3D.z, 2.5, 1e-9);
}

TEST_F(FieldMakerCommands, AHorizontalFieldUnderTheRisingGroundIsToldWithTheWayOverIt) {
  // The ground rises from 0 at the south edge to 3 m at y = 80: above 1.5 m from y = 40 on.
  TBody* relief = world.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0));
  ASSERT_NE(relief, nullptr);
  ASSERT_TRUE(relief->AddIsoline({MakeXYZ(5, 80, 3), MakeXYZ(95, 80, 3)}, 3).done);
  // The groups are the highest ground over the field, the nodes under it, all nodes and the
  // closing advice. regex_match requires the whole message to fit, line break included.
  const std::regex told(
      "Поле #\\d+ на высоте 1\\.5 м местами лежит ниже поверхности рельефа, которая поднимается до ([0-9.]+) "
      "м: "
      "(\\d+) из (\\d+) узлов поля под землёй, и в сцене поле там не видно\\.\n\r"
      "Высота поля отсчитывается от нулевой отметки проекта, а не от земли; (.*)");
  struct Case {
    const char* height;
    int kind;
    bool under;
  };
  // At 1.5 m the field cuts into the 3 m ridge, once for each kind because the advice differs; at
  // 5 m it clears the ridge and no message may appear.
  for (const Case& c :
       {Case{"1.5", kFieldNoise, true}, Case{"1.5", kFieldEmi, true}, Case{"5", kFieldNoise, false}}) {
    SCOPED_TRACE(std::string(c.height) + " m, kind " + std::to_string(c.kind));
    // The cases share one person and one world, so messages are counted from here and the newest
    // field is the last in the list.
    const std::size_t before = person->Messages().size();
    Answer({c.height, "5"});
    AddHorDeloneCommand(world, Outline(10, 10, 90, 90, 0), c.kind);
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
    // A range, not an exact count: ground lower near the sides leaves some of the northern nodes
    // uncovered, but fewer than half of them.
    EXPECT_GT(under, north / 2);
    EXPECT_LE(under, north);
    EXPECT_EQ(std::stoi(parts[3].str()), f.NodesList.Count());
    // Only the noise field is pointed to the calculation over relief. The other kind is told a
    // height to exceed, and it must be the same number as in the first group.
    EXPECT_EQ(parts[4].str(), c.kind == kFieldNoise
                                  ? "поле на заданной высоте над рельефом строит «Расчёт 3D поля»."
                                  : "над землёй всё поле будет на высоте больше " + parts[1].str() + " м.");
  }
}

// A cancel ends the command silently, while a text that is no number ends it with exactly one
// message. Either can happen at a later box, after valid answers, and the world must still be left
// without a field.
TEST_F(FieldMakerCommands, CancelOrANonNumberEndsABuilderBeforeAnythingIsMade) {
  struct Case {
    std::vector<std::optional<std::string>> answers;
    bool vertical;
    bool badNumber;
  };
  const std::vector<Case> cases = {
      {{std::nullopt}, false, false},
      {{"1.5", std::nullopt}, false, false},
      {{"abc"}, false, true},
      {{"1.5", "x"}, false, true},
      {{std::nullopt}, true, false},
      {{"0", std::nullopt}, true, false},
      {{"0", "30", std::nullopt}, true, false},
      {{"abc", "30"}, true, true},
      {{""}, false, true},
  };
  for (const Case& c : cases) {
    // A new world and a new person for each case, so unused answers or messages of one case cannot
    // reach the next.
    TWorld w;
    auto ui = std::make_unique<platform::ScriptedUserInteraction>();
    // Ownership moves into the scope object on the next line; this plain pointer stays usable
    // until the end of the loop body, where the scope ends.
    platform::ScriptedUserInteraction* p = ui.get();
    platform::ScopedUserInteraction scope(std::move(ui));
    for (const auto& a : c.answers) p->QueueInput(a);
    const TAXYZ poly = Outline(0, 0, 10, 10, 0);
    if (c.vertical)
      AddVertDeloneCommand(w, poly, kFieldNoise);
    else
      AddHorDeloneCommand(w, poly, kFieldNoise);
    EXPECT_TRUE(w.DeloneList.empty());
    EXPECT_EQ(p->Messages(), c.badNumber ? std::vector<std::string>{"Неправильно введено число!"}
                                         : std::vector<std::string>{});
    // No wait notice either: the command gave up before the build began.
    EXPECT_EQ(p->WaitNoticesShown(), 0);
  }
}

TEST_F(FieldMakerCommands, TheBuildOptionsDecideWhatFollows) {
  AddSource();
  struct Case {
    int item;
    std::vector<platform::TFieldSaving::Kind> savings;
    bool calculated;
    bool standardNames;
  };
  using K = platform::TFieldSaving::Kind;
  // Item 0 calculates without saving, item 1 saves before and after the calculation, item 2 saves
  // an uncalculated field under the standard series names, and -1 does neither.
  const std::vector<Case> cases = {{0, {}, true, false},
                                   {1, {K::SaveAs, K::Resave}, true, false},
                                   {2, {K::SaveAs}, false, true},
                                   {-1, {}, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Savings pile up over the cases, so only those from this index on belong to the current one.
    const size_t before = main->FieldSavings().size();
    main->calculatedAtSave.clear();
    Answer({"1.5", "10"});
    person->QueueBuildOption(c.item);
    AddHorDeloneCommand(world, Outline(0, 0, 20, 20, 0), kFieldNoise);
    TDelone& f = *world.DeloneList.back();
    std::vector<K> kinds;
    for (size_t i = before; i < main->FieldSavings().size(); ++i)
      kinds.push_back(main->FieldSavings()[i].kind);
    EXPECT_EQ(kinds, c.savings);
    const int all = f.NodesList.Count();
    EXPECT_EQ(SavingRecorder::Calculated(&f), c.calculated ? all : 0);
    // The recorder notes how many nodes were calculated at each saving: none at the first and all
    // of them at the second, which fixes the order and not just the number of savings.
    if (c.item == 1)
      EXPECT_EQ(main->calculatedAtSave, (std::vector<int>{0, all})) << "saved, calculated, saved";
    if (c.standardNames) EXPECT_EQ(f.ValuesNames, StandardFieldSeriesNames());
  }
}

struct BuildingFieldCommands : FieldMakerCommands {
  TBody* Building() {
    TBody* b = world.AddSimpleHouse(0, 12, 90,
                                    {TRealXY{0, 0}, TRealXY{20, 0}, TRealXY{20, 10}, TRealXY{0, 10}}, "Дом");
    // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
    // in a function that returns a pointer.
    EXPECT_NE(b, nullptr);
    return b;
  }
};

// The house has four walls and is 12 m high, so four facade fields and one roof field are due. The
// answers are an offset of 0.5 m and a step of 5 m.
TEST_F(BuildingFieldCommands, FacadeAndRoofFieldsInTheBuildingsGroup) {
  AddSource(MakeXYZ(-30, -30, 1));
  TBody* b = Building();
  // The project's file name leads to the question about saving, and its folder is where the
  // fields' files are placed.
  world.FileName = (std::filesystem::temp_directory_path() / "проект" / "plan.hgp").string();
  Answer({"0.5", "5"});
  person->QueueAnswer(platform::Answer::Yes);
  AddBodyDeloneCommand(*b);

  EXPECT_EQ(Questions(), (std::vector<std::string>{"Сохранить поля фасадов в каталог проекта?"}));
  // Group 0 is the parent of the building's group, which comes second.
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
    // The file name is built from the field's name: "Дом_крыша" becomes "calc_Дом_крыша.HGD" in
    // the project's folder.
    EXPECT_EQ(f->FileName, (folder / ("calc_" + f->Name + ".HGD")).string());
    EXPECT_EQ(SavingRecorder::Calculated(f), f->NodesList.Count()) << f->Name;
  }
  EXPECT_EQ(main->FieldSavings().size(), 5U);
  const TDelone* roof = group->OwnFields().back();
  // The roof field floats at the roof height plus the offset, 12 + 0.5 = 12.5 m. The facade fields
  // reach up to the same height but start at the ground.
  for (const TXYZ& p : roof->Border3D) EXPECT_NEAR(p.z, 12.5, 1e-9);
  const TDelone* first = group->OwnFields().front();
  EXPECT_NEAR(WorldBox(*first, first->Border2D)[1].z, 12.5, 1e-9);
  EXPECT_NEAR(WorldBox(*first, first->Border2D)[0].z, 0, 1e-9);
}

TEST_F(BuildingFieldCommands, WithoutAProjectFileNothingIsAskedOrNamed) {
  AddSource(MakeXYZ(-30, -30, 1));
  TBody* b = Building();
  Answer({"0.5", "5"});
  AddBodyDeloneCommand(*b);
  EXPECT_TRUE(Questions().empty());
  ASSERT_EQ(world.DeloneList.size(), 5U);
  for (const auto& f : world.DeloneList) EXPECT_TRUE(f->FileName.empty());
  TPersonFieldRunFeedback feedback;
  // A null body is tolerated: nothing is added, and the count stays at 5.
  EXPECT_EQ(AddBodyDelone(world, nullptr, 0.5, 5, false, feedback), "");
  EXPECT_EQ(world.DeloneList.size(), 5U);
}

TEST_F(BuildingFieldCommands, AFailureAmongTheFacadeFieldsTellsHowManyWereBuilt) {
  AddSource(MakeXYZ(-30, -30, 1));
  TBody* b = Building();
  Answer({"0.5", "5"});
  std::string told;
  {
    // Two fields are built before the third fails.
    const platform::TArmedFailurePoint armed(platform::TFailurePoint::FacadeField, 2);
    // The command has to let the exception out, as its text is what gets checked. If nothing is
    // thrown, told stays empty and the search below fails.
    try {
      AddBodyDeloneCommand(*b);
    } catch (const std::exception& error) {
      told = error.what();
    }
  }
  EXPECT_NE(told.find("Поля здания Дом построены не все (2 из 5)"), std::string::npos) << told;
  // The fields finished before the failure are not rolled back.
  EXPECT_EQ(world.DeloneList.size(), 2U) << "the fields built stand, and the person knows how many";
}

// The height 1.5 is counted from the storey's floor and the step is 2. Unlike the general
// builders, this command goes straight on to calculate, with no build option queued.
TEST_F(FieldMakerCommands, TheRoomCommandBuildsANoiseFieldOverTheFloor) {
  AddSource(MakeXYZ(-30, -30, 1));
  TBody* house =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(20, 20, 10)), false);
  house->Name = "Корпус";
  TFloor* storey = worldtest::AddStorey(*house, 0, 0, 20, 20, 0, 3);
  storey->Name = "1-й этаж";
  TRoom* room = worldtest::AddRoom(*storey, 0, 0, 20, 20, "к1");
  Answer({"1.5", "2"});
  AddRoomDeloneCommand(*room);
  ASSERT_EQ(world.DeloneList.size(), 1U);
  TDelone* f = world.DeloneList[0].get();
  // The name joins the room, the house and the storey, which is why the house and the storey are
  // named before the command runs.
  EXPECT_EQ(f->Name, "Поле в помещении к1(Корпус_1-й этаж)");
  EXPECT_EQ(f->DataFieldType, kFieldNoiseInRoom);
  EXPECT_EQ(SavingRecorder::Calculated(f), f->NodesList.Count());
  // The new field becomes the whole selection, and the tree is refreshed once for it.
  EXPECT_EQ(world.Selection, (std::vector<TWorldBasis*>{f}));
  EXPECT_EQ(main->TreeRefreshes(), 1);
  const auto box = WorldBox(*f, f->Border2D);
  // The border keeps 0.1 m away from the walls: a room from 0 to 20 gives a field from 0.1 to
  // 19.9.
  EXPECT_NEAR(box[0].x, 0.1, 1e-9);
  EXPECT_NEAR(box[1].y, 19.9, 1e-9);
  EXPECT_NEAR(box[0].z, storey->BoundBox[0].z + 1.5, 1e-9);
}

}  // namespace

/*
 * Checks how a project file becomes a TWorld. Tests hand XML text or a written file to the
 * fixture, read it into a new world, and compare the returned status, the world's fields and the
 * reported losses. Ok means that nothing was lost, Partial that something was dropped or replaced,
 * and Failed that the input was not taken as a project at all. A Partial read also sets
 * ReadIncomplete on the world, while a Failed one leaves the world as it was.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "project/ProjectTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"

namespace {

using projecttest::ProjectFileTest;
using projecttest::WorldText;

class ProjectReading : public ProjectFileTest {};

// Failure on a file that exists has two messages: text that does not parse, be it garbage or cut
// short, is unreadable, while well-formed XML under another root has the wrong format. The root's
// name is matched by case, so world is refused where World is read.
TEST_F(ProjectReading, FailuresLeaveTheWorldUntouchedWithTheirMessages) {
  struct Case {
    // Also the stem of the file written for the case, so it must be usable in a file name.
    const char* label;
    std::string bytes;
    std::string message;
  };
  const std::string missing = (dir / "нет.hgw").string();
  const std::vector<Case> cases = {
      {"garbage", "this is not XML", kProjectUnreadable},
      {"cut", "<World><Name>A</Name>", kProjectUnreadable},
      {"lower-case root", "<world><Name>A</Name></world>", kProjectWrongFormat},
      {"other root", "<Delone/>", kProjectWrongFormat},
  };
  for (const Case& c : cases) {
    TWorld world;
    world.Name = "before";
    const std::string path = WriteProject(std::string(c.label) + ".hgw", c.bytes);
    EXPECT_EQ(Read(world, path), TWorldReadStatus::Failed) << c.label;
    EXPECT_EQ(Messages().back(), c.message) << c.label;
    EXPECT_EQ(world.Name, "before");
    EXPECT_TRUE(world.Nets.empty());
    EXPECT_TRUE(world.BodiesGroups.empty());
    EXPECT_TRUE(world.FileName.empty());
  }
  TWorld world;
  EXPECT_EQ(Read(world, missing), TWorldReadStatus::Failed);
  EXPECT_EQ(Messages().back(), "Не найден файл:\n\r" + missing);
  EXPECT_EQ(Read(world, dir.Path().string()), TWorldReadStatus::Failed);
  EXPECT_TRUE(world.Nets.empty());
}

// One extension is cut from the name, wherever it stands and whatever its case: Plan.HGW copy
// becomes Plan copy, and a.hgw.hgw keeps one of its two.
TEST_F(ProjectReading, TheNameComesFromTheFileWhenMissingAndLosesTheExtension) {
  TWorld unnamed;
  // Sound parameters are included because a file lacking them reads as Partial, which would hide
  // whether the missing name alone counts as a loss.
  const std::string path = WriteProject("Квартал.hgw", WorldText(projecttest::NewWorldSoundParams()));
  EXPECT_EQ(Read(unnamed, path), TWorldReadStatus::Ok);
  EXPECT_EQ(unnamed.Name, "Квартал");
  EXPECT_EQ(unnamed.FileName, path);
  TWorld copy;
  ReadText(copy, "<Name>Plan.HGW copy</Name>");
  EXPECT_EQ(copy.Name, "Plan copy");
  TWorld lower;
  ReadText(lower, "<Name>a.hgw.hgw</Name>");
  EXPECT_EQ(lower.Name, "a.hgw");
}

TEST_F(ProjectReading, ScalarsAndTheirDefaults) {
  TWorld world;
  // Pins the value before the read. The text below has no CalcMethod, so the 0 expected afterwards
  // shows that a missing element gives the reader's default and does not leave what the new world
  // held.
  ASSERT_EQ(world.Params.KEOParams.CalcMethod, 1);
  ReadText(world,
           "<Notes>заметки</Notes><MinBound>-10:-20:0</MinBound><MaxBound>10:20:5</MaxBound>"
           "<WorldZeroHeight>-1,5</WorldZeroHeight><ShowNet>-1</ShowNet><NetStep>20:20:0</NetStep>"
           "<NetColor>255</NetColor><UseBalkons>-1</UseBalkons><UseURP_for_h01>-1</UseURP_for_h01>");
  EXPECT_EQ(world.Notes, "заметки");
  // Within the height range of the flat relief the file gets, so the limits keep it.
  EXPECT_EQ(world.WorldZeroHeight, -1.5);
  EXPECT_TRUE(world.NetOptions.ShowNet);
  EXPECT_EQ(world.NetOptions.Step, (TXYZ{20, 20, 0}));
  // The 255 in the file is not taken for the world's own grid colour; a grid of the CoordNets list
  // does take its 255, as the grids test expects.
  EXPECT_EQ(world.NetOptions.Color, 12632256);
  EXPECT_TRUE(world.Params.KEOParams.UseBalkons);
  EXPECT_TRUE(world.Params.KEOParams.UseURP_for_h01);
  EXPECT_EQ(world.Params.KEOParams.CalcMethod, 0);
  EXPECT_EQ(world.Params.KEOParams.AdmGroupNo, 3);
  // The limits are recomputed after reading: the horizontal extent is made square.
  EXPECT_EQ(world.BoundBox[1].x, 30);

  for (const auto& [text, expected] : std::vector<std::pair<std::string, int>>{
           {"<AdmGroupNo>0</AdmGroupNo>", 3}, {"<AdmGroupNo>2</AdmGroupNo>", 2}, {"", 3}}) {
    TWorld other;
    ReadText(other, text);
    EXPECT_EQ(other.Params.KEOParams.AdmGroupNo, expected) << text;
  }
}

// Without a filled grid list, one grid is made from the world's NetMin, NetMax and NetStep; an
// empty CoordNets counts as no list. The grid's length is the difference of the corners, 105 - 5
// and 106 - 6, so 100 by 100, and its lower corner stands 0.1 above the height written.
TEST_F(ProjectReading, GridsFromTheFileOrOneFromTheWorldsGridSettings) {
  TWorld none;
  ReadText(none, "<NetMin>5:6:0</NetMin><NetMax>105:106:0</NetMax><NetStep>25:25:0</NetStep>");
  ASSERT_EQ(none.Nets.size(), 1u);
  EXPECT_EQ(none.Nets[0]->Name, "Основная сетка");
  EXPECT_EQ(none.Nets[0]->NetOptions.NetMin, (TXYZ{5, 6, 0.1}));
  EXPECT_EQ(none.Nets[0]->NetOptions.NetLen, (TXYZ{100, 100, 0}));
  EXPECT_EQ(none.Nets[0]->NetOptions.Step, (TXYZ{25, 25, 0}));
  TWorld empty;
  ReadText(empty, "<CoordNets/>");
  EXPECT_EQ(empty.Nets.size(), 1u);
  TWorld two;
  // The foreign element between the grids takes no place in the list. The second grid omits both
  // visible and ShowNet: the first then reads as false, the second as true.
  ReadText(two,
           "<CoordNets><CoordNet><Name>A</Name><visible>-1</visible></CoordNet><Other/>"
           "<CoordNet><Name>B</Name><NetAngle>30</NetAngle><NetColor>255</NetColor></CoordNet></CoordNets>");
  ASSERT_EQ(two.Nets.size(), 2u);
  EXPECT_EQ(two.Nets[0]->Name, "A");
  EXPECT_TRUE(two.Nets[0]->Visible);
  EXPECT_EQ(two.Nets[1]->Name, "B");
  EXPECT_FALSE(two.Nets[1]->Visible);
  EXPECT_EQ(two.Nets[1]->NetAngle, 30);
  EXPECT_EQ(two.Nets[1]->NetOptions.Color, 255);
  EXPECT_TRUE(two.Nets[1]->NetOptions.ShowNet);
  EXPECT_EQ(two.Nets[1]->ParentWorld, &two);
}

TEST_F(ProjectReading, WithoutBodyGroupsTheFourInitialGroupsAreMade) {
  TWorld world;
  ReadText(world, "");
  ASSERT_EQ(world.BodiesGroups.size(), 4u);
  EXPECT_EQ(world.BodiesGroups[0]->GroupName, "Строения");
  EXPECT_EQ(world.BodiesGroups[3]->GroupName, "Лесонасаждения");
}

TEST_F(ProjectReading, DisplaySettingsDefaultInsideSoundParamsAndStayWithoutIt) {
  TWorld with;
  // Both values differ from the defaults, so the checks prove that a setting missing from a
  // present SoundParams is reset (20 becomes 8) and not left as it was.
  with.SoundCommander->ShowSndNames = false;
  with.SoundCommander->SoundLabelPixelsHeight = 20;
  ReadText(with, "<SoundParams><ShowMicNames>0</ShowMicNames><AutoCalc></AutoCalc></SoundParams>");
  EXPECT_TRUE(with.SoundCommander->ShowSndNames);
  EXPECT_FALSE(with.SoundCommander->ShowMicNames);
  EXPECT_FALSE(with.SoundCommander->AutoCalc);  // present but empty: false
  EXPECT_EQ(with.SoundCommander->SoundLabelPixelsHeight, 8);
  EXPECT_EQ(with.SoundCommander->SoundLabelHeight, 1.0);

  // Without the element the commander keeps its own, and the person is told: a save writes them.
  TWorld without;
  without.SoundCommander->ShowSndNames = false;
  without.SoundCommander->SoundParams.Temperature = 31;
  // The text goes in without sound parameters, the one loss expected; the name is given because
  // the report quotes it.
  EXPECT_EQ(ReadTextAsIs(without, "<Name>Квартал</Name>"), TWorldReadStatus::Partial);
  EXPECT_FALSE(without.SoundCommander->ShowSndNames);
  EXPECT_EQ(without.SoundCommander->SoundParams.Temperature, 31);
  EXPECT_TRUE(without.ReadIncomplete);
  EXPECT_EQ(lastLosses.replaced, std::vector<std::string>{"проект «Квартал» (World): нет элемента параметры расчёта "
                                                          "шума (SoundParams); взяты параметры расчёта по умолчанию"});
}

TEST_F(ProjectReading, AWindows1251CopyReadsLikeItsUtf8Twin) {
  const std::string utf8 =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><World><Name>Квартал</Name><Notes>Жилой дом</Notes>"
      "<CoordNets><CoordNet><Name>Сетка</Name></CoordNet></CoordNets></World>";
  const std::string cp1251 =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?><World><Name>\xCA\xE2\xE0\xF0\xF2\xE0\xEB</Name>"
      "<Notes>\xC6\xE8\xEB\xEE\xE9 \xE4\xEE\xEC</Notes>"
      "<CoordNets><CoordNet><Name>\xD1\xE5\xF2\xEA\xE0</Name></CoordNet></CoordNets></World>";
  TWorld a;
  TWorld b;
  const auto withParameters = [](std::string text) {
    // insert returns a reference to the by-value parameter, but the lambda's deduced return type
    // is a plain string, so the caller gets its own copy. rfind finds the closing root tag, which
    // puts the parameters last inside the root.
    return text.insert(text.rfind("</World>"), projecttest::NewWorldSoundParams());
  };
  ASSERT_EQ(Read(a, WriteProject("a.hgw", withParameters(utf8))), TWorldReadStatus::Ok);
  ASSERT_EQ(Read(b, WriteProject("b.hgw", withParameters(cp1251))), TWorldReadStatus::Ok);
  // Compared with the literal first: two names misread in the same way would still be equal to
  // each other.
  EXPECT_EQ(b.Name, "Квартал");
  EXPECT_EQ(b.Name, a.Name);
  EXPECT_EQ(b.Notes, a.Notes);
  EXPECT_EQ(b.Nets[0]->Name, a.Nets[0]->Name);
}

TEST_F(ProjectReading, WhatWasDroppedMakesTheReadPartialAndTheWorldRemembersIt) {
  struct Case {
    const char* label;
    std::string elements;
    TWorldReadStatus status;
  };
  // The group names parent 7, which the text does not hold; the source has no name; the DXFs entry
  // is not a drawing. Each case loses something, so lastDropped must be above 0 exactly when the
  // status is Partial.
  const std::vector<Case> cases = {
      {"complete", "<Name>A</Name><CoordNets><CoordNet/></CoordNets>", TWorldReadStatus::Ok},
      {"group under no parent",
       "<SoundsGroups><SoundGroup><ParentID>7</ParentID><GroupID>1</GroupID></SoundGroup></SoundsGroups>",
       TWorldReadStatus::Partial},
      {"source without name", "<Sources><Source><isDefault>0</isDefault></Source></Sources>",
       TWorldReadStatus::Partial},
      {"drawing that is no drawing", "<DXFs><Other/></DXFs>", TWorldReadStatus::Partial},
  };
  for (const Case& c : cases) {
    TWorld world;
    EXPECT_EQ(ReadText(world, c.elements), c.status) << c.label;
    EXPECT_EQ(world.ReadIncomplete, c.status == TWorldReadStatus::Partial) << c.label;
    EXPECT_EQ(lastDropped > 0, c.status == TWorldReadStatus::Partial) << c.label;
  }
  // Losses are handed over as data, not as messages: partial reads leave the message list empty,
  // unlike the failed ones.
  EXPECT_TRUE(Messages().empty());
}

// Where each object's number must be its own, a number two of them hold is given anew to the
// second and named: the world counts as read with losses. Numbered as written, nothing is named.
TEST_F(ProjectReading, ANumberTwoObjectsHoldIsGivenAnewAndNamed) {
  using projecttest::Element;
  // Only the numbers of the second group and the second point vary; the first of each kind holds
  // 0. Passing 0 and 0 makes both kinds clash, passing 1 and 5 neither.
  const auto file = [](const char* secondGroup, const char* secondPoint) {
    return "<Name>Квартал</Name><BodiesGroups>" +
           Element("BodiesGroup", {{"ParentID", "-1"}, {"GroupID", "0"}, {"GroupName", "Строения"}}) +
           Element("BodiesGroup", {{"ParentID", "-1"}, {"GroupID", secondGroup}, {"GroupName", "Дороги"}}) +
           "</BodiesGroups><Microfs>" + Element("Microf", {{"Name", "РТ 1"}, {"Index", "0"}, {"Coord", "0:0:1.5"}}) +
           Element("Microf", {{"Name", "РТ 2"}, {"Index", secondPoint}, {"Coord", "5:0:1.5"}}) + "</Microfs>";
  };
  TWorld twice;
  EXPECT_EQ(ReadText(twice, file("0", "0")), TWorldReadStatus::Partial);
  EXPECT_TRUE(lastLosses.refused.empty());
  // The later holder gives way, and the report names it, its number and the object that keeps that
  // number. Groups and points are numbered apart: 1 is handed out in both lists.
  EXPECT_EQ(lastLosses.replaced,
            (std::vector<std::string>{"группа тел «Дороги» (BodiesGroup): номер группы (GroupID) = «0» — этот номер "
                                      "уже есть у группы «Строения»; дан номер 1",
                                      "расчётная точка «РТ 2» (Microf): номер (Index) = «0» — этот номер уже есть у "
                                      "точки «РТ 1»; дан номер 1"}));
  ASSERT_EQ(twice.BodiesGroups.size(), 2u);
  EXPECT_EQ(twice.BodiesGroups[1]->GroupName, "Дороги");
  ASSERT_EQ(twice.SoundCommander->Microfs.size(), 2u);
  EXPECT_EQ(twice.SoundCommander->Microfs[1]->Index, 1);
  // A point's number left free by a point deleted is no damage: points are numbered as read.
  TWorld written;
  EXPECT_EQ(ReadText(written, file("1", "5")), TWorldReadStatus::Ok);
  EXPECT_TRUE(lastLosses.Empty());
}

// A refused value of the world's own costs that value only: the objects after it are all read,
// the value's default stands in its place and is named; a refused corner of the bounds gives the
// bounds of the bodies read.
TEST_F(ProjectReading, ARefusedValueOfTheWorldCostsThatValueOnly) {
  // One body whose lowest corner is at 10, 20. The cases put it after the refused value, so
  // finding it proves that reading went on.
  const std::string bodies =
      "<Bodyes>" +
      projecttest::Element("Body", {{"Name", "Дом"},
                                    {"tip", "1"},
                                    {"Verts", "10:20:0:1;30:20:0:1;30:50:0:1;10:20:9:1;"},
                                    {"Edges", "0:1:1;1:2:1;2:0:1;0:3:1;"},
                                    {"Faces", "0:1:2:0;"},
                                    {"BodyHeight", "9"}}) +
      "</Bodyes>";
  struct Case {
    const char* label;
    std::string scalars;
    std::string replaced;
  };
  const std::vector<Case> cases = {
      {"lower corner", "<MinBound>nan:0:0</MinBound><MaxBound>300:300:10</MaxBound>",
       "проект «Квартал» (World): нижний угол границ проекта (MinBound) = «nan:0:0» — это не конечное число; "
       "границы проекта взяты по его объектам"},
      {"upper corner", "<MinBound>0:0:0</MinBound><MaxBound>300:abc:10</MaxBound>",
       "проект «Квартал» (World): верхний угол границ проекта (MaxBound) = «300:abc:10» — это не число; границы "
       "проекта взяты по его объектам"},
      {"grid step", "<NetStep>1e999:5:0</NetStep>",
       "проект «Квартал» (World): шаг сетки (NetStep) = «1e999:5:0» — это не конечное число; взято значение по "
       "умолчанию"},
      // Just beyond the largest real, though the nearest double is the largest real itself.
      {"grid step beyond the largest real", "<NetStep>5:-1.79769313486231575e308:0</NetStep>",
       "проект «Квартал» (World): шаг сетки (NetStep) = «5:-1.79769313486231575e308:0» — это не конечное число; "
       "взято значение по умолчанию"},
      {"daylight method", "<CalcMethod>два</CalcMethod>",
       "проект «Квартал» (World): метод расчёта КЕО (CalcMethod) = «два» — это не целое число; взято значение по "
       "умолчанию"},
      {"daylight method with two signs", "<CalcMethod>+-1</CalcMethod>",
       "проект «Квартал» (World): метод расчёта КЕО (CalcMethod) = «+-1» — это не целое число; взято значение по "
       "умолчанию"},
      {"zero height as a lone sign", "<WorldZeroHeight>-</WorldZeroHeight>",
       "проект «Квартал» (World): отметка нуля (WorldZeroHeight) = «-» — это не число; взято значение по умолчанию"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TWorld world;
    EXPECT_EQ(ReadText(world, "<Name>Квартал</Name>" + c.scalars + bodies), TWorldReadStatus::Partial);
    EXPECT_TRUE(world.ReadIncomplete);
    EXPECT_TRUE(lastLosses.refused.empty());
    EXPECT_EQ(lastLosses.replaced, std::vector<std::string>{c.replaced});
    // The body after the value is read.
    ASSERT_EQ(world.WBodyes.size(), 2u);
    // The text has one body, yet it stands at index 1: index 0 belongs to a body that the text
    // does not contain.
    EXPECT_EQ(world.WBodyes[1]->Name, "Дом");
    // The label's ending chooses this check, so a bounds case renamed without it would skip the
    // check. One bad corner discards both: the upper corner case has a valid lower corner 0:0:0,
    // yet the box starts at 10, 20, the body's own corner.
    if (std::string(c.label).ends_with("corner")) {
      EXPECT_EQ(world.BoundBox[0].x, 10);
      EXPECT_EQ(world.BoundBox[0].y, 20);
    }
  }
}

}  // namespace

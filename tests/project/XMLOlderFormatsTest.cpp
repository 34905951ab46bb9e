#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "project/ProjectTestSupport.h"
#include "world/bodies/Body.h"

namespace {

using projecttest::ProjectFileTest;
using projecttest::ReadFileBytes;
using projecttest::SectionOf;
using projecttest::WorldText;

std::vector<std::string> TopLevelNames(const std::string& text) {
  platform::XmlDocument doc;
  EXPECT_TRUE(doc.LoadBytes(text));
  std::vector<std::string> names;
  for (platform::XmlElement child : doc.DocumentElement().Children()) names.emplace_back(child.Name());
  return names;
}

class OlderReader : public ProjectFileTest {
 protected:
  void ReadOlder(TWorld& world, const std::string& path) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    reader.LoadWorldFromXML2(path);
  }
};

TEST_F(OlderReader, ReadsTheGridColourFromColorAndFieldsWithNameAndFileOnly) {
  TWorld world;
  ReadOlder(world, WriteProject("Старый.HGW", WorldText(
                                                 "<Notes>н</Notes><MinBound>0:0:0</MinBound><MaxBound>100:100:10</MaxBound>"
                                                 "<Color>255</Color><NetColor>65280</NetColor><AdmGroupNo>0</AdmGroupNo>"
                                                 "<UseBalkons>-1</UseBalkons><NetStep>10:10:0</NetStep>"
                                                 "<Fields><Field><Name>Поле</Name><FileName>a.hgd</FileName>"
                                                 "<visible>-1</visible><Index>3</Index><GroupID>2</GroupID>"
                                                 "<Comment>к</Comment></Field><Other/></Fields>")));
  EXPECT_EQ(world.Name, "Старый");
  EXPECT_EQ(world.Notes, "н");
  EXPECT_EQ(world.NetOptions.Color, 255);
  EXPECT_EQ(world.NetOptions.Step, MakeXYZ(10, 10, 0));
  EXPECT_EQ(world.Params.KEOParams.AdmGroupNo, 3);
  EXPECT_TRUE(world.Params.KEOParams.UseBalkons);
  ASSERT_EQ(world.Delones.size(), 1u);
  EXPECT_EQ(world.Delones[0].Name, "Поле");
  EXPECT_EQ(world.Delones[0].FileName, "a.hgd");
  EXPECT_FALSE(world.Delones[0].visible);
  EXPECT_EQ(world.Delones[0].Index, 0);
  EXPECT_EQ(world.Delones[0].GroupID, 0);
  EXPECT_TRUE(world.Delones[0].Comment.empty());
  // A flat relief over the bounds, and no coordinate grid.
  ASSERT_NE(world.Relief, nullptr);
  EXPECT_TRUE(world.Nets.empty());
}

TEST_F(OlderReader, FailuresShowTheirMessages) {
  TWorld world;
  ReadOlder(world, WriteProject("bad.hgw", "<World><Name>"));
  EXPECT_EQ(Messages().back(), kProjectUnreadable);
  ReadOlder(world, WriteProject("plan.hgw", "<plan/>"));
  EXPECT_EQ(Messages().back(), kProjectWrongFormat);
  const std::string missing = (dir / "нет.hgw").string();
  ReadOlder(world, missing);
  EXPECT_EQ(Messages().back(), "Не найден файл:\n\r" + missing);
  EXPECT_TRUE(world.WBodyes.empty());
}

TEST_F(OlderReader, ReadsTheModelOfAProjectFile) {
  TWorld source;
  source.Name = "Квартал";
  source.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0));
  source.AddSimpleHouse(0, 9, 90, TAXYZ{MakeXYZ(10, 10, 0), MakeXYZ(30, 10, 0), MakeXYZ(30, 30, 0)}, "Дом");
  auto snd = std::make_unique<TSoundObj>(&source);
  snd->Name = "Источник";
  snd->PointCoord = MakeXYZ(50, 50, 1);
  snd->RestoreGeometry("");
  source.SoundCommander->AddSoundToList(std::move(snd));
  const std::string path = (dir / "p.hgw").string();
  {
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    writer.CurWorld = &source;
    ASSERT_TRUE(writer.SaveWorldToXML(path, false, false));
  }
  TWorld world;
  ReadOlder(world, path);
  EXPECT_EQ(world.WBodyes.size(), 2u);
  EXPECT_EQ(world.Relief, world.WBodyes[0].get());
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1u);
  EXPECT_EQ(world.SoundCommander->Sounds[0]->Name, "Источник");
  // The newer sections are not read: one field group, the root.
  EXPECT_EQ(world.DeloneGroups.size(), 1u);
}

// The older reader keeps no place for a body that fails: the bodies after it move up, and a
// source that names a body by its position in the file names the shifted list.
TEST_F(OlderReader, ABodyThatFailsShiftsThePositionsAfterIt) {
  TWorld source;
  source.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0));
  source.AddSimpleHouse(0, 9, 90, TAXYZ{MakeXYZ(10, 10, 0), MakeXYZ(30, 10, 0), MakeXYZ(30, 30, 0)}, "Дом 1");
  TBody* school =
      source.AddSimpleHouse(0, 6, 90, TAXYZ{MakeXYZ(60, 10, 0), MakeXYZ(80, 10, 0), MakeXYZ(80, 30, 0)}, "Школа");
  auto snd = std::make_unique<TSoundObj>(&source);
  snd->Name = "На школе";
  snd->PointCoord = MakeXYZ(70, 20, 7);
  snd->RestoreGeometry("");
  snd->ParentBody = school;
  school->LinkedSounds.push_back(snd.get());
  source.SoundCommander->AddSoundToList(std::move(snd));
  std::string text = SavedText(source);
  const std::size_t house = text.find("<Name>Дом 1</Name>");
  const std::size_t verts = text.find("<Verts>", house);
  text.replace(verts, text.find("</Verts>", verts) + 8 - verts, "<Verts />");

  TWorld older;
  ReadOlder(older, WriteProject("older.hgw", text));
  ASSERT_EQ(older.WBodyes.size(), 2u);
  EXPECT_EQ(older.WBodyes[1]->Name, "Школа");
  ASSERT_EQ(older.SoundCommander->Sounds.size(), 1u);
  EXPECT_EQ(older.SoundCommander->Sounds[0]->ParentBody, nullptr);
  // The project reader keeps the file's positions.
  TWorld current;
  Read(current, WriteProject("current.hgw", text));
  ASSERT_EQ(current.SoundCommander->Sounds.size(), 1u);
  ASSERT_NE(current.SoundCommander->Sounds[0]->ParentBody, nullptr);
  EXPECT_EQ(current.SoundCommander->Sounds[0]->ParentBody->Name, "Школа");
}

class TaskDocument : public ProjectFileTest {
 protected:
  bool WriteTask(TWorld& world, const std::string& path) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    return reader.SaveTaskToXML(path);
  }
};

TEST_F(TaskDocument, HoldsWhatACalculationNeedsAndLeavesTheWorldItsName) {
  TWorld world;
  world.Name = "Проект";
  world.FileName = "/p/Проект.hgw";
  world.Notes = "it's";
  world.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0));
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->Name = "Обычный";
  snd->PointCoord = MakeXYZ(5, 5, 1);
  snd->RestoreGeometry("");
  world.SoundCommander->AddSoundToList(std::move(snd));
  auto composite = std::make_unique<TSoundObj>(&world);
  composite->Name = "Составной";
  composite->isComplexSound = true;
  composite->PointCoord = MakeXYZ(6, 6, 1);
  composite->RestoreGeometry("");
  world.SoundCommander->AddSoundToList(std::move(composite));
  const std::string path = (dir / "Квартал.HGW").string();
  ASSERT_TRUE(WriteTask(world, path));
  const std::string text = ReadFileBytes(path);
  EXPECT_EQ(TopLevelNames(text),
            (std::vector<std::string>{"Name", "FileName", "MinBound", "MaxBound", "NetMin", "NetMax", "NetStep",
                                      "NetSubStep", "NetColor", "ShowDigits", "ShowNet", "ShowSubNet", "Notes",
                                      "AdmGroupNo", "UseBalkons", "UseRectangleRooms", "OktCount", "CheckTopology",
                                      "Bodyes", "SoundParams", "Sources", "Sounds"}));
  EXPECT_NE(text.find("<Name>Квартал</Name>"), std::string::npos);
  EXPECT_NE(text.find("<FileName>" + path + "</FileName>"), std::string::npos);
  EXPECT_NE(text.find("<OktCount>9</OktCount>"), std::string::npos);
  EXPECT_NE(text.find("<Notes>it\"s</Notes>"), std::string::npos);
  const std::string sounds = SectionOf(text, "Sounds");
  EXPECT_NE(sounds.find("Обычный"), std::string::npos);
  EXPECT_NE(sounds.find("Составной"), std::string::npos);
  EXPECT_EQ(text.find("<ComplexSounds>"), std::string::npos);
  EXPECT_EQ(world.Name, "Проект");
  EXPECT_EQ(world.FileName, "/p/Проект.hgw");
}

TEST_F(TaskDocument, AWorldWithoutCommanderWritesNoCalculationSections) {
  TWorld world;
  world.SoundCommander.reset();
  world.Params.CheckTopology = true;
  const std::string path = (dir / "t.hgw").string();
  ASSERT_TRUE(WriteTask(world, path));
  const std::vector<std::string> names = TopLevelNames(ReadFileBytes(path));
  for (const char* absent : {"SoundParams", "Sources", "Sounds", "Microfs", "Bodyes"})
    EXPECT_EQ(std::find(names.begin(), names.end(), absent), names.end()) << absent;
  EXPECT_EQ(names.back(), "Topology");
}

TEST_F(TaskDocument, AFailedWriteIsReportedAndLeavesNoFile) {
  TWorld world;
  EXPECT_FALSE(WriteTask(world, (dir / "нет" / "t.hgw").string()));
  EXPECT_EQ(Messages().back(), std::string(kProjectSaveFailed) + "\n\rне удалось создать файл в папке \"" +
                                   (dir / "нет").string() + "\": " + std::strerror(ENOENT));
  EXPECT_FALSE(std::filesystem::exists(dir / "нет"));
}

}  // namespace

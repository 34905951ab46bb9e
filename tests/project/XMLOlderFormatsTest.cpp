/*
 * Saves worlds through SaveTaskToXML and checks the resulting file: which top-level elements it
 * holds and in what order, which name and path it carries, and what is reported when it cannot be
 * created. A test builds a TWorld in memory, passes it to WriteTask, then reads the file back as
 * raw text or as a list of element names. The name list shows structure and order, while the text
 * searches check single values.
 */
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
using projecttest::SectionOf;

// Lists just the direct children of the root, in document order, so a Name nested inside a sound
// or body does not appear. A parse failure is recorded by a non-fatal EXPECT and the function
// still returns a list.
std::vector<std::string> TopLevelNames(const std::string& text) {
  platform::XmlDocument doc;
  EXPECT_TRUE(doc.LoadBytes(text));
  std::vector<std::string> names;
  for (platform::XmlElement child : doc.DocumentElement().Children()) names.emplace_back(child.Name());
  return names;
}

class TaskDocument : public ProjectFileTest {
 protected:
  // The result is held in a variable because Keep needs the reader after the save, and the reader
  // is destroyed on return.
  bool WriteTask(TWorld& world, const std::string& path) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    const bool written = reader.SaveTaskToXML(path);
    Keep(reader);
    return written;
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
  // Marks the second source as composite, so the checks below can show that it lands in Sounds
  // beside the ordinary one and that no ComplexSounds element is written.
  composite->isComplexSound = true;
  composite->PointCoord = MakeXYZ(6, 6, 1);
  composite->RestoreGeometry("");
  world.SoundCommander->AddSoundToList(std::move(composite));
  // The stem differs from world.Name, which lets the Name check tell the two apart. The upper-case
  // extension is stripped as well: Квартал.HGW gives Квартал.
  const std::string path = (dir / "Квартал.HGW").string();
  ASSERT_TRUE(WriteTask(world, path));
  const std::string text = testsupport::FileBytes(path);
  // Vector equality covers order and count, so an added, missing or moved section fails here.
  EXPECT_EQ(TopLevelNames(text),
            (std::vector<std::string>{"Name", "FileName", "MinBound", "MaxBound", "NetMin", "NetMax", "NetStep",
                                      "NetSubStep", "NetColor", "ShowDigits", "ShowNet", "ShowSubNet", "Notes",
                                      "AdmGroupNo", "UseBalkons", "UseRectangleRooms", "OktCount", "CheckTopology",
                                      "Bodyes", "SoundParams", "Sources", "Sounds"}));
  EXPECT_NE(text.find("<Name>Квартал</Name>"), std::string::npos);
  EXPECT_NE(text.find("<FileName>" + path + "</FileName>"), std::string::npos);
  EXPECT_NE(text.find("<OktCount>9</OktCount>"), std::string::npos);
  // The apostrophe in the note "it's" comes out as a double quote in the file.
  EXPECT_NE(text.find("<Notes>it\"s</Notes>"), std::string::npos);
  const std::string sounds = SectionOf(text, "Sounds");
  EXPECT_NE(sounds.find("Обычный"), std::string::npos);
  EXPECT_NE(sounds.find("Составной"), std::string::npos);
  EXPECT_EQ(text.find("<ComplexSounds>"), std::string::npos);
  // The file carries the name and path of the task, but the world in memory must keep its own.
  EXPECT_EQ(world.Name, "Проект");
  EXPECT_EQ(world.FileName, "/p/Проект.hgw");
}

TEST_F(TaskDocument, AWorldWithoutCommanderWritesNoCalculationSections) {
  TWorld world;
  world.SoundCommander.reset();
  world.Params.CheckTopology = true;
  const std::string path = (dir / "t.hgw").string();
  ASSERT_TRUE(WriteTask(world, path));
  const std::vector<std::string> names = TopLevelNames(testsupport::FileBytes(path));
  for (const char* absent : {"SoundParams", "Sources", "Sounds", "Microfs", "Bodyes"})
    EXPECT_EQ(std::find(names.begin(), names.end(), absent), names.end()) << absent;
  // With CheckTopology set, Topology is the last element even when the calculation sections are
  // absent.
  EXPECT_EQ(names.back(), "Topology");
}

TEST_F(TaskDocument, AFailedWriteIsReportedAndLeavesNoFile) {
  TWorld world;
  // The folder "нет" is not created beforehand, so opening the file fails with ENOENT. The message
  // joins the general failure text, the folder and the system's error text, and the save must not
  // create the folder itself.
  EXPECT_FALSE(WriteTask(world, (dir / "нет" / "t.hgw").string()));
  EXPECT_EQ(Messages().back(), std::string(kProjectSaveFailed) + "\n\rне удалось создать файл в папке \"" +
                                   (dir / "нет").string() + "\": " + std::strerror(ENOENT));
  EXPECT_FALSE(std::filesystem::exists(dir / "нет"));
}

}  // namespace

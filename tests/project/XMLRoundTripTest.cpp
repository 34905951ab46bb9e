/*
 * Saves a filled world, reads it back and saves it again, then damages the saved text and checks
 * how the reader reports it. The round trip compares the two texts; the robustness tests start
 * from the same filled world and cut its text, break its tags or replace its values. Broken
 * structure must never come back as Ok, while wrong values within intact structure must never make
 * the read fail outright. Random choices use fixed seeds, and a failure names its cut or case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "project/ProjectTestSupport.h"
#include "world/bodies/Body.h"

namespace {

using platform::XmlDocument;
using projecttest::ProjectFileTest;

class ProjectRoundTrip : public ProjectFileTest {
 protected:
  // A world with something in every section this layer writes.
  void Fill(TWorld& world) {
    world.Name = "Квартал 'Север'";
    world.Notes = "Проверка\nвторая строка";
    world.BoundBox = {TXYZ{-50, -40, 0}, TXYZ{150, 120, 30}};
    // Within the height range of the flat relief.
    world.WorldZeroHeight = -2.5;
    world.NetOptions.NetMin = {-50, -40, 0};
    world.NetOptions.NetLen = {150, 120, 0};
    world.NetOptions.Step = {25, 25, 0};
    world.NetOptions.SubStep = {5, 5, 0};
    world.NetOptions.ShowDigits = true;
    // The grid colour is written but read as the light grey.
    world.NetOptions.Color = kDefaultNetColor;
    world.Params.KEOParams.UseBalkonsTau = true;
    world.Params.KEOParams.CalcMethod = 2;
    world.Params.KEOParams.UseURP_for_h01 = true;
    world.CalcLimits();
    TBody* relief = world.AddSimpleRelief(world.BoundBox[0], world.BoundBox[1]);
    world.CalcLimits();

    world.AddCoordNet(TXYZ{0, 0, 1}, 0);
    TCoordNet* second = world.AddCoordNet(TXYZ{10, 20, 1}, 15);
    second->NetOptions.ShowDigits = true;
    second->NetOptions.Color = 255;
    second->Visible = false;
    TGLSCameraPosition view = world.FullExtent3D;
    view.CamPos = {1, 2, 300};
    world.CameraBookmarks.AddBookmark("Сверху", view);
    world.CameraBookmarks.AddBookmark("Общий", world.FullExtent2D);
    world.LastExtent = view;

    for (const char* name : {"a.jpg", "b.bmp"}) {
      const std::string path = (dir / name).string();
      std::ofstream(path) << "picture";
      auto texture = std::make_unique<TTexture>(path, &world);
      texture->DownLeft = {5, 6, 0.1};
      texture->Ang = {0, 0, 30};
      texture->RealWidth = 200;
      texture->RealHeight = 150;
      texture->Alfa = 0.6;
      world.BigTextures.push_back(std::move(texture));
    }
    TDXFHeader drawing;
    drawing.FileName = "C:\\dwg\\генплан.dxf";
    drawing.Visible = true;
    drawing.CubeShift = {1, 2, 0};
    // In the two layer rows every flag has the opposite value, so a flag that was lost or read as
    // a fixed default shows in one of them.
    drawing.LayerHeaders.push_back({true, "0", true, false, true, false, true});
    drawing.LayerHeaders.push_back({false, "Здания", false, true, false, true, false});
    world.DXFs.push_back(drawing);

    TSoundCommander& commander = *world.SoundCommander;
    TSoundCalcParams& params = commander.SoundParams;
    params.Temperature = 15.5;
    params.UseFon = true;
    params.Fon = 35;
    params.TerrFon.Day.Okt = {50, 48, 46, 44, 42, 40, 38, 36, 34};
    // La follows from the octave levels, so this comes after they are set; earlier it would be
    // worked out from the old ones.
    params.TerrFon.CalcLa();
    params.LwMinimum = 20;
    params.RoomPressureDelta = 25;
    params.SimpleType = 2;
    commander.ShowMicNames = false;
    commander.SoundLabelHeight = 2.5;

    TSourceList& sources = commander.SourcesList;
    TSourceObj* project = sources.AddSource("Протокол замеров № 12", 0);
    project->ShortName = "Протокол";
    project->WebLink = "https://example.org/12";
    const int place = project->AddSubSource("стр. 4");
    TSourceObj* other = sources.AddSource("Отчёт", 0);
    other->AddSubSource("табл. 3");

    TSoundsGroup* root = commander.SoundsGroups.front();
    root->GroupName = "Источники";
    // The groups are made in the order root, Завод, Цех 1, Дороги, Вентиляция, so the last one
    // stands at position 4 although its parent is at 2. A parent therefore cannot be taken from
    // the row before.
    TSoundsGroup* plant = root->NewChildGroup("Завод");
    plant->GroupType = kSoundsGroupTerritory;
    TSoundsGroup* hall = plant->NewChildGroup("Цех 1");
    hall->Visible = false;
    hall->Sorted = true;
    hall->SortType = 3;
    root->NewChildGroup("Дороги");
    hall->NewChildGroup("Вентиляция");

    // A reference is a pair: the source object and a position within that source's own entries.
    // The object must already be in SourcesList, since files hold references as positions in that
    // list.
    const auto cite = [&](TSourceProps& source, TSourceObj* obj, int sub) {
      source.SourceObj = obj;
      source.SSListIDX = sub;
    };
    for (TSurfaceSoundProps* sound :
         {&world.DefWallProps.SoundProps, &world.DefRoomWallProps.SoundProps, &world.DefRoomFloorProps.SoundProps,
          &world.DefRoomUpFloorProps.SoundProps, &world.DefGapProps.SoundProps}) {
      sound->TerrainG = 0.5;
      sound->UseFullIsolation = true;
      sound->Reflection.Name = "Отражение";
      sound->Reflection.Koef = {true, 0.9, {0.9, 0.9, 0.9, 0.85, 0.8, 0.8, 0.8, 0.8, 0.8}};
      cite(sound->Reflection.Source, project, place);
      sound->Absorption.Name = "Поглощение";
      sound->Absorption.Density = 30;
      sound->Absorption.WallWidth = "100";
      cite(sound->Absorption.Source, other, 1);
      sound->Isolation.Name = "Изоляция";
      sound->Isolation.Weight = 350;
      sound->Isolation.Koef = {false, 48, {}};
      cite(sound->Isolation.Source, sources.Item(0), 0);
    }
    world.DefWallProps.KoefOtrSound = 0.7;
    world.DefGapProps.tau0 = 0.9;
    world.DefGapProps.KlapanIsolation = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    world.Params.CheckTopology = true;
    // The relief's records cite listed data sources, as those of a world read from a file do.
    relief->GlobalWallProps = world.DefWallProps;
  }
};

// Equal texts prove only what the writer writes, so a few results are also checked in the world
// read back.
TEST_F(ProjectRoundTrip, WriteReadWriteGivesTheSameText) {
  TWorld world;
  Fill(world);
  const std::string first = SavedText(world, "first.hgw");
  TWorld back;
  ASSERT_EQ(Read(back, (dir / "first.hgw").string()), TWorldReadStatus::Ok);
  EXPECT_FALSE(back.ReadIncomplete);
  const std::string second = SavedText(back, "second.hgw");
  // FirstDifference comes first to name the place; an empty result means that there is none.
  EXPECT_EQ(projecttest::FirstDifference(second, first), "");
  EXPECT_EQ(second, first);
  // The group tree stands at the same positions.
  const auto& groups = back.SoundCommander->SoundsGroups;
  ASSERT_EQ(groups.size(), 5u);
  EXPECT_EQ(groups[2]->GroupName, "Цех 1");
  EXPECT_EQ(groups[2]->ParentGroup, groups[1]);
  EXPECT_EQ(groups[4]->ParentGroup, groups[2]);
  EXPECT_EQ(back.Nets.size(), 2u);
  EXPECT_EQ(back.BigTextures.size(), 2u);
  EXPECT_EQ(back.DefGapProps.SoundProps.Reflection.Source.SourceObj->SourceName, "Протокол замеров № 12");
}

// ---- Robustness ------------------------------------------------------------------------------

class ProjectRobustness : public ProjectRoundTrip {
 protected:
  std::string Fixture() {
    TWorld world;
    Fill(world);
    return SavedText(world, "fixture.hgw");
  }

  TWorldReadStatus ReadBytes(const std::string& bytes, TWorld& world) {
    return Read(world, WriteProject("mutated.hgw", bytes));
  }
};

TEST_F(ProjectRobustness, ATruncatedFileIsNeverReadAsComplete) {
  const std::string text = Fixture();
  // One past the root's end tag. Cuts stay below it, as one at rootEnd or later would take off
  // only what follows a complete document.
  const std::size_t rootEnd = text.rfind("</World>") + std::string("</World>").size();
  std::mt19937 random(20240611);
  // The fixed cuts are the edges: an empty file, a few first bytes, the root's end tag without its
  // last character, and the text without any of that tag's eight characters.
  std::vector<std::size_t> cuts = {0, 1, 10, rootEnd - 1, rootEnd - 8};
  for (int i = 0; i < 150; ++i) cuts.push_back(std::uniform_int_distribution<std::size_t>(0, rootEnd - 1)(random));
  for (std::size_t cut : cuts) {
    TWorld world;
    EXPECT_NE(ReadBytes(text.substr(0, cut), world), TWorldReadStatus::Ok) << "cut at " << cut;
  }
}

TEST_F(ProjectRobustness, StructuralDamageIsNeverReadAsComplete) {
  const std::string text = Fixture();
  // Skips the seven characters of the root's start tag, so the damage falls inside the root.
  const std::size_t bodyBegin = text.find("<World>") + 7;
  const std::size_t bodyEnd = text.rfind("</World>");
  std::mt19937 random(77);
  // Both ends count, so a position may be right before the root's end tag. It may also fall inside
  // a tag or a value.
  const auto anywhere = [&] { return std::uniform_int_distribution<std::size_t>(bodyBegin, bodyEnd)(random); };
  for (int i = 0; i < 200; ++i) {
    std::string damaged = text;
    switch (i % 4) {
      case 0:  // an end tag nobody opened
        damaged.insert(anywhere(), "</Zz>");
        break;
      case 1:  // a start tag nobody closes
        damaged.insert(anywhere(), "<Zz>");
        break;
      case 2:  // garbage
        damaged.insert(anywhere(), "<<&");
        break;
      default: {  // a start or end tag of an element with content cut out
        // Takes the next end tag after a random place. When none is left inside the root, the
        // search starts over from the beginning of the body, so the root's own end tag is not the
        // one removed.
        std::size_t at = damaged.find("</", anywhere());
        if (at == std::string::npos || at >= bodyEnd) at = damaged.find("</", bodyBegin);
        damaged.erase(at, damaged.find('>', at) - at + 1);
        break;
      }
    }
    TWorld world;
    EXPECT_NE(ReadBytes(damaged, world), TWorldReadStatus::Ok) << "case " << i;
  }
}

// Wrong values never crash the reader; what it makes of them saves and reads again.
TEST_F(ProjectRobustness, DamagedValuesLeaveAWorldThatSavesAndReadsAgain) {
  const std::string text = Fixture();
  // None of the values holds an angle bracket or an ampersand, so the text stays well-formed and
  // only the values are wrong. Two sit at the edge of a 32-bit int: 2147483648 is one above its
  // largest value, -2147483648 is its smallest.
  const std::vector<std::string> badValues = {"", "abc", "NaN", "-INF", "1e999", "-99999999999", "2147483648",
                                              "-1", "99", "1:2", ";;;", "$FFFFFFFF", "1,5,5", "-2147483648"};
  std::mt19937 random(4242);
  std::vector<std::size_t> textStarts;
  // A value starts after a closing bracket that is followed by neither another tag nor a line
  // break; empty elements are passed over.
  for (std::size_t at = text.find('>'); at != std::string::npos; at = text.find('>', at + 1))
    if (at + 1 < text.size() && text[at + 1] != '<' && text[at + 1] != '\n') textStarts.push_back(at + 1);
  // Guards the index range below as well: size() - 1 would wrap round on an empty list.
  ASSERT_GT(textStarts.size(), 100u);
  for (int i = 0; i < 150; ++i) {
    std::vector<std::size_t> starts;
    for (int k = 0; k < 5; ++k)
      starts.push_back(textStarts[std::uniform_int_distribution<std::size_t>(0, textStarts.size() - 1)(random)]);
    // From the last to the first, so that the earlier positions stay where they were.
    std::sort(starts.rbegin(), starts.rend());
    // Sorting has put equal positions side by side, so unique removes a value drawn twice. A round
    // changes one to five values.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::string damaged = text;
    for (std::size_t start : starts) {
      const std::size_t end = damaged.find('<', start);
      const std::string& value = badValues[std::uniform_int_distribution<std::size_t>(0, badValues.size() - 1)(random)];
      damaged.replace(start, end - start, value);
    }
    TWorld world;
    // Either Ok or Partial will do; after Failed there is no use in saving the world, so the test
    // stops.
    ASSERT_NE(ReadBytes(damaged, world), TWorldReadStatus::Failed) << "case " << i;
    const std::string saved = (dir / "resaved.hgw").string();
    XmlDocument doc;
    TXMLReader writer(doc);
    writer.CurWorld = &world;
    ASSERT_TRUE(writer.SaveWorldToXML(saved, false, false)) << "case " << i;
    TWorld again;
    EXPECT_NE(Read(again, saved), TWorldReadStatus::Failed) << "case " << i;
  }
}

}  // namespace

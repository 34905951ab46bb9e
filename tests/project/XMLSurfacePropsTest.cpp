/*
 * Checks how TXMLReader turns the acoustic records of walls, room walls, gaps and piece absorbers
 * into XML and back. Each loading test parses a short text and hands the element to the reader,
 * which takes missing parts and source references from the world's SoundCommander, so a test
 * prepares the commander and its source list before it loads. The saving tests go the other way:
 * they write records below a neutral root, turn the document into text and parse that text again.
 * The last test reads whole project text into a separate world and looks at its default records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "project/ProjectTestSupport.h"

namespace {

using platform::XmlDocument;
using platform::XmlElement;
using projecttest::ProjectFileTest;

class SurfaceProps : public ProjectFileTest {
 protected:
  // The doc member is declared before the reader, so it is already constructed when the reader
  // receives it. Loading needs CurWorld, because defaults and source indexes are looked up in that
  // world's commander.
  SurfaceProps() : reader(doc) { reader.CurWorld = &world; }

  // Each call loads into the same parsed member, so finish with the element of one text before
  // parsing the next. A failed load marks the test as failed but does not stop it.
  XmlElement Parse(const std::string& text) {
    EXPECT_TRUE(parsed.LoadBytes(text));
    return parsed.DocumentElement();
  }

  // The record element written into a document of its own, as text.
  template <typename Write>
  std::string Written(Write write) {
    XmlDocument out;
    // The callback receives the root R and the save methods add their records as children of it,
    // which is why callers step down with FirstChild after parsing the text.
    write(out.CreateDocumentElement("R"));
    return out.SaveToString();
  }

  TWorld world;
  XmlDocument doc;
  XmlDocument parsed;
  TXMLReader reader;
};

TEST_F(SurfaceProps, KzAndMFCompleteEachOther) {
  struct Case {
    const char* stored;
    double kz;
    double mf;
  };
  // The two values are reciprocals when one is missing or zero: 1 / 1.25 = 0.8 and 1 / 0.8 = 1.25.
  // With both zero nothing is divided and both stay 0. With both given neither is recomputed, so 2
  // stays beside 0.7 and not 0.5.
  for (const Case& c : {Case{"<SNIPKz>1.25</SNIPKz>", 1.25, 0.8}, Case{"<SNIPKz>0</SNIPKz><MF>0.8</MF>", 1.25, 0.8},
                        Case{"<SNIPKz>0</SNIPKz><MF>0</MF>", 0, 0},
                        Case{"<SNIPKz>2</SNIPKz><MF>0.7</MF>", 2, 0.7}}) {
    TGapProps props;
    ASSERT_TRUE(reader.LoadGapPropsFromXML(Parse(std::string("<GapProps>") + c.stored + "</GapProps>"), props));
    // The completed value is the result of a division, so the comparison allows for rounding in
    // the last digits.
    EXPECT_DOUBLE_EQ(props.SNIPKz, c.kz) << c.stored;
    EXPECT_DOUBLE_EQ(props.MF, c.mf) << c.stored;
  }
}

TEST_F(SurfaceProps, AMissingSubRecordIsTheCommandersDefault) {
  TSoundCommander& commander = *world.SoundCommander;
  commander.DefaultReflection.Name = "Отражение по умолчанию";
  commander.DefaultReflection.Source.SourceObj = commander.SourcesList.AddSource("Справочник", 0);
  commander.DefaultGapAbsorption.Name = "Поглощение окна";
  TWallProps wall;
  // A name already in the record must not survive: the missing Reflection element has to overwrite
  // it with the commander's default.
  wall.SoundProps.Reflection.Name = "было";
  ASSERT_TRUE(reader.LoadWallPropsFromXML(Parse("<WallProps><Width>0.3</Width></WallProps>"), wall));
  EXPECT_EQ(wall.Width, 0.3);
  EXPECT_EQ(wall.SoundProps.Reflection.Name, "Отражение по умолчанию");
  EXPECT_EQ(wall.SoundProps.Reflection.Source.SourceObj, commander.DefaultReflection.Source.SourceObj);
  EXPECT_EQ(wall.SoundProps.Absorption.Name, commander.DefaultAbsorption.Name);
  TGapProps gap;
  ASSERT_TRUE(reader.LoadGapPropsFromXML(Parse("<GapProps/>"), gap));
  // A gap takes its absorption from DefaultGapAbsorption, while the wall above takes it from
  // DefaultAbsorption.
  EXPECT_EQ(gap.SoundProps.Absorption.Name, "Поглощение окна");
}

TEST_F(SurfaceProps, AReferenceOutsideTheListIsTheDefaultSource) {
  TSourceList& list = world.SoundCommander->SourcesList;
  for (const char* name : {"A", "B", "C", "D"}) list.AddSource(name, 0);
  // Four sources were added but five are counted: the list starts with one entry at index 0, which
  // serves as the default source. A to D therefore sit at 1 to 4, and index 3 means C.
  ASSERT_EQ(list.Count(), 5);
  TRoomWallProps props;
  ASSERT_TRUE(reader.LoadRoomWallPropsFromXML(
      Parse("<RoomWallProps><Reflection><SListIDX>99</SListIDX></Reflection>"
            "<Absorption><SListIDX>3</SListIDX><SSListIDX>2</SSListIDX></Absorption>"
            "<Isolation><SListIDX>-4</SListIDX></Isolation></RoomWallProps>"),
      props));
  // Index 99 lies past the end and -4 before the start; both fall back to entry 0 and the load
  // still succeeds.
  EXPECT_EQ(props.SoundProps.Reflection.Source.SourceObj, list.Item(0));
  EXPECT_EQ(props.SoundProps.Absorption.Source.SourceObj, list.Item(3));
  EXPECT_EQ(props.SoundProps.Absorption.Source.SSListIDX, 2);
  EXPECT_EQ(props.SoundProps.Isolation.Source.SourceObj, list.Item(0));
}

// A reference without source object used to come back as the default source.
TEST_F(SurfaceProps, AReferenceByDatabaseIdKeepsItsIdsAndItsSource) {
  TSourceList& list = world.SoundCommander->SourcesList;
  TSourceObj* listed = list.AddSource("СП 51.13330.2011", 17);
  TSoundWallIsolation isolation;
  // Only the ids are set and no source object, so the writer has no list position to store and
  // must leave SListIDX out.
  isolation.Source.SourceID = 17;
  isolation.Source.SubSourceID = 4;
  TRoomWallProps written;
  written.SoundProps.Isolation = isolation;
  const std::string text = Written([&](XmlElement r) { reader.SaveRoomWallPropsToXML(r, written); });
  XmlElement element = Parse(text).FirstChild("RoomWallProps").FirstChild("Isolation");
  EXPECT_TRUE(element.FirstChild("SListIDX").IsNull());
  EXPECT_EQ(TXMLReader::ReadByName(element, "SourceID"), "17");
  TRoomWallProps read;
  ASSERT_TRUE(reader.LoadRoomWallPropsFromXML(Parse(text).FirstChild("RoomWallProps"), read));
  EXPECT_EQ(read.SoundProps.Isolation.Source.SourceID, 17);
  EXPECT_EQ(read.SoundProps.Isolation.Source.SubSourceID, 4);
  // The loader finds the list entry through its id: 17 is the id passed to AddSource above.
  EXPECT_EQ(read.SoundProps.Isolation.Source.SourceObj, listed);
}

TEST_F(SurfaceProps, PieceAbsorbersAreTheAbsorberChildren) {
  const XmlElement room = Parse(
      "<Room><Absorbers><Absorber><Name>Кресло</Name><Count>12</Count>"
      "<Asurf>0.1;0.2;0.3;0.4;0.5;0.6;0.7;0.8;0.9;</Asurf><SListIDX>0</SListIDX></Absorber>"
      "<Chair><Name>x</Name></Chair></Absorbers></Room>");
  const std::vector<TSoundAbsorber> absorbers = reader.LoadRoomAbsorbersFromXML(room);
  // The Chair element is skipped, as only children named Absorber count.
  ASSERT_EQ(absorbers.size(), 1u);
  EXPECT_EQ(absorbers[0].Name, "Кресло");
  EXPECT_EQ(absorbers[0].Count, 12);
  // The nine values are separated by semicolons, with one more after the last, so index 8 holds
  // the final 0.9.
  EXPECT_EQ(absorbers[0].ASurface[8], 0.9);
  EXPECT_EQ(absorbers[0].Source.SourceObj, world.SoundCommander->SourcesList.Item(0));
  EXPECT_TRUE(reader.LoadRoomAbsorbersFromXML(Parse("<Room/>")).empty());

  const std::string none = Written([&](XmlElement r) { reader.SaveRoomAbsorbersToXML(r, {}); });
  // An empty list writes no Absorbers element at all, which reads back as an empty list just as
  // the bare Room does.
  EXPECT_TRUE(Parse(none).FirstChild("Absorbers").IsNull());
  const std::string two = Written([&](XmlElement r) { reader.SaveRoomAbsorbersToXML(r, {absorbers[0], absorbers[0]}); });
  // Equal absorbers are not merged. The root here is R and not Room, so the loader depends on the
  // Absorbers child and not on the name of the element it is given.
  EXPECT_EQ(reader.LoadRoomAbsorbersFromXML(Parse(two)).size(), 2u);
}

TEST_F(SurfaceProps, ARecordOfAnotherNameChangesNothing) {
  TWallProps props;
  props.Width = 0.7;
  // The result is true although nothing was loaded, so a caller cannot use it to tell whether the
  // element had the right name.
  EXPECT_TRUE(reader.LoadWallPropsFromXML(Parse("<RoomWallProps><Width>0.2</Width></RoomWallProps>"), props));
  EXPECT_EQ(props.Width, 0.7);
}

// Every stored field comes back: the text of a record read back and written again is the same.
TEST_F(SurfaceProps, EveryFieldRoundTrips) {
  TSourceList& list = world.SoundCommander->SourcesList;
  TSourceObj* cited = list.AddSource("Справочник", 0);
  cited->AddSubSource("Таблица 2");
  // The three parts cover three kinds of source: an added list entry, the entry at index 0, and
  // database ids without an object. The coefficients are likewise stored with their flag both on
  // and off.
  const auto fillSound = [&](TSurfaceSoundProps& sound) {
    sound.TerrainG = 0.35;
    sound.UseFullIsolation = true;
    sound.Reflection = {"Кирпич", "сухой", {true, 0.9, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}}, {cited, 0, 0, 1, 1}};
    sound.Absorption.Name = "Минвата";
    sound.Absorption.Density = 50;
    sound.Absorption.WallWidth = "50 мм";
    sound.Absorption.AirWidth = "100 мм";
    sound.Absorption.Koef = {false, 0.45, {}};
    sound.Absorption.Source.SourceObj = list.Item(0);
    sound.Isolation.Name = "Бетон";
    sound.Isolation.Weight = 2400;
    sound.Isolation.Koef = {true, 52, {30, 35, 40, 45, 50, 55, 60, 62, 64}};
    sound.Isolation.Source.SourceID = 9;
    sound.Isolation.Source.SubSourceID = 2;
  };
  TWallProps wall;
  wall.NoDefault = true;
  wall.Width = 0.38;
  wall.FasadMaterialName = "Кирпич 'красный'";
  wall.KoefOtrMat = 0.4;
  wall.KoefOtrFas = 0.33;
  wall.KoefOtrSound = 0.65;
  fillSound(wall.SoundProps);
  TGapProps gap;
  gap.PerepletWidth = 0.08;
  // These two are close to reciprocal but not exactly, as 1 / 1.3 is about 0.769. Recomputing
  // either one on loading would change the text and fail the comparison.
  gap.SNIPKz = 1.3;
  gap.MF = 0.77;
  gap.tau0 = 0.95;
  gap.tau5 = 0.5;
  gap.tau4Name = "жалюзи";
  gap.FortochkaS = 0.25;
  gap.KlapanExists = true;
  gap.KlapanIsolation = {10, 11, 12, 13, 14, 15, 16, 17, 18};
  fillSound(gap.SoundProps);
  TRoomWallProps roomWall;
  roomWall.KoefOtrSound = 0.12;
  fillSound(roomWall.SoundProps);

  const std::string first = Written([&](XmlElement r) {
    reader.SaveWallPropsToXML(r, wall);
    reader.SaveRoomWallPropsToXML(r, roomWall);
    reader.SaveGapPropsToXML(r, gap);
  });
  TWallProps wallBack;
  TRoomWallProps roomWallBack;
  TGapProps gapBack;
  const XmlElement r = Parse(first);
  ASSERT_TRUE(reader.LoadWallPropsFromXML(r.FirstChild("WallProps"), wallBack));
  ASSERT_TRUE(reader.LoadRoomWallPropsFromXML(r.FirstChild("RoomWallProps"), roomWallBack));
  ASSERT_TRUE(reader.LoadGapPropsFromXML(r.FirstChild("GapProps"), gapBack));
  // The text comparison alone would miss a field that is never written, since both texts would
  // lack it. These direct checks close that gap for a few fields.
  EXPECT_EQ(wallBack.KoefOtrSound, 0.65);
  EXPECT_TRUE(wallBack.SoundProps.UseFullIsolation);
  EXPECT_EQ(gapBack.tau0, 0.95);
  EXPECT_TRUE(gapBack.SoundProps.UseFullIsolation);
  EXPECT_EQ(roomWallBack.KoefOtrSound, 0.12);
  const std::string second = Written([&](XmlElement out) {
    reader.SaveWallPropsToXML(out, wallBack);
    reader.SaveRoomWallPropsToXML(out, roomWallBack);
    reader.SaveGapPropsToXML(out, gapBack);
  });
  EXPECT_EQ(second, first);
}

TEST_F(SurfaceProps, DefaultSectionsReplaceTheWorldsRecordsAndKeepWhatOlderFilesLack) {
  TWorld fresh;
  const double koefOtrSound = fresh.DefWallProps.KoefOtrSound;
  const double tau0 = fresh.DefGapProps.tau0;
  // Zero starting values would make a kept value look the same as one that was reset, so the test
  // stops if they are zero.
  ASSERT_NE(koefOtrSound, 0);
  ASSERT_NE(tau0, 0);
  const TGapProps gapBefore = fresh.DefGapProps;
  ReadText(fresh,
           "<DefaultWallProps><WallProps><Width>0.25</Width></WallProps></DefaultWallProps>"
           "<DefaultRoomFloorProps><RoomWallProps><Width>0.3</Width></RoomWallProps></DefaultRoomFloorProps>"
           "<DefaultGapProps/>");
  EXPECT_EQ(fresh.DefWallProps.Width, 0.25);
  // A coefficient missing from the record keeps the value the world had, whereas a missing
  // material name reads as empty.
  EXPECT_EQ(fresh.DefWallProps.KoefOtrSound, koefOtrSound);
  EXPECT_EQ(fresh.DefWallProps.FasadMaterialName, "");
  EXPECT_EQ(fresh.DefRoomFloorProps.Width, 0.3);
  // The gap section has no GapProps record inside, so the world's own gap defaults must remain.
  EXPECT_EQ(fresh.DefGapProps.tau0, tau0);
  EXPECT_EQ(fresh.DefGapProps.tau1Name, gapBefore.tau1Name);
  EXPECT_EQ(fresh.DefGapProps.SNIPKz, gapBefore.SNIPKz);
}

}  // namespace

/*
 * Checks how a TWorld is written: as a model document, to a stream and to a project file. A save
 * goes through a TXMLReader that gets the world in CurWorld and, where a test needs it, a hook or
 * an expected file stamp before the call. The tests read back what was written or compare the
 * target's bytes, and count the folder's entries to find leftovers of a failed save. The last
 * argument of SaveWorldToXML marks an auto-save, which is stricter about what it may replace and
 * gives no notices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "platform/AtomicFile.h"
#include "project/ProjectTestSupport.h"
#include "project/ReplaceHazards.h"

namespace {

namespace fs = std::filesystem;
using platform::XmlDocument;
using platform::XmlElement;
using projecttest::ProjectFileTest;

// Gives the names of the root's direct children in document order, repeats included. The load is
// checked with EXPECT because ASSERT returns without a value and cannot be used in a function that
// returns one.
std::vector<std::string> TopLevelNames(const std::string& text) {
  XmlDocument doc;
  EXPECT_TRUE(doc.LoadBytes(text));
  std::vector<std::string> names;
  for (XmlElement child : doc.DocumentElement().Children()) names.emplace_back(child.Name());
  return names;
}

using testsupport::EntryCount;

class ProjectWriting : public ProjectFileTest {};

TEST_F(ProjectWriting, TheElementsComeInTheirOrder) {
  TWorld world;
  const std::vector<std::string> model = {
      "Name", "MinBound", "MaxBound", "WorldZeroHeight", "NetMin", "NetMax", "NetStep", "NetSubStep", "NetColor",
      "ShowDigits", "ShowNet", "ShowSubNet", "Notes", "AdmGroupNo", "UseBalkons", "UseBalkonsTau",
      "UseRectangleRooms", "CalcMethod", "OktCount", "CheckTopology", "BodiesGroups", "CoordNets", "SoundParams",
      "Sources", "SoundsGroups", "MicrofsGroups", "Insolation", "DefaultWallProps", "DefaultRoomWallProps",
      "DefaultRoomFloorProps", "DefaultRoomUpFloorProps", "DefaultGapProps"};
  EXPECT_EQ(TopLevelNames(DocumentText(world)), model);
  // The project file is the model's list followed by the elements that only a file carries, so the
  // second expectation grows from the first.
  std::vector<std::string> file = model;
  file.insert(file.end(), {"UseURP_for_h01", "Bookmarks", "LastExtent", "DeloneGroups", "Fields", "Textures",
                           "BigTextures", "DXFs", "Emi", "Ond"});
  EXPECT_EQ(TopLevelNames(SavedText(world)), file);
}

TEST_F(ProjectWriting, ListsThatAreWrittenAlwaysAndOnlyWhenFilled) {
  TWorld world;
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(DocumentText(world)));
  const XmlElement root = doc.DocumentElement();
  // The body lists are left out when empty, while BodiesGroups and CoordNets below are written
  // even when they hold nothing.
  EXPECT_TRUE(root.FirstChild("Bodyes").IsNull());
  EXPECT_TRUE(root.FirstChild("PLBodyes").IsNull());
  EXPECT_EQ(root.FirstChild("BodiesGroups").ChildCount(), 0u);
  EXPECT_EQ(root.FirstChild("CoordNets").ChildCount(), 0u);
  EXPECT_EQ(TXMLReader::ReadByName(root, "OktCount"), "9");
  EXPECT_EQ(TXMLReader::ReadByName(root.FirstChild("Sources"), "DefaultSourceName"), "исходные данные");

  // Held by reference, so the loop empties the world's own list; with no source left the whole
  // Sources element goes, default name included.
  TSourceList& sources = world.SoundCommander->SourcesList;
  while (sources.Count() > 0) sources.Remove(sources.Item(sources.Count() - 1));
  const std::vector<std::string> names = TopLevelNames(DocumentText(world));
  EXPECT_EQ(std::count(names.begin(), names.end(), "Sources"), 0);
}

TEST_F(ProjectWriting, TopologyOnlyWhenChecked) {
  TWorld world;
  world.Params.CheckTopology = false;
  XmlDocument off;
  ASSERT_TRUE(off.LoadBytes(DocumentText(world)));
  EXPECT_EQ(TXMLReader::ReadByName(off.DocumentElement(), "CheckTopology"), "0");
  EXPECT_TRUE(off.DocumentElement().FirstChild("Topology").IsNull());
  world.Params.CheckTopology = true;
  XmlDocument on;
  ASSERT_TRUE(on.LoadBytes(DocumentText(world)));
  // Flags are written as 0 and -1, the same -1 that the reading side takes as true.
  EXPECT_EQ(TXMLReader::ReadByName(on.DocumentElement(), "CheckTopology"), "-1");
  EXPECT_FALSE(on.DocumentElement().FirstChild("Topology").IsNull());
}

TEST_F(ProjectWriting, NotesLoseTheirApostrophesAndTheNameKeepsThem) {
  TWorld world;
  world.Name = "Дом 'А'";
  world.Notes = "it's 'quoted'";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(DocumentText(world)));
  EXPECT_EQ(TXMLReader::ReadByName(doc.DocumentElement(), "Name"), "Дом 'А'");
  // All three apostrophes become double quotes, also the one inside a word.
  EXPECT_EQ(TXMLReader::ReadByName(doc.DocumentElement(), "Notes"), "it\"s \"quoted\"");
}

TEST_F(ProjectWriting, TheStreamCarriesTheModelAndTheReceiverKeepsItsSurroundings) {
  TWorld source;
  source.Name = "Источник";
  source.NetOptions.Step = {7, 7, 0};
  source.SoundCommander->SoundParams.Temperature = 12.5;
  source.SoundCommander->ShowMicNames = false;
  source.AddCoordNet(TXYZ{}, 0);
  source.CameraBookmarks.AddBookmark("вид", source.FullExtent2D);
  std::stringstream stream("old content that is replaced");
  XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = &source;
  ASSERT_TRUE(writer.SaveWorldToStream(stream));
  // Saving rewinds the stream, so it can be handed to the load below as it is.
  EXPECT_EQ(stream.tellg(), 0);
  EXPECT_EQ(stream.str().rfind("<?xml", 0), 0u);

  TWorld receiver;
  receiver.AddCoordNet(TXYZ{1, 1, 1}, 0);
  receiver.AddCoordNet(TXYZ{2, 2, 2}, 0);
  receiver.CameraBookmarks.AddBookmark("свой", receiver.FullExtent3D);
  TXMLReader reader(doc);
  reader.CurWorld = &receiver;
  ASSERT_TRUE(reader.LoadWorldFromStream(stream));
  EXPECT_EQ(receiver.Name, "Источник");
  EXPECT_TRUE(receiver.FileName.empty());
  EXPECT_EQ(receiver.NetOptions.Step, (TXYZ{7, 7, 0}));
  EXPECT_EQ(receiver.NetOptions.Color, 12632256);
  EXPECT_EQ(receiver.SoundCommander->SoundParams.Temperature, 12.5);
  EXPECT_FALSE(receiver.SoundCommander->ShowMicNames);
  // The source had one grid and a bookmark of its own; the receiver still has its two grids and
  // its one bookmark, since a load from a stream leaves them alone.
  EXPECT_EQ(receiver.Nets.size(), 2u);
  ASSERT_EQ(receiver.CameraBookmarks.Bookmarks.size(), 1u);
  EXPECT_EQ(receiver.CameraBookmarks.Bookmarks[0].BookmarkName, "свой");

  std::stringstream garbage("not xml");
  EXPECT_FALSE(reader.LoadWorldFromStream(garbage));
  std::stringstream other("<Delone/>");
  EXPECT_FALSE(reader.LoadWorldFromStream(other));
  std::stringstream partial(projecttest::WorldText("<Sources><Source><Name></Name></Source></Sources>"));
  TWorld third;
  TXMLReader partialReader(doc);
  partialReader.CurWorld = &third;
  // A read with losses counts as a failure here too: a true result is kept for a complete load.
  EXPECT_FALSE(partialReader.LoadWorldFromStream(partial));
}

// The old project file stays byte for byte whenever a save fails.
TEST_F(ProjectWriting, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  TWorld world;
  world.Name = "Новый";
  const std::string target = WriteProject("project.hgw", "<World><Name>Старый</Name></World>");
  const std::string before = testsupport::FileBytes(target);
  // The failing sections range from CoordNets among the model's lists to DXFs beyond the model, so
  // the save is cut at different depths.
  for (const char* failing : {"Sources", "CoordNets", "DefaultGapProps", "DXFs"}) {
    XmlDocument doc;
    TXMLReader writer(doc);
    writer.CurWorld = &world;
    // Called with a section's name before that section is written. Throwing here stands for a
    // writer that fails midway, and the exception's text must end up in the notice.
    writer.BeforeSectionWrite = [failing](std::string_view section) {
      if (section == failing) throw std::runtime_error("section writer failed");
    };
    EXPECT_FALSE(writer.SaveWorldToXML(target, false, false)) << failing;
    EXPECT_EQ(testsupport::FileBytes(target), before) << failing;
    EXPECT_EQ(EntryCount(dir.Path()), 1) << failing;
    EXPECT_EQ(writer.Notices(),
              (std::vector<std::string>{std::string(kProjectSaveFailed) + "\n\rsection writer failed"}));
    // The model document alone holds no drawing references.
    if (std::string_view(failing) != "DXFs") {
      EXPECT_FALSE(writer.SaveWorldToXMLDoc(doc));
      // A failed build leaves no root, so a half-made document cannot be taken for a world.
      EXPECT_TRUE(doc.DocumentElement().IsNull());
    }
  }
  // A folder standing at the target makes the save fail without the hook.
  const fs::path folderTarget = dir / "folder.hgw";
  fs::create_directory(folderTarget);
  XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = &world;
  EXPECT_FALSE(writer.SaveWorldToXML(folderTarget.string(), false, true));
  EXPECT_TRUE(fs::is_directory(folderTarget));
  EXPECT_TRUE(writer.Notices().empty());  // auto-save tells nothing
  EXPECT_EQ(EntryCount(dir.Path()), 2);
  // This writer has no hook, and the same world now saves to the same target, so the failures
  // above came from the sections alone.
  EXPECT_TRUE(writer.SaveWorldToXML(target, false, false));
  EXPECT_NE(testsupport::FileBytes(target), before);
}

TEST_F(ProjectWriting, AutoSaveNeverWritesOverTheSourceOfAPartialRead) {
  // The source with an empty name is dropped, which is what makes this read Partial.
  const std::string source = WriteProject(
      "partial.hgw", projecttest::WorldText("<Name>P</Name><Sources><Source><Name></Name></Source></Sources>"));
  const std::string before = testsupport::FileBytes(source);
  TWorld world;
  ASSERT_EQ(Read(world, source), TWorldReadStatus::Partial);
  XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = &world;
  EXPECT_FALSE(writer.SaveWorldToXML(source, false, true));
  EXPECT_EQ(testsupport::FileBytes(source), before);
  const std::string elsewhere = (dir / "autosave.hgw").string();
  // Writing elsewhere takes nothing from the original, so it is allowed, but it does not clear
  // ReadIncomplete: the original still holds more than the world does.
  EXPECT_TRUE(writer.SaveWorldToXML(elsewhere, false, true));
  EXPECT_TRUE(world.ReadIncomplete);
  // Saved by the person, the project is theirs: auto-save may write over it from then on.
  EXPECT_TRUE(writer.SaveWorldToXML(source, false, false));
  EXPECT_FALSE(world.ReadIncomplete);
  EXPECT_TRUE(writer.SaveWorldToXML(source, false, true));
}

// Auto-save writes the copy of a project it may not replace, a file of the program's: a link
// planted in the copy's place is not followed, the save fails naming it, and the file linked to
// stays byte for byte.
TEST_F(ProjectWriting, AutoSaveNeverWritesItsCopyThroughALink) {
  const std::string source = WriteProject(
      "partial.hgw", projecttest::WorldText("<Name>P</Name><Sources><Source><Name></Name></Source></Sources>"));
  TWorld world;
  ASSERT_EQ(Read(world, source), TWorldReadStatus::Partial);
  const fs::path persons = dir / "отчёт.txt";
  const std::string text = "данные человека\n";
  testsupport::WriteFileBytes(persons, text);
  const fs::path copy = AutoSaveCopyOf(source);
  fs::create_symlink(persons, copy);
  XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = &world;
  EXPECT_FALSE(writer.SaveWorldToXML(copy.string(), false, true));
  // Auto-save gives no notices, so the reason is looked for in SaveError.
  EXPECT_NE(writer.SaveError.find(copy.string()), std::string::npos) << writer.SaveError;
  EXPECT_EQ(testsupport::FileBytes(persons), text);
  // symlink_status looks at the link itself; status would follow it to the text file and the check
  // would fail. The link must still be there, neither followed nor replaced.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(copy)));
}

// A save that expects its target as it stood when the person was asked never replaces a file
// another program saved after that: it fails, says why, and leaves that file; expecting the file
// as it now stands, it replaces it and the world knows the file as written.
TEST_F(ProjectWriting, ASaveExpectingItsTargetNeverReplacesALaterChange) {
  const std::string target = WriteProject("p.hgw", projecttest::WorldText("<Name>P</Name>" + projecttest::NewWorldSoundParams()));
  TWorld world;
  ASSERT_EQ(Read(world, target), TWorldReadStatus::Ok);
  ASSERT_TRUE(world.FileStamp.has_value());
  // Copied before the file is rewritten below, so it describes the target as it was when the world
  // was read.
  const std::optional<platform::FileStamp> asRead = world.FileStamp;
  const std::string theirs = projecttest::WorldText("<Name>Их правка</Name>");
  ASSERT_TRUE(platform::WriteFileAtomically(target, theirs));
  XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = &world;
  writer.ExpectedTarget = asRead;
  EXPECT_FALSE(writer.SaveWorldToXML(target, false, false));
  EXPECT_TRUE(writer.TargetChanged);
  EXPECT_EQ(testsupport::FileBytes(target), theirs);
  EXPECT_EQ(writer.Notices().back(),
            std::string(kProjectSaveFailed) + "\n\rфайл \"" + target + "\" изменён другой программой");
  EXPECT_EQ(EntryCount(dir.Path()), 1);
  // Auto-save finds the change itself.
  writer.ExpectedTarget.reset();
  EXPECT_FALSE(writer.SaveWorldToXML(target, false, true));
  EXPECT_EQ(testsupport::FileBytes(target), theirs);

  // Stamped anew, the expectation matches the other program's version, so replacing it is now
  // allowed.
  writer.ExpectedTarget = platform::StampOf(target);
  ASSERT_TRUE(writer.SaveWorldToXML(target, false, false));
  EXPECT_FALSE(writer.TargetChanged);
  EXPECT_NE(testsupport::FileBytes(target), theirs);
  EXPECT_EQ(world.FileStamp, platform::StampOf(target));
  EXPECT_EQ(writer.WrittenStamp, platform::StampOf(target));
  // The target must not be there when none is expected.
  const std::string fresh = (dir / "new.hgw").string();
  // An empty stamp as the expectation means that no file may be there, unlike reset above, which
  // removes the expectation.
  writer.ExpectedTarget = std::optional<platform::FileStamp>();
  EXPECT_TRUE(writer.SaveWorldToXML(fresh, false, false));
  // The same call fails the second time because the first one created the file.
  EXPECT_FALSE(writer.SaveWorldToXML(fresh, false, false));
  EXPECT_TRUE(writer.TargetChanged);
}

}  // namespace

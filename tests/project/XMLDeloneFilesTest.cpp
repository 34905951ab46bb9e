/*
 * Exercises how a field is stored as two files, an XML field file and a binary values file whose
 * check the field file records, and how a project lists its fields and groups. The fixture helpers
 * build a new document and reader for a save, then hand the reader to Keep, after which the tests
 * look at Messages. The first tests settle what a good save writes, the next make saves fail at
 * chosen points and compare the bytes left on disk, and others plant leftovers of killed saves.
 * The last ones cover groups, the field list and the question about changed fields.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/DeloneTestSupport.h"
#include "noise/model/SoundCalcParams.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "project/FieldFileTestSupport.h"
#include "project/ProjectTestSupport.h"
#include "project/ReplaceHazards.h"
#include "world/fields/DeloneGroup.h"

namespace {

using projecttest::ProjectFileTest;
using projecttest::SectionOf;
using projecttest::WorldText;

using fieldfiletest::SmallField;

// The 8-byte little-endian reals of a values file.
std::vector<double> RealsOf(const std::string& bytes) {
  std::vector<double> out;
  // An incomplete tail is skipped, so 20 bytes would give two reals; a caller that cares about
  // stray bytes must compare the size too.
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t bits = 0;
    // The cast through unsigned char matters: where char is signed, a byte of 0x80 or more would
    // widen to a negative number and set the bits above it.
    for (std::size_t i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    out.push_back(std::bit_cast<double>(bits));
  }
  return out;
}

// The names of the root's child elements, in order.
std::vector<std::string> ChildNames(const std::string& text) {
  platform::XmlDocument doc;
  EXPECT_TRUE(doc.LoadBytes(text));
  std::vector<std::string> names;
  for (platform::XmlElement e : doc.DocumentElement().Children()) names.emplace_back(e.Name());
  return names;
}

class FieldFiles : public ProjectFileTest {
 protected:
  // Keep runs on success and failure alike, while the reader still exists, so a test can look at
  // Messages after a refused save.
  bool Save(TDelone& f, const TWorld& w, const std::string& path) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    const bool saved = reader.SaveDeloneToXML(f, w, path);
    Keep(reader);
    return saved;
  }
  // Takes neither world nor path: the target file and the project's names have to come from the
  // field, where an earlier Save or the test put them.
  bool Resave(TDelone& f) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    const bool saved = reader.ReSaveDeloneToXML(f);
    Keep(reader);
    return saved;
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(FieldFiles, TheDocumentHoldsTheThirtySevenElementsInOrderThenTheValuesCheck) {
  TWorld world;
  world.Name = "Квартал";
  world.FileName = "/p/Квартал.hgw";
  auto f = SmallField("Поле 1");
  f->Comment = "it's";
  const std::string path = Path("a.hgd");
  ASSERT_TRUE(Save(*f, world, path));
  const std::string text = testsupport::FileBytes(path);
  // The vectors are compared whole, so an added, missing or moved element fails the test. The list
  // has 38 names, the 37 of the title and ValuesCheck at the end.
  const std::vector<std::string> expected = {
      "Name",          "FileName",       "ProjectName",  "ProjectFileName", "ZeroPoint",    "Normal",
      "BB20",          "BB21",           "BB30",         "BB31",            "SuperStep",    "AlfaBlend",
      "visible",       "ShowIsolines",   "ShowColorField", "ShowTriangs",   "IsolinesStep", "isManualLimits",
      "ManualMin",     "ManualMax",      "DataFieldType", "ColorShemeIDX",  "CurValueIndex", "is3D",
      "UnderHeight",   "Comment",        "Index",        "GroupID",         "IndexInGroup", "Nodes",
      "Ribs",          "LiveRibs",       "Triangs",      "ValueNames",      "IsolineVisualStyles",
      "SoundParams",   "ValuesFileName", "ValuesCheck"};
  EXPECT_EQ(ChildNames(text), expected);
  // The check is worked out again from the values file on disk, so this fails if the field file
  // recorded anything but the bytes that were written.
  EXPECT_NE(
      text.find("<ValuesCheck>" + FieldValuesCheck(testsupport::FileBytes(Path("a.hgC"))) + "</ValuesCheck>"),
      std::string::npos);
  EXPECT_NE(text.find("<ProjectName>Квартал</ProjectName>"), std::string::npos);
  EXPECT_NE(text.find("<ProjectFileName>/p/Квартал.hgw</ProjectFileName>"), std::string::npos);
  EXPECT_NE(text.find("<Comment>it\"s</Comment>"), std::string::npos);
  EXPECT_NE(text.find("<ValueNames>A;B;</ValueNames>"), std::string::npos);
  // The files beside the field file are named relative to it; the project lies elsewhere.
  EXPECT_NE(text.find("<FileName>a.hgd</FileName>"), std::string::npos);
  EXPECT_NE(text.find("<ValuesFileName>a.hgC</ValuesFileName>"), std::string::npos);
  EXPECT_EQ(f->FileName, path);
  EXPECT_EQ(f->ProjectName, "Квартал");
  EXPECT_EQ(f->ValuesFileName, Path("a.hgC"));
}

// The size and the 64-bit FNV-1a hash of the bytes (the hash's published test values).
TEST(FieldValuesCheck, IsTheSizeAndTheHashOfTheBytes) {
  EXPECT_EQ(FieldValuesCheck(""), "0:cbf29ce484222325");
  EXPECT_EQ(FieldValuesCheck("a"), "1:af63dc4c8601ec8c");
  EXPECT_EQ(FieldValuesCheck("foobar"), "6:85944171f73967e8");
  // Both texts are 16 bytes long and differ in the last byte, so the size part is equal and the
  // hash has to tell them apart.
  EXPECT_NE(FieldValuesCheck(std::string(16, '\0')), FieldValuesCheck(std::string(15, '\0') + '\1'));
}

TEST_F(FieldFiles, ACalculatedNodeIsWrittenWithThreeDecimals) {
  TWorld world;
  auto f = deltest::HandField({MakeXYZ(1.23456, 2, 0), MakeXYZ(5, 2, 0), MakeXYZ(1, 6, 0)}, {{{0, 1, 2}}});
  for (TNode* n : f->NodesList) {
    n->tip = 1;
    n->Calculated = true;
  }
  ASSERT_TRUE(Save(*f, world, Path("n.hgd")));
  // Three decimals are fixed here, zeros included: 1.23456 gives 1.235 and 2 gives 2.000.
  EXPECT_NE(testsupport::FileBytes(Path("n.hgd")).find("<Nodes>1.235:2.000:0.000:1:0:-1;"),
            std::string::npos);
}

TEST_F(FieldFiles, TheValuesFileNameReplacesTheLastCharacter) {
  EXPECT_EQ(FieldValuesPath("/x/a.hgd"), "/x/a.hgC");
  EXPECT_EQ(FieldValuesPath("a.xml"), "a.xmC");
  // The last letter here takes two bytes in UTF-8. The whole character has to go; cutting one byte
  // would leave half a letter in the name.
  EXPECT_EQ(FieldValuesPath("поле.hgд"), "поле.hgC");
  EXPECT_EQ(FieldValuesPath(""), "");
  TWorld world;
  auto f = SmallField("x");
  ASSERT_TRUE(Save(*f, world, Path("a.xml")));
  EXPECT_TRUE(std::filesystem::exists(dir / "a.xmC"));
  EXPECT_EQ(f->ValuesFileName, Path("a.xmC"));
}

TEST_F(FieldFiles, TheValuesFileHoldsEveryNodesSeriesInOrderBitForBit) {
  TWorld world;
  auto f = SmallField("x");
  std::vector<double> expected;
  // Values that a detour through text or a plain comparison could blur: negative zero equals zero
  // under ==, and the smallest denormal is easily rounded to 0. Hence the comparison of bit
  // patterns below.
  const std::vector<double> special = {-0.0, 1e-300, std::numeric_limits<double>::denorm_min(), -123.456789012345};
  std::size_t k = 0;
  for (TNode* n : f->NodesList) {
    n->Values[0] = special[k++ % special.size()];
    expected.insert(expected.end(), n->Values.begin(), n->Values.end());
  }
  ASSERT_TRUE(Save(*f, world, Path("v.hgd")));
  const std::string values = testsupport::FileBytes(dir / "v.hgC");
  const std::vector<double> written = RealsOf(values);
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(written[i]), std::bit_cast<std::uint64_t>(expected[i])) << i;
  // Two values of 8 bytes per node and nothing else: the file has no header or trailer.
  EXPECT_EQ(values.size(), static_cast<std::size_t>(f->NodesList.Count()) * 2 * 8);
}

TEST_F(FieldFiles, AnEmptyFileNameWritesNothingWithItsMessage) {
  TWorld world;
  auto f = SmallField("Поле 1");
  f->NeedResave = true;
  EXPECT_FALSE(Save(*f, world, ""));
  EXPECT_EQ(Messages().back(), "Не задано имя файла для поля \"Поле 1\".  Выберите поле в окне \"Указатель\" и "
                               "нажмите кнопку \"Сохранить расчётную карту\"");
  // The refused save gave the field no file name, so the resave has none either. Its message
  // differs by a slash after the quoted name.
  EXPECT_FALSE(Resave(*f));
  EXPECT_EQ(Messages().back(), "Не задано имя файла для поля \"Поле 1\"/.  Выберите поле в окне \"Указатель\" и "
                               "нажмите кнопку \"Сохранить расчётную карту\"");
  EXPECT_TRUE(f->NeedResave);
}

TEST_F(FieldFiles, AFailedSaveReplacesNeitherFileAndKeepsTheFieldsNames) {
  TWorld world;
  world.Name = "W";
  auto f = SmallField("x");
  const std::string path = Path("keep.hgd");
  ASSERT_TRUE(Save(*f, world, path));
  const std::string fieldBefore = testsupport::FileBytes(path);
  // The values file's place is taken by a folder: the field file may be written, the values not.
  std::filesystem::remove(dir / "keep.hgC");
  std::filesystem::create_directory(dir / "keep.hgC");
  // The name and the project are changed so that a field file written in spite of the failure
  // would differ from the bytes kept above.
  f->Name = "changed";
  f->NeedResave = true;
  world.Name = "Other";
  EXPECT_FALSE(Save(*f, world, path));
  EXPECT_EQ(Messages().back(), std::string(kFieldSaveFailed) + "\n\rна месте файла \"" + (dir / "keep.hgC").string() +
                                   "\" стоит не файл");
  EXPECT_EQ(testsupport::FileBytes(path), fieldBefore);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "keep.hgC"));
  EXPECT_TRUE(f->NeedResave);
  // The field still carries the project of its last good save, not Other.
  EXPECT_EQ(f->ProjectName, "W");
  // Into a folder that does not exist.
  auto g = SmallField("g");
  EXPECT_FALSE(Save(*g, world, Path("нет/g.hgd")));
  // A first save that fails leaves the field without file names, as it was before.
  EXPECT_TRUE(g->FileName.empty());
  EXPECT_TRUE(g->ValuesFileName.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "нет"));
  // A field file named so that it would be its own values file.
  EXPECT_FALSE(Save(*g, world, Path("g.C")));
  // Replacing the last character of g.C with C gives g.C again, so the two files would share one
  // path.
  EXPECT_FALSE(std::filesystem::exists(dir / "g.C"));
}

// The field file fails to follow its values file: the old values go back, so the failed save
// replaced nothing, and the message gives the reason.
TEST_F(FieldFiles, AFieldFileThatCannotFollowItsValuesPutsTheOldValuesBack) {
  TWorld world;
  auto f = SmallField("x");
  const std::string path = Path("back.hgd");
  ASSERT_TRUE(Save(*f, world, path));
  const std::string fieldBefore = testsupport::FileBytes(path);
  const std::string valuesBefore = testsupport::FileBytes(dir / "back.hgC");
  // New values make the two versions of the values file differ; without this the check that the
  // old ones came back would pass on the new ones too.
  for (TNode* n : f->NodesList)
    for (double& v : n->Values) v += 1;
  // Between the two renames the field file's place is taken by a folder with a file in it.
  SetFieldFilesBetweenRenamesHook([&] {
    // The old field file is moved aside, not deleted, so that its bytes can be compared
    // afterwards. The folder then made at its path makes the second rename fail, after the values
    // file has already been replaced.
    std::filesystem::rename(path, dir / "kept.hgd");
    std::filesystem::create_directory(path);
    std::ofstream(std::filesystem::path(path) / "inside") << "x";
  });
  EXPECT_FALSE(Save(*f, world, path));
  // The hook outlives the save and refers to locals of this test, so it must be cleared before
  // they go out of scope and before another save runs it.
  SetFieldFilesBetweenRenamesHook(nullptr);
  // rfind with position 0 tests for a prefix: the text after the last colon is the system's reason
  // and is left open.
  EXPECT_EQ(Messages().back().rfind(std::string(kFieldSaveFailed) + "\n\rне удалось заменить \"" + path + "\": ", 0), 0u)
      << Messages().back();
  EXPECT_EQ(testsupport::FileBytes(dir / "back.hgC"), valuesBefore);
  EXPECT_EQ(testsupport::FileBytes(dir / "kept.hgd"), fieldBefore);
  EXPECT_TRUE(platform::LeftoverTemporaryFiles(Path("back.hgC")).empty());
  EXPECT_TRUE(platform::LeftoverTemporaryFiles(path).empty());
}

TEST_F(FieldFiles, TheResaveWritesTheIsolineStylesAndClearsNeedResave) {
  TWorld world;
  world.Name = "W";
  world.FileName = "w.hgw";
  auto f = SmallField("x");
  TIsoline level;
  level.val = 55;
  level.color = 0x00FF00;
  f->AddIsolinesVisualStyle(level);
  ASSERT_TRUE(Save(*f, world, Path("r.hgd")));
  const std::string first = testsupport::FileBytes(Path("r.hgd"));
  f->NeedResave = true;
  ASSERT_TRUE(Resave(*f));
  EXPECT_FALSE(f->NeedResave);
  const std::string again = testsupport::FileBytes(Path("r.hgd"));
  // Equal bytes show that the resave finds path, project and styles in the field itself and that
  // NeedResave leaves no trace in the file.
  EXPECT_EQ(again, first);
  EXPECT_NE(SectionOf(again, "IsolineVisualStyles").find("55"), std::string::npos);
}

// A field written again after its calculation (as «Пересчитать поле» does) names its own files and
// its project, all in the project's folder, relative to that folder: a copy of the folder names
// the copy's files, and its field read there keeps the copy's project and values.
TEST_F(FieldFiles, AResavedFieldNamesTheFilesOfItsFolderRelativeToIt) {
  const std::filesystem::path folder = dir / "проект";
  std::filesystem::create_directories(folder);
  TWorld world;
  world.Name = "Квартал";
  world.FileName = (folder / "Квартал.hgw").string();
  testsupport::WriteFileBytes(world.FileName, WorldText(""));
  auto f = SmallField("Фасад");
  ASSERT_TRUE(Save(*f, world, (folder / "calc_Фасад.HGD").string()));
  f->NeedResave = true;
  ASSERT_TRUE(Resave(*f));
  const std::string text = testsupport::FileBytes(folder / "calc_Фасад.HGD");
  EXPECT_EQ(SectionOf(text, "FileName"), "<FileName>calc_Фасад.HGD</FileName>");
  EXPECT_EQ(SectionOf(text, "ProjectFileName"), "<ProjectFileName>Квартал.hgw</ProjectFileName>");
  EXPECT_EQ(SectionOf(text, "ValuesFileName"), "<ValuesFileName>calc_Фасад.HGC</ValuesFileName>");

  const std::filesystem::path copy = dir / "копия";
  std::filesystem::copy(folder, copy);
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  TWorld other;
  // Read with a world that knows nothing of the project. The original folder still exists, so
  // names resolved against it would also lead to real files; the paths checked below show that the
  // folder of the file being read is used.
  const std::unique_ptr<TDelone> read = reader.ReadDeloneFile((copy / "calc_Фасад.HGD").string(), &other, true);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(reader.LastFieldValues, TFieldValuesRead::Complete);
  EXPECT_EQ(read->ProjectFileName, (copy / "Квартал.hgw").string());
  EXPECT_EQ(read->ValuesFileName, (copy / "calc_Фасад.HGC").string());
}

TEST_F(FieldFiles, AFailedResaveIsReportedAndKeepsNeedResave) {
  TWorld world;
  auto f = SmallField("x");
  f->FileName = Path("нет/r.hgd");
  f->NeedResave = true;
  EXPECT_FALSE(Resave(*f));
  EXPECT_EQ(Messages().back(), std::string(kFieldSaveFailed) + "\n\rне удалось создать файл в папке \"" +
                                   (dir / "нет").string() + "\": " + std::strerror(ENOENT));
  EXPECT_TRUE(f->NeedResave);
}

// A field is written again only when it changed: the hidden files of its killed saves go when
// the project is saved and the field's two files stand whole together, and stay otherwise (the
// reader may need them).
TEST_F(FieldFiles, SavingTheProjectRemovesTheFilesOfKilledFieldSavesWhenThePairIsWhole) {
  struct Case {
    const char* label;
    bool pairWhole;
  };
  for (const Case& c : {Case{"whole", true}, Case{"values of another save", false}}) {
    const std::string field = Path("f.hgd");
    auto f = SmallField("x");
    TWorld world;
    world.Name = "W";
    ASSERT_TRUE(Save(*f, world, field));
    if (!c.pairWhole) {
      const std::string values = testsupport::FileBytes(dir / "f.hgC");
      // Moves the first real to the end. The size stays the same, so the size part of the stored
      // check still agrees and the hash has to reveal that the values belong to another save.
      std::ofstream(dir / "f.hgC", std::ios::binary | std::ios::trunc) << values.substr(8) << values.substr(0, 8);
    }
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    // The load returns the field in both cases: values that do not match their check do not make
    // it fail.
    ASSERT_NE(reader.LoadDeloneFromXML(field, &world, true), nullptr);
    const std::vector<std::string> leftovers = {platform::TemporaryFileOf(field, "Ab12Cd"),
                                                platform::TemporaryFileOf(Path("f.hgC"), "Xy34Zw"),
                                                platform::TemporaryFileOf(Path("f.hgC"), "000001")};
    for (const std::string& name : leftovers) std::ofstream(name) << "left by a killed save";
    ASSERT_TRUE(reader.SaveWorldToXML(Path("w.hgw"), false, false));
    for (const std::string& name : leftovers)
      EXPECT_EQ(std::filesystem::exists(name), !c.pairWhole) << c.label << ": " << name;
    EXPECT_TRUE(std::filesystem::exists(field)) << c.label;
    // The lock file goes in both cases, unlike the temporary files.
    EXPECT_FALSE(std::filesystem::exists(platform::FileLock::LockPathOf(field))) << c.label;
    for (const std::string& name : leftovers) std::filesystem::remove(name);
  }
}

// A save killed while it wrote the project, its auto-save copy or a field's files leaves its lock
// file and temporary files: any later save, of the project alone (its fields unchanged) or
// automatic, removes all of them that no save at work holds.
TEST_F(FieldFiles, AnySaveRemovesWhatKilledSavesLeftBesideTheProject) {
  for (const bool autoSave : {false, true}) {
    SCOPED_TRACE(autoSave ? "auto-save" : "the project alone");
    const std::filesystem::path folder = dir / (autoSave ? "auto" : "alone");
    std::filesystem::create_directories(folder);
    TWorld world;
    world.Name = "Квартал";
    world.FileName = (folder / "Квартал.hgw").string();
    testsupport::WriteFileBytes(world.FileName, WorldText(""));
    const std::string field = (folder / "Карта.hgd").string();
    auto f = SmallField("Карта");
    ASSERT_TRUE(Save(*f, world, field));
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    ASSERT_NE(reader.LoadDeloneFromXML(field, &world, true), nullptr);
    // Counted before the leftovers are planted; the project file already exists, so saving
    // replaces it and adds no entry.
    const int files = testsupport::EntryCount(folder);
    for (const std::string& target :
         {world.FileName, AutoSaveCopyOf(world.FileName), field, FieldValuesPath(field)}) {
      // The lock file merely lies there with no process holding it, as after a killed save.
      testsupport::WriteFileBytes(platform::FileLock::LockPathOf(target), "");
      testsupport::WriteFileBytes(platform::TemporaryFileOf(target, "Kill01"), "left by a killed save");
    }
    // Four targets with a lock file and a temporary file apiece make 8.
    EXPECT_EQ(testsupport::EntryCount(folder), files + 8);
    ASSERT_TRUE(reader.SaveWorldToXML(world.FileName, false, autoSave));
    EXPECT_EQ(testsupport::EntryCount(folder), files);
  }
}

// ---- Field groups and the field list of the project -------------------------------------------

class ProjectFields : public ProjectFileTest {};

TEST_F(ProjectFields, FieldGroupsAreReadParentsFirstWithTheirRules) {
  TWorld world;
  const std::string groups =
      "<DeloneGroups>"
      "<WBGroup><ParentID>-1</ParentID><GroupID>0</GroupID><GroupName>Корень</GroupName><visible>-1</visible>"
      "<sorted>-1</sorted><sorttype>2</sorttype><GroupType>4</GroupType></WBGroup>"
      "<WBGroup><ParentID>0</ParentID><GroupID>1</GroupID><GroupName>Фасады</GroupName><visible>0</visible>"
      "<GroupType>3</GroupType></WBGroup>"
      // A child before its parent (group 3 is not read yet): lost.
      "<WBGroup><ParentID>3</ParentID><GroupID>2</GroupID><GroupName>Потерянная</GroupName></WBGroup>"
      // A second root: skipped.
      "<WBGroup><ParentID>-1</ParentID><GroupID>2</GroupID><GroupName>Второй корень</GroupName></WBGroup>"
      "<WBGroup><ParentID>-7</ParentID><GroupID>5</GroupID><GroupName>Чужая</GroupName></WBGroup>"
      "<WBGroup><ParentID>1</ParentID><GroupID>7</GroupID><GroupName>Этаж 1</GroupName><visible>-1</visible>"
      "</WBGroup>"
      "<Other/>"
      "</DeloneGroups>";
  ReadText(world, groups);
  ASSERT_EQ(world.DeloneGroups.size(), 3u);
  const TDeloneGroup& root = *world.DeloneGroups[0];
  EXPECT_EQ(root.GroupName, "Корень");
  // The text says 4 for the root, yet 1 is read; the ordinary group below keeps its stored 3.
  EXPECT_EQ(root.GroupType, 1);
  EXPECT_TRUE(root.Sorted);
  EXPECT_EQ(root.SortType, 2);
  EXPECT_EQ(world.DeloneGroups[1]->GroupName, "Фасады");
  EXPECT_FALSE(world.DeloneGroups[1]->Visible);
  EXPECT_EQ(world.DeloneGroups[1]->GroupType, 3);
  EXPECT_EQ(world.DeloneGroups[1]->ParentGroup, &root);
  EXPECT_EQ(world.DeloneGroups[2]->GroupName, "Этаж 1");
  // Groups are numbered by their place in the list as they are read, so the stored 7 becomes 2.
  EXPECT_EQ(world.DeloneGroups[2]->GroupID, 2);
  EXPECT_EQ(world.DeloneGroups[2]->ParentGroup, world.DeloneGroups[1]);
  // The child before its parent, the second root and the group with parent -7 count as dropped;
  // the Other element does not.
  EXPECT_EQ(lastDropped, 3);
}

TEST_F(ProjectFields, GroupsAreWrittenParentsFirstAndReadBackAsTheyWere) {
  TWorld world;
  TDeloneGroup* a = world.DeloneGroups[0]->AddChildGroup<TDeloneGroup>(&world);
  a->GroupName = "A";
  TDeloneGroup* b = a->AddChildGroup<TDeloneGroup>(&world);
  b->GroupName = "B";
  // The child stands before its parent in the list.
  world.DeloneGroups.push_back(b);
  // Reading drops a child that comes before its parent, so writing the groups in list order would
  // lose B. The save has to put A first.
  world.DeloneGroups.push_back(a);
  auto f = SmallField("f");
  f->FileName = "f.hgd";
  // The group gets the raw pointer; moving the unique_ptr into DeloneList below leaves the object
  // where it is, so the pointer stays good.
  b->AddItemToGroup(f.get(), false);
  world.DeloneList.push_back(std::move(f));
  const std::string saved = SavedText(world);
  TWorld back;
  ReadText(back, projecttest::ElementsOf(saved));
  ASSERT_EQ(back.DeloneGroups.size(), 3u);
  EXPECT_EQ(back.DeloneGroups[1]->GroupName, "A");
  EXPECT_EQ(back.DeloneGroups[2]->GroupName, "B");
  EXPECT_EQ(back.DeloneGroups[2]->ParentGroup, back.DeloneGroups[1]);
  ASSERT_EQ(back.Delones.size(), 1u);
  EXPECT_EQ(back.Delones[0].GroupID, 2);
}

TEST_F(ProjectFields, TheFieldListHoldsEveryFieldAndTheHeadersNotLoaded) {
  TWorld world;
  ReadText(world,
           "<Fields><Field><Name>Поле</Name><FileName>C:\\old\\pole.hgd</FileName><Comment>к</Comment>"
           "<visible>-1</visible><Index>4</Index><GroupID>0</GroupID><IndexInGroup>2</IndexInGroup></Field>"
           "<Field><Name>Пропало</Name><FileName>C:\\old\\lost.hgd</FileName><Index>5</Index></Field>"
           "<NotAField><Name>x</Name></NotAField></Fields>");
  ASSERT_EQ(world.Delones.size(), 2u);
  const TDeloneHeader& first = world.Delones[0];
  EXPECT_EQ(first.Name, "Поле");
  EXPECT_EQ(first.FileName, "C:\\old\\pole.hgd");
  EXPECT_EQ(first.Comment, "к");
  EXPECT_TRUE(first.visible);
  EXPECT_EQ(first.Index, 4);
  EXPECT_EQ(first.IndexInGroup, 2);
  // The first field was found beside the project; the second was not.
  auto loaded = SmallField("Поле (новое)");
  // The stored header and this field agree in the file name pole.hgd, but neither in folder nor in
  // title, so that name has to link them.
  loaded->FileName = (dir / "pole.hgd").string();
  loaded->Visible = false;
  world.DeloneList.push_back(std::move(loaded));
  auto unsaved = SmallField("Без файла");
  world.DeloneList.push_back(std::move(unsaved));
  const std::string fields = SectionOf(SavedText(world), "Fields");
  EXPECT_NE(fields.find("<Name>Поле (новое)</Name>"), std::string::npos);
  // The loaded field takes the place of its header; listing both would give the project the same
  // field twice.
  EXPECT_EQ(fields.find("<Name>Поле</Name>"), std::string::npos);
  EXPECT_NE(fields.find("<Name>Пропало</Name>"), std::string::npos);
  // A header whose file was not found is written back with its old path, so a project saved while
  // the file is absent still names it.
  EXPECT_NE(fields.find("<FileName>C:\\old\\lost.hgd</FileName>"), std::string::npos);
  EXPECT_NE(fields.find("<Index>5</Index>"), std::string::npos);
  // A file in the project's folder is listed by its name there; a field without a file is saved
  // beside the project and listed so.
  EXPECT_NE(fields.find("<FileName>pole.hgd</FileName>"), std::string::npos);
  EXPECT_NE(fields.find("<Name>Без файла</Name>"), std::string::npos);
  EXPECT_NE(fields.find("<FileName>saved_Без файла.hgd</FileName>"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "saved_Без файла.hgd"));
  EXPECT_TRUE(std::filesystem::exists(dir / "saved_Без файла.hgC"));
  // The listing uses the short name while the field itself gets the full path, so a later resave
  // knows where to write.
  EXPECT_EQ(world.DeloneList.back()->FileName, (dir / "saved_Без файла.hgd").string());
}

class FieldResave : public ProjectFileTest {
 protected:
  // resave stands for the answer to the question about changed fields, autoSave for an automatic
  // save; the test below shows that autoSave wins when both are set.
  bool SaveProject(TWorld& world, bool resave, bool autoSave) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    const bool saved = reader.SaveWorldToXML((dir / "p.hgw").string(), resave, autoSave);
    Keep(reader);
    return saved;
  }
};

TEST_F(FieldResave, TheQuestionNamesTheChangedFieldsWithAFileAndAYesSavesThem) {
  TWorld world;
  auto changed = SmallField("Изменённое");
  // The path is set but no file is written, so the appearance of c.hgd later proves a save.
  changed->FileName = (dir / "c.hgd").string();
  changed->NeedResave = true;
  auto noFile = SmallField("Без файла");
  noFile->NeedResave = true;
  auto unchanged = SmallField("Прежнее");
  unchanged->FileName = (dir / "u.hgd").string();
  TDelone* c = changed.get();
  world.DeloneList.push_back(std::move(changed));
  world.DeloneList.push_back(std::move(noFile));
  world.DeloneList.push_back(std::move(unchanged));
  // The second field has changed too but has no file name, and the third has not changed, so
  // neither is named.
  EXPECT_EQ(FieldResaveQuestion(world),
            "Следующие расчётные карты изменены и не сохранены:\n\rИзменённое\n\rСохранить их?");

  // Auto-save never saves a field again.
  ASSERT_TRUE(SaveProject(world, true, true));
  EXPECT_TRUE(c->NeedResave);
  // Nor does a save answered No.
  ASSERT_TRUE(SaveProject(world, false, false));
  EXPECT_TRUE(c->NeedResave);
  EXPECT_FALSE(std::filesystem::exists(dir / "c.hgd"));

  ASSERT_TRUE(SaveProject(world, true, false));
  EXPECT_FALSE(c->NeedResave);
  EXPECT_TRUE(std::filesystem::exists(dir / "c.hgd"));
  EXPECT_TRUE(std::filesystem::exists(dir / "c.hgC"));
  // u.hgd does not exist either, yet it is not created: NeedResave decides, not a missing file.
  EXPECT_FALSE(std::filesystem::exists(dir / "u.hgd"));
  EXPECT_TRUE(Messages().empty());
  // Nothing changed: no question.
  EXPECT_EQ(FieldResaveQuestion(world), "");
}

}  // namespace

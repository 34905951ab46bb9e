/*
 * These tests save a small field to disk, change the bytes of the field file or of its companion
 * values file, read the pair back into a world and compare the result with the field still in
 * memory. The .hgd file carries the grid and header, and the .hgC file beside it carries the node
 * values as raw doubles. Every load reports through two channels checked separately: the returned
 * pointer, null when nothing was loaded, and a state telling whether the values were complete,
 * short or missing. Several tests reuse one file name, so expected bytes must be taken before the
 * next save or overwrite.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/DeloneTestSupport.h"
#include "noise/model/SoundCalcParams.h"
#include "platform/AtomicFile.h"
#include "platform/ShellServices.h"
#include "project/FieldFileTestSupport.h"
#include "project/ProjectTestSupport.h"
#include "world/fields/DeloneGroup.h"

namespace {

using projecttest::ProjectFileTest;

using fieldfiletest::SmallField;

// Flattens the values node by node, series by series within a node, as bit patterns. Comparing
// doubles with == would let -0.0 pass for 0.0; comparing bits does not.
std::vector<std::uint64_t> ValueBits(const TDelone& f) {
  std::vector<std::uint64_t> bits;
  for (const TNode* n : f.NodesList)
    for (double v : n->Values) bits.push_back(std::bit_cast<std::uint64_t>(v));
  return bits;
}

class FieldReading : public ProjectFileTest {
 protected:
  // Gives a std::string because the readers and the fields' FileName members are compared and
  // called with strings, while dir is a filesystem path.
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // The world is a throwaway that lends the field its project name, which is why a field read back
  // has ProjectName "W". The values file appears beside the field file: saving a.hgd also leaves
  // a.hgC.
  bool Save(TDelone& f, const std::string& path) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    TWorld w;
    w.Name = "W";
    const bool saved = reader.SaveDeloneToXML(f, w, path);
    Keep(reader);
    return saved;
  }
  // Returns null when the read fails. On success the field is in the world's list and the tests do
  // not delete it, so the pointer is used just while that world is in scope.
  TDelone* Load(TWorld& world, const std::string& path, bool visible = true) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    TDelone* field = reader.LoadDeloneFromXML(path, &world, visible);
    // Copied out here because the reader is local to this call and the tests look at the state
    // after it has gone.
    lastValues = reader.LastFieldValues;
    Keep(reader);
    return field;
  }
  // The saved field file with one element's text replaced.
  std::string WithElement(const std::string& text, const std::string& name, const std::string& value) {
    // The value is inserted as it stands, without XML escaping, and the tail starting at the
    // closing tag is kept. The search expects a plain opening tag without attributes.
    const std::size_t begin = text.find("<" + name + ">");
    const std::size_t end = text.find("</" + name + ">");
    // Text lacking the element comes back unchanged, so a misspelt name gives the original file
    // and not a damaged one.
    if (begin == std::string::npos) return text;
    return text.substr(0, begin) + "<" + name + ">" + value + text.substr(end);
  }
  // Cuts from the opening tag through the closing one, so the reader meets a missing element,
  // which differs from an empty one.
  std::string WithoutElement(const std::string& text, const std::string& name) {
    const std::size_t begin = text.find("<" + name + ">");
    const std::size_t end = text.find("</" + name + ">");
    if (begin == std::string::npos) return text;
    // The 3 counts the characters "</" and ">" around the name: for ValueNames, 10 + 3 = 13
    // characters of closing tag are skipped.
    return text.substr(0, begin) + text.substr(end + name.size() + 3);
  }
  // State of the values after the latest Load; each Load overwrites it, so it must be checked
  // before the next one.
  TFieldValuesRead lastValues = TFieldValuesRead::Complete;
};

TEST_F(FieldReading, AFieldReadBackJoinsTheWorldWithItsValuesBitForBit) {
  auto f = SmallField("Поле 1");
  f->Comment = "заметка";
  f->ShowIsolines = true;
  f->IsolinesStep = 2.5;
  std::size_t k = 0;
  // Doubles that a detour through decimal text or a flush to zero could change: negative zero, a
  // tiny normal number and the smallest subnormal.
  const std::vector<double> special = {-0.0, 1e-300, std::numeric_limits<double>::denorm_min()};
  // Cycles through the three values, so node 0 gets -0.0, node 1 gets 1e-300, node 2 the subnormal
  // and node 3 -0.0 again. The second series keeps what SmallField gave it.
  for (TNode* n : f->NodesList) n->Values[0] = special[k++ % special.size()];
  const std::vector<std::uint64_t> expected = ValueBits(*f);
  ASSERT_TRUE(Save(*f, Path("a.hgd")));
  TWorld world;
  TDelone* read = Load(world, Path("a.hgd"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(lastValues, TFieldValuesRead::Complete);
  ASSERT_EQ(world.DeloneList.size(), 1u);
  EXPECT_EQ(world.ActiveDelone, read);
  EXPECT_EQ(read->CreateIndex, 0);
  EXPECT_EQ(read->Name, "Поле 1");
  EXPECT_EQ(read->Comment, "заметка");
  EXPECT_EQ(read->ProjectName, "W");
  EXPECT_EQ(read->FileName, Path("a.hgd"));
  EXPECT_TRUE(read->ShowIsolines);
  EXPECT_EQ(read->IsolinesStep, 2.5);
  EXPECT_EQ(read->ValuesNames, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(read->CurValueIndex, 1);
  EXPECT_EQ(read->NodesList.Count(), f->NodesList.Count());
  EXPECT_EQ(read->TrianglesList.Count(), f->TrianglesList.Count());
  EXPECT_EQ(ValueBits(*read), expected);
  // Reading sets many members of the field, yet must not leave it marked as changed, or a field
  // just opened would count as unsaved.
  EXPECT_FALSE(read->NeedResave);
  EXPECT_TRUE(read->StructureBuilt);
  EXPECT_EQ(read->WBGroup, world.DeloneGroups[0]);
  EXPECT_TRUE(FindFieldSoundParams(*read) != nullptr);
}

TEST_F(FieldReading, WriteReadWriteGivesTheSameText) {
  auto f = SmallField("x");
  // One isoline style makes the style list non-empty, so the comparison of texts covers it too.
  TIsoline level;
  level.val = 45;
  f->AddIsolinesVisualStyle(level);
  ASSERT_TRUE(Save(*f, Path("r.hgd")));
  TWorld world;
  TDelone* once = Load(world, Path("r.hgd"));
  ASSERT_NE(once, nullptr);
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  // No path is passed: the field is written back to the file it was read from, so r.hgd and r.hgC
  // are replaced here.
  ASSERT_TRUE(reader.ReSaveDeloneToXML(*once));
  // The baseline is the text written from a field that was itself read, and both files are
  // captured now because the second re-save overwrites them.
  const std::string first = testsupport::FileBytes(Path("r.hgd"));
  const std::string firstValues = testsupport::FileBytes(Path("r.hgC"));
  TWorld other;
  TDelone* twice = Load(other, Path("r.hgd"));
  ASSERT_NE(twice, nullptr);
  ASSERT_TRUE(reader.ReSaveDeloneToXML(*twice));
  // Comparing through FirstDifference makes a failure show where the texts part instead of
  // printing two whole files.
  EXPECT_EQ(projecttest::FirstDifference(testsupport::FileBytes(Path("r.hgd")), first), "");
  EXPECT_EQ(testsupport::FileBytes(Path("r.hgC")), firstValues);
  ASSERT_EQ(twice->IsolineVisualStyles.size(), 1u);
  EXPECT_EQ(twice->IsolineVisualStyles[0].val, 45);
}

TEST_F(FieldReading, TheValuesFileIsFoundInItsThreePlaces) {
  auto f = SmallField("x");
  const std::vector<std::uint64_t> expected = ValueBits(*f);
  std::filesystem::create_directory(dir / "old");
  std::filesystem::create_directory(dir / "new");
  // Saved under "old" so that the path stored in the field file points into that folder, which the
  // renames below then empty.
  ASSERT_TRUE(Save(*f, (dir / "old" / "a.hgd").string()));
  // Moved together into another folder: the stored path is gone, the bare name beside it found.
  std::filesystem::rename(dir / "old" / "a.hgd", dir / "new" / "a.hgd");
  std::filesystem::rename(dir / "old" / "a.hgC", dir / "new" / "a.hgC");
  {
    TWorld world;
    TDelone* read = Load(world, (dir / "new" / "a.hgd").string());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ValueBits(*read), expected);
    // The field takes over the path where the values were actually found, replacing the stale one
    // from the file.
    EXPECT_EQ(read->ValuesFileName, (dir / "new" / "a.hgC").string());
  }
  // A stored values path naming another file: the file named after the field file is taken.
  const std::string text = testsupport::FileBytes(dir / "new" / "a.hgd");
  std::ofstream(dir / "new" / "b.hgd", std::ios::binary)
      << WithElement(text, "ValuesFileName", "C:\\elsewhere\\other.bin");
  // The copy has the same bytes as the saved values, so it still agrees with the check carried
  // over in b.hgd's text.
  std::filesystem::copy_file(dir / "new" / "a.hgC", dir / "new" / "b.hgC");
  {
    TWorld world;
    TDelone* read = Load(world, (dir / "new" / "b.hgd").string());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ValueBits(*read), expected);
  }
  // For a.HGD the third place is a.HGD.hgC, matched with case.
  std::ofstream(dir / "new" / "c.HGD", std::ios::binary) << WithElement(text, "ValuesFileName", "");
  std::filesystem::copy_file(dir / "new" / "a.hgC", dir / "new" / "c.HGD.hgC");
  {
    TWorld world;
    TDelone* read = Load(world, (dir / "new" / "c.HGD").string());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(lastValues, TFieldValuesRead::Complete);
    EXPECT_EQ(ValueBits(*read), expected);
  }
}

TEST_F(FieldReading, WithoutAValuesFileOnlyTheGridIsLoaded) {
  auto f = SmallField("x");
  ASSERT_TRUE(Save(*f, Path("g.hgd")));
  std::filesystem::remove(dir / "g.hgC");
  TWorld world;
  TDelone* read = Load(world, Path("g.hgd"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(lastValues, TFieldValuesRead::Missing);
  // The load succeeds all the same: a missing values file costs a message, not the field.
  EXPECT_EQ(Messages().back(), "Не удалось загрузить файл со значениями в точках поля!\n\rЗагружена только сетка.");
  EXPECT_EQ(read->NodesList.Count(), f->NodesList.Count());
  // Each node still gets one zero per series, two here, so code indexing Values by series stays
  // within bounds.
  for (const TNode* n : read->NodesList) EXPECT_EQ(n->Values, (std::vector<double>{0, 0}));
}

TEST_F(FieldReading, AShortValuesFileGivesWhatItHoldsWithoutAMessage) {
  auto f = SmallField("x");
  ASSERT_TRUE(Save(*f, Path("s.hgd")));
  const std::string bytes = testsupport::FileBytes(dir / "s.hgC");
  // 3 * 8 + 5 = 29 bytes: three whole doubles and five bytes of a fourth. With two series per node
  // that is both values of node 0 and the first of node 1.
  std::ofstream(dir / "s.hgC", std::ios::binary | std::ios::trunc) << bytes.substr(0, 3 * 8 + 5);
  // Counted after the save, so the comparison below concerns the load alone.
  const std::size_t messages = Messages().size();
  TWorld world;
  TDelone* read = Load(world, Path("s.hgd"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(lastValues, TFieldValuesRead::Short);
  EXPECT_EQ(Messages().size(), messages);
  const std::vector<const TNode*> nodes(read->NodesList.begin(), read->NodesList.end());
  const std::vector<const TNode*> original(f->NodesList.begin(), f->NodesList.end());
  EXPECT_EQ(nodes[0]->Values, original[0]->Values);
  EXPECT_EQ(nodes[1]->Values[0], original[1]->Values[0]);
  // The five stray bytes are dropped, not turned into a number, so this value stays 0, as do those
  // of the nodes after it.
  EXPECT_EQ(nodes[1]->Values[1], 0);
  EXPECT_EQ(nodes[2]->Values, (std::vector<double>{0, 0}));
}

// A save killed after the values file replaced the old one and before the field file did leaves
// the old field file beside the new values, with the old values kept in a hidden temporary file
// beside them: the reader takes those, so the field reads as it stood before the save; without
// them it calls the values incomplete and takes none of the new ones; the next save that
// succeeds leaves no temporary file behind.
TEST_F(FieldReading, ASaveKilledBetweenItsTwoRenamesIsNeverReadAsACompletePair) {
  auto f = SmallField("x");
  ASSERT_TRUE(Save(*f, Path("k.hgd")));
  const std::string oldField = testsupport::FileBytes(dir / "k.hgd");
  const std::vector<std::uint64_t> oldBits = ValueBits(*f);
  // Every value changes, so old and new bits cannot be mistaken for each other. This happens
  // before the child process starts, so the child saves the new values.
  for (TNode* n : f->NodesList)
    for (double& v : n->Values) v += 10;
  const std::vector<std::uint64_t> newBits = ValueBits(*f);
  // The save runs in a child process, so the hook and the kill do not touch this one, while the
  // files it wrote stay on disk. SIGKILL cannot be caught, so no cleanup code runs. If the hook
  // were not reached, exit(0) would end the child normally and the expectation would fail.
  EXPECT_EXIT(
      {
        SetFieldFilesBetweenRenamesHook([] { ::kill(::getpid(), SIGKILL); });
        Save(*f, Path("k.hgd"));
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  ASSERT_EQ(testsupport::FileBytes(dir / "k.hgd"), oldField) << "the field file is the old one";
  // One leftover for each file of the pair. The count for k.hgC matters below, where its single
  // leftover is removed through front().
  ASSERT_EQ(platform::LeftoverTemporaryFiles(Path("k.hgC")).size(), 1u);
  ASSERT_EQ(platform::LeftoverTemporaryFiles(Path("k.hgd")).size(), 1u);
  const std::size_t messages = Messages().size();
  {
    TWorld world;
    TDelone* read = Load(world, Path("k.hgd"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(lastValues, TFieldValuesRead::Complete);
    EXPECT_EQ(ValueBits(*read), oldBits);
    // The field refers to the regular values file even though its values came from the temporary
    // one, so a later save does not go to the hidden name.
    EXPECT_EQ(read->ValuesFileName, Path("k.hgC"));
  }
  // Without the old values: incomplete, and none of the new values.
  std::filesystem::remove(platform::LeftoverTemporaryFiles(Path("k.hgC")).front());
  {
    TWorld world;
    TDelone* read = Load(world, Path("k.hgd"));
    ASSERT_NE(read, nullptr);
    // The new values file has the full length, so size alone would not reveal the mismatch; it is
    // the check stored in the old field file that does.
    EXPECT_EQ(lastValues, TFieldValuesRead::Short);
    for (const TNode* n : read->NodesList) EXPECT_EQ(n->Values, (std::vector<double>{0, 0}));
  }
  // Neither of the two reads above told the user anything; the state is the one sign of incomplete
  // values.
  EXPECT_EQ(Messages().size(), messages);
  // Killed again, then saved: both files whole, no temporary file left.
  EXPECT_EXIT(
      {
        SetFieldFilesBetweenRenamesHook([] { ::kill(::getpid(), SIGKILL); });
        Save(*f, Path("k.hgd"));
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  // Adds a leftover with a different suffix, so the save that follows has to clear more than the
  // files of a single interrupted save.
  std::ofstream(platform::TemporaryFileOf(Path("k.hgd"), "Zz0912"), std::ios::binary)
      << "left by another killed save";
  ASSERT_TRUE(Save(*f, Path("k.hgd")));
  EXPECT_TRUE(platform::LeftoverTemporaryFiles(Path("k.hgC")).empty());
  EXPECT_TRUE(platform::LeftoverTemporaryFiles(Path("k.hgd")).empty());
  TWorld world;
  TDelone* read = Load(world, Path("k.hgd"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(lastValues, TFieldValuesRead::Complete);
  // f has held the raised values since before the first kill, so the completed save must give
  // those.
  EXPECT_EQ(ValueBits(*read), newBits);
}

// A values file that is not the one its field file was saved with: values of another save of
// the same size, or longer, are not taken; a shorter one is read as far as it goes; a field file
// without the check (written before it was kept) or with a check damaged by hand is read as
// before.
TEST_F(FieldReading, AValuesFileThatFailsTheCheckIsIncomplete) {
  auto f = SmallField("x");
  ASSERT_TRUE(Save(*f, Path("c.hgd")));
  const std::string text = testsupport::FileBytes(dir / "c.hgd");
  const std::string values = testsupport::FileBytes(dir / "c.hgC");
  // Another save: the last node's values differ, the first node's are the same.
  std::string otherSave = values;
  // Flips one bit in the last double, third byte from the end. The size and the first node stay
  // the same, so a reader testing only those would notice nothing.
  otherSave[values.size() - 3] ^= 0x10;
  const std::vector<double> firstNode = (*f->NodesList.begin())->Values;
  // Expected state and valuesTaken are separate because Short covers two outcomes: a cut file
  // gives the values it holds, a mismatched one gives none.
  struct Case {
    std::string name;
    std::string fieldText;
    std::string valuesBytes;
    TFieldValuesRead expected;
    bool valuesTaken;
  };
  // The cut case keeps 16 bytes, exactly the two doubles of the first node. In the last two cases
  // there is no usable check to compare with, so even the altered values count as complete.
  const std::vector<Case> cases = {
      {"the pair as saved", text, values, TFieldValuesRead::Complete, true},
      {"another save's values", text, otherSave, TFieldValuesRead::Short, false},
      {"longer", text, values + std::string(8, '\0'), TFieldValuesRead::Short, false},
      {"cut off", text, values.substr(0, 16), TFieldValuesRead::Short, true},
      {"no check", WithoutElement(text, "ValuesCheck"), otherSave, TFieldValuesRead::Complete, true},
      {"damaged check", WithElement(text, "ValuesCheck", "12:xyz"), otherSave, TFieldValuesRead::Complete, true},
  };
  for (const Case& c : cases) {
    // Both files are rewritten for each case, so nothing carries over from the one before.
    std::ofstream(dir / "c.hgd", std::ios::binary | std::ios::trunc) << c.fieldText;
    std::ofstream(dir / "c.hgC", std::ios::binary | std::ios::trunc) << c.valuesBytes;
    TWorld world;
    TDelone* read = Load(world, Path("c.hgd"));
    ASSERT_NE(read, nullptr) << c.name;
    EXPECT_EQ(lastValues, c.expected) << c.name;
    // The first node is the same in all the values files, so it tells taken from refused, provided
    // SmallField gives it something other than two zeros.
    const std::vector<double> first = (*read->NodesList.begin())->Values;
    EXPECT_EQ(first, (c.valuesTaken ? firstNode : std::vector<double>{0, 0})) << c.name;
  }
}

TEST_F(FieldReading, HeaderRules) {
  auto shell = std::make_unique<platform::FakeShellServices>();
  // Two schemes make 0 and 1 the valid indexes, so of the cases below 2 is the first index past
  // the end. The scoped object has to outlive the loads that consult the scheme list.
  shell->Schemes().resize(2);
  platform::ScopedShellServices shellScope(std::move(shell));
  auto f = SmallField("x");
  // Stored as visible while the loads in the loop ask for hidden, so the result shows which of the
  // two decides.
  f->Visible = true;
  ASSERT_TRUE(Save(*f, Path("h.hgd")));
  const std::string text = testsupport::FileBytes(Path("h.hgd"));
  struct Case {
    std::string scheme;
    int expected;
  };
  // An index outside the list, on either side, or one with no number falls back to scheme 0; 1 is
  // kept.
  for (const Case& c : {Case{"-1", 0}, Case{"2", 0}, Case{"1", 1}, Case{"", 0}}) {
    std::ofstream(dir / "h.hgd", std::ios::binary | std::ios::trunc) << WithElement(text, "ColorShemeIDX", c.scheme);
    TWorld world;
    TDelone* read = Load(world, Path("h.hgd"), false);
    ASSERT_NE(read, nullptr) << c.scheme;
    EXPECT_EQ(read->ColorShemeIDX, c.expected) << c.scheme;
    // "visible" in the file has no say.
    EXPECT_FALSE(read->Visible);
  }
  // Three header changes at once: no place within the group, a group number the fresh world does
  // not have, and -1 as a flag, which must read as true.
  std::ofstream(dir / "h.hgd", std::ios::binary | std::ios::trunc)
      << WithElement(WithElement(WithoutElement(text, "IndexInGroup"), "GroupID", "5"), "is3D", "-1");
  TWorld world;
  TDelone* read = Load(world, Path("h.hgd"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->IndexInGroup, 0);  // placed into the root group as its first field
  EXPECT_EQ(read->WBGroup, world.DeloneGroups[0]);
  EXPECT_TRUE(read->is3D);
  EXPECT_TRUE(static_cast<bool>(read->Restore3DProc));
  {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    // ReadDeloneFile hands over the field without placing it in a group, so with IndexInGroup
    // absent from the file the index stays -1, whereas Load on the same file gave 0. The caller
    // owns this field.
    std::unique_ptr<TDelone> alone = reader.ReadDeloneFile(Path("h.hgd"), &world, true);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->IndexInGroup, -1);
  }
}

TEST_F(FieldReading, AFileWithoutSeriesNamesGetsTheStandardSeries) {
  auto f = SmallField("x");
  ASSERT_TRUE(Save(*f, Path("n.hgd")));
  const std::string text = testsupport::FileBytes(Path("n.hgd"));
  std::ofstream(dir / "n.hgd", std::ios::binary | std::ios::trunc) << WithoutElement(text, "ValueNames");
  // The saved values are laid out for two series per node and would not fit the 23 of the standard
  // set, so they are taken away.
  std::filesystem::remove(dir / "n.hgC");
  TWorld world;
  TDelone* read = Load(world, Path("n.hgd"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->ValuesNames.size(), 23u);
  EXPECT_EQ(read->ValuesNames[0], "Эквивалентный (день)");
  EXPECT_EQ(read->ValuesNames[22], "Risk");
  EXPECT_EQ(read->CurValueIndex, 1);
  // Nodes are sized by the substituted names, 23 zeros each, not by the two series the field was
  // saved with.
  for (const TNode* n : read->NodesList) EXPECT_EQ(n->Values, std::vector<double>(23, 0.0));
}

TEST_F(FieldReading, AShownSeriesThatNamesNoneShowsTheFirstAndTheValuesAreRead) {
  auto f = SmallField("x");
  const std::vector<std::uint64_t> expected = ValueBits(*f);
  ASSERT_TRUE(Save(*f, Path("c.hgd")));
  const std::string text = testsupport::FileBytes(Path("c.hgd"));
  // The field has two series, so index 7 points past them. The bad index is replaced by 0 and does
  // not make the read fail.
  std::ofstream(dir / "c.hgd", std::ios::binary | std::ios::trunc) << WithElement(text, "CurValueIndex", "7");
  TWorld world;
  TDelone* read = Load(world, Path("c.hgd"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->CurValueIndex, 0);
  EXPECT_EQ(ValueBits(*read), expected);
}

TEST_F(FieldReading, FailuresLeaveTheWorldsFieldsAsTheyWere) {
  auto f = SmallField("x");
  ASSERT_TRUE(Save(*f, Path("ok.hgd")));
  const std::string text = testsupport::FileBytes(Path("ok.hgd"));
  struct Case {
    const char* label;
    std::string bytes;
    std::string message;  // empty: the file's own name is told with the reason
  };
  // The last five cases each spoil one list and leave the rest of the file intact, so the refusal
  // comes from that list: a token that is no number, a record with too few parts, or an index
  // beyond the field.
  const std::vector<Case> cases = {
      {"cut", text.substr(0, text.size() / 2), kProjectUnreadable},
      {"other root", projecttest::WorldText(""), kProjectWrongFormat},
      {"bad node", WithElement(text, "Nodes", "0:0:0:x:0:0;"), ""},
      {"short node", WithElement(text, "Nodes", "0:0;"), ""},
      {"rib out of range", WithElement(text, "Ribs", "0:99:-1:0:0:0;"), ""},
      {"triangle out of range", WithElement(text, "Triangs", "0:1:77:0;"), ""},
      {"live rib not a number", WithElement(text, "LiveRibs", "a;"), ""},
  };
  TWorld world;
  // A field already in the world gives each failed read something to disturb: the list must stay
  // at one entry and the active field must stay this one.
  TDelone* kept = Load(world, Path("ok.hgd"));
  ASSERT_NE(kept, nullptr);
  for (const Case& c : cases) {
    const std::size_t messages = Messages().size();
    const std::string path = WriteProject(std::string(c.label) + ".hgd", c.bytes);
    EXPECT_EQ(Load(world, path), nullptr) << c.label;
    EXPECT_EQ(world.DeloneList.size(), 1u) << c.label;
    EXPECT_EQ(world.ActiveDelone, kept) << c.label;
    // Exactly one message per failure; silence and a repeated message both fail here. ASSERT also
    // guards the back() calls below.
    ASSERT_EQ(Messages().size(), messages + 1) << c.label;
    if (c.message.empty()) {
      // rfind with position 0 matches only at the start, so this tests the prefix with the path
      // and leaves the reason after it free.
      EXPECT_EQ(Messages().back().rfind("Не удалось прочитать файл поля " + path + ": ", 0), 0U)
          << c.label << ": " << Messages().back();
    } else {
      EXPECT_EQ(Messages().back(), c.message) << c.label;
    }
  }
  const std::string missing = Path("нет.hgd");
  EXPECT_EQ(Load(world, missing), nullptr);
  // A file that does not exist has its own message, distinct from that for an unreadable one.
  EXPECT_EQ(Messages().back(), "Не найден файл:\n\r" + missing);
}

// Isoline styles nested 70 000 levels deep (143 KB) are refused with a message naming the file
// before any of them is turned back into text; the world keeps its fields.
TEST_F(FieldReading, IsolineStylesNestedTooDeepAreRefusedByName) {
  auto f = SmallField("x");
  ASSERT_TRUE(Save(*f, Path("ok.hgd")));
  const std::string text = testsupport::FileBytes(Path("ok.hgd"));
  TWorld world;
  TDelone* kept = Load(world, Path("ok.hgd"));
  ASSERT_NE(kept, nullptr);
  // The brackets balance and the outer object is closed, so the text is well-formed JSON and depth
  // is its one fault.
  const std::string deep =
      R"({"IsolineVisualStyles":[)" + std::string(70000, '[') + std::string(70000, ']') + "]}";
  const std::string path = WriteProject("deep.hgd", WithElement(text, "IsolineVisualStyles", deep));
  const std::size_t messages = Messages().size();
  EXPECT_EQ(Load(world, path), nullptr);
  EXPECT_EQ(world.DeloneList.size(), 1u);
  EXPECT_EQ(world.ActiveDelone, kept);
  ASSERT_EQ(Messages().size(), messages + 1);
  // Just the path and the words about nesting are looked for, so the rest of the wording may
  // change without breaking the test.
  EXPECT_NE(Messages().back().find(path), std::string::npos) << Messages().back();
  EXPECT_NE(Messages().back().find("вложены глубже"), std::string::npos) << Messages().back();
}

// Seeded damage of every text of the triangulation and values files cut anywhere: a read either
// gives a whole field or none, never a crash, and a failed one leaves the world's fields alone.
TEST_F(FieldReading, DamagedFieldFilesNeverCrash) {
  auto f = SmallField("x");
  ASSERT_TRUE(Save(*f, Path("d.hgd")));
  const std::string text = testsupport::FileBytes(Path("d.hgd"));
  const std::string values = testsupport::FileBytes(Path("d.hgC"));
  // A fixed seed with plain % instead of a library distribution gives the same damage on every
  // run, so a failure can be repeated.
  std::mt19937 random(20261213);
  // Digits, signs and separators, so much of the damage still looks like a list of numbers and
  // gets past the splitting to the range checks.
  const std::string alphabet = "0123456789-:;.x ";
  for (const char* element : {"Nodes", "Ribs", "LiveRibs", "Triangs", "ValueNames", "CurValueIndex"}) {
    // The 2 covers the angle brackets: for Nodes, 5 + 2 = 7 characters are skipped to reach the
    // text after the tag.
    const std::size_t begin = text.find(std::string("<") + element + ">") + std::strlen(element) + 2;
    const std::size_t end = text.find(std::string("</") + element + ">");
    for (int round = 0; round < 40; ++round) {
      std::string damaged = text.substr(begin, end - begin);
      const int edits = 1 + static_cast<int>(random() % 3);
      // Characters are overwritten in place, so the length stays the same. A position may be drawn
      // twice or get the character it had, so some rounds read an undamaged text; hence either
      // outcome is accepted below.
      for (int e = 0; e < edits && !damaged.empty(); ++e)
        damaged[random() % damaged.size()] = alphabet[random() % alphabet.size()];
      std::ofstream(dir / "d.hgd", std::ios::binary | std::ios::trunc)
          << text.substr(0, begin) + damaged + text.substr(end);
      TWorld world;
      TDelone* read = Load(world, Path("d.hgd"));
      EXPECT_EQ(world.DeloneList.size(), read == nullptr ? 0u : 1u);
    }
  }
  // The whole field file is put back first, so from here on the values file is the one variable.
  std::ofstream(dir / "d.hgd", std::ios::binary | std::ios::trunc) << text;
  // Steps of 4 bytes cut both between doubles and through the middle of one. The size is a
  // multiple of 8, so the last round reaches the full file.
  for (std::size_t cut = 0; cut <= values.size(); cut += 4) {
    std::ofstream(dir / "d.hgC", std::ios::binary | std::ios::trunc) << values.substr(0, cut);
    TWorld world;
    TDelone* read = Load(world, Path("d.hgd"));
    ASSERT_NE(read, nullptr) << cut;
    // The empty file at cut 0 counts as Short and not Missing, since the file is there.
    EXPECT_EQ(lastValues, cut == values.size() ? TFieldValuesRead::Complete : TFieldValuesRead::Short) << cut;
  }
}

}  // namespace

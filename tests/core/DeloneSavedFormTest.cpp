// The text forms of the saved triangulation and the values file.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <limits>

#include "core/DeloneTestSupport.h"
#include "support/TestPaths.h"

namespace {

// Binary mode keeps each byte as it is on disk, so sizes and single bytes can be compared. A file
// that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream closes on return, so a load that follows finds all
// the bytes on disk.
void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The values as a values file holds them: 8-byte little-endian reals.
std::string RealsFile(const std::vector<double>& values) {
  std::string bytes;
  for (double v : values) {
    const auto b = std::bit_cast<std::uint64_t>(v);
    // Shifting the bit pattern, rather than copying memory, gives the lowest byte first whatever
    // the host's byte order: 1.0 is 0x3FF0000000000000 and becomes six zero bytes, then F0, then
    // 3F.
    for (int k = 0; k < 8; ++k) bytes += static_cast<char>((b >> (8 * k)) & 0xFF);
  }
  return bytes;
}

}  // namespace

TEST(DeloneSavedForm, NodeItemsAreWrittenAndReadExactly) {
  TDeloneGeometry g;
  g.Nodes = {{MakeXYZ(1.23456, 2, 0), 1, 0, true}, {MakeXYZ(-0.0004, 1e6, -7.5), 2, 3, false}};
  // The fields are x:y:z:tip:tag:calculated, with -1 for true and 0 for false. Coordinates are
  // rounded to three decimals, and -0.0004 comes out as 0.000 without a minus sign.
  EXPECT_EQ(g.GenNodesString(), "1.235:2.000:0.000:1:0:-1;0.000:1000000.000:-7.500:2:3:0;");
  TDeloneGeometry r;
  r.FillNodes(g.GenNodesString());
  ASSERT_EQ(r.Nodes.size(), 2u);
  // What comes back is the rounded 1.235, not 1.23456, so only the text itself survives a round
  // trip exactly.
  EXPECT_EQ(r.Nodes[0].p, MakeXYZ(1.235, 2, 0));
  EXPECT_EQ(r.Nodes[0].tip, 1);
  EXPECT_TRUE(r.Nodes[0].Calculated);
  EXPECT_FALSE(r.Nodes[1].Calculated);
  EXPECT_EQ(r.Nodes[1].tag, 3);
}

TEST(DeloneSavedForm, NodeItemsOfOtherShapes) {
  struct Case {
    const char* text;
    size_t count;
    bool calculated;
  };
  const std::vector<Case> cases = {
      {"1:2:3:0:0;", 1, true},       // five fields: a calculated node
      {"1,5:2:3:0:0:0;", 1, false},  // a comma in a coordinate is read as well
      {"1:2:3:0:0:true;", 1, true},
      {"", 0, false},
  };
  // Each case gets a fresh geometry, so the count belongs to its text alone. The sixth field
  // decides the flag, and a node without it counts as calculated.
  for (const Case& c : cases) {
    TDeloneGeometry g;
    g.FillNodes(c.text);
    ASSERT_EQ(g.Nodes.size(), c.count) << c.text;
    if (c.count > 0) {
      EXPECT_EQ(g.Nodes[0].Calculated, c.calculated) << c.text;
    }
  }
  TDeloneGeometry g;
  g.FillNodes("1,5:2:3:0:0:0;");
  EXPECT_EQ(g.Nodes[0].p.x, 1.5);
  // In order: a letter in a whole-number field, too few fields, an empty item between two
  // separators, and a tip of 300, which is out of that field's range. Bad node text throws; it is
  // not skipped.
  for (const char* bad : {"1:2:3:x:0;", "1:2:3;", "1:2:3:0:0;;", "1:2:3:300:0;"})
    EXPECT_THROW(g.FillNodes(bad), EConvertError) << bad;
}

TEST(DeloneSavedForm, RibAndTriangleItemsGoInWholeGroups) {
  TDeloneGeometry g;
  g.Ribs = {{{0, 1}, -1, 1, 0, 1}, {{1, 2}, 2, 0, 0, 2}};
  g.Triangs = {{{0, 1, 2}, 2}};
  g.LiveRibs = {0, 5};
  // The first two numbers of a rib are its nodes, the third is MirrorIndex with -1 for no mirror,
  // and the last is the state.
  EXPECT_EQ(g.GenRibsString(), "0:1:-1:1:0:1;1:2:2:0:0:2;");
  EXPECT_EQ(g.GenTrianglesString(), "0:1:2:2;");
  EXPECT_EQ(g.GenLiveRibsString(), "0;5;");
  EXPECT_EQ(TDeloneGeometry().GenRibsString(), "");

  TDeloneGeometry r;
  r.FillRibs(g.GenRibsString());
  ASSERT_EQ(r.Ribs.size(), 2u);
  EXPECT_EQ(r.Ribs[0].MirrorIndex, -1);
  EXPECT_EQ(r.Ribs[1].state, 2);
  r.FillTriangles(g.GenTrianglesString());
  ASSERT_EQ(r.Triangs.size(), 1u);
  EXPECT_EQ(r.Triangs[0].tag, 2);
  r.FillLiveRibs("0;5;7");  // text after the last separator is ignored
  EXPECT_EQ(r.LiveRibs, (std::vector<int>{0, 5}));

  struct Case {
    const char* text;
    size_t ribs;
  };
  // The same object is filled again and again, so a count of 0 also shows that each call replaces
  // the earlier ribs. Seven or five fields give no rib and no exception, while an unfinished tail
  // after a whole item is dropped and the item before it kept.
  for (const Case& c : std::vector<Case>{{"0:1:-1:1:0:1:7;", 0}, {"0:1:-1:1:0:1;0", 1}, {"0:1:-1:1:0;", 0}}) {
    r.FillRibs(c.text);
    EXPECT_EQ(r.Ribs.size(), c.ribs) << c.text;
  }
  r.FillTriangles("0:1:2;");
  // One triangle was held before this call. An item of three fields instead of four leaves none.
  EXPECT_TRUE(r.Triangs.empty());
  // Unlike a wrong number of fields, a field that is not a number, or a tag too large for its
  // place, is an error.
  EXPECT_THROW(r.FillRibs("0:1:x:1:0:1;"), EConvertError);
  EXPECT_THROW(r.FillTriangles("0:1:2:999;"), EConvertError);
  EXPECT_THROW(r.FillLiveRibs("3;a;"), EConvertError);
}

TEST(DeloneSavedForm, SnapshotNamesPositionsInTheLists) {
  auto f = deltest::SquareField(10, 5);
  // Adding a point changes the lists after the grid is built, so the snapshot is checked on a
  // field that has already been edited.
  f->AddPoint(MakeXYZ(2.2, 3.1, 0), 0, nullptr, nullptr);
  const TDeloneGeometry g = f->MakeDeloneGeometry();
  // The counts are asserted first because the loops below use the snapshot's indices to read the
  // lists.
  ASSERT_EQ(static_cast<int>(g.Nodes.size()), f->NodesList.Count());
  ASSERT_EQ(static_cast<int>(g.Ribs.size()), f->RibsList.Count());
  ASSERT_EQ(static_cast<int>(g.LiveRibs.size()), f->LiveRibs.Count());
  for (size_t k = 0; k < g.Ribs.size(); ++k) {
    const TRib* r = f->RibsList[static_cast<int>(k)];
    EXPECT_EQ(f->NodesList[g.Ribs[k].nodes[0]], r->Node1);
    // A negative MirrorIndex must occur exactly where the rib has no mirror. Only then may the
    // index be left unused as a position.
    EXPECT_EQ(g.Ribs[k].MirrorIndex < 0, r->MirrorRib == nullptr);
    if (r->MirrorRib) {
      EXPECT_EQ(f->RibsList[g.Ribs[k].MirrorIndex], r->MirrorRib);
    }
  }
  for (size_t k = 0; k < g.Triangs.size(); ++k) {
    const TTriang* t = f->TrianglesList[static_cast<int>(k)];
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(f->RibsList[g.Triangs[k].Ribs[static_cast<size_t>(i)]], t->RibAt(i));
  }
}

TEST(DeloneValuesFile, RoundTripIsBitExactNodeMajorLittleEndian) {
  testsupport::TempDir dir;
  auto f = deltest::SquareField(10, 5);
  f->InitValuesArray({"a", "b", "c"}, {0, 0, 0}, 0);
  const double specials[] = {-0.0, std::numeric_limits<double>::denorm_min(), 1.0 / 3, -1e308,
                             std::numeric_limits<double>::max()};
  // Counts values across nodes, not nodes. The first five take the special numbers, and later ones
  // add i so that ordinary values differ: the eighth (i = 7) is 7 + 1/3.
  int i = 0;
  for (TNode* n : f->NodesList)
    for (double& v : n->Values) {
      v = specials[i % 5] + (i >= 5 ? i : 0);
      ++i;
    }
  const std::string name = (dir / "field.hgC").string();
  ASSERT_TRUE(f->SaveValuesFile(name));
  const std::string bytes = ReadAll(name);
  // Three series of 8 bytes for each node and nothing more: the file has no header and stores no
  // names.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(f->NodesList.Count()) * 3 * 8);
  // The second series of the first node, byte by byte.
  const auto bits = std::bit_cast<std::uint64_t>(f->NodesList[0]->Values[1]);
  // Node 0's second series starts at byte 8. It holds the smallest denormal, whose bit pattern is
  // 1, so byte 8 is 1 and the next seven are 0.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(static_cast<unsigned char>(bytes[8 + k]), (bits >> (8 * k)) & 0xFF);

  // The file names neither nodes nor series, so the reading field needs the same grid and the same
  // number of series for value k to reach the same place.
  auto g = deltest::SquareField(10, 5);
  g->InitValuesArray({"a", "b", "c"}, {0, 0, 0}, 0);
  EXPECT_EQ(g->LoadValuesFile(name), TValuesFileLoad::Complete);
  EXPECT_EQ(g->ValuesFileName, name);
  for (int k = 0; k < f->NodesList.Count(); ++k)
    for (size_t s = 0; s < 3; ++s)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(g->NodesList[k]->Values[s]),
                std::bit_cast<std::uint64_t>(f->NodesList[k]->Values[s]));
}

TEST(DeloneValuesFile, ShortOrMissingFileSaysSo) {
  testsupport::TempDir dir;
  auto f = deltest::SquareField(10, 5);
  f->InitValuesArray({"a", "b"}, {0, 0}, 0);
  f->ValuesFileName = "before";
  std::string bytes;
  for (double v : {1.0, 2.0, 3.0}) {
    const auto b = std::bit_cast<std::uint64_t>(v);
    for (int k = 0; k < 8; ++k) bytes += static_cast<char>((b >> (8 * k)) & 0xFF);
  }
  // With two series per node, the three whole reals fill node 0 and the first value of node 1. The
  // three stray bytes make no value.
  bytes += "xyz";  // a torn last real
  WriteAll(dir / "short.hgC", bytes);
  EXPECT_EQ(f->LoadValuesFile((dir / "short.hgC").string()), TValuesFileLoad::Short);
  EXPECT_EQ(f->NodesList[0]->Values, (std::vector<double>{1, 2}));
  EXPECT_EQ(f->NodesList[1]->Values, (std::vector<double>{3, 0}));
  EXPECT_EQ(f->NodesList[2]->Values, (std::vector<double>{0, 0}));
  // A short load keeps the values it could read but does not take over the file name, unlike a
  // complete one.
  EXPECT_EQ(f->ValuesFileName, "before");
  EXPECT_EQ(f->LoadValuesFile((dir / "missing.hgC").string()), TValuesFileLoad::Failed);
  // A failed load leaves the values from the short file in place.
  EXPECT_EQ(f->NodesList[0]->Values, (std::vector<double>{1, 2}));
  // Surplus data is ignored.
  WriteAll(dir / "long.hgC", std::string(static_cast<size_t>(f->NodesList.Count()) * 16 + 40, '\0'));
  EXPECT_EQ(f->LoadValuesFile((dir / "long.hgC").string()), TValuesFileLoad::Complete);
}

TEST(DeloneValuesFile, ResaveOnlyOverAnExistingFile) {
  testsupport::TempDir dir;
  auto f = deltest::SquareField(10, 5);
  f->InitValuesArray({"a"}, {4}, 0);
  f->ValuesFileName = (dir / "gone.hgC").string();
  // Nothing exists under this name, so the call must not create a file.
  f->ReSaveValuesFile();
  EXPECT_FALSE(std::filesystem::exists(dir / "gone.hgC"));
  WriteAll(dir / "there.hgC", "old");
  f->ValuesFileName = (dir / "there.hgC").string();
  f->ReSaveValuesFile();
  // The three old bytes are gone and the file holds one real per node.
  EXPECT_EQ(ReadAll(dir / "there.hgC").size(), static_cast<size_t>(f->NodesList.Count()) * 8);
  EXPECT_FALSE(f->SaveValuesFile((dir / "no such folder" / "x.hgC").string()));
}

TEST(DeloneValuesFile, ValueThatIsNotFiniteRefusesTheWholeFile) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<double> reals;
  };
  // Three nodes with two series each; the file holds them node by node.
  const std::vector<Case> cases = {
      {"not a number in the first series of the second node", {0, 1, kNaN, 2, 0, 3}},
      {"infinity in the last value", {0, 1, 5, 2, 0, -kInf}},
      {"not a number in a short file", {7, kNaN, 1}},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    // The nodes start at 4, a number that none of the files holds, so any value written before the
    // refusal would show.
    auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(0, 10, 0)}, {{0, 1, 2}});
    f->InitValuesArray({"a", "b"}, {4, 4}, 0);
    f->ValuesFileName = "before";
    WriteAll(dir / "damaged.hgC", RealsFile(c.reals));
    EXPECT_EQ(f->LoadValuesFile((dir / "damaged.hgC").string()), TValuesFileLoad::Failed) << c.what;
    // In the first case 0 and 1 come before the bad real, yet node 0 still holds {4, 4}: a refused
    // file is not applied even in part.
    for (const TNode* n : f->NodesList) EXPECT_EQ(n->Values, (std::vector<double>{4, 4})) << c.what;
    EXPECT_EQ(f->ValuesFileName, "before") << c.what;
  }
  // A value that is not finite beyond what the nodes take is surplus, and ignored as such.
  auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(0, 10, 0)}, {{0, 1, 2}});
  f->InitValuesArray({"a"}, {4}, 0);
  // Three nodes with one series take three reals, so the fourth lies past the end of what is used.
  WriteAll(dir / "surplus.hgC", RealsFile({1, 2, 3, kNaN}));
  EXPECT_EQ(f->LoadValuesFile((dir / "surplus.hgC").string()), TValuesFileLoad::Complete);
  EXPECT_EQ(f->NodesList[2]->Values[0], 3);
}

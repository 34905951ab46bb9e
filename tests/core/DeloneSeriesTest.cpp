// Value series of a field: the names table and its text form, the current series, the
// interpolation along an edge and the limits.

#include <gtest/gtest.h>

#include "core/DeloneTestSupport.h"
#include "platform/ScriptedUserInteraction.h"

namespace {

// Gives S0, S1 and so on, one name for each standard series, so that the number in a name is also
// its index: S5 stands at position 5.
std::vector<std::string> StandardNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kStandardSeriesCount; ++i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'S');
    names.push_back(name);
  }
  return names;
}

// A small field with the 23 standard series, series k of node i holding 100 k + i.
std::unique_ptr<TDelone> StandardField() {
  auto f = deltest::SquareField(10, 5);
  const auto names = StandardNames();
  // A non-fatal check, because gtest's ASSERT macros return without a value and so cannot be used
  // in a function that returns one.
  EXPECT_TRUE(f->InitValuesArray(names, std::vector<double>(names.size(), 0), 0));
  int i = 0;
  for (TNode* n : f->NodesList) {
    for (size_t k = 0; k < n->Values.size(); ++k) n->Values[k] = 100.0 * static_cast<double>(k) + i;
    ++i;
  }
  return f;
}

// Puts a scripted user interaction in place for as long as the object lives and keeps a plain
// pointer to it, so a test can ask what was shown. The pointer owns nothing and must not outlive
// the scope.
struct Scripted {
  platform::ScriptedUserInteraction* ui;
  platform::ScopedUserInteraction scope;
  Scripted() : Scripted(std::make_unique<platform::ScriptedUserInteraction>()) {}
  // The raw pointer is read before the move empties p. This relies on ui being declared before
  // scope, since members are initialised in order of declaration.
  explicit Scripted(std::unique_ptr<platform::ScriptedUserInteraction> p)
      : ui(p.get()), scope(std::move(p)) {}
};

}  // namespace

TEST(DeloneSeries, InitRefusesMismatchedArrays) {
  auto f = deltest::SquareField(10, 5);
  // Three names with two values, then a current index one past the end, then a negative one. Each
  // is refused as a whole, which the empty names and node values below confirm.
  EXPECT_FALSE(f->InitValuesArray({"a", "b", "c"}, {0, 0}, 0));
  EXPECT_FALSE(f->InitValuesArray({"a", "b"}, {0, 0}, 2));
  EXPECT_FALSE(f->InitValuesArray({"a", "b"}, {0, 0}, -1));
  EXPECT_TRUE(f->ValuesNames.empty());
  EXPECT_TRUE(f->NodesList[0]->Values.empty());
  EXPECT_TRUE(f->InitValuesArray({"a", "b"}, {1, 2}, 1));
  for (const TNode* n : f->NodesList) {
    EXPECT_EQ(n->Values, (std::vector<double>{1, 2}));
    // Index 1 is the current series, so Val shows its starting value 2 rather than the first
    // series' 1.
    EXPECT_EQ(n->Val, 2);
    EXPECT_EQ(n->ColorVal, kUncolouredNode);
  }
}

TEST(DeloneSeries, AddingANewNameGrowsEveryNode) {
  auto f = StandardField();
  Scripted s;
  // The result is the new series' index, which equals the old count of 23. Every node gets the
  // starting value at that index.
  EXPECT_EQ(f->AddToNamesArray("Риск", 7.5), 23);
  for (const TNode* n : f->NodesList) {
    ASSERT_EQ(n->Values.size(), 24u);
    EXPECT_EQ(n->Values[23], 7.5);
  }
  EXPECT_EQ(f->CurValueIndex, 0);
  EXPECT_TRUE(s.ui->Shown().empty()) << "the field asks nothing itself";
}

// What a name meets: free, refused for the separator of the names' text form (with the name
// proposed instead), or taken (with the question and another name proposed); a taken name gives
// the series there to be written over, a refused one nothing.
TEST(DeloneSeries, ANewNameIsCheckedBeforeTheFieldTakesIt) {
  using TKind = TDelone::TSeriesNameCheck::TKind;
  const struct {
    const char* name;
    TKind kind;
    const char* text;
    const char* proposal;
    int added;
  } cases[] = {
      {"Риск", TKind::Free, "", "", 23},
      {"S5", TKind::Taken, "Ряд с таким названием (S5) уже есть! Записать новые данные поверх старых?",
       "S5_2", 5},
      {"L day;night", TKind::Refused, "Название ряда не может содержать символ \";\"!", "L day,night", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh field for each case, since a free name adds a series and would change the counts of
    // the next case.
    auto f = StandardField();
    const TDelone::TSeriesNameCheck check = f->CheckSeriesName(c.name);
    EXPECT_EQ(check.Kind, c.kind);
    EXPECT_EQ(check.Text, c.text);
    if (c.kind != TKind::Free) {
      // The proposal is the name with what was wrong put right: _2 added to a taken one, a comma
      // in place of the semicolon.
      EXPECT_EQ(check.Proposal, c.proposal);
      EXPECT_EQ(check.Caption, "Ввод названия");
      EXPECT_EQ(check.Prompt, "Введите новое название для ряда");
    }
    // Node 3 of series 5 holds 503. Adding the taken name S5 with a starting value of 0 returns
    // index 5 but must leave that 503 alone, so writing over the data is left to the caller.
    const double before = f->NodesList[3]->Values[5];
    EXPECT_EQ(f->AddToNamesArray(c.name, 0), c.added);
    EXPECT_EQ(f->ValuesNames.size(), c.kind == TKind::Free ? 24u : 23u);
    EXPECT_EQ(f->NodesList[3]->Values[5], before);
  }
}

TEST(DeloneSeries, DeletingSeriesOnlyBeyondTheStandardOnes) {
  auto f = StandardField();
  Scripted s;
  EXPECT_EQ(f->SeriesDeletionRefusal("S3"), "Стандартные ряды удалить нельзя!");
  EXPECT_EQ(f->SeriesDeletionRefusal("nothing"), "Не выбран ряд для удаления!");
  EXPECT_FALSE(f->DeleteFromNamesArray("S3"));
  EXPECT_FALSE(f->DeleteFromNamesArray("nothing"));
  EXPECT_EQ(f->ValuesNames.size(), 23u);
  // The new series get indices 23 and 24. Removing 23 then has a series behind it that must move
  // down.
  f->AddToNamesArray("extra", 1);
  f->AddToNamesArray("last", 2);
  f->ChangeValueIndex(24);
  // An empty refusal means that the series may be deleted.
  EXPECT_EQ(f->SeriesDeletionRefusal("extra"), "");
  EXPECT_EQ(TDelone::SeriesDeletionQuestion("extra"), "Вы действительно хотите удалить ряд extra?");
  EXPECT_TRUE(f->DeleteFromNamesArray("extra"));
  EXPECT_EQ(f->ValuesNames.size(), 24u);
  EXPECT_EQ(f->ValuesNames.back(), "last");
  // The current series stood behind the deleted one: the field now shows series 0, in range.
  EXPECT_EQ(f->CurValueIndex, 0);
  for (const TNode* n : f->NodesList) {
    EXPECT_EQ(n->Values.size(), 24u);
    // The 2 belongs to "last" and has moved from index 24 to 23 in step with its name.
    EXPECT_EQ(n->Values[23], 2);
    EXPECT_EQ(n->ValueIndex, 0);
  }
  EXPECT_EQ(f->MinVal, 1) << "series 0's range; its node of 0 has no level";
  EXPECT_TRUE(s.ui->Shown().empty()) << "the field asks nothing itself";
}

TEST(DeloneSeries, ChangingTheSeriesFollowsItsRange) {
  auto f = StandardField();
  f->ChangeValueIndex(3);
  const int last = f->NodesList.Count() - 1;
  // Series 3 runs from 300 at node 0 to 300 + last. While manual limits are off, ManualMin and
  // ManualMax follow the same range.
  EXPECT_EQ(f->MinVal, 300);
  EXPECT_EQ(f->MaxVal, 300 + last);
  EXPECT_EQ(f->ManualMin, 300);
  EXPECT_EQ(f->ManualMax, 300 + last);
  // With 23 series the last valid index is 22. An index outside the range leaves the current
  // series and its limits unchanged.
  for (int bad : {-1, 23}) {
    f->ChangeValueIndex(bad);
    EXPECT_EQ(f->CurValueIndex, 3);
    EXPECT_EQ(f->MinVal, 300);
  }
  // With manual limits on, a change of series still updates MinVal and MaxVal but leaves the
  // manual pair as set.
  f->isManualLimits = true;
  f->ManualMin = 1;
  f->ManualMax = 2;
  f->ChangeValueIndex(0);
  EXPECT_EQ(f->MinVal, 1) << "the node of 0 has no level";
  EXPECT_EQ(f->MaxVal, last);
  EXPECT_EQ(f->ManualMin, 1);
}

TEST(DeloneSeries, NamesTextForm) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  };
  // A name counts only once its separator is read: "a;b" gives just a, while "a;;b;" keeps the
  // empty name in the middle. Text with no separator at all leaves the old names in place.
  const std::vector<Case> cases = {
      {"a;;b;", {"a", "", "b"}},  {"a;b", {"a"}}, {"", {"old"}}, {"no separator", {"old"}},
      {"Lдн;Lн;", {"Lдн", "Lн"}},
  };
  for (const Case& c : cases) {
    TDelone f;
    f.ValuesNames = {"old"};
    f.StrToValuesNames(c.text);
    EXPECT_EQ(f.ValuesNames, c.names) << c.text;
  }
  TDelone f;
  f.ValuesNames = {"a", "b"};
  EXPECT_EQ(f.ValuesNamesToStr(), "a;b;");
  f.ValuesNames.clear();
  EXPECT_EQ(f.ValuesNamesToStr(), "");
}

TEST(DeloneSeries, LevelPointAlongAnEdge) {
  TDelone f;
  TNode a(MakeXYZ(0, 0, 0), 0), b(MakeXYZ(10, 0, 0), 0);
  a.Coord3D = MakeXYZ(100, 0, 5);
  b.Coord3D = MakeXYZ(110, 0, 5);
  struct Case {
    double va, vb, level;
    bool draped;
    TXYZ expected;
  };
  // The level sets the share of the way from the first node to the second: 5 between 0 and 10 is
  // half, giving x = 5, or 105 when the draped coordinates are used. Equal values have no such
  // share, so the second node is the answer.
  const std::vector<Case> cases = {
      {0, 10, 5, false, MakeXYZ(5, 0, 0)},
      {0, 10, 12.5, false, MakeXYZ(12.5, 0, 0)},  // beyond the edge, on its extension
      {7, 7, 7, false, MakeXYZ(10, 0, 0)},        // equal values: the second node
      {0, 10, 5, true, MakeXYZ(105, 0, 5)},
  };
  for (const Case& c : cases) {
    a.Val = c.va;
    b.Val = c.vb;
    f.is3D = c.draped;
    const TXYZ p = f.FindLinValPnt(&a, &b, c.level);
    EXPECT_NEAR(p.x, c.expected.x, 1e-12);
    EXPECT_NEAR(p.y, c.expected.y, 1e-12);
    EXPECT_NEAR(p.z, c.expected.z, 1e-12);
  }
  // Logarithmic fall: 60 at 1 m from the louder node, 40 at the other, 100 m away.
  a.Coord = MakeXYZ(0, 0, 0);
  b.Coord = MakeXYZ(100, 0, 0);
  a.Val = 60;
  b.Val = 40;
  // The fall of 20 over 1 m to 100 m is 10 for each tenfold distance, so level 50 lies 10 m from
  // the louder node. With the nodes swapped, distance is still measured from the louder one.
  EXPECT_NEAR(f.FindLogValPnt(&a, &b, 50).x, 10, 1e-9);
  EXPECT_NEAR(f.FindLogValPnt(&b, &a, 40).x, 100, 1e-9);
}

TEST(DeloneSeries, OpenClockwiseOutlineIsClosedAndTurned) {
  TDelone f;
  const TAXYZ clockwise = {MakeXYZ(0, 0, 0), MakeXYZ(0, 10, 0), MakeXYZ(10, 10, 0), MakeXYZ(10, 0, 0)};
  // The plane's normal is given with length 2. The field must store it with length 1, as the check
  // on Normal.z shows.
  ASSERT_TRUE(f.SetLimits(clockwise, 5, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 2), 0));
  EXPECT_EQ(f.Border3D.front(), f.Border3D.back());
  EXPECT_NEAR(f.Normal.z, 1, 1e-12);
  ASSERT_GE(f.Border2D.size(), 4u);
  // Sums twice the signed area, which is positive for a counter-clockwise outline. The points in
  // their given order would yield -200.
  double twice = 0;
  for (size_t k = 0; k + 1 < f.Border2D.size(); ++k)
    twice += f.Border2D[k].x * f.Border2D[k + 1].y - f.Border2D[k + 1].x * f.Border2D[k].y;
  EXPECT_GT(twice, 0);
  EXPECT_EQ(f.BoundBox2D[0], MakeXYZ(0, 0, 0));
  EXPECT_EQ(f.BoundBox2D[1], MakeXYZ(10, 10, 0));
}

TEST(DeloneSeries, FieldInAVerticalPlaneMapsItsOutlineIntoThePlane) {
  TDelone f;
  // A facade: the plane x = 5 with normal along x.
  const TAXYZ wall = {MakeXYZ(5, 0, 0), MakeXYZ(5, 20, 0), MakeXYZ(5, 20, 9), MakeXYZ(5, 0, 9)};
  ASSERT_TRUE(f.SetLimits(wall, 3, MakeXYZ(5, 0, 0), MakeXYZ(1, 0, 0), 0));
  ASSERT_TRUE(f.StructureBuilt);
  // In the plane's own coordinates the wall is flat, so z must vanish although the wall's real
  // height runs from 0 to 9.
  for (const TXYZ& p : f.Border2D) EXPECT_NEAR(p.z, 0, 1e-9);
  // Fills Coord3D from the plane coordinates, so it has to run before the nodes' world positions
  // are read.
  f.PrepareNodesToWorld();
  for (const TNode* n : f.NodesList) EXPECT_NEAR(n->Coord3D.x, 5, 1e-9);
  EXPECT_TRUE(deltest::FieldInvariants(f));
}

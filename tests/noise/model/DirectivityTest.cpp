/*
 * Pins down how sound directivity diagrams, lists of angle and correction pairs, are built, kept
 * in order and read. Entries go in through AddDirection or straight into Directions, and a lookup
 * interpolates linearly between the two neighbouring angles, sorting the list first if Sorted is
 * false. A lookup towards a receiver first works out the angle from the main direction and hands
 * it back beside the value. Most tests use the form with one value per octave band; the last
 * repeats the main rules for the form with a single number.
 */
#include "noise/model/Directivity.h"

#include <gtest/gtest.h>

namespace {

// Entries are added one by one in the order given, so the second call already leaves the diagram
// sorted, while a one-entry diagram stays unsorted.
TOktavDirectivity Diagram(std::initializer_list<std::pair<double, double>> entries) {
  TOktavDirectivity diagram;
  for (const auto& [angle, value] : entries) diagram.AddDirection(angle, value);
  return diagram;
}

// One number in every band lets a case compare a whole TOktavArray with a single expected value.
TOktavArray All(double value) {
  TOktavArray bands;
  bands.fill(value);
  return bands;
}

}  // namespace

// At 22.5, halfway from 5 at angle 0 to 3 at angle 45, the value is 4. Outside the entered angles
// nothing is extrapolated and the result is 0, and a single entry gives 0 even at its own angle.
TEST(OktavDirectivity, ValueByAngle) {
  struct Case {
    const char* what;
    TOktavDirectivity diagram;
    double angle;
    double expected;
  };
  const Case cases[] = {
      {"grille between 0 and 45", Diagram({{0, 5}, {45, 3}, {90, 0}, {135, -5}, {180, -10}}), 22.5, 4},
      {"grille between 135 and 180", Diagram({{0, 5}, {45, 3}, {90, 0}, {135, -5}, {180, -10}}), 157.5, -7.5},
      {"grille at an entry", Diagram({{0, 5}, {45, 3}, {90, 0}, {135, -5}, {180, -10}}), 135, -5},
      {"grille at its first entry", Diagram({{0, 5}, {45, 3}, {90, 0}, {135, -5}, {180, -10}}), 0, 5},
      {"grille at its last entry", Diagram({{0, 5}, {45, 3}, {90, 0}, {135, -5}, {180, -10}}), 180, -10},
      {"opening on its steep piece", Diagram({{0, 0}, {75, 0}, {80, -5}, {180, -5}}), 77.5, -2.5},
      {"single entry", Diagram({{0, 5}}), 0, 0},
      {"single entry elsewhere", Diagram({{0, 5}}), 90, 0},
      {"below the range", Diagram({{30, 2}, {150, -4}}), 10, 0},
      {"above the range", Diagram({{30, 2}, {150, -4}}), 170, 0},
      {"added out of order", Diagram({{180, -10}, {0, 5}, {90, 0}}), 45, 2.5},
  };
  // Copied, not referenced, because a lookup may sort the diagram and the table is const.
  for (Case c : cases) {
    EXPECT_EQ(c.diagram.GetValByAngle(c.angle), All(c.expected)) << c.what;
  }
}

// Halfway to an entry of zeros each band must halve by itself: 2 becomes 1 and 16 becomes 8. Equal
// bands would not reveal a mix-up between them.
TEST(OktavDirectivity, BandsInterpolateSeparately) {
  TOktavDirectivity diagram;
  diagram.AddDirection(0, TOktavArray{0, 2, 4, 6, 8, 10, 12, 14, 16});
  diagram.AddDirection(90, TOktavArray{});
  EXPECT_EQ(diagram.GetValByAngle(45), (TOktavArray{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(OktavDirectivity, AddDirectionReplacesOrAppends) {
  TOktavDirectivity diagram = Diagram({{0, 5}, {45, 3}, {90, 0}, {135, -5}, {180, -10}});
  ASSERT_TRUE(diagram.Sorted);
  // The result is the index of the entry written. Angle 45 sits at index 1, so its value is
  // replaced, the size stays 5, and the lookup at 22.5 moves to (5 + 7) / 2 = 6.
  EXPECT_EQ(diagram.AddDirection(45, 7.0), 1);
  ASSERT_EQ(diagram.Directions.size(), 5u);
  EXPECT_EQ(diagram.Directions[1].Val, All(7));
  EXPECT_EQ(diagram.GetValByAngle(22.5), All(6));

  // The returned 5 is the position before sorting; afterwards the entry for 60 stands at index 2,
  // so the result must not be used as a lasting index.
  EXPECT_EQ(diagram.AddDirection(60, 1.0), 5) << "appended at the end, then sorted";
  ASSERT_EQ(diagram.Directions.size(), 6u);
  EXPECT_EQ(diagram.Directions[2].Angle, 60);

  TOktavDirectivity one;
  one.AddDirection(10, 1.0);
  EXPECT_FALSE(one.Sorted);
  one.AddDirection(10, 2.0);
  EXPECT_EQ(one.Directions.size(), 2u) << "with one entry the same angle is appended again";
  EXPECT_TRUE(one.Sorted);
}

TEST(OktavDirectivity, SortIsAnExchangeSort) {
  TOktavDirectivity diagram;
  // The two entries at angle 0 are told apart by their values 2 and 4, which this input leaves in
  // their first order.
  diagram.Directions = {{90, All(1)}, {0, All(2)}, {45, All(3)}, {0, All(4)}};
  diagram.Sort();
  EXPECT_TRUE(diagram.Sorted);
  std::vector<double> angles;
  std::vector<double> values;
  for (const auto& entry : diagram.Directions) {
    angles.push_back(entry.Angle);
    values.push_back(entry.Val[0]);
  }
  EXPECT_EQ(angles, (std::vector<double>{0, 0, 45, 90}));
  EXPECT_EQ(values, (std::vector<double>{2, 4, 3, 1}));

  // Sorted drops back to false for a single entry even if it was true, so it also tells that there
  // are at least two entries.
  TOktavDirectivity single;
  single.Directions = {{5, All(1)}};
  single.Sorted = true;
  single.Sort();
  EXPECT_FALSE(single.Sorted);
}

TEST(OktavDirectivity, UnsortedDiagramIsSortedWhenAsked) {
  TOktavDirectivity diagram;
  // Writing Directions directly leaves Sorted false. The expected 0 is the middle of 10 and -10
  // but also what an unmatched angle gives, so the flag and the first angle are checked too.
  diagram.Directions = {{180, All(-10)}, {0, All(10)}};
  EXPECT_EQ(diagram.GetValByAngle(90), All(0));
  EXPECT_TRUE(diagram.Sorted);
  EXPECT_EQ(diagram.Directions.front().Angle, 0);
}

TEST(OktavDirectivity, StepDiagram) {
  struct Case {
    double step;
    std::vector<double> angles;
  };
  // Angles run from 0 while they do not exceed 180: a step of 50 stops at 150, and a step of 200
  // leaves just 0.
  const Case cases[] = {
      {50, {0, 50, 100, 150}},
      {45, {0, 45, 90, 135, 180}},
      {180, {0, 180}},
      {200, {0}},
  };
  for (const Case& c : cases) {
    TOktavDirectivity diagram = Diagram({{10, 1}, {20, 2}});
    diagram.AddStepDiagram(c.step);
    std::vector<double> angles;
    for (const auto& entry : diagram.Directions) {
      angles.push_back(entry.Angle);
      EXPECT_EQ(entry.Val, All(0));
    }
    EXPECT_EQ(angles, c.angles) << c.step;
  }
  // A zero or negative step is refused before the old entries are cleared.
  TOktavDirectivity kept = Diagram({{10, 1}, {20, 2}});
  kept.AddStepDiagram(0);
  kept.AddStepDiagram(-5);
  EXPECT_EQ(kept.Directions.size(), 2u);

  // A step of 1e-9 would need about 1.8e11 entries, and 1e-300 a count beyond any integer type.
  TOktavDirectivity tiny = Diagram({{10, 1}, {20, 2}});
  tiny.AddStepDiagram(1e-9);
  EXPECT_TRUE(tiny.Directions.empty());
  tiny.AddStepDiagram(1e-300);
  EXPECT_TRUE(tiny.Directions.empty()) << "a list too long to make leaves the diagram cleared";
}

TEST(OktavDirectivity, ClearDeleteAndCopies) {
  TSourceList sources("исходные данные");
  TOktavDirectivity diagram = Diagram({{0, 5}, {45, 3}, {90, 0}});
  diagram.Name = "Решетка вентсети";
  diagram.Source.SourceObj = sources.AddSource("Справочник", 4);

  // Indexes -1 and 3, just outside three entries, are ignored.
  diagram.DeleteDirection(-1);
  diagram.DeleteDirection(3);
  EXPECT_EQ(diagram.Directions.size(), 3u);
  diagram.DeleteDirection(1);
  ASSERT_EQ(diagram.Directions.size(), 2u);
  EXPECT_EQ(diagram.Directions[1].Angle, 90);

  TOktavDirectivity copy;
  copy.Assign(diagram);
  EXPECT_EQ(copy.Name, "Решетка вентсети");
  EXPECT_EQ(copy.Source.SourceObj, diagram.Source.SourceObj);
  EXPECT_EQ(copy.Directions.size(), 2u);

  // Clear empties the list and resets Sorted but keeps the name and the source; the copy has
  // entries of its own and keeps both.
  diagram.Clear();
  EXPECT_TRUE(diagram.Directions.empty());
  EXPECT_FALSE(diagram.Sorted);
  EXPECT_EQ(diagram.Name, "Решетка вентсети");
  EXPECT_NE(diagram.Source.SourceObj, nullptr);
  EXPECT_EQ(copy.Directions.size(), 2u);
}

TEST(OktavDirectivity, FilledFromASingleValueDiagram) {
  TDirectivity single;
  single.Name = "Окно";
  single.AddDirection(0, 0);
  single.AddDirection(80, -5);
  TOktavDirectivity octave = Diagram({{10, 1}, {20, 2}, {30, 3}});
  // The three old entries give way to the two of the single-value diagram, and each number is
  // spread over every band.
  octave.AssignSimpleDirectivity(single);
  EXPECT_EQ(octave.Name, "Окно");
  EXPECT_TRUE(octave.Sorted);
  ASSERT_EQ(octave.Directions.size(), 2u);
  EXPECT_EQ(octave.Directions[1].Val, All(-5));
}

TEST(OktavDirectivity, ValueTowardsAReceiver) {
  TOktavDirectivity grille = Diagram({{0, 5}, {45, 3}, {90, 0}, {135, -5}, {180, -10}});
  const TXYZ source = MakeXYZ(10, 10, 2);
  struct Case {
    const char* what;
    TXYZ direction;
    TXYZ receiver;
    double angle;
    double expected;
  };
  // The angle lies between the main direction and the line from source to receiver. For the
  // diagonal case that line is (10, 10, 0), at 45 degrees to (1, 0, 0). Without a main direction
  // both the angle and the value are 0, not the 5 entered for angle 0.
  const Case cases[] = {
      {"straight ahead", MakeXYZ(1, 0, 0), MakeXYZ(50, 10, 2), 0, 5},
      {"to the side", MakeXYZ(0, 3, 0), MakeXYZ(30, 10, 2), 90, 0},
      {"behind", MakeXYZ(1, 0, 0), MakeXYZ(-5, 10, 2), 180, -10},
      {"diagonal", MakeXYZ(1, 0, 0), MakeXYZ(20, 20, 2), 45, 3},
      {"no main direction", MakeXYZ(0, 0, 0), MakeXYZ(-5, 10, 2), 0, 0},
  };
  for (const Case& c : cases) {
    // Starts at an impossible angle, so a call that left it unset would fail.
    double angle = -99;
    const TOktavArray value = grille.GetValByDirection(c.direction, source, c.receiver, angle);
    EXPECT_NEAR(angle, c.angle, 1e-9) << c.what;
    for (double band : value) EXPECT_NEAR(band, c.expected, 1e-9) << c.what;
  }
}

TEST(Directivity, SingleValueForm) {
  TDirectivity diagram;
  diagram.AddDirection(0, 5);
  EXPECT_EQ(diagram.GetValByAngle(0), 0) << "one entry is no diagram";
  diagram.AddDirection(45, 3);
  diagram.AddDirection(90, 0);
  diagram.AddDirection(135, -5);
  diagram.AddDirection(180, -10);
  EXPECT_EQ(diagram.GetValByAngle(22.5), 4);
  EXPECT_EQ(diagram.GetValByAngle(157.5), -7.5);
  EXPECT_EQ(diagram.GetValByAngle(181), 0);
  double angle = 0;
  // The main direction points up and the receiver is straight below, hence 180 degrees and -10.
  EXPECT_NEAR(diagram.GetValByDirection(MakeXYZ(0, 0, 1), MakeXYZ(0, 0, 0), MakeXYZ(0, 0, -4), angle), -10,
              1e-9);
  EXPECT_NEAR(angle, 180, 1e-9);

  // The step diagram replaces the five entries with 0, 90 and 180.
  diagram.AddStepDiagram(90);
  ASSERT_EQ(diagram.Directions.size(), 3u);
  EXPECT_EQ(diagram.Directions[2].Angle, 180);
  diagram.DeleteDirection(0);
  EXPECT_EQ(diagram.Directions.size(), 2u);
  TDirectivity copy;
  copy.Assign(diagram);
  diagram.Clear();
  EXPECT_EQ(copy.Directions.size(), 2u);
  EXPECT_TRUE(diagram.Directions.empty());
}

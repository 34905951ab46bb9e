// The series operations of a calculated field and the dialog "Вычисляемые ряды".
#include "views/dialogs/CalculatedFields.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "core/DeloneTestSupport.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"

using platform::Answer;

namespace {

// The 23 standard series, then "calc"; node i holds day (series 0) a[i], night (series 11) b[i].
std::unique_ptr<TDelone> Field(const std::vector<double>& day, const std::vector<double>& night) {
  auto f = deltest::SquareField(10, 5);
  std::vector<std::string> names;
  for (int i = 0; i < kStandardSeriesCount; ++i) names.push_back("S" + std::to_string(i));
  // The expected index below pins where "calc" lands: right behind the standard series. The tests
  // therefore name it by kStandardSeriesCount.
  EXPECT_TRUE(f->InitValuesArray(names, std::vector<double>(names.size(), 0), 0));
  EXPECT_EQ(f->AddToNamesArray("calc", 5), kStandardSeriesCount);
  for (int i = 0; i < f->NodesList.Count(); ++i) {
    // The lists wrap round, so one value fills the whole field and two values alternate: day {6,
    // 8} gives 6 at even nodes and 8 at odd ones. Neither list may be empty, since its size is the
    // divisor of the remainder.
    f->NodesList[i]->Values[0] = day[static_cast<std::size_t>(i) % day.size()];
    f->NodesList[i]->Values[11] = night[static_cast<std::size_t>(i) % night.size()];
  }
  f->Name = "Поле";
  return f;
}

// Reads a series back by its name, in node order. An unknown name gives an empty vector, over
// which a loop of expectations checks nothing, so a test that must know the series exists has to
// check the size too.
std::vector<double> Series(const TDelone& f, const std::string& name) {
  std::vector<double> values;
  const int index = f.ValueNameIndex(name);
  if (index < 0) return values;
  for (const TNode* n : f.NodesList) values.push_back(n->Values[static_cast<std::size_t>(index)]);
  return values;
}

class SeriesOperationTest : public ::testing::Test {
 protected:
  SeriesOperationTest() {
    auto owned = std::make_unique<platform::ScriptedUserInteraction>();
    // The plain pointer has to be taken before the move below, which leaves "owned" empty.
    ui = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
    world.Saved = true;
  }
  // The defaults are the two series that Field fills, day and night. Delete and copy tests pass
  // the index of "calc" instead.
  TSeriesOperation Op(int operation, int s1 = 0, int s2 = 11) {
    TSeriesOperation op;
    op.Operation = operation;
    op.Series1 = s1;
    op.Series2 = s2;
    return op;
  }
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  // Declared after the scope, so the world is destroyed first, while the scripted interaction is
  // still installed.
  TWorld world;
};

TEST_F(SeriesOperationTest, EachOperationWritesItsValueAtEveryNode) {
  // Expected values follow from the multipliers: 60 - 50 = 10, (60 + 50) * 2 = 220, 2 * 3 * 4 =
  // 24, and 5 equals (3 - 0.5) / 0.5. Operation 5 adds levels by energy, so 60 and 60 give 60 + 10
  // lg 2 = 63.0103. Operation 6 gives 2 * 60 = 120 although MR is 5. The last row takes a decimal
  // comma: 0.5 * 60 - 10 = 20.
  const struct {
    int operation;
    const char* m1;
    const char* m2;
    const char* mr;
    double a, b, expected;
  } cases[] = {
      {0, "1", "1", "1", 60, 50, 10},     {1, "1", "1", "2", 60, 50, 220},   {2, "2", "1", "1", 3, 4, 24},
      {3, "1", "1", "1", 60, 4, 15},      {4, "1", "1", "1", 3, 0.5, 5},     {5, "1", "1", "1", 60, 60, 63.0103},
      {5, "1", "1", "1", 60, 0, 60},      {6, "2", "1", "5", 60, 0, 120},    {0, "0,5", "1", "1", 60, 10, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    // A fresh field for each case has no "new" yet, so no question about writing over it comes up
    // and the check for an empty Shown() after the loop can hold.
    auto f = Field({c.a}, {c.b});
    TSeriesOperation op = Op(c.operation);
    op.M1 = c.m1;
    op.M2 = c.m2;
    op.MR = c.mr;
    // The case before has cleared the flag, so without this reset the check below would pass on
    // its leftover.
    world.Saved = true;
    RunSeriesOperation(*f, op, &world);
    const auto values = Series(*f, "new");
    ASSERT_EQ(values.size(), static_cast<std::size_t>(f->NodesList.Count()));
    // The tolerance also covers 60 dB added to 0 dB, where the full energy sum is about 60.000004.
    for (double v : values) EXPECT_NEAR(v, c.expected, 5e-5);
    EXPECT_TRUE(f->NeedResave);
    EXPECT_FALSE(world.Saved);
  }
  EXPECT_TRUE(ui->Shown().empty());
}

TEST_F(SeriesOperationTest, CopyIntoSeriesTwoIgnoresTheResultMultiplier) {
  auto f = Field({30}, {1});
  TSeriesOperation op = Op(kOperationCopyToSeries2, 0, kStandardSeriesCount);
  op.M1 = "2";
  op.MR = "10";
  RunSeriesOperation(*f, op, &world);
  // 30 * 2 = 60; with MR applied it would be 600. The result goes into "calc" itself, so no series
  // "new" appears.
  for (double v : Series(*f, "calc")) EXPECT_DOUBLE_EQ(v, 60);
  EXPECT_EQ(f->ValueNameIndex("new"), -1);
}

TEST_F(SeriesOperationTest, AMissingSeriesOrOperationLeavesTheNewSeriesAtZero) {
  // In turn: no first series, no operation, no second series for a subtraction, and none for a
  // division. The last must not be taken for a division by zero at the nodes.
  for (TSeriesOperation op : {Op(0, -1, 11), Op(-1), Op(0, 0, -1), Op(3, 0, -1)}) {
    auto f = Field({60}, {50});
    RunSeriesOperation(*f, op, &world);
    const auto values = Series(*f, "new");
    ASSERT_FALSE(values.empty());
    for (double v : values) EXPECT_EQ(v, 0);
  }
}

TEST_F(SeriesOperationTest, ADivisionByZeroLeavesZeroThereAndIsToldWithTheCount) {
  // Even nodes divide 6 by 0, odd nodes 8 by 2.
  auto f = Field({6, 8}, {0, 2});
  RunSeriesOperation(*f, Op(3), &world);
  const auto values = Series(*f, "new");
  // The zeros are counted rather than written as a number, so the expected message does not depend
  // on how many nodes the field has.
  int zeros = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i % 2 == 0) {
      EXPECT_EQ(values[i], 0);
      ++zeros;
    } else {
      EXPECT_DOUBLE_EQ(values[i], 4);
    }
  }
  // The whole list is compared, so one message for the field is right and one per node would fail.
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"Деление на ноль в узлах поля: " + std::to_string(zeros) +
                                                      ". В этих узлах записано значение 0."}));
  for (double v : values) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(SeriesOperationTest, AMultiplierThatIsNoNumberWritesNothing) {
  auto f = Field({60}, {50});
  TSeriesOperation op = Op(0);
  op.M2 = "x";
  RunSeriesOperation(*f, op, &world);
  // The refusal must come before the series is created: no "new", and neither the field nor the
  // world marked as changed.
  EXPECT_EQ(f->ValueNameIndex("new"), -1);
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_FALSE(f->NeedResave);
  EXPECT_TRUE(world.Saved);
}

TEST_F(SeriesOperationTest, OnlyCalculatedSeriesAreDeletedAfterTheQuestion) {
  auto f = Field({60}, {50});
  // Delete takes its series from Series1. A standard one is refused with a message, so no answer
  // is queued for this call.
  RunSeriesOperation(*f, Op(kOperationDelete, 0), &world);
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"Стандартные ряды удалить нельзя!"}));
  EXPECT_FALSE(f->NeedResave);
  // An answer has to be queued before the call that asks. After No the series stays and the world
  // still counts as saved.
  ui->QueueAnswer(Answer::No);
  RunSeriesOperation(*f, Op(kOperationDelete, kStandardSeriesCount), &world);
  EXPECT_EQ(f->ValueNameIndex("calc"), kStandardSeriesCount);
  EXPECT_TRUE(world.Saved);
  ui->QueueAnswer(Answer::Yes);
  RunSeriesOperation(*f, Op(kOperationDelete, kStandardSeriesCount), &world);
  EXPECT_EQ(f->ValueNameIndex("calc"), -1);
  EXPECT_EQ(ui->Shown().back().text, "Вы действительно хотите удалить ряд calc?");
  EXPECT_TRUE(f->NeedResave);
  EXPECT_FALSE(world.Saved);
}

TEST_F(SeriesOperationTest, TheDialogRunsWhatIsChosenAndClosesWithOk) {
  auto f = Field({60}, {50});
  TCalculatedFieldsForm form;
  EXPECT_EQ(form.windowTitle(), "Вычисляемые ряды");
  form.SetDelone(f.get(), &world);
  EXPECT_EQ(form.F1Box->count(), kStandardSeriesCount + 1);
  EXPECT_EQ(form.F1Box->currentIndex(), -1);
  EXPECT_EQ(form.OperBox->currentIndex(), -1);
  EXPECT_EQ(form.NewFieldNameEdit->text(), "new");
  int result = -1;
  // exec() blocks in its own event loop, so the choices and the click are scheduled first and run
  // once that loop turns. Capturing by reference is fine because exec() returns before the locals
  // go.
  QTimer::singleShot(0, &form, [&] {
    form.F1Box->setCurrentIndex(0);
    form.F2Box->setCurrentIndex(11);
    form.OperBox->setCurrentIndex(0);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  });
  result = form.exec();
  EXPECT_EQ(result, QDialog::Accepted);
  // Operation 0 on day and night: 60 - 50 = 10.
  for (double v : Series(*f, "new")) EXPECT_DOUBLE_EQ(v, 10);
  // A second run asks before "new" is written over; Escape cancels the dialog.
  form.SetDelone(f.get(), &world);
  // QDialog turns Escape into a rejection, so the operation does not run and the scripted user
  // needs no answer for "new".
  QTimer::singleShot(0, &form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
  EXPECT_EQ(form.exec(), QDialog::Rejected);
  EXPECT_EQ(form.OperBox->currentIndex(), 0) << "the operation keeps its last state";
}

}  // namespace

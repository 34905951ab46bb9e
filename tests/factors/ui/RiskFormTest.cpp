// The window "Риск" as a person uses it: ticking models and fields, editing a parameter, applying.
#include "factors/ui/RiskFormUnit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "core/DeloneTestSupport.h"
#include "factors/RiskLib.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"

namespace {

// Adds a field whose nodes share the same values: day in series 0, night in series 11 and 0
// elsewhere. The world's list owns the field, and the returned pointer is good until that list
// drops it.
TDelone* AddNoiseField(TWorld& world, const std::string& name, double day, double night) {
  auto f = deltest::SquareField(10, 5);
  std::vector<std::string> names;
  // The field starts with exactly kStandardSeriesCount series, so the first one a model appends
  // gets that index.
  for (int i = 0; i < kStandardSeriesCount; ++i) names.push_back("S" + std::to_string(i));
  EXPECT_TRUE(f->InitValuesArray(names, std::vector<double>(names.size(), 0), 0));
  for (TNode* n : f->NodesList) {
    n->Values[0] = day;
    n->Values[11] = night;
  }
  f->Name = name;
  world.DeloneList.push_back(std::move(f));
  // The pointer is read from the list because f is empty after the move.
  return world.DeloneList.back().get();
}

// Clicks a row's check box as the user would, so ticking a row that is already ticked clears it.
// The row must be in view, as its rectangle is in viewport coordinates.
void Tick(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  const QRect rect = list->visualItemRect(item);
  // The check box sits at the left of the row.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
}

// Holds an empty world, a scripted user who records messages, and the form. The form reaches the
// world through a callback, so fields that a test adds later appear once the form is shown. The
// form is declared last and is destroyed before the world and the user it depends on.
class RiskFormTest : public ::testing::Test {
 protected:
  RiskFormTest() {
    auto owned = std::make_unique<platform::ScriptedUserInteraction>();
    ui = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
    form = std::make_unique<TRiskForm>([this] { return &world; });
  }
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  TWorld world;
  std::unique_ptr<TRiskForm> form;
};

TEST_F(RiskFormTest, TwoModelsOnTwoFieldsWriteTheirSeriesFieldByField) {
  TDelone* first = AddNoiseField(world, "Поле 1", 60, 50);
  TDelone* second = AddNoiseField(world, "Поле 2", 70, 60);
  form->show();
  ASSERT_EQ(form->CheckListBox1->count(), 12);
  EXPECT_EQ(form->CheckListBox1->item(0)->text(), "Раздражение на шум");
  ASSERT_EQ(form->CheckListBox2->count(), 2);
  EXPECT_EQ(form->CheckListBox2->item(1)->text(), "Поле 2");
  Tick(form->CheckListBox1, 0);
  Tick(form->CheckListBox1, 11);
  Tick(form->CheckListBox2, 0);
  Tick(form->CheckListBox2, 1);
  // Set to true first, so that the false checked below can come just from applying the models.
  world.Saved = true;
  QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
  for (TDelone* f : {first, second}) {
    // Two ticked models add one series each: "R" at index kStandardSeriesCount and "OR" right
    // after it, in both fields.
    ASSERT_EQ(f->ValuesNames.size(), static_cast<std::size_t>(kStandardSeriesCount + 2));
    EXPECT_EQ(f->ValuesNames[kStandardSeriesCount], "R");
    EXPECT_EQ(f->ValuesNames[kStandardSeriesCount + 1], "OR");
    EXPECT_TRUE(f->NeedResave);
  }
  // The picture is saved just when the environment variable names a folder; a usual run skips it.
  if (const char* dir = std::getenv("HG_GRAB_DIR")) form->grab().save(QString::fromUtf8(dir) + "/risk.png");
  EXPECT_NEAR(first->NodesList[0]->Values[kStandardSeriesCount], 7.727, 5e-4);
  EXPECT_FALSE(world.Saved);
  EXPECT_TRUE(ui->Shown().empty());
}

// A field whose second node has its series cut short: the form tells that the model was not
// applied to every node of it.
TEST_F(RiskFormTest, AModelThatFailsOnANodeIsToldByName) {
  TDelone* field = AddNoiseField(world, "Поле 1", 60, 50);
  // Five values leave indexes 0 to 4, so this node has no series 11, where the night level is
  // stored.
  field->NodesList[1]->Values.resize(5);
  form->show();
  Tick(form->CheckListBox1, 0);
  Tick(form->CheckListBox2, 0);
  QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
  ASSERT_EQ(ui->Messages().size(), 1u);
  // rfind with position 0 succeeds just at the start of the text, so this is a prefix check. One
  // node failed; the total after "из" is left open.
  EXPECT_EQ(ui->Messages()[0].rfind(
                "Модель \"Раздражение на шум\" применена к полю \"Поле 1\" не во всех узлах (1 из ", 0),
            0u)
      << ui->Messages()[0];
}

TEST_F(RiskFormTest, AParameterTheModelRefusesShowsItsMessageAndThePreviousValue) {
  form->show();
  form->CheckListBox1->setCurrentRow(1);
  ASSERT_EQ(form->ValueListEditor1->rowCount(), 1);
  EXPECT_EQ(form->ValueListEditor1->item(0, 0)->text(), "Lday");
  EXPECT_EQ(form->ValueListEditor1->item(0, 1)->text(), "55");
  // Setting the item's text raises the table's change signal, as a finished edit does. 54.9 is
  // under the limit of 55, so the message appears and the old value returns.
  form->ValueListEditor1->item(0, 1)->setText("54.9");
  EXPECT_EQ(ui->Messages().back(), "Значение Lday не может быть меньше 55 дБА! Повторите ввод.");
  EXPECT_EQ(form->ValueListEditor1->item(0, 1)->text(), "55");
  form->ValueListEditor1->item(0, 1)->setText("abc");
  EXPECT_EQ(form->ValueListEditor1->item(0, 1)->text(), "55");
  // The text "abc" gave the second message, so a value that is no number is reported too and not
  // silently reset.
  EXPECT_EQ(ui->Messages().size(), 2u);
  // A decimal comma is accepted, and the cell is rewritten with a point.
  form->ValueListEditor1->item(0, 1)->setText("60,5");
  EXPECT_EQ(form->ValueListEditor1->item(0, 1)->text(), "60.5");
  // The recursive models list their five parameters.
  form->CheckListBox1->setCurrentRow(7);
  EXPECT_EQ(form->ValueListEditor1->rowCount(), 5);
  EXPECT_EQ(form->ValueListEditor1->item(4, 1)->text(), "год");
}

TEST_F(RiskFormTest, TheFieldListIsRebuiltOnShowingAndLosesItsTicksWhileModelTicksStay) {
  AddNoiseField(world, "Поле", 60, 50);
  form->show();
  Tick(form->CheckListBox1, 2);
  Tick(form->CheckListBox2, 0);
  form->hide();
  form->show();
  // Showing the form builds the field list again, so the tick made before hiding is gone, while
  // the model list keeps its own.
  EXPECT_EQ(form->CheckListBox2->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(form->CheckListBox1->item(2)->checkState(), Qt::Checked);
  // A field whose project went is not touched.
  Tick(form->CheckListBox2, 0);
  // This destroys the field while its ticked row is still in the list. Applying must notice that
  // and must not follow the old pointer; no message is expected either.
  world.DeloneList.clear();
  QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
  EXPECT_TRUE(ui->Shown().empty());
}

}  // namespace

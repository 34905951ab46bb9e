// The sheets of stacks, substances, calculation points and the manager of the air-dispersion
// model, edited as a person does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "factors/ONDLib.h"
#include "platform/NumberFormat.h"
#include "views/inspector/AirDispersionSheets.h"
#include "views/inspector/FactorSheetFixture.h"

namespace {

using inspectortest::FakeAction;

// Types into property sheets built over a small air-dispersion model and checks that each value
// lands in the model, is corrected when out of range and brings the dependent rows up to date. The
// fixture makes one manager with a stack, a substance and a calculation point. A test passes one
// of them to a function of airsheets, which fills the engine's rows, and then works through the
// editor. Expected figures are mostly asked of the model itself, so the tests check the link
// between row and model, not the formulas. This list is the row order that both stack sheets must
// give.
const std::vector<std::string> kStackCaptions = {
    "Название", "Диаметр (D), м", "Высота (H), м", "Скорость истечения (w), м/с", "Коэф. стратификации (A)",
    "Разность температур (dT),°C", "Коэф. рельефа (η)", "f", "fe", "vm", "v'm", "V1", "Скорость ветра при Cmax",
    "n", "m", "m'", "d", "K"};

// The manager holds the stack and the point; the three raw pointers only refer into that model and
// are valid as long as it keeps them.
class AirSheetTest : public factorsheets::SheetFixture {
 protected:
  AirSheetTest() {
    // The unique pointer is given away here, and the returned raw pointer is the test's only
    // handle on the stack.
    stack = manager.AddSource(std::make_unique<TPointONDSource>());
    stack->Name = "Труба";
    substance = stack->AddIngredient();
    // The definition at index 2 is the one whose name, code "0316" and limit "0.2" the substance
    // tests expect, so another index would break them.
    substance->Props = manager.IngredientDefs[2];
    // The stack goes in a second time, now with its substance and by raw pointer. The test that
    // expects two contributions from two stacks relies on this not counting the stack twice.
    manager.AddSource(stack);
    point = manager.AddCalcPoint(std::make_unique<TONDCalcPoint>());
    // Setting the position directly calculates nothing, so the point's concentration is still 0
    // when a test begins.
    point->Position = {30, 0, 0};
  }

  TONDManager manager;
  TPointONDSource* stack = nullptr;
  TSourceIngredient* substance = nullptr;
  TONDCalcPoint* point = nullptr;
};

TEST_F(AirSheetTest, AStackShowsItsInputsAndEveryDerivedQuantityRecomputedAfterAnEdit) {
  airsheets::AddPointONDSourceToProxy(engine, stack);
  EXPECT_EQ(Captions(), kStackCaptions);
  EXPECT_EQ(editor.ValueOf("Название"), "Труба");
  EXPECT_EQ(editor.ValueOf("f"), FloatToStr(stack->Source_f()));
  // Derived quantities are results, so their rows accept no typing.
  for (const char* derived : {"f", "fe", "vm", "v'm", "V1", "Скорость ветра при Cmax", "n", "m", "m'", "d", "K"})
    EXPECT_TRUE(ReadOnly(derived)) << derived;

  Edit("Высота (H), м", "20");
  EXPECT_EQ(stack->SourceHeight(), 20);
  const std::string fAt20 = editor.ValueOf("f");
  EXPECT_EQ(fAt20, FloatToStr(stack->Source_f()));
  // The height is raised to the limit, not refused: a refusal would have left the 20 typed before.
  // The row has to show the corrected 2 and not the typed 1.5.
  Edit("Высота (H), м", "1.5");
  EXPECT_EQ(stack->SourceHeight(), 2) << "a stack is at least 2 m high";
  EXPECT_EQ(editor.ValueOf("Высота (H), м"), "2");
  // The row kept the text for a height of 20 in fAt20, so a value that was not recomputed after
  // the second edit would show up here.
  EXPECT_NE(editor.ValueOf("f"), fAt20);
  // These are read from the model after the edit, so a derived row still showing its former value
  // fails by its caption.
  const std::pair<const char*, double> shown[] = {
      {"f", stack->Source_f()},   {"fe", stack->Source_fe()}, {"vm", stack->Source_vm()},
      {"v'm", stack->Source_v1m()}, {"V1", stack->Source_V1()}, {"Скорость ветра при Cmax", stack->Umax()},
      {"n", stack->Source_n()},   {"m", stack->Source_m()},   {"m'", stack->Source_m1()},
      {"d", stack->Source_d()},   {"K", stack->Source_K()}};
  for (const auto& [caption, value] : shown) EXPECT_EQ(editor.ValueOf(caption), FloatToStr(value)) << caption;

  // Unlike the height, a bad diameter is not moved to a limit: the 1 it had before stays, and the
  // row returns to it.
  Edit("Диаметр (D), м", "-1");
  EXPECT_EQ(stack->Diameter(), 1) << "a negative diameter is ignored";
  EXPECT_EQ(editor.ValueOf("Диаметр (D), м"), "1");
}

TEST_F(AirSheetTest, ASubstanceRefusesASettlingFactorBelowOneAndStoresANegativeEmissionAsZero) {
  airsheets::AddSourceIngredientToProxy(engine, substance);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Название", "Код", "ПДК", "Коэф.оседания (F)", "Выброс, г/сек",
                                                  "Cmax", "Xmax"}));
  EXPECT_EQ(editor.ValueOf("Название"), "Гидрохлорид");
  EXPECT_EQ(editor.ValueOf("Код"), "0316");
  EXPECT_EQ(editor.ValueOf("ПДК"), "0.2");
  for (const char* fixed : {"Название", "Код", "ПДК", "Cmax", "Xmax"})
    EXPECT_TRUE(ReadOnly(fixed)) << fixed;
  EXPECT_EQ(editor.ValueOf("Cmax"), FloatToStr(substance->Cmax()));
  // Makes sure the maximum starts above zero; otherwise the "0" expected at the end of the test
  // would prove nothing.
  EXPECT_GT(substance->Cmax(), 0);

  // A factor below 1 never reaches the substance, and the row shows the stored 1 in place of the
  // typed 0.5.
  Edit("Коэф.оседания (F)", "0.5");
  EXPECT_EQ(substance->Fkoef(), 1);
  EXPECT_EQ(editor.ValueOf("Коэф.оседания (F)"), "1");
  Edit("Коэф.оседания (F)", "2");
  EXPECT_EQ(substance->Fkoef(), 2);
  // The maximum depends on the settling factor, so its row is compared again after the factor
  // becomes 2.
  EXPECT_EQ(editor.ValueOf("Cmax"), FloatToStr(substance->Cmax()));
  // A negative emission is stored as 0 and does not bring back the old value. With no emission the
  // maximum concentration is 0 too.
  Edit("Выброс, г/сек", "-1");
  EXPECT_EQ(substance->Stream(), 0);
  EXPECT_EQ(editor.ValueOf("Выброс, г/сек"), "0");
  EXPECT_EQ(editor.ValueOf("Cmax"), "0");
}

TEST_F(AirSheetTest, TheTreesStackSheetOffersTheSubstanceCommandOnItsName) {
  FakeAction addIngredient(log, "AddIngredient");
  airsheets::AddPointONDSourceToGuideProxy(engine, nullptr, stack, &addIngredient);
  EXPECT_EQ(Captions(), kStackCaptions);
  // The command hangs on the name cell, which the editor's values do not show, so the row itself
  // is looked up among the engine's items.
  const auto name = std::find_if(engine.ProxyItems.begin(), engine.ProxyItems.end(),
                                 [](const auto& row) { return row->Key == "Название"; });
  ASSERT_NE(name, engine.ProxyItems.end());
  EXPECT_EQ((*name)->NameActions, (std::vector<IProxyAction*>{&addIngredient}));
  // Builds the other sheet over the same engine. Its rows replace the former ones, and the name is
  // first in the caption list, so front() is the row to check.
  airsheets::AddPointONDSourceToProxy(engine, stack);
  EXPECT_TRUE(engine.ProxyItems.front()->NameActions.empty()) << "the check window's sheet has none";
}

TEST_F(AirSheetTest, APointSubstanceListsEachSourcesContribution) {
  TPointONDSource* second = manager.AddSource(std::make_unique<TPointONDSource>());
  second->Name = "Котельная";
  // The point is at x = 30, so this stack is 30 - (-50) = 80 away from it along x.
  second->Position = {-50, 0, 0};
  // The same definition as the first stack's substance, so both stacks contribute to one substance
  // at the point instead of two separate ones.
  manager.AddIngredientToSource(second, manager.IngredientDefs[2]);
  point->Calc();
  TCalcPointIngredient* atPoint = point->CPIngredients(0);
  // The lines below read items 0 and 1, so the test must stop here if there are fewer.
  ASSERT_EQ(atPoint->ConcItemsCount(), 2);
  airsheets::AddCalcPointIngredientToGuideProxy(engine, nullptr, atPoint);
  EXPECT_EQ(editor.ValueOf("Концентрация, мг/м3"), FloatToStr(atPoint->PIConc()));
  EXPECT_EQ(editor.ValueOf("Код"), "0316");
  // The contributions are child rows named after their stacks, and the group has to be open before
  // the editor can find them.
  Expand("Вклады источников");
  EXPECT_EQ(editor.ValueOf("Труба"), FloatToStr(atPoint->ConcItems(0).SrcConc));
  EXPECT_EQ(editor.ValueOf("Котельная"), FloatToStr(atPoint->ConcItems(1).SrcConc));
  EXPECT_GT(atPoint->ConcItems(0).SrcConc, 0);

  // A substance with a null constructor argument and no calculation behind it: the sheet must
  // still open and show a zero concentration.
  TCalcPointIngredient empty(nullptr);
  empty.Props = manager.IngredientDefs[0];
  airsheets::AddCalcPointIngredientToGuideProxy(engine, nullptr, &empty);
  Expand("Вклады источников");
  EXPECT_EQ(editor.RowCount(), 5) << "the group has no children";
  EXPECT_EQ(editor.ValueOf("Концентрация, мг/м3"), "0");
}

TEST_F(AirSheetTest, TheManagerPassesItsWindToEveryPointAndCalculatesThemAll) {
  airsheets::AddONDManagerToGuideProxy(engine, nullptr, &manager);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Рассчитать все точки", "Использовать скорость ветра",
                                                  "Скорость ветра", "Использовать направление ветра",
                                                  "Вектор направления ветра"}));
  EXPECT_EQ(editor.ValueOf("Использовать скорость ветра"), "Нет");
  ClickEllipsis("Рассчитать все точки");
  EXPECT_GT(point->CPIngredients(0)->PIConc(), 0);
  // One click calculates all the points and asks for a single refill of the tree.
  EXPECT_EQ(Logged("action:ReFillGuide"), 1);

  // The test does not tick the switch for using the speed first; the value is stored in the
  // manager and copied into the point's own wind all the same.
  Edit("Скорость ветра", "3");
  EXPECT_EQ(manager.WindSpeed(), 3);
  EXPECT_EQ(point->Wind().WindSpeed, 3);
  Expand("Вектор направления ветра");
  // A component is typed in its child row, and the header of the group then has to be rewritten
  // from the two components.
  Edit("X", "-1");
  EXPECT_EQ(point->Wind().WindDirection.x, -1);
  EXPECT_EQ(editor.ValueOf("Вектор направления ветра"), "[-1; 0]");
}

TEST_F(AirSheetTest, MovingACalculationPointRecalculatesItAndRefillsTheTree) {
  airsheets::AddONDCalcPointToGuideProxy(engine, nullptr, point);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Название", "X", "Y", "Z", "Расчёт"}));
  point->Name = "РТ-1";
  // The name was changed in the model and not through the sheet, so the rows have to read their
  // values again; the rows themselves stay.
  engine.FillValuesList();
  EXPECT_EQ(editor.ValueOf("Название"), "РТ-1");
  EXPECT_EQ(point->CPIngredients(0)->PIConc(), 0) << "not calculated yet";
  Edit("X", "14.82");
  EXPECT_EQ(point->Position.x, 14.82);
  // The point moves along x only, with y and z left at 0, so the expected figure is the
  // substance's own value at distance 14.82 for the wind speed at which the stack gives its
  // maximum.
  EXPECT_DOUBLE_EQ(point->CPIngredients(0)->PIConc(), substance->Cx(stack->Umax(), 14.82));
  EXPECT_EQ(Logged("action:ReFillGuide"), 1);
  // Changing the stack directly does not touch the point, so only the calculate command can bring
  // in the new height. The refill count then goes from 1 to 2.
  stack->SetSourceHeight(30);
  ClickEllipsis("Расчёт");
  EXPECT_DOUBLE_EQ(point->CPIngredients(0)->PIConc(), substance->Cx(stack->Umax(), 14.82));
  EXPECT_EQ(Logged("action:ReFillGuide"), 2);
}

}  // namespace

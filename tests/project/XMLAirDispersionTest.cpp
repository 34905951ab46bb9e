// The air-dispersion section of the project file: stacks with their substances and calculation
// points saved and read back, and files without the section or with broken items.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "factors/ONDLib.h"
#include "project/ProjectTestSupport.h"
#include "support/PointMatchers.h"

namespace {

using projecttest::Element;
using projecttest::Fields;
using projecttest::ProjectFileTest;
using projecttest::SectionOf;

// Checks the air-dispersion section in both directions. One test fills a world, saves it, reads
// the file into a second world and saves that again, comparing objects, links and text. The others
// hand-write the section and pass it to ReadText, which adds the calculation parameters a complete
// file needs, so a reported loss comes from the section itself. They then look at the objects that
// were made, the dropped count and the loss lists kept by the fixture.
class AirDispersionElements : public ProjectFileTest {
 protected:
  // A stack with two substances and its own values, a point and the manager's wind, in a world.
  void Fill(TWorld& world) {
    TONDManager& manager = *world.ONDManager;
    TPointONDSource* stack = manager.PlaceSource(MakeXYZ(10, 20, 0));
    // The single quotes are deliberate: the name is in the file, and comes back, with double
    // quotes, as Котельная "Юг".
    stack->Name = "Котельная 'Юг'";
    // Values the reader leaves alone: 35 is above the lowest height of 2, to which a height of 1
    // is raised, and the diameter is positive.
    stack->SetSourceHeight(35);
    stack->SetDiameter(1.4);
    stack->SetStreamSpeed(7.5);
    stack->SetDeltaT(120);
    stack->SetSource_A(180);
    stack->SetSource_nju(0.9);
    const std::vector<TIngredientDef> defs = BuiltInIngredientDefs();
    // Entries 0 and 1 are used below. A fatal assertion needs a function returning void, and it
    // leaves only Fill, not the calling test.
    ASSERT_GE(defs.size(), 2u);
    TSourceIngredient* first = manager.AddIngredientToSource(stack, defs[0]);
    first->SetFkoef(2.5);
    first->SetStream(3.25);
    TSourceIngredient* second = manager.AddIngredientToSource(stack, defs[1]);
    // The first substance stays enabled, so both states of the flag go through the file.
    second->Enabled = false;
    TONDCalcPoint* point = manager.PlaceCalcPoint(MakeXYZ(300, 40, 2));
    point->Visible = false;
    manager.SetUseWindSpeed(true);
    manager.SetWindSpeed(3);
    manager.SetUseWindDirection(true);
    manager.SetWindDirection(MakeXYZ(1, -1, 0));
  }
};

TEST_F(AirDispersionElements, StacksWithTheirSubstancesAndPointsReadBackAsSaved) {
  TWorld world;
  Fill(world);
  const std::string text = SavedText(world);
  const std::string section = SectionOf(text, "Ond");
  ASSERT_FALSE(section.empty());
  // Were the EMI section missing, find would give npos, the largest value, and the comparison
  // would fail as well.
  EXPECT_LT(text.find("</Emi>"), text.find("<Ond>")) << "the section follows the EMI section";
  EXPECT_NE(section.find("<Name>Котельная \"Юг\"</Name>"), std::string::npos);

  TWorld back;
  // SavedText wrote under its default name, so this reads that very file. The status is asserted
  // because everything below depends on the objects read.
  ASSERT_EQ(Read(back, (dir / "saved.hgw").string()), TWorldReadStatus::Ok);
  const TONDManager& manager = *back.ONDManager;
  ASSERT_EQ(manager.SourcesCount(), 1);
  const TPointONDSource& stack = *manager.Sources(0);
  EXPECT_EQ(stack.Name, "Котельная \"Юг\"");
  // The back pointer must lead to the second world's manager, not to that of the world that was
  // saved.
  EXPECT_EQ(stack.Manager, &manager);
  EXPECT_POINT_NEAR(stack.Position, MakeXYZ(10, 20, 0), 1e-12);
  EXPECT_EQ(stack.SourceHeight(), 35);
  // Compared exactly, although 1.4 has no exact binary form: the file must hold enough digits to
  // restore the same double.
  EXPECT_EQ(stack.Diameter(), 1.4);
  EXPECT_EQ(stack.StreamSpeed(), 7.5);
  EXPECT_EQ(stack.DeltaT(), 120);
  EXPECT_EQ(stack.Source_A(), 180);
  EXPECT_EQ(stack.Source_nju(), 0.9);
  ASSERT_EQ(stack.IngredientsCount(), 2);
  const std::vector<TIngredientDef> defs = BuiltInIngredientDefs();
  EXPECT_EQ(stack.Ingredient(0)->Props.Kod, defs[0].Kod);
  EXPECT_EQ(stack.Ingredient(0)->Props.Name, defs[0].Name);
  EXPECT_EQ(stack.Ingredient(0)->Props.PDK, defs[0].PDK);
  EXPECT_EQ(stack.Ingredient(0)->Fkoef(), 2.5);
  EXPECT_EQ(stack.Ingredient(0)->Stream(), 3.25);
  EXPECT_EQ(stack.Ingredient(0)->ONDSource(), &stack);
  EXPECT_TRUE(stack.Ingredient(0)->Enabled);
  EXPECT_FALSE(stack.Ingredient(1)->Enabled);
  ASSERT_EQ(manager.CalcPointsCount(), 1);
  const TONDCalcPoint& point = *manager.CalcPoints(0);
  EXPECT_EQ(point.Name, "Расчётная точка #1");
  EXPECT_FALSE(point.Visible);
  EXPECT_POINT_NEAR(point.Position, MakeXYZ(300, 40, 2), 1e-12);
  EXPECT_EQ(point.SourcesCount(), 1) << "the point is linked to the stack again";
  EXPECT_EQ(point.CPIngredientsCount(), 2) << "and gains its substances";
  EXPECT_TRUE(manager.UseWindSpeed());
  EXPECT_EQ(manager.WindSpeed(), 3);
  EXPECT_TRUE(point.Wind().UseWindSpeed) << "the point takes the manager's wind";
  // The direction comes back as set, not scaled to unit length, which would give about 0.707 and
  // -0.707.
  EXPECT_EQ(manager.WindDirectionX(), 1);
  EXPECT_EQ(manager.WindDirectionY(), -1);
  // Comparing the whole section also covers fields not checked one by one above. The new file name
  // keeps the first file intact.
  EXPECT_EQ(SectionOf(SavedText(back, "again.hgw"), "Ond"), section) << "saved again, the same";
}

TEST_F(AirDispersionElements, AFileWithoutTheSectionReadsWithoutAirDispersionObjects) {
  TWorld world;
  // A missing section is no loss: the status stays Ok and nothing is counted as dropped.
  ASSERT_EQ(ReadText(world, Element("Name", {}) + "<Emi><Antenas/><EmiCalcPoints/></Emi>"), TWorldReadStatus::Ok);
  EXPECT_EQ(world.ONDManager->SourcesCount(), 0);
  EXPECT_EQ(world.ONDManager->CalcPointsCount(), 0);
  EXPECT_EQ(lastDropped, 0);
}

TEST_F(AirDispersionElements, AnItemOfAnotherKindIsDroppedAndTheRestRead) {
  TWorld world;
  // The foreign item comes first in the list of points and last in the list of stacks, so reading
  // must go on past a dropped item and keep those already read.
  const std::string section =
      "<Ond><ONDCalcPoints><Antenna/>" + Element("ONDCalcPoint", {{"Name", "Школа"}}) +
      "</ONDCalcPoints><ONDSources>" +
      Element("ONDSource", {{"Name", "Труба"}, {"SourceHeight", "1"}, {"Diameter", "-3"}}) +
      "<Stack/></ONDSources></Ond>";
  ReadText(world, section);
  // Only the two foreign items count; the height of 1 and the diameter of -3 are corrected without
  // adding to the number.
  EXPECT_EQ(lastDropped, 2);
  ASSERT_EQ(world.ONDManager->CalcPointsCount(), 1);
  EXPECT_EQ(world.ONDManager->CalcPoints(0)->Name, "Школа");
  ASSERT_EQ(world.ONDManager->SourcesCount(), 1);
  const TPointONDSource& stack = *world.ONDManager->Sources(0);
  EXPECT_EQ(stack.SourceHeight(), 2) << "a stack is never lower than the method allows";
  EXPECT_EQ(stack.Diameter(), 1) << "a negative diameter keeps the default";
}

// A stack, substance or point holding a number no field holds is dropped, counted and named with
// the value's text, like the elements of every other section; the rest of the section is read.
TEST_F(AirDispersionElements, AValueNoFieldHoldsIsNamedAndCostsWhatCannotStandWithoutIt) {
  // Element joins values without escaping, so the substance can be a whole Ingredient element
  // nested in the stack's list.
  const auto stack = [](const Fields& own, const std::string& substance = "") {
    // A value given here comes first, which is the one the reader takes.
    Fields all = own;
    // With an own Position of 1e400:2:0 the stack holds two Position elements, and the good 1:2:0
    // after it is ignored.
    all.insert(all.end(), {{"Name", "Труба"}, {"Position", "1:2:0"}, {"Ingredients", substance}});
    return Element("ONDSource", all);
  };
  const auto point = [](const std::string& position) {
    return Element("ONDCalcPoint", {{"Name", "Школа"}, {"Position", position}});
  };
  struct Case {
    std::string label;
    std::string points;
    std::string stacks;
    bool leftOut;  // the element, else the value filled in
    std::string entry;
  };
  // An item cannot stand without its position: 1e400 exceeds the largest double, about 1.8e308,
  // and -inf is not finite, so the whole item goes. A bad height or danger class becomes 0 and the
  // item stays.
  const std::vector<Case> cases = {
      {"stack height not a number", point("0:0:2"), stack({{"SourceHeight", "nan"}}), false,
       "источник выбросов «Труба» (ONDSource): высота источника выбросов (SourceHeight) = «nan» — это не конечное "
       "число; взято значение по умолчанию: 0"},
      {"stack position beyond the largest real", point("0:0:2"), stack({{"Position", "1e400:2:0"}}), true,
       "источник выбросов «Труба» (ONDSource) не загружен: положение (Position) = «1e400:2:0» — это не конечное "
       "число"},
      {"substance's class beyond 32 bits", point("0:0:2"),
       stack({}, Element("Ingredient", {{"Name", "Сажа"}, {"DangClass", "99999999999"}})), false,
       "вещество «Сажа» (Ingredient): класс опасности (DangClass) = «99999999999» — целое число вне пределов от "
       "-2147483648 до 2147483647; взято значение по умолчанию: 0"},
      {"point position infinite", point("0:-inf:2"), stack({}), true,
       "точка расчёта рассеивания «Школа» (ONDCalcPoint) не загружена: положение (Position) = «0:-inf:2» — это не "
       "конечное число"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TWorld world;
    // A good point and a good stack follow the ones under test, to show that reading continues
    // after the bad value.
    const std::string section = "<Ond><ONDCalcPoints>" + c.points + point("5:5:2") + "</ONDCalcPoints><ONDSources>" +
                                c.stacks + stack({}) + "</ONDSources></Ond>";
    EXPECT_EQ(ReadText(world, section), TWorldReadStatus::Partial);
    EXPECT_EQ(lastDropped, 1);
    // Comparing with a one-entry list checks the exact wording and also that nothing else was
    // reported there.
    EXPECT_EQ(c.leftOut ? lastLosses.refused : lastLosses.replaced, std::vector<std::string>{c.entry});
    // Two points and two stacks are written, so 4 remain when a value is filled in and 3 when an
    // element is left out.
    EXPECT_EQ(world.ONDManager->CalcPointsCount() + world.ONDManager->SourcesCount(), c.leftOut ? 3 : 4);
  }
}

}  // namespace

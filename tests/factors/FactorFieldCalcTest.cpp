// Air-dispersion and EMI fields calculated node by node through a temporary point of the world's
// managers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "factors/EMILib.h"
#include "factors/FactorFieldCalc.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "noise/calculation/FieldRuns.h"
#include "support/PersonFieldRunFeedback.h"
#include "world/FactorFieldServices.h"
#include "world/FieldCalcFixture.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldCalc.h"
#include "world/fields/FieldSeries.h"

namespace {

// Field runs tell, ask and save through the services the test installed.
testsupport::PersonFieldRunFeedback feedback;

// Sets up sources and fields in the fixture's world and works out expected values through a
// separate point of the same managers. The tests compare these with the nodes for exact equality,
// so a run has to give what a single point gives, to the last bit.
class FactorFieldCalcTest : public fieldtest::FieldCalcTest {
 protected:
  // Two stacks: the first emits sulphur dioxide and hydrogen chloride, the second hydrogen
  // chloride and nitrogen dioxide.
  void AddStacks() {
    TONDManager& m = *world.ONDManager;
    TPointONDSource* a = m.AddSource(std::make_unique<TPointONDSource>());
    a->Position = {20, 20, 0};
    a->SetSourceHeight(15);
    // The definitions are taken as 0 and 2, then 2 and 1. The field's series follow the order of
    // first appearance, 0, 2, 1, and the shared one counts once, so a node has three values with
    // the shared substance at index 1.
    a->AddIngredient()->Props = m.IngredientDefs[0];
    a->AddIngredient()->Props = m.IngredientDefs[2];
    TPointONDSource* b = m.AddSource(std::make_unique<TPointONDSource>());
    b->Position = {70, 40, 0};
    b->AddIngredient()->Props = m.IngredientDefs[2];
    b->AddIngredient()->Props = m.IngredientDefs[1];
    m.AddSource(a);
    m.AddSource(b);
  }

  TPointAntenna* AddAntenna(const TXYZ& at) {
    auto antenna = std::make_unique<TPointAntenna>(at);
    antenna->EMPower = 20;
    antenna->AntDiagram.isEmpty = false;
    // 10 dB at one degree, a factor of about 0.316, while the rest of the pattern stays at 0 dB,
    // so the field is not quite the same in every direction.
    antenna->AntDiagram.HorVals[90] = 10;
    return world.EMIManager->AddSource(std::move(antenna));
  }

  TDelone* AddField(int kind, double size = 40, double step = 10) {
    TDelone* f = AddNoiseField(size, step);
    f->DataFieldType = kind;
    return f;
  }

  // The concentrations of a point of the manager at p, by substance.
  std::vector<double> ConcentrationsAt(const TXYZ& p) {
    // The values are copied out before the point is removed. The removal matters to the tests,
    // which check CalcPointsCount to see that a run has left no point behind.
    TONDCalcPoint* cp = world.ONDManager->AddCalcPoint(std::make_unique<TONDCalcPoint>());
    cp->Position = p;
    cp->Calc();
    std::vector<double> values;
    for (int k = 0; k < cp->CPIngredientsCount(); ++k) values.push_back(cp->CPIngredients(k)->PIConc());
    world.ONDManager->DeleteCalcPoint(cp);
    return values;
  }

  std::vector<double> EmiAt(const TXYZ& p) {
    TEmiCalcPoint probe;
    // The probe refers to the manager without being added to its list, so it sees the sources and
    // leaves CalcPointsCount alone. MassGetEmiVals hands back the strength first; the result puts
    // the flux density first to match the order of the field's two series.
    probe.Manager = world.EMIManager.get();
    probe.Position = p;
    double e = 0;
    double ppe = 0;
    probe.MassGetEmiVals(e, ppe);
    return {ppe, e};
  }
};

TEST_F(FactorFieldCalcTest, AnAirDispersionFieldGetsASeriesPerSubstance) {
  AddStacks();
  TDelone* f = AddField(kFieldAirDispersion);
  // Set to true beforehand so that the check at the end can show that the run marks the world as
  // changed.
  world.Saved = true;
  CalcDeloneOND(world, f, false, feedback);
  EXPECT_EQ(f->ValuesNames, (std::vector<std::string>{"Диоксид серы", "Гидрохлорид", "Диоксид азота"}));
  EXPECT_EQ(CalculatedCount(*f), f->NodesList.Count());
  bool someNonZero = false;
  for (const TNode* node : f->NodesList) {
    const std::vector<double> expected = ConcentrationsAt(node->Coord3D);
    EXPECT_EQ(node->Values, expected) << node->Coord3D.x << " " << node->Coord3D.y;
    // Index 1 is the substance both stacks emit. Without one value above zero the comparison would
    // also hold for a field of nothing but zeros.
    someNonZero = someNonZero || expected[1] > 0;
  }
  EXPECT_TRUE(someNonZero);
  EXPECT_EQ(world.ONDManager->CalcPointsCount(), 0) << "the temporary point has left the manager";
  EXPECT_TRUE(Questions().empty());
  EXPECT_FALSE(world.Saved);
  EXPECT_FALSE(f->FieldInCalcProcess);
}

TEST_F(FactorFieldCalcTest, ARecalculationResumesOnlyTheMissingNodesAfterTheQuestion) {
  AddStacks();
  TDelone* f = AddField(kFieldAirDispersion);
  CalcDeloneOND(world, f, false, feedback);
  TNode* missing = f->NodesList[3];
  // Only the flag is cleared, and that is enough for the node to count as missing. Changing the
  // stream afterwards makes old and new results differ, so a node with its former values was left
  // alone and one with the new values was calculated again.
  missing->Calculated = false;
  const std::vector<double> before = f->NodesList[0]->Values;
  world.ONDManager->Sources(0)->Ingredient(0)->SetStream(5);  // changes what a new run gives
  person->QueueAnswer(platform::Answer::Yes);  // resume
  EXPECT_EQ(RecalcDeloneOND(world, f, feedback).End, TFieldCalcEnd::Finished);
  EXPECT_EQ(Questions(), std::vector<std::string>{"Недосчитано точек: 1!\n\r Досчитать прерванный расчёт?"});
  EXPECT_EQ(f->NodesList[0]->Values, before) << "a calculated node stays";
  EXPECT_EQ(missing->Values, ConcentrationsAt(missing->Coord3D));
  EXPECT_NE(missing->Values[0], before[0]);
  EXPECT_EQ(CalculatedCount(*f), f->NodesList.Count());
  EXPECT_EQ(world.ONDManager->CalcPointsCount(), 0);
}

TEST_F(FactorFieldCalcTest, AnEmiFieldWritesTheFluxDensityAndTheFieldStrength) {
  AddAntenna({20, 20, 1.5});
  AddAntenna({0, 40, 1.5});
  TDelone* f = AddField(kFieldEmi);
  // Three series do not fit an EMI field, so the run replaces them, names included. Two series fit
  // and keep their names, as the second field shows.
  f->InitValuesArray({"a", "b", "c"}, {0, 0, 0}, 2);
  CalcDeloneEmi(world, f, false, feedback);
  EXPECT_EQ(f->ValuesNames, (std::vector<std::string>{"ППЭ, мкВт/см2", "Е, Вт/м"}));
  for (const TNode* node : f->NodesList) EXPECT_EQ(node->Values, EmiAt(node->Coord3D));
  EXPECT_GT(f->NodesList[1]->Values[0], 0);
  EXPECT_EQ(world.EMIManager->CalcPointsCount(), 0);

  TDelone* own = AddField(kFieldEmi);
  own->InitValuesArray({"поток", "поле"}, {0, 0}, 1);
  CalcDeloneEmi(world, own, false, feedback);
  EXPECT_EQ(own->ValuesNames, (std::vector<std::string>{"поток", "поле"})) << "exactly two series keep their names";
  EXPECT_EQ(own->NodesList[1]->Values, EmiAt(own->NodesList[1]->Coord3D));
}

// While a run lasts its manager lists the run's temporary point under its name: "РТ поля" for
// air dispersion, "field point" for EMI; before and after the managers list none.
TEST_F(FactorFieldCalcTest, TheTemporaryPointIsListedUnderItsNameOnlyWhileTheRunLasts) {
  AddStacks();
  AddAntenna({20, 20, 1.5});
  TDelone* air = AddField(kFieldAirDispersion);
  TDelone* emi = AddField(kFieldEmi);
  std::vector<std::string> listed;
  // The run reads the clock while it works, so the clock serves as a look inside: each reading
  // notes the points both managers list at that moment. It returns a constant, so no time seems to
  // pass.
  world.FieldCalcClock = [&] {
    for (int i = 0; i < world.ONDManager->CalcPointsCount(); ++i)
      listed.push_back("air: " + world.ONDManager->CalcPoints(i)->Name);
    for (int i = 0; i < world.EMIManager->CalcPointsCount(); ++i)
      listed.push_back("emi: " + world.EMIManager->CalcPoint(i)->Name);
    return 0.0;
  };
  // std::unique drops only neighbouring repeats, hence the sort. Clearing the list makes each
  // check cover the run just before it, and a single name as the result also shows that the other
  // manager listed nothing.
  const auto distinct = [&] {
    std::vector<std::string> names = listed;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    listed.clear();
    return names;
  };
  CalcDeloneOND(world, air, false, feedback);
  EXPECT_EQ(distinct(), std::vector<std::string>{"air: РТ поля"});
  CalcDeloneEmi(world, emi, false, feedback);
  EXPECT_EQ(distinct(), std::vector<std::string>{"emi: field point"});
  RecalcDeloneEmi(world, emi, feedback);
  EXPECT_EQ(distinct(), std::vector<std::string>{"emi: field point"});
  EXPECT_EQ(world.ONDManager->CalcPointsCount(), 0);
  EXPECT_EQ(world.EMIManager->CalcPointsCount(), 0);
}

// An antenna without its pattern gives 0 V/m everywhere: before the run the person is told which
// antennas those are; the run goes on with the others.
TEST_F(FactorFieldCalcTest, AntennasWithoutAPatternAreNamedBeforeTheRun) {
  AddAntenna({20, 20, 1.5});
  TPointAntenna* bare = world.EMIManager->AddSource(std::make_unique<TPointAntenna>(MakeXYZ(30, 30, 20)));
  bare->Name = "Мачта";
  bare->EMPower = 20;
  TDelone* f = AddField(kFieldEmi);
  CalcDeloneEmi(world, f, false, feedback);
  ASSERT_FALSE(person->Messages().empty());
  // The first message is taken, since the warning has to come before anything the run tells at its
  // end.
  const std::string told = person->Messages().front();
  EXPECT_EQ(told, AntennasWithoutPatternMessage(*world.EMIManager));
  EXPECT_NE(told.find("«Мачта»"), std::string::npos) << told;
  EXPECT_NE(told.find("0 В/м"), std::string::npos) << told;
  EXPECT_EQ(told.find("«" + world.EMIManager->Source(0)->Name + "»"), std::string::npos)
      << "an antenna with its pattern is not named";
  for (const TNode* node : f->NodesList) EXPECT_EQ(node->Values, EmiAt(node->Coord3D));
  EXPECT_TRUE(AntennaWithoutPatternMessage(*world.EMIManager->Source(0)).empty());
  EXPECT_FALSE(AntennaWithoutPatternMessage(*bare).empty());

  bare->AntDiagram.isEmpty = false;
  EXPECT_TRUE(AntennasWithoutPatternMessage(*world.EMIManager).empty()) << "every antenna has its pattern";
}

TEST_F(FactorFieldCalcTest, AFailingAntennaLeavesItsNodesUncalculatedAndThePointLeaves) {
  AddAntenna({20, 20, 1.5});
  // The second argument is the point being calculated, so the query fails for nodes beyond x = 25
  // and succeeds for the rest. A failure costs the node its result but does not stop the run:
  // nodes up to 25 are calculated, and the last message carries the count and the text of the
  // exception.
  world.EMIManager->BodyBetweenQuery = [](const TXYZ&, const TXYZ& q) -> bool {
    if (q.x > 25) throw std::runtime_error("line of sight failed");
    return false;
  };
  TDelone* f = AddField(kFieldEmi);
  CalcDeloneEmi(world, f, false, feedback);
  int failed = 0;
  for (const TNode* node : f->NodesList) {
    EXPECT_EQ(node->Calculated, node->Coord3D.x <= 25) << node->Coord3D.x;
    failed += node->Calculated ? 0 : 1;
  }
  ASSERT_GT(failed, 0);
  ASSERT_FALSE(person->Messages().empty());
  EXPECT_EQ(person->Messages().back(),
            "Не рассчитано узлов поля: " + std::to_string(failed) + ". Причина: line of sight failed");
  EXPECT_EQ(world.EMIManager->CalcPointsCount(), 0);
  EXPECT_FALSE(f->FieldInCalcProcess);
}

// A world is made with the factors' managers, each bound to it; until the factors install their
// maker none is made, and the making says why.
TEST(FactorManagers, AWorldIsMadeWithItsManagersOrNotAtAll) {
  {
    // This world lives in a block of its own and is gone before the services are taken away.
    TWorld world;
    ASSERT_NE(world.ONDManager, nullptr);
    ASSERT_NE(world.EMIManager, nullptr);
    ASSERT_NE(world.SolarManager, nullptr);
    EXPECT_EQ(world.EMIManager->Owner, &world);
    EXPECT_EQ(world.SolarManager->ParentWorldObj, &world);
    EXPECT_EQ(world.WindowDiagramms(), static_cast<IWindowDiagramms*>(world.SolarManager.get()));
  }
  // Puts the services back when the test is left, also by an exception. They are shared by the
  // whole process, and without them no later test could make a world.
  struct Reinstall {
    ~Reinstall() { InstallFactorFieldServices(); }
  } reinstall;
  SetInstalledFactorFieldServices(TFactorFieldServices{});
  try {
    TWorld world;
    ADD_FAILURE() << "a world was made without the factors' managers";
  } catch (const EFactorManagersMissing& e) {
    EXPECT_NE(std::string(e.what()).find("не подключены"), std::string::npos) << e.what();
  }
}

TEST_F(FactorFieldCalcTest, NewFieldsAndAGroupCalculateEveryKind) {
  AddSource();
  AddStacks();
  AddAntenna({20, 20, 1.5});
  TDelone* noise = AddField(kFieldNoise, 20);
  TDelone* air = AddField(kFieldAirDispersion, 20);
  TDelone* emi = AddField(kFieldEmi, 20);
  // Each call calculates the one field it is given, so the noise field has no calculated node
  // until the group is recalculated.
  CalcFieldByKind(world, air, air->DataFieldType, false, feedback);
  CalcFieldByKind(world, emi, emi->DataFieldType, false, feedback);
  EXPECT_EQ(CalculatedCount(*air), air->NodesList.Count());
  EXPECT_EQ(CalculatedCount(*emi), emi->NodesList.Count());
  EXPECT_EQ(CalculatedCount(*noise), 0);

  // Clearing the flags makes both fields look interrupted. One No is queued for each field of the
  // group, so an offer to resume is declined, and all nodes must still end up calculated.
  for (TDelone* f : {air, emi})
    for (TNode* node : f->NodesList) node->Calculated = false;
  for (int i = 0; i < 3; ++i) person->QueueAnswer(platform::Answer::No);
  RecalcDeloneGroup(*world.DeloneGroups[0], false, feedback);
  EXPECT_EQ(CalculatedCount(*noise), noise->NodesList.Count());
  EXPECT_EQ(CalculatedCount(*air), air->NodesList.Count());
  EXPECT_EQ(CalculatedCount(*emi), emi->NodesList.Count());
  EXPECT_EQ(emi->NodesList[0]->Values, EmiAt(emi->NodesList[0]->Coord3D));
  EXPECT_EQ(air->NodesList[0]->Values, ConcentrationsAt(air->NodesList[0]->Coord3D));
}

// A run asks nothing when it ends and tells how it ended; the command that started it offers to
// save the field, and only after a run that finished.
TEST_F(FactorFieldCalcTest, ARunTellsHowItEndedAndOnlyAFinishedOneIsOfferedForSaving) {
  AddStacks();
  AddAntenna({20, 20, 1.5});
  TDelone* air = AddField(kFieldAirDispersion);
  TDelone* emi = AddField(kFieldEmi);
  // A field with no nodes. Like a null field it ends as NotRun, in a first run and in a
  // recalculation of either kind.
  world.DeloneList.push_back(std::make_unique<TDelone>());
  TDelone* empty = world.DeloneList.back().get();
  // A first run over every node, and a recalculation, of air dispersion or EMI by the field's kind.
  const std::function<TFieldRunOutcome(TDelone*, bool)> runs[] = {
      [&](TDelone* f, bool emiKind) {
        return emiKind ? CalcDeloneEmi(world, f, true, feedback) : CalcDeloneOND(world, f, true, feedback);
      },
      [&](TDelone* f, bool emiKind) {
        return emiKind ? RecalcDeloneEmi(world, f, feedback) : RecalcDeloneOND(world, f, feedback);
      },
  };
  // The order counts: the first entry calculates every node, so the recalculation that follows
  // finds none missing and has nothing to ask.
  for (const auto& run : runs) {
    EXPECT_EQ(run(air, false).End, TFieldCalcEnd::Finished);
    EXPECT_EQ(run(emi, true).End, TFieldCalcEnd::Finished);
    for (const bool emiKind : {false, true}) {
      EXPECT_EQ(run(empty, emiKind).End, TFieldCalcEnd::NotRun);
      EXPECT_EQ(run(nullptr, emiKind).End, TFieldCalcEnd::NotRun);
    }
  }
  EXPECT_EQ(Questions(), std::vector<std::string>{}) << "every node was calculated: no question to resume either";
  EXPECT_TRUE(main->FieldSavings().empty());

  // A clock that throws fails the run from inside, which gives the third way to end beside
  // Finished and NotRun.
  world.FieldCalcClock = []() -> double { throw std::runtime_error("no clock"); };
  for (const auto& run : runs) EXPECT_EQ(run(air, false).End, TFieldCalcEnd::Failed);

  using Save = TFieldRunSave;
  using SavingKind = platform::TFieldSaving::Kind;
  // One row of the offer: how the run ended and what it wants saved, then whether the person is
  // asked and which saving follows. The question comes only for a finished run with something to
  // save, and only Yes leads to a saving.
  struct Case {
    TFieldCalcEnd end;
    Save save;
    platform::Answer answer;  // to the question, when it is asked
    bool asked;
    std::optional<SavingKind> saved;
  };
  const Case cases[] = {{TFieldCalcEnd::NotRun, Save::SaveField, platform::Answer::Yes, false, std::nullopt},
                        {TFieldCalcEnd::Failed, Save::SaveField, platform::Answer::Yes, false, std::nullopt},
                        {TFieldCalcEnd::Failed, Save::ResaveField, platform::Answer::Yes, false, std::nullopt},
                        {TFieldCalcEnd::Finished, Save::None, platform::Answer::Yes, false, std::nullopt},
                        {TFieldCalcEnd::Finished, Save::SaveField, platform::Answer::No, true, std::nullopt},
                        {TFieldCalcEnd::Finished, Save::SaveField, platform::Answer::Yes, true, SavingKind::SaveAs},
                        {TFieldCalcEnd::Finished, Save::ResaveField, platform::Answer::No, true, std::nullopt},
                        {TFieldCalcEnd::Finished, Save::ResaveField, platform::Answer::Yes, true, SavingKind::Resave}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.end) << " " << static_cast<int>(c.save) << " "
                                    << static_cast<int>(c.answer));
    // Counts are compared with those before the case, because questions and savings pile up over
    // the loop. An answer is queued only where a question is due, so no pending answers at the end
    // shows that each one was used.
    const std::size_t asked = Questions().size();
    const std::size_t saved = main->FieldSavings().size();
    if (c.asked) person->QueueAnswer(c.answer);
    OfferToSaveFieldRun({.End = c.end, .Save = c.save, .Field = air}, feedback);
    EXPECT_EQ(Questions().size(), asked + (c.asked ? 1 : 0));
    if (c.asked) EXPECT_EQ(Questions().back(), "Сохранить расчёт в файл?");
    // Stops here on a wrong count, because back() on an empty list would be undefined.
    ASSERT_EQ(main->FieldSavings().size(), saved + (c.saved ? 1 : 0));
    if (!c.saved) continue;
    EXPECT_EQ(main->FieldSavings().back().kind, *c.saved);
    if (*c.saved == SavingKind::Resave) EXPECT_EQ(main->FieldSavings().back().field, air);
  }
  EXPECT_EQ(person->PendingAnswers(), 0);
}

// Which finished runs the command offers to save: a first run only over every node, a
// recalculation of an air-dispersion or EMI field always (through the save-field command), a noise
// recalculation only of the active field (saved again to its own file).
TEST_F(FactorFieldCalcTest, AFinishedRunOffersASaveExactlyWhenItWasAWholeRunOrARecalculation) {
  AddSource();
  AddStacks();
  AddAntenna({20, 20, 1.5});
  using Save = TFieldRunSave;
  struct Case {
    const char* what;
    int kind;
    std::function<TFieldRunOutcome(TWorld&, TDelone*)> run;
    Save save;
  };
  // Builds a run for the table. The inner function keeps a copy of the argument, since the
  // parameter is gone by the time the loop calls it.
  const auto first = [](bool all) {
    return [all](TWorld& w, TDelone* f) { return CalcFieldByKind(w, f, f->DataFieldType, all, feedback); };
  };
  // A recalculation of a field whose nodes are all calculated: no question to resume.
  const auto again = [](TWorld& w, TDelone* f) {
    CalcFieldByKind(w, f, f->DataFieldType, true, feedback);
    return RecalcFieldByKind(w, f, feedback);
  };
  // The active field is set between the two calculations. For noise this turns the outcome from
  // None to ResaveField.
  const auto againActive = [](TWorld& w, TDelone* f) {
    CalcFieldByKind(w, f, f->DataFieldType, true, feedback);
    w.ActiveDelone = f;
    return RecalcFieldByKind(w, f, feedback);
  };
  const Case cases[] = {
      {"noise, the uncalculated nodes", kFieldNoise, first(false), Save::None},
      {"noise, every node", kFieldNoise, first(true), Save::SaveField},
      {"noise in a room, every node", kFieldNoiseInRoom, first(true), Save::SaveField},
      {"noise recalculated, not the active field", kFieldNoise, again, Save::None},
      {"noise recalculated, the active field", kFieldNoise, againActive, Save::ResaveField},
      {"air, the uncalculated nodes", kFieldAirDispersion, first(false), Save::None},
      {"air, every node", kFieldAirDispersion, first(true), Save::SaveField},
      {"air recalculated", kFieldAirDispersion, again, Save::SaveField},
      {"EMI, the uncalculated nodes", kFieldEmi, first(false), Save::None},
      {"EMI, every node", kFieldEmi, first(true), Save::SaveField},
      {"EMI recalculated", kFieldEmi, again, Save::SaveField},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh field, and the active one is reset because an earlier case may have
    // left its own there. A leftover could not match the new field, but the cases stay independent
    // of their order.
    TDelone* f = AddField(c.kind, 20);
    world.ActiveDelone = nullptr;
    const TFieldRunOutcome run = c.run(world, f);
    EXPECT_EQ(run.End, TFieldCalcEnd::Finished);
    EXPECT_EQ(run.Save, c.save);
    EXPECT_EQ(run.Field, f);
    EXPECT_EQ(CalculatedCount(*f), f->NodesList.Count());
  }
  // A kind that neither entry handles: both answer NotRun and leave the nodes alone instead of
  // falling back to some default calculation.
  constexpr int kUnknownKind = 9;
  TDelone* other = AddField(kUnknownKind, 20);
  EXPECT_EQ(CalcFieldByKind(world, other, other->DataFieldType, true, feedback).End, TFieldCalcEnd::NotRun);
  EXPECT_EQ(RecalcFieldByKind(world, other, feedback).End, TFieldCalcEnd::NotRun);
  EXPECT_EQ(CalculatedCount(*other), 0);
  EXPECT_TRUE(Questions().empty()) << "the calculations ask nothing";
}

TEST_F(FactorFieldCalcTest, AnErrorOfTheRunIsToldAndTheTemporaryPointsLeaveTheirManagers) {
  AddStacks();
  AddAntenna({20, 20, 1.5});
  TDelone* air = AddField(kFieldAirDispersion);
  TDelone* emi = AddField(kFieldEmi);
  world.FieldCalcClock = []() -> double { throw std::runtime_error("no clock"); };
  // std::function is spelled out for each entry, because every lambda has a type of its own and
  // the list needs a single one to be deduced.
  const auto runs = {
      std::function<void()>([&] { CalcDeloneOND(world, air, false, feedback); }),
      std::function<void()>([&] { CalcDeloneEmi(world, emi, true, feedback); }),
      std::function<void()>([&] { RecalcDeloneOND(world, air, feedback); }),
      std::function<void()>([&] { RecalcDeloneEmi(world, emi, feedback); }),
  };
  int run = 0;
  for (const auto& calculate : runs) {
    SCOPED_TRACE(run++);
    person->QueueAnswer(platform::Answer::Yes);  // the recalculations go on with the interrupted run
    const std::size_t before = person->Messages().size();
    calculate();
    // Exactly one message a run: the error is told once and no count of uncalculated nodes follows
    // it. The temporary point and the running flag must be cleared on this way out as well.
    ASSERT_EQ(person->Messages().size(), before + 1);
    EXPECT_EQ(person->Messages().back(), "Ошибка во время выполнения расчёта! Операция отменена.");
    EXPECT_EQ(world.ONDManager->CalcPointsCount(), 0);
    EXPECT_EQ(world.EMIManager->CalcPointsCount(), 0);
    EXPECT_FALSE(air->FieldInCalcProcess);
    EXPECT_FALSE(emi->FieldInCalcProcess);
  }
  EXPECT_EQ(CalculatedCount(*air), 0);
  EXPECT_EQ(CalculatedCount(*emi), 0);
}

}  // namespace

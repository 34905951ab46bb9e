// Air dispersion by OND-86: the quantities of a stack, the coefficients along the plume, the
// concentration at calculation points and the manager's bookkeeping.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "factors/ONDLib.h"
#include "platform/NumberFormat.h"

namespace {

// Checks the dispersion calculation from the inside out. The first tests build a lone stack and
// compare its derived quantities, branch edges and coefficients with worked numbers. Later ones
// put stacks and points under a manager, which owns them, passes its wind on to the points and
// links stack substances to point substances by code. Concentrations at a point change when Calc
// runs, either called after a new Position or started by the manager's wind setters. A substance
// added to a stack that is already linked reaches the points after another AddSource.
struct StackInputs {
  double H, D, w0, dT, A;
};

// A stack on its own (no manager) with one substance of emission M and settling F.
struct Stack {
  explicit Stack(const StackInputs& in, double M = 1, double F = 1) {
    source.SetSourceHeight(in.H);
    source.SetDiameter(in.D);
    source.SetStreamSpeed(in.w0);
    source.SetDeltaT(in.dT);
    source.SetSource_A(in.A);
    substance = source.AddIngredient();
    substance->SetStream(M);
    substance->SetFkoef(F);
  }
  TPointONDSource source;
  // Points into source, so a copied Stack would still refer to the substance of the first one.
  TSourceIngredient* substance = nullptr;
};

// The method's appendix example: a hot stack of 35 m emitting 12 g/s.
const StackInputs kWorked{35, 1.4, 7, 100, 200};
const StackInputs kDefaults{2, 1, 1, 1, 160};
// With dT 0 there is no buoyancy: vm is 0 and f takes the value of fe, 27.4625.
const StackInputs kCold{20, 0.5, 10, 0, 160};

TEST(ONDSource, DerivedQuantitiesOfTheDefaultsTheWorkedAndTheColdExample) {
  struct Row {
    const char* what;
    StackInputs in;
    double M;
    double V1, vm, v1m, fe, f, m, n, Cmax, d, Xmax, um;
  };
  // The defaults have f = 1000·1 / (4·1) = 250, above 100, so n comes from v'm: 0.532·0.4225 −
  // 2.13·0.65 + 3.13 = 1.97027. Likewise d = 11.4·0.65 = 7.41 and Xmax = 7.41·2 = 14.82. The
  // worked stack has f 0.56 and vm above 2, so n is 1 and Xmax = 12.2971·35 = 430.40.
  const Row rows[] = {
      {"defaults", kDefaults, 1, 0.785398, 0.476049, 0.65, 219.7, 250, 1.47 / std::cbrt(250.0), 1.97027, 19.911,
       7.41, 14.82, 0.65},
      {"worked", kWorked, 12, 10.7757, 2.0372, 0.364, 38.583, 0.560, 0.97553, 1, 0.18642, 12.2971, 430.40, 2.2202},
      {"cold", kCold, 1, 1.963495, 0, 0.325, 27.4625, 27.4625, 0.45047, 4.4 * 0.325, 0.18986, 5.7, 114, 0.5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Stack s(r.in, r.M);
    EXPECT_NEAR(s.source.Source_V1(), r.V1, 1e-4);
    EXPECT_NEAR(s.source.Source_vm(), r.vm, 1e-4);
    EXPECT_NEAR(s.source.Source_v1m(), r.v1m, 1e-4);
    EXPECT_NEAR(s.source.Source_fe(), r.fe, 1e-3);
    EXPECT_NEAR(s.source.Source_f(), r.f, 1e-3);
    EXPECT_NEAR(s.source.Source_m(), r.m, 1e-4);
    EXPECT_NEAR(s.source.Source_n(), r.n, 1e-4);
    // The tolerance is relative because Cmax runs from 0.186 to 19.9. The cold row is
    // 160·2.86·0.4505 / 20^(7/3) = 0.18986, with 2.86·m where a stack with f of 100 or more has
    // 0.9.
    EXPECT_NEAR(s.substance->Cmax(), r.Cmax, 3e-5 * r.Cmax);
    EXPECT_NEAR(s.source.Source_d(), r.d, 1e-3);
    EXPECT_NEAR(s.substance->Xmax(), r.Xmax, 1e-2);
    EXPECT_NEAR(s.source.Umax(), r.um, 1e-4);
  }
  Stack defaults(kDefaults);
  // D / (8·V1) = 1 / 6.2832.
  EXPECT_NEAR(defaults.source.Source_K(), 0.159155, 1e-6);
  EXPECT_DOUBLE_EQ(defaults.source.Source_m1(), 0.9);
}

// Height ends no lower than 2 and Fkoef no lower than 1. A negative emission becomes 0 although it
// was 1 before, whereas a negative diameter, temperature difference, stream speed, A or nju leaves
// the old value.
TEST(ONDSource, SettersKeepTheirRules) {
  Stack s(kDefaults);
  s.source.SetSourceHeight(1);
  EXPECT_EQ(s.source.SourceHeight(), 2);
  s.substance->SetFkoef(0.5);
  EXPECT_EQ(s.substance->Fkoef(), 1);
  s.substance->SetFkoef(2.5);
  EXPECT_EQ(s.substance->Fkoef(), 2.5);
  s.substance->SetStream(-3);
  EXPECT_EQ(s.substance->Stream(), 0);
  s.source.SetDiameter(-1);
  s.source.SetDeltaT(-1);
  s.source.SetStreamSpeed(-1);
  s.source.SetSource_A(-1);
  s.source.SetSource_nju(-1);
  EXPECT_EQ(s.source.Diameter(), 1);
  EXPECT_EQ(s.source.DeltaT(), 1);
  EXPECT_EQ(s.source.StreamSpeed(), 1);
  EXPECT_EQ(s.source.Source_A(), 160);
  EXPECT_EQ(s.source.Source_nju(), 1);
  // The emission is still 0 from the check above. It goes back to 1 so that the zero Cmax below
  // can come from nothing but the diameter.
  s.substance->SetStream(1);
  // Zero is accepted, unlike -1. V1 is then 0 as well, and the quantities that divide by it give 0
  // instead of an infinite value.
  s.source.SetDiameter(0);
  EXPECT_EQ(s.substance->Cmax(), 0);
  EXPECT_EQ(s.source.Source_K(), 0);
}

TEST(ONDSource, TheBranchEdgesOfTheMethod) {
  // f exactly 100 takes m = 1.47 / cbrt(f): H 10, D 1, w0 1, dT 1 gives f = 1000/100 = 10, so
  // w0 = sqrt(10) makes it 100.
  Stack edge({10, 1, std::sqrt(10.0), 1, 160});
  EXPECT_NEAR(edge.source.Source_f(), 100, 1e-9);
  EXPECT_NEAR(edge.source.Source_m(), 1.47 / std::cbrt(edge.source.Source_f()), 1e-12);
  EXPECT_DOUBLE_EQ(edge.source.Source_m1(), 0.9);
  // Step 2 compares f > 100 strictly: at f = 100 with a hot source it is not a cold emission;
  // v'm = 1.3 * 3.162 / 10 = 0.41 < 0.5 and f >= 100 take step 3.
  const double H = 10;
  // 144 / 215.44 = 0.668.
  EXPECT_NEAR(edge.substance->Cmax(), 160 * 0.9 / std::pow(H, 7.0 / 3.0), 1e-12);

  // dT exactly 0.5 is hot for f and n but takes the other branches of d and um.
  Stack half({35, 1.4, 4, 0.5, 200});
  const TPointONDSource& h = half.source;
  EXPECT_NEAR(h.Source_f(), 1000 * 16 * 1.4 / (35 * 35 * 0.5), 1e-9);
  // vm is 0.289 and v'm 0.208, so n is 1.272 here and would be 0.915 if a dT of 0.5 counted as
  // cold.
  EXPECT_NEAR(h.Source_n(), 4.4 * h.Source_vm(), 1e-12) << "from vm, as a hot source";
  EXPECT_DOUBLE_EQ(h.Source_d(), 5.7) << "v'm 0.208 of the cold branch";
  EXPECT_DOUBLE_EQ(h.Umax(), 0.5);
  Stack warmer({35, 1.4, 4, 0.51, 200});
  // A hundredth of a degree more moves d from the fixed 5.7 to the hot formula: fe is 7.2, which
  // gives about 3.82.
  EXPECT_NEAR(warmer.source.Source_d(), 2.48 * (1 + 0.28 * std::cbrt(warmer.source.Source_fe())), 1e-12);
}

TEST(ONDSource, AxisCoefficientAndItsLowSourceRule) {
  Stack worked(kWorked, 12);
  TSourceIngredient& c = *worked.substance;
  const double um = worked.source.Umax();
  const double xm = c.XmaxByU(um);
  EXPECT_NEAR(xm, 430.40, 1e-2);
  struct Row {
    double x, s1, C;
  };
  // At 100 m t = 100 / 430.40 = 0.2323, and 6t² − 8t³ + 3t⁴ happens to be 0.2323 too. As r is 1 at
  // um, C = 0.18642·0.2323 = 0.04331. At 1000 m t is 2.323, past the maximum, where 1.13 /
  // (0.13·t² + 1) = 0.6640 applies.
  for (const Row& r : {Row{100, 0.2323, 0.04331}, Row{400, 0.9987, 0.18618}, Row{1000, 0.6640, 0.12379}}) {
    EXPECT_NEAR(c.Koef_s1(r.x, xm), r.s1, 1e-4) << r.x;
    EXPECT_NEAR(c.Cx(um, r.x), r.C, 1e-5) << r.x;
  }
  EXPECT_NEAR(c.Koef_s1(3000, xm), 0.1545, 1e-4);
  // 5 is 2.252 times um, so r falls to 6.756 / 9.891 = 0.683. The distance of the maximum grows by
  // the factor 0.32·2.252 + 0.68 = 1.4007, from 430.40 to 602.84.
  EXPECT_NEAR(c.Koef_r(5), 0.68302, 1e-5);
  EXPECT_NEAR(c.XmaxByU(5), 602.84, 1e-2);
  // As the method tabulates it.
  const double t[] = {0.149, 0.298, 0.597, 1.19, 2.98};
  const double s1[] = {0.108, 0.345, 0.817, 0.954, 0.524};
  // With xm 100 the distance is simply t·100. The tolerance allows for the three digits of the
  // tabulated values.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(c.Koef_s1(t[i] * 100, 100), s1[i], 1.5e-3) << t[i];
  // Continuous at t = 1.
  EXPECT_DOUBLE_EQ(c.Koef_s1(100, 100), 1);
  // Both branches meet there: 3 − 8 + 6 = 1 from below and 1.13 / 1.13 = 1 from above.
  EXPECT_NEAR(c.Koef_s1(100.0001, 100), 1, 1e-5);

  // A low source: at its foot 0.125 (10 - H); a ground-level stack has 1 there.
  Stack low({6, 1, 1, 1, 160});
  // The polynomial alone would give 0 at x = 0; the low-source rule gives 0.125·(10 − 6) = 0.5.
  EXPECT_DOUBLE_EQ(low.substance->Koef_s1(0, 50), 0.125 * 4);
  Stack ground(kDefaults);
  EXPECT_DOUBLE_EQ(ground.substance->Koef_s1(0, 50), 1);
  // A failing step gives its fallback.
  EXPECT_EQ(c.Koef_s1(0, 0), 0);
  // x = 0 leaves the crosswind ratio undefined. The fallback of 1 leaves a product unchanged,
  // while the 0 of s1 above wipes it out.
  EXPECT_EQ(c.Koef_s2(1, 0, 0), 1);
}

TEST(ONDSource, WindSpeedsBelowTheLowestCountAsTheLowestInEveryCoefficient) {
  Stack worked(kWorked, 12);
  const TSourceIngredient& c = *worked.substance;
  // The results are compared exactly, since a speed below 0.5 has to be replaced by 0.5 before it
  // enters a formula; 0.49 lies just under that edge.
  for (double u : {0.0, 0.2, 0.49}) {
    EXPECT_EQ(c.Koef_r(u), c.Koef_r(0.5)) << u;
    EXPECT_EQ(c.XmaxByU(u), c.XmaxByU(0.5)) << u;
    EXPECT_EQ(c.Koef_s2(u, 300, 40), c.Koef_s2(0.5, 300, 40)) << u;
    EXPECT_EQ(c.Koef_sz(u, 300, 10), c.Koef_sz(0.5, 300, 10)) << u;
    EXPECT_EQ(c.Cz(u, 430.4, 50, 0), c.Cz(0.5, 430.4, 50, 0)) << u;
  }
}

// A manager with the worked-example stack at the origin and one point.
struct WorkedSite {
  // The substance gets its emission and Props before the stack is handed over, because linking
  // sorts substances by code. The manager owns the stack and the point; source and point merely
  // refer to them.
  WorkedSite() {
    auto src = std::make_unique<TPointONDSource>();
    src->SetSourceHeight(35);
    src->SetDiameter(1.4);
    src->SetStreamSpeed(7);
    src->SetDeltaT(100);
    src->SetSource_A(200);
    TSourceIngredient* ing = src->AddIngredient();
    ing->SetStream(12);
    ing->Props = manager.IngredientDefs[0];
    source = manager.AddSource(std::move(src));
    point = manager.AddCalcPoint(std::make_unique<TONDCalcPoint>());
  }
  // Position is a plain field, so without the Calc the concentration would remain that of the
  // former place.
  double At(const TXYZ& p) {
    point->Position = p;
    point->Calc();
    return point->CPIngredients(0)->PIConc();
  }
  TONDManager manager;
  TPointONDSource* source = nullptr;
  TONDCalcPoint* point = nullptr;
};

TEST(ONDCalcPoint, PlumeCoordinatesOfAPoint) {
  WorkedSite site;
  // t = 200 / 430.40 = 0.4647 gives s1 = 0.63275, and 0.18642·0.63275 = 0.11796. Without a wind
  // direction the plume axis runs straight to the point.
  EXPECT_NEAR(site.At({200, 0, 0}), 0.11796, 1e-5);
  // On relief the height counts from the stack's base.
  site.source->Position = {0, 0, 100};
  EXPECT_NEAR(site.At({200, 0, 100}), 0.11796, 1e-5);
  site.source->Position = {0, 0, 0};

  site.manager.SetUseWindDirection(true);
  // The vector tells where the wind blows to, so points with a positive x lie downwind.
  site.manager.SetWindDirection({1, 0, 0});
  EXPECT_NEAR(site.At({200, 0, 0}), 0.11796, 1e-5);
  EXPECT_EQ(site.At({-200, 0, 0}), 0) << "upwind";
  EXPECT_EQ(site.At({0, 150, 0}), 0) << "exactly across the wind";
  // 40 m beside the axis. Once the direction is dropped, the same point lies on an axis of its
  // own, 302.7 m out, and its value must differ.
  const double off = site.At({300, 40, 0});
  site.manager.SetWindDirection({0, 0, 0});
  EXPECT_NEAR(site.At({200, 0, 0}), 0.11796, 1e-5) << "a zero vector gives no direction";
  EXPECT_NEAR(site.At({-200, 0, 0}), 0.11796, 1e-5);
  EXPECT_NE(off, site.At({300, 40, 0}));

  site.manager.SetUseWindDirection(false);
  site.manager.SetUseWindSpeed(true);
  site.manager.SetWindSpeed(0);
  site.manager.SetUseWindDirection(true);
  site.manager.SetWindDirection({1, 0, 0});
  // The speed 0 counts as 0.5, a ratio of 0.2252 to um. Then r is 0.2203, the maximum moves out to
  // 3·430.4 m so that t = 1/3 and s1 = 0.4074, and 50 m off the axis s2 is 0.9347. The product
  // 0.18642·0.2203·0.4074·0.9347 is 0.01564.
  EXPECT_NEAR(site.At({430.4, 50, 0}), 0.015639, 1e-6);
}

TEST(ONDCalcPoint, APointBehindALowSourceGetsNothing) {
  TONDManager manager;
  TPointONDSource* src = manager.AddSource(std::make_unique<TPointONDSource>());
  src->AddIngredient()->Props = manager.IngredientDefs[2];
  // A plain pointer to a stack already held links it again, now with the substance added since.
  manager.AddSource(src);
  TONDCalcPoint* cp = manager.AddCalcPoint(std::make_unique<TONDCalcPoint>());
  manager.SetUseWindDirection(true);
  manager.SetWindDirection({0, 1, 0});
  cp->Position = {0, -20, 0};
  cp->Calc();
  EXPECT_EQ(cp->CPIngredients(0)->PIConc(), 0);
  // 0.07 m from the stack and slightly upwind, the point still counts as standing at the foot.
  // There s1 is 0.125·(10 − 2) = 1, so it is not cut to 0 like the point 20 m behind.
  cp->Position = {0.05, -0.05, 0};
  cp->Calc();
  EXPECT_NEAR(cp->CPIngredients(0)->PIConc(), 19.911, 5e-4) << "Cmax r(um) at the foot";
}

TEST(ONDManager, BookkeepingOfPointSubstances) {
  TONDManager manager;
  const TIngredientDef hcl = manager.IngredientDefs[2];
  const TIngredientDef so2 = manager.IngredientDefs[0];
  TPointONDSource* a = manager.AddSource(std::make_unique<TPointONDSource>());
  TPointONDSource* b = manager.AddSource(std::make_unique<TPointONDSource>());
  a->AddIngredient()->Props = hcl;
  b->AddIngredient()->Props = hcl;
  b->AddIngredient()->Props = so2;
  b->Position = {30, 0, 0};
  auto owned = std::make_unique<TONDCalcPoint>();
  TONDCalcPoint* cp = owned.get();
  cp->Position = {10, 0, 0};
  EXPECT_EQ(manager.AddCalcPoint(std::move(owned)), cp);
  EXPECT_EQ(cp->Manager, &manager);
  // Three stack substances give two point substances: the hydrogen chloride of both stacks shares
  // one, with an item for each stack, and PIConc adds those items up.
  ASSERT_EQ(cp->CPIngredientsCount(), 2);
  TCalcPointIngredient* pointHcl = cp->FindIngredientByProps(hcl);
  ASSERT_NE(pointHcl, nullptr);
  EXPECT_EQ(pointHcl->ConcItemsCount(), 2);
  cp->Calc();
  EXPECT_GT(pointHcl->ConcItems(0).SrcConc, 0);
  EXPECT_GT(pointHcl->ConcItems(1).SrcConc, 0);
  EXPECT_DOUBLE_EQ(pointHcl->PIConc(), pointHcl->ConcItems(0).SrcConc + pointHcl->ConcItems(1).SrcConc);
  // An index past the end gives an item without a stack, or null, so callers can test for it.
  EXPECT_EQ(pointHcl->ConcItems(2).Src, nullptr);
  EXPECT_EQ(cp->CPIngredients(5), nullptr);

  // Again: listed once, the wind copied, no duplicate items.
  manager.SetWindSpeed(3);
  manager.AddCalcPoint(cp);
  EXPECT_EQ(manager.CalcPointsCount(), 1);
  EXPECT_EQ(cp->Wind().WindSpeed, 3);
  EXPECT_EQ(pointHcl->ConcItemsCount(), 2);

  // This takes out two items of b. Its sulphur dioxide item was the last of that point substance,
  // while hydrogen chloride keeps the item of a and is now found at index 0. The pointer b is not
  // used after this.
  EXPECT_TRUE(manager.DeleteSource(b));
  EXPECT_EQ(manager.SourcesCount(), 1);
  EXPECT_EQ(cp->SourcesCount(), 1);
  ASSERT_EQ(cp->CPIngredientsCount(), 1) << "the point substance of its last item goes";
  EXPECT_EQ(cp->CPIngredients(0)->Props.Kod, "0316");
  EXPECT_EQ(cp->CPIngredients(0)->ConcItemsCount(), 1);
  TPointONDSource stranger;
  EXPECT_FALSE(manager.DeleteSource(&stranger));
  TONDCalcPoint strangerPoint;
  EXPECT_FALSE(manager.DeleteCalcPoint(&strangerPoint));
  EXPECT_TRUE(manager.DeleteCalcPoint(cp));
  EXPECT_EQ(manager.CalcPointsCount(), 0);
}

TEST(ONDManager, TwoSubstancesOfOneCodeShareAnItemHoldingTheLater) {
  TONDManager manager;
  TPointONDSource* src = manager.AddSource(std::make_unique<TPointONDSource>());
  TSourceIngredient* first = src->AddIngredient();
  TSourceIngredient* second = src->AddIngredient();
  first->Props = second->Props = manager.IngredientDefs[1];
  // The emissions must differ, or the checks below could not tell which substance the shared item
  // holds: the later one overwrites the earlier and is not added to it.
  second->SetStream(3);
  TONDCalcPoint* cp = manager.AddCalcPoint(std::make_unique<TONDCalcPoint>());
  cp->Position = {5, 0, 0};
  cp->Calc();
  ASSERT_EQ(cp->CPIngredientsCount(), 1);
  ASSERT_EQ(cp->CPIngredients(0)->ConcItemsCount(), 1);
  // With no wind option switched on, the point is calculated at the stack's own Umax.
  EXPECT_DOUBLE_EQ(cp->CPIngredients(0)->PIConc(), second->Cz(src->Umax(), 5, 0, 0));
  EXPECT_NE(cp->CPIngredients(0)->PIConc(), first->Cz(src->Umax(), 5, 0, 0));
}

TEST(ONDManager, WindOptionsOfTheManagerRecalculateEveryPointThoseOfAPointNone) {
  WorkedSite site;
  site.point->Position = {300, 40, 0};
  site.point->Calc();
  const double without = site.point->CPIngredients(0)->PIConc();
  site.manager.SetUseWindDirection(true);
  site.manager.SetWindDirectionX(1);
  EXPECT_EQ(site.point->Wind().WindDirection.x, 1);
  // Read without a call of Calc, so the new value proves that the manager's setter passed the wind
  // on and recalculated.
  const double along = site.point->CPIngredients(0)->PIConc();
  EXPECT_NE(along, without) << "recalculated with (1, 0, 0)";
  site.point->SetWindSpeed(5);
  EXPECT_EQ(site.point->CPIngredients(0)->PIConc(), along) << "a point's own setter does not recalculate";
  // A negative speed is ignored here and the 5 stays.
  site.point->SetWindSpeed(-2);
  EXPECT_EQ(site.point->Wind().WindSpeed, 5);
  site.manager.SetWindSpeed(-1);
  EXPECT_EQ(site.manager.Wind().WindSpeed, 0);
  // A new substance reaches the points when the source is linked again.
  site.source->AddIngredient()->Props = site.manager.IngredientDefs[1];
  EXPECT_EQ(site.point->CPIngredientsCount(), 1);
  site.manager.AddSource(site.source);
  EXPECT_EQ(site.point->CPIngredientsCount(), 2);
}

TEST(ONDManager, BuiltInSubstances) {
  TONDManager manager;
  // The other tests pick these definitions by index, so their order matters as much as their
  // codes.
  ASSERT_EQ(manager.IngredientDefs.size(), 3u);
  EXPECT_EQ(manager.IngredientDefs[0].Kod, "0.0330");
  EXPECT_EQ(manager.IngredientDefs[0].Name, "Диоксид серы");
  EXPECT_EQ(manager.IngredientDefs[1].Kod, "0.0301");
  EXPECT_EQ(manager.IngredientDefs[1].PDK, 0.085);
  EXPECT_EQ(manager.IngredientDefs[2].Kod, "0316");
  EXPECT_EQ(manager.IngredientDefs[2].Name, "Гидрохлорид");
}

TEST(ONDManager, DeletingASubstanceTakesItsConcentrationOutOfEveryPoint) {
  TONDManager manager;
  TPointONDSource* a = manager.AddSource(std::make_unique<TPointONDSource>());
  TPointONDSource* b = manager.AddSource(std::make_unique<TPointONDSource>());
  b->Position = {10, 0, 0};
  TSourceIngredient* sulphur = manager.AddIngredientToSource(a, manager.IngredientDefs[0]);
  TSourceIngredient* chlorideA = manager.AddIngredientToSource(a, manager.IngredientDefs[2]);
  // Stack a now carries the same substance twice, yet the point keeps one item for it. That item
  // may go when the second of the two is deleted, not before.
  TSourceIngredient* chlorideA2 = manager.AddIngredientToSource(a, manager.IngredientDefs[2]);
  manager.AddIngredientToSource(b, manager.IngredientDefs[2]);
  TONDCalcPoint* p = manager.AddCalcPoint(std::make_unique<TONDCalcPoint>());
  p->Position = {30, 0, 0};
  p->Calc();
  ASSERT_EQ(p->CPIngredientsCount(), 2);

  EXPECT_TRUE(manager.DeleteIngredient(chlorideA2));
  EXPECT_EQ(a->IngredientsCount(), 2);
  ASSERT_EQ(p->CPIngredients(1)->ConcItemsCount(), 2) << "the stack still emits hydrogen chloride";
  EXPECT_TRUE(manager.DeleteIngredient(chlorideA));
  ASSERT_EQ(p->CPIngredients(1)->ConcItemsCount(), 1);
  EXPECT_EQ(p->CPIngredients(1)->ConcItems(0).Src, b);
  p->Calc();
  // b's item is the last one left, so the sum over the items equals it.
  EXPECT_EQ(p->CPIngredients(1)->PIConc(), p->CPIngredients(1)->ConcItems(0).SrcConc);
  EXPECT_TRUE(manager.DeleteIngredient(sulphur));
  // With sulphur dioxide gone, hydrogen chloride moves from index 1 to 0; an index kept across a
  // deletion would be stale.
  ASSERT_EQ(p->CPIngredientsCount(), 1) << "the point substance left without items goes";
  EXPECT_EQ(p->CPIngredients(0)->Props.Kod, "0316");
  EXPECT_EQ(a->IngredientsCount(), 0);

  TPointONDSource loose;
  TSourceIngredient* stray = loose.AddIngredient();
  EXPECT_FALSE(manager.DeleteIngredient(stray)) << "a substance of no held stack";
  // The refused call must leave the foreign stack as it was.
  EXPECT_EQ(loose.IngredientsCount(), 1);
  EXPECT_FALSE(manager.DeleteIngredient(nullptr));
}

TEST(ONDProperties, TheInspectorWritesThroughTheSettersAndReadsTheDerivedValues) {
  TPointONDSource stack;
  TIniPersist::SetPropFromString(stack, "SourceHeight", "1.5");
  // 1.5 reads back as 2, so the text went through the setter with its lowest height.
  EXPECT_EQ(TIniPersist::GetPropValue(stack, "SourceHeight"), "2");
  TIniPersist::SetPropFromString(stack, "Name", "Труба 1");
  EXPECT_EQ(stack.Name, "Труба 1");
  EXPECT_EQ(TIniPersist::GetPropValue(stack, "Source_f"), FloatToStr(stack.Source_f()));
  // The write is dropped without an exception. Had it gone through, the value would read 1 instead
  // of the 250 of a default stack.
  TIniPersist::SetPropFromString(stack, "Source_f", "1");
  EXPECT_EQ(TIniPersist::GetPropValue(stack, "Source_f"), FloatToStr(stack.Source_f())) << "read-only";
  TSourceIngredient* substance = stack.AddIngredient();
  TIniPersist::SetPropFromString(*substance, "Fkoef", "0.5");
  EXPECT_EQ(substance->Fkoef(), 1);
  TIniPersist::SetPropFromString(*substance, "Stream", "-1");
  EXPECT_EQ(substance->Stream(), 0);
  TONDManager manager;
  TIniPersist::SetPropFromString(manager, "UseWindDirection", "True");
  EXPECT_TRUE(manager.UseWindDirection());
  TIniPersist::SetPropFromString(manager, "WindDirectionY", "-2");
  EXPECT_EQ(manager.Wind().WindDirection.y, -2);
}

TEST(ONDManager, PlacedStacksAndPointsAreNumberedFromTheCountBeforeThem) {
  TONDManager manager;
  TPointONDSource* first = manager.PlaceSource({1, 2, 3});
  EXPECT_EQ(first->Name, "Источник #1");
  EXPECT_EQ(first->Position.z, 3);
  EXPECT_EQ(first->SourceHeight(), 2);
  EXPECT_EQ(manager.PlaceSource({})->Name, "Источник #2");
  manager.DeleteSource(first);
  // The number is the count plus one: after the deletion one stack is left, so the next is again
  // #2. Names therefore cannot serve as keys.
  EXPECT_EQ(manager.PlaceSource({})->Name, "Источник #2") << "a name can repeat after a deletion";
  TONDCalcPoint* point = manager.PlaceCalcPoint({5, 0, 1.5});
  // Points are counted apart from stacks, so this is #1 although two stacks exist.
  EXPECT_EQ(point->Name, "Расчётная точка #1");
  EXPECT_EQ(point->Name2, "Расчётная точка #1");
  EXPECT_EQ(point->Manager, &manager);
  EXPECT_EQ(point->SourcesCount(), 2) << "linked to every stack";
  EXPECT_EQ(manager.PlaceCalcPoint({})->Name, "Расчётная точка #2");
}

}  // namespace

// The insolation manager and the settings and texts of a window diagram.

#include <gtest/gtest.h>

#include <memory>

#include "factors/InsolationFixtures.h"
#include "world/Architect.h"

using namespace insolationtest;

namespace {

// AddDiagramm takes over the unique_ptr and hands back a raw pointer that stays good while the
// diagram is listed. A null diagram gives nullptr and leaves the count at 2. Indexes outside 0 to
// count - 1 give nullptr too.
TEST(InsolationManager, TheDiagramListOwnsItsDiagrams) {
  TWorld world;
  TInsolationManager& manager = *world.SolarManager;
  TMeanSolarDiagramm* first = manager.AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  TMeanSolarDiagramm* second = manager.AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  EXPECT_EQ(manager.AddDiagramm(nullptr), nullptr);
  EXPECT_EQ(manager.DiagrammsCount(), 2);
  EXPECT_EQ(first->ParentWorldObj, &world);
  EXPECT_EQ(first->Manager, &manager);
  EXPECT_EQ(manager.GetDiagramm(1), second);
  EXPECT_EQ(manager.GetDiagramm(2), nullptr);
  EXPECT_EQ(manager.GetDiagramm(-1), nullptr);

  // This one lives on the stack, so a manager that freed whatever it was handed would corrupt
  // memory. DeleteDiagramm has to find the pointer in its list first and answer false when it is
  // absent.
  TMeanSolarDiagramm stranger;
  EXPECT_FALSE(manager.DeleteDiagramm(&stranger)) << "not the manager's to free";
  // From here first dangles and must not be read again. The list closes up behind it, so second
  // moves from index 1 to index 0.
  EXPECT_TRUE(manager.DeleteDiagramm(first));
  EXPECT_EQ(manager.DiagrammsCount(), 1);
  EXPECT_EQ(manager.GetDiagramm(0), second);
  EXPECT_FALSE(manager.DeleteDiagramm(nullptr));
  // A diagram handed over unlisted is freed (a sanitizer build sees a leak otherwise).
  manager.DeleteDiagramm(std::make_unique<TMeanSolarDiagramm>());
  EXPECT_EQ(manager.DiagrammsCount(), 1);
}

TEST(InsolationManager, TheDiagramOfAWindow) {
  SouthWindow site;
  TInsolationManager& manager = *site.world().SolarManager;
  // The site point goes in first, with a null GapObj. A lookup that merely compared GapObj with
  // its argument would match it for a null window, which is what the second check below rules out.
  AddDiagramm(site.world(), MakeXYZ(30, -10, 1));
  EXPECT_FALSE(manager.DiagrammExists(site.window));
  EXPECT_FALSE(manager.DiagrammExists(nullptr)) << "a site point belongs to no window";
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  EXPECT_TRUE(manager.DiagrammExists(site.window));
  EXPECT_EQ(manager.DiagrammOfTheGap(site.window), d);
  EXPECT_EQ(manager.DiagrammOfTheGap(site.wall), nullptr);
}

// The model keeps the diagrams with their windows through the world's list alone; whatever is
// no diagram of that list is left alone.
TEST(InsolationManager, TheWorldsListKeepsTheDiagramsWithTheirWindows) {
  SouthWindow site;
  TWorld& world = site.world();
  IWindowDiagramms* diagramms = world.WindowDiagramms();
  // The manager is cast to the interface before comparing, because the world hands out the
  // interface pointer. It is an ASSERT since the pointer is dereferenced below.
  ASSERT_EQ(diagramms, static_cast<IWindowDiagramms*>(world.SolarManager.get()));
  TMeanSolarDiagramm* d = AddDiagramm(world, MakeXYZ(0, 0, 0), site.window);
  EXPECT_EQ(diagramms->GetDiagramm(0), d);
  EXPECT_EQ(diagramms->WindowOf(*d), site.window);
  EXPECT_EQ(diagramms->WindowOf(*site.wall), nullptr) << "a wall is no diagram";

  diagramms->SetWindowOf(*d, nullptr);
  EXPECT_EQ(d->GapObj, nullptr);
  // The diagram's window is already null here, so an implementation that skipped the type check
  // and wrote to some listed diagram would show up as a non-null GapObj.
  diagramms->SetWindowOf(*site.wall, site.window);
  EXPECT_EQ(d->GapObj, nullptr) << "a wall takes no window";
  diagramms->SetWindowOf(*d, site.window);
  EXPECT_EQ(d->GapObj, site.window);

  TMeanSolarDiagramm stranger;
  EXPECT_FALSE(diagramms->FreeDiagramm(&stranger)) << "not the list's to free";
  EXPECT_FALSE(diagramms->FreeDiagramm(site.wall));
  EXPECT_FALSE(diagramms->FreeDiagramm(nullptr));
  // The key shift answers false for an object that is no diagram, the same way FreeDiagramm does.
  EXPECT_FALSE(diagramms->ShiftDiagrammByKeys(*site.wall, 1, 0.5, MakeXYZ(0, 0, 0)));
  EXPECT_EQ(diagramms->DiagrammsCount(), 1);
  // d is freed here, so only the count may be checked afterwards.
  EXPECT_TRUE(diagramms->FreeDiagramm(d));
  EXPECT_EQ(diagramms->DiagrammsCount(), 0);
}

TEST(InsolationManager, NewDiagramsTakeTheCommonSettings) {
  TInsolationManager manager;
  // The line colour, text height and normative switch set here differ from what a fresh diagram
  // holds, so the checks after AssignPropsToDiagramm can't pass on defaults.
  manager.SetLat(52);
  manager.SetDiagDay(80);
  manager.SetDecretHours(1);
  manager.SetSceneRayLength(45);
  manager.SetLineColor(0x123456);
  manager.SetTextHeight(2.5);
  manager.SetUseNormativColors(true);
  TMeanSolarDiagramm d;
  EXPECT_DOUBLE_EQ(d.TextHeight, 1);
  EXPECT_DOUBLE_EQ(d.LineWidth, 0.1);
  EXPECT_EQ(d.TextColor, 0xFF0000);
  EXPECT_EQ(d.LineColor, 0x8000);
  EXPECT_TRUE(d.UseAutoHeight());
  EXPECT_DOUBLE_EQ(d.Sklonenie(), 11.73);
  manager.AssignPropsToDiagramm(d);
  EXPECT_DOUBLE_EQ(d.Lat(), 52);
  EXPECT_EQ(d.DiagDay(), 80);
  EXPECT_DOUBLE_EQ(d.Sklonenie(), DayToSklonenie(80)) << "the declination follows the day";
  EXPECT_EQ(d.DecretHours, 1) << "so that its clock times agree with the others'";
  EXPECT_DOUBLE_EQ(d.SceneRayLength(), 45);
  EXPECT_EQ(d.LineColor, 0x123456);
  EXPECT_DOUBLE_EQ(d.TextHeight, 2.5);
  EXPECT_TRUE(d.UseNormativColors);
}

TEST(InsolationManager, TheDayReachesEveryDiagramWithItsDeclination) {
  TWorld world;
  TMeanSolarDiagramm* a = AddDiagramm(world, MakeXYZ(0, 0, 1));
  TMeanSolarDiagramm* b = AddDiagramm(world, MakeXYZ(5, 0, 1));
  // The day is set after both diagrams were added, so it can only reach them by the manager
  // passing it on, not through AssignPropsToDiagramm. Days count from 0 for 1 January: 151 days
  // run to the end of May, so day 172 is 151 + 21, the 22nd of June.
  world.SolarManager->SetDiagDay(172);
  for (const TMeanSolarDiagramm* d : {a, b}) {
    EXPECT_EQ(d->DiagDay(), 172);
    EXPECT_NEAR(d->Sklonenie(), 23.749780, 1e-6);
    EXPECT_EQ(d->DiagDayMonth(), "22 июня");
  }
  EXPECT_EQ(world.SolarManager->DiagDayMonth(), "22 июня");
}

TEST(InsolationManager, LatitudeAndStyleArePassedOnWithoutARecast) {
  OpenWorld site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world, MakeXYZ(0, 0, 1.5));
  d->DoRayCast();
  // A copy, not a reference, so that a recast would leave it behind. A latitude of 50 moves
  // sunrise, hence a recast after SetLat would shift the first run's begIdx.
  const THiddenSectors runs = d->HiddenSectors;
  site.world.SolarManager->SetLat(50);
  site.world.SolarManager->SetTextColor(77);
  site.world.SolarManager->SetLineWidth(0.5);
  site.world.SolarManager->SetDecretHours(3);
  EXPECT_DOUBLE_EQ(d->Lat(), 50);
  EXPECT_EQ(d->TextColor, 77);
  EXPECT_DOUBLE_EQ(d->LineWidth, 0.5);
  EXPECT_EQ(d->DecretHours, 3);
  ASSERT_EQ(d->HiddenSectors.size(), runs.size());
  EXPECT_EQ(d->HiddenSectors[0].begIdx, runs[0].begIdx) << "not recast";
}

TEST(InsolationManager, NormativeColoursRecastAndColourEveryDiagram) {
  OpenWorld site;
  TInsolationManager& manager = *site.world.SolarManager;
  TMeanSolarDiagramm* open = AddDiagramm(site.world, MakeXYZ(0, 0, 1.5));
  TMeanSolarDiagramm* narrow = AddDiagramm(site.world, MakeXYZ(10, 0, 1.5));
  // Limits are inclusive minutes: 600 to 700 counts 101 minutes. That is too little for the norm,
  // while the unlimited diagram passes it, so the pair exercises both colours.
  narrow->SetStartLimit(600);
  narrow->SetStopLimit(700);
  // Nothing has been cast yet, so there are no runs to sum.
  EXPECT_EQ(open->InsolationTime(), 0);
  manager.SetUseNormativColors(true);
  EXPECT_TRUE(open->UseNormativColors);
  // The counted day at latitude 60 runs from minute 366 to minute 1074, and 1074 - 366 + 1 = 709.
  EXPECT_EQ(open->InsolationTime(), 709) << "recast";
  // This is also the line colour a fresh diagram starts with, so the change to 0xFF on the narrow
  // diagram is the stronger evidence of recolouring.
  EXPECT_EQ(open->LineColor, 0x8000);
  EXPECT_EQ(narrow->InsolationTime(), 101);
  EXPECT_EQ(narrow->LineColor, 0xFF);
  manager.SetGoodNormativColor(0x00AA00);
  manager.SetBadNormativColor(0x0000AA);
  EXPECT_EQ(open->LineColor, 0x00AA00);
  EXPECT_EQ(narrow->LineColor, 0x0000AA);
  // Switching off doesn't give the diagrams their former line colour back: narrow keeps the last
  // bad colour, and a later change of that colour no longer reaches it.
  manager.SetUseNormativColors(false);
  manager.SetBadNormativColor(0x0000BB);
  EXPECT_EQ(narrow->LineColor, 0x0000AA) << "the switch is off";
}

TEST(InsolationManager, TheDatesOfTheCalculationDay) {
  // The date is 42005, the serial number of 1 January 2015, plus the zero-based day. Day 111 is 90
  // days to the end of March plus 21, so 22 April and 42116. Days 58 and 59 pin the step from 28
  // February to 1 March: the year has no leap day.
  struct TCase {
    int day;
    double date;
    const char* text;
  };
  for (const TCase c : {TCase{0, 42005, "1 января"}, TCase{111, 42116, "22 апреля"}, TCase{364, 42369, "31 декабря"},
                        TCase{58, 42063, "28 февраля"}, TCase{59, 42064, "1 марта"}}) {
    SCOPED_TRACE(c.day);
    TMeanSolarDiagramm d;
    d.SetDiagDay(c.day);
    EXPECT_DOUBLE_EQ(d.DiagDate(), c.date);
    EXPECT_EQ(d.DiagDayMonth(), c.text);
    EXPECT_EQ(InsolationDayMonth(c.day), c.text);
  }
  TInsolationManager manager;
  // A new manager starts on day 111, the 22nd of April.
  EXPECT_DOUBLE_EQ(manager.DiagDate(), 42116);
}

TEST(MeanSolarDiagramm, TheDayAndTheDeclinationFollowEachOther) {
  TMeanSolarDiagramm d;
  // A declination between the solstices occurs twice a year, so the day can't be recovered
  // uniquely. Day 235 lies in August, and the setter settles on day 110 in April, about as far
  // before the June solstice as 235 is after it.
  d.SetSklonenie(DayToSklonenie(235));
  EXPECT_EQ(d.DiagDay(), 110) << "the spring day of that declination";
  d.SetDiagDay(200);
  EXPECT_DOUBLE_EQ(d.Sklonenie(), DayToSklonenie(200));
  d.SetLat(NAN);
  EXPECT_DOUBLE_EQ(d.Lat(), 60) << "not a number is refused";
}

}  // namespace

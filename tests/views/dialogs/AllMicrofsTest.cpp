// The table of all calculation points: listing, rows and their look, recalculation with a stop,
// and the window driven by clicks.
#include "views/dialogs/AllMicrofs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QCheckBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/FailurePoints.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/Workbook.h"
#include "world/Architect.h"

namespace {

// Checks the table of calculation points as plain rows, as a window and as a worksheet.
// ListTheMicrofs collects the groups and points under a group, FillAllMicrofsRows turns that list
// into text rows with separators, and the grid and WriteRowsToSheet present such rows. In the
// window, SpeedButton3 starts a calculation, SpeedButton4 stops it and AfterEachPoint is called
// between points. Each test has its own TWorld, which owns the points; the form only refers to
// them, so the last tests check what happens when a world or a point goes away.
class AllMicrofsTest : public ::testing::Test {
 protected:
  AllMicrofsTest() {
    auto owned = std::make_unique<platform::ScriptedUserInteraction>();
    ui = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
    // With this on, a form calculates as soon as it is given its world, and tests that expect
    // uncalculated points or count the steps of a run would no longer hold.
    Commander().AutoCalc = false;
  }
  TSoundCommander& Commander() { return *world.SoundCommander; }
  TMicrofsGroup& Root() { return *Commander().RootMicrofsGroup(); }
  // A group has to be registered in two places, under its parent for the tree and in the
  // commander's MicrofGroups for lookup by id.
  TMicrofsGroup& Child(TMicrofsGroup& parent, const std::string& name) {
    TMicrofsGroup* group = parent.AddChildGroup<TMicrofsGroup>(&Commander());
    group->GroupName = name;
    group->Visible = true;
    Commander().MicrofGroups.push_back(group);
    // The id is the group's index in MicrofGroups, so it is taken after the push: with three
    // entries it is 2.
    group->GroupID = static_cast<int>(Commander().MicrofGroups.size()) - 1;
    return *group;
  }
  // The point is tied to its group by GroupID alone, which is set before the commander takes
  // ownership.
  TMicrofObj& PointIn(TMicrofsGroup& group, const std::string& name) {
    auto owned = std::make_unique<TMicrofObj>(&world);
    owned->Name = name;
    owned->Coord = MakeXYZ(1, 2.5, 1.5);
    owned->GroupID = group.GroupID;
    owned->Visible = true;
    return *Commander().AddMicrofToList(std::move(owned));
  }
  // Separators become "--", so comparing one column checks their positions as well as the texts.
  static std::vector<std::string> Column(const std::vector<TAllMicrofsRow>& rows, int c) {
    std::vector<std::string> texts;
    for (const TAllMicrofsRow& r : rows) texts.push_back(r.Separator ? "--" : r.Cells[static_cast<std::size_t>(c)]);
    return texts;
  }

  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  // Declared last and so destroyed first, while the scripted interaction is still installed.
  TWorld world;
};

TEST_F(AllMicrofsTest, TheRootGroupAloneHasNoGroupRowAndEachPointEndsWithASeparator) {
  PointIn(Root(), "РТ1");
  PointIn(Root(), "РТ2");
  TAllMicrofsOptions options;
  // Without norms and exceedances each point is left with a day row, a night row and a separator.
  options.Norm = false;
  options.Exceedance = false;
  const auto rows = FillAllMicrofsRows(ListTheMicrofs(&Root(), options), options);
  EXPECT_EQ(Column(rows, 3), (std::vector<std::string>{"тип", "УЗД днём", "УЗД ночью", "--", "УЗД днём", "УЗД ночью", "--"}));
  // Row 0 is the header, so the first point begins at row 1; its name and coordinates stand on
  // that first row only.
  EXPECT_EQ(rows[1].Cells[2], "РТ1");
  EXPECT_EQ(rows[1].Cells[15], "1.00 : 2.50 : 1.50");
  EXPECT_EQ(rows[2].Cells[15], "") << "the night row shows no coordinates";
  EXPECT_TRUE(rows[1].Info.boldVal);
  EXPECT_EQ(rows[1].Info.BackgroundColor, kInfoColour);
  EXPECT_EQ(rows[2].Info.BackgroundColor, kNightColour);
  // Columns 4 to 12 hold the nine octave bands, 13 the equivalent level and 14 the maximum level.
  EXPECT_EQ(rows[0].Cells[4], "31.5 Гц");
  EXPECT_EQ(rows[0].Cells[13], "Lэкв.");
}

TEST_F(AllMicrofsTest, SubgroupsFollowTheirParentsPointsDepthFirstAndHiddenOnesGo) {
  TMicrofsGroup& a = Child(Root(), "А");
  TMicrofsGroup& a1 = Child(a, "А1");
  TMicrofsGroup& hidden = Child(Root(), "Скрытая");
  TMicrofsGroup& underHidden = Child(hidden, "Под скрытой");
  // The subgroup below keeps its own Visible flag set; it must vanish because its parent is
  // hidden.
  hidden.Visible = false;
  PointIn(Root(), "Р");
  PointIn(a, "Па");
  PointIn(a1, "Па1");
  PointIn(hidden, "Пс");
  PointIn(underHidden, "Ппс");
  TAllMicrofsOptions options;
  options.Night = false;
  options.Norm = false;
  options.Exceedance = false;
  const auto rows = FillAllMicrofsRows(ListTheMicrofs(&Root(), options), options);
  // Unlike the case with no subgroups, the root now gets a group row of its own, placed before its
  // loose points.
  EXPECT_EQ(Column(rows, 2), (std::vector<std::string>{"Наименование", "РТ вне групп", "--", "Р", "--", "А", "--", "Па",
                                                       "--", "А1", "--", "Па1", "--"}));
  EXPECT_EQ(rows[1].Info.BackgroundColor, kButtonFaceColour);
  // Neither kind ticked: only the group rows stay.
  options.Territory = false;
  options.Room = false;
  EXPECT_EQ(Column(FillAllMicrofsRows(ListTheMicrofs(&Root(), options), options), 2),
            (std::vector<std::string>{"Наименование", "РТ вне групп", "--", "А", "--", "А1", "--"}));
  // Bound to one group: that group and its subgroups.
  EXPECT_EQ(ListTheMicrofs(&a, TAllMicrofsOptions{}).size(), 4u);
}

TEST_F(AllMicrofsTest, AFacadePointShowsItsOutdoorRowsThenItsRoomRowsThenTheBarrier) {
  TMicrofObj& p = PointIn(Root(), "Ф");
  p.Calculated = true;
  // This flag gives the point room levels and a barrier row besides its outdoor levels.
  p.useBarier = true;
  p.Lp.Day.La = 60;
  // 35.04 against a norm of 35 is 0.04 over, which is shown as 0.0 and so must not be red.
  p.LpFlat.Day.La = 35.04;
  p.PDUFlat.Day.La = 35;
  // 50.1 against 50 is shown as 0.1, so this cell must be red.
  p.LpFlat.Day.MaxLa = 50.1;
  p.PDUFlat.Day.MaxLa = 50;
  // 20 against 25 gives -5.0: a level below its norm is shown as a negative number and not in red.
  p.LpFlat.Day.Okt[0] = 20;
  p.PDUFlat.Day.Okt[0] = 25;
  p.Barier.La = 25;
  TAllMicrofsOptions options;
  options.Territory = false;
  auto rows = FillAllMicrofsRows(ListTheMicrofs(&Root(), options), options);
  // Turning the territory off removes the outdoor rows but keeps the point, because it also counts
  // as a room point.
  EXPECT_EQ(Column(rows, 3),
            (std::vector<std::string>{"тип", "УЗД пом. днём", "ПДУ пом.", "превышение пом.", "УЗД пом. ночью", "ПДУ пом.",
                                      "превышение пом.", "Звукоизоляция преградой", "--"}));
  // The red test reads the shown text.
  const TAllMicrofsRow& exceed = rows[3];
  EXPECT_EQ(exceed.Cells[13], "0.0");
  EXPECT_FALSE(DrawnRed(exceed, exceed.Cells[13]));
  EXPECT_EQ(exceed.Cells[14], "0.1");
  EXPECT_TRUE(DrawnRed(exceed, exceed.Cells[14]));
  EXPECT_EQ(exceed.Cells[4], "-5.0");
  EXPECT_FALSE(DrawnRed(exceed, exceed.Cells[4]));
  EXPECT_EQ(rows[2].Info.ValsColor, kNormColour);
  EXPECT_EQ(rows[7].Cells[13], "25.0");
  options.Territory = true;
  rows = FillAllMicrofsRows(ListTheMicrofs(&Root(), options), options);
  EXPECT_EQ(rows[1].Cells[3], "УЗД днём");
  EXPECT_EQ(rows[1].Cells[13], "60.0");
  // The outdoor level, norm and exceedance for the day take rows 1 to 3, which moves the room's
  // day level from row 1 to row 4.
  EXPECT_EQ(rows[4].Cells[3], "УЗД пом. днём");
  // Without "Помещение" the facade point is not listed.
  options.Room = false;
  // Only the root group's entry is left.
  EXPECT_EQ(ListTheMicrofs(&Root(), options).size(), 1u);
}

// The table of a project just read shows its points' norms but no levels and no exceedances ("—");
// "Пересчитать" fills them, and with the project's "Авторасчёт" the table calculates as it opens.
// Bands without a level (31.5 Hz) and periods without a norm show no exceedance.
TEST_F(AllMicrofsTest, UncalculatedPointsShowNoLevelsAndAutoCalcFillsThemOnOpening) {
  TMicrofObj& p = PointIn(Root(), "РТ");
  Commander().SoundParams.UseFon = true;
  // The point's own background is used, and with no sources in the world it alone makes up the
  // calculated level.
  p.NoDefaultFon = true;
  // The leading 0 stands for no level at 31.5 Hz, so that cell keeps its dash even after a
  // calculation.
  p.TerrFon.Day.Okt = {0, 66, 60, 55, 50, 45, 40, 35, 30};
  p.TerrFon.Night.Okt = {0, 56, 50, 45, 40, 35, 30, 25, 20};
  // At 63 Hz the norm is 63 and the background 66, hence the exceedance of 3.0 in column 5.
  p.PDUTerr.Day.Okt = {79, 63, 52, 45, 39, 35, 32, 30, 28};
  p.PDUTerr.Day.La = 55;
  // -1 marks a missing norm, which must give a dash and not an exceedance computed from -1.
  p.PDUTerr.Night.Okt = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  p.PDUTerr.Night.La = -1;
  // Returns the first row of the given type, which is the day one because day rows come before
  // night rows. A missing row gives a readable text, so the comparison fails with a clear message.
  const auto cell = [](const TAllMicrofsForm& form, const char* type, int c) {
    for (int r = 0; r < form.DayGrid->rowCount(); ++r)
      if (form.DayGrid->item(r, 3)->text() == QString::fromUtf8(type)) return form.DayGrid->item(r, c)->text().toStdString();
    return std::string("(нет строки)");
  };
  {
    TAllMicrofsForm form;
    form.SetWorld(&world, nullptr);
    for (int c = 4; c < 15; ++c) {
      EXPECT_EQ(cell(form, "УЗД днём", c), "—") << c;
      EXPECT_EQ(cell(form, "превышение", c), "—") << c;
    }
    EXPECT_EQ(cell(form, "ПДУ", 5), "63.0") << "the norms stand";
    QTest::mouseClick(form.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(cell(form, "УЗД днём", 4), "—") << "no level at 31.5 Hz";
    EXPECT_EQ(cell(form, "УЗД днём", 5), "66.0");
    EXPECT_EQ(cell(form, "превышение", 4), "—") << "no «превышение −79» at 31.5 Hz";
    EXPECT_EQ(cell(form, "превышение", 5), "3.0");
    // `cell` stops at the day row, so the night exceedance is found by its background colour; grid
    // rows and Rows() share the same index.
    for (int r = 0; r < form.DayGrid->rowCount(); ++r)
      if (form.DayGrid->item(r, 3)->text() == "превышение" && form.Rows()[static_cast<std::size_t>(r)].Info.BackgroundColor == kNightColour)
        for (int c = 4; c < 15; ++c) EXPECT_EQ(form.DayGrid->item(r, c)->text().toStdString(), "—") << "no night norm";
    if (const char* dir = std::getenv("HG_GRAB_DIR")) form.grab().save(QString::fromUtf8(dir) + "/allmicrofs-calculated.png");
  }
  // The first run left the point calculated; marking it changed means the 66.0 below has to come
  // from a new calculation.
  p.MarkChanged();
  Commander().AutoCalc = true;
  TAllMicrofsForm form;
  form.SetWorld(&world, nullptr);
  EXPECT_EQ(cell(form, "УЗД днём", 5), "66.0") << "calculated as the table opens";
}

TEST_F(AllMicrofsTest, AStopAfterTheSecondPointIsToldAndTheTableStays) {
  PointIn(Root(), "1");
  PointIn(Root(), "2");
  PointIn(Root(), "3");
  TAllMicrofsForm form;
  form.SetWorld(&world, nullptr);
  const auto before = form.Rows().size();
  int calculated = 0;
  // The hook runs inside the calculation loop, so clicking here acts like a user pressing stop
  // between two points.
  form.AfterEachPoint = [&] {
    if (++calculated == 2) QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
  };
  // The click returns only when the run has ended or been stopped, so the results can be checked
  // straight away.
  QTest::mouseClick(form.SpeedButton3, Qt::LeftButton);
  EXPECT_EQ(calculated, 2);
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"Расчёт остановлен пользователем!"}));
  EXPECT_EQ(form.Rows().size(), before);
  EXPECT_TRUE(form.SpeedButton4->isChecked());
}

// Points whose calculation fails (here the rooms' preparation before each) are told once, each
// with its cause, when the run ends or is stopped: never a box per point.
TEST_F(AllMicrofsTest, ThePointsWhoseCalculationFailedAreToldOnceWithTheirCauses) {
  PointIn(Root(), "1");
  PointIn(Root(), "2");
  PointIn(Root(), "3");
  // Stays armed until the end of the test, so both cases below run with the failure in place.
  const platform::TArmedFailurePoint roomsFail(platform::TFailurePoint::RoomsPreparation);
  const struct {
    const char* name;
    int stopAfter;  // 0: runs to the end
    std::vector<std::string> points;
  } cases[] = {
      {"to the end", 0, {"1", "2", "3"}},
      {"stopped after the second", 2, {"1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The script keeps messages from earlier cases, so only those added after this count belong to
    // the current run.
    const std::size_t before = ui->Messages().size();
    TAllMicrofsForm form;
    form.SetWorld(&world, nullptr);
    int calculated = 0;
    form.AfterEachPoint = [&] {
      // The counter is at least 1 here, so a stopAfter of 0 never matches and the run goes to its
      // end. The hook is also called after points that failed.
      if (++calculated == c.stopAfter) QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
    };
    QTest::mouseClick(form.SpeedButton3, Qt::LeftButton);
    const std::vector<std::string> all = ui->Messages();
    const std::vector<std::string> told(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    // A stopped run reports the failures first and the stop second; a full run gives the failures
    // alone.
    ASSERT_EQ(told.size(), c.stopAfter > 0 ? 2u : 1u);
    const std::string head = kFailedPointsMessage + std::to_string(c.points.size()) + "\n";
    EXPECT_EQ(told[0].substr(0, head.size()), head) << told[0];
    // The heading ends with one line break and the points are separated by the rest, so three
    // points give exactly three and there is none at the end.
    EXPECT_EQ(std::count(told[0].begin(), told[0].end(), '\n'), static_cast<long>(c.points.size())) << told[0];
    for (const std::string& point : c.points)
      EXPECT_NE(told[0].find("\nРТ «" + point + "»: "), std::string::npos) << point << " in " << told[0];
    if (c.stopAfter > 0) {
      EXPECT_EQ(told[1], "Расчёт остановлен пользователем!");
    }
  }
  // Confirms that the armed failure was really reached.
  EXPECT_GT(roomsFail.Failures(), 0);
}

TEST_F(AllMicrofsTest, TheWindowKeepsDayOrNightAndAnEmptyProjectShowsTheHeaderOnly) {
  TAllMicrofsForm form;
  form.SetWorld(&world, nullptr);
  EXPECT_EQ(form.DayGrid->rowCount(), 1);
  EXPECT_EQ(form.DayGrid->item(0, 2)->text(), "Наименование");
  QTest::mouseClick(form.SpeedButton3, Qt::LeftButton);
  EXPECT_EQ(form.DayGrid->rowCount(), 1);
  PointIn(Root(), "РТ");
  // The point was added without telling the form, so the table shows it only after this button
  // refills it.
  QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
  EXPECT_GT(form.DayGrid->rowCount(), 1);
  form.NeedNigth->setChecked(false);
  form.NeedDay->setChecked(false);
  QTest::mouseClick(form.NeedDay, Qt::LeftButton, {}, QPoint(6, form.NeedDay->height() / 2));
  EXPECT_TRUE(form.NeedDay->isChecked());
  // Both periods are now cleared from code, and the click on another option makes the form restore
  // the day.
  form.NeedDay->setChecked(false);
  form.NeedPDK->click();
  EXPECT_TRUE(form.NeedDay->isChecked()) << "both unticked: День comes back";
  if (const char* dir = std::getenv("HG_GRAB_DIR")) (&form)->grab().save(QString::fromUtf8(dir) + "/allmicrofs.png");
  EXPECT_EQ(form.DayGrid->item(1, 3)->text(), "УЗД днём");
  // The last row is a separator, drawn only 2 pixels high.
  EXPECT_EQ(form.DayGrid->rowHeight(form.DayGrid->rowCount() - 1), 2);
  // A double click on a point's row selects the point and asks for its dialog.
  TMicrofObj* opened = nullptr;
  form.OpenMicrof = [&](TMicrofObj* p) { opened = p; };
  // The signal is emitted directly, so the test does not depend on where the cell lies on screen.
  // Row 1 belongs to the only point, while row 0 is the header and must open nothing.
  emit form.DayGrid->cellDoubleClicked(1, 2);
  EXPECT_EQ(opened, Commander().Microfs.front().get());
  opened = nullptr;
  emit form.DayGrid->cellDoubleClicked(0, 2);
  EXPECT_EQ(opened, nullptr);
  // A closing world is let go.
  form.ReleaseWorld(&world);
  EXPECT_EQ(form.DayGrid->rowCount(), 1);
  // The list refers to objects of the world, so it must be empty before that world is destroyed.
  EXPECT_TRUE(form.TheMicrofsAndGroups().empty());
}

TEST_F(AllMicrofsTest, TheSheetHoldsTheTableAsShown) {
  TMicrofObj& p = PointIn(Root(), "РТ");
  p.Calculated = true;
  p.Lp.Day.La = 56;
  p.PDUTerr.Day.La = 55;
  TAllMicrofsOptions options;
  options.Night = false;
  const auto rows = FillAllMicrofsRows(ListTheMicrofs(&Root(), options), options);
  platform::Workbook book;
  WriteRowsToSheet(rows, book);
  // A cell rows[r].Cells[c] is found at Value(r + 1, c - 1): the name in Cells[2] of row 1 is at
  // (2, 1).
  const platform::Worksheet& sheet = book.Sheet(0);
  EXPECT_EQ(sheet.Name(), "Расчётные точки");
  EXPECT_EQ(sheet.Value(1, 1).text, "Наименование");
  EXPECT_EQ(sheet.Value(2, 1).text, "РТ");
  EXPECT_EQ(sheet.Value(4, 2).text, "превышение");
  // 56 against 55 gives 1, from Cells[13] of row 3, and it is stored as a number and not as text.
  EXPECT_DOUBLE_EQ(sheet.Value(4, 12).number, 1);
  EXPECT_TRUE(sheet.Format(2, 1).Font.Bold);
}

TEST_F(AllMicrofsTest, APointDeletedSinceTheFillIsNeverTouched) {
  PointIn(Root(), "Остаётся");
  TMicrofObj& gone = PointIn(Root(), "Уходит");
  TAllMicrofsForm form;
  form.SetWorld(&world, nullptr);
  // The root group and its two points.
  ASSERT_EQ(form.TheMicrofsAndGroups().size(), 3u);
  int row = -1;
  for (int r = 0; r < static_cast<int>(form.Rows().size()); ++r)
    if (form.Rows()[static_cast<std::size_t>(r)].Point == &gone) row = r;
  ASSERT_GT(row, 0);
  // From here on `gone` refers to a destroyed object, while the table still shows its rows and
  // holds its address.
  world.DeleteMicrofObj(&gone);
  TMicrofObj* opened = nullptr;
  form.OpenMicrof = [&](TMicrofObj* p) { opened = p; };
  // The form has to find out that the point no longer exists without reading through the stored
  // pointer.
  emit form.DayGrid->cellDoubleClicked(row, 2);
  EXPECT_EQ(opened, nullptr);
  form.NeedPDK->click();
  // Any refill lists the world anew, leaving the root group and the one remaining point.
  EXPECT_EQ(form.TheMicrofsAndGroups().size(), 2u);
  QTest::mouseClick(form.SpeedButton3, Qt::LeftButton);
  EXPECT_EQ(form.DayGrid->item(1, 2)->text(), "Остаётся");
}

}  // namespace

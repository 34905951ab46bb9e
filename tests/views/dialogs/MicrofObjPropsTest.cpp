// The calculation point dialog: its header grid, the report grids by source with their looks, the
// copy page, the recalculation and the double click on a source's row.
#include "views/dialogs/MicrofObjProps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <map>

#include "factors/ui/MicRisk.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/dialogs/AllMicrofsTable.h"
#include "world/Architect.h"
#include "world/bodies/Room.h"

namespace {

// Builds points and sources in a world without showing a dialog. Tests either check the row
// builders HeaderGridRows and ReportGridRows directly or put the same point into a form and read
// the grids. CalculatedPoint writes its results by hand, so the expected cells follow from the
// numbers in it and not from a calculation.
class MicrofObjPropsTest : public ::testing::Test {
 protected:
  MicrofObjPropsTest() {
    auto owned = std::make_unique<platform::ScriptedUserInteraction>();
    ui = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
  }
  TSoundCommander& Commander() { return *world.SoundCommander; }
  TMicrofObj& NewPoint(const std::string& name) {
    auto owned = std::make_unique<TMicrofObj>(&world);
    owned->Name = name;
    owned->AutoCalc = false;
    owned->GroupID = 0;
    // The commander's list takes over the point, so the reference stays good after this function
    // returns. NewSource works the same way.
    return *Commander().AddMicrofToList(std::move(owned));
  }
  TSoundObj& NewSource(const std::string& name) {
    auto owned = std::make_unique<TSoundObj>(&world);
    owned->Name = name;
    return *Commander().AddSoundToList(std::move(owned));
  }
  // A point with two contributions and a day exceedance of 2.04 dBA, -3 dB at 63 Hz.
  TMicrofObj& CalculatedPoint() {
    // The day exceedances are level minus norm: 57.04 - 55 = 2.04 for La and 60 - 63 = -3 in band
    // 1.
    TMicrofObj& mic = NewPoint("РТ1");
    mic.Calculated = true;
    mic.Lp.Day.La = 57.04;
    mic.PDUTerr.Day.La = 55;
    mic.Lp.Day.Okt[1] = 60;
    mic.PDUTerr.Day.Okt[1] = 63;
    // A braced list is evaluated from left to right, so "Насос" is created first and becomes
    // CalcResults[0].
    for (TSoundObj* snd : {&NewSource("Насос"), &NewSource("Вентилятор")}) {
      TSoundCalcResults r;
      r.InUse = true;
      r.Snd = snd;
      r.Lp.Day.La = 50;
      // Level and reduction are set in band 0 but power in band 1, so that each source row has
      // both a filled band and an empty one.
      r.Lp.Day.Okt[0] = 48;
      r.Lw.Day.Okt[1] = 90;
      r.ReduceTerr.Day.Okt[0] = 1.5;
      mic.CalcResults.push_back(r);
    }
    return mic;
  }
  // Reduces the report to one word per row, the type column or "--" for a separator, so that the
  // order of the whole grid can be compared at once.
  static std::vector<std::string> Types(const std::vector<TReportRow>& rows) {
    std::vector<std::string> types;
    for (const TReportRow& r : rows) types.push_back(r.Separator ? "--" : r.Cells[3]);
    return types;
  }

  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  // Declared last and so destroyed first, while the scripted interaction is still in place.
  TWorld world;
};

TEST_F(MicrofObjPropsTest, AnOutdoorPointHasThreeHeaderRowsAndFourReportRowsPerSource) {
  TMicrofObj& mic = CalculatedPoint();
  const auto header = HeaderGridRows(mic);
  ASSERT_EQ(header.size(), 3u);
  // In the header grid column 0 holds the caption, the bands start at column 1, La is column 10
  // and Lмакс column 11. Levels are shown rounded, so 57.04 reads "57".
  EXPECT_EQ(header[0][1].Text, "31.5 Гц");
  EXPECT_EQ(header[0][11].Text, "Lмакс");
  EXPECT_EQ(header[1][0].Text, "УЗ день");
  EXPECT_EQ(header[1][10].Text, "57");
  EXPECT_TRUE(header[1][10].Exceeds);
  EXPECT_FALSE(header[1][2].Exceeds);
  // Row numbers used below: 0 is the header, 1 to 3 the summary, 4 a separator, 5 to 7 the first
  // source, 8 a separator, 9 to 11 the second source and 12 the last separator.
  const auto rows = ReportGridRows(mic, false);
  EXPECT_EQ(Types(rows), (std::vector<std::string>{"тип", "территория", "ПДУ", "превышение", "--", "УЗД ", "УЗМ источника",
                                                   "треб.снижение(терр.)", "--", "УЗД ", "УЗМ источника",
                                                   "треб.снижение(терр.)", "--"}));
  const TReportRow& exceed = rows[3];
  // Report columns run three further right than in the header grid: band i is Cells[4 + i], so 63
  // Hz is column 5 and La column 13. 2.04 is shown with one decimal.
  EXPECT_EQ(exceed.Cells[13], "2.0");
  EXPECT_TRUE(ReportCellRed(exceed, 13));
  // A negative exceedance is still shown, but only an actual excess turns red.
  EXPECT_EQ(exceed.Cells[5], "-3.0");
  EXPECT_FALSE(ReportCellRed(exceed, 5));
  EXPECT_EQ(rows[5].Cells[2], "Насос");
  EXPECT_EQ(rows[5].Source, mic.CalcResults[0].Snd);
  EXPECT_EQ(rows[7].Cells[13], "") << "no La for the required reduction";
  // The required reduction of 1.5 dB in band 0 is above zero and so is marked red.
  EXPECT_TRUE(ReportCellRed(rows[7], 4));
  // A band the source brings no level to, or has no power in, reads "—" in its rows, never a 0.0
  // that looks calculated; its required reduction there too.
  EXPECT_EQ(rows[5].Cells[4], "48.0");
  EXPECT_EQ(rows[5].Cells[5], "—") << "no level at 63 Hz";
  EXPECT_EQ(rows[6].Cells[4], "—") << "no power at 31.5 Hz";
  EXPECT_EQ(rows[6].Cells[5], "90.0");
  EXPECT_EQ(rows[7].Cells[5], "—") << "no reduction where there is no level";
  EXPECT_FALSE(ReportCellRed(rows[7], 5));
  EXPECT_EQ(rows[1].Cells[2], "Суммарный в РТ");
  EXPECT_TRUE(rows[1].Info.boldVal);
}

TEST_F(MicrofObjPropsTest, AFacadePointStartsWithTheRoomBlockAndHasFiveRowsPerSource) {
  TMicrofObj& mic = CalculatedPoint();
  mic.useBarier = true;
  ASSERT_EQ(HeaderGridRows(mic).size(), 5u);
  EXPECT_EQ(HeaderGridRows(mic)[3][0].Text, "Звукоизоляция преградой");
  const auto rows = ReportGridRows(mic, true);
  // One header row, a room block and an outdoor block of three rows and a separator each, then
  // four rows and a separator for each of two sources: 1 + 4 + 4 + 10 = 19. The room block takes
  // rows 1 to 4, so the outdoor one starts at row 5, and row 12 is the last row of the first
  // source before its separator.
  ASSERT_EQ(rows.size(), 1u + 4 + 4 + 2 * 5);
  EXPECT_EQ(rows[1].Cells[3], "помещение");
  EXPECT_EQ(rows[5].Cells[3], "территория");
  EXPECT_EQ(rows[12].Cells[3], "треб.снижение(пом.)");
}

TEST_F(MicrofObjPropsTest, ANeverCalculatedPointShowsAnEmptyHeaderRowOnly) {
  TMicrofObj& mic = NewPoint("Пустая");
  const auto rows = ReportGridRows(mic, false);
  ASSERT_EQ(rows.size(), 1u);
  for (const std::string& cell : rows[0].Cells) EXPECT_TRUE(cell.empty());
  EXPECT_EQ(rows[0].Info.BackgroundColor, kInfoColour);
}

// A point not calculated since it was read shows no level in the coloured header, nothing red and
// no contributions; "Пересчитать УЗД" calculates it. Bands without a level (31.5 Hz here) and
// levels without a norm (the night of a kind without one) show no exceedance.
TEST_F(MicrofObjPropsTest, AnUncalculatedPointShowsNoLevelsUntilItIsCalculated) {
  TMicrofObj& mic = CalculatedPoint();
  // The levels and contributions set by CalculatedPoint stay in the point; the flag alone has to
  // keep them off the page.
  mic.Calculated = false;
  // With the background switched on and given by the point itself, the recalculation has levels to
  // show without a placed source. Day band 1 then reads 66, exactly the background value.
  Commander().SoundParams.UseFon = true;
  mic.NoDefaultFon = true;
  mic.TerrFon.Day.Okt = {0, 66, 60, 55, 50, 45, 40, 35, 30};
  mic.TerrFon.Night.Okt = {0, 56, 50, 45, 40, 35, 30, 25, 20};
  // The day norm for 31.5 Hz is 79 while the level there is 0. A plain subtraction would show -79,
  // which is what the "—" expected further down rules out.
  mic.PDUTerr.Day.Okt = {79, 63, 52, 45, 39, 35, 32, 30, 28};
  // -1 stands for a norm that does not exist, so the night row may show levels but neither red
  // cells nor exceedances.
  mic.PDUTerr.Night.Okt = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  mic.PDUTerr.Night.La = -1;
  mic.PDUTerr.Night.MaxLa = -1;
  TMicrofObjPropsForm form;
  form.SetMicrof(&mic);
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c < 12; ++c) {
      EXPECT_EQ(form.HeaderGrid->item(r, c)->text().toStdString(), "—") << r << ":" << c;
      EXPECT_NE(form.HeaderGrid->item(r, c)->foreground().color(), QColor(Qt::red)) << r << ":" << c;
    }
  EXPECT_EQ(form.DayGrid->rowCount(), 1) << "the contributions of an earlier calculation are not shown";

  // The click goes to the button the toolbar made for the action, so the wiring from button to
  // calculation is tested too.
  QTest::mouseClick(form.ToolBar->widgetForAction(form.RecalcAction), Qt::LeftButton);
  EXPECT_TRUE(mic.Calculated);
  EXPECT_EQ(form.HeaderGrid->item(1, 1)->text().toStdString(), "—") << "no level at 31.5 Hz";
  EXPECT_EQ(form.HeaderGrid->item(1, 2)->text().toStdString(), "66");
  EXPECT_EQ(form.HeaderGrid->item(1, 2)->foreground().color(), QColor(Qt::red)) << "66 dB over 63 dB";
  EXPECT_NE(form.HeaderGrid->item(2, 2)->foreground().color(), QColor(Qt::red)) << "no night norm";
  // The project has no source placed: a contribution as a calculation with one leaves it.
  TSoundCalcResults contribution;
  contribution.InUse = true;
  contribution.Snd = &NewSource("Насос");
  // Assigning the list drops the contributions left from CalculatedPoint. The grids are made from
  // it again by RefreshMicView.
  mic.CalcResults = {contribution};
  form.RefreshMicView();
  form.PageControl->setCurrentIndex(1);
  std::map<std::string, int> line;
  // emplace keeps the first row found for each type, so "превышение" leads to the summary row
  // nearest the top.
  for (int r = 0; r < form.DayGrid->rowCount(); ++r) line.emplace(form.DayGrid->item(r, 3)->text().toStdString(), r);
  ASSERT_TRUE(line.contains("превышение"));
  const int exceed = line["превышение"];
  EXPECT_EQ(form.DayGrid->item(exceed, 4)->text().toStdString(), "—") << "no «превышение −79» at 31.5 Hz";
  // 66 - 63 = 3.0 at 63 Hz.
  EXPECT_EQ(form.DayGrid->item(exceed, 5)->text().toStdString(), "3.0");
  form.PageControl->setCurrentIndex(2);
  for (int r = 0; r < form.NightGrid->rowCount(); ++r)
    if (form.NightGrid->item(r, 3)->text() == "превышение")
      for (int c = 4; c < 15; ++c) EXPECT_EQ(form.NightGrid->item(r, c)->text().toStdString(), "—") << c;
  if (const char* dir = std::getenv("HG_GRAB_DIR")) form.grab().save(QString::fromUtf8(dir) + "/microf-calculated.png");
  // Moved, the point's levels no longer stand for it.
  mic.Shift(MakeXYZ(5, 0, 0));
  form.FillLpHeader();
  EXPECT_EQ(form.HeaderGrid->item(1, 2)->text().toStdString(), "—");
  // The form lives on the stack and the point in the world, so the tie between them is undone
  // before the form goes out of scope.
  form.CloseEditor();
}

TEST_F(MicrofObjPropsTest, TheGroupListIsIndentedAndTheRootIsNamed) {
  TMicrofsGroup& root = *Commander().RootMicrofsGroup();
  // An empty name makes the list fall back on "Расчётные точки" for the root. Each level below is
  // indented by two more spaces: "А" by two, "Б" by four.
  root.GroupName.clear();
  TMicrofsGroup* a = root.AddChildGroup<TMicrofsGroup>(&Commander());
  a->GroupName = "А";
  TMicrofsGroup* b = a->AddChildGroup<TMicrofsGroup>(&Commander());
  b->GroupName = "Б";
  std::vector<std::string> lines;
  for (const TGroupLine& line : CopyGroupList(Commander())) lines.push_back(line.Text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Расчётные точки", "  А", "    Б"}));
}

TEST_F(MicrofObjPropsTest, TheDialogCalculatesOnceAndOpensASourceFromItsRow) {
  TMicrofObj& mic = CalculatedPoint();
  // Opened this way, the form is registered in mic.VisualEditor, which is how the second
  // OpenMicrof below finds it again.
  TMicrofObjPropsForm* form = TMicrofObjPropsForm::OpenMicrof(mic);
  EXPECT_EQ(mic.VisualEditor, form);
  EXPECT_EQ(form->windowTitle(), "РТ1");
  EXPECT_EQ(form->HeaderGrid->rowCount(), 3);
  EXPECT_EQ(form->DayGrid->item(3, 13)->text(), "2.0");
  EXPECT_EQ(form->DayGrid->item(3, 13)->foreground().color(), QColor(Qt::red));
  EXPECT_NE(form->DayGrid->item(3, 5)->foreground().color(), QColor(Qt::red));
  EXPECT_EQ(form->HeaderGrid->item(1, 10)->foreground().color(), QColor(Qt::red));
  EXPECT_TRUE(form->PulseNoPulseReportAction->isEnabled());
  std::vector<int> reports;
  // The hook takes the place of the real report, so the test sees just which point and kind each
  // action passes: 0 for the full report, 1 for the separate one and 2 for the summary.
  form->MakeReport = [&](TMicrofObj& m, int kind) {
    EXPECT_EQ(&m, &mic);
    reports.push_back(kind);
  };
  form->AllReportAction->trigger();
  form->PulseNoPulseReportAction->trigger();
  form->SummaryReportAction->trigger();
  EXPECT_EQ(reports, (std::vector<int>{0, 1, 2}));
  TSoundObj* opened = nullptr;
  form->OpenSoundProps = [&](TSoundObj* s) { opened = s; };
  // The signal is emitted directly, with rows as in ReportGridRows: 4 is a separator, 1 belongs to
  // the summary and 5 is the first row of "Насос".
  emit form->DayGrid->cellDoubleClicked(4, 2);
  emit form->DayGrid->cellDoubleClicked(1, 2);
  EXPECT_EQ(opened, nullptr) << "separator and summary rows open nothing";
  emit form->DayGrid->cellDoubleClicked(5, 2);
  EXPECT_EQ(opened, mic.CalcResults[0].Snd);
  // With AutoCalc on, the point could start a calculation of its own beside the one asked for.
  // Recalc must add exactly one to the counter and leave the setting on.
  mic.AutoCalc = true;
  const int before = form->Calculations;
  form->Recalc();
  EXPECT_EQ(form->Calculations, before + 1) << "once, not twice";
  EXPECT_TRUE(mic.AutoCalc);
  EXPECT_TRUE(form->HeaderGroup->title().startsWith("Уровни звукового давления в точке (время на расчёт: "));
  if (const char* dir = std::getenv("HG_GRAB_DIR")) form->grab().save(QString::fromUtf8(dir) + "/microf.png");
  form->showMinimized();
  // Opening a point whose dialog is minimized brings back the same form, restored, and makes no
  // second one.
  EXPECT_EQ(TMicrofObjPropsForm::OpenMicrof(mic), form);
  EXPECT_FALSE(form->windowState() & Qt::WindowMinimized);
  QPointer<TMicrofObjPropsForm> watch(form);
  platform::CloseObjectEditor(mic.VisualEditor);
  // The form is deleted later through the event queue, so those events are sent before the pointer
  // is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

TEST_F(MicrofObjPropsTest, APointInARoomCannotHaveTheSeparateReport) {
  TMicrofObj& mic = NewPoint("В комнате");
  // A room of no storey: the dialog shows its name and its sound properties.
  TRoom room(nullptr);
  room.Name = "Комната";
  mic.ParentRoom = &room;
  TMicrofObjPropsForm form;
  form.SetMicrof(&mic);
  EXPECT_FALSE(form.PulseNoPulseReportAction->isEnabled());
  EXPECT_TRUE(form.AllReportAction->isEnabled());
  form.CloseEditor();
  // The room is a local and dies with the test, while the point lives on in the world until the
  // fixture ends; it must not keep a pointer to the room.
  mic.ParentRoom = nullptr;
}

TEST_F(MicrofObjPropsTest, TheCopyPageCopiesOrTellsItsFailure) {
  TMicrofObj& mic = NewPoint("Эта");
  TMicrofObj& other = NewPoint("Другая");
  mic.Sbar = 3.5;
  TMicrofObjPropsForm* form = TMicrofObjPropsForm::OpenMicrof(mic);
  ASSERT_EQ(form->PointsCheckList->count(), 2);
  form->PageControl->setCurrentIndex(4);
  // Nothing is chosen yet, neither a property nor a target point, so the first click must end in
  // the error message.
  QTest::mouseClick(form->ApplyCopyButton, Qt::LeftButton);
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"Ошибка при проведении операции!"}));
  // Option 1 covers Sbar. Item 1 is "Другая", the second point added, so 3.5 has to arrive there.
  form->CopyOption[1]->setChecked(true);
  form->PointsCheckList->item(1)->setCheckState(Qt::Checked);
  QTest::mouseClick(form->ApplyCopyButton, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(other.Sbar, 3.5);
  form->close();
}

TEST_F(MicrofObjPropsTest, ASourceDeletedSinceTheGridsWereMadeIsNotOpened) {
  TMicrofObj& mic = CalculatedPoint();
  TMicrofObjPropsForm form;
  form.SetMicrof(&mic);
  TSoundObj* opened = nullptr;
  form.OpenSoundProps = [&](TSoundObj* s) { opened = s; };
  ASSERT_EQ(form.DayGrid->item(5, 2)->text(), "Насос");
  // The test does not refresh the grids itself. Whatever row 5 still holds after the deletion, a
  // double click on it must not hand the deleted source to OpenSoundProps.
  world.DeleteSoundObj(mic.CalcResults.empty() ? nullptr : mic.CalcResults[0].Snd);
  emit form.DayGrid->cellDoubleClicked(5, 2);
  EXPECT_EQ(opened, nullptr);
  form.CloseEditor();
}

}  // namespace

namespace {

// Texts of one column from top to bottom. Each row needs an item in that column, because item()
// returns null for a cell that was never set.
QStringList Column(const QTableWidget* table, int column) {
  QStringList texts;
  for (int r = 0; r < table->rowCount(); ++r) texts << table->item(r, column)->text();
  return texts;
}

}  // namespace

TEST_F(MicrofObjPropsTest, ThePageRisksShowsThePointsRisksAndFollowsItsLevels) {
  TMicrofObj& mic = CalculatedPoint();
  mic.Lp.Night.La = 45;
  TMicrofObjPropsForm form;
  form.SetMicrof(&mic);
  ASSERT_EQ(form.PageControl->tabText(3), QStringLiteral("Риски"));
  TMicRiskForm* risks = form.PageControl->widget(3)->findChild<TMicRiskForm*>();
  ASSERT_NE(risks, nullptr) << "the risk window fills the page";
  EXPECT_EQ(risks, form.MicRiskForm);
  EXPECT_EQ(risks->RiskMic, &mic);

  // A second risk window on the same point serves as the reference, so the page is compared with a
  // separate calculation and not with fixed risk numbers.
  TMicRiskForm alone;
  alone.SetRiskMic(&mic);
  alone.CalcOtherRisks();
  // Two empty columns would compare equal, so the reference must have rows first.
  ASSERT_GT(alone.ModelsValueList->rowCount(), 0);
  EXPECT_EQ(Column(risks->ModelsValueList, 1), Column(alone.ModelsValueList, 1));

  const QStringList before = Column(risks->ModelsValueList, 1);
  // Written straight into the point, which tells nobody. FillLpHeader is the step that carries the
  // new level to the risk page; the separate window has to be recalculated by hand.
  mic.Lp.Night.La = 60;
  form.FillLpHeader();
  alone.CalcOtherRisks();
  EXPECT_NE(Column(risks->ModelsValueList, 1), before) << "a night model moves with the night level";
  EXPECT_EQ(Column(risks->ModelsValueList, 1), Column(alone.ModelsValueList, 1));

  form.CloseEditor();
  // The form still exists here, so the risk window can be looked at after the dialog has closed.
  EXPECT_EQ(risks->RiskMic, nullptr) << "the risk window lets go of the point with the dialog";
}

TEST_F(MicrofObjPropsTest, WithoutAnInstalledRiskPageThePageRisksStaysEmpty) {
  // Swaps the installed page maker for an empty one and puts the old one back on leaving the
  // scope, even when an ASSERT ends the test early. The maker is shared by the whole program, so
  // leaving it empty would take the risk page away from other tests.
  struct RiskPageLeftOut {
    RiskPageLeftOut() : previous(InstallPointRiskPage({})) {}
    ~RiskPageLeftOut() { InstallPointRiskPage(previous); }
    TPointRiskPageMaker previous;
  } leftOut;
  ASSERT_TRUE(leftOut.previous) << "the test program installs the risk page as the program does";
  TMicrofObj& mic = CalculatedPoint();
  TMicrofObjPropsForm form;
  form.SetMicrof(&mic);
  ASSERT_EQ(form.PageControl->tabText(3), QStringLiteral("Риски"));
  // The tab keeps its place, so the page numbers after it do not shift, but it has no risk window
  // and no child widgets.
  EXPECT_EQ(form.MicRiskForm, nullptr);
  EXPECT_TRUE(form.PageControl->widget(3)->findChildren<QWidget*>().isEmpty());
  // The levels and the closing go on without risks.
  form.FillLpHeader();
  EXPECT_EQ(form.HeaderGrid->rowCount(), static_cast<int>(HeaderGridRows(mic).size()));
  form.CloseEditor();
  EXPECT_EQ(mic.VisualEditor, nullptr);
}

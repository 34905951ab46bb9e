// The catalogue window as a person uses it: tabs, the category box, the record buttons, the
// protected rows, the unlock panel, charts and the pick into a noise source. Offscreen, against a
// copy of the shipped reference database with a few rows added.
#include "views/catalogue/Agregats.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/catalogue/CatalogueDatabaseFixture.h"
#include "views/catalogue/CatalogueGrid.h"
#include "views/catalogue/CatalogueRequester.h"
#include "views/catalogue/OctaveChart.h"
#include "world/Architect.h"

using platform::Answer;

namespace {

// Drives a TAgregatsForm with simulated clicks and keystrokes, then checks the widgets together
// with the data sets behind them. The base fixture first opens a connection to a database copy
// holding the rows below, and the form is built on that connection. Questions and messages raised
// by the form go to the scripted `answers`, so a test queues its answer before the step that asks.
// A test either opens the window plainly with AgregatsShow or opens it for a source in a local
// TWorld with ShowForSoundPick. Page constants count from one and tab indexes from zero, hence the
// `- 1` throughout.
constexpr const char* kFixtureRows = R"sql(
  insert into SSGroups (SSGroupID, GroupName, NameTitle, SubNameTitle, Val1Title, Val2Title, Val3Title, Val4Title, Val5Title,
    UseVal1, UseVal2, UseVal3, UseVal4, UseVal5)
    values (90, 'Тестовая категория', 'Агрегат', 'Марка агрегата', 'П1', 'П2', 'П3', 'П4', 'П5', 1, 0, 1, 0, 0);
  insert into SSList (SSID, SSGroupID, Name, SubName, isOktav, isAkorr, isLp, Ro, SourceID, SubSourceID, La, Lmax)
    values (900, 90, 'Насос', 'Н-1', 0, 0, 0, 0, 2, 0, 71, 80), (901, 90, 'Компрессор', 'К-2', 0, 0, 0, 0, 2, 0, 65, 0);
  insert into VentList (VLID, Firm, Mark, isDBA, isLp, Ro, KatIn0, KatIn8, KatOut0, KatOkr0, SourceID, SubSourceID)
    values (900, 'AAA', 'B', 0, 0, 0, 81, 89, 70, 60, 4, 1);
)sql";

// Plays the dialog that asks for a pick; the counter separates a completed pick (1) from a failed
// one (0).
class SoundDialogFake : public ICatalogueRequester {
 public:
  Kind RequesterKind() const override { return Kind::SoundDialog; }
  void RefreshSndView() override { ++refreshes; }
  int refreshes = 0;
};

class AgregatsFormTest : public cataloguetest::CatalogueDatabaseTest {
 protected:
  // The base constructor has already connected when this body runs, so the form gets an open
  // connection.
  AgregatsFormTest() : CatalogueDatabaseTest(kFixtureRows) {
    form = std::make_unique<TAgregatsForm>(dm.Connection());
  }
  std::vector<bool> VisibleTabs() const {
    std::vector<bool> visible;
    for (int i = 0; i < form->PageControl->count(); ++i) visible.push_back(form->PageControl->isTabVisible(i));
    return visible;
  }
  // Clicks a row of a grid.
  static void ClickRow(TCatalogueGrid* grid, int row) {
    // visualRect gives viewport coordinates, so a row outside the visible part must be scrolled in
    // first or the click would land on nothing.
    grid->scrollTo(grid->model()->index(row, 0));
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // Compares the shown text of the first column and gives -1 when no row matches.
  static int RowOf(TCatalogueGrid* grid, const QString& text) {
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      if (grid->model()->index(r, 0).data().toString() == text) return r;
    return -1;
  }
  // Rendering is checked on each call, but the picture is written only when HG_GRAB_DIR is set.
  static void Grab(QWidget& window, const char* name) {
    const QPixmap picture = window.grab();
    EXPECT_FALSE(picture.isNull());
    if (const char* dir = std::getenv("HG_GRAB_DIR")) picture.save(QString::fromUtf8(dir) + "/" + name);
  }

  // A member of the derived class, so it is destroyed before the base's scripted interaction is
  // taken down.
  std::unique_ptr<TAgregatsForm> form;
};

TEST_F(AgregatsFormTest, TheMainWindowOpensTheLastChosenPageWithAllTabs) {
  form->AgregatsShow();
  EXPECT_EQ(form->ActivePage(), kPageVent) << "the first showing of the run";
  EXPECT_EQ(form->windowTitle(), "Каталог");
  QTabBar* tabs = form->PageControl->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kPageGlushitel - 1).center());
  EXPECT_EQ(form->Data().CurPage, kPageGlushitel);
  // The page number and the current data set have to change together.
  EXPECT_EQ(form->Data().CurDataSet, &form->Data().GlushitelDataSet);
  form->close();
  EXPECT_FALSE(form->isVisible());
  form->AgregatsShow();
  // The form object remembers the page across a close.
  EXPECT_EQ(form->ActivePage(), kPageGlushitel);
  EXPECT_EQ(VisibleTabs(), std::vector<bool>(10, true));
  EXPECT_FALSE(form->PageView(kPageGlushitel).PickButton->isVisible());
}

TEST_F(AgregatsFormTest, APickForASilencerShowsOnlyItsPageAndReopeningShowsAll) {
  TWorld world;
  // The world's list takes ownership, so the reference holds only as long as `world` does.
  TSoundObj& snd = *world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  SoundDialogFake dialog;
  form->ShowForSoundPick(kPageGlushitel, &snd, &dialog);
  std::vector<bool> expected(10, false);
  expected[kPageGlushitel - 1] = true;
  EXPECT_EQ(VisibleTabs(), expected);
  EXPECT_EQ(form->ActivePage(), kPageGlushitel);
  EXPECT_TRUE(form->PageView(kPageGlushitel).PickButton->isVisible());
  form->close();
  // The form outlives the local world, so closing must drop its pointer to the source.
  EXPECT_EQ(form->Data().SenderSnd, nullptr);
  form->AgregatsShow();
  EXPECT_EQ(VisibleTabs(), std::vector<bool>(10, true));
  EXPECT_FALSE(form->PageView(kPageGlushitel).PickButton->isVisible());
}

TEST_F(AgregatsFormTest, TheFanPickButtonFillsTheRequestingSourceAndClosesTheWindow) {
  TWorld world;
  TSoundObj& snd = *world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  SoundDialogFake dialog;
  form->ShowForSoundPick(kPageVent, &snd, &dialog);
  TCatalogueGrid* grid = form->PageView(kPageVent).Grid;
  const int row = RowOf(grid, "AAA");
  ASSERT_GE(row, 0);
  ClickRow(grid, row);
  // The click has to move the data set's current record, not just the highlight in the grid.
  EXPECT_EQ(form->Data().VentDataSet.AsInteger("VLID"), 900);
  // The added fan has KatIn0 = 81 and KatIn8 = 89, so index 8 showing 89 also proves the bands are
  // not shifted.
  EXPECT_EQ(form->PageView(kPageVent).Chart->Values(0, 0)[8], 89) << "the chart shows the fan chosen";
  QTest::mouseClick(form->PageView(kPageVent).PickButton, Qt::LeftButton);
  // The name is built from Firm and Mark, joined by a comma and a space.
  EXPECT_EQ(snd.InitialData.Vent.VentName, "AAA, B");
  EXPECT_DOUBLE_EQ(snd.InitialData.Vent.KatIn[0], 81);
  EXPECT_EQ(dialog.refreshes, 1);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(AgregatsFormTest, ACategoryChosenWithTheKeyboardFillsTheSourcesGrid) {
  form->AgregatsShow();
  form->PageControl->setCurrentIndex(kPageSS - 1);
  QComboBox* box = form->CategoryBox;
  const int target = box->findText("Тестовая категория");
  // Catches a missing category (-1) and also index 0, which would need no key press and so prove
  // nothing.
  ASSERT_GT(target, 0);
  box->setFocus();
  // Each Down moves one item, so `target` presses reach the category from index 0.
  for (int i = 0; i < target; ++i) QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(form->Data().CurSSGroupID, 90);
  TCatalogueGrid* grid = form->PageView(kPageSS).Grid;
  ASSERT_EQ(grid->model()->rowCount(), 2);
  // The compressor has the higher SSID (901 against 900) yet comes first, so the rows are not in
  // id order.
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Компрессор");
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Агрегат");
  EXPECT_EQ(form->NameLabel->text(), "Агрегат");
  // The group row has UseVal1 = 1, UseVal2 = 0 and UseVal3 = 1, so only the second of these edits
  // is hidden. isVisibleTo tests that relative to the form.
  EXPECT_TRUE(form->ValueEdits[0]->isVisibleTo(form.get()));
  EXPECT_FALSE(form->ValueEdits[1]->isVisibleTo(form.get()));
  EXPECT_TRUE(form->ValueEdits[2]->isVisibleTo(form.get()));
  EXPECT_EQ(form->ValueLabels[2]->text(), "П3");
  // A single-number source: La and Lmax, no band row, the "Lall" series.
  EXPECT_TRUE(form->SSLevelEdits->isVisibleTo(form.get()));
  EXPECT_FALSE(form->SSBandsPanel->isVisibleTo(form.get()));
  TOctaveChart* chart = form->PageView(kPageSS).Chart;
  EXPECT_FALSE(chart->SeriesVisible(0));
  EXPECT_TRUE(chart->SeriesVisible(1));
  // 65 is the La of the compressor, the first row listed, so the chart follows the record without
  // a click on the grid.
  EXPECT_DOUBLE_EQ(chart->Values(1, 0).back(), 65);
  Grab(*form, "catalogue-sources.png");
}

TEST_F(AgregatsFormTest, ANewFanTypedAndSavedIsListed) {
  form->AgregatsShow();
  TCataloguePageView& page = form->PageView(kPageVent);
  const int before = page.Grid->model()->rowCount();
  QTest::mouseClick(page.NewButton, Qt::LeftButton);
  // New stays disabled while the record is unsaved and comes back after Save.
  EXPECT_FALSE(page.NewButton->isEnabled());
  EXPECT_FALSE(form->VentRoEdit->isVisibleTo(form.get()));
  EXPECT_EQ(page.Bands[0].Caption->text(), "на входе, дБ");
  auto* firm = page.Page->findChild<QLineEdit*>("Firm");
  ASSERT_NE(firm, nullptr);
  firm->setFocus();
  QTest::keyClicks(firm, "New firm");
  QTest::keyClick(firm, Qt::Key_Return);
  // Ticking "значения А-корректированы" turns the captions and the axis into dBA at once.
  auto* dba = page.Page->findChild<QCheckBox*>("isDBA");
  // The click aims at the box at the left edge, since the middle of a stretched check box can lie
  // beyond its text.
  QTest::mouseClick(dba, Qt::LeftButton, {}, QPoint(6, dba->height() / 2));
  EXPECT_EQ(page.Bands[1].Caption->text(), "на выходе, дБА");
  EXPECT_EQ(page.Chart->ValueTitle(), "дБА");
  QTest::mouseClick(page.SaveButton, Qt::LeftButton);
  EXPECT_TRUE(page.NewButton->isEnabled());
  // Rereading from the database makes the extra row evidence of a real save, not of a leftover in
  // the edit buffer.
  form->Data().VentDataSet.Requery();
  page.Grid->Refresh();
  EXPECT_EQ(page.Grid->model()->rowCount(), before + 1);
  EXPECT_GE(RowOf(page.Grid, "New firm"), 0);
  EXPECT_EQ(platform::SqlValueToInteger(
                *dm.Connection().QueryValue("select isDBA from VentList where Firm='New firm'")),
            1);
}

TEST_F(AgregatsFormTest, ABuiltInScaleRefusesTypingUntilFiveClicksUnlockIt) {
  form->AgregatsShow();
  form->PageControl->setCurrentIndex(kPageKorrScale - 1);
  TCataloguePageView& page = form->PageView(kPageKorrScale);
  ClickRow(page.Grid, 0);
  // A negative `tip` marks a built-in scale; the refusals below mean something only if the first
  // row is one.
  ASSERT_LT(form->Data().KorrScaleDataSet.AsInteger("tip"), 0);
  auto* name = page.Page->findChild<QLineEdit*>("Name");
  const QString before = name->text();
  EXPECT_FALSE(name->isEnabled());
  EXPECT_FALSE(page.DeleteButton->isEnabled());
  QTest::keyClicks(name, "xyz");
  EXPECT_EQ(name->text(), before);
  EXPECT_EQ(page.Grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
  EXPECT_FALSE(page.Grid->model()->flags(page.Grid->model()->index(0, 0)) & Qt::ItemIsEditable);

  form->PageControl->setCurrentIndex(kPageSS - 1);
  // The question is raised inside one of the clicks, so the answer must already be waiting.
  answers->QueueAnswer(Answer::Yes);
  for (int i = 0; i < kUnlockClicks; ++i) QTest::mouseClick(form->LevelPanel, Qt::LeftButton);
  // The whole series of clicks asks exactly once.
  ASSERT_EQ(answers->Shown().size(), 1u);
  EXPECT_EQ(answers->Shown()[0].text, UnlockQuestion());
  form->PageControl->setCurrentIndex(kPageKorrScale - 1);
  ClickRow(page.Grid, 0);
  EXPECT_TRUE(name->isEnabled());
  EXPECT_TRUE(page.DeleteButton->isEnabled());
  // A click with another page active locks again; closing the window does not.
  form->close();
  form->AgregatsShow();
  EXPECT_TRUE(form->Data().CriticalEditing());
  // The reopened window is still on the scales page, the last one chosen, so this single click
  // counts as one made on another page.
  QTest::mouseClick(form->LevelPanel, Qt::LeftButton);
  EXPECT_FALSE(form->Data().CriticalEditing());
  EXPECT_FALSE(name->isEnabled());
}

TEST_F(AgregatsFormTest, AFailedPickIsToldAndTheWindowStaysOpen) {
  TWorld world;
  TSoundObj loose(&world);
  loose.Commander = nullptr;  // no list of data sources to register the fan's reference with
  SoundDialogFake dialog;
  form->ShowForSoundPick(kPageVent, &loose, &dialog);
  TCatalogueGrid* grid = form->PageView(kPageVent).Grid;
  ClickRow(grid, RowOf(grid, "AAA"));
  QTest::mouseClick(form->PageView(kPageVent).PickButton, Qt::LeftButton);
  // The complete list is compared, so a second message would fail too.
  EXPECT_EQ(answers->Messages(), (std::vector<std::string>{kPickFailed}));
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(dialog.refreshes, 0);
  // `loose` and `dialog` are destroyed before the form, so closing first makes the form drop its
  // pointer to the source.
  form->close();
}

}  // namespace

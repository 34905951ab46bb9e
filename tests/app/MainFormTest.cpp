#include "app/main.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/MainFormTestSupport.h"
#include "app/QtUserInteraction.h"
#include "app/progress.h"
#include "platform/LongWork.h"
#include "views/kit/WindowKit.h"
#include "daylight/KEOMethodTables.h"
#include "daylight/KEOTablesFixture.h"
#include "support/Patience.h"

namespace {

using namespace mainformtest;

TEST(MainForm, OpensWithTheProgramCaption) {
  TMainForm form;
  form.show();
  ASSERT_TRUE(testsupport::WaitUntilShown(&form));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Тишеград 3D"));
}

TEST(MainForm, QtProgressRaisesMaximumAndStartsUncancelled) {
  TMainForm form;
  QtProgress progress(&form);
  auto* window = form.findChild<TProgressForm*>();
  ASSERT_NE(window, nullptr) << "the progress window belongs to the main window";
  EXPECT_FALSE(window->isVisible());

  progress.Init("Расчёт поля", 5, 2);
  EXPECT_EQ(window->ProgressBar1->minimum(), 5);
  EXPECT_EQ(window->ProgressBar1->maximum(), 5) << "a maximum below the minimum is raised to it";
  EXPECT_EQ(window->ProgressBar1->value(), 5);
  EXPECT_EQ(window->NameLabel->text(), QString::fromUtf8("Расчёт поля"));
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Прогресс"));
  progress.Show();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(progress.BreakCalc());

  // The stop button ends the run; the next run starts uncancelled again.
  QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
  EXPECT_TRUE(progress.BreakCalc());
  progress.Init("Расчёт точек", 0, 10);
  EXPECT_FALSE(progress.BreakCalc());
  EXPECT_EQ(window->ProgressBar1->maximum(), 10);
  progress.SetPGVal(7);
  EXPECT_EQ(window->ProgressBar1->value(), 7);
  progress.Close();
  EXPECT_FALSE(window->isVisible());
}

// Long work lets the windows answer while it runs: the progress window is the one the person acts
// on then (the shell's gate holds the input of every other), and its stop stops the work itself,
// whether the work runs the progress or not.
TEST(MainForm, TheProgressWindowActsDuringWorkAndItsStopStopsTheWork) {
  TMainForm form;
  form.show();
  QtProgress progress(&form);
  auto* window = form.findChild<TProgressForm*>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowModality(), Qt::NonModal) << "no modality shuts the other windows' closing out";
  EXPECT_TRUE(windowkit::ActsDuringWork(window->SpeedButton1));
  const platform::LongWork work("Расчёт точки «РТ-1»");
  progress.Init("Добавление точек в модель", 0, 10);
  progress.Show();
  QApplication::processEvents();
  EXPECT_FALSE(platform::RunningWorkStopAsked());
  QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
  EXPECT_TRUE(progress.BreakCalc());
  EXPECT_TRUE(platform::RunningWorkStopAsked());
  progress.Close();
}

class MainFormStart : public ::testing::Test, public MainFormFixture {};

TEST_F(MainFormStart, StartsWithItsStepsCaptionAndNoWorld) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(form->MainDeltaShiftBtn->text(), QString::fromUtf8("Шаг сдвига = .10 м"));
  EXPECT_EQ(form->MainAngleShiftBtn->text(), QString::fromUtf8("Угол сдвига = 1.00 °"));
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Тишеград 3D"));
  EXPECT_EQ(form->PrgVersion, "3.3.3");
  EXPECT_EQ(form->BuildNum, 3);
  EXPECT_FALSE(form->WndComboBox->isEnabled());
  EXPECT_FALSE(form->Panel2->isEnabled());
  EXPECT_FALSE(form->Action("SaveProject")->isEnabled());
  EXPECT_FALSE(form->Action("FileSaveAs1")->isEnabled());
  EXPECT_TRUE(form->Action("FileOpen1")->isEnabled());
  EXPECT_EQ(form->Action("FileOpen1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  // First run: the settings folder was made with the database the program ships.
  EXPECT_TRUE(fs::exists(dir / "settings/hgbase.db3"));
  EXPECT_EQ(form->Settings.HGDBName, (dir / "settings/hgbase.db3").string());
  ASSERT_NE(SQLiteDM, nullptr);
  EXPECT_TRUE(SQLiteDM->Connected());
  // The menu "Файл" holds the recent files with the empty placeholder.
  ASSERT_NE(form->ReopenMenu(), nullptr);
  ASSERT_EQ(form->ReopenMenu()->actions().size(), 1);
  EXPECT_EQ(form->ReopenMenu()->actions()[0]->text(), QString::fromUtf8("(список пуст)"));
}

TEST_F(MainFormStart, ASettingsFileNamingAMissingDatabaseUsesTheShippedOneSilently) {
  fs::create_directories(dir / "settings");
  WriteText(dir / "settings/hushgrove.ini", "[options]\nHGDBName=" + (dir / "gone/hgbase.db3").string() + "\n");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(form->Settings.HGDBName, (data / "hgbase.db3").string());
  EXPECT_TRUE(SQLiteDM->Connected());
}

// A daylight tables file in the settings folder that has not the method's layout: the start
// says which file was refused and goes on with the shipped tables.
TEST_F(MainFormStart, ARefusedDaylightTablesFileIsToldAtTheStart) {
  daylighttest::ShippedTablesAfterwards restore;
  fs::create_directories(dir / "settings");
  WriteText(dir / "settings" / kKEOMethodTablesFileName, "не таблицы\n");
  ASSERT_TRUE(Start());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind("Файл таблиц метода расчёта КЕО " +
                                    (dir / "settings" / kKEOMethodTablesFileName).string() + " не принят: ",
                                0),
            0u)
      << Messages()[0];
  EXPECT_EQ(KEOMethodTablesSource(), "");
}

TEST_F(MainFormStart, WithoutAnyDatabaseTheProgramEndsAfterItsMessage) {
  fs::remove(data / "hgbase.db3");
  folders.DataDir = folders.ProgramDir = (dir / "program").string();
  EXPECT_FALSE(Start());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], MissingDatabaseMessage((dir / "settings/hgbase.db3").string(), folders.DataDir));
  EXPECT_NE(Messages()[0].find("или в каталоге программы ("), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "settings/hgbase.db3")) << "no empty database is made";
  EXPECT_FALSE(form->isVisible());
}

// A build run in place kept its settings and recent files beside itself: they now live in the
// user's folder, which takes them once; the menu lists the old entries and what the program writes
// goes to the user's folder only.
TEST_F(MainFormStart, SettingsKeptBesideTheProgramMoveIntoTheUserFolder) {
  const fs::path program = dir / "program";
  fs::create_directories(program);
  const std::string sample = CopySample();
  WriteText(program / "recentfiles.txt", sample + "\n");
  WriteText(program / "hushgrove.ini", "[options]\nGuideWidth=280\n");
  folders.OldSettingsDir = program.string();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(form->Settings.GuideFormWidth, 280);
  ASSERT_EQ(form->ReopenMenu()->actions().size(), 1);
  EXPECT_EQ(form->ReopenMenu()->actions()[0]->text(), QString::fromStdString(sample));
  const std::string other = WriteSmallProject("other");
  ASSERT_TRUE(form->OpenWorld(other));
  EXPECT_EQ(ReadText(dir / "settings/recentfiles.txt"), other + "\n" + sample + "\n");
  EXPECT_EQ(ReadText(program / "recentfiles.txt"), sample + "\n") << "the old place is only read";
  ASSERT_TRUE(form->CloseAllProjects(false));
  ASSERT_TRUE(form->FormClose());
  EXPECT_NE(ReadText(dir / "settings/hushgrove.ini").find("LastPath=" + projects.string() + "\n"), std::string::npos)
      << ReadText(dir / "settings/hushgrove.ini");
  EXPECT_EQ(ReadText(program / "hushgrove.ini"), "[options]\nGuideWidth=280\n");
}

TEST_F(MainFormStart, TheSampleProjectOpensAsTheActiveWorldAndJoinsTheRecentFiles) {
  ASSERT_TRUE(Start());
  const std::string sample = CopySample();
  ASSERT_TRUE(form->OpenWorld(sample));
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  ASSERT_NE(form->ActiveWorld, nullptr);
  EXPECT_EQ(form->windowTitle(), QString::fromStdString("Тишеград 3D: Квартал (" + sample + ")"));
  EXPECT_TRUE(form->ActiveWorld->Saved);
  EXPECT_EQ(form->ActiveWorld->DeloneList.size(), 1u);
  EXPECT_EQ(form->Settings.LastProjectPath, projects.string());
  ASSERT_EQ(form->ReopenMenu()->actions().size(), 1);
  EXPECT_EQ(form->ReopenMenu()->actions()[0]->text(), QString::fromStdString(sample));
  EXPECT_EQ(ReadText(dir / "settings/recentfiles.txt"), sample + "\n");
  EXPECT_TRUE(form->Action("SaveProject")->isEnabled());
  EXPECT_TRUE(form->Panel2->isEnabled());
}

}  // namespace

// Saving from the main window: Save and Save As, auto-save with its dialog, field files and the
// new project.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "app/AutoSaveParamsDlg.h"
#include "app/MainFormTestSupport.h"
#include "app/NewWorld.h"
#include "app/WorldFiles.h"
#include "core/Delone.h"
#include "noise/calculation/NoiseFieldCalculation.h"
#include "project/ProjectTestSupport.h"
#include "project/XMLData.h"
#include "support/ModalDialogs.h"
#include "support/PersonFieldRunFeedback.h"
#include "support/WindowGrab.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "world/Architect.h"
#include "world/fields/FieldMakers.h"
#include "world/fields/FieldSeries.h"

namespace {

// Field runs tell, ask and save through the services the test installed.
testsupport::PersonFieldRunFeedback feedback;

using namespace mainformtest;

class MainFormSaving : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }

  // The projects folder is moved away (writes into it fail, whoever runs the tests) and back.
  void MoveProjectsAway() { fs::rename(projects, dir / "away"); }
  void MoveProjectsBack() { fs::rename(dir / "away", projects); }

  // A noise map 40 m square over the sample's playground, made and calculated as the command
  // «Расчёт карты шума» makes it.
  TDelone* NewNoiseMap() {
    TWorld& world = *form->ActiveWorld;
    const TAXYZ outline = {MakeXYZ(100, 130, 1.5), MakeXYZ(140, 130, 1.5), MakeXYZ(140, 170, 1.5),
                           MakeXYZ(100, 170, 1.5), MakeXYZ(100, 130, 1.5)};
    TDelone* field = AddNewDelone(world, outline, MakeXYZ(0, 0, 1), 0, kFieldNoise, 10, feedback);
    if (field != nullptr) CalcDeloneSounds(world, field, false, feedback);
    return field;
  }

  // The files of the folder but the marks of the projects open here (platform/OpenMark.h).
  int FilesIn(const fs::path& folder) const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().find(".~hgopen.") == std::string::npos) ++count;
    return count;
  }
};

TEST_F(MainFormSaving, AFailingWriteKeepsTheWorldUnsavedAndTheOldFile) {
  const std::string project = WriteSmallProject("a");
  ASSERT_TRUE(form->OpenWorld(project));
  const std::string before = ReadText(project);
  form->ActiveWorld->Notes = "изменение";
  form->ActiveWorld->Saved = false;
  MoveProjectsAway();
  EXPECT_FALSE(form->SaveProjectExecute());
  MoveProjectsBack();
  EXPECT_FALSE(form->ActiveWorld->Saved);
  EXPECT_EQ(ReadText(project), before);
  // The reason, in the system's words, follows the message.
  EXPECT_EQ(Messages().back(), std::string(kProjectSaveFailed) + "\n\rне удалось создать файл в папке \"" +
                                   projects.string() + "\": " + std::strerror(ENOENT));
  EXPECT_TRUE(form->SaveProjectExecute());
  EXPECT_TRUE(form->ActiveWorld->Saved);
  EXPECT_NE(ReadText(project).find("изменение"), std::string::npos);
  EXPECT_EQ(FilesIn(projects), 1) << "no side file";
}

TEST_F(MainFormSaving, SavingANewProjectAsksForANameAndSaveAsTakesItOver) {
  testsupport::WhenDialogShows<TNewPlanCoordDlgForm>([](TNewPlanCoordDlgForm& dialog) { QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton); });
  form->Action("Action1")->trigger();
  ASSERT_NE(form->ActiveWorld, nullptr);
  TWorld* world = form->ActiveWorld;
  EXPECT_EQ(world->Name, "Проект 1");
  // Cancelled: nothing written, still unsaved.
  person->QueueFileName(std::nullopt);
  EXPECT_FALSE(form->SaveProjectExecute());
  EXPECT_FALSE(world->Saved);
  const std::string target = (projects / "новый").string();
  person->QueueFileName(target);
  form->Action("SaveProject")->trigger();
  EXPECT_TRUE(world->Saved);
  EXPECT_EQ(world->FileName, target + ".hgw");
  EXPECT_EQ(world->Name, "Проект 1");
  EXPECT_TRUE(fs::exists(target + ".hgw"));
  EXPECT_EQ(form->windowTitle(), QString::fromStdString("Тишеград 3D: Проект 1 (" + target + ".hgw)"));
  EXPECT_EQ(form->RecentList.Entries().front(), target + ".hgw");
  EXPECT_EQ(form->Settings.LastProjectPath, projects.string());
  ASSERT_EQ(person->FileNameQuestions().size(), 2u);
  EXPECT_EQ(person->FileNameQuestions()[1].defaultExt, ".hgw");
}

TEST_F(MainFormSaving, AutoSaveWritesTheProjectFileItselfAndSkipsWorldsWithoutOne) {
  const std::string project = WriteSmallProject("auto");
  ASSERT_TRUE(form->OpenWorld(project));
  TWorld* named = form->ActiveWorld;
  form->InitAndShowNewWorld(MakeNewProject("plan", TPlanBounds{}, 0));
  TWorld* unnamed = form->ActiveWorld;
  named->Notes = "автосохранено";
  named->Saved = false;
  form->OnAutoSave(form->TimerOf(named));
  form->OnAutoSave(form->TimerOf(unnamed));
  EXPECT_TRUE(named->Saved);
  EXPECT_NE(ReadText(project).find("автосохранено"), std::string::npos);
  EXPECT_EQ(named->AutoSaveFileName, project);
  EXPECT_FALSE(unnamed->Saved);
  EXPECT_EQ(FilesIn(projects), 1) << "no side file, no temporary file";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainFormSaving, AFailingAutoSaveKeepsTheOldFileAndSaysSoOnce) {
  const std::string project = WriteSmallProject("auto");
  ASSERT_TRUE(form->OpenWorld(project));
  TWorld* world = form->ActiveWorld;
  const std::string before = ReadText(project);
  world->Notes = "новое";
  world->Saved = false;
  MoveProjectsAway();
  form->OnAutoSave(form->TimerOf(world));
  form->OnAutoSave(form->TimerOf(world));
  MoveProjectsBack();
  // The reason, in the system's words, follows the file.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Не удалось выполнить автосохранение проекта в файл:\n\r" + project +
                                                  "\n\rне удалось создать файл в папке \"" + projects.string() +
                                                  "\": " + std::strerror(ENOENT)}));
  EXPECT_EQ(ReadText(project), before);
  EXPECT_EQ(FilesIn(projects), 1);
  EXPECT_FALSE(world->Saved);
  // A success, then a new failure is told again.
  form->OnAutoSave(form->TimerOf(world));
  EXPECT_TRUE(world->Saved);
  MoveProjectsAway();
  form->OnAutoSave(form->TimerOf(world));
  MoveProjectsBack();
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(MainFormSaving, TheAutoSaveDialogTypedWithTheKeyboardSetsEveryTimer) {
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("a")));
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("b")));
  testsupport::WhenDialogShows<TAutoSaveParamsDlgForm>([](TAutoSaveParamsDlgForm& dialog) {
    EXPECT_FALSE(dialog.CheckBox1->isChecked());
    EXPECT_EQ(dialog.SpinEdit1->value(), 10);
    dialog.CheckBox1->setFocus();
    QTest::keyClick(dialog.CheckBox1, Qt::Key_Space);
    dialog.SpinEdit1->setFocus();
    dialog.SpinEdit1->selectAll();
    QTest::keyClicks(dialog.SpinEdit1, "2");
    QTest::keyClick(dialog.SpinEdit1, Qt::Key_Return);
  });
  form->Action("ShowAutoSaveParams")->trigger();
  for (TWorld* world : form->WorldsList.Worlds()) {
    EXPECT_TRUE(form->TimerOf(world)->Enabled());
    EXPECT_EQ(form->TimerOf(world)->IntervalMs(), 120000);
  }
  EXPECT_TRUE(form->Settings.doAutoSave);
  EXPECT_NE(ReadText(dir / "settings/hushgrove.ini").find("doAutoSave=1\nAutoSaveInterval=2"), std::string::npos);
  // Cleared box: every timer stops.
  testsupport::WhenDialogShows<TAutoSaveParamsDlgForm>([](TAutoSaveParamsDlgForm& dialog) {
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    dialog.CheckBox1->setChecked(false);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  });
  form->Action("ShowAutoSaveParams")->trigger();
  for (TWorld* world : form->WorldsList.Worlds()) EXPECT_FALSE(form->TimerOf(world)->Enabled());
  // A world opened later follows the settings.
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("c")));
  EXPECT_FALSE(form->TimerOf(form->ActiveWorld)->Enabled());
  EXPECT_EQ(form->TimerOf(form->ActiveWorld)->IntervalMs(), 120000);
}

TEST_F(MainFormSaving, NewProjectsAreNumberedAndCancellingChangesNothing) {
  testsupport::WhenDialogShows<TNewPlanCoordDlgForm>([](TNewPlanCoordDlgForm& dialog) { QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton); });
  form->Action("Action1")->trigger();
  EXPECT_TRUE(form->WorldsList.Empty());
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Тишеград 3D"));

  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("a")));
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("b")));
  // Opened again after «Отмена», the dialog takes the bounds typed from its first field on, one
  // field after another, and Enter accepts them.
  testsupport::WhenDialogShows<TNewPlanCoordDlgForm>([](TNewPlanCoordDlgForm& dialog) {
    for (const char* bound : {"100", "0", "100", "0"}) {
      QWidget* field = QApplication::focusWidget();
      if (qobject_cast<QLineEdit*>(field) == nullptr) {
        ADD_FAILURE() << "the keyboard is not in a field but in "
                      << (field != nullptr ? field->objectName().toStdString() : std::string("nothing"));
        dialog.reject();
        return;
      }
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, bound);
      QTest::keyClick(field, Qt::Key_Tab);
    }
    QTest::keyClick(dialog.YmaxEdit, Qt::Key_Return);
  });
  form->Action("Action1")->trigger();
  TWorld* world = form->ActiveWorld;
  EXPECT_EQ(world->Name, "Проект 3");
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Тишеград 3D: Проект 3")) << "no file yet";
  EXPECT_FALSE(world->Saved);
  EXPECT_EQ(world->NetOptions.NetMin, (TXYZ{0, 0, 0}));
  EXPECT_EQ(world->NetOptions.NetLen, (TXYZ{100, 100, 0}));
  EXPECT_EQ(world->WBodyes[0].get(), world->Relief);
  EXPECT_TRUE(form->TimerOf(world) != nullptr);
  EXPECT_TRUE(form->Action("SaveProject")->isEnabled());
}

TEST_F(MainFormSaving, EqualPlanBoundsAreRefusedAndTheDialogAsksAgain) {
  int shown = 0;
  std::function<void(TNewPlanCoordDlgForm&)> step = [&](TNewPlanCoordDlgForm& dialog) {
    ++shown;
    if (shown == 1) {
      dialog.XmaxEdit->setText("0");
      QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
      testsupport::WhenDialogShows<TNewPlanCoordDlgForm>(step);
    } else {
      QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    }
  };
  testsupport::WhenDialogShows<TNewPlanCoordDlgForm>(step);
  form->Action("Action1")->trigger();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kBadPlanBounds}));
  EXPECT_TRUE(form->WorldsList.Empty());
}

TEST_F(MainFormSaving, FieldsAreSavedOnlyWhenThereIsOneAndOpenedOnlyIntoAWorld) {
  form->Action("LoadDelone")->trigger();
  EXPECT_TRUE(person->FileNameQuestions().empty()) << "with no world the command does nothing";
  ASSERT_TRUE(form->OpenWorld(CopySample()));
  TWorld* world = form->ActiveWorld;
  ASSERT_EQ(world->DeloneList.size(), 1u);
  world->ActiveDelone = world->DeloneList[0].get();
  const std::string copy = (projects / "копия.hgd").string();
  person->QueueFileName(copy);
  form->Action("SaveDelone")->trigger();
  EXPECT_EQ(world->ActiveDelone->FileName, copy);
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(projects / "копия.hgC"));
  person->QueueFileName(copy);
  form->Action("LoadDelone")->trigger();
  EXPECT_EQ(world->DeloneList.size(), 2u);
  world->ActiveDelone = nullptr;
  const auto asked = person->FileNameQuestions().size();
  form->Action("SaveDelone")->trigger();
  EXPECT_EQ(person->FileNameQuestions().size(), asked) << "no active field: nothing asked";
}

// A noise map made and calculated since the project was opened goes with the project: Ctrl+S
// writes its field and values files beside the project and lists them in "Fields" by their names
// there, closing with such a map not saved asks as for the project, and the project reopens with it.
TEST_F(MainFormSaving, ANoiseMapMadeSinceOpeningIsSavedWithTheProjectAndClosingAsksForIt) {
  const std::string project = CopySample();
  ASSERT_TRUE(form->OpenWorld(project));
  TWorld* world = form->ActiveWorld;
  ASSERT_TRUE(world->Saved);
  TDelone* map = NewNoiseMap();
  ASSERT_NE(map, nullptr);
  const int nodes = map->NodesList.Count();
  ASSERT_GT(nodes, 0);

  person->QueueAnswer(platform::Answer::Cancel);
  EXPECT_FALSE(form->CloseAllProjects(true)) << "the map not saved is asked for";
  ASSERT_FALSE(Questions().empty());
  EXPECT_EQ(Questions().back(), SaveChangesQuestion(world->Name, project));
  ASSERT_EQ(form->ActiveWorld, world);

  PressCtrlS();
  ASSERT_FALSE(map->FileName.empty());
  const fs::path file(map->FileName);
  EXPECT_EQ(file.parent_path(), projects);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(fs::exists(FieldValuesPath(map->FileName)));
  const std::string text = ReadText(project);
  EXPECT_NE(text.find("<FileName>" + file.filename().string() + "</FileName>"), std::string::npos)
      << "listed by its name beside the project";
  EXPECT_NE(text.find("<FileName>district.hgd</FileName>"), std::string::npos);
  const auto asked = Questions().size();
  EXPECT_TRUE(form->CloseAllProjects(true));
  EXPECT_EQ(Questions().size(), asked) << "nothing left to ask for";

  ASSERT_TRUE(form->OpenWorld(project));
  ASSERT_EQ(form->ActiveWorld->DeloneList.size(), 2u);
  EXPECT_EQ(form->ActiveWorld->DeloneList[1]->NodesList.Count(), nodes);
  EXPECT_TRUE(Messages().empty());
}

// Saving the project asks first whether the fields changed since their files were written are
// saved again: No leaves their files, Yes writes them; a save with nothing changed asks nothing.
TEST_F(MainFormSaving, SavingAsksWhetherChangedFieldsAreSavedAgain) {
  ASSERT_TRUE(form->OpenWorld(CopySample()));
  TWorld* world = form->ActiveWorld;
  ASSERT_EQ(world->DeloneList.size(), 1u);
  TDelone* field = world->DeloneList[0].get();
  const std::string fieldFile = (projects / "district.hgd").string();
  ASSERT_EQ(field->FileName, fieldFile);
  const std::string question =
      "Следующие расчётные карты изменены и не сохранены:\n\r" + field->Name + "\n\rСохранить их?";
  fs::remove(projects / "district.hgC");
  field->NeedResave = true;
  world->Saved = false;
  person->QueueAnswer(platform::Answer::No);
  PressCtrlS();
  ASSERT_FALSE(Questions().empty());
  EXPECT_EQ(Questions().back(), question);
  EXPECT_TRUE(world->Saved);
  EXPECT_TRUE(field->NeedResave);
  EXPECT_FALSE(fs::exists(projects / "district.hgC")) << "No writes no field";

  world->Saved = false;
  person->QueueAnswer(platform::Answer::Yes);
  PressCtrlS();
  EXPECT_EQ(Questions().back(), question);
  EXPECT_FALSE(field->NeedResave);
  EXPECT_TRUE(fs::exists(projects / "district.hgC"));
  const auto asked = Questions().size();
  world->Saved = false;
  PressCtrlS();
  EXPECT_EQ(Questions().size(), asked);
  EXPECT_TRUE(Messages().empty());
}

// A file the project names lies beside it in a copied folder: the copy reads and writes its own,
// never the original's; the plain save of the sample keeps the names of its files beside it and
// changes nothing else.
TEST_F(MainFormSaving, ACopiedProjectReadsAndWritesTheFilesBesideItself) {
  const std::string sample = CopySample();
  const std::string before = ReadText(sample);
  ASSERT_TRUE(form->OpenWorld(sample));
  form->ActiveWorld->Saved = false;
  PressCtrlS();
  EXPECT_EQ(projecttest::FirstDifference(ReadText(sample), before), "")
      << "the unchanged sample saved as it was";
  form->CloseAllProjects(false);

  const fs::path copy = dir / "copy";
  fs::copy(projects, copy);
  const std::string originalField = ReadText(projects / "district.hgd");
  const std::string originalValues = ReadText(projects / "district.hgC");
  ASSERT_TRUE(form->OpenWorld((copy / "district.hgw").string()));
  TWorld* world = form->ActiveWorld;
  ASSERT_EQ(world->DeloneList.size(), 1u);
  TDelone& field = *world->DeloneList[0];
  EXPECT_EQ(fs::path(field.FileName).parent_path(), copy);
  // The field changed and written again, as «Пересчитать поле» ends.
  field.Comment = "пересчитано в копии";
  form->ResaveThisDelone(&field);
  EXPECT_NE(ReadText(copy / "district.hgd").find("пересчитано в копии"), std::string::npos);
  EXPECT_TRUE(ReadText(projects / "district.hgd") == originalField) << "the original's field file untouched";
  EXPECT_TRUE(ReadText(projects / "district.hgC") == originalValues) << "the original's values untouched";
}

// The file commands answer the desktop's keys from the real window, and the menu "Файл" shows
// them: Ctrl+N a new project, Ctrl+S saves (asking for a name the first time), Ctrl+Shift+S saves
// under another name, Ctrl+O opens a project.
TEST_F(MainFormSaving, TheFileCommandsAnswerTheDesktopKeysShownInTheMenu) {
  QMenu* file = form->menuBar()->findChild<QMenu*>(QStringLiteral("Файл"));
  ASSERT_NE(file, nullptr);
  const std::vector<std::pair<std::string, QString>> keys = {
      {"Action1", "Ctrl+N"}, {"FileOpen1", "Ctrl+O"}, {"SaveProject", "Ctrl+S"}, {"FileSaveAs1", "Ctrl+Shift+S"}};
  for (const auto& [name, key] : keys) {
    EXPECT_TRUE(file->actions().contains(form->Action(name))) << name;
    EXPECT_EQ(form->Action(name)->shortcut().toString(), key) << name;
  }
  EXPECT_TRUE(form->Action("LoadDelone")->shortcut().isEmpty()) << "Ctrl+O opens projects only";
  file->popup(QPoint(0, 0));
  QApplication::processEvents();
  testsupport::KeepGrab(*file, "file-menu-keys");
  file->hide();
  form->show();
  form->activateWindow();
  QApplication::setActiveWindow(form.get());

  testsupport::WhenDialogShows<TNewPlanCoordDlgForm>([](TNewPlanCoordDlgForm& dialog) { QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton); });
  QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_NE(form->ActiveWorld, nullptr);
  TWorld* world = form->ActiveWorld;
  // The keys go to the main window again once it is active after the dialog closed over it.
  form->activateWindow();
  ASSERT_TRUE(testsupport::WaitUntilActive(form.get()));

  const std::string first = (projects / "первый").string();
  person->QueueFileName(first);
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(world->Saved);
  EXPECT_EQ(world->FileName, first + ".hgw");
  world->Notes = "после Ctrl+S";
  world->Saved = false;
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(world->Saved);
  EXPECT_NE(ReadText(first + ".hgw").find("после Ctrl+S"), std::string::npos);
  EXPECT_EQ(person->FileNameQuestions().size(), 1u) << "a named project is saved without a question";

  const std::string second = (projects / "второй").string();
  person->QueueFileName(second);
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(world->FileName, second + ".hgw");
  EXPECT_NE(ReadText(second + ".hgw").find("после Ctrl+S"), std::string::npos);

  const std::string other = WriteSmallProject("другой", "<Name>Другой</Name>");
  person->QueueFileName(other);
  QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_NE(form->ActiveWorld, nullptr);
  EXPECT_EQ(form->ActiveWorld->FileName, other);
  EXPECT_EQ(person->FileNameQuestions().size(), 3u);
}

}  // namespace

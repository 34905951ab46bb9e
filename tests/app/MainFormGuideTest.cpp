// The main window makes the object tree window at start-up and gives it to the scene windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/MainFormTestSupport.h"
#include "daylight/ui/DaylightUiFixture.h"
#include "daylight/ui/Plot.h"
#include "daylight/ui/SecResults.h"
#include "noise/model/SoundObj.h"
#include "noise/ui/NoiseCalculationCommands.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/bodies/Body.h"
#include "world/selection/WorldSelection.h"

namespace {

// The scene window a test's worlds open in; it outlives the main window that closes them.
struct TestSceneView {
  commandtest::CommandView view;
};

class MainFormGuide : public ::testing::Test, public TestSceneView, public mainformtest::MainFormFixture {
 protected:
  // Starts the program and opens the sample in a scene window of the test's, for which the tree is
  // filled.
  void StartOnTheSample() {
    form->MakeWorldView = [this](TWorld& world) {
      world.AddMirror(&view);
      world.ActiveWnd = &view;
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(form->OpenWorld(CopySample()));
  }
};

TEST_F(MainFormGuide, StartMakesTheTreeWindowAndInstallsItForTheScenes) {
  EXPECT_EQ(form->GuideForm(), nullptr);
  ASSERT_TRUE(Start());
  TGuideForm* guide = form->GuideForm();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(SceneGuide(), guide);
  EXPECT_EQ(guide->windowTitle(), "Указатель");
  EXPECT_EQ(guide->width(), form->Settings.GuideFormWidth);
  EXPECT_EQ(guide->ValueListEditor1()->columnWidth(0), form->Settings.GuideColWidth);
  // Commands the main window has not bound do nothing.
  guide->Model().DeleteKey();
  form.reset();
  EXPECT_EQ(SceneGuide(), nullptr) << "the closed program leaves no tree window behind";
}

TEST_F(MainFormGuide, TheTreeShowsTheActiveWorld) {
  ASSERT_TRUE(Start());
  TGuideForm* guide = form->GuideForm();
  guide->hide();
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("a")));
  TWorld* first = form->ActiveWorld;
  EXPECT_TRUE(guide->isVisible()) << "an opened project shows the tree";
  EXPECT_EQ(guide->Model().CurWorld, first);
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("b")));
  EXPECT_EQ(guide->Model().CurWorld, form->ActiveWorld);
  EXPECT_NE(form->ActiveWorld, first);
  form->SetActiveWorld(first);
  EXPECT_EQ(guide->Model().CurWorld, first);
  // Closing the active world shows the first one left.
  form->CloseWorld(form->WorldsList.World(1));
  EXPECT_EQ(guide->Model().CurWorld, first);
  form->CloseAllProjects(false);
  EXPECT_EQ(guide->Model().CurWorld, nullptr) << "the tree lets go of the last world closed";
  EXPECT_TRUE(guide->Model().Roots.empty());
}

TEST_F(MainFormGuide, TheSettingsKeepTheTreeWidthsAsThePersonLeftThem) {
  ASSERT_TRUE(Start());
  TGuideForm* guide = form->GuideForm();
  guide->resize(420, guide->height());
  guide->ValueListEditor1()->setColumnWidth(0, 170);
  ASSERT_TRUE(form->FormClose());
  const std::string ini = mainformtest::ReadText(dir / "settings/hushgrove.ini");
  EXPECT_NE(ini.find("GuideWidth=" + std::to_string(guide->width()) + "\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("GuideColWidth=170\n"), std::string::npos) << ini;
  EXPECT_GE(guide->Width(), 420);
}

// The tree window shown under the strip with its frame: the width the settings keep is the width
// the next start gives it, start after start.
TEST_F(MainFormGuide, TheTreeWidthReadsBackAsSavedStartAfterStart) {
  std::vector<int> saved;
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    if (start > 0) {
      form = std::make_unique<TMainForm>();
      form->MakeWorldView = [](TWorld&) {};
    }
    ASSERT_TRUE(Start());
    form->ShowAsStrip();
    ASSERT_TRUE(form->OpenWorld(WriteSmallProject("a")));
    TGuideForm* guide = form->GuideForm();
    ASSERT_TRUE(guide->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(guide->width(), form->Settings.GuideFormWidth) << "placed as the settings say";
    person->QueueAnswer(platform::Answer::Yes);  // "Вы уверены, что хотите выйти из программы?"
    ASSERT_TRUE(form->FormClose());
    const std::string ini = mainformtest::ReadText(dir / "settings/hushgrove.ini");
    const auto at = ini.find("GuideWidth=");
    ASSERT_NE(at, std::string::npos) << ini;
    saved.push_back(std::stoi(ini.substr(at + 11)));
    form.reset();
  }
  EXPECT_EQ(saved, std::vector<int>(3, 300)) << "the default width, kept as it was";
}

// The tree's sheet of a source follows a power changed in the source's dialog at once, without the
// source being selected again.
TEST_F(MainFormGuide, TheTreeSheetOfASourceShowsThePowerSetInItsDialog) {
  StartOnTheSample();
  if (HasFatalFailure()) return;
  TGuideForm* guide = form->GuideForm();
  const std::string name = "Трансформаторная подстанция";
  inspectortest::ClickGuideNode(*guide, name);
  auto* source = dynamic_cast<TSoundObj*>(form->ActiveWorld->LastSelected);
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->Name, name);
  ValueListEditor& tree = *guide->ValueListEditor1();
  const QString before = inspectortest::InspectorValue(tree, "УЗМ источника (день)");
  form->ExecuteAction("OpenSoundProps");
  TSoundObjPropsForm* dialog = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TSoundObjPropsForm*>(window); d != nullptr && d->Sound() == source) dialog = d;
  ASSERT_NE(dialog, nullptr);
  const std::string group = inspectortest::InspectorLine(*dialog->ItemsEditor, " Исходные УЗМ источника, дБ") >= 0
                                ? " Исходные УЗМ источника, дБ"
                                : " Измеренные УЗД источника, дБ";
  ASSERT_GE(inspectortest::InspectorLine(*dialog->ItemsEditor, group), 0);
  inspectortest::TypeIntoInspector(*dialog->ItemsEditor, group, "[0; 99; 99; 99; 99; 99; 99; 99; 99]");
  const QString after = inspectortest::InspectorValue(tree, "УЗМ источника (день)");
  EXPECT_NE(after, before);
  guide->Model().ShowProperties(source);
  EXPECT_EQ(inspectortest::InspectorValue(tree, "УЗМ источника (день)"), after) << "as selecting it again shows";
  dialog->close();
  form->CloseAllProjects(false);
}

// "Очистить выделение" on the strip: the tree no longer shows the object as selected, and a click
// on its row selects it again; the coordinate grid at the top of the tree, and a building in its
// group.
TEST_F(MainFormGuide, TheTreeFollowsAClearedSelection) {
  StartOnTheSample();
  if (HasFatalFailure()) return;
  TGuideForm* guide = form->GuideForm();
  guide->show();
  TWorld& world = *form->ActiveWorld;
  TBody* building = nullptr;
  for (const auto& body : world.WBodyes)
    if (building == nullptr && body->BodyTip == kBodyBuilding) building = body.get();
  ASSERT_NE(building, nullptr);
  ASSERT_FALSE(world.Nets.empty());
  QToolButton* clear = form->ToolButton("ClearSelection");
  ASSERT_NE(clear, nullptr);
  for (TWorldBasis* object :
       {static_cast<TWorldBasis*>(world.Nets.front().get()), static_cast<TWorldBasis*>(building)}) {
    TGuideNode* node = guide->Model().NodeOf(object);
    ASSERT_NE(node, nullptr);
    SCOPED_TRACE(node->Caption);
    inspectortest::ClickGuideItem(*guide->TreeView1(), guide->TreeView1()->IndexOf(node));
    ASSERT_EQ(world.LastSelected, object);
    ASSERT_TRUE(node->Selected);

    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(world.Selection.empty());
    EXPECT_FALSE(node->Selected) << "the row is no longer selected";
    ASSERT_NE(guide->Model().SelectedNode(), nullptr);
    EXPECT_EQ(guide->Model().SelectedNode()->Caption, "Проект")
        << "the tree shows the project, as a fill does";
    inspectortest::GrabToDir(*guide, "guide-cleared-selection.png");

    inspectortest::ClickGuideItem(*guide->TreeView1(), guide->TreeView1()->IndexOf(node));
    EXPECT_EQ(world.LastSelected, object) << "a click on the row selects the object again";
    EXPECT_TRUE(node->Selected);
  }
  form->CloseAllProjects(false);
}

// «Отчёт по всем расчётным точкам» reports the selected source at every point: it is offered
// only while a source is selected, its hint saying so otherwise (before, it was offered with no
// source and did nothing). A click on a source's row in the tree offers it, «Очистить
// выделение» withholds it again, as does a building's row.
TEST_F(MainFormGuide, TheReportOfAllPointsIsOfferedOnlyWithASourceSelected) {
  StartOnTheSample();
  if (HasFatalFailure()) return;
  TGuideForm* guide = form->GuideForm();
  guide->show();
  QToolButton* report = form->ToolButton("AllMicrofsReport");
  ASSERT_NE(report, nullptr);
  QAction* action = form->Action("AllMicrofsReport");
  ASSERT_NE(action, nullptr);
  const auto withheld = [&] {
    return !report->isEnabled() && !action->isEnabled() &&
           report->toolTip().toStdString().find(kAllMicrofsReportNeed) != std::string::npos;
  };
  EXPECT_TRUE(testsupport::WaitUntil(withheld)) << report->toolTip().toStdString();
  EXPECT_EQ(report->toolTip().toStdString(),
            std::string("Отчёт по всем расчётным точкам. ") + kAllMicrofsReportNeed);

  inspectortest::ClickGuideNode(*guide, "Трансформаторная подстанция");
  ASSERT_NE(dynamic_cast<TSoundObj*>(form->ActiveWorld->LastSelected), nullptr);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return report->isEnabled() && action->isEnabled(); }));
  EXPECT_EQ(report->toolTip(), QStringLiteral("Отчёт по всем расчётным точкам"));

  QTest::mouseClick(form->ToolButton("ClearSelection"), Qt::LeftButton);
  EXPECT_TRUE(testsupport::WaitUntil(withheld)) << "nothing selected";
  inspectortest::ClickGuideNode(*guide, "Дом 1");
  ASSERT_NE(dynamic_cast<TBody*>(form->ActiveWorld->LastSelected), nullptr);
  EXPECT_TRUE(testsupport::WaitUntil(withheld)) << "a building selected";
  // Run without a source all the same (as a sheet's button may): it says what it needs.
  const std::size_t told = person->Messages().size();
  form->ExecuteAction("AllMicrofsReport", TCommandSender{[] {}});
  ASSERT_EQ(person->Messages().size(), told + 1);
  EXPECT_EQ(person->Messages().back(), kAllMicrofsReportNeed);
  form->CloseAllProjects(false);
  EXPECT_TRUE(withheld()) << "no project";
}

// The tree's "Показать лучи проёма" runs the main window's command, which opens the sections
// table and the drawings of the window selected with its room in the tree's world, owned by the
// tree window.
TEST_F(MainFormGuide, TheTreesRayButtonOpensTheRaysOfTheSelectedWindow) {
  ASSERT_TRUE(Start());
  TGuideForm* guide = form->GuideForm();
  daylightui::SelectedBoxRoom room;
  guide->Model().CurWorld = &room.World();
  EXPECT_EQ(guide->GapRayButton()->toolTip(), QString::fromUtf8("Показать лучи проёма"));
  QTest::mouseClick(guide->GapRayButton(), Qt::LeftButton);
  EXPECT_TRUE(guide->findChildren<TSecResultsForm*>().isEmpty()) << "the room alone has no rays to show";

  AddToSelection(room.World(), room.box.window, true, false);
  QTest::mouseClick(guide->GapRayButton(), Qt::LeftButton);
  const QList<TSecResultsForm*> sections = guide->findChildren<TSecResultsForm*>();
  const QList<TPlotsForm*> drawings = guide->findChildren<TPlotsForm*>();
  ASSERT_EQ(sections.size(), 1);
  ASSERT_EQ(drawings.size(), 1);
  EXPECT_TRUE(sections.front()->isVisible());
  EXPECT_EQ(sections.front()->Grid->rowCount(), 1);
  EXPECT_EQ(drawings.front()->Plot.GapRay.Gap, room.box.window);
  DeleteFromSelection(room.World(), room.box.room);
  QTest::mouseClick(guide->GapRayButton(), Qt::LeftButton);
  EXPECT_EQ(guide->findChildren<TPlotsForm*>().size(), 1) << "a window without its room: nothing";
  // The windows go before the world they show.
  qDeleteAll(sections);
  qDeleteAll(drawings);
  guide->Model().CurWorld = nullptr;
}

}  // namespace

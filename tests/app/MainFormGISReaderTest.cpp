// The main window's GIS import command: the window made once and kept, the import into a new
// project over the bounds of the plan dialog, and a closed project leaving the window's list.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/MainFormTestSupport.h"
#include "exchange/GISTestSupport.h"
#include "exchange/ExportUnit.h"
#include "exchange/ui/ExchangeCommands.h"
#include "exchange/ui/ExportForm.h"
#include "exchange/ui/GISReaderUnit.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "world/bodies/Body.h"

namespace {

using namespace mainformtest;

// A failed Start() is a fatal assertion in SetUp, so GoogleTest skips the test body and no test
// goes on with a half-started window.
class MainFormGISReader : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
  // The import window the command keeps, once made.
  TGISReaderForm* GISWindow() const { return form->Windows().MadeAs<TGISReaderForm>(kGISReaderWindow); }
};

TEST_F(MainFormGISReader, TheCommandIsInTheViewMenuAndMakesItsWindowOnce) {
  QAction* action = form->Action("GISReader");
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->isVisible());
  EXPECT_EQ(action->text(), QString::fromUtf8("Импорт слоя &ГИС"));
  // Menus are found by position, counted from zero: index 2 is the third menu of the bar, so
  // inserting or moving a menu before it breaks this check.
  EXPECT_TRUE(form->menuBar()->actions()[2]->menu()->actions().contains(action)) << "in the «Вид» menu";
  // Looking the window up must not make it: the result stays null until the command has run once.
  EXPECT_EQ(GISWindow(), nullptr);
  action->trigger();
  TGISReaderForm* window = GISWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Импорт слоя ГИС"));
  // Closing may only hide the window. The second trigger has to show the same object again, which
  // the pointer comparison below proves.
  window->close();
  action->trigger();
  EXPECT_EQ(GISWindow(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainFormGISReader, ANewProjectTakesThePlanBoundsAndLeavesTheListWhenClosed) {
  testsupport::TempDir layers;
  testsupport::WriteGdalLayer(layers / "houses.shp", gistest::Houses());
  form->Action("GISReader")->trigger();
  TGISReaderForm* window = GISWindow();
  ASSERT_TRUE(window->FileOpen1Accept((layers / "houses.shp").string()));

  QStringList shown;
  // The handler has to be set before the click on ImportButton, because the plan dialog appears
  // during that import. It notes the four proposed bounds first and only then edits one, so shown
  // holds the values as offered: 0, 0, 70, 10.
  testsupport::WhenDialogShows<TNewPlanCoordDlgForm>([&](TNewPlanCoordDlgForm& dialog) {
    shown << dialog.XminEdit->text() << dialog.YminEdit->text() << dialog.XmaxEdit->text() << dialog.YmaxEdit->text();
    dialog.XmaxEdit->setText(QStringLiteral("200"));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  });
  QTest::mouseClick(window->ImportButton, Qt::LeftButton);
  EXPECT_EQ(shown, (QStringList{"0", "0", "70", "10"}));
  ASSERT_EQ(form->WorldsList.Count(), 1);
  TWorld* world = form->WorldsList.World(0);
  EXPECT_EQ(form->ActiveWorld, world);
  EXPECT_EQ(world->Name, "houses.shp");
  // The dialog offered 70 for the right edge and the handler typed 200, so a bound of at least 200
  // shows that the edited value was used, not the offered one.
  EXPECT_GE(world->BoundBox[1].x, 200);
  int buildings = 0;
  for (const auto& body : world->WBodyes) buildings += body->BodyTip == 1 ? 1 : 0;
  EXPECT_EQ(buildings, 4);
  // The new project is the second entry, at index 1. Entry 0 is there without any project, which
  // is why the count falls back to 1, not 0, after the project is closed.
  ASSERT_EQ(window->PrjComboBox->count(), 2);
  EXPECT_EQ(window->PrjComboBox->itemText(1), QStringLiteral("houses.shp"));
  EXPECT_EQ(Messages().back(), "Импортировано объектов: 4");

  form->CloseWorld(world);
  EXPECT_EQ(window->PrjComboBox->count(), 1);
}

}  // namespace

namespace {

using namespace mainformtest;

class MainFormExportTo : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
  // The export window the command keeps, once made.
  TExportForm* ExportWindow() const { return form->Windows().MadeAs<TExportForm>(kExportWindow); }
};

TEST_F(MainFormExportTo, TheExportWindowFollowsTheActiveProjectAndLetsClosedOnesGo) {
  QAction* action = form->Action("ExportTo");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("Экспорт"));
  action->trigger();
  EXPECT_EQ(ExportWindow(), nullptr) << "no active project: nothing";

  form->InitAndShowNewWorld(gistest::OpenProject("Первый"));
  action->trigger();
  // With a single project open the window is made but stays hidden, and a message is given
  // instead.
  ASSERT_NE(ExportWindow(), nullptr);
  EXPECT_FALSE(ExportWindow()->isVisible());
  EXPECT_EQ(Messages().back(), kOneProjectOpen);

  form->InitAndShowNewWorld(gistest::OpenProject("Второй"));
  TWorld* second = form->ActiveWorld;
  action->trigger();
  EXPECT_TRUE(ExportWindow()->isVisible());
  EXPECT_EQ(ExportWindow()->CurWorld, second);
  // The list offers the other open projects: of the two open, the active one is CurWorld and only
  // the first is listed.
  ASSERT_EQ(ExportWindow()->PrjComboBox->count(), 1);
  EXPECT_EQ(ExportWindow()->PrjComboBox->itemText(0), QStringLiteral("Первый"));

  form->CloseWorld(form->WorldsList.World(0));
  EXPECT_EQ(ExportWindow()->PrjComboBox->count(), 0);
  // This closes the project the window holds as CurWorld, so the window must reset that pointer to
  // null rather than keep a closed project.
  form->CloseWorld(second);
  EXPECT_EQ(ExportWindow()->CurWorld, nullptr);
}

}  // namespace

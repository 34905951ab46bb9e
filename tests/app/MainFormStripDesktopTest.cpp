// The main window as a person meets it on a real window system, a strip across the top of a
// screen narrower than 1 600 px: every command of every tool tab stands in sight on the strip,
// windows of one kind open where they cover none of their kind, and the program has one name on
// the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <string>
#include <vector>

#include "app/MainFormTestSupport.h"
#include "app/ProductSite.h"
#include "noise/model/NoiseLib.h"
#include "support/Patience.h"
#include "support/WindowGrab.h"
#include "views/dialogs/MicrofObjProps.h"
#include "world/selection/WorldSelection.h"

namespace {

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
         std::to_string(r.height());
}

// The window's frame as the window system has it.
QRect Frame(const QWidget& window) { return window.windowHandle()->frameGeometry(); }

class MainFormStripDesktop : public ::testing::Test, public mainformtest::MainFormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartOnTheSample());
    form->ShowAsStrip();
    ASSERT_TRUE(testsupport::WaitUntilActive(form.get()));
  }
  void TearDown() override { CloseWindowsAndProjects(); }

  // The shown windows of the class, in the order they opened.
  template <class Window>
  std::vector<Window*> ShownWindows() const {
    std::vector<Window*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible()) windows.push_back(window);
    return windows;
  }
};

// Each tool tab chosen by a click: every command button it has stands whole on the strip, within
// the screen, with no arrow hiding any of them.
TEST_F(MainFormStripDesktop, EveryToolTabShowsEveryCommandOnTheStrip) {
  const QRect screen = form->windowHandle()->screen()->availableGeometry();
  ASSERT_LT(screen.width(), 1600) << "the test's screen is narrower than the screen the strip must serve";
  QTabBar* tabs = form->PageControl1->tabBar();
  int buttons = 0;
  for (int tab = 0; tab < form->PageControl1->count(); ++tab) {
    if (!form->PageControl1->isTabVisible(tab)) continue;
    QWidget* page = form->PageControl1->widget(tab);
    const std::string caption = form->PageControl1->tabText(tab).toStdString();
    SCOPED_TRACE(caption);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return page->isVisible(); }));
    if (caption == "Шум") testsupport::KeepGrab(*form, ("strip-noise-" + std::to_string(screen.width())).c_str());
    for (QToolButton* button : page->findChildren<QToolButton*>()) {
      if (button->objectName() == QStringLiteral("qt_toolbar_ext_button")) {
        EXPECT_FALSE(button->isVisible()) << "an arrow hides commands";
        continue;
      }
      if (!form->ToolButton(button->objectName().toStdString())) continue;
      const bool offered = button->isVisibleTo(page) || !button->isHidden();
      if (!offered) continue;
      ++buttons;
      const QString name = button->text();
      EXPECT_TRUE(button->isVisible()) << name.toStdString() << " is out of sight";
      const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
      EXPECT_TRUE(page->rect().contains(QRect(button->mapTo(page, QPoint(0, 0)), button->size())))
          << name.toStdString() << " stands at " << Text(onScreen) << ", out of its tab";
      EXPECT_TRUE(screen.contains(onScreen)) << name.toStdString() << " stands at " << Text(onScreen)
                                             << ", out of the screen " << Text(screen);
    }
  }
  EXPECT_GT(buttons, 40) << "the tabs' commands were looked at";
  // The tree below the strip still opens below it.
  EXPECT_GE(Frame(*form->GuideForm()).top(), Frame(*form).bottom()) << "the tree stands below the strip";
}

// Two points' windows opened one after the other: the second opens where it covers no part of the
// title bar of the first, so that the first can still be taken and its rows reached.
TEST_F(MainFormStripDesktop, ASecondWindowOfAKindOpensWhereTheFirstStaysInReach) {
  std::vector<TMicrofObjPropsForm*> opened;
  for (const char* name : {"Детская площадка", "Фасад дома 1"}) {
    SCOPED_TRACE(name);
    TMicrofObj* point = Point(name);
    if (point == nullptr) point = form->ActiveWorld->SoundCommander->Microfs[opened.size()].get();
    AddToSelection(*form->ActiveWorld, point, false, true);
    form->ExecuteAction("OpenMicrof");
    // The window just opened, whichever place the application lists it in, once it is active.
    TMicrofObjPropsForm* added = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
      for (TMicrofObjPropsForm* window : ShownWindows<TMicrofObjPropsForm>())
        if (std::find(opened.begin(), opened.end(), window) == opened.end()) added = window;
      return added != nullptr && added->isActiveWindow();
    })) << "the point's window shows";
    opened.push_back(added);
  }
  ASSERT_EQ(opened.size(), 2u);
  testsupport::KeepScreen("two-point-windows");
  const QRect first = Frame(*opened[0]);
  const QRect second = Frame(*opened[1]);
  const int titleBar = opened[0]->geometry().top() - first.top();
  const QRect firstTitle(first.left(), first.top(), first.width(), titleBar);
  EXPECT_GT(second.top(), firstTitle.bottom())
      << "the second window " << Text(second) << " covers the first's title bar " << Text(firstTitle);
  EXPECT_GT(second.left(), first.left()) << "the second window " << Text(second) << " is cascaded right of the first "
                                         << Text(first);
  EXPECT_NE(first.topLeft(), second.topLeft()) << "both open at " << Text(first);
  const QRect screen = opened[1]->windowHandle()->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(second)) << Text(second) << " stays on the screen " << Text(screen);
}

// The main window's title says the program's name as its dialogs do, with the project open and
// with none.
TEST_F(MainFormStripDesktop, TheMainWindowsTitleNamesTheProgramAsItsDialogsDo) {
  const QString name = QString::fromUtf8(kProductTitle);
  EXPECT_TRUE(form->windowTitle().startsWith(name + ": Квартал")) << form->windowTitle().toStdString();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible())
      EXPECT_FALSE(window->windowTitle().contains("Hushgrove")) << window->windowTitle().toStdString();
  form->CloseAllProjects(false);
  EXPECT_EQ(form->windowTitle(), name);
}

}  // namespace

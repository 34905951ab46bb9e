// The scene window's menu on a real window system: a short right click opens it as a window of
// its own at the pointer, an entry clicked runs its command, and Escape closes it choosing nothing.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "support/Patience.h"
#include "support/WindowGrab.h"
#include "views/scene/SceneEditTestSupport.h"

namespace {

using Op = TWorldOperations;

class SceneMenuDesktop : public scenetest::SceneEditTest {
 protected:
  // The window shown on the screen with the keyboard, a building over 0..20 by 0..10 m, 12 m
  // high, as the building maker makes it, seen from straight above at the middle of the scene.
  void ShowOverBuilding() {
    SetSoftwareGlMessageShown(true);
    const TAXYZ plan{MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0), MakeXYZ(20, 10, 0), MakeXYZ(0, 10, 0)};
    building = world.AddSimpleHouse(0, 12, 90, plan, "дом");
    Open();
    form->resize(640, 480);
    form->show();
    ASSERT_TRUE(testsupport::WaitUntilActive(form.data()));
    viewer->eye = MakeXYZ(10, 5, 100);
    middle = QPoint(Viewer()->width() / 2, Viewer()->height() / 2);
    viewer->points[{middle.x(), middle.y()}] = MakeXYZ(10, 5, 50);
  }
  // The menu once it stands on the screen after a short right click at the middle.
  QMenu* RightClickMenu() {
    Click(middle, Qt::RightButton);
    QMenu* menu = form->PopupMenu1;
    const bool shown = testsupport::WaitUntil([&] {
      const QWindow* window = menu->windowHandle();
      return menu->isVisible() && window != nullptr && window->isExposed();
    });
    return shown ? menu : nullptr;
  }
  // A click on the menu's entry of that caption, as the person moves there and clicks.
  static void ClickEntry(QMenu& menu, const QString& caption) {
    QAction* entry = nullptr;
    for (QAction* action : menu.actions())
      if (action->isVisible() && action->text() == caption) entry = action;
    ASSERT_NE(entry, nullptr) << caption.toStdString();
    const QPoint at = menu.actionGeometry(entry).center();
    QTest::mouseMove(&menu, at);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return menu.activeAction() == entry; }));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, at);
  }

  TBody* building = nullptr;
  QPoint middle;
};

TEST_F(SceneMenuDesktop, AnEntryOfTheMenuClickedRunsItsCommandAndEscapeChoosesNothing) {
  ShowOverBuilding();
  Click(middle);
  ASSERT_TRUE(building->Selected);

  QMenu* menu = RightClickMenu();
  ASSERT_NE(menu, nullptr) << "a short right click opens the menu";
  testsupport::KeepScreen("scene-menu-open");
  ClickEntry(*menu, QString::fromUtf8("Скопировать"));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !menu->isVisible(); })) << "the menu closes on the entry";
  EXPECT_TRUE(person->Messages().empty());
  EXPECT_EQ(form->ActiveOperation, Op::wCopy) << "the copy follows the pointer";
  EXPECT_EQ(form->ObjectsForCopy, std::vector<TBody*>{building});

  const std::size_t bodies = world.WBodyes.size();
  menu = RightClickMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(form->EditPaste1->isVisible()) << "a copy under way offers «Вставить»";
  EXPECT_FALSE(form->EditCopy1->isVisible());
  QTest::mouseMove(menu, menu->actionGeometry(form->EditPaste1).center());
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !menu->isVisible(); })) << "Escape closes the menu";
  EXPECT_EQ(world.WBodyes.size(), bodies) << "nothing pasted";
  EXPECT_EQ(form->ActiveOperation, Op::wCopy) << "the copy still follows the pointer";
}

}  // namespace

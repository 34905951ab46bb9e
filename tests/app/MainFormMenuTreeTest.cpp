// The main window's whole built command tree — the menus, the tool bar, the tool tabs with their
// buttons, the left tool bar and every action of the window — written out as text, before and
// after a project is opened, and compared with the recording in fixtures/main-menu-tree.txt.
// A caption, an order, a key, a hint, a radio group or an enabled state that changes fails here.
// With HG_RECORD_MENU_TREE set to a file name the test writes the tree there as well.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainFormTestSupport.h"

namespace {

using namespace mainformtest;

std::string S(const QString& text) {
  return text.toStdString();
}

char Flag(bool value) {
  return value ? '1' : '0';
}

class TreeWriter {
 public:
  explicit TreeWriter(TMainForm& form) : form_(form) { NameGroups(); }

  std::string Write() {
    for (QAction* menu : form_.menuBar()->actions()) WriteMenuAction(menu, 0);
    Line(0) << "toolbar " << S(form_.ActionToolBar1->objectName());
    for (QAction* action : form_.ActionToolBar1->actions()) WriteAction(action, 1);
    for (int index = 0; index < form_.PageControl1->count(); ++index) WriteTab(index);
    Line(0) << "leftbar " << S(form_.ToolBar1->objectName()) << " enabled=" << Flag(form_.ToolBar1->isEnabled());
    WriteBarButtons(*form_.ToolBar1);
    Line(0) << "actions";
    for (QAction* action : SortedActions()) WriteAction(action, 1);
    return out_.str();
  }

 private:
  std::ostream& Line(int depth) {
    out_ << '\n' << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    return out_;
  }

  // Radio groups are named by the first of their members in name order.
  void NameGroups() {
    for (QAction* action : SortedActions()) {
      QActionGroup* group = action->actionGroup();
      if (group != nullptr && groups_.count(group) == 0) groups_[group] = S(action->objectName());
    }
  }

  std::vector<QAction*> SortedActions() const {
    std::vector<QAction*> actions;
    for (QAction* action : form_.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
      if (!action->objectName().isEmpty()) actions.push_back(action);
    std::sort(actions.begin(), actions.end(),
              [](QAction* a, QAction* b) { return a->objectName() < b->objectName(); });
    return actions;
  }

  void WriteMenuAction(QAction* item, int depth) {
    if (item->isSeparator()) {
      Line(depth) << "separator";
      return;
    }
    QMenu* menu = item->menu();
    if (menu == nullptr) {
      WriteAction(item, depth);
      return;
    }
    Line(depth) << "menu \"" << S(item->text()) << "\" name=" << S(menu->objectName())
                << " enabled=" << Flag(item->isEnabled()) << " visible=" << Flag(item->isVisible());
    for (QAction* entry : menu->actions()) WriteMenuAction(entry, depth + 1);
  }

  void WriteAction(QAction* action, int depth) {
    const auto group = groups_.find(action->actionGroup());
    Line(depth) << "action " << S(action->objectName()) << " \"" << S(action->text()) << "\" tip=\""
                << S(action->toolTip()) << "\" status=\"" << S(action->statusTip()) << "\" key=\""
                << S(action->shortcut().toString()) << "\" enabled=" << Flag(action->isEnabled())
                << " visible=" << Flag(action->isVisible()) << " checkable=" << Flag(action->isCheckable())
                << " checked=" << Flag(action->isChecked())
                << " group=" << (group == groups_.end() ? std::string("-") : group->second);
  }

  void WriteTab(int index) {
    QWidget* page = form_.PageControl1->widget(index);
    Line(0) << "tab " << S(page->objectName()) << " \"" << S(form_.PageControl1->tabText(index))
            << "\" enabled=" << Flag(page->isEnabled()) << " shown=" << Flag(form_.PageControl1->isTabVisible(index));
    for (QToolBar* bar : page->findChildren<QToolBar*>()) WriteBarButtons(*bar);
    if (auto* bar = qobject_cast<QToolBar*>(page)) WriteBarButtons(*bar);
    if (qobject_cast<QToolBar*>(page) == nullptr && page->layout() != nullptr) WriteLaidButtons(*page->layout());
  }

  // The buttons a tab lays out itself, in their order, a mark between two groups written as the
  // separator it stands for.
  void WriteLaidButtons(QLayout& layout) {
    for (int i = 0; i < layout.count(); ++i) {
      QWidget* widget = layout.itemAt(i)->widget();
      if (widget == nullptr) continue;
      auto* button = qobject_cast<QToolButton*>(widget);
      if (button == nullptr) {
        Line(1) << "separator";
        continue;
      }
      WriteButton(*button, !button->isHidden());
    }
  }

  void WriteButton(const QToolButton& button, bool visible) {
    Line(1) << "button " << S(button.objectName()) << " \"" << S(button.text()) << "\" tip=\"" << S(button.toolTip())
            << "\" status=\"" << S(button.statusTip()) << "\" enabled=" << Flag(button.isEnabled())
            << " visible=" << Flag(visible);
  }

  void WriteBarButtons(QToolBar& bar) {
    for (QAction* action : bar.actions()) {
      if (action->isSeparator()) {
        Line(1) << "separator";
        continue;
      }
      auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action));
      if (button == nullptr) continue;
      WriteButton(*button, action->isVisible());
    }
  }

  TMainForm& form_;
  std::map<QActionGroup*, std::string> groups_;
  std::ostringstream out_;
};

class MainFormMenuTree : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
  void TearDown() override { form->CloseAllProjects(false); }
};

// The recording's lines that differ from the built tree's, with their numbers.
std::string Differences(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected);
  std::istringstream b(actual);
  std::ostringstream told;
  std::string left;
  std::string right;
  int number = 0;
  int shown = 0;
  while (shown < 20) {
    const bool moreLeft = static_cast<bool>(std::getline(a, left));
    const bool moreRight = static_cast<bool>(std::getline(b, right));
    if (!moreLeft && !moreRight) break;
    ++number;
    if (moreLeft && moreRight && left == right) continue;
    told << "line " << number << "\n  recorded: " << (moreLeft ? left : "(none)")
         << "\n  built:    " << (moreRight ? right : "(none)") << '\n';
    ++shown;
  }
  return told.str();
}

TEST_F(MainFormMenuTree, TheBuiltMenusTabsAndActionsAreTheRecordedOnes) {
  std::string tree = "# at start" + TreeWriter(*form).Write();
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("small")));
  tree += "\n# with a project open" + TreeWriter(*form).Write() + "\n";
  // The recent files name the project in this run's temporary folder.
  for (std::size_t at = tree.find(projects.string()); at != std::string::npos; at = tree.find(projects.string()))
    tree.replace(at, projects.string().size(), "<projects>");

  if (const char* record = std::getenv("HG_RECORD_MENU_TREE")) WriteText(record, tree);
  const std::string recorded = ReadText(testsupport::SourceDir() / "tests/app/fixtures/main-menu-tree.txt");
  ASSERT_FALSE(recorded.empty()) << "the recording is there";
  EXPECT_TRUE(recorded == tree) << Differences(recorded, tree);
}

}  // namespace

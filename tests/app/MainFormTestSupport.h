#pragma once
// A main window started on temporary folders with a scripted person at the desk, the sample
// project copied where a test may change it, and views that stand in for scene windows.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainCommandsTestSupport.h"
#include "app/UpdateTransport.h"
#include "app/main.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/ScriptedUserInteraction.h"
#include "project/ProjectTestSupport.h"
#include "support/ModalDialogs.h"
#include "support/Patience.h"
#include "support/ReferenceListsGuard.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"

namespace mainformtest {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// The visible top-level window of that kind, or none.
template <class Window>
Window* Shown() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible()) return window;
  return nullptr;
}

// A view that is no scene window and notes that it was closed.
class FakeView : public commandtest::CommandView {
 public:
  FakeView() : CommandView(TMirrorKind::Other) {}
  void CloseMirror() override {
    CommandView::CloseMirror();
    closed = true;
  }
  bool closed = false;
};

// A click on the tool tab, then on the tool's button when it is in sight, else on its entry in
// the menu of the tab's arrow. The menu runs while it shows: the entry is found once the menu is
// on the screen and the menu closes on it; its command then runs outside the menu's own loop, so
// that the dialogs it opens meet the person at the desk.
inline void ClickToolInSightOrByArrow(TMainForm& form, const std::string& tab, const std::string& command) {
  QWidget* page = form.ToolTab(tab);
  ASSERT_NE(page, nullptr) << tab;
  QTabBar* bar = form.PageControl1->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form.PageControl1->indexOf(page)).center());
  QApplication::processEvents();
  QToolButton* button = form.ToolButton(command);
  ASSERT_NE(button, nullptr) << command;
  if (button->isVisible() && page->rect().contains(button->geometry())) {
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    return;
  }
  auto* arrow = page->findChild<QToolButton*>("qt_toolbar_ext_button");
  ASSERT_TRUE(arrow != nullptr && arrow->isVisible()) << command << " is neither in sight nor behind the arrow";
  const QString caption = button->text();
  QPointer<QAction> entry;
  QTimer person;
  person.setInterval(50);
  QObject::connect(&person, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) return;
    person.stop();
    for (QAction* item : menu->actions())
      if (item->text() == caption && item->isEnabled()) entry = item;
    menu->close();
  });
  person.start();
  QTest::mouseClick(arrow, Qt::LeftButton);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !person.isActive(); })) << "the arrow's menu shows";
  ASSERT_TRUE(entry != nullptr) << caption.toStdString() << " is listed by the arrow";
  entry->trigger();
  QApplication::processEvents();
}

// Opens the main window's menu by a click on its title, then clicks through the items of those
// captions (a submenu opens under its item); the last one is the command run. A menu left open
// by a caption not found is closed.
inline void ChooseFromMenu(TMainForm& form, const QString& title, const std::vector<QString>& captions) {
  QMenuBar* bar = form.menuBar();
  QAction* menuAction = nullptr;
  for (QAction* action : bar->actions())
    if (action->text().remove('&') == title) menuAction = action;
  ASSERT_NE(menuAction, nullptr) << title.toStdString();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
  QMenu* menu = menuAction->menu();
  for (const QString& caption : captions) {
    ASSERT_TRUE(testsupport::WaitUntil([&] { return menu->isVisible(); })) << caption.toStdString();
    QAction* chosen = nullptr;
    QString offered;
    for (QAction* action : menu->actions()) {
      if (action->text().remove('&') == caption) chosen = action;
      offered += " «" + action->text().remove('&') + "»";
    }
    if (chosen == nullptr || !chosen->isEnabled()) menu->close();
    ASSERT_NE(chosen, nullptr) << caption.toStdString() << " among" << offered.toStdString();
    ASSERT_TRUE(chosen->isEnabled()) << caption.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    if (chosen->menu() != nullptr) menu = chosen->menu();
  }
}

class MainFormFixture {
 public:
  MainFormFixture() {
    fs::create_directories(data);
    fs::create_directories(projects);
    testsupport::CopyBuiltReferenceDatabase(data);
    folders = TProgramFolders{(dir / "settings").string(), data.string(), data.string(), {}};
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    person = scripted.get();
    previousUi = platform::InstallUserInteraction(std::move(scripted));
    previousDm = std::move(SQLiteDM);
    form = std::make_unique<TMainForm>();
    // Worlds open without a scene window here; the scene window has tests of its own.
    form->MakeWorldView = [](TWorld&) {};
    // No test asks the product's update server: an address that is not HTTPS is refused at once.
    form->Updates = std::make_unique<TUpdateTransport>("offline:");
  }
  ~MainFormFixture() {
    form.reset();
    SQLiteDM = std::move(previousDm);
    platform::InstallUserInteraction(std::move(previousUi));
  }

  bool Start() { return form->FormCreate(folders); }

  // Starts the program and opens the sample; the opened world gets a view like a scene window,
  // which the tree is filled for.
  bool StartOnTheSample() {
    form->MakeWorldView = [this](TWorld& world) {
      sampleView = std::make_unique<commandtest::CommandView>();
      world.AddMirror(sampleView.get());
      world.ActiveWnd = sampleView.get();
    };
    return Start() && form->OpenWorld(CopySample());
  }

  // The active world's calculation point of that name, null when it has none.
  TMicrofObj* Point(const std::string& name) const {
    for (const auto& mic : form->ActiveWorld->SoundCommander->Microfs)
      if (mic->Name == name) return mic.get();
    return nullptr;
  }

  // The sample project with its field, copied into the projects folder under that stem.
  std::string CopySample(const std::string& stem = "district") {
    const fs::path sample = testsupport::SourceDir() / "examples/district";
    const fs::path target = projects / (stem + ".hgw");
    fs::copy_file(sample / "district.hgw", target, fs::copy_options::overwrite_existing);
    fs::copy_file(sample / "district.hgd", projects / "district.hgd", fs::copy_options::overwrite_existing);
    fs::copy_file(sample / "district.hgC", projects / "district.hgC", fs::copy_options::overwrite_existing);
    return target.string();
  }

  // A small project of its own, written by the program (no fields).
  // A small project as the program saves one: a file without calculation parameters or data
  // sources is read with losses, so the elements get those a new world saves unless they hold
  // their own.
  std::string WriteSmallProject(const std::string& stem, const std::string& elements = "<Name>Малый</Name>") {
    const fs::path target = projects / (stem + ".hgw");
    std::string all = elements;
    for (const char* section : {"SoundParams", "Sources"})
      if (all.find("<" + std::string(section)) == std::string::npos) all += projecttest::NewWorldSection(section);
    WriteText(target, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<World>" + all + "</World>\n");
    return target.string();
  }

  std::vector<std::string> Messages() const { return person->Messages(); }

  // The questions asked so far, in order.
  std::vector<std::string> Questions() const {
    std::vector<std::string> asked;
    for (const platform::ShownText& shown : person->Shown())
      if (shown.kind == platform::ShownText::Kind::Question) asked.push_back(shown.text);
    return asked;
  }

  // A click on the tree window's first node of that object.
  void SelectInTree(const TWorldBasis* object) {
    TGuideForm& guide = *form->GuideForm();
    TGuideNode* node = guide.Model().NodeOf(object);
    ASSERT_NE(node, nullptr);
    inspectortest::ClickGuideItem(*guide.TreeView1(), guide.TreeView1()->IndexOf(node));
    QApplication::processEvents();
  }

  // The windows a test left open beside the main window closed, then every project.
  void CloseWindowsAndProjects() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != form.get() && widget->isVisible() && widget->parent() == nullptr) widget->close();
    form->CloseAllProjects(false);
  }

  // Ctrl+S on the main window, as the person presses it.
  void PressCtrlS() {
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
  }

  testsupport::TempDir dir;
  fs::path data = dir / "data";
  fs::path projects = dir / "projects";
  TProgramFolders folders;
  platform::ScriptedUserInteraction* person = nullptr;
  testsupport::ReferenceListsGuard lists;
  std::unique_ptr<platform::IUserInteraction> previousUi;
  std::unique_ptr<TSQLiteDM> previousDm;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<commandtest::CommandView> sampleView;
};

}  // namespace mainformtest

// Closing a project while the object tree shows one of its objects: two projects open, an object
// of the sample selected in the tree with one of the tree window's pages shown, then the sample's
// scene window closed as a person closes it. The tree, the inspector and its pages let go of
// everything of the closed world, and the other project goes on as it was.

#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFormTestSupport.h"
#include "core/Delone.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/ValueListEditor.h"
#include "views/scene/SceneEditTestSupport.h"
#include "views/scene/SceneView.h"
#include "world/bodies/Body.h"

namespace {

using namespace mainformtest;

// What tells one kind of node from another: the class of its object (a body's kind too), the
// project, a field's value series, or a folder's caption without its count.
std::string KindOf(const TGuideNode& node) {
  if (node.World != nullptr) return "project";
  if (const auto* body = dynamic_cast<const TBody*>(node.Object)) return "TBody " + std::to_string(body->BodyTip);
  if (node.Object != nullptr) return node.Object->ClassName();
  if (node.Parent != nullptr && dynamic_cast<const TDelone*>(node.Parent->Object) != nullptr) return "field series";
  return node.Caption.substr(0, node.Caption.find(" ("));
}

// A page of the tree window: a tab of the sheet pages, or the underlay page.
struct TShownPage {
  int sheetTab = -1;  // -1: the underlay page "Топооснова"
};

class MainFormClosing : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    form->MakeWorldView = [this](TWorld& world) {
      TSceneViewForm* window = scenetest::OpenSceneWindow(world, scenetest::RecordingBuilders(log));
      auto viewer = std::make_unique<scenetest::FakeViewerServices>(*window);
      window->SetViewerServices(viewer.get());
      viewers.push_back(std::move(viewer));
    };
    guide = form->GuideForm();
    ASSERT_NE(guide, nullptr);
    guide->resize(360, 800);
    ASSERT_TRUE(form->OpenWorld(WriteSmallProject("other")));
    other = form->ActiveWorld;
    sample = CopySample();
  }
  void TearDown() override {
    form->CloseAllProjects(false);
    scenetest::DeleteClosedWindows();
    // The windows went with their worlds; their viewers answer after them.
    viewers.clear();
  }

  // Opens the sample; the tree shows it.
  TWorld* OpenSample() {
    if (!form->OpenWorld(sample)) return nullptr;
    return form->ActiveWorld;
  }
  static TSceneViewForm* SceneOf(const TWorld& world) {
    return world.MirrorWindows.empty() ? nullptr : dynamic_cast<TSceneViewForm*>(world.MirrorWindows.front());
  }
  // The first node of that kind in the tree.
  TGuideNode* NodeOfKind(const std::string& kind) const {
    for (TGuideNode* node : guide->Model().AllNodes())
      if (KindOf(*node) == kind) return node;
    return nullptr;
  }
  // A click on the tab "Объекты", where the tree is.
  void ShowTree() {
    QTabBar* tabs = guide->PageControl1()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    ASSERT_EQ(guide->PageControl1()->currentIndex(), 0);
  }
  // A click on the tab of the page.
  void Show(const TShownPage& page) {
    QTabWidget* tabs = page.sheetTab >= 0 ? guide->PageControl2() : guide->PageControl1();
    const int index = page.sheetTab >= 0 ? page.sheetTab : 1;
    ASSERT_LT(index, tabs->count());
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
  }
  // The pages the tree window offers now.
  std::vector<TShownPage> Pages() const {
    std::vector<TShownPage> pages;
    for (int tab = 0; tab < guide->PageControl2()->count(); ++tab) pages.push_back({tab});
    pages.push_back({-1});
    return pages;
  }
  // Closes the world's scene window as a person does, answering "Нет" to saving it.
  void CloseSceneOf(TWorld& world) {
    TSceneViewForm* window = SceneOf(world);
    ASSERT_NE(window, nullptr);
    if (!world.Saved) person->QueueAnswer(platform::Answer::No);
    ASSERT_TRUE(window->close());
    scenetest::DeleteClosedWindows();
  }
  // Nothing in the tree window names the closed world or anything of it.
  void ExpectNothingOf(std::uintptr_t closed, const std::string& what) {
    const auto address = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    EXPECT_EQ(form->ActiveWorld, other) << what;
    TGuideTree& tree = guide->Model();
    EXPECT_EQ(tree.CurWorld, other) << what;
    ASSERT_FALSE(tree.Roots.empty()) << what;
    EXPECT_EQ(tree.Roots.front()->World, other) << what << ": the tree shows the other project";
    // The other project's window comes forward and may show its own selection.
    const TWorld* shown = guide->ItemsList().SheetWorld();
    EXPECT_TRUE(shown == nullptr || shown == other) << what << ": the inspector";
    TBodyGridPages& pages = guide->GridPages();
    EXPECT_NE(address(pages.World), closed) << what << ": the vertex and edge pages";
    EXPECT_EQ(pages.CurBody, nullptr) << what;
    EXPECT_TRUE(pages.VertRows.empty()) << what;
    EXPECT_TRUE(pages.EdgeRows.empty()) << what;
    for (const TUnderlayNode* node : guide->Underlay().AllNodes())
      EXPECT_NE(address(node->World), closed) << what << ": the underlay page";
    EXPECT_EQ(guide->Underlay().CurDXF, nullptr) << what;
  }

  scenetest::TBuilderLog log;
  std::vector<std::unique_ptr<scenetest::FakeViewerServices>> viewers;
  TGuideForm* guide = nullptr;
  TWorld* other = nullptr;
  std::string sample;
};

TEST_F(MainFormClosing, EachKindOfObjectSelectedWithEachPageShownLetsGoOfTheClosedWorld) {
  // The kinds of nodes the sample's tree shows.
  std::vector<std::string> kinds;
  {
    TWorld* world = OpenSample();
    ASSERT_NE(world, nullptr);
    for (const TGuideNode* node : guide->Model().AllNodes()) {
      const std::string kind = KindOf(*node);
      if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
    CloseSceneOf(*world);
  }
  ASSERT_GE(kinds.size(), 15u) << "the sample shows most kinds of objects";
  for (const char* kind : {"TBody 0", "TBody 1", "TFloor", "TRoom", "TSoundObj", "TMicrofObj", "TDelone"})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;

  std::map<std::string, int> shownPages;
  for (const std::string& kind : kinds) {
    for (std::size_t page = 0;; ++page) {
      TWorld* world = OpenSample();
      ASSERT_NE(world, nullptr);
      const auto closed = reinterpret_cast<std::uintptr_t>(world);
      ShowTree();
      TGuideNode* node = NodeOfKind(kind);
      ASSERT_NE(node, nullptr) << kind;
      const QModelIndex item = guide->TreeView1()->IndexOf(node);
      ASSERT_TRUE(item.isValid()) << kind;
      inspectortest::ClickGuideItem(*guide->TreeView1(), item);
      ASSERT_EQ(guide->Model().SelectedNode(), node) << kind;
      const std::vector<TShownPage> pages = Pages();
      ASSERT_LT(page, pages.size());
      Show(pages[page]);
      const std::string what = kind + ", page " + std::to_string(page);
      CloseSceneOf(*world);
      ExpectNothingOf(closed, what);
      ++shownPages[kind];
      if (page + 1 == pages.size()) break;
    }
  }
  EXPECT_EQ(shownPages["TBody 1"], 4) << "a building's sheet, vertices, edges and the underlay page";
  EXPECT_EQ(form->WorldsList.Count(), 1);
  EXPECT_TRUE(form->WorldsList.Contains(other));
}

}  // namespace

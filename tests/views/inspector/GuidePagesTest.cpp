// The pages "Вершины", "Рёбра" and "Топооснова" of the object tree window, driven with clicks and
// keys on the grids, buttons and trees. Set HG_GRAB_DIR to keep pictures of the pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "exchange/DXFObject.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuidePages.h"
#include "views/inspector/InspectorFakes.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

// Tests the vertex, edge and underlay pages on a small world made by hand: one house with a single
// edge, and one drawing with a single layer. A test picks the house in the tree, which brings up
// its pages, or turns to the underlay page, then works the grid, tree or buttons and checks the
// world's data along with the text shown. The fixture keeps plain pointers to the house, edge and
// drawing that the world owns, so they hold as long as those stay in it. The window and scene are
// released before the world.
class GuidePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeInitialBodiesGroups();
    auto body = std::make_unique<TBody>(kBodyBuilding);
    body->Name = "Дом";
    house = world.AddBody(std::move(body), false);
    // All six coordinates differ, so a test can tell from one value which vertex and which axis
    // was changed.
    edge = house->AddEdge(TXYZ{1, 2, 3}, TXYZ{4, 5, 6}, kEdgeFeature);
    world.DXFList.emplace_back(new TDXFObject());
    drawing = world.DXFList.back().get();
    drawing->Topo.FileName = "/data/topo.dxf";
    drawing->Visible = true;
    TLayer layer;
    layer.LayerName = "Здания";
    layer.Visible = true;
    // Twelve empty lines are enough for the underlay tree, which shows their number: "Линии (12)".
    layer.AcLines.resize(12);
    drawing->Layers.push_back(std::move(layer));
    scene = std::make_unique<worldtest::RecordingMirror>(world, true);
    world.ActiveWnd = scene.get();
    form = std::make_unique<TGuideForm>(nullptr, 420, 130);
    form->resize(420, 760);
    form->Model().CurWorld = &world;
    // The house and the drawing are already in the world at this point, so the fill finds them.
    form->FillGuide(scene.get());
    form->show();
  }
  void TearDown() override {
    form.reset();
    scene.reset();
  }

  void ClickTreeNode(const std::string& prefix) {
    QModelIndex item;
    // Without a break the last node with the prefix wins, so a test's prefix should fit one node
    // alone.
    for (TGuideNode* node : form->Model().AllNodes())
      if (node->Caption.rfind(prefix, 0) == 0) item = form->TreeView1()->IndexOf(node);
    ASSERT_TRUE(item.isValid()) << prefix;
    inspectortest::ClickGuideItem(*form->TreeView1(), item);
  }
  // A click on the tab of the inspector's pages so captioned.
  void ClickSheetTab(const QString& caption) {
    QTabBar* bar = form->PageControl2()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i) == caption) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    // Fails both when no tab has the caption and when the click did not bring its page to the
    // front.
    ASSERT_EQ(form->PageControl2()->tabText(form->PageControl2()->currentIndex()), caption);
  }
  QPoint CellCentre(BodyGridWidget* grid, int row, int col, int x = -1) const {
    const QRect rect = grid->visualItemRect(grid->item(row, col));
    // Without x the point is the middle of the cell; with it, x counts from the cell's left edge.
    // The tests pass 37 in column 0 to hit the tick box, which the cell's middle might miss.
    return {x >= 0 ? rect.left() + x : rect.center().x(), rect.center().y()};
  }
  void Grab(QWidget* widget, const QString& name) {
    inspectortest::GrabToDir(*widget, name);
  }

  // Declared before services, which is constructed from it: members are initialised in the order
  // of declaration.
  inspectortest::Log log;
  inspectortest::InspectorServices services{log};
  TWorld world;
  TBody* house = nullptr;
  TEdge* edge = nullptr;
  TDXFObject* drawing = nullptr;
  std::unique_ptr<worldtest::RecordingMirror> scene;
  std::unique_ptr<TGuideForm> form;
};

TEST_F(GuidePagesTest, ATickSelectsTheVertexAndTypingMovesIt) {
  ClickTreeNode("Дом");
  ASSERT_TRUE(form->BodyPagesVisible());
  ClickSheetTab("Вершины");
  BodyGridWidget* grid = form->VertsPage()->Grid();
  // Row 0 holds the captions and the edge has two ends, hence three rows, with the first vertex in
  // row 1.
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(0, 1)->text(), "X");
  EXPECT_EQ(grid->item(1, 1)->text(), "1.00");

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 0, 37));
  EXPECT_TRUE(edge->v1->Selected);
  EXPECT_FALSE(edge->v2->Selected);

  // The double click opens the cell's editor, a QLineEdit that is found as a child of the grid.
  // Its text is selected first so that the typing replaces "1.00" and is not added to it.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 1));
  auto* line = grid->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  line->selectAll();
  QTest::keyClicks(line, "12.5");
  QTest::keyClick(line, Qt::Key_Return);
  // The view takes the typing when the events after the key have run.
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(edge->v1->pnt.x, 12.5);
  EXPECT_EQ(grid->item(1, 1)->text(), "12.50");
  Grab(form.get(), "guide-verts-page.png");
}

TEST_F(GuidePagesTest, TheEdgePageShiftsTheSelectedEdge) {
  ClickTreeNode("Дом");
  ClickSheetTab("Рёбра");
  BodyPageWidget* page = form->EdgesPage();
  EXPECT_FALSE(page->FilterGroup()->isVisible()) << "a building has no road filters";
  QTest::mouseClick(page->Grid()->viewport(), Qt::LeftButton, {}, CellCentre(page->Grid(), 1, 0, 37));
  EXPECT_TRUE(edge->Selected);
  // Index 2 is the shift along Z. The field is emptied before typing, so the value is exactly 2
  // and the ends move from 3 to 5 and from 6 to 8.
  page->ShiftEdits()[2]->setText("");
  QTest::keyClicks(page->ShiftEdits()[2], "2");
  QTest::mouseClick(page->ShiftButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(edge->v1->pnt.z, 5);
  EXPECT_DOUBLE_EQ(edge->v2->pnt.z, 8);
  EXPECT_EQ(page->Grid()->item(1, 6)->text(), "8.00");
  Grab(form.get(), "guide-edges-page.png");
}

TEST_F(GuidePagesTest, TheUnderlayPageChoosesAndSwitchesALayer) {
  form->PageControl1()->setCurrentIndex(1);
  UnderlayPageWidget* page = form->TopoPage();
  UnderlayTreeView* tree = page->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Слои топоосновы");
  for (QToolButton* button : {page->Buttons()[0], page->Buttons()[1], page->Buttons()[2]})
    EXPECT_FALSE(button->isEnabled());

  QTreeWidgetItem* drawingItem = tree->topLevelItem(0)->child(0);
  ASSERT_NE(drawingItem, nullptr);
  EXPECT_EQ(drawingItem->text(0), "topo.dxf");
  // Items in a closed branch have no rectangle to click, so the drawing and then the layer are
  // opened before the line row is used.
  drawingItem->setExpanded(true);
  QTreeWidgetItem* layerItem = drawingItem->child(0);
  layerItem->setExpanded(true);
  QTreeWidgetItem* lines = layerItem->child(0);
  EXPECT_EQ(lines->text(0), "Линии (12)");
  tree->scrollToItem(lines);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(lines).center());
  for (QToolButton* button : {page->Buttons()[0], page->Buttons()[1], page->Buttons()[2]})
    EXPECT_TRUE(button->isEnabled());

  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(layerItem).center());
  // Taken after the layer was selected, so the later difference comes from the click on the state
  // picture and not from the selection.
  const QImage before = layerItem->icon(0).pixmap(32, 16).toImage();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->StatePictureRect(layerItem).center());
  EXPECT_FALSE(drawing->Layers[0].Visible);
  EXPECT_NE(layerItem->icon(0).pixmap(32, 16).toImage(), before) << "the state picture changes";
  Grab(form.get(), "guide-topo-page.png");

  // The top row stands for neither a drawing nor a layer, so the buttons have nothing to act on
  // and go grey again.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
  EXPECT_FALSE(page->Buttons()[0]->isEnabled());
}

// «Перевести полилинии в здания» on a chosen layer asks the height of its buildings: a word is
// refused with its message and makes nothing; a number makes a building of each outline.
TEST_F(GuidePagesTest, TheLayerToBuildingsButtonAsksTheHeight) {
  world.BoundBox = {MakeXYZ(0, 0, -50), MakeXYZ(100, 100, 50)};
  world.CalcLimits();
  TSpline outline;
  outline.Closed = true;
  // A square of 10 by 10 that lies within the bounds set above; the fifth point repeats the first
  // to close it.
  outline.XY = {MakeXYZ(10, 10, 0), MakeXYZ(10, 20, 0), MakeXYZ(20, 20, 0), MakeXYZ(20, 10, 0),
                MakeXYZ(10, 10, 0)};
  drawing->Layers[0].Splines = {outline};
  // The layer was changed after SetUp filled the window, so the window is filled again before tree
  // items are fetched.
  form->FillGuide(scene.get());
  form->PageControl1()->setCurrentIndex(1);
  UnderlayPageWidget* page = form->TopoPage();
  UnderlayTreeView* tree = page->Tree();
  QTreeWidgetItem* drawingItem = tree->topLevelItem(0)->child(0);
  ASSERT_NE(drawingItem, nullptr);
  drawingItem->setExpanded(true);
  QTreeWidgetItem* layerItem = drawingItem->child(0);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(layerItem).center());
  QToolButton* toBuildings = page->Buttons()[1];
  ASSERT_TRUE(toBuildings->isEnabled());
  const std::size_t bodies = world.WBodyes.size();

  // The answer is queued before the click, because the question is asked while the click is being
  // handled.
  services.Messages->QueueInput("семь");
  QTest::mouseClick(toBuildings, Qt::LeftButton);
  std::vector<std::string> shown;
  for (const platform::ShownText& text : services.Messages->Shown()) shown.push_back(text.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"Введите высоту для зданий, м",
                                             "Необходимо ввести вещественное число! Повторите операцию."}));
  EXPECT_EQ(world.WBodyes.size(), bodies);

  // A comma is taken as the decimal sign, so "12,5" gives a height of 12.5.
  services.Messages->QueueInput("12,5");
  QTest::mouseClick(toBuildings, Qt::LeftButton);
  // Two texts from the refused attempt and one new question make three; a fourth would be an error
  // message.
  EXPECT_EQ(services.Messages->Shown().size(), 3U) << "asked once more, nothing told";
  ASSERT_EQ(world.WBodyes.size(), bodies + 1);
  EXPECT_EQ(world.WBodyes.back()->Name, "DXFLayer0_#0");
  EXPECT_DOUBLE_EQ(world.WBodyes.back()->BodyHeight, 12.5);
}

}  // namespace

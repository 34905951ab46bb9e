// The underlay tree of the object tree window over drawings made in the test: nodes, the choice
// and its buttons, the state icons and the tool buttons.

#include "views/inspector/UnderlayTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exchange/DXFObject.h"
#include "views/inspector/InspectorFakes.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"

namespace {

// Drives the underlay tree over drawings built in memory and checks the world, the nodes and the
// requests sent out after each step. AddDrawing writes straight into the world, so Fill has to
// follow before Node can find anything. The commands act on the choice left by the last Click,
// which is why a test clicks before it issues one. The three callbacks just count, while the fake
// services keep the unsaved marks and the messages, so a refused command shows up as counters that
// did not move.
class UnderlayTreeTest : public ::testing::Test {
 protected:
  UnderlayTreeTest() : scene(world, true) {
    world.ActiveWnd = &scene;
    tree.DrawWorlds = [this] { ++repaints; };
    tree.RebuildWorlds = [this] { ++rebuilds; };
    tree.FillGuide = [this] { ++guideFills; };
  }

  // The world's list owns the drawing and the caller gets a plain pointer, which holds while the
  // list grows because the drawing is a separate heap object. Lines, arcs and texts are switched
  // on here; the other kinds keep whatever TLayer starts with, so a test that needs them visible
  // sets their flag itself.
  TDXFObject* AddDrawing(const std::string& file, const std::vector<std::string>& layers) {
    world.DXFList.emplace_back(new TDXFObject());
    TDXFObject* drawing = world.DXFList.back().get();
    drawing->Topo.FileName = file;
    drawing->Visible = true;
    for (const std::string& name : layers) {
      TLayer layer;
      layer.LayerName = name;
      layer.Visible = true;
      layer.LinesVisible = layer.ArcsVisible = layer.TextsVisible = true;
      drawing->Layers.push_back(std::move(layer));
    }
    return drawing;
  }
  void Fill() { tree.FillTopo(&world, &scene); }
  // Captions repeat between layers, so skip says how many matches to pass over. It is decremented
  // only when the caption matches, because the test before it stops the expression: with captions
  // A, B, A and skip 1, the first A lowers it to 0 and the second A is returned. Null when there
  // are too few matches.
  TUnderlayNode* Node(const std::string& caption, int skip = 0) const {
    for (TUnderlayNode* node : tree.AllNodes())
      if (node->Caption == caption && skip-- == 0) return node;
    return nullptr;
  }
  std::vector<std::string> Captions(const TUnderlayNode* node) const {
    std::vector<std::string> out;
    for (const auto& child : node->Children) out.push_back(child->Caption);
    return out;
  }
  // Reads the layers' own flag from the drawing, not the icons, so a wrong icon cannot hide a
  // wrong state.
  std::vector<bool> LayersVisible(const TDXFObject& drawing) const {
    std::vector<bool> out;
    for (const TLayer& layer : drawing.Layers) out.push_back(layer.Visible);
    return out;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& text : messages->Shown()) out.push_back(text.text);
    return out;
  }

  // Declaration order matters: scene is built over world, so world comes first and is destroyed
  // last.
  TWorld world;
  worldtest::RecordingMirror scene;
  TUnderlayTree tree;
  // The log precedes the services that take it, and the two pointers below are read out of
  // services, so they have to stay after it.
  inspectortest::Log log;
  inspectortest::InspectorServices services{log};
  platform::RecordingMainWindow* mainWindow = services.MainWindow;
  platform::ScriptedUserInteraction* messages = services.Messages;
  int repaints = 0;
  int rebuilds = 0;
  int guideFills = 0;
};

TEST_F(UnderlayTreeTest, AWorldWithoutDrawingsShowsOnlyTheRootAndAPlanGetsNothing) {
  Fill();
  ASSERT_EQ(tree.Roots.size(), 1U);
  EXPECT_EQ(tree.Roots[0]->Caption, "Слои топоосновы");
  EXPECT_TRUE(tree.Roots[0]->Children.empty());
  worldtest::RecordingMirror plan(world, false);
  // A drawing is present before the plan is filled, so the empty tree comes from the kind of view
  // and not from a lack of drawings. The root left by the earlier Fill must go too.
  AddDrawing("/data/plan.dxf", {"0"});
  tree.FillTopo(&world, &plan);
  EXPECT_TRUE(tree.Roots.empty());
}

TEST_F(UnderlayTreeTest, EachLayerCountsItsPrimitivesByKind) {
  TDXFObject* drawing = AddDrawing("/data/site/topo.dxf", {"Здания", "Дороги"});
  // Only the number of primitives matters here, so default ones are enough: 12 lines give "Линии
  // (12)".
  drawing->Layers[0].AcLines.resize(12);
  drawing->Layers[0].Faces3D.resize(3);
  drawing->Layers[1].Visible = false;
  Fill();
  const TUnderlayNode* drawingNode = Node("topo.dxf");
  ASSERT_NE(drawingNode, nullptr);
  EXPECT_EQ(drawingNode->Drawing, drawing);
  EXPECT_EQ(Captions(drawingNode), (std::vector<std::string>{"Здания", "Дороги"}));
  // The order of the kinds is fixed, and other tests rely on the positions: child 4 is the texts
  // and child 6 the triangles.
  EXPECT_EQ(Captions(drawingNode->Children[0].get()),
            (std::vector<std::string>{"Линии (12)", "Дуги (0)", "Окружности (0)", "Полилинии (0)", "Тексты (0)",
                                      "Точки (0)", "Треугольники (3)"}));
  EXPECT_EQ(drawingNode->StateImage, underlayimages::kStateOn);
  EXPECT_EQ(drawingNode->Children[1]->StateImage, underlayimages::kStateOff);
  // A kind's icon comes from the layer's flag for that kind, not from its count: the lines are on,
  // while the circles, which AddDrawing does not switch on, are off.
  EXPECT_EQ(drawingNode->Children[0]->Children[0]->StateImage, underlayimages::kStateOn);
  EXPECT_EQ(drawingNode->Children[0]->Children[2]->StateImage, underlayimages::kStateOff) << "circles are off";
}

TEST_F(UnderlayTreeTest, TheChoiceFollowsTheDepthOfTheClickedNode) {
  TDXFObject* drawing = AddDrawing("a.dxf", {"L0", "L1"});
  Fill();
  struct Case {
    TUnderlayNode* node;
    TDXFObject* dxf;
    int layer;
    int kind;
    bool del;
    bool convert;
  };
  TUnderlayNode* drawingNode = Node("a.dxf");
  TUnderlayNode* layer1 = drawingNode->Children[1].get();
  // From the deepest node up: a kind gives drawing, layer and kind, a layer loses the kind, a
  // drawing loses the layer too, with -1 for a missing index. Deleting needs a drawing, the
  // conversions need a layer, so the drawing node enables the first and not the others. The root
  // and a null node clear the choice.
  const Case cases[] = {{layer1->Children[4].get(), drawing, 1, 4, true, true},
                        {layer1, drawing, 1, -1, true, true},
                        {drawingNode, drawing, -1, -1, true, false},
                        {tree.Roots[0].get(), nullptr, -1, -1, false, false},
                        {nullptr, nullptr, -1, -1, false, false}};
  // The node pointers are taken once and used over all the clicks, so this holds only while Click
  // leaves the nodes in place.
  for (const Case& c : cases) {
    tree.Click(c.node);
    EXPECT_EQ(tree.CurDXF, c.dxf);
    EXPECT_EQ(tree.CurDXFLayerIDX, c.layer);
    EXPECT_EQ(tree.CurDXFLayerPrimitiveIDX, c.kind);
    EXPECT_EQ(tree.DelDXFEnabled, c.del);
    EXPECT_EQ(tree.DXFtoBodyEnabled, c.convert);
    EXPECT_EQ(tree.DxfToTINEnabled, c.convert);
  }
}

TEST_F(UnderlayTreeTest, StateIconsSwitchTheDrawingTheLayerOrOnlyThatKind) {
  TDXFObject* drawing = AddDrawing("a.dxf", {"L0", "L1"});
  Fill();
  TUnderlayNode* texts = Node("a.dxf")->Children[1]->Children[4].get();
  tree.Click(texts);
  EXPECT_TRUE(tree.ToggleState());
  EXPECT_FALSE(drawing->Layers[1].TextsVisible);
  EXPECT_TRUE(drawing->Layers[0].TextsVisible) << "only that layer's texts";
  EXPECT_TRUE(drawing->Layers[1].LinesVisible);
  EXPECT_TRUE(drawing->Layers[1].Visible);
  // Read through the pointer taken before the toggle: the icon changes on the existing node,
  // without a refill.
  EXPECT_EQ(texts->StateImage, underlayimages::kStateOff);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(mainWindow->UnsavedMarks(), 1);

  tree.Click(Node("L0"));
  tree.ToggleState();
  EXPECT_FALSE(drawing->Layers[0].Visible);
  tree.Click(Node("a.dxf"));
  tree.ToggleState();
  EXPECT_FALSE(drawing->Visible);
  tree.ToggleState();
  EXPECT_TRUE(drawing->Visible);
  tree.Click(tree.Roots[0].get());
  EXPECT_FALSE(tree.ToggleState()) << "the root has no state";
  // One mark for each switch that took effect: the texts, layer L0, the drawing off and the
  // drawing on again. The root adds none.
  EXPECT_EQ(mainWindow->UnsavedMarks(), 4);
}

TEST_F(UnderlayTreeTest, AllLayersSwitchOnOffOrOverWithoutTouchingTheKinds) {
  TDXFObject* drawing = AddDrawing("a.dxf", {"L0", "L1", "L2"});
  drawing->Layers[1].Visible = false;
  drawing->Layers[1].TextsVisible = false;
  Fill();
  tree.Click(Node("a.dxf"));
  tree.SwitchAllLayers(TUnderlayTree::TLayersSwitch::Invert);
  // The layers start as on, off, on, so the inversion gives off, on, off.
  EXPECT_EQ(LayersVisible(*drawing), (std::vector<bool>{false, true, false}));
  // L1 is visible now, yet its texts keep the off state they had before; the kinds are a separate
  // level of flags.
  EXPECT_FALSE(drawing->Layers[1].TextsVisible);
  EXPECT_TRUE(drawing->Layers[0].TextsVisible);
  EXPECT_EQ(Node("L1")->StateImage, underlayimages::kStateOn) << "the tree is refilled";
  tree.SwitchAllLayers(TUnderlayTree::TLayersSwitch::On);
  EXPECT_EQ(LayersVisible(*drawing), (std::vector<bool>{true, true, true}));
  tree.SwitchAllLayers(TUnderlayTree::TLayersSwitch::Off);
  EXPECT_EQ(LayersVisible(*drawing), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(repaints, 3);
  EXPECT_EQ(mainWindow->UnsavedMarks(), 3);
}

TEST_F(UnderlayTreeTest, TheDrawingHeightIsAskedAndACancelChangesNothing) {
  TDXFObject* drawing = AddDrawing("a.dxf", {"L0"});
  drawing->CubeShift.z = 2.345;
  Fill();
  tree.Click(Node("a.dxf"));
  // An empty optional plays the person who cancels the question, as distinct from one who types
  // something unreadable.
  messages->QueueInput(std::nullopt);
  tree.SetDrawingHeight();
  EXPECT_DOUBLE_EQ(drawing->CubeShift.z, 2.345) << "a cancel changes nothing";
  EXPECT_EQ(mainWindow->UnsavedMarks(), 0);
  messages->QueueInput("abc");
  tree.SetDrawingHeight();
  EXPECT_DOUBLE_EQ(drawing->CubeShift.z, 2.345);
  EXPECT_EQ(Shown().back(), "Не верно введено число!");
  EXPECT_EQ(mainWindow->UnsavedMarks(), 0);
  // The decimal comma is accepted: "1,5" becomes 1.5.
  messages->QueueInput("1,5");
  tree.SetDrawingHeight();
  EXPECT_DOUBLE_EQ(drawing->CubeShift.z, 1.5);
  EXPECT_EQ(mainWindow->UnsavedMarks(), 1);
  // One repaint over three attempts: neither the cancel nor the bad number asked for one.
  EXPECT_EQ(repaints, 1);
}

TEST_F(UnderlayTreeTest, RecodingTwiceIsRefusedTheSecondTime) {
  TDXFObject* drawing = AddDrawing("a.dxf", {"L0"});
  Fill();
  tree.Click(Node("a.dxf"));
  tree.Recode();
  EXPECT_EQ(drawing->DXFCodePage, kDXFTextsFromUtf8);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(rebuilds, 1);
  // The node is looked up again, so the test does not depend on whether the first recoding
  // replaced the nodes.
  tree.Click(Node("a.dxf"));
  tree.Recode();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Уже перекодировано!"}));
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(mainWindow->UnsavedMarks(), 1) << "a refused recoding is no change";
}

// Every command of the page leaves the tree showing what the world holds, with the person's
// choice kept: after «Все треугольники слоя в рельеф» the layer's triangles, now the relief, show
// switched off (the stale node showed them on, and a click on its icon showed them again over
// the relief); after «Перевести полилинии в здания » and «Задать высоту отрисовки» the nodes
// stand as the drawing is.
TEST_F(UnderlayTreeTest, EveryCommandLeavesTheTreeShowingWhatTheWorldHolds) {
  // The bounds run from 0 to 100 in plan, and both the triangles (10 to 30) and the closed
  // polyline (50 to 60) lie inside them.
  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0)};
  world.Relief = world.AddBody(bodytest::MakeReliefGrid(1, 1, 100, bodytest::Flat), false);
  world.CalcLimits();
  TDXFObject* drawing = AddDrawing("relief.dxf", {"RELIEF"});
  TLayer& layer = drawing->Layers[0];
  // AddDrawing does not set this flag, and the test has to start with the triangles on to see the
  // command switch them off.
  layer.Faces3DVisible = true;
  const TXYZ a{10, 10, 20}, b{30, 10, 22}, c{30, 30, 24}, d{10, 30, 22};
  // Two triangles sharing the diagonal a-c make one square patch with heights from 20 to 24.
  layer.Faces3D.resize(2);
  layer.Faces3D[0].Verts = {a, b, c};
  layer.Faces3D[1].Verts = {a, c, d};
  layer.Splines.resize(1);
  layer.Splines[0].Closed = true;
  layer.Splines[0].XY = {MakeXYZ(50, 50, 0), MakeXYZ(60, 50, 0), MakeXYZ(60, 60, 0), MakeXYZ(50, 60, 0)};
  Fill();
  // Looked up afresh on each call, because a command may refill the tree and leave an older node
  // pointer dangling. Child 6 of a layer is its triangles.
  const auto triangles = [this] { return Node("RELIEF")->Children[6].get(); };
  ASSERT_EQ(triangles()->Caption, "Треугольники (2)");
  ASSERT_EQ(triangles()->StateImage, underlayimages::kStateOn);
  tree.Click(triangles());
  tree.LayerToRelief();
  EXPECT_FALSE(layer.Faces3DVisible);
  EXPECT_EQ(triangles()->StateImage, underlayimages::kStateOff) << "the tree shows the faces hidden";
  ASSERT_NE(tree.SelectedNode(), nullptr);
  // Compared with the node found now, so the choice has to sit on a node of the current tree.
  EXPECT_EQ(tree.SelectedNode(), triangles()) << "the choice stays on the node";
  EXPECT_EQ(tree.CurDXF, drawing);
  EXPECT_EQ(tree.CurDXFLayerIDX, 0);
  EXPECT_TRUE(tree.DxfToTINEnabled);
  // The state icon now switches them on, as the tree shows them off.
  EXPECT_TRUE(tree.ToggleState());
  EXPECT_TRUE(layer.Faces3DVisible);
  EXPECT_EQ(triangles()->StateImage, underlayimages::kStateOn);

  tree.Click(Node("RELIEF"));
  // The answer is queued before the command runs, since the scripted person replies from the
  // queue.
  messages->QueueInput("7");
  tree.LayerToBuildings();
  EXPECT_EQ(tree.SelectedNode(), Node("RELIEF"));
  EXPECT_TRUE(tree.DXFtoBodyEnabled);
  tree.Click(Node("relief.dxf"));
  messages->QueueInput("2,5");
  tree.SetDrawingHeight();
  EXPECT_DOUBLE_EQ(drawing->CubeShift.z, 2.5);
  EXPECT_EQ(tree.SelectedNode(), Node("relief.dxf"));
  EXPECT_TRUE(tree.DelDXFEnabled);
}

TEST_F(UnderlayTreeTest, DeletingADrawingRemovesItsNodeAndDisablesTheButton) {
  AddDrawing("/x/a.dxf", {"L0"});
  TDXFObject* kept = AddDrawing("/x/b.dxf", {"L0"});
  // The world names a drawing in two places, the loaded one in DXFList and the project's record in
  // DXFs, and deleting has to clear both. The records carry the full path while the node shows
  // just the file name.
  world.DXFs.push_back({true, "/x/a.dxf", {}, {}});
  world.DXFs.push_back({true, "/x/b.dxf", {}, {}});
  Fill();
  tree.Click(Node("a.dxf"));
  ASSERT_TRUE(tree.DelDXFEnabled);
  // Taken as a baseline, so that rebuilds made during the set-up do not count.
  const int sceneRebuilds = scene.rebuilds;
  tree.DeleteDrawing();
  ASSERT_EQ(world.DXFList.size(), 1U);
  EXPECT_EQ(world.DXFList[0].get(), kept);
  ASSERT_EQ(world.DXFs.size(), 1U);
  EXPECT_EQ(world.DXFs[0].FileName, "/x/b.dxf") << "the project no longer names it";
  EXPECT_EQ(Node("a.dxf"), nullptr);
  EXPECT_NE(Node("b.dxf"), nullptr);
  // The other drawing is still there, but nothing is chosen after the deletion, so the button goes
  // off.
  EXPECT_FALSE(tree.DelDXFEnabled);
  EXPECT_EQ(scene.rebuilds, sceneRebuilds + 1);
  EXPECT_EQ(mainWindow->UnsavedMarks(), 1);
}

}  // namespace

// The pick of a DXF primitive in pointer mode: the polyline of the tree's current layer under the
// cursor is lit, a click asks for its family in the real dialog and hands its points, on the
// relief, to that family's outline tool; other layers and drawings are left alone.
#include <QButtonGroup>
#include <QRadioButton>
#include <algorithm>

#include "core/Triangulation.h"
#include "exchange/DXFObject.h"
#include "views/kit/SceneShell.h"
#include "views/scene/DXFObjectTipDlg.h"
#include "views/scene/SceneEditTestSupport.h"
#include "world/TracingFixtures.h"

namespace {

using Op = TWorldOperations;
using St = TOperationState;
using scenetest::Near;

class DXFGuide : public scenetest::RecordingGuide {
 public:
  bool DXFPageActive() const override { return page; }
  TDXFObject* CurDXF() const override { return drawing; }
  int CurDXFLayerIDX() const override { return layer; }
  bool page = true;
  TDXFObject* drawing = nullptr;
  int layer = 0;
};

TSceneNode* ChildWithTag(const TSceneNode& parent, int tag) {
  for (const auto& child : parent.Children())
    if (child->Tag == tag) return child.get();
  return nullptr;
}

class SceneEditDXFPickTest : public scenetest::SceneEditTest {
 protected:
  SceneEditDXFPickTest() {
    auto made = std::unique_ptr<TDXFObject, TDXFObjectDeleter>(new TDXFObject);
    drawing = made.get();
    drawing->Visible = true;
    drawing->DXFColors.assign(256, TDXFColors{});
    for (int i = 0; i < 2; ++i) {
      TLayer& layer = drawing->Layers.emplace_back();
      layer.Visible = true;
      layer.SplinesVisible = true;
      TSpline square;
      square.Closed = true;
      square.XY = {MakeXYZ(10, 10, 0), MakeXYZ(30, 10, 0), MakeXYZ(30, 30, 0), MakeXYZ(10, 30, 0)};
      TSpline road;
      road.XY = {MakeXYZ(0, 50, 0), MakeXYZ(40, 50, 0), MakeXYZ(80, 60, 0)};
      layer.Splines = {square, road};
    }
    world.DXFList.push_back(std::move(made));
    // A relief whose face edges keep clear of the drawn points.
    tracetest::AddReliefBlock(world, -47, -53, 153, 147, 2, 2, -20, [](double, double) { return 7; });
    guide.drawing = drawing;
    shell = std::make_unique<ScopedSceneShell>(nullptr, &guide);
    Open();
    form->MakeDXFObject(drawing);
  }
  ~SceneEditDXFPickTest() override {
    CloseWindow();
    shell.reset();
  }
  // The scene line of a polyline of a layer.
  TSceneNode* Line(int layer, int entity) {
    TSceneNode* cube = TaggedChild(form->Tree.TopoCube, drawing);
    TSceneNode* layerCube = cube != nullptr ? ChildWithTag(*cube, layer) : nullptr;
    TSceneNode* polylines = layerCube != nullptr ? ChildWithTag(*layerCube, 1) : nullptr;
    return polylines != nullptr ? ChildWithTag(*polylines, entity) : nullptr;
  }
  // The cursor moves over the line (none: over nothing).
  void HoverOver(TSceneNode* line) {
    viewer->picks.clear();
    if (line != nullptr) viewer->picks.push_back({line, 0.5});
    Move(At(MakeXYZ(20, 10, 0)));
  }
  // The family dialog answers with that item checked (-1: Cancel) and records what it showed.
  void AnswerFamily(int item) {
    form->Dialogs.DXFFamily = [this, item](TDXFObjectTipDlgForm& dialog) {
      ++asked;
      caption = dialog.windowTitle().toStdString();
      presetItem = dialog.ItemIndex();
      if (item < 0) return false;
      dialog.show();
      QTest::mouseClick(dialog.RadioGroup1->button(item), Qt::LeftButton);
      dialog.hide();
      return true;
    };
  }

  TDXFObject* drawing = nullptr;
  DXFGuide guide;
  std::unique_ptr<ScopedSceneShell> shell;
  int asked = 0;
  std::string caption;
  int presetItem = -1;
};

const TVector4f kYellow{1, 1, 0, 1};

TEST_F(SceneEditDXFPickTest, TheLineOfTheCurrentLayerIsLitAndGetsItsColourBackWhenTheCursorLeaves) {
  TSceneNode* line = Line(0, 0);
  ASSERT_NE(line, nullptr);
  const TVector4f own = line->Lines().LineColor;
  HoverOver(line);
  EXPECT_EQ(line->Lines().LineColor, kYellow);
  EXPECT_EQ(form->GLSceneViewer1->cursor().shape(), Qt::PointingHandCursor);
  // Onto the other polyline of the layer: the first gets its colour back.
  HoverOver(Line(0, 1));
  EXPECT_EQ(line->Lines().LineColor, own);
  EXPECT_EQ(Line(0, 1)->Lines().LineColor, kYellow);
  HoverOver(nullptr);
  EXPECT_EQ(Line(0, 1)->Lines().LineColor, own);
  EXPECT_EQ(form->GLSceneViewer1->cursor().shape(), Qt::ArrowCursor);
  // A line of another layer, another page of the tree or another tool: nothing is lit.
  HoverOver(Line(1, 0));
  EXPECT_EQ(Line(1, 0)->Lines().LineColor, own);
  guide.page = false;
  HoverOver(line);
  EXPECT_EQ(line->Lines().LineColor, own);
  guide.page = true;
  Tool(Op::wDrawPolygon);
  HoverOver(line);
  EXPECT_EQ(line->Lines().LineColor, own);
}

TEST_F(SceneEditDXFPickTest, ALitLineDestroyedByARebuildIsNotRecolouredAndTheNextHoverStartsClean) {
  HoverOver(Line(0, 0));
  ASSERT_TRUE(form->PrevSceneObj);
  form->Tree.TopoCube->DeleteChild(TaggedChild(form->Tree.TopoCube, drawing));
  EXPECT_FALSE(form->PrevSceneObj);
  form->MakeDXFObject(drawing);
  TSceneNode* rebuilt = Line(0, 1);
  ASSERT_NE(rebuilt, nullptr);
  const TVector4f own = rebuilt->Lines().LineColor;
  HoverOver(rebuilt);
  EXPECT_EQ(rebuilt->Lines().LineColor, kYellow);
  HoverOver(nullptr);
  EXPECT_EQ(rebuilt->Lines().LineColor, own);
}

TEST_F(SceneEditDXFPickTest, AClickOnTheLitLineHandsItsPointsOnTheReliefToTheToolOfTheFamily) {
  // The square as a closed ring (counter-clockwise, any first corner, the first again at the
  // end), the road as drawn.
  const TAXYZ square = {MakeXYZ(10, 10, 7), MakeXYZ(30, 10, 7), MakeXYZ(30, 30, 7), MakeXYZ(10, 30, 7)};
  const TAXYZ road = {MakeXYZ(0, 50, 7), MakeXYZ(40, 50, 7), MakeXYZ(80, 60, 7)};
  struct Case {
    int item;
    int entity;
    Op tool;
  };
  for (const Case& c : {Case{0, 0, Op::wDrawPolygon}, Case{1, 1, Op::wDrawPolyline}, Case{2, 1, Op::wAddLineSound},
                        Case{3, 0, Op::wAddSurfaceSound}}) {
    SCOPED_TRACE(c.item);
    form->SetPointerMode();
    form->SceneLocked = false;
    asked = 0;
    AnswerFamily(c.item);
    HoverOver(Line(0, c.entity));
    Click(At(MakeXYZ(20, 10, 0)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(caption, "Преобразование DXF примитива");
    EXPECT_EQ(presetItem, 0);
    EXPECT_EQ(form->ActiveOperation, c.tool);
    EXPECT_EQ(form->OperationState, St::osEnd);
    EXPECT_TRUE(form->SceneLocked);
    EXPECT_FALSE(form->GridPanel->isHidden());
    const TAXYZ& got = form->WndTempPoints;
    if (c.entity == 1) {
      ASSERT_EQ(got.size(), road.size());
      for (std::size_t i = 0; i < road.size(); ++i) EXPECT_TRUE(Near(got[i], road[i], 1e-9));
    } else {
      ASSERT_EQ(got.size(), square.size() + 1);
      EXPECT_TRUE(Near(got.front(), got.back()));
      EXPECT_TRUE(IsPolygonCCW2D(got));
      for (const TXYZ& p : got)
        EXPECT_TRUE(std::any_of(square.begin(), square.end(), [&](const TXYZ& q) { return Near(p, q, 1e-9); }));
    }
  }
  // While the scene is locked, clicks do nothing.
  const TAXYZ kept = form->WndTempPoints;
  Click(At(MakeXYZ(60, 60, 0)));
  EXPECT_EQ(form->WndTempPoints, kept);
}

TEST_F(SceneEditDXFPickTest, CancelLetsTheClickGoOnAsAPointerClickAndOtherLayersAskNothing) {
  TBody* building = tracetest::AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(30, 20, 12));
  building->Visible = true;
  AnswerFamily(-1);
  HoverOver(Line(0, 0));
  Click(At(MakeXYZ(20, 10, 0)));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_FALSE(form->SceneLocked);
  EXPECT_TRUE(form->WndTempPoints.empty());
  // The click went on and selected the building under the cursor.
  EXPECT_EQ(world.LastSelected, building);
  guide.layer = 1;
  HoverOver(Line(0, 0));
  Click(At(MakeXYZ(20, 10, 0)));
  EXPECT_EQ(asked, 1);
}

}  // namespace

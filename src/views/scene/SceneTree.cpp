/*
 * Builds the starting scene graph of a scene window: nodes are made below the graph's root, given
 * their first settings and kept in the members of TSceneTree. The constructor does this in one
 * pass, with small helpers for lights, arrows, cameras and screen texts. The order of its
 * AddNewChild calls is the drawing order, so moving a call changes what covers what. FloorCube is
 * held by a handle instead of a plain pointer, because its node is destroyed and made again while
 * the tree lives.
 */
#include "views/scene/SceneTree.h"

namespace {

TSceneNode* AddLight(TSceneNode& root, const char* name, TVector3f position) {
  TSceneNode* light = root.AddNewChild(TSceneNodeKind::Light, name);
  light->Position = position;
  TLightData& data = light->Light();
  data.Shining = false;
  data.ConstAttenuation = 1;
  data.SpotCutOff = 180;
  return light;
}

// The arrow is a child of the grid, so hiding the grid hides it too. Up is (0, 0, -1), at right
// angles to both directions used here, (0, 1, 0) and (1, 0, 0); a direction along Z would be
// parallel to it.
TSceneNode* AddArrow(TSceneNode& grid, const char* name, TVector3f direction, bool visible) {
  TSceneNode* arrow = grid.AddNewChild(TSceneNodeKind::ArrowLine, name);
  arrow->SetDirection(direction);
  arrow->SetUp(MakeVector3f(0, 0, -1));
  arrow->Visible = visible;
  TArrowLineData& data = arrow->Arrow();
  data.BottomRadius = data.TopRadius = 0.03f;
  data.Height = 30;
  data.TopArrowHeadHeight = 0.5f;
  data.TopArrowHeadRadius = 0.2f;
  data.LibMaterialName = "LibMaterial";
  return arrow;
}

TSceneNode* AddCamera(TSceneNode& target, const char* name, TCameraStyle style, float focal, TVector3f position) {
  TSceneNode* camera = target.AddNewChild(TSceneNodeKind::Camera, name);
  TCameraData& data = camera->Camera();
  data.Style = style;
  data.FocalLength = focal;
  data.DepthOfView = 1000;
  camera->Position = position;
  return camera;
}

// Position holds screen pixels here, not scene units. The string itself is not set: ShiftText gets
// its own after the call.
TSceneNode* AddHudText(TSceneNode& parent, const char* name, TVector3f pixel, TSceneFontId font, bool visible) {
  TSceneNode* text = parent.AddNewChild(TSceneNodeKind::HUDText, name);
  text->Position = pixel;
  text->Text().Font = font;
  text->Visible = visible;
  return text;
}

}  // namespace

TSceneTree::TSceneTree() {
  TSceneNode& root = Graph.Root();
  SolarCube = root.AddNewChild(TSceneNodeKind::DummyCube, "SolarCube");
  GLLightSource1 = AddLight(root, "GLLightSource1", MakeVector3f(0, 0, 45));
  GLLightSource2 = AddLight(root, "GLLightSource2", MakeVector3f(30, -30, 45));

  NetsCube = root.AddNewChild(TSceneNodeKind::DummyCube, "NetsCube");
  GLXYZGrid1 = NetsCube->AddNewChild(TSceneNodeKind::XYZGrid, "GLXYZGrid1");
  GLXYZGrid1->Position = MakeVector3f(0, 0, 0.1f);
  GLXYZGrid1->Grid().LineColor = TVector4f{0.7f, 0.7f, 0.7f, 1};
  YArrowLine = AddArrow(*GLXYZGrid1, "YArrowLine", MakeVector3f(0, 1, 0), true);
  XArrowLine = AddArrow(*GLXYZGrid1, "XArrowLine", MakeVector3f(1, 0, 0), false);

  GLDummyCube1 = root.AddNewChild(TSceneNodeKind::DummyCube, "GLDummyCube1");
  GLCamera1 = AddCamera(*GLDummyCube1, "GLCamera1", TCameraStyle::Perspective, kPerspectiveFocal,
                        MakeVector3f(30, 45, 45));
  GLCamera1->Camera().NearPlaneBias = 0.1f;
  // Lies in the horizontal plane, at right angles to the up vector set next, and is close to unit
  // length: 0.822² + 0.569² is about 0.9994.
  GLCamera1->SetDirection(MakeVector3f(0.822f, 0.569f, 0));
  GLCamera1->SetUp(MakeVector3f(0, 0, 1));
  GLCamera2 = AddCamera(*GLDummyCube1, "GLCamera2", TCameraStyle::Orthogonal, 2.5f, MakeVector3f(0, 0, 50));

  GLSphere1 = root.AddNewChild(TSceneNodeKind::Sphere, "GLSphere1");
  GLSphere1->Visible = false;
  GLSphere1->Sphere().Radius = 1;
  GLSphere1->Sphere().Surface.LibMaterialName = "Relief";
  GLSphere2 = root.AddNewChild(TSceneNodeKind::Sphere, "GLSphere2");
  GLSphere2->Visible = false;
  GLSphere2->Sphere().Radius = 0.1f;

  // Made without a render event, like the other DirectOpenGL nodes;
  // TSceneViewForm::BindRenderEvents sets OnRender on them later.
  GLDirectOpenGL1 = root.AddNewChild(TSceneNodeKind::DirectOpenGL, "GLDirectOpenGL1");

  GLPlane1 = root.AddNewChild(TSceneNodeKind::Plane, "GLPlane1");
  GLPlane1->Visible = false;
  // Just below zero, so the plane does not coincide with geometry at height 0; the grid lies above
  // it at 0.1.
  GLPlane1->Position = MakeVector3f(0, 0, -0.01f);
  TSceneMaterial& ground = GLPlane1->Plane().Surface.Material;
  ground.Blending = TSceneBlending::Transparency;
  ground.BackDiffuse = TVector4f{0.749f, 0.847f, 0.847f, 0.5f};
  // Only the alpha changes, the front colour keeps its default. With source-alpha blending 0.2
  // lets four fifths of what is behind show through.
  ground.FrontDiffuse.w = 0.2f;

  WorldCube = root.AddNewChild(TSceneNodeKind::DummyCube, "WorldCube");
  // Needs WorldCube, made on the line before.
  MakeFloorCube();
  TopoCube = root.AddNewChild(TSceneNodeKind::DummyCube, "TopoCube");
  GLDirect = root.AddNewChild(TSceneNodeKind::DirectOpenGL, "GLDirect");

  InterfaceCube = root.AddNewChild(TSceneNodeKind::DummyCube, "InterfaceCube");
  DiagText = AddHudText(*InterfaceCube, "DiagText", MakeVector3f(20, 200, 0), TSceneFontId::GLWindowsBitmapFont5, false);
  MouseHUDText = AddHudText(*InterfaceCube, "MouseHUDText", MakeVector3f(0, 0, 0), TSceneFontId::GLWindowsBitmapFont1, true);
  ShiftText = AddHudText(*InterfaceCube, "ShiftText", MakeVector3f(10, 10, 0), TSceneFontId::GLWindowsBitmapFont5, false);
  ShiftText->Text().Text = kShiftTextInitial;
  DistancesCube = InterfaceCube->AddNewChild(TSceneNodeKind::DummyCube, "DistancesCube");

  GLDummyCube2 = root.AddNewChild(TSceneNodeKind::DummyCube, "GLDummyCube2");
  // Not given for the view out of a window: it stands upright, as the first camera does.
  GLCamera3 = AddCamera(*GLDummyCube2, "GLCamera3", TCameraStyle::Perspective, 180, MakeVector3f(30, 45, 45));
  GLCamera3->SetUp(MakeVector3f(0, 0, 1));
  SoundCube = root.AddNewChild(TSceneNodeKind::DummyCube, "SoundCube");
  // Last: the legend is drawn over the half-transparent fields, which would tint it.
  GLDirectOpenGL2 = root.AddNewChild(TSceneNodeKind::DirectOpenGL, "GLDirectOpenGL2");
}

TSceneNode* TSceneTree::MakeFloorCube() {
  // An earlier FloorCube is not removed: called twice without clearing WorldCube, this leaves both
  // nodes there and the handle on the newer one.
  TSceneNode* cube = WorldCube->AddNewChild(TSceneNodeKind::DummyCube, "FloorCube");
  FloorCube = cube;
  return cube;
}

TSceneNode* TSceneTree::CameraByIndex(int index) const {
  switch (index) {
    case 0:
      return GLCamera1;
    case 1:
      return GLCamera2;
    case 2:
      return GLCamera3;
    // Catches negative indices as well, so -1 gives null; test the result before using it.
    default:
      return nullptr;
  }
}

#pragma once
// The scene tree every scene window starts with: its top objects in drawing order, with their
// initial settings, the three cameras below their targets and the screen texts.
//
//   SolarCube        one child per sun-path diagram
//   GLLightSource1   light at (0, 0, 45), not shining
//   GLLightSource2   light at (30, -30, 45), not shining
//   NetsCube         one grid per coordinate grid of the world; child 0 is GLXYZGrid1 with the
//                    axis arrows YArrowLine (shown) and XArrowLine (hidden)
//   GLDummyCube1     target of GLCamera1 (perspective) and GLCamera2 (orthogonal)
//   GLSphere1        hidden marker of the box minimum
//   GLSphere2        hidden marker of the box maximum
//   GLDirectOpenGL1  render event that draws nothing
//   GLPlane1         hidden ground plane
//   WorldCube        bodies, polygon bodies, raster planes and FloorCube
//   TopoCube         DXF drawings
//   GLDirect         the overlay's render event
//   InterfaceCube    DiagText, MouseHUDText, ShiftText and DistancesCube
//   GLDummyCube2     target of GLCamera3 (the view out of a window)
//   SoundCube        sources, calculation points and calculated fields
//   GLDirectOpenGL2  legend and border of the active field, over the fields
//
// Plain C++: no Qt, no OpenGL.

#include "views/scene/SceneGraph.h"

// The initial text of the shift readout.
inline constexpr const char* kShiftTextInitial = "dx = 0.0  |  dy = 0.0  |  dz= 0.0";
// The perspective camera's focal length as single precision gives it.
inline constexpr float kPerspectiveFocal = 183.3103790283203f;

struct TSceneTree {
  TSceneTree();

  TSceneGraph Graph;
  TSceneNode* SolarCube = nullptr;
  TSceneNode* GLLightSource1 = nullptr;
  TSceneNode* GLLightSource2 = nullptr;
  TSceneNode* NetsCube = nullptr;
  TSceneNode* GLXYZGrid1 = nullptr;
  TSceneNode* YArrowLine = nullptr;
  TSceneNode* XArrowLine = nullptr;
  TSceneNode* GLDummyCube1 = nullptr;
  TSceneNode* GLCamera1 = nullptr;
  TSceneNode* GLCamera2 = nullptr;
  TSceneNode* GLSphere1 = nullptr;
  TSceneNode* GLSphere2 = nullptr;
  TSceneNode* GLDirectOpenGL1 = nullptr;
  TSceneNode* GLPlane1 = nullptr;
  TSceneNode* WorldCube = nullptr;
  // Destroyed with the children of WorldCube by a rebuild, and made again.
  TSceneHandle FloorCube;
  TSceneNode* TopoCube = nullptr;
  TSceneNode* GLDirect = nullptr;
  TSceneNode* InterfaceCube = nullptr;
  TSceneNode* DiagText = nullptr;
  TSceneNode* MouseHUDText = nullptr;
  TSceneNode* ShiftText = nullptr;
  TSceneNode* DistancesCube = nullptr;
  TSceneNode* GLDirectOpenGL2 = nullptr;
  TSceneNode* GLDummyCube2 = nullptr;
  TSceneNode* GLCamera3 = nullptr;
  TSceneNode* SoundCube = nullptr;

  // A new FloorCube as the last child of WorldCube.
  TSceneNode* MakeFloorCube();
  // The camera by index: 0 GLCamera1, 1 GLCamera2, 2 GLCamera3; null for another index.
  TSceneNode* CameraByIndex(int index) const;
};

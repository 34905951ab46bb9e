#pragma once
// The base of every window that shows a world: what the world tells it (TWorldObserver), the
// editing operation under way with its mouse points and camera, and the mapping of the world's
// coordinates onto the window's drawing cube and back. The model knows its windows only as
// observers; this state is the windows' own.
//
// The base is headless: the 3D scene window, the plan views and the drawing windows derive from
// it, and the commands a person gives a window (print, zoom, cursors, cameras, side panel) live
// with them. The world holds plain pointers to its windows; a window that closes takes itself out
// of its world's MirrorWindows (TWorld::RemoveMirror).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "platform/MainWindowServices.h"
#include "world/WorldObserver.h"

// The mouse-editing operations of a view.
enum class TWorldOperations : std::uint8_t {
  wDefault,
  wMoveSelection,
  wCopy,
  wDrawLine,
  wDrawPolyline,
  wDrawPolygon,
  wDrawText,
  wMoveBackground,
  wVertexEdit,
  wEdgeEdit,
  wRasterSetCoord,
  wRoomEdit,
  wRoomAdd,
  wGapEdit,
  wRoomSplit,
  wRWShift,
  wRoomVertexEdit,
  wAddSound,
  wAddMicrof,
  wAddHorDelone,
  wAddVertDelone,
  wAddDelonePoint,
  wAddRoom,
  wMoveCalcPoint,
  wAddLineSound,
  wAddSurfaceSound,
  wSoundSelect,
  wAddRect,
  wMeasureDistance,
  wLink,
  wAddZeroPoint,
  wMove,
  wEdgeInsert,
  wAddONDPointSource,
  wAddONDCalcPoint,
  wAddHorONDDelone,
  wAddVertONDDelone,
  wAddNet,
  wFaceEdit,
  wDXF,
  wAddFloorGap,
  wAddAntenna,
  wAddEmiCalcPoint,
  wAddHorEmiDelone,
  wAddVertEmiDelone,
  wAddSolarDiagramm,
  wAddBalcon,
  wAddWorldRec,
  wAddWallLine,
};

enum class TOperationState : std::uint8_t { osBegin, osInProcess, osEnd };

// A position on the screen in pixels.
struct TScreenPoint {
  int X = 0;
  int Y = 0;
};

class TMirrorWnd : public TWorldObserver {
 public:
  // Drawing-cube point to world point and back (per axis, with the cube's minimum corner).
  TXYZ GLToPoint(const TXYZ& p) const;
  TXYZ PointToGL(const TXYZ& p) const;

  TWorldOperations ActiveOperation = TWorldOperations::wDefault;
  TOperationState OperationState = TOperationState::osBegin;
  // Minimum and maximum corner of the world cube shown by the view.
  std::array<TXYZ, 2> GLBoundBox{};
  // Half side of the drawing cube, and the side of the world cube mapped onto it.
  double GLDelta = 0;
  double GLBoundDelta = 0;
  double SK = 0;
  double RZoom = 0;
  double Zoom = 0;
  std::string Caption2;
  double alfa = 0;
  double beta = 0;
  double gamma = 0;
  bool is2D = false;
  bool NeedDelone3D = false;
  TXYZ MinE;
  TXYZ MaxE;
  TScreenPoint MouseDownPoint;
  TScreenPoint MouseMovePoint;
  TScreenPoint MouseUpPoint;
  TXYZ MouseDownCoord;
  TXYZ MouseMoveCoord;
  TXYZ MouseUpCoord;
  TXYZ MouseMoveShift;
  TXYZ LookPoint;
  TXYZ CamPoint;
  TXYZ UpVektor;
  TXYZ WndTempPoint;
  TXYZ HelpP1;
  TXYZ HelpP2;
  int HelpInt = 0;
  TAXYZ WndTempPoints;
  TAAXYZ WndTempMultiPoints;
  TAXYZ TemsShifts;

  // A trace's path is shown among the temporary points.
  void ShowTracePath(const TAXYZ& path) override { WndTempPoints = path; }
  // A failure a window let out of its world's notification: no command can tell it any more, so it
  // goes to the main window's report.
  void WriteLetOutFailure(const std::string& text) override {
    platform::MainWindow().AppendReportLines({text});
  }
};

class TWorld;

// The world's active view and its views as the windows they are; every view a window registers
// with its world is one (a view of another kind counts as none).
TMirrorWnd* ActiveMirror(const TWorld& world);
std::vector<TMirrorWnd*> Mirrors(const TWorld& world);

// The conversions of the world's active view (TWorld::ActiveWnd) between its cube and world
// metres; without an active view the point comes back unchanged.
TXYZ ActiveViewGLToPoint(const TWorld& world, const TXYZ& p);
TXYZ ActiveViewPointToGL(const TWorld& world, const TXYZ& p);

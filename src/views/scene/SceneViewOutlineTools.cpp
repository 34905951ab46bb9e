// Outline input by mouse: the points of polylines, polygons, line and area sources, distances and
// calculated fields, the crossing checks of each new point, and what a finished outline completes.

#include <QGroupBox>
#include <QStatusBar>
#include <cmath>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "noise/calculation/FieldRuns.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/FieldCommands.h"
#include "views/scene/SceneEditTools.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/bodies/Room.h"
#include "world/fields/FieldSeries.h"
#include "world/fields/WorldFields.h"

using Op = TWorldOperations;
using St = TOperationState;

namespace {

// A click this close (pixels) to the first point of an area's outline closes the outline on it.
constexpr double kCloseOnFirstPointPixels = 8;

bool IsAreaTool(Op op) {
  return TSceneEditTools::IsAreaTool(op);
}

// The field kind of a field tool: 0 noise, 1 air dispersion, 2 EMI; -1 for other tools.
int HorizontalFieldKind(Op op) {
  switch (op) {
    case Op::wAddHorDelone: return kFieldNoise;
    case Op::wAddHorONDDelone: return kFieldAirDispersion;
    case Op::wAddHorEmiDelone: return kFieldEmi;
    default: return -1;
  }
}

int VerticalFieldKind(Op op) {
  switch (op) {
    case Op::wAddVertDelone: return kFieldNoise;
    case Op::wAddVertONDDelone: return kFieldAirDispersion;
    case Op::wAddVertEmiDelone: return kFieldEmi;
    default: return -1;
  }
}

// The height a new point of the tool takes.
double PointHeight(const TSceneViewForm& f) {
  const Op op = f.ActiveOperation;
  if (HorizontalFieldKind(op) >= 0 || VerticalFieldKind(op) >= 0) return 0;
  if ((op == Op::wDrawPolyline || op == Op::wDrawPolygon) && f.CurWorld->LastSelectedRoom != nullptr)
    return f.CurWorld->LastSelectedRoom->Centroid.z;
  return f.MouseUpCoord.z;
}

bool Cross(const TXYZ& a, const TXYZ& b, const TXYZ& c, const TXYZ& d) {
  TXYZ x;
  return SegmentsCrossInner2D(a, b, c, d, x);
}

// Whether the side from the last point back to the first crosses a side other than its two
// neighbours.
bool ClosingSideCrosses(const TAXYZ& P) {
  const std::size_t n = P.size();
  for (std::size_t i = 1; i + 1 < n; ++i)
    if (Cross(P[n - 1], P[0], P[i], P[i + 1])) return true;
  return false;
}

// The checks of the point just appended (more than two points, not a distance).
void CheckNewPoint(TSceneViewForm& f, bool rightClick) {
  TAXYZ& P = f.WndTempPoints;
  const std::size_t n = P.size();
  for (std::size_t i = 0; i + 2 < n; ++i) {
    if (!Cross(P[n - 2], P[n - 1], P[i], P[i + 1])) continue;
    if (i == 0) {
      // The new segment crosses the first one: the outline closes itself.
      P[n - 1] = P[0];
      f.OperationState = St::osEnd;
      continue;
    }
    P.pop_back();
    f.OperationState = St::osInProcess;
    return;
  }
  if (!rightClick || !IsAreaTool(f.ActiveOperation)) return;
  if (ClosingSideCrosses(P)) {
    P.pop_back();
    f.OperationState = St::osInProcess;
  }
}

// Whether the click was made within kCloseOnFirstPointPixels of the outline's first point, as
// the person sees it.
bool NearFirstPoint(TSceneViewForm& f) {
  if (f.WndTempPoints.empty()) return false;
  // A first point edited or taken away in the coordinate panel is seen where it now lies.
  const TXYZ& first = f.WndTempPoints.front();
  const bool asClicked = f.FirstPointSeen.x == first.x && f.FirstPointSeen.y == first.y;
  TVec3d screen;
  if (!f.ViewerServices().CurrentProjection().SceneToScreen(ToVec3d(f.PointToScene(asClicked ? f.FirstPointSeen : first)),
                                                           screen))
    return false;
  return std::hypot(screen.x - f.MouseUpPoint.X, screen.y - f.MouseUpPoint.Y) <= kCloseOnFirstPointPixels;
}

void VerticalField(TSceneViewForm& f, int kind) {
  f.OperationState = St::osBegin;
  try {
    AddVertDeloneCommand(*f.CurWorld, f.WndTempPoints, kind);
  } catch (...) {
    // The section is not made; the outline goes all the same.
    scene::ReportSceneFailure("AddVertDelone");
  }
  f.WndTempPoints.clear();
  TSceneEditTools::RefillTree(f);
  f.RefreshScene();
  TSceneEditTools::Modified(f);
}

void Complete(TSceneViewForm& f) {
  const Op op = f.ActiveOperation;
  if (VerticalFieldKind(op) >= 0) {
    if (f.OperationState != St::osBegin) VerticalField(f, VerticalFieldKind(op));
    return;
  }
  if (f.OperationState != St::osEnd) return;
  switch (op) {
    case Op::wDrawPolyline:
    case Op::wAddLineSound:
    case Op::wDrawPolygon:
      f.FillPolygonDlgPanel();
      f.ObjTypeRadioGroup->setFocus();
      break;
    case Op::wAddSurfaceSound:
      f.FillPolygonDlgPanel();
      f.Panel5->setFocus();
      break;
    case Op::wMeasureDistance:
      f.OperationState = St::osBegin;
      f.CurWorld->AddToDistances(f.WndTempPoints);
      f.WndTempPoints.clear();
      f.DrawDistances();
      f.RefreshScene();
      break;
    default: {
      const int kind = HorizontalFieldKind(op);
      if (kind < 0) break;
      TDelone* field = f.CurWorld->ActiveDelone;
      const bool ask = field != nullptr && std::fabs(1 - field->Normal.z) < 0.001 &&
                       ((kind == kFieldNoise && field->Visible) || (kind != kFieldNoise && field->DataFieldType == kind));
      TAXYZ& outline = f.WndTempPoints;
      if (!IsPolygonCCW2D(outline)) ReversePoints(outline);
      double step = 0;
      if (ask && TSceneEditTools::AskRefineStep(f, field, step)) {
        TSceneEditTools::RefineField(f, field, kind, step);
      } else {
        TSceneEditTools::NewAreaField(f, kind, ask);
      }
      TSceneEditTools::Modified(f);
      break;
    }
  }
}

}  // namespace

bool TSceneEditTools::IsAreaTool(Op op) {
  return op == Op::wDrawPolygon || op == Op::wAddSurfaceSound || op == Op::wAddHorDelone ||
         op == Op::wAddHorONDDelone || op == Op::wAddHorEmiDelone;
}

bool TSceneEditTools::FinishOutline(TSceneViewForm& f) {
  if (f.OperationState != St::osInProcess) return false;
  const bool area = IsAreaTool(f.ActiveOperation);
  const std::size_t needed = area ? 3 : 2;
  const auto refuse = [&f](const char* reason) {
    f.StatusBar1->showMessage(QString::fromUtf8(reason) + "   " + QString::fromStdString(f.OutlineStatusHint()));
    return false;
  };
  if (f.WndTempPoints.size() < needed)
    return refuse(area ? "Для контура нужны хотя бы три вершины." : "Для линии нужны хотя бы две вершины.");
  if (area && ClosingSideCrosses(f.WndTempPoints))
    return refuse("Контур нельзя замкнуть: замыкающая сторона пересекла бы другую.");
  f.OperationState = St::osEnd;
  Complete(f);
  f.StatusBar1->showMessage(QString::fromStdString(f.OutlineStatusHint()));
  f.GLSceneViewer1->update();
  return true;
}

bool TSceneEditTools::IsOutlineTool(Op op) {
  switch (op) {
    case Op::wDrawPolyline: case Op::wDrawPolygon: case Op::wAddLineSound: case Op::wAddSurfaceSound:
    case Op::wMeasureDistance:
      return true;
    default:
      return HorizontalFieldKind(op) >= 0 || VerticalFieldKind(op) >= 0;
  }
}

void TSceneEditTools::OutlineMouseUp(TSceneViewForm& f, bool rightClick) {
  TXYZ p = f.MouseUpCoord;
  p.z = PointHeight(f);
  switch (f.OperationState) {
    case St::osBegin:
      f.WndTempPoints = {p};
      f.FirstPointSeen = f.MouseUpCoord;
      f.FirstPointBody = f.gFindedBody;
      f.FirstPointFace = f.gFindedFace;
      f.OperationState = St::osInProcess;
      return;
    case St::osEnd:
      // A click on a finished outline throws it away.
      f.OperationState = St::osBegin;
      f.WndTempPoints.clear();
      return;
    case St::osInProcess:
      break;
  }
  // A click on the first point of an area closes it there, adding no point.
  if (IsAreaTool(f.ActiveOperation) && f.WndTempPoints.size() >= 3 && NearFirstPoint(f)) {
    FinishOutline(f);
    return;
  }
  f.WndTempPoints.push_back(p);
  if (rightClick) f.OperationState = St::osEnd;
  if (f.WndTempPoints.size() > 2 && f.ActiveOperation != Op::wMeasureDistance) CheckNewPoint(f, rightClick);
  Complete(f);
}

bool TSceneEditTools::AskRefineStep(TSceneViewForm&, TDelone* field, double& step) {
  const std::string question = "Вы хотите детализировать расчёт сетки " + field->Name + "? " + "\n\r" +
                               "При ответе \"Нет\" программа построит новое поле.";
  if (platform::UI().AskYesNo(question) != platform::Answer::Yes) return false;
  for (;;) {
    std::string text = "2";
    // A cancelled box keeps its proposal: the field is refined with the default step.
    platform::UI().InputQuery("Детализация", "Введите шаг сетки детализации в метрах", text);
    try {
      step = CheckedStrToFloat(text);
      // A step of 0 or less would lay out nodes without end.
      if (step > 0) return true;
    } catch (const EConvertError&) {
      // Asked again below.
    }
    platform::ShowMessage("Неправильно введено число! Повторите!");
  }
}

void TSceneEditTools::RefineField(TSceneViewForm& f, TDelone* field, int kind, double step) {
  TWorld& w = *f.CurWorld;
  // One work from the new nodes to their calculation: nothing may take the field meanwhile.
  TPersonFieldRunFeedback person;
  {
    const platform::ScopedWait notice(person, platform::WaitShown::Notice);
    field->AddSubNet(f.WndTempPoints, step);
  }
  // The new nodes are calculated as the tool's kind.
  OfferToSaveFieldRun(CalcFieldByKind(w, field, kind, false, person), person);
  field->PrepareNodesToWorld();
  field->OptimizeByFlips();
  f.WndTempPoints.clear();
  f.OperationState = St::osBegin;
  RefreshDelone(w);
}

void TSceneEditTools::NewAreaField(TSceneViewForm& f, int kind, bool asked) {
  TWorld& w = *f.CurWorld;
  const TAXYZ outline = f.WndTempPoints;
  const bool draped = f.NeedDelone3D && (kind == kFieldNoise || !asked);
  if (draped) {
    Add3dDeloneCommand(w, outline);
  } else {
    AddHorDeloneCommand(w, outline, kind);
  }
  f.WndTempPoints.clear();
  f.OperationState = St::osBegin;
  RefillTree(f);
  f.RefreshScene();
}

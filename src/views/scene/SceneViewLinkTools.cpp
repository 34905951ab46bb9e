// Links, rectangles, raster scaling and facade lines by mouse: linking the selected building,
// source or point to the building clicked, a rectangle dragged for the sketch or for new world
// bounds, scaling a raster by a measured segment, and a line of calculation points on a facade.

#include <QLineEdit>
#include <algorithm>

#include "core/CommonFunctions.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "platform/ObjectEditor.h"
#include "platform/UserInteraction.h"
#include "views/dialogs/MicrofsLineProps.h"
#include "views/drawings/editor/GDIPTests.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/SceneShell.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "views/scene/SceneEditTools.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/RasterScaling.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"
#include "world/selection/WorldSelection.h"

using St = TOperationState;
using T = TSceneEditTools;

namespace {

// Finishes mouse tools when the button is released: linking an object to a building, dragging a
// rectangle, scaling a raster and placing a line of points on a facade. ToolUp calls the entry
// methods after SurfaceHit has left the body, face and point under the cursor on the form, and the
// link functions read them there. A link has two sides, the object's ParentBody and the building's
// list, and both must change together. The raster and facade tools keep their points in
// WndTempPoints.
constexpr double kSoundLinkShift = 0.1;
constexpr double kMicrofLinkShift = 2;
constexpr double kRectMinimum = 0.1;
constexpr double kShortestScaledSegment = 1e-4;

// Takes out every entry equal to item; a list without it stays as it was.
template <typename V, typename X>
void Remove(V& list, X* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Linking again to the same parent must not list the object twice.
template <typename V, typename X>
void AddOnce(V& list, X* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Any answer but Yes, including a closed question, counts as a refusal.
bool Confirmed(const TBody& target) {
  const std::string question = "Будет произведена связь с сооружением: \"" + target.Name + "\"\n\rПодтвердите операцию.";
  return platform::UI().AskYesNo(question) == platform::Answer::Yes;
}

bool Contains(const std::vector<TBody*>& list, const TBody* body) {
  return std::find(list.begin(), list.end(), body) != list.end();
}

// The tests run from the plainest case to the general one, so that a direct link gets its own
// message before the search for a cycle. A refused link goes back to the pointer, while a No to
// the question leaves the tool active for another building.
void LinkBuilding(TBody& S, TBody& target) {
  const char* refusal = nullptr;
  if (&target == &S) {
    refusal = "Сооружение нельзя прикрепить к самому себе!";
  } else if (Contains(S.ChildBodyes, &target)) {
    refusal = "Сооружения уже связаны! Выбранное сооружение является подчинённым!";
  } else if (Contains(target.ChildBodyes, &S)) {
    refusal = "Сооружения уже связаны! Выбранное сооружение является главным!";
  } else if (S.HasBodyInLinks(&target) || target.HasBodyInLinks(&S)) {
    // The links are searched from both ends, because a cycle would arise whichever of the two
    // already leads to the other.
    refusal = "Циклическая ссылка! Связь не может быть установлена!";
  }
  if (refusal != nullptr) {
    platform::ShowMessage(refusal);
    T::BackToPointer();
    return;
  }
  if (!Confirmed(target)) return;
  // The old parent has to drop the building while ParentBody still names it; after the next line
  // there would be no way to reach that list.
  if (S.ParentBody != nullptr) Remove(S.ParentBody->ChildBodyes, &S);
  S.ParentBody = &target;
  S.KeepParentBody = true;
  AddOnce(target.ChildBodyes, &S);
  T::BackToPointer();
  if (ISceneGuide* guide = SceneGuide()) guide->ReAddValuseList();
}

// An open properties dialog of the linked object shows its new place; the link stands whatever
// the dialog does.
void ShowNewPlacement(platform::IObjectEditor* editor) {
  if (editor == nullptr) return;
  try {
    editor->RefreshPlacement();
  } catch (...) {
    scene::ReportSceneFailure("RefreshPlacement");
  }
}

void LinkSound(TSceneViewForm& f, TSoundObj& s, TBody& target) {
  // Sources of any shape other than a point end the tool without a link.
  if (s.GeomTip != kSoundPoint) {
    T::BackToPointer();
    return;
  }
  // A click on the relief or a No changes nothing and leaves the tool active, so another body can
  // be clicked.
  if (&target == f.CurWorld->Relief || !Confirmed(target)) return;
  if (s.ParentBody != nullptr) Remove(s.ParentBody->LinkedSounds, &s);
  s.ParentBody = &target;
  AddOnce(target.LinkedSounds, &s);
  s.KeepParentBody = true;
  s.ParentFace = f.gFindedFace;
  s.ParentPoint = f.MouseUpCoord;
  // Without a face the earlier normal stays, and the direction and the shift below are worked out
  // from it.
  if (f.gFindedFace != nullptr) s.ParentNormal = f.gFindedFace->Normal;
  s.ParentDeltaShift = kSoundLinkShift;
  s.Direction = s.ParentNormal;
  // Puts the source 0.1 off the surface: a click at (10, 5, 3) on a face with normal (1, 0, 0)
  // gives (10.1, 5, 3). MouseUpCoord is the hit on the body, set by SurfaceHit.
  if (TMyVertex* v = s.PointGeometry()) v->pnt = PointAlongDirection(f.MouseUpCoord, s.ParentNormal, kSoundLinkShift);
  T::BackToPointer();
  ShowNewPlacement(s.VisualEditor);
  f.RefreshScene();
}

// Works as LinkSound does, but also records the wall the face belongs to and stands the point 2
// off the surface instead of 0.1.
void LinkMicrof(TSceneViewForm& f, TMicrofObj& m, TBody& target) {
  if (&target == f.CurWorld->Relief || !Confirmed(target)) return;
  if (m.ParentBody != nullptr) Remove(m.ParentBody->LinkedMicrofs, &m);
  m.ParentBody = &target;
  AddOnce(target.LinkedMicrofs, &m);
  m.KeepParentBody = true;
  m.ParentFace = f.gFindedFace;
  m.ParentWall = f.gFindedFace != nullptr ? target.FindWall(f.gFindedFace) : nullptr;
  m.ParentPoint = f.MouseUpCoord;
  if (f.gFindedFace != nullptr) m.ParentNormal = f.gFindedFace->Normal;
  m.ParentDeltaShift = kMicrofLinkShift;
  m.Coord = PointAlongDirection(f.MouseUpCoord, m.ParentNormal, kMicrofLinkShift);
  T::BackToPointer();
  ShowNewPlacement(m.VisualEditor);
  f.RefreshScene();
}

// The plan rectangle of the drag, or false when it is shorter than 0.1 m on both axes.
bool DraggedRect(const TSceneViewForm& f, TXYZ& low, TXYZ& high) {
  // The corners come out sorted whatever the direction of the drag: from (8, 2) to (3, 6) gives
  // low (3, 2) and high (8, 6). The end is the last position of the mouse-move, since SurfaceHit
  // may have shifted MouseUpCoord onto a body.
  if (SamePoint3D(f.MouseDownCoord, f.MouseMoveCoord, kRectMinimum)) return false;
  low = MakeXYZ(std::min(f.MouseDownCoord.x, f.MouseMoveCoord.x), std::min(f.MouseDownCoord.y, f.MouseMoveCoord.y), 0);
  high = MakeXYZ(std::max(f.MouseDownCoord.x, f.MouseMoveCoord.x), std::max(f.MouseDownCoord.y, f.MouseMoveCoord.y), 0);
  return true;
}

}  // namespace

// The type of the last selected object decides what is linked. For a building the relief is ruled
// out as a parent here; the other two functions check it themselves.
void TSceneEditTools::LinkUp(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  TBody* target = f.gFindedBody;
  if (target == nullptr) return;
  Modified(f);
  TWorldBasis* selected = w.LastSelected;
  if (auto* sound = dynamic_cast<TSoundObj*>(selected)) return LinkSound(f, *sound, *target);
  if (auto* point = dynamic_cast<TMicrofObj*>(selected)) return LinkMicrof(f, *point, *target);
  auto* body = dynamic_cast<TBody*>(selected);
  if (body != nullptr && target != w.Relief) LinkBuilding(*body, *target);
}

void TSceneEditTools::AddRectUp(TSceneViewForm& f) {
  // Reset before the checks, so a drag that is refused leaves the tool ready for the next one.
  f.OperationState = St::osBegin;
  TXYZ low;
  TXYZ high;
  if (!InWorldBox(f, f.MouseDownCoord) || !DraggedRect(f, low, high)) return;
  BackToPointer();
  // The sketch: a drawing sheet of the rectangle in a window of its own, owned by this one.
  auto* sheet = new TGDIPTestsForm(&f);
  // A Qt widget with a parent is shown inside it unless it carries this flag.
  sheet->setWindowFlag(Qt::Window);
  // The page is sized to the view: the window takes its size before the sheet is opened.
  sheet->show();
  sheet->InitPlot(*f.CurWorld, low, high);
}

// The start of the drag is not checked against the world's box, unlike in AddRectUp, because the
// new bounds may reach beyond the present ones.
void TSceneEditTools::WorldRectUp(TSceneViewForm& f) {
  f.OperationState = St::osBegin;
  TXYZ low;
  TXYZ high;
  if (!DraggedRect(f, low, high)) return;
  BackToPointer();
  TNewPlanCoordDlgForm dialog(&f);
  dialog.XminEdit->setText(QString::fromStdString(FormatFloat("0.00", low.x)));
  dialog.YminEdit->setText(QString::fromStdString(FormatFloat("0.00", low.y)));
  dialog.XmaxEdit->setText(QString::fromStdString(FormatFloat("0.00", high.x)));
  dialog.YmaxEdit->setText(QString::fromStdString(FormatFloat("0.00", high.y)));
  // The hook, when set, takes the place of the modal run. Either way the outcome is read from the
  // dialog's fields below.
  if (f.Dialogs.PlanBounds) {
    f.Dialogs.PlanBounds(dialog);
  } else {
    dialog.exec();
  }
  if (dialog.DlgOk) {
    // The bounds are those left in the dialog, which may differ from the dragged rectangle that
    // filled it.
    TellEditOutcome(f.CurWorld->ChangeBounds(MakeXYZ(dialog.dlgXmin, dialog.dlgYmin, 0),
                                             MakeXYZ(dialog.dlgXmax, dialog.dlgYmax, 0)));
  }
}

// A tool of two clicks: the first stores the start of the segment and returns, the second measures
// it and asks for its true length.
void TSceneEditTools::RasterUp(TSceneViewForm& f) {
  TXYZ p = f.MouseUpCoord;
  p.z = 0;
  if (f.OperationState == St::osBegin) {
    f.WndTempPoints = {p};
    f.OperationState = St::osInProcess;
    return;
  }
  Modified(f);
  // Back to the start before the question is asked, so however it ends, the next click begins a
  // new segment.
  f.OperationState = St::osBegin;
  f.WndTempPoints.push_back(p);
  TWorldBasis* selected = f.CurWorld->LastSelected;
  auto* raster = dynamic_cast<TGLSRaster*>(selected);
  auto* texture = dynamic_cast<TTexture*>(selected);
  if ((raster != nullptr || texture != nullptr) && f.WndTempPoints.size() >= 2) {
    // With 50 measured and 100 typed, Rescale is given 50 and 100. The length is measured in plan,
    // as both points have z = 0.
    const double segment = Distance2D(f.WndTempPoints[0], f.WndTempPoints[1]);
    std::string text;
    if (platform::UI().InputQuery("Масштабирование растра", "Введите длину отрезка в метрах:", text)) {
      try {
        const double length = CheckedStrToFloat(text);
        // A segment of about nothing or a length of 0 or less would give a size that no later
        // scaling could mend: the scaling is left out, as for a text that is no number.
        if (segment >= kShortestScaledSegment && length > 0) {
          if (raster != nullptr) Rescale(*raster, segment, length);
          if (texture != nullptr) Rescale(*texture, segment, length);
          f.RefreshScene();
        }
      } catch (const EConvertError&) {
        // A text that is no number leaves the raster as it was.
      }
    }
  }
  // Emptied on every way through the second click, including a cancelled question and a selection
  // that is no raster.
  f.WndTempPoints.clear();
}

void TSceneEditTools::WallLineHover(TSceneViewForm& f, const TXYZ& E, const TXYZ& C, std::string& hint) {
  if (f.OperationState != St::osBegin) return;
  auto* wall = dynamic_cast<TWall*>(f.CurWorld->LastSelected);
  if (wall == nullptr) return;
  // The sight line is drawn out to four times the distance from the eye to the cursor, so that it
  // runs on past the cursor point to cut the facade.
  f.WndTempPoints = wall->GetWallLine(E, Far(E, C, 4));
  if (!f.WndTempPoints.empty() && !wall->Bound.empty())
    hint = "Сдвиг от края фасада: " + FormatFloat("0.00 м", Distance2D(wall->Bound.front()->pnt, f.WndTempPoints.front()));
}

// Takes two clicks for a new facade: the first on a wall that is not the selected one only selects
// it, the next on the same wall adds the line.
void TSceneEditTools::WallLineUp(TSceneViewForm& f, const TXYZ& E, const TXYZ&) {
  if (f.OperationState != St::osBegin) return;
  TWorld& w = *f.CurWorld;
  auto* wall = dynamic_cast<TWall*>(w.LastSelected);
  if (wall == nullptr || f.gFindedWall != wall) {
    TWall* hit = f.gFindedWall;
    if (hit == nullptr || f.gFindedBody == nullptr || f.gFindedBody == w.Relief) return;
    // The body goes in before its wall, because the next click looks for the wall in LastSelected.
    AddToSelection(w, f.gFindedBody, false, true);
    AddToSelection(w, hit, false, true);
    ShowInTree(f);
    f.RefreshScene();
    return;
  }
  f.WndTempPoints = wall->GetWallLine(E, Far(E, f.MouseUpCoord, 4));
  if (f.WndTempPoints.empty() || wall->Bound.empty()) return;
  // The line's place on the wall is kept as the plan distance from the wall's first boundary
  // vertex, the same figure the hover shows.
  const double d = Distance2D(wall->Bound.front()->pnt, f.WndTempPoints.front());
  auto line = std::make_unique<TMicrofsLine>(wall, d);
  if (!w.MicrofLines.empty()) {
    const TMicrofsLine& last = *w.MicrofLines.back();
    // A new line takes over the settings of the latest one if that stands on the same building.
    if (last.Wall() != nullptr && last.Wall()->ParentBody == wall->ParentBody) line->Assign(last);
  }
  w.MicrofLines.push_back(std::move(line));
  // The world's list owns the line. This pointer stays good while the list grows, but not after
  // the dialog has removed the line, so it must not be used once the dialog is done.
  TMicrofsLine* made = w.MicrofLines.back().get();
  if (f.Dialogs.MicrofsLine) {
    f.Dialogs.MicrofsLine(*made);
    return;
  }
  TMicrofsLinePropsForm dialog(&f);
  dialog.RemoveLine = [&w](TMicrofsLine* gone) {
    auto& lines = w.MicrofLines;
    lines.erase(std::remove_if(lines.begin(), lines.end(), [gone](const auto& l) { return l.get() == gone; }), lines.end());
  };
  dialog.RefreshGuide = [] { RefreshGuide(); };
  dialog.SetMicLine(made, &w);
  dialog.exec();
}

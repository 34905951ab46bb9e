// The views of a world: the notification loops, the active view's coordinate conversions and the
// distances the user measured in the scene.

#include <algorithm>

#include "core/ObjectLists.h"
#include "core/WorldBasis.h"
#include "platform/ErrorText.h"
#include "world/Architect.h"
#include "world/WorldObserver.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

// Calls the notification on every 3D scene window, each in a guard of its own. A window tells its
// own failures; one that lets a failure out all the same neither stops the others nor undoes the
// model's operation, which is done: the window writes its failure to the main window's report.
// The walk runs over a copy, since a view may close itself meanwhile.
template <typename Notify>
void NotifySceneWindows(const std::vector<TWorldObserver*>& views, Notify notify) {
  for (TWorldObserver* view : std::vector<TWorldObserver*>(views)) {
    if (view == nullptr || !view->IsSceneWindow()) continue;
    try {
      notify(*view);
    } catch (...) {
      view->WriteLetOutFailure(kSceneWindowNotUpdatedText + platform::CurrentErrorText());
    }
  }
}

// Calls the notification on every 3D scene window (over a copy of the list); errors go on.
template <typename Notify>
void ShowInSceneWindows(const std::vector<TWorldObserver*>& views, Notify notify) {
  for (TWorldObserver* view : std::vector<TWorldObserver*>(views)) {
    if (view != nullptr && view->IsSceneWindow()) notify(*view);
  }
}

}  // namespace

void TWorld::AddBodyToScenes(TBody* Body) {
  ShowInSceneWindows(MirrorWindows, [Body](TWorldObserver& view) { view.AddBodyToScene(Body); });
}

void TWorld::AddSoundToScenes(TSoundObj* Sound) {
  ShowInSceneWindows(MirrorWindows, [Sound](TWorldObserver& view) { view.AddSoundToScene(Sound); });
}

void TWorld::AddMicrofToScenes(TMicrofObj* Microf) {
  ShowInSceneWindows(MirrorWindows, [Microf](TWorldObserver& view) { view.AddMicrofToScene(Microf); });
}

void TWorld::AddDeloneToScenes(TDelone* Field) {
  ShowInSceneWindows(MirrorWindows, [Field](TWorldObserver& view) { view.AddDeloneToScene(Field); });
}

void TWorld::AddMirror(TWorldObserver* view) {
  if (view == nullptr || std::find(MirrorWindows.begin(), MirrorWindows.end(), view) != MirrorWindows.end())
    return;
  MirrorWindows.push_back(view);
}

void TWorld::RemoveMirror(TWorldObserver* view) {
  ListRemoveAll(MirrorWindows, view);
  if (ActiveWnd == view) ActiveWnd = nullptr;
}

void TWorld::ReDrawMirrors() {
  NotifySceneWindows(MirrorWindows, [](TWorldObserver& view) { view.RepaintMirror(); });
  for (const auto& body : WBodyes) body->NeedRebuild = false;
}

void TWorld::ReBuildMirrors() {
  NotifySceneWindows(MirrorWindows, [](TWorldObserver& view) { view.RebuildMirror(); });
}

void TWorld::RenderMirrors() {
  NotifySceneWindows(MirrorWindows, [](TWorldObserver& view) { view.RenderMirror(); });
}

void TWorld::DeleteObjFromMirrors(const TWorldBasis* Obj) {
  NotifySceneWindows(MirrorWindows, [Obj](TWorldObserver& view) { view.DeleteObjectFromScene(Obj); });
  for (TWorldObserver* view : std::vector<TWorldObserver*>(MirrorWindows))
    if (view != nullptr) view->ObjectDeleted(Obj);
}

void TWorld::ForgetSelectionInMirrors() {
  NotifySceneWindows(MirrorWindows, [](TWorldObserver& view) { view.ForgetSelectedObjects(); });
}

void TWorld::AddToDistances(const TAXYZ& newdist) {
  Distances.push_back(newdist);
}

void TWorld::ClearDistances() {
  Distances.clear();
}

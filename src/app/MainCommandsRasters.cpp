// Commands of the rasters laid under the model and of the body geometry window.

#include <memory>
#include <optional>
#include <vector>

#include "app/MainCommands.h"
#include "platform/UserInteraction.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

using W = TWorldOperations;
using C = TViewCursor;

namespace {

// Lays pictures under the model as textures or rasters, starts the mode that sets their
// coordinates, and opens the body geometry window. The two adding commands ask for a file, give it
// to the world and then update every scene window, not just the active one.
constexpr const char* kPictureFilter = "Рисунок JPEG|*.jpg;*.jpeg|Рисунок BMP|*.bmp";
constexpr const char* kNoRasterSelected = "Сперва необходимо выделить растр в инспекторе объектов!";
constexpr const char* kNoBodySelected = "Не выделен объект!";

// An empty result means that no file was chosen, and the callers then return before touching the
// world.
std::optional<std::string> AskPicture() {
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Open;
  question.filter = kPictureFilter;
  return platform::AskFileName(question);
}

std::vector<TMirrorWnd*> SceneWindows(const TWorld& world) {
  std::vector<TMirrorWnd*> scenes;
  // The list of mirrors may hold null entries, so each is tested before its kind is asked.
  for (TMirrorWnd* view : Mirrors(world))
    if (view != nullptr && ViewCommandsOf(*view).MirrorKind() == TMirrorKind::SceneWindow) scenes.push_back(view);
  return scenes;
}

}  // namespace

void TMainCommands::AddBigTexture(const TCommandSender&) {
  TWorld* world = World();
  const std::optional<std::string> file = AskPicture();
  if (!file) return;
  // The world owns the texture, and the texture is given a pointer back to that world.
  world->BigTextures.push_back(std::make_unique<TTexture>(*file, world));
  for (TMirrorWnd* scene : SceneWindows(*world)) {
    ViewCommandsOf(*scene).RefreshView();
    if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(scene);
  }
  world->Saved = false;
}

void TMainCommands::AddRaterAction(const TCommandSender&) {
  TWorld* world = World();
  const std::optional<std::string> file = AskPicture();
  if (!file) return;
  TEditOutcome outcome;
  TGLSRaster* raster = world->AddGLSRaster(*file, outcome);
  // The outcome is told before the null test, so the user also hears about a raster that was not
  // added.
  TellEditOutcome(outcome);
  if (raster == nullptr) return;
  for (TMirrorWnd* scene : SceneWindows(*world)) {
    // The polygon is added before RefreshView, so the refreshed picture includes it. A scene
    // window of another class skips this step but is still refreshed.
    if (auto* form = dynamic_cast<TSceneViewForm*>(scene)) form->AddRastepPolygon(raster);
    ViewCommandsOf(*scene).RefreshView();
    if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(scene);
  }
}

void TMainCommands::SetRasterScale(const TCommandSender&) {
  TWorld* world = World();
  // Either kind of picture will do. An empty selection fails both casts and gets the same message
  // as a wrong one.
  if (dynamic_cast<TGLSRaster*>(world->LastSelected) == nullptr &&
      dynamic_cast<TTexture*>(world->LastSelected) == nullptr) {
    platform::ShowMessage(kNoRasterSelected);
    return;
  }
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  view->ActiveOperation = W::wRasterSetCoord;
  view->OperationState = TOperationState::osBegin;
  IViewCommands& commands = ViewCommandsOf(*view);
  commands.SetViewCursor(C::crCross);
  // Points left by an earlier operation must not be counted among those of the new one.
  world->TempPoints.clear();
  if (commands.MirrorKind() == TMirrorKind::SceneWindow) {
    commands.SetViewerCursor(C::crCross);
    // Camera 1 is the 2D one, as in SelectCamera of the mode commands.
    commands.SelectCamera(1);
  }
  commands.FocusView();
}

void TMainCommands::OpenBodyGeometry(const TCommandSender&) {
  TBody* body = World()->LastSelectedBody;
  // The host takes the body by reference, so a null selection has to stop here.
  if (body == nullptr) {
    platform::ShowMessage(kNoBodySelected);
    return;
  }
  host_.OpenBodyGeometry(*body);
}

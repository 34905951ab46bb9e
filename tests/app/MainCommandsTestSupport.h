#pragma once
// The main window's commands run headless: a new project world with views that record what the
// commands ask of them, an object tree that counts its refills, a window that records what it is
// asked and runs the named commands, and a scripted person at the desk.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ActionCatalogue.h"
#include "app/MainCommands.h"
#include "app/NewWorld.h"
#include "noise/model/SoundCommander.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewCommands.h"
#include "views/scene/SceneCameraView.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/selection/WorldSelection.h"

namespace commandtest {

// A view of a chosen kind that records the commands' requests.
class CommandView : public TMirrorWnd, public IViewCommands {
 public:
  explicit CommandView(TMirrorKind kind = TMirrorKind::SceneWindow) : kind_(kind) {}
  bool IsSceneWindow() const override { return kind_ == TMirrorKind::SceneWindow; }
  void RepaintMirror() override { ++repaints; }
  void RebuildMirror() override { ++rebuilds; }
  void CloseMirror() override {
    if (world != nullptr) world->RemoveMirror(this);
    world = nullptr;
  }

  TMirrorKind MirrorKind() const override { return kind_; }
  void SetViewCursor(TViewCursor cursor) override { viewCursor = cursor; }
  void SetViewerCursor(TViewCursor cursor) override { viewerCursor = cursor; }
  void ShowSidePanel(bool show) override { panelShown = show; }
  void FillSidePanel() override { ++panelFills; }
  // A scene that cannot be rebuilt fails the command that asked for it.
  void RefreshView() override {
    if (!refreshFailure.empty()) throw std::runtime_error(refreshFailure);
    ++refreshes;
  }
  void FocusView() override { ++focuses; }
  void SwitchToPlan() override { ++planSwitches; }
  void SelectCamera(int index) override { camera = index; }
  void RedrawBodyInView(TBody* body) override { redrawnBody = body; }
  void UnlockScene() override { ++unlocks; }
  void CameraToPoint(const TXYZ& p) override { cameraTargets.push_back(p); }
  void ZoomView(double percent) override { zooms.push_back(percent); }
  void SaveViewToFile() override { ++fileSaves; }
  void SaveViewToClipboard() override { ++clipboardSaves; }
  void PrintView() override { ++prints; }
  // Stops a recording, or starts one when startSucceeds.
  bool ToggleViewVideoCapture() override {
    recording = !recording && startSucceeds;
    ++videoToggles;
    return recording;
  }

  TWorld* world = nullptr;
  std::optional<TViewCursor> viewCursor;
  std::optional<TViewCursor> viewerCursor;
  std::optional<bool> panelShown;
  int panelFills = 0;
  int refreshes = 0;
  int focuses = 0;
  int planSwitches = 0;
  int repaints = 0;
  int rebuilds = 0;
  int unlocks = 0;
  int camera = -1;
  TBody* redrawnBody = nullptr;
  std::string refreshFailure;
  std::vector<TXYZ> cameraTargets;
  std::vector<double> zooms;
  int fileSaves = 0;
  int clipboardSaves = 0;
  int prints = 0;
  int videoToggles = 0;
  bool recording = false;
  bool startSucceeds = true;

 private:
  TMirrorKind kind_;
};

// A scene window whose cameras are plain records: the current one follows the plan mode the
// commands select, the full-extent pair is kept apart.
class CameraView : public CommandView, public ISceneCameraView {
 public:
  TGLSCameraPosition CameraPosition() const override {
    TGLSCameraPosition position = current;
    position.is2D = is2D;
    return position;
  }
  void ApplyCameraPosition(const TGLSCameraPosition& position) override {
    current = position;
    appliedIn2D = is2D;
  }
  void ApplyFullExtent(const TGLSCameraPosition& extent3D, const TGLSCameraPosition& extent2D) override {
    perspective = extent3D;
    plan = extent2D;
    ++fullExtents;
  }
  // Fitting moves both records' targets to fittedTarget and halves the perspective focal length.
  void FitFullExtent(TGLSCameraPosition& extent3D, TGLSCameraPosition& extent2D) override {
    extent3D.TargetPos = fittedTarget;
    extent3D.FocalLength /= 2;
    extent2D.TargetPos = fittedTarget;
    ApplyFullExtent(extent3D, extent2D);
  }
  void SelectCamera(int index) override {
    CommandView::SelectCamera(index);
    is2D = index == 1;
  }

  TXYZ fittedTarget = MakeXYZ(1, 2, 3);
  TGLSCameraPosition current;
  TGLSCameraPosition perspective;
  TGLSCameraPosition plan;
  std::optional<bool> appliedIn2D;
  int fullExtents = 0;
};

// The object tree window as far as the commands use it.
class CountingGuide : public ISceneGuide {
 public:
  void FillGuide(TMirrorWnd* sender) override {
    ++fills;
    lastSender = sender;
  }
  void ExpandGuide(TMirrorWnd*) override {}
  void FillVerts() override {}
  void FillEdges() override {}
  void ReAddValuseList() override { ++reAdds; }
  void DrawWorlds() override {}
  bool DXFPageActive() const override { return false; }
  TMirrorWnd* SenderWnd() const override { return lastSender; }
  void SetSenderWnd(TMirrorWnd* sender) override { lastSender = sender; }
  int Top() const override { return 0; }
  int Width() const override { return 300; }
  int ActiveRowTag() const override { return rowTag; }

  int fills = 0;
  int reAdds = 0;
  // The Tag of the sheet row the person acted on last.
  int rowTag = -1;
  TMirrorWnd* lastSender = nullptr;
};

// The main window as the commands see it; the named commands run their handlers.
class CommandHost : public ICommandHost {
 public:
  TWorld* CommandWorld() const override { return world; }
  std::vector<TWorld*> OpenWorlds() const override {
    return world != nullptr ? std::vector<TWorld*>{world} : std::vector<TWorld*>{};
  }
  void ExecuteAction(const std::string& name) override {
    executed.push_back(name);
    if (commands != nullptr) commands->Execute(name);
  }
  QWidget* CommandWindow() override { return nullptr; }
  QWidget* KeptWindow(const std::string&) override { return nullptr; }
  std::optional<std::array<TXYZ, 2>> AskPlanRectangle(const std::array<TXYZ, 2>& shown) override {
    offeredRectangles.push_back(shown);
    return rectangleAnswer;
  }
  void InitAndShowNewWorld(std::unique_ptr<TWorld> shown) override { shownWorlds.push_back(std::move(shown)); }
  platform::TSelectionSteps& CommandSteps() override { return steps; }
  void ShowSteps() override { ++stepsShown; }
  void SetPointerButtonDown() override { pointerDown = true; }
  void SetCameraButtons(bool is2D) override { cameraButtons2D = is2D; }
  bool AskPlanBounds(const std::string& xMin, const std::string& xMax, const std::string& yMin,
                     const std::string& yMax, TBoundsAnswer& bounds) override {
    offeredBounds = {xMin, xMax, yMin, yMax};
    if (!boundsAnswer) return false;
    bounds = *boundsAnswer;
    return true;
  }
  void OpenCommandSceneWindow(TWorld& w, TBody* building) override { openedScenes.push_back({&w, building}); }
  void FillWndComboBox() override { ++chooserFills; }
  void ShowBalloon(int x, int y, const std::string& text, const std::string& title) override {
    balloons.push_back({x, y, text, title});
  }

  void FillBookmarks() override { ++bookmarkFills; }
  double CommandZoomStep() const override { return zoomStep; }
  void ShowVideoCapture(bool recording) override { videoShown = recording; }
  void OpenBodyGeometry(TBody& body) override { geometryBodies.push_back(&body); }
  std::vector<TBody*> geometryBodies;

  struct Balloon {
    int x, y;
    std::string text, title;
  };
  TWorld* world = nullptr;
  TMainCommands* commands = nullptr;
  std::vector<std::string> executed;
  platform::TSelectionSteps steps;
  int stepsShown = 0;
  bool pointerDown = false;
  std::optional<bool> cameraButtons2D;
  std::vector<std::string> offeredBounds;
  std::optional<TBoundsAnswer> boundsAnswer;
  std::vector<std::array<TXYZ, 2>> offeredRectangles;
  std::optional<std::array<TXYZ, 2>> rectangleAnswer;
  std::vector<std::unique_ptr<TWorld>> shownWorlds;
  std::vector<std::pair<TWorld*, TBody*>> openedScenes;
  int chooserFills = 0;
  std::vector<Balloon> balloons;
  int bookmarkFills = 0;
  double zoomStep = 25;
  std::optional<bool> videoShown;
};

// A new 100 m x 100 m project with the relief, one scene view as its active view, the commands
// over it and a scripted person.
class CommandFixture {
 public:
  explicit CommandFixture(TMirrorKind viewKind = TMirrorKind::SceneWindow)
      : view(viewKind), shell_(nullptr, &guide) {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    person = scripted.get();
    previousUi_ = platform::InstallUserInteraction(std::move(scripted));
    world = MakeNewProject("project#1", TPlanBounds{0, 100, 0, 100}, 0);
    world->AddMirror(&view);
    view.world = world.get();
    world->ActiveWnd = &view;
    world->Saved = true;
    host.world = world.get();
    host.commands = &commands;
  }
  ~CommandFixture() {
    world.reset();
    platform::InstallUserInteraction(std::move(previousUi_));
  }

  // Runs the named command as the main window does: the window's own handler, else the one a
  // subsystem registered in the program's catalogue.
  bool Run(const std::string& name, const TCommandSender& sender = {}) {
    if (commands.Execute(name, sender)) return true;
    const auto& registered = ProgramCatalogue().Handlers();
    const auto handler = registered.find(name);
    if (handler == registered.end()) return false;
    handler->second(host);
    return true;
  }
  std::vector<std::string> Messages() const { return person->Messages(); }

  // A building box of the world, named.
  TBody* AddBuilding(const std::string& name, double x) {
    auto body = worldtest::MakeBox(kBodyBuilding, TXYZ{x, 10, 0}, TXYZ{x + 10, 20, 10});
    body->Name = name;
    return world->AddBody(std::move(body), false);
  }

  void Select(TWorldBasis* object, bool multi = false) { AddToSelection(*world, object, multi, false); }

  CountingGuide guide;
  CommandView view;
  CommandHost host;
  TMainCommands commands{host};
  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<TWorld> world;

 private:
  ScopedSceneShell shell_;
  std::unique_ptr<platform::IUserInteraction> previousUi_;
};

}  // namespace commandtest

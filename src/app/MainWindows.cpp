// The main window's commands that open the windows of the reference lists, the object tree, the
// tools palette, the floor-plan editor and a body's geometry; each window is made on first use
// and kept for the run.

#include "app/ActionCatalogue.h"
#include "app/main.h"
#include "platform/UserInteraction.h"
#include "views/catalogue/ReferenceReload.h"
#include "views/drawings/palette/ColorShemeCommands.h"
#include "views/inspector/GuideForm.h"
#include "views/scene/EditView.h"
#include "views/scene/ToolsPanel.h"
#include "world/bodies/Floor.h"
#include "world/bodies/ui/BodyGeometryForm.h"
#include "world/Architect.h"

void TMainForm::ReloadDBListsExecute() {
  palette::TColorShemeBook& shemes = palette::ProgramShemes();
  ReloadDBLists(WorldsList.Worlds(), shemes.Shemes, shemes.Current);
}

void TMainForm::OpenBodyGeometry(TBody& body) {
  if (bodyGeometry_ == nullptr) bodyGeometry_ = new TBodyGeometryForm(this);
  bodyGeometry_->SetBody(&body);
  bodyGeometry_->show();
  bodyGeometry_->raise();
  bodyGeometry_->activateWindow();
}

void TMainForm::OpenSoundProps() {
  ExecuteAction("OpenSoundProps");
}

void TMainForm::OpenMicrofProps() {
  ExecuteAction("OpenMicrof");
}

void TMainForm::ShowGuideExecute() {
  if (WorldsList.Empty() || guide_ == nullptr) return;
  guide_->show();
  guide_->raise();
}

void TMainForm::ShowToolsExecute() {
  if (tools_ == nullptr) {
    tools_ = new TToolsForm(this);
    tools_->FormCreate(height());
    tools_->SetCurWorld(ActiveWorld);
  }
  tools_->show();
  tools_->raise();
}

void TMainForm::FloorWndActionExecute() {
  const TGuideNode* node = guide_ != nullptr ? guide_->Model().SelectedNode() : nullptr;
  auto* floor = node != nullptr ? dynamic_cast<TFloor*>(node->Object) : nullptr;
  if (ActiveWorld == nullptr || floor == nullptr || floor->ParentBody == nullptr) {
    platform::ShowMessage("Выделите этаж!");
    return;
  }
  // Each opening makes a new editor; it stays among the world's views until the world frees them.
  auto* editor = new TEditViewForm(this);
  ActiveWorld->AddMirror(editor);
  editor->SetCurWorld(ActiveWorld, floor->ParentBody, floor);
  editor->show();
  if (tools_ != nullptr) tools_->SetCurWorld(ActiveWorld);
}

void TMainForm::BindWindowCommands() {
  Bind("ShowGuide", [this] { ShowGuideExecute(); });
  Bind("ShowTools", [this] { ShowToolsExecute(); });
  Bind("ReloadDBLists", [this] { ReloadDBListsExecute(); });
  // Without an action of their own: the buttons of property sheet rows run them.
  // Without an action of their own: their tool buttons run them.
  handlers_[kFloorEditorButton] = [this] { FloorWndActionExecute(); };
}

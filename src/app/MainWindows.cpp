// The main window's commands that open the windows of the catalogue, the sources, the
// calculation points, the health risk, the calculated series and air dispersion; each window is
// made on first use and kept for the run.

#include "app/ActionCatalogue.h"
#include "app/main.h"
#include "core/Delone.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "platform/ColorShemeStore.h"
#include "platform/UserInteraction.h"
#include "views/catalogue/Agregats.h"
#include "views/catalogue/ReferenceReload.h"
#include "views/dialogs/AllMicrofs.h"
#include "views/dialogs/CalculatedFields.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/inspector/GuideForm.h"
#include "views/scene/EditView.h"
#include "views/scene/ToolsPanel.h"
#include "world/bodies/Floor.h"
#include "world/bodies/ui/BodyGeometryForm.h"
#include "world/ui/IsolineEditor.h"
#include "world/Architect.h"

TAgregatsForm* TMainForm::AgregatsForm() {
  if (agregats_ == nullptr && SQLiteDM != nullptr) {
    agregats_ = new TAgregatsForm(SQLiteDM->Connection(), this);
    agregats_->setWindowFlag(Qt::Window);
    agregats_->SetReloadDBLists([this] { ExecuteAction("ReloadDBLists"); });
  }
  return agregats_;
}

TAllMicrofsForm* TMainForm::AllMicrofsForm() {
  if (allMicrofs_ == nullptr) {
    allMicrofs_ = new TAllMicrofsForm(this);
    allMicrofs_->setWindowFlag(Qt::Window);
    // A double click on a point's row opens the point's dialog.
    allMicrofs_->OpenMicrof = [this](TMicrofObj* point) {
      if (point != nullptr) OpenMicrofDialog(*point);
    };
  }
  return allMicrofs_;
}

void TMainForm::AgregatsShowExecute() {
  if (TAgregatsForm* catalogue = AgregatsForm()) catalogue->AgregatsShow();
}

void TMainForm::ReloadDBListsExecute() {
  ReloadDBLists(WorldsList.Worlds(), ColorShemas, CurColorShemeIDX);
}

void TMainForm::LoadColorShemasFromDatabase() {
  if (SQLiteDM != nullptr) platform::LoadColorShemas(SQLiteDM->Connection(), ColorShemas, CurColorShemeIDX);
}

void TMainForm::OpenSoundPropsExecute() {
  if (ActiveWorld == nullptr) return;
  auto* sound = dynamic_cast<TSoundObj*>(ActiveWorld->LastSelected);
  if (sound == nullptr) return;
  TSoundObjPropsForm::OpenSoundProps(*sound, AgregatsForm());
}

void TMainForm::OpenMicrofDialog(TMicrofObj& point) {
  TMicrofObjPropsForm* dialog = TMicrofObjPropsForm::OpenMicrof(point);
  if (dialog == nullptr) return;
  // A double click on a source's row of the point's report opens the source's dialog.
  dialog->OpenSoundProps = [this](TSoundObj* source) {
    if (source != nullptr) TSoundObjPropsForm::OpenSoundProps(*source, AgregatsForm());
  };
}

void TMainForm::OpenBodyGeometry(TBody& body) {
  if (bodyGeometry_ == nullptr) bodyGeometry_ = new TBodyGeometryForm(this);
  bodyGeometry_->SetBody(&body);
  bodyGeometry_->show();
  bodyGeometry_->raise();
  bodyGeometry_->activateWindow();
}

TIsolineEditorForm* TMainForm::IsolineEditor() {
  if (isolineEditor_ == nullptr) isolineEditor_ = new TIsolineEditorForm(this);
  return isolineEditor_;
}

void TMainForm::ShowIsolinesForDelone() {
  if (ActiveWorld == nullptr || ActiveWorld->ActiveDelone == nullptr) return;
  TIsolineEditorForm* editor = IsolineEditor();
  editor->CurDelone = ActiveWorld->ActiveDelone;
  editor->CurWorld = ActiveWorld;
  editor->exec();
}

void TMainForm::OpenMicrofExecute() {
  if (ActiveWorld == nullptr) return;
  if (auto* point = dynamic_cast<TMicrofObj*>(ActiveWorld->LastSelected)) OpenMicrofDialog(*point);
}

void TMainForm::OpenComplexMicrofExecute() {
  if (ActiveWorld == nullptr) return;
  auto* source = dynamic_cast<TSoundObj*>(ActiveWorld->LastSelected);
  if (source != nullptr && source->ComplexMicrof != nullptr) OpenMicrofDialog(*source->ComplexMicrof);
}

void TMainForm::OpenSoundProps() {
  ExecuteAction("OpenSoundProps");
}

void TMainForm::OpenMicrofProps() {
  ExecuteAction("OpenMicrof");
}

void TMainForm::ShowAllMicrofsWindow(TMicrofsGroup* group) {
  TAllMicrofsForm* window = AllMicrofsForm();
  window->show();
  window->raise();
  window->SetWorld(ActiveWorld, group);
}

void TMainForm::ShowMicrofsListExecute() {
  if (ActiveWorld != nullptr) ShowAllMicrofsWindow(nullptr);
}

void TMainForm::GroupMicrofsReportExecute() {
  if (ActiveWorld == nullptr) return;
  if (auto* group = dynamic_cast<TMicrofsGroup*>(ActiveWorld->LastSelected)) ShowAllMicrofsWindow(group);
}

void TMainForm::AddCalculatedFieldExecute() {
  if (ActiveWorld == nullptr || ActiveWorld->ActiveDelone == nullptr) return;
  if (calculatedFields_ == nullptr) calculatedFields_ = new TCalculatedFieldsForm(this);
  calculatedFields_->SetDelone(ActiveWorld->ActiveDelone, ActiveWorld);
  calculatedFields_->exec();
  ExecuteAction("RefreshGuide");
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
  Bind("AgregatsShow", [this] { AgregatsShowExecute(); });
  Bind("ReloadDBLists", [this] { ReloadDBListsExecute(); });
  Bind("OpenSoundProps", [this] { OpenSoundPropsExecute(); });
  Bind("ShowMicrofsList", [this] { ShowMicrofsListExecute(); });
  Bind("GroupMicrofsReport", [this] { GroupMicrofsReportExecute(); });
  Bind("AddCalculatedField", [this] { AddCalculatedFieldExecute(); });
  Bind("ShowColorShemas", [this] { ShowColorShemasExecute(); });
  Bind("OpenMicrof", [this] { OpenMicrofExecute(); });
  // Without an action of their own: the buttons of property sheet rows run them.
  handlers_["ShowColorShemeForDelone"] = [this] { ShowColorShemeForDelone(); };
  handlers_["ShowColorShemeForDeloneGroup"] = [this] { ShowColorShemeForDeloneGroup(); };
  handlers_["ShowIsolinesForDelone"] = [this] { ShowIsolinesForDelone(); };
  handlers_["OpenComplexMicrof"] = [this] { OpenComplexMicrofExecute(); };
  // Without an action of their own: their tool buttons run them.
  handlers_[kFloorEditorButton] = [this] { FloorWndActionExecute(); };
}

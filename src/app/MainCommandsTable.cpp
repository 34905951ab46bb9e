// The table of the commands by name, the rows still waiting for their handlers, and the
// dispatch with its boundary.

#include <algorithm>

#include "app/ActionCatalogue.h"
#include "app/MainCommands.h"
#include "noise/model/SoundCommander.h"
#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"

const std::vector<TMainCommands::TBinding>& TMainCommands::Bindings() {
  using T = TMainCommands;
  // Name, handler, and whether it runs while a calculation is under way.
  static const std::vector<TBinding> bindings{
      {"SetPointer", &T::SetPointer, false},
      {"SetZeroPoint", &T::SetZeroPoint, false},
      {"ChangeWorldBoundsByRect", &T::ChangeWorldBoundsByRect, false},
      {"Set2DScene", &T::Set2DScene, true},
      {"Set3DScene", &T::Set3DScene, true},
      {"ShowAllSounds", &T::ShowAllSounds, false},
      {"HideAllSounds", &T::HideAllSounds, false},
      {"ShowOnlyNoPulse", &T::ShowOnlyNoPulse, false},
      {"ShowOnlyPulse", &T::ShowOnlyPulse, false},
      {"InvertShowSounds", &T::InvertShowSounds, false},
      {"ShowAllChildSounds", &T::ShowAllChildSounds, false},
      {"HideAllChildSounds", &T::HideAllChildSounds, false},
      {"ShowAllMicrofs", &T::ShowAllMicrofs, false},
      {"HideAllMicrofs", &T::HideAllMicrofs, false},
      {"InvertShowMicrofs", &T::InvertShowMicrofs, false},
      {"ShowAllBodies", &T::ShowAllBodies, false},
      {"HideAllBodies", &T::HideAllBodies, false},
      {"ShowAllChildBodies", &T::ShowAllChildBodies, false},
      {"HideAllChildBodies", &T::HideAllChildBodies, false},
      {"InvertShowBodies", &T::InvertShowBodies, false},
      {"ShowAllGroups", &T::ShowAllGroups, false},
      {"HideAllGroups", &T::HideAllGroups, false},
      {"ShowAllGroupItems", &T::ShowAllGroupItems, false},
      {"HideAllGroupItems", &T::HideAllGroupItems, false},
      {"InvertShowGroups", &T::InvertShowGroups, false},
      {"DeleteSelected", &T::DeleteSelected, false},
      {"ChangeBounds", &T::ChangeBounds, false},
      {"DoArrangeBodyes", &T::DoArrangeBodyes, false},
      {"DoSimpleRelief", &T::DoSimpleRelief, false},
      {"AddBodyesToRelief", &T::AddBodyesToRelief, false},
      {"CheckTopology", &T::CheckTopology, false},
      {"SimplifyVerts", &T::SimplifyVerts, false},
      {"FlipRibs", &T::FlipRibs, false},
      {"FlipAllDelone", &T::FlipAllDelone, false},
      {"UndoBodyAddPolygon", &T::UndoBodyAddPolygon, false},
      {"UndoFloorGeometry", &T::UndoFloorGeometry, false},
      {"LinkObjects", &T::LinkObjects, false},
      {"LinkSoundObj", &T::LinkSoundObj, false},
      {"UnLinkObjects", &T::UnLinkObjects, false},
      {"ClearSelection", &T::ClearSelection, false},
      {"ClearDistances", &T::ClearDistances, false},
      {"RefreshGuide", &T::RefreshGuide, true},
      {"Action3", &T::Action3, false},
      {"Action4", &T::Action4, false},
      {"Action5", &T::Action5, false},
      {"ToolButton70", &T::KillDuplicatedVerts, false},
      {"SetMicrofsGrid", &T::SetMicrofsGrid, false},
      {"MainDeltaShiftBtn", &T::MainDeltaShiftBtnClick, true},
      {"MainAngleShiftBtn", &T::MainAngleShiftBtnClick, true},
      {"AddBookmark", &T::AddBookmark, false},
      {"SaveSceneToFile", &T::SaveSceneToFile, true},
      {"SaveSceneToClipBoard", &T::SaveSceneToClipBoard, true},
      {"ScenePrint", &T::ScenePrint, true},
      {"MakePrintImage", &T::MakePrintImage, false},
      {"StartVideoCapture", &T::StartVideoCapture, true},
      {"ZoomInScene", &T::ZoomInScene, true},
      {"ZoomOutScene", &T::ZoomOutScene, true},
      {"ZoomToFullExtent", &T::ZoomToFullExtent, true},
      {"ZoomToSelection", &T::ZoomToSelection, true},
      {"NewMirrorAction", &T::NewMirrorAction, true},
      {"RepaintCurWorld", &T::RepaintCurWorld, true},
      {"OpenBodyScene", &T::OpenBodyScene, true},
      {"AddBigTexture", &T::AddBigTexture, false},
      {"AddRaterAction", &T::AddRaterAction, false},
      {"SetRasterScale", &T::SetRasterScale, false},
      {"OpenBodyGeometry", &T::OpenBodyGeometry, false},
      {"Action2", &T::Action2, true},
      {"RefreshBody", &T::RefreshBody, true},
  };
  return bindings;
}

const std::map<std::string, std::string>& TMainCommands::UnboundActions() {
  static const std::map<std::string, std::string> unbound{
      {"ApplyBookmark", "none: a bookmark is applied from the bookmark buttons"},
  };
  return unbound;
}

const std::vector<std::string>& TMainCommands::WindowActions() {
  // The file commands, the recent files and the commands that open windows of their own.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list{
        "Action1",       "FileSaveAs1",       "FileOpen1",          "SaveDelone",
        "LoadDelone",    "SaveProject",       "ShowAutoSaveParams", "ReopenFile",
        "ShowGuide",     "ReloadDBLists",     "ShowTools",
        "LoadDXF", "DXFSaveAs", "ExportWorldToDXF", "ExportInsolationToDXF", "HelpContents1", "ShowAbout",
        "AssociateHGFiles", "Action7", "LoadStyle", "SetDefaultStyle", "SetBlackStyle", "SetSilverStyle",
        "SetLightStyle", "SetBlueStyle", "FileOpenTIN", "ExportDeloneNodesToTXT", "ExportDeloneNodesToExcel",
        "DeleteBookmark", "CheckUpdates", "CheckCheckUpdates", "Action6", "OpenNews", "ManualCheckUodates",
        "OpenTestsForm", kFloorEditorButton};
    for (int slot = 0; slot < kReopenActionCount; ++slot) list.push_back(ReopenActionName(slot));
    return list;
  }();
  return names;
}

TWorld* TMainCommands::World() const {
  return host_.CommandWorld();
}

TMirrorWnd* TMainCommands::View() const {
  TWorld* world = World();
  return world != nullptr ? ActiveMirror(*world) : nullptr;
}

bool TMainCommands::CalculationRunning() const {
  const TWorld* world = World();
  return world != nullptr && world->SoundCommander != nullptr && world->SoundCommander->CalculationRunning();
}

bool TMainCommands::Execute(const std::string& name, const TCommandSender& sender) {
  const auto& bindings = Bindings();
  const auto it = std::find_if(bindings.begin(), bindings.end(), [&](const TBinding& b) { return b.name == name; });
  if (it == bindings.end()) return false;
  // Every command but the hidden calculation server works on the active world.
  if (World() == nullptr && name != "Action2") return false;
  if (CalculationRunning() && !it->whileCalculating) return false;
  (this->*(it->handler))(sender);
  return true;
}

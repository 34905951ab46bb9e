// The table of the commands by name, the rows still waiting for their handlers, and the
// dispatch with its boundary.

#include <algorithm>

#include "app/ActionCatalogue.h"
#include "app/MainCommands.h"
#include "noise/model/SoundCommander.h"
#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"

// Maps action names to handlers and runs them. Execute looks a name up in the table, checks that
// there is an active world and calls the member function bound to the name. The key is the
// action's name and need not match the handler's, as with "ToolButton70", which runs
// KillDuplicatedVerts. Two further lists hold the names that have no row here: those handled at
// window level, and those left unbound together with the reason. World and View are the lookups
// the other commands start from.
const std::vector<TMainCommands::TBinding>& TMainCommands::Bindings() {
  using T = TMainCommands;
  // Name and handler.
  static const std::vector<TBinding> bindings{
      {"SetPointer", &T::SetPointer},
      {"SetZeroPoint", &T::SetZeroPoint},
      {"ChangeWorldBoundsByRect", &T::ChangeWorldBoundsByRect},
      {"Set2DScene", &T::Set2DScene},
      {"Set3DScene", &T::Set3DScene},
      {"ShowAllSounds", &T::ShowAllSounds},
      {"HideAllSounds", &T::HideAllSounds},
      {"ShowOnlyNoPulse", &T::ShowOnlyNoPulse},
      {"ShowOnlyPulse", &T::ShowOnlyPulse},
      {"InvertShowSounds", &T::InvertShowSounds},
      {"ShowAllChildSounds", &T::ShowAllChildSounds},
      {"HideAllChildSounds", &T::HideAllChildSounds},
      {"ShowAllMicrofs", &T::ShowAllMicrofs},
      {"HideAllMicrofs", &T::HideAllMicrofs},
      {"InvertShowMicrofs", &T::InvertShowMicrofs},
      {"ShowAllBodies", &T::ShowAllBodies},
      {"HideAllBodies", &T::HideAllBodies},
      {"ShowAllChildBodies", &T::ShowAllChildBodies},
      {"HideAllChildBodies", &T::HideAllChildBodies},
      {"InvertShowBodies", &T::InvertShowBodies},
      {"ShowAllGroups", &T::ShowAllGroups},
      {"HideAllGroups", &T::HideAllGroups},
      {"ShowAllGroupItems", &T::ShowAllGroupItems},
      {"HideAllGroupItems", &T::HideAllGroupItems},
      {"InvertShowGroups", &T::InvertShowGroups},
      {"DeleteSelected", &T::DeleteSelected},
      {"ChangeBounds", &T::ChangeBounds},
      {"DoArrangeBodyes", &T::DoArrangeBodyes},
      {"DoSimpleRelief", &T::DoSimpleRelief},
      {"AddBodyesToRelief", &T::AddBodyesToRelief},
      {"CheckTopology", &T::CheckTopology},
      {"SimplifyVerts", &T::SimplifyVerts},
      {"FlipRibs", &T::FlipRibs},
      {"FlipAllDelone", &T::FlipAllDelone},
      {"UndoBodyAddPolygon", &T::UndoBodyAddPolygon},
      {"UndoFloorGeometry", &T::UndoFloorGeometry},
      {"LinkObjects", &T::LinkObjects},
      {"LinkSoundObj", &T::LinkSoundObj},
      {"UnLinkObjects", &T::UnLinkObjects},
      {"ClearSelection", &T::ClearSelection},
      {"ClearDistances", &T::ClearDistances},
      {"RefreshGuide", &T::RefreshGuide},
      {"Action3", &T::Action3},
      {"Action4", &T::Action4},
      {"Action5", &T::Action5},
      {"ToolButton70", &T::KillDuplicatedVerts},
      {"SetMicrofsGrid", &T::SetMicrofsGrid},
      {"MainDeltaShiftBtn", &T::MainDeltaShiftBtnClick},
      {"MainAngleShiftBtn", &T::MainAngleShiftBtnClick},
      {"AddBookmark", &T::AddBookmark},
      {"SaveSceneToFile", &T::SaveSceneToFile},
      {"SaveSceneToClipBoard", &T::SaveSceneToClipBoard},
      {"ScenePrint", &T::ScenePrint},
      {"MakePrintImage", &T::MakePrintImage},
      {"StartVideoCapture", &T::StartVideoCapture},
      {"ZoomInScene", &T::ZoomInScene},
      {"ZoomOutScene", &T::ZoomOutScene},
      {"ZoomToFullExtent", &T::ZoomToFullExtent},
      {"ZoomToSelection", &T::ZoomToSelection},
      {"NewMirrorAction", &T::NewMirrorAction},
      {"RepaintCurWorld", &T::RepaintCurWorld},
      {"OpenBodyScene", &T::OpenBodyScene},
      {"AddBigTexture", &T::AddBigTexture},
      {"AddRaterAction", &T::AddRaterAction},
      {"SetRasterScale", &T::SetRasterScale},
      {"OpenBodyGeometry", &T::OpenBodyGeometry},
      {"Action2", &T::Action2},
      {"RefreshBody", &T::RefreshBody},
  };
  // The table is built on the first call and lives until the program ends, so callers may keep the
  // reference.
  return bindings;
}

// The value is the reason why the name has no handler. Applying a bookmark needs an index, which
// FireBookmark takes and a table handler has no parameter for.
const std::map<std::string, std::string>& TMainCommands::UnboundActions() {
  static const std::map<std::string, std::string> unbound{
      {"ApplyBookmark", "none: a bookmark is applied from the bookmark buttons"},
  };
  return unbound;
}

const std::vector<std::string>& TMainCommands::WindowActions() {
  // The file commands, the recent files and the commands that open windows of their own.
  static const std::vector<std::string> names = [] {
    // The list is completed inside the initializer, which runs once, so no caller sees it without
    // the reopen names.
    std::vector<std::string> list{
        "Action1",       "FileSaveAs1",       "FileOpen1",          "SaveDelone",
        "LoadDelone",    "SaveProject",       "ShowAutoSaveParams", "ReopenFile",
        "ShowGuide",     "ReloadDBLists",     "ShowTools",
        "LoadDXF", "DXFSaveAs", "ExportWorldToDXF", "ExportInsolationToDXF", "HelpContents1", "ShowAbout",
        "AssociateHGFiles", "Action7", "LoadStyle", "SetDefaultStyle", "SetBlackStyle", "SetSilverStyle",
        "SetLightStyle", "SetBlueStyle", "FileOpenTIN", "ExportDeloneNodesToTXT", "ExportDeloneNodesToExcel",
        "DeleteBookmark", "CheckUpdates", "CheckCheckUpdates", "Action6", "OpenNews", "ManualCheckUodates",
        "OpenTestsForm", kFloorEditorButton};
    // One name is added per slot, from 0 to kReopenActionCount - 1. They come from
    // ReopenActionName and are not spelled out, so a change of the count needs no edit here.
    for (int slot = 0; slot < kReopenActionCount; ++slot) list.push_back(ReopenActionName(slot));
    return list;
  }();
  return names;
}

TWorld* TMainCommands::World() const {
  // The host is asked on every call and nothing is cached, so a command works on the world that is
  // active at that moment.
  return host_.CommandWorld();
}

TMirrorWnd* TMainCommands::View() const {
  TWorld* world = World();
  // Null stands both for no world and for no active window, so callers need only one test.
  return world != nullptr ? ActiveMirror(*world) : nullptr;
}

// Returns false when the name is not in the table or when a world is needed and none is active.
// True means that the handler was called, not that it changed anything: a handler that finds
// nothing selected and returns at once still counts as run.
bool TMainCommands::Execute(const std::string& name, const TCommandSender& sender) {
  const auto& bindings = Bindings();
  // The match is exact and case-sensitive: "FlipRibs" is found, "flipribs" is not. If a name stood
  // in the table twice, the first row would win.
  const auto it = std::find_if(bindings.begin(), bindings.end(), [&](const TBinding& b) { return b.name == name; });
  // An unknown name is turned away before the world is asked for. The world test that follows is
  // what lets most handlers use World() without checking it; a handler exempted from it, as
  // "Action2" is, must cope with a null world itself.
  if (it == bindings.end()) return false;
  // Every command but the hidden calculation server works on the active world.
  if (World() == nullptr && name != "Action2") return false;
  (this->*(it->handler))(sender);
  return true;
}

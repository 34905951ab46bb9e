#pragma once
// The handlers of the main window's commands: plain functions over the active world, its active
// view (through the view operations of TMirrorWnd) and the few things they ask of the window
// (ICommandHost). The window binds them to its actions and buttons by name; tests run them
// headless against fake views and a recording interaction service.
//
// The handlers are implemented in files by concern:
//   MainCommandsModes.cpp       editing modes of the active view
//   MainCommandsVisibility.cpp  showing and hiding by group
//   MainCommandsDelete.cpp      the one delete command
//   MainCommandsGeometry.cpp    bounds, relief, topology, undo, linking, refreshing, the steps
//   MainCommandsWindows.cpp     further views and the balloon
//   MainCommandsScene.cpp       camera bookmarks, scene output, zoom
//   MainCommandsTable.cpp       the table of handlers by command name
//
// Plain C++: no Qt.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/MainWindowServices.h"
#include "views/kit/CommandCatalogue.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ViewCommands.h"

class TWorld;
class TBody;
class TMirrorWnd;
class TRoom;
class TWorldBasis;

// What a handler asks of the main window: what every registered command may ask (the active
// world, another command, the main window, the kept windows), and more.
class ICommandHost : public ICommandContext {
 public:
  virtual platform::TSelectionSteps& CommandSteps() = 0;
  // Shows the steps on the step buttons.
  virtual void ShowSteps() = 0;
  // Puts the pointer button down (the pointer mode is then the chosen one).
  virtual void SetPointerButtonDown() = 0;
  // Puts the 2D button down and the 3D button up when is2D, the reverse otherwise.
  virtual void SetCameraButtons(bool is2D) = 0;
  // The plan dialog filled with the four texts; the bounds on OK, none when cancelled.
  struct TBoundsAnswer {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  };
  virtual bool AskPlanBounds(const std::string& xMin, const std::string& xMax, const std::string& yMin,
                             const std::string& yMax, TBoundsAnswer& bounds) = 0;
  // A scene window on the world (the whole world, or one building) that becomes its active view.
  virtual void OpenCommandSceneWindow(TWorld& world, TBody* building) = 0;
  virtual void FillWndComboBox() = 0;
  // A balloon hint at the screen point, hiding after 3000 ms.
  virtual void ShowBalloon(int x, int y, const std::string& text, const std::string& title) = 0;
  // Rebuilds the two bookmark drop-down menus for the active world.
  virtual void FillBookmarks() = 0;
  // The zoom step of "Приблизить" and "Отдалить", percent.
  virtual double CommandZoomStep() const = 0;
  // The video command shows whether the active scene window records.
  virtual void ShowVideoCapture(bool recording) = 0;
  // The body geometry window on the body, shown and brought to the front.
  virtual void OpenBodyGeometry(TBody& body) = 0;
};

// A bookmark's item in one of the two drop-down menus: its object name ("Bk" + i or "DelBk" + i),
// its tag i and its caption, the bookmark's name.
struct TBookmarkMenuItem {
  std::string name;
  int tag = 0;
  std::string caption;
};
// The items of the apply menu ("Bk") or of the delete menu ("DelBk"), one per bookmark in order.
std::vector<TBookmarkMenuItem> BookmarkMenuItems(const TWorld* world, const std::string& namePrefix);

// The caption (also the hint) and the picture of the video command.
struct TVideoCaptureLook {
  std::string caption;
  int image = 0;
};
TVideoCaptureLook VideoCaptureLook(bool recording);

// Who ran a command: the window's bars, or a property sheet that re-runs itself afterwards.
struct TCommandSender {
  std::function<void()> refillSheet;
  bool FromInspector() const { return static_cast<bool>(refillSheet); }
};

// Texts of the commands.
inline constexpr const char* kGroupHidden = "Сперва надо включить видимость группы!";
inline constexpr const char* kReliefNotDeletable = "Рельеф удалить нельзя! Но можно сделать невидимым ...";
inline constexpr const char* kOnlyTopFloor = "Можно удалить только последний этаж! Операция отменена!";
inline constexpr const char* kPolylineInUse =
    "Объект используется источниками шума или сооружениями и не может быть удалён!";
inline constexpr const char* kNothingToUndo = "Нет данных для отката!";
inline constexpr const char* kZeroPointHint = "Выделите курсором точку на плане и введите её новые координаты.";
inline constexpr const char* kWorldRectHint =
    "Выделите прямоугольник желаемых границ на сцене и уточните их в следующем диалоге.";
inline constexpr const char* kBookmarkQueryCaption = "Добавление закладки";
inline constexpr const char* kBookmarkQueryPrompt = "Введите название закладки";
// The question before bookmark name is deleted.
std::string DeleteBookmarkQuestion(const std::string& name);
inline constexpr const char* kSelectRasterFirst = "Сперва необходимо выделить растр в инспекторе объектов!";

class TMainCommands {
 public:
  explicit TMainCommands(ICommandHost& host) : host_(host) {}

  using THandler = void (TMainCommands::*)(const TCommandSender&);
  struct TBinding {
    std::string name;
    THandler handler;
  };
  // Every command with a handler here, by action or button name.
  static const std::vector<TBinding>& Bindings();
  // Catalogue rows whose handler comes with a later part of the program, with what they wait for.
  static const std::map<std::string, std::string>& UnboundActions();
  // The commands the main window handles itself (files, recent files, windows of their own); the
  // subsystems' commands are in the program's catalogue.
  static const std::vector<std::string>& WindowActions();
  // Runs the named command; false when there is none of that name.
  bool Execute(const std::string& name, const TCommandSender& sender = {});

  // ---- Modes and placements (the rooms' are registered by their folder) ----
  void SetPointer(const TCommandSender&);
  void SetZeroPoint(const TCommandSender&);
  void ChangeWorldBoundsByRect(const TCommandSender&);
  void Set2DScene(const TCommandSender&);
  void Set3DScene(const TCommandSender&);

  // ---- Visibility ----
  void ShowAllSounds(const TCommandSender&);
  void HideAllSounds(const TCommandSender&);
  void ShowOnlyNoPulse(const TCommandSender&);
  void ShowOnlyPulse(const TCommandSender&);
  void InvertShowSounds(const TCommandSender&);
  void ShowAllChildSounds(const TCommandSender&);
  void HideAllChildSounds(const TCommandSender&);
  void ShowAllMicrofs(const TCommandSender&);
  void HideAllMicrofs(const TCommandSender&);
  void InvertShowMicrofs(const TCommandSender&);
  void ShowAllBodies(const TCommandSender&);
  void HideAllBodies(const TCommandSender&);
  void ShowAllChildBodies(const TCommandSender&);
  void HideAllChildBodies(const TCommandSender&);
  void InvertShowBodies(const TCommandSender&);
  void ShowAllGroups(const TCommandSender&);
  void HideAllGroups(const TCommandSender&);
  void ShowAllGroupItems(const TCommandSender&);
  void HideAllGroupItems(const TCommandSender&);
  void InvertShowGroups(const TCommandSender&);

  // ---- Deletion ----
  void DeleteSelected(const TCommandSender&);

  // ---- Geometry and linking ----
  void ChangeBounds(const TCommandSender&);
  void DoArrangeBodyes(const TCommandSender&);
  void DoSimpleRelief(const TCommandSender&);
  void AddBodyesToRelief(const TCommandSender&);
  void CheckTopology(const TCommandSender&);
  void SimplifyVerts(const TCommandSender&);
  void FlipRibs(const TCommandSender&);
  void FlipAllDelone(const TCommandSender&);
  void UndoBodyAddPolygon(const TCommandSender&);
  void UndoFloorGeometry(const TCommandSender&);
  void LinkObjects(const TCommandSender&);
  void LinkSoundObj(const TCommandSender&);
  void UnLinkObjects(const TCommandSender&);
  void ClearSelection(const TCommandSender&);
  void ClearDistances(const TCommandSender&);
  void RefreshGuide(const TCommandSender&);
  void Action3(const TCommandSender&);
  void Action4(const TCommandSender&);
  void Action5(const TCommandSender&);
  void KillDuplicatedVerts(const TCommandSender&);
  void SetMicrofsGrid(const TCommandSender&);
  // The step buttons: ask for the step, keep it and show it; a text that is no number is told
  // and the step stays.
  void MainDeltaShiftBtnClick(const TCommandSender&);
  void MainAngleShiftBtnClick(const TCommandSender&);

  // ---- Bookmarks, scene output and zoom (MainCommandsScene.cpp) ----
  // "Добавить закладку": the camera of the active scene window under a name asked for.
  void AddBookmark(const TCommandSender&);
  // Applies bookmark idx of the active world, or its last view (LastExtent) for -1, to the
  // active scene window; an index outside the list does nothing.
  void FireBookmark(int idx);
  // Deletes bookmark idx of the active world after asking.
  void DeleteBookmark(int idx);
  void SaveSceneToFile(const TCommandSender&);
  void SaveSceneToClipBoard(const TCommandSender&);
  void ScenePrint(const TCommandSender&);
  void MakePrintImage(const TCommandSender&);
  void StartVideoCapture(const TCommandSender&);
  void ZoomInScene(const TCommandSender&);
  void ZoomOutScene(const TCommandSender&);
  void ZoomToFullExtent(const TCommandSender&);
  void ZoomToSelection(const TCommandSender&);

  // ---- Views ----
  void NewMirrorAction(const TCommandSender&);
  void RepaintCurWorld(const TCommandSender&);
  void OpenBodyScene(const TCommandSender&);
  // Rasters (MainCommandsRasters.cpp).
  void AddBigTexture(const TCommandSender&);
  void AddRaterAction(const TCommandSender&);
  void SetRasterScale(const TCommandSender&);
  void OpenBodyGeometry(const TCommandSender&);
  void Action2(const TCommandSender&);
  void RefreshBody(const TCommandSender&);
  void ShowBalloon(int x, int y, const std::string& text, const std::string& title);

 private:
  TWorld* World() const;
  TMirrorWnd* View() const;
  // The active view when it is a scene window, else null.
  TMirrorWnd* SceneView() const;
  // Adds the room's building, storey, the room and the object to the selection, in this order.
  void SelectInRoom(TRoom* room, TWorldBasis* object);
  // The scene-mode pattern: the operation from its start, a cross on a scene window's viewer and
  // the scene refreshed.
  void ScenePattern(TWorldOperations operation);
  // The visibility commands' common shape.
  template <typename Group>
  void GroupVisibility(bool mustBeVisible, void (Group::*operation)());
  void MicrofsVisibility(void (*operation)(TWorld&));
  void RefreshAfterVisibility();
  void AskStep(const std::string& caption, const std::string& prompt, double& step);

  ICommandHost& host_;
};

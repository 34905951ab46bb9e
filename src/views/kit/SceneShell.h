#pragma once
// What a scene window asks of the windows around it, through narrow interfaces of ours: the
// main window (the active world, the window chooser, closing a world, the 2D and 3D buttons)
// and the object tree window. The main window installs itself at start-up, the object tree
// window likewise once it exists; until one is installed the calls it would answer are skipped.
// Tests install recording fakes.
//
// Plain C++: no Qt.

#include <vector>

class TWorld;
class TMirrorWnd;
class TDXFObject;

// A rectangle of the screen, pixels.
struct TScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

class ISceneShell {
 public:
  virtual ~ISceneShell() = default;
  // Makes the world the active one (its views, the chooser and the tools follow).
  virtual void SetActiveWorld(TWorld* world) = 0;
  // Rebuilds the window chooser of the main window.
  virtual void FillWndComboBox() = 0;
  // Asks whether the world may close, before its last view goes: an unsaved world asks
  // "Сохранить изменения в проекте "<name>" (файл <file>)?"; Yes saves (false when the save fails or is
  // cancelled), No discards, Cancel answers false.
  virtual bool QueryCloseWorld(TWorld* world) = 0;
  // Closes the world (after QueryCloseWorld agreed; nothing is asked again).
  virtual void CloseWorld(TWorld* world) = 0;
  // Puts the main window's 2D button down and its 3D button up when is2D, the reverse otherwise.
  virtual void SetCameraButtons(bool is2D) = 0;
  // The screen's area below the main window's strip, where the object tree opens at the left
  // and the scene windows beside it.
  virtual TScreenRect WindowArea() const = 0;
  // The properties dialog of the active world's selected source, and of its selected calculation
  // point (the main window's commands "Свойства ИШ" and "Свойства РТ"). Skipped until the main
  // window answers them.
  virtual void OpenSoundProps() {}
  virtual void OpenMicrofProps() {}
  // A recording of the active scene window ended on its own (a frame could not be added): the
  // video command shows "Включить запись видео" again. Skipped until the main window answers it.
  virtual void VideoCaptureEnded() {}
  // The world active in the main window (null when none), and every open world in opening
  // order: a copy started in a scene window of one world is offered to the scene windows of the
  // others. None until the main window answers them.
  virtual TWorld* GetActiveWorld() const { return nullptr; }
  virtual std::vector<TWorld*> OpenWorlds() const { return {}; }
};

// The object tree window as the scene windows use it.
class ISceneGuide {
 public:
  virtual ~ISceneGuide() = default;
  // Fills the tree again for the window's world.
  virtual void FillGuide(TMirrorWnd* sender) = 0;
  // Follows the world's selection: rows of objects no longer selected lose their selection, and
  // the node of the world's last selected object is shown and selected.
  virtual void ExpandGuide(TMirrorWnd* sender) = 0;
  // Fills the vertex and edge pages.
  virtual void FillVerts() = 0;
  virtual void FillEdges() = 0;
  // Fills the property sheet of the selected object again.
  virtual void ReAddValuseList() = 0;
  // Redraws the list of open worlds.
  virtual void DrawWorlds() = 0;
  // The DXF page is the one shown.
  virtual bool DXFPageActive() const = 0;
  // The drawing and the layer index current on the DXF page (null and -1 when none; a tree
  // without a DXF page has none).
  virtual TDXFObject* CurDXF() const { return nullptr; }
  virtual int CurDXFLayerIDX() const { return -1; }
  // The Tag of the property sheet's row last acted on (the position an absorber's delete icon
  // stands for); -1 when none.
  virtual int ActiveRowTag() const { return -1; }
  // The view the tree was last filled for.
  virtual TMirrorWnd* SenderWnd() const = 0;
  virtual void SetSenderWnd(TMirrorWnd* sender) = 0;
  // The tree window's top edge and width on the screen, frame included, pixels.
  virtual int Top() const = 0;
  virtual int Width() const = 0;
};

// A 3D scene window as the tree window sees it: the world it shows (none before one is set).
class ISceneWindow {
 public:
  virtual ~ISceneWindow() = default;
  virtual TWorld* SceneWorld() const = 0;
};

// A world whose active view closed (none is active) takes its last scene window, if any, as its
// active view.
void ActivateLastSceneWindow(TWorld& world);

// The installed interfaces, or null.
ISceneShell* SceneShell();
ISceneGuide* SceneGuide();
// Installs an interface (not owned; null uninstalls) and returns the one it replaces.
ISceneShell* InstallSceneShell(ISceneShell* shell);
ISceneGuide* InstallSceneGuide(ISceneGuide* guide);

// Installs the interfaces for the lifetime of this object and puts the previous ones back.
class ScopedSceneShell {
 public:
  ScopedSceneShell(ISceneShell* shell, ISceneGuide* guide = nullptr)
      : previousShell_(InstallSceneShell(shell)), previousGuide_(InstallSceneGuide(guide)) {}
  ~ScopedSceneShell() {
    InstallSceneShell(previousShell_);
    InstallSceneGuide(previousGuide_);
  }
  ScopedSceneShell(const ScopedSceneShell&) = delete;
  ScopedSceneShell& operator=(const ScopedSceneShell&) = delete;

 private:
  ISceneShell* previousShell_;
  ISceneGuide* previousGuide_;
};

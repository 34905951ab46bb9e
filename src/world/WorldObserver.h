#pragma once
// What the world tells its views, and nothing else: changed objects to repaint, the whole scene
// to rebuild, render now, objects added or deleted, the selection forgotten, the camera over a
// point, the path of a sound-path trace's step to show, and close. Only 3D scene windows are sent
// the scene's notifications; every view hears of deleted objects and is closed with its world. A
// notification a view has no use for does nothing.
//
// The commands a person gives a view through the main window (print, zoom, cursors...) are no
// concern of the model and live with the windows.
//
// A notification does not throw. The model's operation that notifies is done when its views hear
// of it, so what a view fails to show is the view's own failure: each view's handler is a boundary
// of its window, as a paint is, and tells the person itself in the words below. A view that lets a
// failure out all the same breaks its word: the world neither stops nor undoes anything for it,
// notifies the other views, and hands the failure back to that view to write where its windows
// keep such failures (WriteLetOutFailure: the main window's report).

#include <string>

#include "core/GeometryTypes.h"

class TWorldBasis;
class TBody;
class TSoundObj;
class TMicrofObj;
class TDelone;

// What a view tells when it could not show a change of its world, and when it could not close
// with its world; the error follows the text.
inline constexpr const char* kSceneWindowNotUpdatedText = "Окно трёхмерной сцены не показало изменение: ";
inline constexpr const char* kViewNotClosedText = "Окно проекта не закрылось: ";

class TWorldObserver {
 public:
  virtual ~TWorldObserver() = default;

  // Only 3D scene windows receive the world's scene notifications; other views refresh themselves.
  virtual bool IsSceneWindow() const { return false; }
  // Redraws the objects whose NeedRebuild is set.
  virtual void RepaintMirror() {}
  // Rebuilds the whole scene from the model.
  virtual void RebuildMirror() {}
  // Renders the scene at once.
  virtual void RenderMirror() {}
  // Removes the scene objects that carry the model object.
  virtual void DeleteObjectFromScene(const TWorldBasis* /*obj*/) {}
  // Told by the world of every model object it deletes, whatever the kind of view, so that a view
  // holding the object (a drawing sheet's symbol) lets go of it.
  virtual void ObjectDeleted(const TWorldBasis* /*obj*/) noexcept {}
  virtual void AddBodyToScene(TBody* /*body*/) {}
  virtual void AddSoundToScene(TSoundObj* /*sound*/) {}
  virtual void AddMicrofToScene(TMicrofObj* /*microf*/) {}
  virtual void AddDeloneToScene(TDelone* /*field*/) {}
  // Forgets the selected source and the selected calculation point.
  virtual void ForgetSelectedObjects() {}
  // Moves the view's camera target horizontally over the world point p (metres), keeping its
  // height and the camera's offset; a view without a camera does nothing.
  virtual void CameraToPoint(const TXYZ& /*p*/) {}
  // The path of a step of a sound-path trace, drawn at the scene window's next repaint among its
  // temporary points until it is given an empty one.
  virtual void ShowTracePath(const TAXYZ& /*path*/) {}
  // Closes the view; a closing view takes itself out of its world's list.
  virtual void CloseMirror() = 0;
  // Writes a failure this view let out of a notification or of its closing, the text above
  // followed by the error, where the windows keep what no command can tell any more.
  virtual void WriteLetOutFailure(const std::string& text) = 0;
};

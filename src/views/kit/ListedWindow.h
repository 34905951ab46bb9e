#pragma once
// A window the world lists among its views only so that it hears of deleted objects and is closed
// with the world (drawing sheets, print layouts, daylight drawings): the scene's notifications
// mean nothing to it, and joining or leaving a world refreshes the main window's window list.

#include "views/kit/MirrorWnd.h"

class QCloseEvent;
class QWidget;
class TWorld;

class TListedWindow : public TMirrorWnd {
 protected:
  // Lists the window among the world's views (leaving the world it was in before).
  void JoinWorld(TWorld& world);
  // Takes the window off its world's views; nothing without a world.
  void LeaveWorld();
  // Leaves the world as the window closes. A failure is told, and the window stays listed among
  // the world's views, hidden, the close refused: false then.
  bool LeaveWorldAsItCloses(QWidget& window, QCloseEvent& event);
  TWorld* JoinedWorld() const { return joined_; }

 private:
  TWorld* joined_ = nullptr;
};

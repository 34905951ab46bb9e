#pragma once
// A window the world lists among its views only so that it hears of deleted objects and is closed
// with the world (drawing sheets, print layouts, daylight drawings): the scene's notifications
// mean nothing to it, and joining or leaving a world refreshes the main window's window list.

#include "views/kit/MirrorWnd.h"

class TWorld;

class TListedWindow : public TMirrorWnd {
 protected:
  // Lists the window among the world's views (leaving the world it was in before).
  void JoinWorld(TWorld& world);
  // Takes the window off its world's views; nothing without a world.
  void LeaveWorld();
  TWorld* JoinedWorld() const { return joined_; }

 private:
  TWorld* joined_ = nullptr;
};

#pragma once
// An X display of one test process's own: a virtual X server (Xvfb) on a display number the
// server finds free itself, with a window manager on it when asked, both ended with the process.
// Test processes never share a display, whatever DISPLAY names: programs run side by side on one
// display take each other's focus and activation, and a window test then fails for a neighbour's
// window.

#include <memory>
#include <string>

namespace testsupport {

class PrivateDisplay {
 public:
  enum class WindowManager { None, Openbox };

  // Starts the server (and the window manager, waiting until it frames a window shown) and points
  // DISPLAY at it; null with the reason in failure when either does not come up. The two
  // processes get the terminating signal when this process ends in any way, even killed.
  static std::unique_ptr<PrivateDisplay> Start(WindowManager manager, std::string& failure);

  // Ends the window manager and the server and waits for them.
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // ":N"
  const std::string& Name() const { return name_; }

  // Whether the window manager of the display DISPLAY names holds the X window in a frame of its
  // own. A window hidden is let go only when the manager gets round to it: shown again before,
  // it may stay unframed or unmapped, which no person who hides and shows a window meets.
  static bool InAFrame(unsigned long window);

 private:
  PrivateDisplay() = default;

  std::string name_;
  int server_ = -1;
  int manager_ = -1;
};

}  // namespace testsupport

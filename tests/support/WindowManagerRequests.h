#pragma once
// What the person asks of the window manager on the test's X display, as a click on a window's
// frame does, sent to the window manager (not to the program) as pagers and task bars send it: to
// activate a window, and to close it by its title bar's ×. The window manager then acts as for a
// person's click: it gives the window the keyboard, or asks the program to close the window.

namespace testsupport {

// Asks the window manager to make the X window active, as a click on its frame does.
bool ActivateThroughWindowManager(unsigned long window);

// Asks the window manager to close the X window as its title bar's × does: the window is made
// active first, as a press on an inactive window's × makes it, then asked to close.
bool CloseByTitleBarCross(unsigned long window);

}  // namespace testsupport

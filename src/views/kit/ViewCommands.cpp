#include "views/kit/ViewCommands.h"

#include "views/kit/MirrorWnd.h"

IViewCommands& ViewCommandsOf(TMirrorWnd& view) {
  // A view without commands answers with these, which do nothing.
  static IViewCommands none;
  if (auto* commands = dynamic_cast<IViewCommands*>(&view)) return *commands;
  return none;
}

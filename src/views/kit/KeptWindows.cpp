/*
 * Makes each named window on first request, keeps it in a map of QPointers, and passes a closing
 * world on to those that listen.
 */
#include "views/kit/KeptWindows.h"

QWidget* TKeptWindows::Window(const std::string& name, ICommandContext& context, QWidget* parent) {
  if (QWidget* made = Made(name)) return made;
  const TWindowMaker* maker = catalogue_.FindWindowMaker(name);
  if (maker == nullptr) return nullptr;
  QWidget* window = (*maker)(context, parent);
  // Plain assignment, because a deleted window leaves its key behind with a null QPointer to
  // refill.
  windows_[name] = window;
  return window;
}

QWidget* TKeptWindows::Made(const std::string& name) const {
  const auto it = windows_.find(name);
  return it == windows_.end() ? nullptr : it->second.data();
}

void TKeptWindows::WorldClosed(const TWorld* world) const {
  for (const auto& [name, window] : windows_)
    if (auto* listener = dynamic_cast<IWorldClosedListener*>(window.data())) listener->WorldClosed(world);
}

#pragma once
// The windows the registered commands keep for the run: each made by its maker in the command
// catalogue the first time a command asks for it, and made again only after it was deleted.

#include <QPointer>
#include <QWidget>
#include <map>
#include <string>

#include "views/kit/CommandCatalogue.h"

class TWorld;

// A kept window that holds worlds of its own (a source, a list of targets) lets go of one that
// closes.
class IWorldClosedListener {
 public:
  virtual ~IWorldClosedListener() = default;
  virtual void WorldClosed(const TWorld* world) = 0;
};

class TKeptWindows {
 public:
  explicit TKeptWindows(const TCommandCatalogue& catalogue) : catalogue_(catalogue) {}

  // The window of that name, made on first use with parent; null when no maker has that name.
  QWidget* Window(const std::string& name, ICommandContext& context, QWidget* parent);
  // The window when it was made and still stands, else null.
  QWidget* Made(const std::string& name) const;
  template <typename Window>
  Window* MadeAs(const std::string& name) const {
    return dynamic_cast<Window*>(Made(name));
  }
  // Every made window that holds worlds lets go of the closing one.
  void WorldClosed(const TWorld* world) const;

 private:
  const TCommandCatalogue& catalogue_;
  std::map<std::string, QPointer<QWidget>> windows_;
};

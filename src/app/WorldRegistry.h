#pragma once
// The open worlds of the main window in opening order, each owned together with its auto-save
// timer in one entry: a world joins with its timer in one step and leaves with it, so the timer
// of a world is always found beside it, whatever was closed in between.
//
// Plain C++: the timer is an interface the main window implements over a window timer.

#include <memory>
#include <vector>

class TWorld;

// A world's auto-save timer. Timers carry no name: nothing looks one up but by its entry.
class IAutoSaveTimer {
 public:
  virtual ~IAutoSaveTimer() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetIntervalMs(int milliseconds) = 0;
  virtual int IntervalMs() const = 0;
};

// The interval of a timer of minutes of auto-save.
int AutoSaveIntervalMs(int minutes);

class TWorldRegistry {
 public:
  TWorldRegistry();
  ~TWorldRegistry();
  TWorldRegistry(const TWorldRegistry&) = delete;
  TWorldRegistry& operator=(const TWorldRegistry&) = delete;

  // The world joins with its timer; the index of its entry.
  int Add(std::unique_ptr<TWorld> world, std::unique_ptr<IAutoSaveTimer> timer);
  // Takes the world's entry out of the list and stops and destroys its timer; the world is handed
  // back, no longer listed, for the caller to destroy. None when the world is not listed.
  std::unique_ptr<TWorld> Remove(const TWorld* world);

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  TWorld* World(int index) const;
  IAutoSaveTimer* Timer(int index) const;
  // -1 when not listed.
  int IndexOf(const TWorld* world) const;
  int IndexOfTimer(const IAutoSaveTimer* timer) const;
  bool Contains(const TWorld* world) const { return IndexOf(world) >= 0; }
  // The worlds in opening order.
  std::vector<TWorld*> Worlds() const;

  // Every timer enabled or disabled with that interval in minutes.
  void ApplyAutoSave(bool enabled, int minutes);

 private:
  struct Entry {
    std::unique_ptr<TWorld> world;
    std::unique_ptr<IAutoSaveTimer> timer;
  };
  std::vector<Entry> entries_;
};

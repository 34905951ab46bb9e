/*
 * Checks that a registry keeps each world paired with its own auto-save timer while worlds come
 * and go. Add takes ownership of both and returns the world's index; Remove hands the world back
 * to the caller and destroys the timer. The tests keep raw pointers from before the moves to ask
 * about the objects afterwards.
 */
#include "app/WorldRegistry.h"

#include <gtest/gtest.h>

#include "world/Architect.h"

namespace {

// Only stores what it is told and never fires. The optional counter is raised by the destructor,
// so it must outlive the timer.
class FakeTimer : public IAutoSaveTimer {
 public:
  explicit FakeTimer(int* destroyed = nullptr) : destroyed_(destroyed) {}
  ~FakeTimer() override {
    if (destroyed_ != nullptr) ++*destroyed_;
  }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Enabled() const override { return enabled_; }
  void SetIntervalMs(int ms) override { interval_ = ms; }
  int IntervalMs() const override { return interval_; }

 private:
  int* destroyed_;
  bool enabled_ = true;
  int interval_ = 0;
};

TEST(WorldRegistry, EachTimerStaysWithItsWorldWhateverClosed) {
  TWorldRegistry registry;
  auto first = std::make_unique<TWorld>();
  auto second = std::make_unique<TWorld>();
  TWorld* a = first.get();
  TWorld* b = second.get();
  auto timerA = std::make_unique<FakeTimer>();
  auto timerB = std::make_unique<FakeTimer>();
  IAutoSaveTimer* tb = timerB.get();
  EXPECT_EQ(registry.Add(std::move(first), std::move(timerA)), 0);
  EXPECT_EQ(registry.Add(std::move(second), std::move(timerB)), 1);
  std::unique_ptr<TWorld> removed = registry.Remove(a);
  EXPECT_EQ(removed.get(), a);
  EXPECT_FALSE(registry.Contains(a));
  auto third = std::make_unique<TWorld>();
  TWorld* c = third.get();
  auto timerC = std::make_unique<FakeTimer>();
  IAutoSaveTimer* tc = timerC.get();
  // The second world has moved down from index 1 to 0, so the third gets 1 again. An index
  // remembered from before the removal would be wrong now, hence the lookups by timer pointer.
  EXPECT_EQ(registry.Add(std::move(third), std::move(timerC)), 1);
  EXPECT_EQ(registry.World(registry.IndexOfTimer(tb)), b);
  EXPECT_EQ(registry.World(registry.IndexOfTimer(tc)), c);
  EXPECT_EQ(registry.Worlds(), (std::vector<TWorld*>{b, c}));
}

TEST(WorldRegistry, RemovingDestroysTheTimerBeforeTheWorldGoes) {
  TWorldRegistry registry;
  int timersDestroyed = 0;
  auto world = std::make_unique<TWorld>();
  TWorld* w = world.get();
  registry.Add(std::move(world), std::make_unique<FakeTimer>(&timersDestroyed));
  std::unique_ptr<TWorld> removed = registry.Remove(w);
  // The world is still alive in removed, so a count of 1 shows that the timer dies inside Remove.
  EXPECT_EQ(timersDestroyed, 1);
  EXPECT_TRUE(registry.Empty());
  // Lookups that miss give -1 or null and do not throw.
  EXPECT_EQ(registry.IndexOf(w), -1);
  EXPECT_EQ(registry.Remove(w), nullptr) << "a world no longer listed";
  EXPECT_EQ(registry.World(0), nullptr);
  EXPECT_EQ(registry.Timer(-1), nullptr);
}

TEST(WorldRegistry, AutoSaveSettingsReachEveryTimer) {
  TWorldRegistry registry;
  std::vector<IAutoSaveTimer*> timers;
  for (int i = 0; i < 3; ++i) {
    auto timer = std::make_unique<FakeTimer>();
    timers.push_back(timer.get());
    registry.Add(std::make_unique<TWorld>(), std::move(timer));
  }
  registry.ApplyAutoSave(true, 2);
  for (IAutoSaveTimer* timer : timers) {
    EXPECT_TRUE(timer->Enabled());
    // The interval is given in minutes: 2 * 60000 = 120000 ms.
    EXPECT_EQ(timer->IntervalMs(), 120000);
  }
  // Switching off still passes the new interval on to the timers.
  registry.ApplyAutoSave(false, 180);
  for (IAutoSaveTimer* timer : timers) {
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->IntervalMs(), 180 * 60000);
  }
}

}  // namespace

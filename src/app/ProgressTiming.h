#pragma once
// What the progress window shows of a run: the count done ("4 из 10") and the elapsed and the
// estimated remaining time ("Прошло времени: 00:02:00   Осталось времени: 00:03:00"), the
// remaining time taken from the mean time per step so far. The clock is injected, so that the
// texts can be checked without waiting.
//
// Plain C++: the progress window holds one and shows its texts.

#include <chrono>
#include <functional>
#include <string>

class TProgressTiming {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // The steady clock of the system unless another is given.
  explicit TProgressTiming(Clock clock = {});

  // Starts a run; a maximum below the minimum is raised to it.
  void Init(int pgMin, int pgMax);
  // Reports the position val and updates the times.
  void SetPGVal(int val);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // "<position> из <maximum>" ("0 из <maximum>" right after Init).
  std::string CountText() const { return count_; }
  // Empty until the first SetPGVal.
  std::string TimeText() const { return time_; }

 private:
  Clock clock_;
  std::chrono::steady_clock::time_point firstTime_{};
  int min_ = 0;
  int max_ = 0;
  int position_ = 0;
  std::string count_;
  std::string time_;
};

// A duration as "hh:nn:ss"; the hours wrap at 24 as a time of day does.
std::string FormatClockTime(std::chrono::steady_clock::duration span);

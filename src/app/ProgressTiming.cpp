/*
 * Turns reported positions into ready-made count and time texts. Init fixes the range and the
 * start time, each SetPGVal measures from that start, and the getters return the stored texts, so
 * Init has to come first.
 */
#include "app/ProgressTiming.h"

#include <algorithm>
#include <cstdio>

TProgressTiming::TProgressTiming(Clock clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

void TProgressTiming::Init(int pgMin, int pgMax) {
  min_ = pgMin;
  // std::clamp in SetPGVal needs a maximum that is not below the minimum.
  max_ = std::max(pgMin, pgMax);
  position_ = pgMin;
  firstTime_ = clock_();
  count_ = "0 из " + std::to_string(max_);
  time_.clear();
}

void TProgressTiming::SetPGVal(int val) {
  count_ = std::to_string(val) + " из " + std::to_string(max_);
  position_ = std::clamp(val, min_, max_);
  const auto elapsed = clock_() - firstTime_;
  const int done = position_ - min_;
  std::chrono::steady_clock::duration remaining{};
  // In a range of 0 to 10, position 4 after 2 minutes gives 30 s a step times 6 steps, 3 minutes.
  // At the minimum no step is done, so the division is skipped and zero stays.
  if (done != 0) remaining = elapsed / done * (max_ - position_);
  time_ = "Прошло времени: " + FormatClockTime(elapsed) + "   Осталось времени: " + FormatClockTime(remaining);
}

std::string FormatClockTime(std::chrono::steady_clock::duration span) {
  const long long total = std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(span).count());
  const long long seconds = total % 60;
  const long long minutes = total / 60 % 60;
  const long long hours = total / 3600 % 24;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
  return text;
}

#include "noise/model/ContributionFailures.h"

#include <algorithm>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

void TContributionFailures::TakePoint(TMicrofObj& mic, const TCalcContext& ctx) {
  TakePoint(mic, ctx.FailedContributions());
}

void TContributionFailures::TakePoint(TMicrofObj& mic, const std::vector<std::string>& failedSources) {
  mic.FailedSources = failedSources;
  if (const auto taken = std::find(points_.begin(), points_.end(), &mic); taken != points_.end()) {
    lines_.erase(lines_.begin() + (taken - points_.begin()));
    points_.erase(taken);
  }
  if (mic.FailedSources.empty()) return;
  mic.HasTroubles = true;
  lines_.push_back("РТ «" + mic.Name + "»: " + JoinNames(mic.FailedSources));
  points_.push_back(&mic);
}

void TContributionFailures::TakeField(const std::string& fieldName, int nodes,
                                      const std::vector<std::string>& sources) {
  if (sources.empty()) return;
  points_.push_back(nullptr);
  lines_.push_back("Поле «" + fieldName + "», узлов " + std::to_string(nodes) + ": " + JoinNames(sources));
}

std::string TContributionFailures::Text() const {
  std::string text = kFailedContributionsMessage;
  for (const std::string& line : lines_) text += "\n" + line;
  return text;
}


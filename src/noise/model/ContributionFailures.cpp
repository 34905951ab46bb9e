/*
 * Turns the names of failed sources into marks on points and lines of one message. Both TakePoint
 * forms end in TakeFailedSources, which marks the point, and ListPoint, which renews its line;
 * TakeField adds lines that belong to no point.
 */
#include "noise/model/ContributionFailures.h"

#include <vector>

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

void TakeFailedSources(TMicrofObj& mic, const std::vector<std::string>& failedSources) {
  mic.FailedSources = failedSources;
  // The mark is raised here but not cleared: an empty list empties the names and leaves
  // HasTroubles as it was.
  if (!mic.FailedSources.empty()) mic.HasTroubles = true;
}

void TContributionFailures::TakePoint(TMicrofObj& mic, const std::vector<std::string>& failedSources) {
  TakeFailedSources(mic, failedSources);
  ListPoint(mic, mic.FailedSources);
}

void TContributionFailures::ListPoint(const TMicrofObj& mic, const std::vector<std::string>& failedSources) {
  // The old line goes before the empty check, so a point taken again without failures disappears
  // from the message.
  std::erase_if(lines_, [&mic](const TLine& line) { return line.point == &mic; });
  if (failedSources.empty()) return;
  lines_.push_back({&mic, "РТ «" + mic.Name + "»: " + JoinNames(failedSources)});
}

void TContributionFailures::TakeField(const std::string& fieldName, int nodes,
                                      const std::vector<std::string>& sources) {
  if (sources.empty()) return;
  lines_.push_back({nullptr, "Поле «" + fieldName + "», узлов " + std::to_string(nodes) + ": " + JoinNames(sources)});
}

std::string TContributionFailures::Text() const {
  std::string text = kFailedContributionsMessage;
  for (const TLine& line : lines_) text += "\n" + line.text;
  return text;
}


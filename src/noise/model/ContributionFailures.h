#pragma once
// The sources whose contribution failed in one calculation run, and how the person learns of
// them. The propagation of a source at a point that meets an error gives an empty contribution
// and records the source in the calculation's context; after the run, on the UI thread, every
// point takes the names its context recorded (TMicrofObj::FailedSources) and is marked as having
// troubles, and the command that started the run tells once which points (or which field) and
// which sources are affected. The companion points of composite sources calculated during the run
// add theirs as they are calculated (TCalculationRunning).

#include <string>
#include <vector>

class TCalcContext;
class TMicrofObj;

// The first line of the message; the points and fields with their sources follow, one a line.
inline constexpr const char* kFailedContributionsMessage =
    "Вклад источников не рассчитан из-за ошибки, уровни в этих точках занижены:";

class TContributionFailures {
 public:
  // The point takes the sources the context recorded as its FailedSources; with any, it is
  // marked as having troubles and listed for the message.
  void TakePoint(TMicrofObj& mic, const TCalcContext& ctx);
  // The same with the names a context recorded, kept after the context itself is gone.
  void TakePoint(TMicrofObj& mic, const std::vector<std::string>& failedSources);
  // Lists the point with the sources that failed for it without marking it (TakeFailedSources
  // does): for a point marked already, and for a report that calculated a working copy standing
  // for the point, whose line is kept under the point, never under the copy, whose storage a later
  // copy may take over.
  void ListPoint(const TMicrofObj& mic, const std::vector<std::string>& failedSources);
  // The sources that failed at `nodes` nodes of the field named `fieldName`; nothing without
  // sources.
  void TakeField(const std::string& fieldName, int nodes, const std::vector<std::string>& sources);
  bool Empty() const { return lines_.empty(); }
  // The message: the first line, then one line per point or field; the command tells it once.
  std::string Text() const;

 private:
  // One line per point or field; a point taken again is listed once, as last taken.
  struct TLine {
    const TMicrofObj* point;  // none for a field's line
    std::string text;
  };
  std::vector<TLine> lines_;
};

// The point takes the names as its FailedSources; with any, it is marked as having troubles.
void TakeFailedSources(TMicrofObj& mic, const std::vector<std::string>& failedSources);

// The names joined by ", ".
std::string JoinNames(const std::vector<std::string>& names);

#pragma once
// The recalculation of a group of calculation points, as the group's commands run it: one after
// another on the UI thread (subgroups included) or the group's own points on parallel tasks. The
// steps that write the world, the commander, the sources or the rooms are done once on the UI
// thread first (the rooms prepared, the outdoor sources prepared, the room constants of the rooms
// holding points), by calling the room acoustics directly; then each point is calculated alone.
// The calculation reaches no window itself: what the person is to read goes to the feedback of
// the command in the order it arises (the messages of each point's calculation, then the sources whose
// contribution failed in one message, then the points whose calculation failed, each with its
// cause, in one message).

#include <exception>
#include <string>
#include <vector>

#include "noise/calculation/PointCalculation.h"

class TMicrofsGroup;

// What a group run tells when some points could not be calculated; the count follows, then the
// points with their causes, one a line.
inline constexpr const char* kFailedPointsMessage = "Число расчётных точек, в которых расчёт не выполнен: ";

// Calculates the points of the group, then those of every subgroup, one after another on the UI
// thread, after the shared preparation made once for all of them (as the run on tasks does; the
// results equal those of each point calculated alone). Each point's context writes the world's
// protocol and leaves the working values on the sources; the window events run through the
// feedback between sources. Returns the number of points whose calculation failed, which it has
// told.
int RecalculatePointGroup(TMicrofsGroup& group, platform::IFeedback& feedback,
                          const TPointAnswers& answers = DirectAnswers());
// Calculates the group's own points (not the subgroups') on parallel tasks after the shared
// preparation on the UI thread, and returns when all are done: the number of points whose
// calculation failed. The results equal those of RecalculatePointGroup bit for bit, and so do
// the messages; the window events run through the feedback during the preparation only.
int RecalculatePointGroupOnTasks(TMicrofsGroup& group, platform::IFeedback& feedback,
                                 const TPointAnswers& answers = DirectAnswers());

// The message about the points that could not be calculated, given as their lines («РТ «…»:
// cause»); empty for none.
std::string FailedPointsText(const std::vector<std::string>& points);

// The points of a run whose calculation failed, each with the error that failed it, told once
// after the run.
class TFailedPoints {
 public:
  // Listed when the point's calculation failed (CalcFailed), with the cause when one is given.
  void Take(const TMicrofObj& mic, const std::exception_ptr& failure);
  int Count() const { return static_cast<int>(lines_.size()); }
  // FailedPointsText, when any point failed.
  void Tell(platform::IFeedback& feedback) const;

 private:
  std::vector<std::string> lines_;
};

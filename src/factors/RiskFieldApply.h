#pragma once
// A health-risk model applied to every node of a calculated noise field: the node's day and night
// equivalent levels (series 0 and 11) give Lday, Lnight and Lden, and the model's value becomes a
// new series of the field named by the model's alias.

#include <string>

class TCustomRisk;
class TDelone;
class TWorld;

// The series of the day and of the night equivalent level in a noise field.
inline constexpr int kDayEquivalentSeries = 0;
inline constexpr int kNightEquivalentSeries = 11;

// What an application did: whether the series was written in every node, and else why not (the
// message naming the model, the field and the nodes done; empty when no series was given).
struct TRiskFieldOutcome {
  bool Written = false;
  std::string Failure;
  explicit operator bool() const { return Written; }
};

// Switches the model to silent mode for good and writes its series into the field under the name
// the command settled with the person (AskSeriesName: an existing series of that name is written
// over). Before each node the
// model's level inputs are reset, so that a node without a level gets the no-input value. The
// recursive models' fractions are stored as percentages. The field is marked for re-saving and
// the world as changed once a series was written. Not written when no series was given or a node
// failed (the nodes done keep their values; the command tells the failure).
TRiskFieldOutcome ApplyModelToDelone(TCustomRisk& model, TDelone& field, TWorld* world,
                                     const std::string& seriesName);

/*
 * Sends a field to the noise, air-dispersion or EMI run by its kind and builds the larger commands
 * on that choice. New fields are built first, then calculated through CalcNewDelone, and only then
 * filed or named; existing ones go through RecalcFieldByKind, alone or for a whole group tree. The
 * outcome of a run is passed to OfferToSaveFieldRun with the same feedback object that the run
 * itself used.
 */
#include "noise/calculation/FieldRuns.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "core/Delone.h"
#include "factors/FactorFieldCalc.h"
#include "noise/calculation/NoiseFieldCalculation.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldMakers.h"
#include "world/fields/FieldSeries.h"
#include "world/fields/WorldFields.h"

TFieldRunOutcome CalcFieldByKind(TWorld& world, TDelone* dl, int kind, bool RecalcAll,
                                 IFieldRunFeedback& feedback) {
  // Decides by the kind passed in, not by the field's own DataFieldType, since the two may differ.
  // Both noise kinds share one run.
  switch (kind) {
    case kFieldNoise:
    case kFieldNoiseInRoom:
      return CalcDeloneSounds(world, dl, RecalcAll, feedback);
    case kFieldAirDispersion:
      return CalcDeloneOND(world, dl, RecalcAll, feedback);
    case kFieldEmi:
      return CalcDeloneEmi(world, dl, RecalcAll, feedback);
    default:
      // An outcome that carries only the field, its other members at their defaults, so callers
      // can pass it on like that of a real run.
      return {.Field = dl};
  }
}

TFieldRunOutcome RecalcFieldByKind(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback,
                                   const TPointAnswers& answers) {
  // A null field is switched on as -1 and so is not dereferenced here.
  switch (dl == nullptr ? -1 : dl->DataFieldType) {
    case kFieldNoise:
    case kFieldNoiseInRoom:
      return RecalcDeloneSounds(world, dl, feedback, answers);
    case kFieldAirDispersion:
      return RecalcDeloneOND(world, dl, feedback);
    case kFieldEmi:
      return RecalcDeloneEmi(world, dl, feedback);
    default:
      return {.Field = dl};
  }
}

// The field must not be null: its kind is read before anything else. It is marked for saving after
// the run, whatever the outcome.
void CalcNewDelone(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback) {
  OfferToSaveFieldRun(CalcFieldByKind(world, dl, dl->DataFieldType, false, feedback), feedback);
  dl->NeedResave = true;
  RefreshDelone(world);
}

void ApplyFieldBuildOption(TWorld& world, TDelone* dl, int option, IFieldRunFeedback& feedback) {
  switch (option) {
    case kCalculateField:
      OfferToSaveFieldRun(CalcFieldByKind(world, dl, dl->DataFieldType, false, feedback), feedback);
      RefreshDelone(world);
      break;
    case kSaveThenCalculateField:
      // Saving comes before the run, so the field is stored even if the calculation throws;
      // ResaveField then writes it again with the results.
      feedback.SaveActiveField();
      OfferToSaveFieldRun(CalcFieldByKind(world, dl, dl->DataFieldType, false, feedback), feedback);
      feedback.ResaveField(*dl);
      RefreshDelone(world);
      break;
    case kOnlySaveField:
      // No run takes place for this option, so the series names are set up here before the field
      // is written.
      InitDeloneNamesVals(world, dl);
      feedback.SaveActiveField();
      break;
    default:
      // Closed without OK: the field stays built and uncalculated.
      break;
  }
  // Reached by every option, a closed window included, because the built field has already changed
  // the project.
  world.Saved = false;
}

std::string AddBodyDelone(TWorld& world, TBody* b, double offset, double step, bool saveBesideProject,
                          IFieldRunFeedback& feedback) {
  if (b == nullptr) return {};
  // Planes and Names are parallel: index i means the same field in both.
  const TBuildingFields plan = PlanBuildingFields(world, *b, offset, saveBesideProject);
  // A field that cannot be built is named to the person after the others are built.
  std::vector<std::string> notBuilt;
  // Counts only the fields that were built, calculated and filed. If the fifth of 5 planes throws
  // after 3 such fields and one that could not be built, the message says 3 of 5.
  std::size_t built = 0;
  try {
    for (std::size_t i = 0; i < plan.Planes.size(); ++i) {
      TDelone* dl = BuildBuildingField(world, plan, i, step, feedback);
      if (dl == nullptr) {
        notBuilt.push_back(plan.Names[i]);
        continue;
      }
      CalcNewDelone(world, dl, feedback);
      // Filed after its calculation, so what is saved includes the results.
      FileBuildingField(plan, i, *dl, feedback);
      ++built;
    }
  } catch (const std::exception& error) {
    throw std::runtime_error("Поля здания " + b->Name + " построены не все (" + std::to_string(built) +
                             " из " + std::to_string(plan.Planes.size()) + "): " + error.what());
  }
  return FieldsNotBuiltMessage(notBuilt);
}

// Gives null for a missing room or a field that could not be built; nothing is calculated or named
// then. The name is given after the run.
TDelone* AddRoomDelone(TWorld& world, TRoom* Room, double height, double step, IFieldRunFeedback& feedback) {
  if (Room == nullptr) return nullptr;
  TDelone* dl = BuildRoomDelone(world, *Room, height, step, feedback);
  if (dl == nullptr) return nullptr;
  CalcNewDelone(world, dl, feedback);
  NameRoomField(world, *Room, *dl);
  return dl;
}

void RecalcDeloneGroup(TDeloneGroup& group, bool needSave, IFieldRunFeedback& feedback,
                       const TPointAnswers& answers) {
  // Copies of the lists are walked here and below, so the loops do not depend on the group's own
  // lists while runs are going on.
  const std::vector<TDeloneGroup*> subs = group.SubGroups();
  for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub)
    RecalcDeloneGroup(**sub, needSave, feedback, answers);
  TWorld* world = group.ParentWorld;
  // A group without a world still has its subgroups recalculated; only its own fields are left
  // out.
  if (world == nullptr) return;
  world->ActiveDelone = nullptr;
  const std::vector<TDelone*> fields = group.OwnFields();
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    TDelone& field = **it;
    // A field over a room's floor is a noise field as well. No field is the active one here, so
    // only the air-dispersion and EMI runs offer to save.
    OfferToSaveFieldRun(RecalcFieldByKind(*world, &field, feedback, answers), feedback);
    field.ResetColorSheme();
    // The flag is up only during the redraw call, so it is already down for this field when the
    // next one is redrawn.
    field.NeedRedraw = true;
    world->ReDrawMirrors();
    field.NeedRedraw = false;
    // Saved last, after the new values and the reset colour scheme are in place.
    if (needSave) feedback.ResaveField(field);
  }
}

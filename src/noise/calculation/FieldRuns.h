#pragma once
// A world's field runs as the commands start them: the calculation of a field by its kind, a new
// field calculated as its build option says, the facade and roof fields of a building and the
// field of a room built and calculated one by one, and a group's fields recalculated. The model
// builds, names and files the fields (world/fields/FieldMakers.h); the runs are started from
// here, so that no model code starts a calculation. Each run tells, asks and saves through the
// feedback of the command that started it.

#include <string>

#include "noise/calculation/NoiseFieldCalculation.h"
#include "world/fields/FieldCalc.h"

class TWorld;
class TDelone;
class TDeloneGroup;
class TBody;
class TRoom;

// The first calculation of a field as the kind says (kFieldNoise ... kFieldNoiseInRoom, a field's
// DataFieldType or the kind of the tool that refines it); nothing for another kind.
TFieldRunOutcome CalcFieldByKind(TWorld& world, TDelone* dl, int kind, bool RecalcAll,
                                 IFieldRunFeedback& feedback);
// The recalculation of a field by its own kind; nothing for another kind. A noise field's run
// asks the answers given.
TFieldRunOutcome RecalcFieldByKind(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback,
                                   const TPointAnswers& answers = DirectAnswers());

// The first run of a field built with a step given by its maker (no build options): calculated
// over its nodes, marked for saving, the fields redrawn.
void CalcNewDelone(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback);
// What the build option chosen for a new field does: calculate it, save it through the
// save-field command and calculate it and save it again, or only save it with its series named;
// nothing for a closed window (-1).
void ApplyFieldBuildOption(TWorld& world, TDelone* dl, int option, IFieldRunFeedback& feedback);
// One field per facade side of the building's offset outline and a roof field, each built and
// calculated before the next is built, in a new group "Поля здания <name>" and, with
// saveBesideProject and a project file, each saved to its own file beside the project. The
// message naming the fields that could not be built, empty when all were; a failure throws,
// telling how many were built.
std::string AddBodyDelone(TWorld& world, TBody* b, double offset, double step, bool saveBesideProject,
                          IFieldRunFeedback& feedback);
// A noise field over the room's floor at that height, calculated at once and selected alone (the
// command refreshes the object tree when one was made).
TDelone* AddRoomDelone(TWorld& world, TRoom* Room, double height, double step, IFieldRunFeedback& feedback);
// Every field below the group recalculated by its kind (RecalcFieldByKind, which asks whether to
// resume; an air-dispersion or EMI field that finished is offered for saving by
// OfferToSaveFieldRun, a noise field is not, none being active), then recoloured and redrawn
// and, with needSave, saved again; the world's active field is none afterwards. The subgroups
// come first, last to first, then the group's own fields, last to first. The command asks
// kResaveGroupFieldsQuestion (world/fields/DeloneGroup.h) first for needSave.
void RecalcDeloneGroup(TDeloneGroup& group, bool needSave, IFieldRunFeedback& feedback,
                       const TPointAnswers& answers = DirectAnswers());

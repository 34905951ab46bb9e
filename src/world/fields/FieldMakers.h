#pragma once
// Building a world's calculated fields: flat fields inside a drawn polygon, vertical
// cross-sections along a drawn line, fields draped over the relief, the facade and roof fields of
// a building and the field over the floor of a room.
//
// The builders take the numbers the command asked for (views/kit/FieldCommands.h asks them in
// input boxes captioned "Триангуляция") and ask nothing themselves; a field's run tells, asks and
// saves through the command's feedback.

#include <string>

#include "core/GeometryTypes.h"

class TWorld;
class TDelone;
class TBody;
class TRoom;
class IFieldRunFeedback;

// The items of the build options shown after a new field whose step the person chose
// ("Параметры построения", platform::ChooseFieldBuildOption); -1 when it was closed.
enum TFieldBuildOption { kCalculateField = 0, kSaveThenCalculateField = 1, kOnlySaveField = 2 };

// The common builder of flat fields: the outline in world coordinates, the plane's normal and
// x-axis angle, the kind and the grid step. The field is triangulated (a noise field takes in
// the bodies its plane cuts), entered into the world's DeloneList and a group, made active and
// shown, not calculated. Null when nothing was made.
TDelone* AddNewDelone(TWorld& world, const TAXYZ& Poly, const TXYZ& Normal, double XAng, int DFType,
                      double step);
// The first run of a field built with a step given by its maker (no build options): calculated
// over its nodes, marked for saving, the fields redrawn.
void CalcNewDelone(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback);
// What the build option chosen for a new field does: calculate it, save it through the
// save-field command and calculate it and save it again, or only save it with its series named;
// nothing for a closed window (-1).
void ApplyFieldBuildOption(TWorld& world, TDelone* dl, int option, IFieldRunFeedback& feedback);
// A horizontal field inside the polygon at that height (not calculated).
TDelone* AddHorDelone(TWorld& world, const TAXYZ& Poly, int DFType, double height, double step);
// The message that a flat field at that height lies partly under the relief, hidden in the
// scene, with the way to a field over the ground; empty when no node lies under it.
std::string FieldUnderGroundMessage(const TWorld& world, const TDelone& dl, double height);
// A vertical cross-section along the first two points between the two heights, its normal to the
// right of the line (not calculated); null for fewer than two points.
TDelone* AddVertDelone(TWorld& world, const TAXYZ& Poly, int DFType, double low, double top, double step);
// A noise field draped over the relief at that height (not calculated); null without a relief.
TDelone* Add3dDelone(TWorld& world, const TAXYZ& Poly, double height, double step);
// One field per facade side of the building's offset outline and a roof field, each calculated at
// once, in a new group "Поля здания <name>" and, with saveBesideProject and a project file, each
// saved to its own file beside the project. The message naming the fields that could not be
// built, empty when all were; a failure throws, telling how many were built.
std::string AddBodyDelone(TWorld& world, TBody* b, double offset, double step, bool saveBesideProject,
                          IFieldRunFeedback& feedback);
// A noise field over the room's floor at that height, calculated at once and selected alone.
TDelone* AddRoomDelone(TWorld& world, TRoom* Room, double height, double step, IFieldRunFeedback& feedback);

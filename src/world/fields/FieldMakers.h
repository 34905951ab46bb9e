#pragma once
// Building a world's calculated fields: flat fields inside a drawn polygon, vertical
// cross-sections along a drawn line, fields draped over the relief, the facade and roof fields of
// a building and the field over the floor of a room.
//
// The builders take the numbers the command asked for (views/kit/FieldCommands.h asks them in
// input boxes captioned "Триангуляция") and ask nothing themselves. They calculate nothing: the
// runs that build and then calculate a field are the calculation's (noise/calculation/FieldRuns.h).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GeometryTypes.h"

class TWorld;
class TDelone;
class TBody;
class TRoom;
class TDeloneGroup;
class IFieldRunFeedback;
namespace platform {
class IFeedback;
}

// The items of the build options shown after a new field whose step the person chose
// ("Параметры построения", platform::ChooseFieldBuildOption); -1 when it was closed.
enum TFieldBuildOption { kCalculateField = 0, kSaveThenCalculateField = 1, kOnlySaveField = 2 };

// The common builder of flat fields: the outline in world coordinates, the plane's normal and
// x-axis angle, the kind and the grid step. The field is triangulated (a noise field takes in
// the bodies its plane cuts) under the wait notice of the command's feedback, entered into the
// world's DeloneList and a group, made active and shown, not calculated. Null when nothing was
// made.
TDelone* AddNewDelone(TWorld& world, const TAXYZ& Poly, const TXYZ& Normal, double XAng, int DFType,
                      double step, platform::IFeedback& feedback);
// A horizontal field inside the polygon at that height (not calculated).
TDelone* AddHorDelone(TWorld& world, const TAXYZ& Poly, int DFType, double height, double step,
                      platform::IFeedback& feedback);
// The message that a flat field at that height lies partly under the relief, hidden in the
// scene, with the way to a field over the ground; empty when no node lies under it.
std::string FieldUnderGroundMessage(const TWorld& world, const TDelone& dl, double height);
// A vertical cross-section along the first two points between the two heights, its normal to the
// right of the line (not calculated); null for fewer than two points.
TDelone* AddVertDelone(TWorld& world, const TAXYZ& Poly, int DFType, double low, double top, double step,
                       platform::IFeedback& feedback);
// A noise field draped over the relief at that height (not calculated), made under the wait
// notice of the command's feedback; null without a relief.
TDelone* Add3dDelone(TWorld& world, const TAXYZ& Poly, double height, double step,
                     platform::IFeedback& feedback);
// The facade and roof fields of a building before any is built, in a new group "Поля здания
// <name>" of the world: one plane per side of the building's offset outline and the roof, each
// with its field's name, and the folder beside the project each is saved in (none without
// saveBesideProject or a project file). The run that builds and calculates them one by one is
// the calculation's (AddBodyDelone, noise/calculation/FieldRuns.h).
struct TBuildingFields {
  TDeloneGroup* Group = nullptr;
  std::optional<std::filesystem::path> Folder;
  // Each field's outline and normal.
  std::vector<std::pair<TAXYZ, TXYZ>> Planes;
  std::vector<std::string> Names;
};
TBuildingFields PlanBuildingFields(TWorld& world, const TBody& b, double offset, bool saveBesideProject);
// The plan's field i built as a noise field (not calculated); null when it cannot be built.
TDelone* BuildBuildingField(TWorld& world, const TBuildingFields& plan, size_t i, double step,
                            platform::IFeedback& feedback);
// The plan's field i, built and calculated, named, put into the building's group and, with a
// folder, saved to its own file there.
void FileBuildingField(const TBuildingFields& plan, size_t i, TDelone& dl, IFieldRunFeedback& feedback);
// The message naming the fields that could not be built; empty when all were.
std::string FieldsNotBuiltMessage(const std::vector<std::string>& names);
// A noise field over the room's floor at that height (not calculated); null when none was made.
TDelone* BuildRoomDelone(TWorld& world, TRoom& room, double height, double step,
                         platform::IFeedback& feedback);
// The room's field, once calculated, named after the room, its storey and building, and selected
// alone; the command refreshes the object tree.
void NameRoomField(TWorld& world, const TRoom& room, TDelone& dl);

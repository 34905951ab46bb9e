// Building calculated fields: flat fields inside a drawn polygon, vertical cross-sections along a
// drawn line, fields draped over the relief, the facade and roof fields of a building and the
// field over the floor of a room (with TBody::AddBodyDelone and TRoom::MakeRoomDelone, the
// commands of a building and a room).

#include "world/fields/FieldMakers.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Delone.h"
#include "core/Offsets.h"
#include "core/VectorMath.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "platform/FailurePoints.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldInclusions.h"
#include "world/fields/FieldRunFeedback.h"
#include "world/fields/FieldSeries.h"
#include "world/fields/WorldFields.h"
#include "world/queries/WorldQueries.h"
#include "world/selection/WorldSelection.h"

namespace {

constexpr const char* kFieldsNotBuilt = "Не удалось построить поля:\n";
constexpr double kNewFieldAlfaBlend = 0.7;
constexpr double kNewFieldIsolinesStep = 5;
// A room field's outline lies this far inside the room's outline.
constexpr double kRoomFieldInset = 0.1;
// The normal of the level fields: horizontal, draped over the relief, roof and room.
const TXYZ kUp{0, 0, 1};

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  // The break goes before a line only when text is already there, so "A" and "B" give "A\nB" with
  // no break at the end.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The outline with every z replaced.
TAXYZ AtHeight(TAXYZ poly, double z) {
  // The outline came by value, so the caller's polygon keeps its heights.
  for (TXYZ& p : poly) p.z = z;
  return poly;
}

// Ground this little above a node still counts as under it, not over it.
constexpr double kOnGround = 0.01;

// How much of a flat field lies below the relief's surface: the nodes under the ground and the
// highest ground over them.
struct TFieldUnderGround {
  int hidden = 0;
  // Has a meaning only when hidden is above zero.
  double highestGround = 0;
};

// Drops a vertical line through each node and compares the relief point it meets with the node's
// height. Without a relief the result stays at zero hidden nodes.
TFieldUnderGround FieldUnderGround(const TWorld& world, const TDelone& dl) {
  TFieldUnderGround under;
  const TBody* relief = world.Relief;
  if (relief == nullptr) return under;
  // The margin of 1 on both sides keeps the line longer than the relief's box, even for a level
  // relief whose top and bottom are equal.
  const double top = relief->BoundBox[1].z + 1;
  const double bottom = relief->BoundBox[0].z - 1;
  for (int i = 0; i < dl.NodesList.Count(); ++i) {
    const TXYZ& p = dl.NodesList[i]->Coord3D;
    // A node at the relief's highest point or above cannot be covered, so the line query is saved.
    if (p.z + kOnGround >= relief->BoundBox[1].z) continue;
    TXYZ ground;
    // Where the line meets no relief, the node counts as not hidden.
    if (!TWorldQueries(world).CheckReliefOnLine(MakeXYZ(p.x, p.y, top), MakeXYZ(p.x, p.y, bottom), ground))
      continue;
    // With a node at 5.00, ground at 5.005 does not count and ground at 5.02 does.
    if (ground.z <= p.z + kOnGround) continue;
    // The first hidden node sets the value outright, because the starting 0 would win over ground
    // below the zero mark: heights -3 and -2 must give -2.
    under.highestGround = under.hidden == 0 ? ground.z : std::max(under.highestGround, ground.z);
    ++under.hidden;
  }
  return under;
}

// A flat field's height counts from the project's zero, not from the ground: where the relief
// rises above it the field runs under the ground, calculated but hidden in the scene. The message
// tells the person so, with the way to a field over the ground.
std::string FieldUnderGroundText(const TDelone& dl, double height, const TFieldUnderGround& under) {
  const std::string highest = FormatFloat("0.##", under.highestGround);
  std::string text = "Поле " + dl.Name + " на высоте " + FormatFloat("0.##", height) +
                     " м местами лежит ниже поверхности рельефа, которая поднимается до " + highest + " м: " +
                     std::to_string(under.hidden) + " из " + std::to_string(dl.NodesList.Count()) +
                     " узлов поля под землёй, и в сцене поле там не видно.\n\r"
                     "Высота поля отсчитывается от нулевой отметки проекта, а не от земли; ";
  text += dl.DataFieldType == kFieldNoise ? "поле на заданной высоте над рельефом строит «Расчёт 3D поля»."
                                          : "над землёй всё поле будет на высоте больше " + highest + " м.";
  return text;
}

void SetNewFieldLook(const TWorld& world, TDelone& dl) {
  dl.ColorShemeIDX = world.Params.ColorShemeIDX;
  dl.AlfaBlend = kNewFieldAlfaBlend;
  dl.Visible = true;
  // Gives the field the world's current sound parameters; without a SoundCommander it keeps those
  // it was made with.
  if (world.SoundCommander != nullptr) FieldSoundParams(dl) = world.SoundCommander->SoundParams;
}

void IncludeBodiesInNewField(TWorld& world, TDelone& dl) {
  // One plane serves all the bodies. The field needs its limits set first, since the plane and the
  // box test read its matrices and outline.
  const std::array<TXYZ, 3> plane = FieldPlanePoints(dl);
  for (const auto& body : world.WBodyes) {
    if (!body->Visible) continue;
    // The relief is always cut: its box may lie wholly outside a field over it.
    if (body->BodyTip != kBodyRelief && !BodyBoxReachesField(*body, dl)) continue;
    IncludeBodyCuts(dl, *body, plane, TSectionTest::Built);
  }
  // Called once, after the loop has gathered the sections of all the bodies.
  dl.AddObjects();
}

// Hands a finished field over to the world, which owns it from here on, and makes it the active
// one. The order matters: the index and the name are read from the list after the push.
// DeloneGroups must already hold its root group, the fallback for a field without a usable group.
TDelone* EnterNewField(TWorld& world, std::unique_ptr<TDelone> owned) {
  // Taken before the move; the object itself stays where it is, so the pointer remains valid.
  TDelone* dl = owned.get();
  const int groupID = dl->TWorldBasis::GroupID;
  world.DeloneList.push_back(std::move(owned));
  dl->CreateIndex = static_cast<int>(world.DeloneList.size()) - 1;
  // With three groups, IDs 1 and 2 choose their group, while 0, 3 or a negative ID falls back to
  // the root.
  TDeloneGroup* group = groupID >= 1 && groupID < static_cast<int>(world.DeloneGroups.size())
                            ? world.DeloneGroups[static_cast<size_t>(groupID)]
                            : world.DeloneGroups.front();
  group->AddItemToGroup(dl, false);
  world.ActiveDelone = dl;
  dl->IsolinesStep = kNewFieldIsolinesStep;
  dl->ShowIsolines = dl->ShowColorField = dl->ShowLegend = true;
  dl->ShowTriangs = dl->NeedRedraw = false;
  // The fifth field in the list is called "#5" and has CreateIndex 4. The makers of building and
  // room fields replace this name later.
  dl->Name = "#" + std::to_string(world.DeloneList.size());
  world.AddDeloneToScenes(dl);
  return dl;
}

}  // namespace

// The common path of the flat fields: limits, look, inclusions, nodes, then entry into the world.
// The field stays in a local unique_ptr until it is complete, so a null result or an exception
// frees it and leaves the world's field list as it was.
TDelone* AddNewDelone(TWorld& world, const TAXYZ& Poly, const TXYZ& Normal, double XAng, int DFType,
                      double step, platform::IFeedback& feedback) {
  // Poly.front() below needs at least one point.
  if (Poly.empty()) return nullptr;
  auto owned = std::make_unique<TDelone>();
  owned->DataFieldType = DFType;
  {
    // The block ends the wait notice before the field is entered into the world.
    const platform::ScopedWait notice(feedback, platform::WaitShown::Notice);
    if (!owned->SetLimits(Poly, step, Poly.front(), Normal, XAng)) return nullptr;
    SetNewFieldLook(world, *owned);
    // Only noise fields take the bodies in.
    if (DFType == kFieldNoise) IncludeBodiesInNewField(world, *owned);
    owned->PrepareNodesToWorld();
    owned->OptimizeByFlips();
  }
  TDelone* dl = EnterNewField(world, std::move(owned));
  world.Saved = false;
  return dl;
}

TDelone* AddHorDelone(TWorld& world, const TAXYZ& Poly, int DFType, double height, double step,
                      platform::IFeedback& feedback) {
  return AddNewDelone(world, AtHeight(Poly, height), kUp, 0, DFType, step, feedback);
}

// Empty text means that no node lies under the ground and there is nothing to tell.
std::string FieldUnderGroundMessage(const TWorld& world, const TDelone& dl, double height) {
  const TFieldUnderGround under = FieldUnderGround(world, dl);
  return under.hidden > 0 ? FieldUnderGroundText(dl, height, under) : std::string();
}

TDelone* AddVertDelone(TWorld& world, const TAXYZ& Poly, int DFType, double low, double top, double step,
                       platform::IFeedback& feedback) {
  if (Poly.size() < 2) return nullptr;
  const TXYZ& A = Poly[0];
  const TXYZ& B = Poly[1];
  // Uses only the first two points of the line: A (0,0) and B (10,0) with low 0 and top 6 give
  // (0,0,0), (10,0,0), (10,0,6), (0,0,6). The normal is derived from the direction A to B.
  const TAXYZ outline = {MakeXYZ(A.x, A.y, low), MakeXYZ(B.x, B.y, low), MakeXYZ(B.x, B.y, top),
                         MakeXYZ(A.x, A.y, top)};
  return AddNewDelone(world, outline, RightNormal2D(A, B), 0, DFType, step, feedback);
}

// Meshes the outline flat at z 0 together with the relief's edges, while UnderHeight and the
// restore callback carry what is needed to lay it over the ground. It does not go through
// AddNewDelone, because its steps and their order differ.
TDelone* Add3dDelone(TWorld& world, const TAXYZ& Poly, double height, double step,
                     platform::IFeedback& feedback) {
  const TAXYZ outline = AtHeight(Poly, 0);
  if (outline.empty()) return nullptr;
  world.Saved = false;
  auto owned = std::make_unique<TDelone>();
  owned->is3D = true;
  owned->UnderHeight = height;
  // The callback holds the world by reference, so the world must outlive the field; it owns the
  // field through DeloneList.
  owned->Restore3DProc = [&world](TDelone& field) { UpDeloneToRelief(world, field); };
  {
    const platform::ScopedWait notice(feedback, platform::WaitShown::Notice);
    // ReliefRibsInField dereferences the relief, so without one there is no field to build.
    if (world.Relief == nullptr) return nullptr;
    if (!owned->SetLimits(outline, step, outline.front(), kUp, 0)) return nullptr;
    SetNewFieldLook(world, *owned);
    // The ribs are clipped by the field's outline, so they come after SetLimits, and they are
    // stored before AddObjects builds on the field.
    owned->ReliefRibs = ReliefRibsInField(*owned, *world.Relief);
    owned->AddObjects();
    owned->OptimizeByFlips();
    owned->ResetBoundPoly();
    // Comes last, when flips and the new boundary have settled the mesh.
    owned->PrepareNodesToWorld();
  }
  return EnterNewField(world, std::move(owned));
}

// Creates the group and lists the planes, but builds no field. Planes and Names run in parallel:
// the same index goes to BuildBuildingField and then, for a field that was built, to
// FileBuildingField.
TBuildingFields PlanBuildingFields(TWorld& world, const TBody& b, double offset, bool saveBesideProject) {
  TBuildingFields plan;
  const TAXYZ outline = OffsetPolylineSimple(b.DownBound, offset, false);

  plan.Group = world.DeloneGroups.front()->AddChildGroup<TDeloneGroup>(&world);
  plan.Group->GroupName = "Поля здания " + b.Name;
  world.DeloneGroups.push_back(plan.Group);
  // The ID is the group's index in DeloneGroups, so it is set after the push.
  plan.Group->GroupID = static_cast<int>(world.DeloneGroups.size()) - 1;

  // Folder stays unset when no saving is asked or the project has no file yet; FileBuildingField
  // then saves nothing.
  if (saveBesideProject && !world.FileName.empty())
    plan.Folder = std::filesystem::path(world.FileName).parent_path();

  const double zlow = b.BoundBox[0].z;
  // Facades reach the height of the roof field, so the two meet: a building from 0 to 12 with
  // offset 2 has facades from 0 to 14 and the roof at 14.
  const double ztop = b.BoundBox[1].z + offset;
  // Each pair of neighbouring points makes one facade, so an outline of five points gives four,
  // and an empty one gives none.
  for (size_t i = 0; i + 1 < outline.size(); ++i) {
    const TXYZ& P = outline[i];
    const TXYZ& Q = outline[i + 1];
    plan.Planes.push_back(
        {{MakeXYZ(P.x, P.y, zlow), MakeXYZ(Q.x, Q.y, zlow), MakeXYZ(Q.x, Q.y, ztop), MakeXYZ(P.x, P.y, ztop)},
         RightNormal2D(P, Q)});
    plan.Names.push_back(b.Name + "_фасад #" + std::to_string(i + 1));
  }
  // The roof is added after the facades and so has the last index.
  plan.Planes.push_back({AtHeight(outline, ztop), kUp});
  plan.Names.push_back(b.Name + "_крыша");
  return plan;
}

TDelone* BuildBuildingField(TWorld& world, const TBuildingFields& plan, size_t i, double step,
                            platform::IFeedback& feedback) {
  platform::FailurePoint(platform::TFailurePoint::FacadeField);
  // The index is not checked and must be below Planes.size(). A null result means the field was
  // not built.
  return AddNewDelone(world, plan.Planes[i].first, plan.Planes[i].second, 0, kFieldNoise, step, feedback);
}

void FileBuildingField(const TBuildingFields& plan, size_t i, TDelone& dl, IFieldRunFeedback& feedback) {
  dl.Name = plan.Names[i];
  plan.Group->AddItemToGroup(&dl, false);
  if (!plan.Folder) return;
  // The file name is set first, because ResaveField writes to the field's own file. A roof of
  // "Дом" goes to "calc_Дом_крыша.HGD".
  dl.FileName = (*plan.Folder / ("calc_" + plan.Names[i] + ".HGD")).string();
  feedback.ResaveField(dl);
}

std::string FieldsNotBuiltMessage(const std::vector<std::string>& names) {
  return names.empty() ? std::string() : std::string(kFieldsNotBuilt) + JoinLines(names);
}

TDelone* BuildRoomDelone(TWorld& world, TRoom& room, double height, double step,
                         platform::IFeedback& feedback) {
  // The stored perimeter is used when there is one, otherwise it is asked from the room.
  TAXYZ outline =
      OffsetPolyline(room.Perimeter.empty() ? room.GetPerimeter() : room.Perimeter, kRoomFieldInset, true);
  // The height is added, not set as AtHeight does, so it counts from the perimeter's level: a
  // perimeter at 3.0 and height 1.5 put the field at 4.5.
  for (TXYZ& p : outline) p.z += height;
  return AddNewDelone(world, outline, kUp, 0, kFieldNoiseInRoom, step, feedback);
}

void NameRoomField(TWorld& world, const TRoom& room, TDelone& dl) {
  // A room may lack a floor, and a floor a body; the missing name is left empty, so a room "101"
  // without a floor gives "Поле в помещении 101(_)".
  const TFloor* floor = room.ParentFloor;
  const TBody* body = floor != nullptr ? floor->ParentBody : nullptr;
  dl.Name = "Поле в помещении " + room.Name + "(" + (body != nullptr ? body->Name : std::string()) + "_" +
            (floor != nullptr ? floor->Name : std::string()) + ")";
  AddToSelection(world, &dl, false, true);
}

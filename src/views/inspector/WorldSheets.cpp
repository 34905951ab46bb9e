// The project settings sheet: name, bounds, the topology switch, the daylight settings and the
// project's default properties of facade walls, inner walls, floors, ceilings and openings. A
// change of a default is pushed at once into every body that still follows the defaults.

#include "views/inspector/GuideHost.h"
#include "views/inspector/MainWindowActions.h"
#include "views/inspector/SoundSheetRows.h"
#include "views/inspector/SurfaceRowGroups.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"

using namespace surfacerows;
using soundsheets::AddCheck;
using soundsheets::AddIntList;

namespace {

// The group has no parent and so stands at the top level of the sheet. Callers pass the returned
// row on as the parent of their own rows.
TRow AddOwnerGroup(TProxyProperties& engine, const std::string& caption) {
  return AddStyledGroup(engine, nullptr, caption, TGroupStyle::Of(ppkExpand));
}

void AddBounds(TProxyProperties& engine, TWorld& world) {
  auto group = AddStyledGroup(engine, nullptr, "Границы", TGroupStyle::Of(ppkExpand).Locked());
  // The two actions hang on the caption of the group. The corner rows below are read-only, so the
  // bounds are not changed by typing numbers into them.
  group->NameActions = {MainWindowAction("ChangeWorldBoundsByRect"), MainWindowAction("SetZeroPoint")};
  // Element 0 of BoundBox is the minimum corner and element 1 the maximum. The pointers lead into
  // the world, so the bound rows do not depend on this local array.
  const struct {
    const char* caption;
    double* value;
  } corners[] = {{"Xмин.", &world.BoundBox[0].x},
                 {"Yмин.", &world.BoundBox[0].y},
                 {"Xмакс.", &world.BoundBox[1].x},
                 {"Yмакс.", &world.BoundBox[1].y}};
  for (const auto& corner : corners) {
    auto row = engine.AddRow(group.get(), ppkFloat, pptFloat, corner.caption);
    row->Bind(*corner.value);
    row->ReadOnly = true;
  }
}

void AddDaylightSettings(TProxyProperties& engine, TKEOParams& params) {
  auto group = AddStyledGroup(engine, nullptr, "КЕО", TGroupStyle::Of(ppkExpand));
  TProxyItem* g = group.get();
  AddIntList(engine, g, "№ группы по световому климату", params.AdmGroupNo,
             {"1=1", "2=2", "3=3", "4=4", "5=5"});
  AddCheck(engine, g, "Лоджии через геометрию", params.UseBalkons);
  AddCheck(engine, g, "Учитывать остекление лоджий", params.UseBalkonsTau);
  // Each entry is a caption, an equals sign and the number to store: picking "СП 52.13330.2016"
  // puts 1 into CalcMethod. AddOpeningDefaults passes the same field on to the opening rows.
  auto method = AddIntList(engine, g, "Методика расчёта", params.CalcMethod,
                           {"СП 52.13330.2011=0", "СП 52.13330.2016=1"});
  // The guide host is optional. Without one the row still edits the method and merely carries no
  // action.
  if (engine.GuideHost != nullptr) method->Action = engine.GuideHost->ReFillGuide();
  AddCheck(engine, g, "Считать h01 от УРП (0.8 м)", params.UseURP_for_h01);
}

// The insulation and absorption groups of a default record are read-only: their values come
// from the catalogue or from the band rows.
TAcousticStyles DefaultAcousticStyles(const THook& push) {
  // One style serves the reflection, insulation and absorption groups, so all three are locked and
  // run the same push hook. A change to this style reaches the inner walls, floors, ceilings and
  // openings at once.
  const TGroupStyle bands = TGroupStyle::Of(ppkExpandDialog).Locked().Runs(push);
  return {.Group = TGroupStyle::Of(ppkExpandDialog).Open().Locked(),
          .Reflection = bands,
          .Insulation = bands,
          .Absorption = bands};
}

void AddFacadeDefaults(TProxyProperties& engine, TWorld& world) {
  // The hook refers to the world and is handed to the width, daylight and reflection rows alike.
  // An edit in one of them therefore applies the facade defaults through the same call, and a new
  // row needs the hook too.
  const THook push = [&world] { world.ApplyGlobalWallProps(); };
  auto group = AddOwnerGroup(engine, "Общие свойства для внешних стен");
  auto width = engine.AddRow(group.get(), ppkFloat, pptFloat, "Толщина, м");
  width->Bind(world.DefWallProps.Width);
  width->OnAfterChangeProc = push;
  AddDaylightGroup(engine, group.get(), world.DefWallProps, TGroupStyle::Of(ppkExpand), "Материал фасада",
                   "Коэф.отр.фасада", push);
  // Facade walls get only a reflection group, so it is added directly and not through
  // AddAcousticGroup, which takes styles for insulation and absorption as well.
  AddReflectionGroup(engine, group.get(), "Коэф. звукоотражения",
                     world.DefWallProps.SoundProps.Reflection.Koef,
                     TGroupStyle::Of(ppkExpandDialog).Locked().Runs(push), TReflectionHooks::Push);
}

// The daylight block and the acoustic group of an inner wall, floor or ceiling default.
void AddRoomSurfaceBlocks(TProxyProperties& engine, TProxyItem* group, TRoomWallProps& record,
                          const THook& push) {
  // Floors and ceilings keep their defaults in records that fit the wall record type, so one
  // function serves all three. The record and the push hook must belong together: the floor record
  // with ApplyGlobalRoomFloorProps, for example. A mismatched pair would edit one default and
  // apply another.
  AddDaylightGroup(engine, group, record, TGroupStyle::Of(ppkExpandDialog).Open().Locked(),
                   "Материал отделки", push);
  AddAcousticGroup(engine, group, record.SoundProps, DefaultAcousticStyles(push));
}

void AddInnerWallDefaults(TProxyProperties& engine, TWorld& world) {
  const THook push = [&world] { world.ApplyGlobalRoomWallProps(); };
  // The length label settings live in world.Params and not in the wall defaults, so their rows
  // only redraw. The width and the surface rows use push, since they change the record that the
  // walls follow.
  const THook redraw = [&world] { world.ReDrawMirrors(); };
  auto group = AddOwnerGroup(engine, "Общие свойства для внутренних стен");
  auto width = engine.AddRow(group.get(), ppkFloat, pptFloat, "Толщина, м");
  width->Bind(world.DefRoomWallProps.Width);
  width->OnAfterChangeProc = push;
  AddCheck(engine, group.get(), "Подписывать длину", world.Params.ShowRoomWallLength)->OnAfterChangeProc =
      redraw;
  auto height = engine.AddRow(group.get(), ppkFloat, pptFloat, "Высота подписи, м");
  height->Bind(world.Params.RoomWallLengthTextHeight);
  height->OnAfterChangeProc = redraw;
  AddRoomSurfaceBlocks(engine, group.get(), world.DefRoomWallProps, push);
}

void AddOpeningDefaults(TProxyProperties& engine, TWorld& world) {
  const THook push = [&world] { world.ApplyGlobalGapProps(); };
  auto group = AddOwnerGroup(engine, "Общие свойства для проёмов");
  auto daylight = AddStyledGroup(engine, group.get(), "КЕО", TGroupStyle::Of(ppkExpandDialog).Locked());
  // The calculation method from the daylight settings goes along with the hook, because these rows
  // are built for a given method.
  AddGapDaylightRows(engine, daylight.get(), world.DefGapProps,
                     TGapDaylightRows::Pushing(push, world.Params.KEOParams.CalcMethod));
  AddAcousticGroup(engine, group.get(), world.DefGapProps.SoundProps, DefaultAcousticStyles(push));
}

}  // namespace

void TProxyProperties::AddWorldToProxy(TWorld* Obj) {
  // The world is its own binding: it is given as the world, with no further objects. The named
  // lambda repeats this call with the same pointer, so the project must stay alive while the
  // engine can rebuild the sheet.
  BuildSheet(Obj, {"AddWorldToProxy", [this, Obj] { AddWorldToProxy(Obj); }}, {Obj, {}}, [this, Obj] {
    TWorld& world = *Obj;
    AddRow(nullptr, ppkText, pptString, "Название")->Bind(world.Name);
    AddBounds(*this, world);
    AddCheck(*this, nullptr, "Топология включена", world.Params.CheckTopology)->Action =
        MainWindowAction("CheckTopology");
    AddDaylightSettings(*this, world.Params.KEOParams);
    AddFacadeDefaults(*this, world);
    AddInnerWallDefaults(*this, world);
    auto floors = AddOwnerGroup(*this, "Общие свойства для пола помещений");
    // Floors and ceilings have no thickness row, so a group and the shared blocks are enough. The
    // hook copies the pointer Obj and so does not depend on the local name world, which ends with
    // the builder.
    AddRoomSurfaceBlocks(*this, floors.get(), world.DefRoomFloorProps,
                         [Obj] { Obj->ApplyGlobalRoomFloorProps(); });
    auto ceilings = AddOwnerGroup(*this, "Общие свойства для потолка помещений");
    AddRoomSurfaceBlocks(*this, ceilings.get(), world.DefRoomUpFloorProps,
                         [Obj] { Obj->ApplyGlobalRoomUpFloorProps(); });
    AddOpeningDefaults(*this, world);
  });
}

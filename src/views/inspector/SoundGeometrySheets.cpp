// The geometry pages (point, line, area) and the directivity page of the noise source dialog.

#include <string>
#include <vector>

#include "core/VectorMath.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/OktavCaptions.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "views/inspector/MainWindowActions.h"
#include "views/inspector/SoundDialogHost.h"
#include "views/inspector/SoundSheetRows.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

using namespace soundsheets;

namespace {

// The source is bound in every case; its geometry joins the list only if it is a separate object.
// A point source thus yields one object, while a source with a line or area body yields two.
TSheetBinding GeometryBinding(TSoundObj* Obj) {
  TSheetBinding binding{Obj->ParentWorld, {Obj}};
  if (Obj->Geometry != nullptr && Obj->Geometry != Obj->PointGeometry()) binding.Objects.push_back(Obj->Geometry);
  return binding;
}

// Captures the world pointer rather than the source, so the callback does not touch snd when it
// runs. The world is the one known when the row was built, and a source without a world redraws
// nothing.
std::function<void()> Redraw(const TSoundObj& snd) {
  return [world = snd.ParentWorld] {
    if (world != nullptr) world->ReDrawMirrors();
  };
}

// The object tree is refilled through the main window's command.
IProxyAction* Refill() { return MainWindowAction("RefreshGuide"); }

// The pairs hold pointers to the vertex's own coordinates, so edits reach the geometry directly
// and the vertex must outlive the rows. An empty hook is allowed and leaves the row's callback
// unset.
void AddCoordinateRows(TProxyProperties& engine, TProxyItem* group, TMyVertex& vertex, bool readOnly,
                       const std::function<void()>& hook) {
  for (auto [axis, value] : {std::pair{"X", &vertex.pnt.x}, std::pair{"Y", &vertex.pnt.y}, std::pair{"Z", &vertex.pnt.z}}) {
    auto row = AddFloat(engine, group, axis, *value);
    row->ReadOnly = readOnly;
    if (hook) row->OnAfterChangeProc = hook;
  }
}

// The thickness of the wall or slab a composite source stands on; 0 without one.
double BarrierWidth(const TSoundObj& snd) {
  if (snd.ParentRoomWall != nullptr) return snd.ParentRoomWall->Props.Width;
  if (snd.ParentRoomFloorWall != nullptr) return snd.ParentRoomFloorWall->Props.Width;
  return 0;
}

// The gap between the barrier's near face and the calculation point: the distance from ParentPoint
// to that point, less the barrier's thickness. A distance of 0.7 m across a 0.2 m wall shows as
// 0.5. Without such a point the text is empty.
std::string MicrofDistanceText(const TSoundObj& snd) {
  if (snd.ComplexMicrof == nullptr) return {};
  return FormatFloat("0.##", Distance3D(snd.ParentPoint, snd.ComplexMicrof->Coord) - BarrierWidth(snd));
}

TRow AddMicrofDistance(TProxyProperties& engine, TSoundObj& snd) {
  auto row = engine.AddRow(nullptr, ppkFloat, pptFloat, "Отступ для комплексной точки (перед преградой), м");
  row->Value = MicrofDistanceText(snd);
  // The row shows computed text and is bound to no field, so the typed text is handed to the
  // source, which has to turn it into a shift.
  row->OnAfterChangeValProc = [&snd](const std::string& text) { snd.OnShiftComplexMicrof(text); };
  // The point's own dialog, with its levels and the protocol of its calculation.
  if (snd.ComplexMicrof != nullptr) row->NameActions = {MainWindowAction("OpenComplexMicrof")};
  return row;
}

// The caption differs by caller, but the field is the same ParentDeltaShift. The hook takes no
// argument because the row is bound to that field.
TRow AddDeltaShift(TProxyProperties& engine, const std::string& caption, TSoundObj& snd) {
  auto row = AddFloat(engine, nullptr, caption, snd.ParentDeltaShift);
  row->OnAfterChangeProc = [&snd] { snd.OnChangeParentDeltaShift(); };
  return row;
}

// Parent body, offset and the link flag of a line or area source.
void AddParentRows(TProxyProperties& engine, TSoundObj& snd) {
  // ParentBody is dereferenced without a test, so callers check it for null first.
  AddFixedText(engine, nullptr, "Родительский объект", snd.ParentBody->Name);
  AddDeltaShift(engine, "Отступ от объекта, м", snd);
  // Shown for information here; the point page leaves the same flag editable.
  AddCheck(engine, nullptr, "Поддерживать связь", snd.KeepParentBody)->ReadOnly = true;
}

// "Координаты ИШ, м" with one open group per vertex.
template <class VertexList>
void AddVertexGroups(TProxyProperties& engine, TSoundObj& snd, const VertexList& verts, bool readOnly) {
  // Accepts any indexable list of vertex pointers, which lets the line and area pages share it.
  // Captions count from 1, so verts[0] appears as point 1.
  auto coords = engine.AddRow(nullptr, ppkExpand, pptString, "Координаты ИШ, м");
  coords->Expanded = true;
  for (std::size_t i = 0; i < verts.size(); ++i) {
    auto group = AddGroup(engine, coords.get(), "Точка " + std::to_string(i + 1));
    group->Expanded = true;
    // The room is determined again on the group's change, since a moved vertex may put the source
    // elsewhere.
    group->OnAfterChangeProc = [&snd] { snd.SetRoom(); };
    group->Action = Refill();
    AddCoordinateRows(engine, group.get(), *verts[i], readOnly, Redraw(snd));
  }
}

void PointGeometryRows(TProxyProperties& engine, TSoundObj& snd) {
  // A composite source that is not a channel is positioned through its offsets from the barrier.
  // Its coordinates are therefore read-only and carry no redraw hook, and the offset rows at the
  // end of the page take over.
  const bool fixed = snd.isComplexSound && !snd.isSoundChannel;
  auto coords = AddGroup(engine, nullptr, "Координаты ИШ, м");
  coords->Expanded = true;
  // Moving a channel affects the composite geometry, so it calls for a recalculation where other
  // sources just look up their room.
  if (snd.isSoundChannel)
    coords->OnAfterChangeProc = [&snd] { snd.RecalcComplexSoundGeometry(); };
  else
    coords->OnAfterChangeProc = [&snd] { snd.SetRoom(); };
  coords->Action = Refill();
  if (TMyVertex* vertex = snd.PointGeometry())
    AddCoordinateRows(engine, coords.get(), *vertex, fixed, fixed ? std::function<void()>{} : Redraw(snd));

  if (!snd.isSoundChannel) {
    auto sizes = AddGroup(engine, nullptr, "Габариты ИШ, м");
    sizes->Expanded = true;
    // The header's source power is recomputed after a size change. ParentForm may be null, in
    // which case there is no header to update.
    sizes->OnAfterChangeProc = [&engine] {
      if (engine.ParentForm != nullptr) engine.ParentForm->FillLwHeader();
    };
    TInitialSoundVals& data = snd.InitialData;
    for (auto [caption, value] : {std::pair{"Ширина, м", &data.SrcWidth}, std::pair{"Длина, м", &data.SrcLength},
                                  std::pair{"Высота, м", &data.SrcHeight}, std::pair{"Угол поворота, °", &data.SrcAng}}) {
      auto row = AddFloat(engine, sizes.get(), caption, *value);
      row->OnAfterChangeProc = [&snd] { snd.GetGabaritPoints(); };
      // Channels are excluded from this branch, so this condition amounts to the same as fixed.
      row->ReadOnly = snd.isComplexSound;
    }
  }

  // Without a room the page offers the parent body and the link and unlink commands, then stops.
  // The offset and link-flag rows need a body, so they appear only once one is attached.
  if (snd.ParentRoom == nullptr) {
    auto parent = AddFixedText(engine, nullptr, "Родительский объект", snd.ParentBody != nullptr ? snd.ParentBody->Name : "нет");
    // Linking or unlinking changes which rows apply, so the list is built again.
    parent->OnAfterChangeProc = [&engine] { engine.ReAddValuseList(); };
    parent->ValueActions = {MainWindowAction("LinkSoundObj"), MainWindowAction("UnLinkObjects")};
    if (snd.ParentBody != nullptr) {
      AddDeltaShift(engine, "Отступ от объекта, м", snd);
      AddCheck(engine, nullptr, "Поддерживать связь", snd.KeepParentBody);
    }
    return;
  }
  AddFixedText(engine, nullptr, "Помещение", snd.ParentRoom->Name);
  if (!fixed) return;
  auto own = engine.AddRow(nullptr, ppkFloat, pptFloat, "Отступ для источника (после преграды), м");
  // Measured straight from ParentPoint, with no barrier thickness taken off, unlike the
  // calculation point's distance: 0.5 m between the two points shows as 0.5.
  if (TMyVertex* vertex = snd.PointGeometry()) own->Value = FormatFloat("0.##", Distance3D(snd.ParentPoint, vertex->pnt));
  // Two separate hooks: this one receives the typed text and shifts the source, while
  // OnAfterChangeProc below takes no text and redraws the views.
  own->OnAfterChangeValProc = [&snd](const std::string& text) { snd.OnShiftComplexSound(text); };
  own->OnAfterChangeProc = Redraw(snd);
  own->Action = Refill();
  auto point = AddMicrofDistance(engine, snd);
  point->OnAfterChangeProc = Redraw(snd);
  point->Action = Refill();
}

void LineGeometryRows(TProxyProperties& engine, TSoundObj& snd) {
  // A transport line is placed by its shift from the road axis, so it gets that row instead of the
  // parent rows, and its vertices are read-only. Other lines are edited vertex by vertex.
  const bool transport = snd.InitialData.SoundTip == kSoundTipTransport;
  if (snd.ParentBody != nullptr && !transport) AddParentRows(engine, snd);
  if (transport)
    AddFloat(engine, nullptr, "Сдвиг от оси полотна, м", snd.InitialData.Road.ShiftFromAxisLine)->OnAfterChangeProc =
        [&snd] { snd.ShiftRoad(); };
  TPolyLineBody* line = snd.LineGeometry();
  if (line == nullptr) return;
  AddFloat(engine, nullptr, "Протяжённость, м", line->LineLength)->ReadOnly = true;
  AddVertexGroups(engine, snd, line->Verts, transport);
}

// A composite area source swaps the parent rows for two offsets, one on each side of the barrier,
// and its vertices become read-only. AreaGeometry may be null; the rows added before that test
// then remain on their own.
void SurfaceGeometryRows(TProxyProperties& engine, TSoundObj& snd) {
  if (snd.ParentBody != nullptr && !snd.isComplexSound) AddParentRows(engine, snd);
  if (snd.isComplexSound) {
    AddDeltaShift(engine, "Отступ для источника (после преграды), м", snd);
    AddMicrofDistance(engine, snd);
  }
  TPolygonBody* area = snd.AreaGeometry();
  if (area == nullptr) return;
  AddFloat(engine, nullptr, "Площадь, м2", area->Surface)->ReadOnly = true;
  AddVertexGroups(engine, snd, area->Verts, snd.isComplexSound);
}

// The two angles belong to the dialog host, not to the source, so the vector group exists only
// with a host. The captured host pointer must stay valid as long as the rows do.
void DirectivityRows(TProxyProperties& engine, TSoundObj& snd) {
  ISoundDialogHost* host = engine.ParentForm;
  if (host != nullptr) {
    auto vector = AddGroup(engine, nullptr, "Вектор направленности");
    vector->Expanded = true;
    const auto change = [host] { host->ChangeDirAngle(); };
    AddFloat(engine, vector.get(), "Угол от OX по горизонтали,°", host->HorizontalAngle())->OnAfterChangeProc = change;
    AddFloat(engine, vector.get(), "Угол от OX по вертикали,°", host->VerticalAngle())->OnAfterChangeProc = change;
  }
  auto use = AddCheck(engine, nullptr, "Учёт направленности", snd.UseDirection);
  use->OnAfterChangeProc = [host] {
    if (host != nullptr) host->InitSoundDirection();
  };
  // The diagram rows below are built only while directivity is on, so toggling the check has to
  // rebuild the sheet for them to appear or vanish.
  use->Action = DialogAction(engine, "RefreshSndView");
  if (!snd.UseDirection) return;
  TOktavDirectivity& diagram = snd.InitialData.OktavDirectivity;
  auto named = engine.AddRow(nullptr, ppkExpand, pptString, "Диаграмма направленности");
  named->Expanded = true;
  auto name = AddText(engine, named.get(), "Название", diagram.Name);
  if (IProxyAction* katalog = DialogAction(engine, "ShowDiagrammKatalog")) name->NameActions.push_back(katalog);
  auto deviations = engine.AddRow(nullptr, ppkExpand, pptString, "Отклонения от ненаправленного");
  deviations->Expanded = true;
  for (const char* action : {"AddDirStep", "AddDirAngle"})
    if (IProxyAction* add = DialogAction(engine, action)) deviations->NameActions.push_back(add);
  for (std::size_t i = 0; i < diagram.Directions.size(); ++i) {
    auto& direction = diagram.Directions[i];
    auto group = AddGroup(engine, deviations.get(), "Угол отклонения: " + FormatFloat("0.0", direction.Angle) + " °");
    // DelDir finds the direction to remove by this index. Removing entry 1 of three turns the
    // former entry 2 into 1, so the groups must be rebuilt after any insertion or removal.
    group->Tag = static_cast<int>(i);
    if (IProxyAction* del = DialogAction(engine, "DelDir")) group->NameActions.push_back(del);
    AddBandRows(engine, group.get(), direction.Val, false, "Δ,дБ на ");
  }
}

}  // namespace

void TProxyProperties::AddSoundPointGeometryToProxy(TSoundObj* Obj) {
  // This page is built again after every edit, so that the distances and sizes are read anew.
  AfterEachValidateProc = [this] { ReAddValuseList(); };
  // BuildSheet receives a named closure that calls this same method again, the objects the sheet
  // depends on, and the function that fills in the rows. The closures keep the raw Obj pointer, so
  // the source must outlive the sheet.
  BuildSheet(Obj, {"AddSoundPointGeometryToProxy", [this, Obj] { AddSoundPointGeometryToProxy(Obj); }},
             GeometryBinding(Obj), [this, Obj] { PointGeometryRows(*this, *Obj); });
}

void TProxyProperties::AddSoundLineGeometryToProxy(TSoundObj* Obj) {
  BuildSheet(Obj, {"AddSoundLineGeometryToProxy", [this, Obj] { AddSoundLineGeometryToProxy(Obj); }},
             GeometryBinding(Obj), [this, Obj] { LineGeometryRows(*this, *Obj); });
}

void TProxyProperties::AddSoundSurfaceGeometryToProxy(TSoundObj* Obj) {
  // The composite source's calculation-point distance is text computed while the rows are built,
  // so it takes a rebuild to show a new value.
  AfterEachValidateProc = [this] { ReAddValuseList(); };
  BuildSheet(Obj, {"AddSoundSurfaceGeometryToProxy", [this, Obj] { AddSoundSurfaceGeometryToProxy(Obj); }},
             GeometryBinding(Obj), [this, Obj] { SurfaceGeometryRows(*this, *Obj); });
}

// Sets no rebuild after validation; the directivity check asks for its own refresh.
void TProxyProperties::AddSoundDirectivityToPrixy(TSoundObj* Obj) {
  BuildSheet(Obj, {"AddSoundDirectivityToPrixy", [this, Obj] { AddSoundDirectivityToPrixy(Obj); }},
             GeometryBinding(Obj), [this, Obj] { DirectivityRows(*this, *Obj); });
}

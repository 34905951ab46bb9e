// The noise source's sheet of the object tree and the general sheet of the noise source dialog:
// identity, composite-source path, kind and input data, enclosure, measures and line formula.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundObj.h"
#include "platform/UserInteraction.h"
#include "views/inspector/MainWindowActions.h"
#include "views/inspector/SoundDialogHost.h"
#include "views/inspector/SoundSheetRows.h"
#include "views/kit/ProxyProperties.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

using namespace soundsheets;

namespace {

// Builds two property sheets for a noise source: a short one with name, position and resulting
// power levels, and a full one with the input data. Both hand BuildSheet a named procedure that
// can build the sheet again, the objects it binds into, and a lambda that adds the rows. The full
// sheet splits on isComplexSound: a composite source shows its path and computed levels, an
// ordinary one its kind, input values and noise measures. Several fields decide which rows exist
// at all, so their rows carry a refresh action.
constexpr const char* kOutside = "прилегающая территория";

// The objects a source's sheet binds into: the source and its line or area object.
TSheetBinding SourceBinding(TSoundObj* Obj) {
  TSheetBinding binding{Obj->ParentWorld, {Obj}};
  // A point source lists only itself: its Geometry is either null or the same object as
  // PointGeometry().
  if (Obj->Geometry != nullptr && Obj->Geometry != Obj->PointGeometry()) binding.Objects.push_back(Obj->Geometry);
  return binding;
}

void AddPowerGroup(TProxyProperties& engine, const std::string& caption, TSoundVals& vals) {
  auto group = AddGroup(engine, nullptr, caption);
  // The pairs hold pointers to the fields, so AddFloat binds to the levels in vals and not to
  // copies in the list.
  for (auto [title, value] : {std::pair{"Эквивалентный, дБА", &vals.La}, std::pair{"Максимальный, дБА", &vals.MaxLa}})
    AddFloat(engine, group.get(), title, *value)->ReadOnly = true;
  AddBandRows(engine, group.get(), vals.Okt, true);
  // Runs after both the two A-levels and the bands are in the group, so a zero in any of them
  // shows as a dash.
  ShowUnknownAsDash(engine, *group, [](double level) { return level != 0; });
}

// Building, storey and room of a source in a room, as texts; the group ends at the first owner
// that is missing.
void AddRoomPlace(TProxyProperties& engine, const TSoundObj& snd) {
  // A source outside a room gets no group, whereas a room without a building still leaves the bare
  // header. The room's own name comes after the storey check, so a missing storey hides both.
  if (snd.ParentRoom == nullptr) return;
  auto group = AddGroup(engine, nullptr, "Местоположение");
  if (snd.ParentBody == nullptr) return;
  AddFixedText(engine, group.get(), "Здание", snd.ParentBody->Name);
  if (snd.ParentRoom->ParentFloor == nullptr) return;
  AddFixedText(engine, group.get(), "Этаж", snd.ParentRoom->ParentFloor->Name);
  AddFixedText(engine, group.get(), "Помещение", snd.ParentRoom->Name);
}

// The 1-based position of an element in its owner's list; 0 when it is not there.
template <class T>
int PositionIn(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  // Compares addresses, not contents, so item must be the very object the list owns. The third
  // element gives 3.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == item) return static_cast<int>(i) + 1;
  return 0;
}

std::string RoomPath(const TBody* body, const TFloor* floor, const TRoom* room) {
  // A path needs all three owners. The exception leaves the sheet's build lambda, so the rows that
  // would follow are not added.
  if (body == nullptr || floor == nullptr || room == nullptr)
    throw std::runtime_error("у комплексного источника не задано здание, этаж или помещение");
  return body->Name + "|" + floor->Name + "|" + room->Name;
}

std::string ComplexFrom(const TSoundObj& snd) {
  // The two rooms together give the direction. With ParentRoom A, a ComplexRoom of B reads as A to
  // B, a null ComplexRoom as A to the outside, and a ComplexRoom of A as the outside to A.
  // ComplexTo covers the other end, so change both together.
  if (snd.ComplexRoom == snd.ParentRoom) return kOutside;
  return RoomPath(snd.ParentBody, snd.ParentFloor, snd.ParentRoom);
}

std::string ComplexThrough(const TSoundObj& snd) {
  // The order of the tests is the priority: a sound channel hides any wall, and a wall hides any
  // slab. The second wall with its first opening gives "Стена 2| Проём 1", a floor with its first
  // opening "Пол | Проём 1". A source with none of these gets an empty text.
  if (snd.isSoundChannel) return "звуковой канал";
  if (snd.ParentRoomWall != nullptr) {
    // The wall's number is its place in the room's list, so it can't be worked out without the
    // room.
    if (snd.ParentRoom == nullptr) throw std::runtime_error("у стены комплексного источника нет помещения");
    std::string text = "Стена " + std::to_string(PositionIn(snd.ParentRoom->RoomWalls, snd.ParentRoomWall));
    if (snd.ParentRWGap != nullptr)
      text += "| Проём " + std::to_string(PositionIn(snd.ParentRoomWall->Gaps, snd.ParentRWGap));
    return text;
  }
  if (const TRoomFloorWall* slab = snd.ParentRoomFloorWall) {
    const std::string element = slab->isFloor ? "Пол" : "Потолок";
    if (snd.ParentFloorGap != nullptr) return element + " | Проём " + std::to_string(PositionIn(slab->Gaps, snd.ParentFloorGap));
    return slab->isFloor ? "пол помещения" : "потолок помещения";
  }
  return {};
}

std::string ComplexTo(const TSoundObj& snd) {
  const TRoom* room = snd.ComplexRoom;
  if (room == nullptr) return kOutside;
  const TFloor* floor = room->ParentFloor;
  // A room without a storey passes a null building on, so RoomPath reports the gap with its own
  // message instead of a null pointer being read here.
  return RoomPath(floor != nullptr ? floor->ParentBody : nullptr, floor, room);
}

void AddComplexHead(TProxyProperties& engine, TSoundObj& snd) {
  AddFixedText(engine, nullptr, "Тип источника", "Комплексный источник");
  // Only a point source that is not a sound channel gets the conversion row.
  if (snd.GeomTip == kSoundPoint && !snd.isSoundChannel) {
    auto convert = engine.AddRow(nullptr, ppkDialog, pptString, "Преобразовать в площадной источник");
    convert->Value = "-->";
    convert->ReadOnly = true;
    // ChangePointToSurface reports failure through its text, and an empty text means success. The
    // lambda keeps a reference to the source, which must live as long as the row.
    convert->BtnProc = [&snd] {
      if (const std::string failure = snd.ChangePointToSurface(); !failure.empty())
        platform::ShowMessage(failure);
    };
    convert->OnAfterChangeProc = [&engine] {
      if (engine.ParentForm != nullptr) engine.ParentForm->ResetSound();
    };
    convert->Action = MainWindowAction("RefreshGuide");
  }
  auto place = AddGroup(engine, nullptr, "Местоположение");
  AddFixedText(engine, place.get(), "Откуда", ComplexFrom(snd));
  AddFixedText(engine, place.get(), "Через", ComplexThrough(snd));
  AddFixedText(engine, place.get(), "Куда", ComplexTo(snd));
}

std::vector<std::string> SoundTipPicks(int soundTip) {
  // A transport source gets a single entry, and the list for other kinds leaves transport out, so
  // this row can't switch a source into or out of transport.
  if (soundTip == kSoundTipTransport) return {"Дорога=7"};
  std::vector<std::string> picks;
  for (const TNSoundTips& tip : SoundTipsList)
    if (tip.Tip != kSoundTipTransport) picks.push_back(tip.Name + "=" + std::to_string(tip.Tip));
  return picks;
}

// The first group with that id wins. The result points into SoundGroupsList, and null makes the
// caller fall back to its own captions.
const TSoundGroup* TitlingGroup(int groupID) {
  for (const TSoundGroup& group : SoundGroupsList)
    if (group.SSGroupID == groupID) return &group;
  return nullptr;
}

void AddKindRows(TProxyProperties& engine, TSoundObj& snd) {
  TInitialSoundVals& data = snd.InitialData;
  IProxyAction* refresh = DialogAction(engine, "RefreshSndView");
  auto kind = AddIntList(engine, nullptr, "Тип источника", data.SoundTip, SoundTipPicks(data.SoundTip));
  if (data.SoundTip == kSoundTipTransport) {
    kind->ReadOnly = true;
  } else {
    // The kind decides whether the rows below appear, so a change first needs SetVariant on the
    // data and then a refreshed view. The input variant row works the same way.
    kind->OnAfterChangeProc = [&data] { data.SetVariant(); };
    kind->Action = refresh;
  }
  if (data.SoundTip == 0) {
    // The number after each "=" is what lands in InitialVariant and later picks the case in
    // AddInputRows, so it must agree with the kVariant constants. Numbers 4 and 5, the ventilation
    // and transport inputs, are not offered here.
    auto variant = AddIntList(engine, nullptr, "Вид исходных данных", data.InitialVariant,
                              {"октавные УЗМ, дБ=0", "октавные А-корректированные УЗМ, дБА=1",
                               "эквивалентный УЗМ, дБА и показатель спектра=7", "октавные УЗД, дБ на дистанции Ro, м=2",
                               "уровень звука дБА на дистанции Ro и показатель спектра=3",
                               "октавные А-корректированные УЗД, дБА на дистанции Ro, м=6"});
    variant->OnAfterChangeProc = [&data] { data.SetVariant(); };
    variant->Action = refresh;
    auto category = engine.AddRow(nullptr, ppkDropDown, pptString, "Категория источника");
    category->Bind(data.AnySound.SSGroupName);
    // Caption and value are the same text because the row is bound to the group's name, not to its
    // id. The dialog's SetGroupName is called after a change.
    for (const TSoundGroup& group : SoundGroupsList) category->PickList.push_back(group.GroupName + "=" + group.GroupName);
    category->OnAfterChangeProc = [&engine] {
      if (engine.ParentForm != nullptr) engine.ParentForm->SetGroupName();
    };
    if (IProxyAction* katalog = DialogAction(engine, "ShowSndKatalog")) category->NameActions.push_back(katalog);
    // The captions of the next two rows come from the group id as it is at build time, so another
    // category changes them only when the sheet is built again.
    const TSoundGroup* titles = TitlingGroup(data.AnySound.SSGroupID);
    AddText(engine, nullptr, titles != nullptr ? titles->NameTitle : "Вид агрегата/работ", data.AnySound.SSName);
    AddText(engine, nullptr, titles != nullptr ? titles->SubNameTitle : "Описание агрегата/работ",
            data.AnySound.SSSubName);
  }
  AddIntList(engine, nullptr, "Режим работы", data.TimeTip, {"круглосуточно=0", "день=1", "ночь=2"});
  // The hours matter only for intermittent noise; the check box in AddCommonRows sets this flag
  // and refreshes the view, which brings these rows in or takes them out.
  if (data.isPulse) {
    AddFloat(engine, nullptr, "Время работы днём, ч", data.DayHours)->FormatStr = "0.#####";
    AddFloat(engine, nullptr, "Время работы ночью, ч", data.NightHours)->FormatStr = "0.#####";
  }
}

void AddCommonRows(TProxyProperties& engine, TSoundObj& snd) {
  if (snd.InitialData.SoundTip != kSoundTipTransport)
    AddCheck(engine, nullptr, "Источник непостоянного шума", snd.InitialData.isPulse)->Action =
        DialogAction(engine, "RefreshSndView");
  AddFloat(engine, nullptr, "Пространственный угол излучения Ω, рад.", snd.InitialData.Teta);
  AddFloat(engine, nullptr, "Коэф.отражения G (от 0 до 1)", snd.TerrainG);
}

void AddComplexTail(TProxyProperties& engine, TSoundObj& snd) {
  AddLevelBandGroup(engine, " УЗМ источника днём, дБ", snd.Lw.Day.Okt);
  AddLevelBandGroup(engine, " УЗМ источника ночью, дБ", snd.Lw.Night.Okt);
  // The check box is offered to point sources only. It carries the refresh action because the
  // section area and the duct network below depend on it.
  if (snd.GeomTip == kSoundPoint)
    AddCheck(engine, nullptr, "Это звуковой канал", snd.isSoundChannel)->Action = DialogAction(engine, "RefreshSndView");
  if (snd.isSoundChannel) {
    AddFloat(engine, nullptr, "Площадь сечения звукового канала, м2", snd.ComplexSurface);
    AddDuctNetworkRows(engine, snd);
  }
}

void AddKorrScaleRows(TProxyProperties& engine, TInitialSoundVals& data) {
  auto index = AddFloat(engine, nullptr, " Показатель спектра (К)", data.Kspec);
  // Editing the index runs GetKorrScale on the data. The scale rows are bound to KorrScale.Scale
  // itself, so they show whatever it holds afterwards.
  index->OnAfterChangeProc = [&data] { data.GetKorrScale(); };
  index->NeedInvalidate = true;
  auto scale = AddScaleGroup(engine, " Шкала коррекции, дБ", data.KorrScale.Scale);
  if (IProxyAction* katalog = DialogAction(engine, "ShowKorrScaleKatalog")) scale->NameActions.push_back(katalog);
}

void AddInputRows(TProxyProperties& engine, TSoundObj& snd) {
  TInitialSoundVals& data = snd.InitialData;
  // Shared by the variants measured at a distance, which call it first so that the distance stands
  // above the levels it belongs to.
  const auto distance = [&] { AddFloat(engine, nullptr, " Дистанция замера, м", data.Ro); };
  switch (data.InitialVariant) {
    case kVariantOktavLw:
      AddBandGroup(engine, nullptr, " Исходные УЗМ источника, дБ", data.SoundVals.Okt);
      break;
    case kVariantOktavLwA:
      AddBandGroup(engine, nullptr, " Исходные УЗМ источника, дБА", data.SoundVals.Okt);
      break;
    case kVariantOktavLp:
      distance();
      AddBandGroup(engine, nullptr, " Измеренные УЗД источника, дБ", data.SoundVals.Okt);
      break;
    case kVariantLaAtDistance:
      distance();
      AddFloat(engine, nullptr, " Измеренный уровень звука, дБА", data.SoundVals.La);
      // The maximum level is asked for only with intermittent noise, and the nearest point option
      // only for a line or an area, where the distance to the source differs from point to point.
      if (data.isPulse) {
        AddFloat(engine, nullptr, " Измеренный максимальный уровень звука, дБА", data.SoundVals.MaxLa);
        if (snd.GeomTip == kSoundLine || snd.GeomTip == kSoundArea)
          AddCheck(engine, nullptr, "Расчёт максимального от ближайшей точки", data.isMaxFromNearestPoint);
      }
      AddKorrScaleRows(engine, data);
      break;
    case kVariantVentilation:
      AddVentRows(engine, snd);
      break;
    case kVariantTransport:
      AddRoadRows(engine, snd);
      break;
    case kVariantOktavLpA:
      distance();
      AddBandGroup(engine, nullptr, " Измеренные УЗД источника, дБА", data.SoundVals.Okt);
      break;
    case kVariantLwAWithIndex:
      AddFloat(engine, nullptr, " Эквивалентный уровень звуковой мощности, дБА", data.SoundVals.La);
      AddKorrScaleRows(engine, data);
      break;
    // A variant not listed adds no input rows, and the rest of the sheet is still built.
    default:
      break;
  }
}

void AddMeasures(TProxyProperties& engine, TInitialSoundVals& data) {
  auto enclosure = AddGroup(engine, nullptr, " Шумозащитный кожух");
  AddCheck(engine, enclosure.get(), "Используется", data.Koguh.Exists);
  AddText(engine, enclosure.get(), "Название", data.Koguh.Name);
  AddBandGroup(engine, enclosure.get(), " Уровни снижения, дБ", data.Koguh.Vals);

  auto header = AddArrayHeader(engine, " Мероприятия по снижению шума", data.LossActions.size(), {"AddLossAction"});
  for (std::size_t i = 0; i < data.LossActions.size(); ++i) {
    // Must be a reference: the rows point into the element itself. After measures are added or
    // removed, the sheet has to be built again, since both the elements and the indexes in the
    // group Tags may have shifted.
    TLossAction& measure = data.LossActions[i];
    auto group = AddElementGroup(engine, header.get(), i, "DeleteLossAction");
    AddText(engine, group.get(), "Название", measure.Name);
    AddCheck(engine, group.get(), "Учитывать", measure.use);
    AddBandGroup(engine, group.get(), " Затухание шума, дБ", measure.Val);
  }
}

void AddOrdinaryTail(TProxyProperties& engine, TSoundObj& snd) {
  TInitialSoundVals& data = snd.InitialData;
  const int variant = data.InitialVariant;
  // A range test with one hole. By the numbers of the pick list, variants 0 to 7 get the enclosure
  // and the measures, except transport, which is 5.
  if (variant >= kVariantOktavLw && variant <= kVariantLwAWithIndex && variant != kVariantTransport)
    AddMeasures(engine, data);
  // The choice of formula appears only when three things hold: the source is a line, isLp is set
  // and the road type is not a single source.
  if (snd.GeomTip == kSoundLine && data.isLp && data.Road.RoadTip != kRoadTipSingleSource)
    AddIntList(engine, nullptr, "Формула приведения к удельной мощности", snd.LineLwEquation,
               {"La+10lg(Ro)+8-10lg(2arctg(l/2Ro))=0", "La+10lg(Ro)+3=1"});
}

}  // namespace

void TProxyProperties::AddSoundToProxy(TSoundObj* Obj) {
  // The named procedure calls this same method again, so a rebuild reads the source afresh and may
  // end with other rows. It keeps the raw Obj pointer, so the source must still exist then.
  BuildSheet(Obj, {"AddSoundToProxy", [this, Obj] { AddSoundToProxy(Obj); }}, SourceBinding(Obj), [this, Obj] {
    auto name = AddText(*this, nullptr, "Название ИШ", Obj->Name);
    name->Action = MainWindowAction("RefreshGuide");
    name->NameActions.push_back(MainWindowAction("ZoomToSelection"));
    if (Obj->BadGeometry) AddFixedText(*this, nullptr, "Ошибка местоположения:", Obj->BadGeometryReason);
    AddText(*this, nullptr, "Комментарий", Obj->Comment);
    // The vertex stays null for a line or an area, which skips the coordinates. For a composite
    // source they are shown but locked.
    if (TMyVertex* vertex = Obj->GeomTip == kSoundPoint ? Obj->PointGeometry() : nullptr) {
      auto coords = AddGroup(*this, nullptr, "Координаты источника");
      for (auto [axis, value] : {std::pair{"X", &vertex->pnt.x}, std::pair{"Y", &vertex->pnt.y},
                                 std::pair{"Z", &vertex->pnt.z}})
        AddFloat(*this, coords.get(), axis, *value)->ReadOnly = Obj->isComplexSound;
    }
    AddPowerGroup(*this, "УЗМ источника (день)", Obj->Lw.Day);
    AddPowerGroup(*this, "УЗМ источника (ночь)", Obj->Lw.Night);
    AddRoomPlace(*this, *Obj);
  });
}

void TProxyProperties::AddSoundPropsToProxy(TSoundObj* Obj) {
  // Set as the last step of the build lambda, which captures it by reference, so it stays false if
  // a helper throws. The flag after it is worked out before BuildSheet because it compares the
  // request with the sheet held until now.
  bool built = false;
  // The source shown again keeps the row the person stands on.
  const bool again = rebuilding_ || (Obj == CurObject && CurProc.Name == "AddSoundPropsToProxy" && !ProxyItems.empty());
  BuildSheet(Obj, {"AddSoundPropsToProxy", [this, Obj] { AddSoundPropsToProxy(Obj); }}, SourceBinding(Obj),
             [this, Obj, &built] {
               AddText(*this, nullptr, "Название источника шума", Obj->Name);
               AddText(*this, nullptr, "Описание источника шума", Obj->Description);
               AddText(*this, nullptr, "Комментарий", Obj->Comment);
               if (Obj->isComplexSound) {
                 AddComplexHead(*this, *Obj);
                 AddCommonRows(*this, *Obj);
                 AddComplexTail(*this, *Obj);
               } else {
                 AddRoomPlace(*this, *Obj);
                 AddKindRows(*this, *Obj);
                 AddCommonRows(*this, *Obj);
                 AddInputRows(*this, *Obj);
                 AddOrdinaryTail(*this, *Obj);
               }
               built = true;
             });
  // The first value row becomes the current cell of a source shown; a build that failed leaves the
  // cell alone, and so does a rebuild.
  if (built && !again && Editor != nullptr && Editor->RowCount() > 1) Editor->SetRow(1);
}

// The transport flow's rows of the noise source dialog's general sheet: the road, the choice
// between traffic and measured levels, the method and the rows of each kind of transport.

#include <string>
#include <vector>

#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundObj.h"
#include "noise/model/TransportRecords.h"
#include "views/inspector/SoundSheetRows.h"

namespace soundsheets {

namespace {

// Shared by the motorway and tram method lists. The number after "=" is the value kept in
// road.MethodTip, so it has to agree with kRoadMethodHandbook.
constexpr const char* kHandbookMethod = "Справочник 2004=0";
// The array index becomes the value of road.TrolleyTip, so reordering entries would change what an
// already chosen number means. The second entry covers two models under the single value 1.
constexpr const char* kTrolleybusModels[] = {"ЗиУ-683", "ЗиУ-682ГОО, ЗиУ-682ГО12"};

// One entry per element, its name and its position from 0.
template <class Item>
std::vector<std::string> PositionPicks(const std::vector<Item>& list) {
  std::vector<std::string> picks;
  // The number is the place in the reference list, not an identifier held by the element: the
  // third item is offered as its name plus "=2". Inserting an item earlier in a list therefore
  // shifts the meaning of values already chosen.
  for (std::size_t i = 0; i < list.size(); ++i) picks.push_back(list[i].Name + "=" + std::to_string(i));
  return picks;
}

std::vector<std::string> TrolleybusPicks() {
  std::vector<std::string> picks;
  for (std::size_t i = 0; i < std::size(kTrolleybusModels); ++i)
    picks.push_back(std::string(kTrolleybusModels[i]) + "=" + std::to_string(i));
  return picks;
}

// Unlike the position-based lists, the number offered here is the record's own Tip. The loop index
// serves just to fetch the records from 0 to kShipTipCount - 1.
std::vector<std::string> VesselPicks() {
  std::vector<std::string> picks;
  for (int tip = 0; tip < kShipTipCount; ++tip) {
    const TShipTipData& kind = ShipTipData(tip);
    picks.push_back(kind.Name + "=" + std::to_string(kind.Tip));
  }
  return picks;
}

// Holds references, so AddTrainClass passes the road's own fields on to AddFloat rather than
// copies. The struct itself is a temporary that lives for one call; the road is what has to
// outlive the rows.
struct TTrainClass {
  const char* Caption;
  double& N;
  double& NNight;
  double& V;
  double& Len;
};

// Returns the group so that the caller can hang further rows under it, as the high-speed class
// does with its low-noise check.
TRow AddTrainClass(TProxyProperties& engine, const TTrainClass& train) {
  auto group = AddGroup(engine, nullptr, train.Caption);
  AddFloat(engine, group.get(), "Интенсивность движения днём, ед/ч", train.N);
  AddFloat(engine, group.get(), "Интенсивность движения ночью, ед/ч", train.NNight);
  AddFloat(engine, group.get(), "Скорость км/ч", train.V);
  AddFloat(engine, group.get(), "Средняя фактическая длина, м", train.Len);
  return group;
}

// The methods share fields: Va and TrackPercent appear under all three, and Na and NaNight serve
// both the handbook and the feasibility-stage form of SP 276. A figure entered under one method
// thus turns up under another that shows the same field. An unknown method adds no rows.
void AddMotorRoadTraffic(TProxyProperties& engine, TNRoad& road) {
  switch (road.MethodTip) {
    case kRoadMethodHandbook:
      AddFloat(engine, nullptr, "Интенсивность движения днём, авт/ч", road.Na);
      AddFloat(engine, nullptr, "Интенсивность движения ночью, авт/ч", road.NaNight);
      AddFloat(engine, nullptr, "Скорость потока, км/ч", road.Va);
      AddFloat(engine, nullptr, "% грузового транспорта", road.TrackPercent);
      // The number is a position in RoadSurfaceTips here, while the ODM and SP 276 branches offer
      // positions in ODMSurfaceTips for the same field.
      AddIntList(engine, nullptr, "Вид дорожного покрытия", road.SurfaceTip, PositionPicks(RoadSurfaceTips));
      AddFloat(engine, nullptr, "Максимальный уровень звука днём на 7.5 м, дБА", road.Lmax);
      AddFloat(engine, nullptr, "Максимальный уровень звука ночью на 7.5 м, дБА", road.LmaxNight);
      break;
    case kRoadMethodODM:
      AddFloat(engine, nullptr, "Суточная интенсивность движения, авт/сутки", road.NaSut);
      AddFloat(engine, nullptr, "Скорость потока при расчёте интенсивности, км/ч", road.VaForN);
      AddFloat(engine, nullptr, "Фактическая скорость потока, км/ч", road.Va);
      AddFloat(engine, nullptr, "% грузового транспорта и автобусов", road.TrackPercent);
      AddIntList(engine, nullptr, "Вид дорожного покрытия", road.SurfaceTip, PositionPicks(ODMSurfaceTips));
      break;
    case kRoadMethodSP276:
      // This check decides which intensity rows exist, so it needs the refresh action to rebuild
      // the sheet: switched on, it gives separate day and night hourly forecasts; switched off,
      // one daily total.
      AddCheck(engine, nullptr, "Использовать формулу для стадии ТЭО", road.useTEOFormula)->Action =
          DialogAction(engine, "RefreshSndView");
      if (road.useTEOFormula) {
        AddFloat(engine, nullptr, "Прогнозируемая интенсивность движения днём, авт/час", road.Na);
        AddFloat(engine, nullptr, "Прогнозируемая интенсивность движения ночью, авт/час", road.NaNight);
      } else {
        AddFloat(engine, nullptr, "Суточная интенсивность движения, авт/сутки", road.NaSut);
      }
      AddFloat(engine, nullptr, "Поправка на пересечения, дБА", road.DeltaCrossroads);
      AddFloat(engine, nullptr, "Фактическая скорость потока, км/ч", road.Va);
      AddFloat(engine, nullptr, "% грузового транспорта и автобусов", road.TrackPercent);
      AddIntList(engine, nullptr, "Вид дорожного покрытия", road.SurfaceTip, PositionPicks(ODMSurfaceTips));
      break;
    default:
      break;
  }
}

// The use54933 flag picks one of two row sets. With it on there are three track lists and four
// train classes; with it off, one track list and three classes. Freight, passenger and PrigRail
// figures are the same fields in both sets, so they survive a switch, while the track type has a
// separate field for each set because its number refers to a different list.
void AddRailwayTraffic(TProxyProperties& engine, TNRoad& road) {
  if (road.use54933) {
    AddIntList(engine, nullptr, "Тип ж/д пути", road.GostRailSurfaceTip, PositionPicks(GostRailTrackTips));
    AddIntList(engine, nullptr, "Мосты на пути", road.GostBridgeTip, PositionPicks(GostBridgeTips));
    AddIntList(engine, nullptr, "Кривизна пути", road.GostRailCurveTip, PositionPicks(GostRailCurveTips));
    AddTrainClass(engine, {" Пассажирские поезда", road.PassRailN, road.PassRailNNight, road.PassRailV, road.PassRailLen});
    AddTrainClass(engine, {" Грузовые поезда", road.GruzRailN, road.GruzRailNNight, road.GruzRailV, road.GruzRailLen});
    AddTrainClass(engine, {" Моторвагонные поезда (электропоезд, дизель-поезд)", road.PrigRailN, road.PrigRailNNight,
                           road.PrigRailV, road.PrigRailLen});
    // The group is kept because the low-noise flag belongs to this class alone and has to sit
    // inside it.
    auto fast = AddTrainClass(engine, {" Скоростные/высокоскоростные поезда", road.SpeedRailN, road.SpeedRailNNight,
                                       road.SpeedRailV, road.SpeedRailLen});
    AddCheck(engine, fast.get(), "Малошумные поезда", road.LowSoundSpeedRail);
    return;
  }
  AddIntList(engine, nullptr, "Тип ж/д пути", road.RailSurfaceTip, PositionPicks(RailTrackTips));
  AddTrainClass(engine, {" Грузовые поезда", road.GruzRailN, road.GruzRailNNight, road.GruzRailV, road.GruzRailLen});
  AddTrainClass(engine, {" Пассажирские поезда", road.PassRailN, road.PassRailNNight, road.PassRailV, road.PassRailLen});
  AddTrainClass(engine, {" Пригородные поезда", road.PrigRailN, road.PrigRailNNight, road.PrigRailV, road.PrigRailLen});
}

// Picks the rows by road kind. Na and NaNight are reused for motor vehicles, trams, trolleybuses,
// vessels and metro trains, with the caption giving the unit, so a count stays in place when the
// kind changes unless something else resets it. A single source has no case here; its counts are
// shown by AddMeasuredLevels.
void AddTraffic(TProxyProperties& engine, TNRoad& road) {
  switch (road.RoadTip) {
    case kRoadTipMotorway:
      AddMotorRoadTraffic(engine, road);
      break;
    case kRoadTipTram:
      AddFloat(engine, nullptr, "Интенсивность движения днём, трамваев/ч", road.Na);
      AddFloat(engine, nullptr, "Интенсивность движения ночью, трамваев/ч", road.NaNight);
      AddIntList(engine, nullptr, "Основание пути", road.TramSurfaceTip, PositionPicks(TramBaseTips));
      break;
    case kRoadTipRailway:
      AddRailwayTraffic(engine, road);
      break;
    case kRoadTipTrolleybus:
      AddFloat(engine, nullptr, "Интенсивность движения днём, троллейбусов/ч", road.Na);
      AddFloat(engine, nullptr, "Интенсивность движения ночью, троллейбусов/ч", road.NaNight);
      AddFloat(engine, nullptr, "Скорость, км/ч", road.Va);
      AddIntList(engine, nullptr, "Модель троллейбуса", road.TrolleyTip, TrolleybusPicks());
      break;
    case kRoadTipVessels:
      AddFloat(engine, nullptr, "Интенсивность движения днём, судов/ч", road.Na);
      AddFloat(engine, nullptr, "Интенсивность движения ночью, судов/ч", road.NaNight);
      AddIntList(engine, nullptr, "Тип судна", road.ShipTip, VesselPicks());
      break;
    case kRoadTipOpenMetro:
      AddFloat(engine, nullptr, "Интенсивность движения днём, пар/ч", road.Na);
      AddFloat(engine, nullptr, "Интенсивность движения ночью, пар/ч", road.NaNight);
      AddFloat(engine, nullptr, "Скорость движения, км/ч", road.Va);
      AddFloat(engine, nullptr, "Длина состава, м", road.MetroRailLen);
      break;
    default:
      break;
  }
}

void AddMeasuredLevels(TProxyProperties& engine, TInitialSoundVals& data) {
  TNRoad& road = data.Road;
  // A single source has no equivalent-level rows; it gets its maximum levels plus speed and day
  // and night counts. Other kinds get equivalent and maximum levels for day and night. The
  // measuring distance and the correction scale follow in both cases.
  const bool single = road.RoadTip == kRoadTipSingleSource;
  if (!single) AddFloat(engine, nullptr, "Эквивалентный уровень звука днём, дБА", road.La);
  AddFloat(engine, nullptr, "Максимальный уровень звука днём, дБА", road.Lmax);
  if (!single) AddFloat(engine, nullptr, "Эквивалентный уровень звука ночью, дБА", road.LaNight);
  AddFloat(engine, nullptr, "Максимальный уровень звука ночью, дБА", road.LmaxNight);
  if (single) {
    AddFloat(engine, nullptr, "Скорость, км/ч", road.Va);
    AddFloat(engine, nullptr, "Интенсивность днём, ед./ч", road.Na);
    AddFloat(engine, nullptr, "Интенсивность ночью, ед./ч", road.NaNight);
  }
  AddFloat(engine, nullptr, "Дистанция замера, м", data.Ro);
  auto scale = AddScaleGroup(engine, " Шкала коррекции, дБ", data.KorrScale.Scale);
  // DialogAction can return null, so the catalogue icon is added just when the dialog offers that
  // action.
  if (IProxyAction* katalog = DialogAction(engine, "ShowKorrScaleKatalog")) scale->NameActions.push_back(katalog);
}

}  // namespace

void AddRoadRows(TProxyProperties& engine, TSoundObj& snd) {
  TInitialSoundVals& data = snd.InitialData;
  TNRoad& road = data.Road;
  // Attached to the rows whose value decides which other rows exist; without it the sheet would
  // keep showing rows for the earlier choice.
  IProxyAction* refresh = DialogAction(engine, "RefreshSndView");
  AddText(engine, nullptr, "Название дороги", road.RoadName);
  // The numbers must match the kRoadTip constants, since the branches below and in AddTraffic
  // compare RoadTip with them.
  auto kind = AddIntList(engine, nullptr, "Вид дороги", road.RoadTip,
                         {"автомагистраль=0", "трамвайные пути=1", "железная дорога=2", "единичный источник=3",
                          "поток троллейбусов=4", "поток судов=5", "наземная линия метрополитена=6"});
  // The callback holds a reference into the source, which must therefore outlive the row.
  kind->OnAfterChangeProc = [&data] { data.SetRoadTipProps(); };
  kind->Action = refresh;
  AddFloat(engine, nullptr, "Ширина дороги, м", road.RoadWidth)->OnAfterChangeProc = [&snd] { snd.OnChangeRoadWidth(); };
  AddFloat(engine, nullptr, "Ширина разделительной полосы, м", road.RazdWidth);
  engine.AddRow(nullptr, ppkInteger, pptInteger, "Количество полос")->BindByte(road.RowsCount);
  AddFloat(engine, nullptr, "Высота ИШ над поверхностью дороги, м", road.SoundHeight);

  const bool single = road.RoadTip == kRoadTipSingleSource;
  if (!single) {
    AddCheck(engine, nullptr, "Расчёт УЗ по интенсивности движения", road.CalcLa)->Action = refresh;
    // The method rows depend on both the kind and CalcLa. For a motorway with CalcLa on and
    // MethodTip 2, the method list is shown and AddTraffic then leads to the SP 276 rows; a
    // railway gets the GOST check instead, which selects the set in AddRailwayTraffic.
    if (road.CalcLa && road.RoadTip == kRoadTipRailway)
      AddCheck(engine, nullptr, "Расчёт по ГОСТ 33325-2015", road.use54933)->Action = refresh;
    if (road.CalcLa && road.RoadTip == kRoadTipMotorway)
      AddIntList(engine, nullptr, "Методика расчёта", road.MethodTip,
                 {kHandbookMethod, "ОДМ 2011=1", "СП 276.1325800.2016=2"})
          ->Action = refresh;
    // The tram list skips 1 because the numbers are method codes, not positions: the second entry
    // must stay 2 to mean the same method as in the motorway list.
    if (road.CalcLa && road.RoadTip == kRoadTipTram)
      AddIntList(engine, nullptr, "Методика расчёта", road.MethodTip, {kHandbookMethod, "СП 276.1325800.2016=2"})
          ->Action = refresh;
  }
  if (road.CalcLa) {
    if (!single) AddTraffic(engine, road);
  } else {
    AddMeasuredLevels(engine, data);
  }
}

}  // namespace soundsheets

// Preparing a noise source for a calculation: its sound power from the emission models, its
// zero radius and its height, and, while the detailed protocol is written, its header block on
// the protocol sheet.

#include <optional>
#include <string>

#include "core/InstalledRecord.h"
#include "core/NumberText.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundPowerHook.h"
#include "platform/Workbook.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"

TDayNightVals SoundPowerUnavailable(TInitialSoundVals& /*data*/, bool /*doInitComplexSounds*/) {
  throw ESoundPowerUnavailable("Модели излучения источников шума недоступны в этой программе.");
}

namespace {

// The installed hook; the one that refuses until the emission models are installed.
struct TInstalledSoundPower {
  TSoundPowerHook hook = SoundPowerUnavailable;
};

}  // namespace

const TSoundPowerHook& InstalledSoundPower() {
  return InstalledRecord<TInstalledSoundPower>().hook;
}

void SetInstalledSoundPower(const TSoundPowerHook& hook) {
  InstalledRecord<TInstalledSoundPower>().hook = hook ? hook : TSoundPowerHook(SoundPowerUnavailable);
}

namespace {

// Header rows of the protocol are this high.
constexpr double kHeaderTitleHeight = 40;
constexpr double kHeaderRowHeight = 16;
// A road source of this kind is given by its sound pressure at a distance.
constexpr int kRoadGivenByPressure = 3;
// The day and night hours of a source that works day and night (0), by day only (1) or by night
// only (2).
constexpr int kWorksDayAndNight = 0;
constexpr int kWorksByDay = 1;
constexpr int kWorksByNight = 2;


// "<room>(этаж: <storey>; Здание: <body>)"; none when a link is missing.
std::optional<std::string> RoomPlace(const TRoom* room, const TFloor* floor, const TBody* body) {
  if (room == nullptr || floor == nullptr || body == nullptr) return std::nullopt;
  return room->Name + "(этаж: " + floor->Name + "; Здание: " + body->Name + ")";
}

// The description of a composite source; empty when a link of its rooms is missing.
std::string ComplexDescription(const TSoundObj& snd) {
  const std::optional<std::string> own = RoomPlace(snd.ParentRoom, snd.ParentFloor, snd.ParentBody);
  if (!own) return {};
  if (snd.ComplexRoom == snd.ParentRoom) {
    return "Источник образован шумом, поступающим в помещение " + *own + " с прилегающей территории";
  }
  if (snd.ComplexRoom != nullptr) {
    const TFloor* floor = snd.ComplexRoom->ParentFloor;
    const std::optional<std::string> other =
        RoomPlace(snd.ComplexRoom, floor, floor != nullptr ? floor->ParentBody : nullptr);
    if (!other) return {};
    return "Источник образован шумом, проникающим из помещения " + *own + " в помещение " + *other;
  }
  return "Источник образован шумом, выходящим из помещения " + *own + " на прилегающую территорию";
}

// The captions of the day and night power rows by geometry kind.
std::string PowerLabel(const TSoundObj& snd, bool day) {
  const std::string period = day ? " днём" : " ночью";
  switch (snd.GeomTip) {
    case kSoundLine:
      if (snd.InitialData.SoundTip == kSoundTipTransport &&
          snd.InitialData.Road.RoadTip == kRoadGivenByPressure) {
        return "Уровни звукового давления источника на расстоянии " +
               FormatFloat("0.# м", snd.InitialData.Ro) + period + ", Lp(Ro), дБ";
      }
      return "Уровни удельной (на 1м) звуковой мощности источника" + period + ", Lw, дБ";
    case kSoundArea:
      return "Уровни удельной (на 1м2) звуковой мощности источника" + period + ", Lw, дБ";
    default:
      return "Уровни звуковой мощности источника" + period + ", Lw, дБ";
  }
}

// Position of the "2" of "м2" in the area captions.
constexpr int kAreaLabelSquarePosition = 23;

void PowerRow(TExcelReport& report, const TSoundObj& snd, bool day) {
  const std::string origin =
      snd.ComplexRoom == snd.ParentRoom ? "см. расчёт для " + snd.Name : "см. расчёт в помещении";
  TProtocolRow row = report.NextRow();
  row.Merge(1, 3).Text(1, PowerLabel(snd, day)).Text(kOriginColumn, origin).Small(kOriginColumn);
  row.LevelBands(day ? snd.Lw.Day.Okt : snd.Lw.Night.Okt);
  if (snd.GeomTip == kSoundArea) row.Superscript(1, kAreaLabelSquarePosition);
}

void HoursRow(TExcelReport& report, const std::string& caption, double hours) {
  report.NextRow()
      .Merge(1, 4)
      .Merge(5, kProtocolColumnCount)
      .Height(kHeaderRowHeight)
      .Text(1, caption)
      .Text(5, FormatFloat("0.##### час.", hours));
}

}  // namespace

std::string TSoundObj::PlaceNote() const {
  if (const TMyVertex* v = PointGeometry()) {
    return " [координаты на плане (x,y,z), м = (" + FormatFloat("0.0", v->pnt.x) + "," +
           FormatFloat("0.0", v->pnt.y) + "," + FormatFloat("0.0", v->pnt.z) + ")]";
  }
  if (const TPolyLineBody* line = LineGeometry()) {
    return " [протяжённость источника - " + FormatFloat("0.0 м", line->LineLength) + "]";
  }
  if (const TPolygonBody* area = AreaGeometry()) {
    return " [площадь источника - " + FormatFloat("0.0 м2", area->Surface) + "]";
  }
  return "";
}

bool TSoundObj::WriteProtocolHeader(TExcelReport& report) {
  const std::string note = PlaceNote();
  TProtocolRow title = report.NextRow();
  title.Height(kHeaderTitleHeight).Merge(1, kProtocolColumnCount).Bold().FontSize(11).Text(1, Name + note);
  if (!note.empty()) {
    title.Characters(1, platform::Utf8Length(Name) + 1, platform::Utf8Length(note))
        .SetFontSize(kSmallFontSize)
        .SetBold(false);
  }
  if (isComplexSound) {
    Description = ComplexDescription(*this);
  }
  if (!Description.empty()) report.NoteRow("Описание источника: " + Description, kHeaderTitleHeight);
  report.NextRow()
      .Merge(1, 4)
      .Merge(5, kProtocolColumnCount)
      .Height(kHeaderRowHeight)
      .Text(1, "Режим работы источника:")
      .Text(5, InitialData.isPulse ? "непостоянный" : "постоянный");
  if (isComplexSound) {
    PowerRow(report, *this, true);
    PowerRow(report, *this, false);
    return true;
  }
  const int time = InitialData.TimeTip;
  HoursRow(report, "Продолжительность работы в дневной период (7.00-23.00):",
           time == kWorksDayAndNight || time == kWorksByDay ? InitialData.DayHours : 0);
  HoursRow(report, "Продолжительность работы в ночной период (23.00-7.00): ",
           time == kWorksDayAndNight || time == kWorksByNight ? InitialData.NightHours : 0);
  return false;
}

void TSoundObj::PrepareForCalc() {
  if (ExcelProtocolWithDetail() && ParentWorld != nullptr && ParentWorld->ExcelReport != nullptr) {
    if (WriteProtocolHeader(*ParentWorld->ExcelReport)) return;
  }
  if (Commander == nullptr) return;
  Lw = Commander->SoundPower(InitialData, false);
  FindZeroRadius();
  if (const TMyVertex* v = PointGeometry()) {
    Get_HeightToGround(v->pnt);
  } else if (TPolyLineBody* line = LineGeometry()) {
    line->GetPerimeter();
    if (InitialData.SoundTip == kSoundTipTransport) HeightToGround = InitialData.Road.SoundHeight;
  } else if (const TPolygonBody* area = AreaGeometry()) {
    HeightToGround = area->Height;
  }
}

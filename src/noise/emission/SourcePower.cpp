// The dispatcher of every source's sound power (EmissionSoundPower): composite sources through the room
// acoustics, the other kinds through their emission models, then the corrections common to all
// kinds (an enclosure, noise-reduction measures, operating hours) with their protocol rows; and
// its installation as the commanders' power hook.

#include "noise/emission/SourcePower.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/NumberText.h"
#include "noise/emission/EmissionProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundPowerHook.h"
#include "noise/rooms/CompositeSourcePower.h"
#include "noise/rooms/RoomPreparation.h"

namespace {

// Hours of the day (7.00-23.00) and of the night (23.00-7.00) period.
constexpr double kDayPeriodHours = 16;
constexpr double kNightPeriodHours = 8;
constexpr int kWorksByDay = 1;
constexpr int kWorksByNight = 2;

constexpr int kHoursRowHeight = 30;

// ---- Protocol rows ----------------------------------------------------------------------------

void WriteEnclosureRow(TExcelReport& report, const TNKoguh& koguh) {
  report.NextRow()
      .Merge(1, 2)
      .Text(1, "Снижение УЗМ установленным кожухом, DLкж, дБ")
      .Symbol(1, 37)
      .Text(3, koguh.Name)
      .Text(kOriginColumn, "паспортные данные")
      .Bands(koguh.Vals, "##0.0");
}

void WriteMeasureRow(TExcelReport& report, const TLossAction& measure, int number) {
  const std::string origin =
      measure.Source.SourceObj != nullptr ? measure.Source.SourceObj->GetAlias() : "исходные данные";
  report.NextRow()
      .Merge(1, 2)
      .Text(1, "Снижение УЗМ за счёт мероприятия, DLм" + std::to_string(number) + ", дБ")
      .Symbol(1, 35)
      .Text(3, measure.Name)
      .Text(kOriginColumn, origin)
      .Bands(measure.Val, "##0.0");
}

// The texts of one period of the operating-time rows.
struct TPeriodTexts {
  const char* correctionCaption;
  int correctionSymbol;
  const char* formula;
  const char* notWorking;
  const char* periodWord;
  const char* sumFormula;
};

constexpr TPeriodTexts kDayTexts = {"Поправка на время работы источника днём DTд, дБ", 41, "10Lg(t/16)",
                                    "источник не работает в дневное время", "днём", "Lw + DTд"};
constexpr TPeriodTexts kNightTexts = {"Поправка на время работы источника ночью DTн, дБ", 42, "10Lg(t/8)",
                                      "источник не работает в ночное время", "ночью", "Lw + DTн"};

// T1 / T2: the correction 10·lg(t/T) of one period, or the note that the source does not work.
void WriteHoursCorrectionRow(TExcelReport& report, const TPeriodTexts& texts, double hours, double periodHours,
                             bool works) {
  TProtocolRow row = report.NextRow();
  row.Merge(1, 2)
      .Text(1, texts.correctionCaption)
      .Symbol(1, texts.correctionSymbol)
      .Text(3, "t = " + FormatFloat("0.##### ч", hours) + "\nвремя работы")
      .Symbol(3, 1)
      .Text(kOriginColumn, texts.formula)
      .Symbol(kOriginColumn, 6)
      .Small(3, kOriginColumn);
  row.SingleValue(works ? FormatFloat("0.0", 10 * std::log10(hours / periodHours)) : texts.notWorking);
}

// The caption of T3 / T4 by the source's geometry.
std::string CorrectedPowerCaption(const TInitialSoundVals& data, const TPeriodTexts& texts) {
  const std::string period = texts.periodWord;
  switch (data.Owner->GeomTip) {
    case kSoundLine:
      if (data.SoundTip == kSoundTipTransport && data.Road.RoadTip == kRoadTipSingleSource)
        return "Уровни звукового давления источника на расстоянии " + FormatFloat("0.# м", data.Ro) + " " +
               period + ", Lp(Ro), дБ";
      return "Эквивалентные уровни удельной (на 1м) звуковой мощности источника " + period + ", Lw, дБ";
    case kSoundArea:
      return "Эквивалентные уровни удельной (на 1м2) звуковой мощности источника " + period + ", Lw, дБ";
    default:
      return "Эквивалентные уровни звуковой мощности источника " + period + ", Lw, дБ";
  }
}

// T3 / T4: the period's power after the correction.
void WriteCorrectedPowerRow(TExcelReport& report, const TInitialSoundVals& data, const TPeriodTexts& texts,
                            const TSoundVals& power) {
  TProtocolRow row = report.NextRow();
  row.Merge(1, 3)
      .Text(1, CorrectedPowerCaption(data, texts))
      .Text(kOriginColumn, texts.sumFormula)
      .Symbol(kOriginColumn, 6)
      .Small(kOriginColumn)
      .LevelBands(power.Okt);
  // The 2 of "м2".
  if (data.Owner->GeomTip == kSoundArea) row.Superscript(1, 37);
}

// ---- Corrections ------------------------------------------------------------------------------

// After an enclosure or the measures: the maximum level becomes the A-level of the reduced
// maximum spectrum (or the equivalent level where that is higher).
void FoldMaximum(TDayNightVals& result, TDayNightVals& MaxSpectr) {
  result.KillMinuses();
  MaxSpectr.KillMinuses();
  MaxSpectr.CalcLa();
  result.CalcLa();
  result.Day.MaxLa = MaxSpectr.Day.La;
  result.Night.MaxLa = MaxSpectr.Night.La;
  result.LaToMax();
}

// The operating-time correction 10·lg(hours/periodHours) of one period of a non-constant source;
// a period without hours or without levels is cleared with its maximum spectrum. The correction
// goes only into the bands that hold a level, so that long hours never create a band.
void CorrectForHours(TSoundVals& power, TSoundVals& maxSpectr, double hours, double periodHours) {
  if (hours > 0 && !power.isempty) {
    power.PlusToOktNoZero(10 * std::log10(hours / periodHours));
    power.CalcLa();
    power.KillMinuses();
  } else {
    power.Clear();
    maxSpectr.Clear();
  }
}

// A transport flow computed from its traffic by SP 276.1325800.2016: never a railway or a
// single source.
bool TakesSP276Method(const TNRoad& road) {
  return road.CalcLa && road.MethodTip == kRoadMethodSP276 && road.RoadTip != kRoadTipRailway &&
         road.RoadTip != kRoadTipSingleSource;
}

TDayNightVals ComplexSoundPower(TSoundObj& owner, bool doInitComplexSounds) {
  TSoundCommander* commander = owner.Commander;
  if (commander == nullptr) throw std::logic_error("a composite source without its commander");
  if (doInitComplexSounds) {
    GlobalInitSoundRooms(*commander);
    PlusAirToSoundRoomsLw(*commander);
  }
  return GetComplexSoundLw(*commander, owner, true);
}

}  // namespace

TDayNightVals EmissionSoundPower(TInitialSoundVals& data, bool doInitComplexSounds) {
  if (data.Owner != nullptr && data.Owner->isComplexSound)
    return ComplexSoundPower(*data.Owner, doInitComplexSounds);

  if (data.Teta <= 0) data.Teta = kFullSpaceTeta;
  if (data.Fi <= 0) data.Fi = 1;
  data.GetVariant();
  data.GetSrcGabarit();
  data.MaxSpectr.Clear();

  TExcelReport* protocol = EmissionProtocol(data, true);
  TDayNightVals result;
  if (data.SoundTip == kSoundTipVentilation) {
    // The fan applies its enclosure to the casing noise itself.
    result = GetVentLw(data);
  } else if (data.SoundTip == kSoundTipTransport) {
    // Transport flows take no enclosure.
    if (TakesSP276Method(data.Road)) {
      result = GetSP276RoadLw(data);
    } else {
      data.Road.useODM = data.Road.MethodTip == kRoadMethodODM;
      result = GetRoadLw(data);
    }
  } else {
    result = GetSimpleLw(data);
    if (data.Koguh.Exists) {
      data.MaxSpectr.MinusToOktNoZero(data.Koguh.Vals);
      result.MinusToOktNoZero(data.Koguh.Vals);
      FoldMaximum(result, data.MaxSpectr);
      WriteProtocolRows(protocol, [&](TExcelReport& report) { WriteEnclosureRow(report, data.Koguh); });
    }
  }

  if (!data.LossActions.empty()) {
    for (std::size_t i = 0; i < data.LossActions.size(); ++i) {
      const TLossAction& measure = data.LossActions[i];
      if (!measure.use) continue;
      data.MaxSpectr.MinusToOktNoZero(measure.Val);
      result.MinusToOktNoZero(measure.Val);
      WriteProtocolRows(protocol, [&](TExcelReport& report) {
        WriteMeasureRow(report, measure, static_cast<int>(i) + 1);
      });
    }
    FoldMaximum(result, data.MaxSpectr);
  }

  result.CalcLa();
  result.LaToMax();

  if (data.isPulse) {
    CorrectForHours(result.Day, data.MaxSpectr.Day, data.DayHours, kDayPeriodHours);
    CorrectForHours(result.Night, data.MaxSpectr.Night, data.NightHours, kNightPeriodHours);
    WriteProtocolRows(protocol, [&](TExcelReport& report) {
      WriteHoursCorrectionRow(report, kDayTexts, data.DayHours, kDayPeriodHours,
                              data.DayHours > 0 && data.TimeTip != kWorksByNight);
      WriteHoursCorrectionRow(report, kNightTexts, data.NightHours, kNightPeriodHours,
                              data.NightHours > 0 && data.TimeTip != kWorksByDay);
      WriteCorrectedPowerRow(report, data, kDayTexts, result.Day);
      WriteCorrectedPowerRow(report, data, kNightTexts, result.Night);
    });
  }
  return result;
}

void InstallEmissionModels() {
  SetInstalledSoundPower(EmissionSoundPower);
}

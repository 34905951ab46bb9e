#pragma once
// The rows that end every protocol of levels at a point (bodies in NoiseReports.cpp, with the
// bibliography sheet of a point's report, TMicrofObj::LiteratureToExcel): the permissible levels
// of the point's kind, the note of their correction, and the exceedance over them. The reports
// that write them live with the calculations (noise/calculation/MicrofReports.h,
// SourceReports.h) and the protected room (NoiseLibProtectedRoom.cpp).

#include <string>

#include "noise/model/SoundValues.h"

class TExcelReport;
struct TNMicrofTips;

// The periods a point with that TimeTip evaluates: 0 day and night, 1 day only, 2 night only.
inline bool EvaluatesDay(int TimeTip) { return TimeTip == 0 || TimeTip == 1; }
inline bool EvaluatesNight(int TimeTip) { return TimeTip == 0 || TimeTip == 2; }

// The notes of the corrected permissible levels.
inline constexpr const char* kMinus5Note = "  c учётом поправки -5 дБ на работу технологического оборудования";
inline constexpr const char* kPlus10Note =
    "  c учётом поправки +10 дБ на эквивалентный и максимальный уровни звука для автомобильного и ж/д "
    "транспорта в 2м от фасадов шумозащитных домов";

// "Допускаемые УЗД днём/ночью, Lдоп, дБ" of the periods the point evaluates: the kind's name in
// columns 2 and 3 and its cited norm in 4 (both small), its levels in 5 to 15.
void WritePermissibleRows(TExcelReport& report, const TNMicrofTips& kind, int TimeTip);
// The note of the correction the permissible levels carry: -5 dB wins over +10 dB; none without.
void WriteCorrectionNote(TExcelReport& report, bool UseMinus5, bool UsePlus10);
// "Превышение днём/ночью, дБ" of the periods the point evaluates: levels less the permissible
// levels band by band, La and MaxLa, negative differences as they are. The caption is merged
// over columns 1 to captionLastCol; origin (a formula such as "Lрт - Lдоп") goes into column 4
// unless it is empty.
void WriteExceedanceRows(TExcelReport& report, const TDayNightVals& levels, const TNMicrofTips& kind,
                         int TimeTip, const std::string& origin, int captionLastCol = 3);

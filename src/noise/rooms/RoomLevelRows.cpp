/*
 * Writes the protocol rows that describe one source, or one piece of it, at a calculation point.
 * WriteRoomSourceHead puts the title first and then branches: composite sources, point sources,
 * and line or area pieces have different power rows, given for the periods RoomPeriodsOf derives
 * from the point. The radiation and near-field rows are separate calls, placed by the level
 * method. The source is only read: figures come from it and from terms worked out beforehand, and
 * the size terms shown are added on copies.
 */
#include "noise/rooms/RoomLevelRows.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/InsulationRows.h"
#include "platform/Workbook.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// The incidence correction dд a SNiP 23-03-2003 block shows for a composite source: 0 for
// outdoor sound entering the room, 6 dB for sound from a neighbouring room.
constexpr double kFromRoomIncidence = 6;

// The position of the object in its owner's list, from 1; 0 when it is not there.
template <typename T>
int NumberIn(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  // Objects are matched by address, not by content, so two equal openings still get different
  // numbers. The number follows the list order and shifts when an earlier item is removed.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == item) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool FromOutdoors(const TSoundObj& snd) {
  // A composite source whose ComplexRoom is its own room has no neighbouring room behind it, and
  // is treated as fed by outdoor sound.
  return snd.ComplexRoom == snd.ParentRoom;
}

void WriteTitleRow(TExcelReport& report, const TSoundObj& snd, const TXYZ& src, const std::string& name) {
  const std::string head = "Источник шума: " + name;
  const std::string coordinates = ", координаты источника (x,y,z), м =[" + FormatFloat("0.00", src.x) + "," +
                                  FormatFloat("0.00", src.y) + "," + FormatFloat("0.00", src.z) + "]";
  TProtocolRow row = report.NextRow();
  // The whole merged cell is made bold here, and the last statement takes the bold off the
  // coordinates again, so the text has to be set before that.
  row.Merge(1, kProtocolColumnCount).Text(1, head + coordinates).Bold();
  if (snd.GeomTip == kSoundPoint) {
    row.Height(50).FontSize(11);
  } else {
    row.FontSize(10);
  }
  // Positions count characters from 1, not bytes: a Cyrillic letter takes two bytes in UTF-8, so
  // size() would point too far. For a source named "A" the head has 16 characters and plain text
  // starts at 17.
  row.Characters(1, platform::Utf8Length(head) + 1, platform::Utf8Length(coordinates)).SetBold(false);
}

void WriteCompositeOriginRows(TExcelReport& report, const TSoundObj& snd, const TRoomPeriods& periods) {
  report.NextRow()
      .Merge(1, kProtocolColumnCount)
      .Text(1, (FromOutdoors(snd) ? "Источник образован шумом с прилегающей территории, проходящим через преграду: "
                                  : "Источник образован шумом из соседнего помещения, проходящим через преграду: ") +
                   ConstructionLabel(snd));
  if (periods.day)
    report.ValueRow("Уровни звукового давления в 2 м от ограждающей поверхности днём", "см. расчёт")
        .Height(40)
        .Levels(snd.ComplexLp.Day, "#0.0");
  if (periods.night)
    report.ValueRow("Уровни звукового давления в 2 м от ограждающей поверхности ночью", "см. расчёт")
        .Height(40)
        .Levels(snd.ComplexLp.Night, "#0.0");
  // The insulation belongs to the construction and not to a period, so its rows are written once,
  // after the levels of both periods.
  WriteIsolationRows(report, snd);
}

void WriteIncidenceRow(TExcelReport& report, const TSoundObj& snd) {
  const bool fromOutdoors = FromOutdoors(snd);
  TOktavArray incidence{};
  // The same correction stands in every band. The row only shows it: nothing here adds it to the
  // power rows that follow.
  incidence.fill(fromOutdoors ? 0 : kFromRoomIncidence);
  report
      .ValueRow(fromOutdoors ? "Поправка dд при падении шума на ограждающую поверхность с территории, дБ"
                             : "Поправка dд при падении шума на ограждающую поверхность из помещения, дБ",
                "[5]")
      .Symbol(1, 10)
      .Subscript(1, 11, 1)
      .Bands(incidence, "#0.0");
}

void WriteCompositePowerRows(TExcelReport& report, const TSoundObj& snd, const TRoomSourceTerms& terms, bool night) {
  const bool area = snd.GeomTip == kSoundArea;
  const TSoundVals& Lw = night ? snd.Lw.Night : snd.Lw.Day;
  std::string caption;
  if (area) {
    caption = night ? "Уровни удельной звуковой мощности комплексного источника ночью, дБ/м2"
                    : "Уровни удельной звуковой мощности комплексного источника днём, дБ/м2";
  } else {
    caption = night ? "Уровни звуковой мощности комплексного источника ночью"
                    : "Уровни звуковой мощности комплексного источника днём";
  }
  // For an area source this row is power per square metre, an intermediate figure, so it is not
  // bold; the bold row is the reduced one below. Other composite sources have this row alone, in
  // bold.
  report.ValueRow(caption, "ф-ла (16.28) [5]").Height(40).Bold(!area).LevelBands(Lw.Okt, "#0.0");
  if (!area) return;
  // A copy, because Lw refers to the source's own data, which the level calculation also reads.
  TSoundVals reduced = Lw;
  // A piece of 20 m² adds 10·lg 20 = 13.0 dB to the bands that are not zero. Without a positive
  // area the logarithm has no finite value, so the levels are then shown unchanged.
  if (terms.piece.Area > 0) reduced.PlusToOktNoZero(10 * std::log10(terms.piece.Area));
  report
      .ParamRow(night ? "Приведённые уровни звуковой мощности источника ночью, Lw, дБ"
                      : "Приведённые уровни звуковой мощности источника днём, Lw, дБ",
                "Sх = " + FormatFloat("0.0 м2", terms.piece.Area), "Lw(удельн.) + 10Lg(Sx)")
      .Bold()
      .LevelBands(reduced.Okt);
}

void WriteCompositeRows(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic,
                        const TRoomSourceTerms& terms, bool withIncidence) {
  const TRoomPeriods periods = RoomPeriodsOf(Mic);
  WriteCompositeOriginRows(report, snd, periods);
  // The correction has its place between the insulation and the power; SP 254 blocks go straight
  // on to the power.
  if (withIncidence) WriteIncidenceRow(report, snd);
  if (periods.day) WriteCompositePowerRows(report, snd, terms, false);
  if (periods.night) WriteCompositePowerRows(report, snd, terms, true);
}

void WritePointPowerRows(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic) {
  // A point source has no length or area to add, so its power is shown as it stands and no piece
  // terms are needed.
  const TRoomPeriods periods = RoomPeriodsOf(Mic);
  if (periods.day)
    report.ValueRow("Уровни звуковой мощности источника днём, Lw, дБ", "исходные данные")
        .Small(kOriginColumn)
        .Bold()
        .LevelBands(snd.Lw.Day.Okt);
  if (periods.night)
    report.ValueRow("Уровни звуковой мощности источника ночью, Lw, дБ", "исходные данные")
        .Small(kOriginColumn)
        .Bold()
        .LevelBands(snd.Lw.Night.Okt);
}

// The piece's power as its rows show it: the power with the piece's size term on its non-zero
// bands; the maximum sound's spectrum likewise unless it is taken as entered.
struct TPieceRowsPower {
  TSoundVals power;
  TSoundVals maximum;
};
TPieceRowsPower PiecePowerForRows(const TSoundObj& snd, const TRoomPiecePower& piece, bool night, bool maxAsEntered) {
  // Both spectra are copied out of the source, so the size term added below stays within the rows.
  TPieceRowsPower p{night ? snd.Lw.Night : snd.Lw.Day,
                    night ? snd.InitialData.MaxSpectr.Night : snd.InitialData.MaxSpectr.Day};
  p.power.PlusToOktNoZero(piece.SizeTerm);
  // With a size term of 10 dB a band of 70 dB is shown as 80 dB; a maximum taken as entered would
  // stay at its own level.
  if (!maxAsEntered) p.maximum.PlusToOktNoZero(piece.SizeTerm);
  return p;
}

// The maximum sound's power as the source's data give it.
void WriteEnteredMaximumRow(TExcelReport& report, const TSoundVals& maximum, bool night) {
  report
      .ValueRow(night ? "Уровни звуковой мощности максимального звука источника ночью, Lwx, дБ"
                      : "Уровни звуковой мощности максимального звука источника днём, Lwx, дБ",
                "[исходные данные]")
      .Small(3, kOriginColumn)
      .LevelBands(maximum.Okt);
}

void WriteLinePieceRows(TExcelReport& report, const TSoundObj& snd, const TRoomPiecePower& piece, bool night) {
  const TInitialSoundVals& data = snd.InitialData;
  // The maximum is left without the length term in two cases: when it is taken from the nearest
  // point, and for transport. This flag must drive both the sum and the choice of row below, or
  // the caption would not match the figures.
  const bool maxAsEntered = data.isMaxFromNearestPoint || data.SoundTip == kSoundTipTransport;
  const TPieceRowsPower p = PiecePowerForRows(snd, piece, night, maxAsEntered);
  const std::string segment = "Lseg = " + FormatFloat("0.0 м", piece.Length);
  // A driveway shows its length and speed instead of a plain segment length. By the caption's
  // formula, ls = 50 m at V = 10 km/h gives 10·lg(50/10000) = -23.0 dB against Lwmax.
  if (piece.Driveway) {
    report
        .ParamRow(night ? "Уровни звуковой мощности источника ночью, Lw, дБ"
                        : "Уровни звуковой мощности источника днём, Lw, дБ",
                  "ls = " + FormatFloat("0.0 м", piece.Length) + "\n" + "V = " + FormatFloat("0.0 км/ч", piece.Speed),
                  "Lw = Lwmax + 10lg(ls/1000V)")
        .Height(40)
        .LevelBands(p.power.Okt);
  } else {
    report
        .ParamRow(night ? "Приведённые уровни звуковой мощности источника ночью, Lw, дБ"
                        : "Приведённые уровни звуковой мощности источника днём, Lw, дБ",
                  segment, "Lw(удельн.) + 10Lg(Lseg)")
        .LevelBands(p.power.Okt);
  }
  // The traffic correction is one number for all bands, hence the merged band cells. It has a row
  // of its own because the power row above adds only the piece's size term. At 10 vehicles per
  // hour the caption's formula gives 10 dB.
  if (piece.Driveway && !night) {
    report
        .ParamRow("Поправка на интенсивность движения днём, dLN, дБ", "Nд = " + FormatFloat("0.# ед/ч", data.Road.Na),
                  "10Lg(Nд)")
        .Merge(kFirstBandColumn, kLastBandColumn)
        .Value(kFirstBandColumn, piece.DayIntensity);
  }
  // Unlike the day row, this one appears only when the night correction is above zero.
  if (piece.Driveway && night && piece.NightIntensity > 0) {
    report
        .ParamRow("Поправка на интенсивность движения ночью, dLN, дБ",
                  "Nн = " + FormatFloat("0.# ед/ч", data.Road.NaNight), "10Lg(Nн)")
        .Merge(kFirstBandColumn, kLastBandColumn)
        .Value(kFirstBandColumn, piece.NightIntensity);
  }
  // Only pulse sources have a maximum sound to show; for the others the block's power rows end
  // here.
  if (!data.isPulse) return;
  if (maxAsEntered) {
    WriteEnteredMaximumRow(report, p.maximum, night);
  } else {
    report
        .ParamRow(night ? "Приведённые уровни звуковой мощности максимального звука источника ночью, Lwx, дБ"
                        : "Приведённые уровни звуковой мощности максимального звука источника днём, Lwx, дБ",
                  segment, "Lwx(удельн.) + 10Lg(Lseg)")
        .LevelBands(p.maximum.Okt);
  }
}

void WriteAreaPieceRows(TExcelReport& report, const TSoundObj& snd, const TRoomPiecePower& piece, bool night) {
  const TInitialSoundVals& data = snd.InitialData;
  // For an area piece only the nearest-point flag keeps the maximum as entered; the transport
  // type, which counts for a line, is not looked at.
  const TPieceRowsPower p = PiecePowerForRows(snd, piece, night, data.isMaxFromNearestPoint);
  const std::string area = "Sх = " + FormatFloat("0.0 м2", piece.Area);
  report
      .ParamRow(night ? "Приведённые уровни звуковой мощности источника ночью, Lw, дБ"
                      : "Приведённые уровни звуковой мощности источника днём, Lw, дБ",
                area, "Lw(удельн.) + 10Lg(Sx)")
      .LevelBands(p.power.Okt);
  if (!data.isPulse) return;
  if (data.isMaxFromNearestPoint) {
    WriteEnteredMaximumRow(report, p.maximum, night);
  } else {
    report
        .ParamRow(night ? "Приведённые уровни звуковой мощности максимального звука источника ночью, Lwx, дБ"
                        : "Приведённые уровни звуковой мощности максимального звука источника днём, Lwx, дБ",
                  area, "Lwx(удельн.) + 10Lg(Sx)")
        .LevelBands(p.maximum.Okt);
  }
}

void WritePieceRows(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic, const TRoomPiecePower& piece) {
  const TRoomPeriods periods = RoomPeriodsOf(Mic);
  // Both writers must keep the same parameter list for this choice to compile. Whatever is not a
  // line is written as an area, so point sources have to be sorted out before the call, as
  // WriteRoomSourceHead does.
  auto write = snd.GeomTip == kSoundLine ? WriteLinePieceRows : WriteAreaPieceRows;
  if (periods.day) write(report, snd, piece, false);
  if (periods.night) write(report, snd, piece, true);
}

}  // namespace

TRoomPeriods RoomPeriodsOf(const TMicrofObj& Mic) {
  // A TimeTip other than 0, 1 or 2 selects neither period, and the block then has no power rows by
  // period.
  return {Mic.TimeTip == 0 || Mic.TimeTip == 1, Mic.TimeTip == 0 || Mic.TimeTip == 2};
}

std::string ConstructionLabel(const TSoundObj& snd) {
  const TRoom* room = snd.ParentRoom;
  // Openings are tested before the walls and slabs that hold them, since a source in an opening
  // may have its wall set as well and would otherwise be named after the wall.
  if (snd.ParentRWGap != nullptr) {
    const int wall = room != nullptr ? NumberIn(room->RoomWalls, snd.ParentRoomWall) : 0;
    const int gap = snd.ParentRoomWall != nullptr ? NumberIn(snd.ParentRoomWall->Gaps, snd.ParentRWGap) : 0;
    // The two numbers are joined without a separator: the second opening of the third wall is
    // "Проём_32". A wall or opening that cannot be found counts as 0.
    return " Проём_" + std::to_string(wall) + std::to_string(gap);
  }
  if (snd.ParentRoomFloorWall != nullptr) {
    // An opening in a slab carries its own number only; whether the slab is floor or ceiling shows
    // only when the sound passes through the slab itself.
    if (snd.ParentFloorGap != nullptr)
      return "Проём_" + std::to_string(NumberIn(snd.ParentRoomFloorWall->Gaps, snd.ParentFloorGap));
    return snd.ParentRoomFloorWall->isFloor ? " пол помещения" : " потолок помещения";
  }
  if (snd.ParentRoomWall != nullptr && room != nullptr)
    return " стена_" + std::to_string(NumberIn(room->RoomWalls, snd.ParentRoomWall));
  return "";
}

void WriteRoomSourceHead(TExcelReport& report, const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                         const std::string& SubName, const TRoomSourceTerms& terms, bool withIncidence) {
  WriteTitleRow(report, snd, src, RoomSourceName(snd, SubName));
  // The composite test must come first: a composite source also has a geometric type, and by that
  // alone it would get the rows of an ordinary source, without its origin and insulation.
  if (snd.isComplexSound) {
    WriteCompositeRows(report, snd, Mic, terms, withIncidence);
  } else if (snd.GeomTip == kSoundPoint) {
    WritePointPowerRows(report, snd, Mic);
  } else {
    WritePieceRows(report, snd, Mic, terms.piece);
  }
}

void WriteRoomRadiationRows(TExcelReport& report, const TSoundObj& snd, const TRoomSourceTerms& terms) {
  const TInitialSoundVals& data = snd.InitialData;
  report.ValueRow("Расстояние между расчётной точкой и источником шума r, м", "исходные данные")
      .Small(kOriginColumn)
      .SingleValue(FormatFloat("0.00", terms.r));
  report.ValueRow("Пространственный угол излучения источника W, рад", "исходные данные")
      .Symbol(1, 43)
      .Small(kOriginColumn)
      .SingleValue(FormatFloat("0.00", data.Teta));
  // The block shows either the index from the directivity diagram, per band and with the angle it
  // was read at, or the single factor Φ, never both.
  if (terms.directed) {
    report
        .ParamRow("Показатель направленности источника, дБ", "угол разности = " + FormatFloat("0.0 °", terms.angle),
                  data.OktavDirectivity.Source.Alias())
        .Bands(terms.directivity)
        .Centre(kFirstBandColumn)
        .CellBold(kFirstBandColumn);
  } else {
    // The factor Φ the level was calculated with.
    report.ValueRow("Фактор направленности источника f", "исходные данные")
        .Symbol(1, 33)
        .Small(kOriginColumn)
        .SingleValue(FormatFloat("0.0", data.Fi));
  }
}

std::string RoomSourceName(const TSoundObj& snd, const std::string& SubName) {
  // An empty SubName means the source is calculated whole and not in named pieces.
  return SubName.empty() ? snd.Name : SubName;
}

void WriteNearFieldRow(TExcelReport& report, const TRoomSourceTerms& terms, double coefficient,
                       const std::string& citation) {
  // A source whose dimensions are not given has no size: «—», never a size of 0 m.
  const std::string size = terms.piece.Gabarit > 0 ? FormatFloat("0.00", terms.piece.Gabarit) : kNoLevelText;
  // The coefficient is passed in, because each method takes it from its own table. The middle cell
  // prints r and lmax as two numbers and leaves the ratio undivided, so r = 3 m and lmax = 1.5 m
  // stand there as 3 over 1.5, not as 2.
  report
      .ParamRow("Коэффициент влияния ближнего поля c",
                "r/lмакс. = " + FormatFloat("0.00", terms.r) + "/" + size, citation)
      .Symbol(1, 35)
      .Subscript(3, 4, 4)
      .SingleValue(FormatFloat("0.0", coefficient));
}

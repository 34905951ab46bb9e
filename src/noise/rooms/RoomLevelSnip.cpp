#include "noise/rooms/RoomLevelSnip.h"

#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/TableInterpolation.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/RoomPiecePower.h"
#include "platform/Workbook.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// Table 2 of SNiP 23-03-2003: r/lmax and χ.
struct TNearFieldPoint {
  double ratio;
  double chi;
};
constexpr std::array<TNearFieldPoint, 6> kNearFieldTable = {
    {{0.6, 3.0}, {0.8, 2.5}, {1.0, 2.0}, {1.2, 1.6}, {1.5, 1.25}, {2.0, 1.0}}};

// The incidence correction dд of a composite source's construction, shown in its block: 0 for
// outdoor sound entering the room, 6 dB for sound from a neighbouring room.
constexpr double kFromRoomIncidence = 6;

// What the level of one point or piece is made of, kept for the protocol block.
struct TSnipLevel {
  TRoomPiecePower piece;
  double r = 0;
  double chi = 1;
  bool directed = false;
  double angle = 0;
  TOktavArray directivity{};
  TDayNightVals result;
};

// 10 lg of the direct and the reverberant term of one band; a term whose denominator is 0 is
// left out (the direct term at r = 0), and 0 when both are.
double RoomTerm(double chi, double Fi, double Teta, double r, double k, double B) {
  double direct = Teta * r * r;
  direct = direct != 0 ? chi * Fi / direct : 0;
  double reverberant = k * B;
  reverberant = reverberant != 0 ? 4 / reverberant : 0;
  const double sum = direct + reverberant;
  return sum != 0 ? 10 * std::log10(sum) : 0;
}

// A period without a level has no maximum level either.
void SetMaxLa(TSoundVals& level, double aboveLa) {
  level.MaxLa = level.La > 0 ? level.La + aboveLa : 0;
}

TSnipLevel EvaluateSnipLevel(const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                             const TRoomSoundProps& props, TSoundCalcState& state) {
  const TInitialSoundVals& data = snd.InitialData;
  TSnipLevel e;
  e.piece = RoomPiecePower(snd, state);
  e.r = Distance3D(src, Mic.Coord);
  e.chi = GetSNIPNearFieldKoef(e.r, e.piece.Gabarit);
  TDayNightVals& L = e.result;
  L.Clear();
  for (int i = 0; i < kOktavCount; ++i) {
    const double term = RoomTerm(e.chi, data.Fi, data.Teta, e.r, props.Kdiff[i], props.Bpom[i]);
    L.Day.Okt[i] = PieceBand(snd.Lw.Day.Okt[i], e.piece.DayCorrection() + term);
    L.Night.Okt[i] = PieceBand(snd.Lw.Night.Okt[i], e.piece.NightCorrection() + term);
  }
  if (snd.UseDirection) {
    // A copy: the diagram sorts itself on first use, and the source is only read here.
    TOktavDirectivity diagram = data.OktavDirectivity;
    e.directivity = diagram.GetValByDirection(snd.Direction, src, Mic.Coord, e.angle);
    e.directed = true;
    L.PlusToOktNoZero(e.directivity);
  }
  L.CalcLa();
  if (data.SoundTip == kSoundTipTransport) {
    SetMaxLa(L.Day, data.Road.MaxDelta);
    SetMaxLa(L.Night, data.Road.MaxDeltaNight);
  } else {
    SetMaxLa(L.Day, snd.Lw.Day.MaxLa - snd.Lw.Day.La);
    SetMaxLa(L.Night, snd.Lw.Night.MaxLa - snd.Lw.Night.La);
  }
  return e;
}

// ---- Protocol rows ----

// The periods whose rows the point's TimeTip asks for.
struct TPeriods {
  bool day;
  bool night;
};
TPeriods PeriodsOf(const TMicrofObj& Mic) {
  return {Mic.TimeTip == 0 || Mic.TimeTip == 1, Mic.TimeTip == 0 || Mic.TimeTip == 2};
}

// The position of the object in its owner's list, from 1; 0 when it is not there.
template <typename T>
int NumberIn(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == item) return static_cast<int>(i) + 1;
  }
  return 0;
}

void WriteTitleRow(TExcelReport& report, const TSoundObj& snd, const TXYZ& src, const std::string& name) {
  const std::string head = "Источник шума: " + name;
  const std::string coordinates = ", координаты источника (x,y,z), м =[" + FormatFloat("0.00", src.x) + "," +
                                  FormatFloat("0.00", src.y) + "," + FormatFloat("0.00", src.z) + "]";
  TProtocolRow row = report.NextRow();
  row.Merge(1, kProtocolColumnCount).Text(1, head + coordinates).Bold();
  if (snd.GeomTip == kSoundPoint) {
    row.Height(50).FontSize(11);
  } else {
    row.FontSize(10);
  }
  row.Characters(1, platform::Utf8Length(head) + 1, platform::Utf8Length(coordinates)).SetBold(false);
}

// The construction a composite source passes through, as its block names it.
std::string ConstructionLabel(const TSoundObj& snd) {
  const TRoom* room = snd.ParentRoom;
  if (snd.ParentRWGap != nullptr) {
    const int wall = room != nullptr ? NumberIn(room->RoomWalls, snd.ParentRoomWall) : 0;
    const int gap = snd.ParentRoomWall != nullptr ? NumberIn(snd.ParentRoomWall->Gaps, snd.ParentRWGap) : 0;
    return " Проём_" + std::to_string(wall) + std::to_string(gap);
  }
  if (snd.ParentRoomFloorWall != nullptr) {
    if (snd.ParentFloorGap != nullptr)
      return "Проём_" + std::to_string(NumberIn(snd.ParentRoomFloorWall->Gaps, snd.ParentFloorGap));
    return snd.ParentRoomFloorWall->isFloor ? " пол помещения" : " потолок помещения";
  }
  if (snd.ParentRoomWall != nullptr && room != nullptr)
    return " стена_" + std::to_string(NumberIn(room->RoomWalls, snd.ParentRoomWall));
  return "";
}

void WriteCompositePowerRows(TExcelReport& report, const TSoundObj& snd, const TSnipLevel& e, bool night) {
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
  report.ValueRow(caption, "ф-ла (16.28) [5]").Height(40).Bold(!area).Bands(Lw.Okt, "#0.0");
  if (!area) return;
  TSoundVals reduced = Lw;
  if (e.piece.Area > 0) reduced.PlusToOktNoZero(10 * std::log10(e.piece.Area));
  report
      .ParamRow(night ? "Приведённые уровни звуковой мощности источника ночью, Lw, дБ"
                      : "Приведённые уровни звуковой мощности источника днём, Lw, дБ",
                "Sх = " + FormatFloat("0.0 м2", e.piece.Area), "Lw(удельн.) + 10Lg(Sx)")
      .Bold()
      .Bands(reduced.Okt);
}

void WriteCompositeRows(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic, const TSnipLevel& e) {
  const TPeriods periods = PeriodsOf(Mic);
  const bool fromOutdoors = snd.ComplexRoom == snd.ParentRoom;
  const double dd = fromOutdoors ? 0 : kFromRoomIncidence;
  report.NextRow()
      .Merge(1, kProtocolColumnCount)
      .Text(1, (fromOutdoors ? "Источник образован шумом с прилегающей территории, проходящим через преграду: "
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
  TOktavArray incidence{};
  incidence.fill(dd);
  report
      .ValueRow(fromOutdoors ? "Поправка dд при падении шума на ограждающую поверхность с территории, дБ"
                             : "Поправка dд при падении шума на ограждающую поверхность из помещения, дБ",
                "[5]")
      .Symbol(1, 10)
      .Subscript(1, 11, 1)
      .Bands(incidence, "#0.0");
  if (periods.day) WriteCompositePowerRows(report, snd, e, false);
  if (periods.night) WriteCompositePowerRows(report, snd, e, true);
}

void WritePointPowerRows(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic) {
  const TPeriods periods = PeriodsOf(Mic);
  if (periods.day)
    report.ValueRow("Уровни звуковой мощности источника днём, Lw, дБ", "исходные данные")
        .Small(kOriginColumn)
        .Bold()
        .Bands(snd.Lw.Day.Okt);
  if (periods.night)
    report.ValueRow("Уровни звуковой мощности источника ночью, Lw, дБ", "исходные данные")
        .Small(kOriginColumn)
        .Bold()
        .Bands(snd.Lw.Night.Okt);
}

// The piece's power as its rows show it: the power with the piece's size term on its non-zero
// bands; the maximum sound's spectrum likewise unless it is taken as entered.
struct TPieceRowsPower {
  TSoundVals power;
  TSoundVals maximum;
};
TPieceRowsPower PiecePowerForRows(const TSoundObj& snd, const TSnipLevel& e, bool night, bool maxAsEntered) {
  TPieceRowsPower p{night ? snd.Lw.Night : snd.Lw.Day,
                    night ? snd.InitialData.MaxSpectr.Night : snd.InitialData.MaxSpectr.Day};
  p.power.PlusToOktNoZero(e.piece.SizeTerm);
  if (!maxAsEntered) p.maximum.PlusToOktNoZero(e.piece.SizeTerm);
  return p;
}

void WriteLinePieceRows(TExcelReport& report, const TSoundObj& snd, const TSnipLevel& e, bool night) {
  const TInitialSoundVals& data = snd.InitialData;
  const TRoomPiecePower& piece = e.piece;
  const bool maxAsEntered = data.isMaxFromNearestPoint || data.SoundTip == kSoundTipTransport;
  const TPieceRowsPower p = PiecePowerForRows(snd, e, night, maxAsEntered);
  const std::string segment = "Lseg = " + FormatFloat("0.0 м", piece.Length);
  if (piece.Driveway) {
    report
        .ParamRow(night ? "Уровни звуковой мощности источника ночью, Lw, дБ"
                        : "Уровни звуковой мощности источника днём, Lw, дБ",
                  "ls = " + FormatFloat("0.0 м", piece.Length) + "\n" + "V = " + FormatFloat("0.0 км/ч", piece.Speed),
                  "Lw = Lwmax + 10lg(ls/1000V)")
        .Height(40)
        .Bands(p.power.Okt);
  } else {
    report
        .ParamRow(night ? "Приведённые уровни звуковой мощности источника ночью, Lw, дБ"
                        : "Приведённые уровни звуковой мощности источника днём, Lw, дБ",
                  segment, "Lw(удельн.) + 10Lg(Lseg)")
        .Bands(p.power.Okt);
  }
  if (piece.Driveway && !night) {
    report
        .ParamRow("Поправка на интенсивность движения днём, dLN, дБ", "Nд = " + FormatFloat("0.# ед/ч", data.Road.Na),
                  "10Lg(Nд)")
        .Merge(kFirstBandColumn, kLastBandColumn)
        .Value(kFirstBandColumn, piece.DayIntensity);
  }
  if (piece.Driveway && night && piece.NightIntensity > 0) {
    report
        .ParamRow("Поправка на интенсивность движения ночью, dLN, дБ",
                  "Nн = " + FormatFloat("0.# ед/ч", data.Road.NaNight), "10Lg(Nн)")
        .Merge(kFirstBandColumn, kLastBandColumn)
        .Value(kFirstBandColumn, piece.NightIntensity);
  }
  if (!data.isPulse) return;
  if (maxAsEntered) {
    report
        .ValueRow(night ? "Уровни звуковой мощности максимального звука источника ночью, Lwx, дБ"
                        : "Уровни звуковой мощности максимального звука источника днём, Lwx, дБ",
                  "[исходные данные]")
        .Bands(p.maximum.Okt);
  } else {
    report
        .ParamRow(night ? "Приведённые уровни звуковой мощности максимального звука источника ночью, Lwx, дБ"
                        : "Приведённые уровни звуковой мощности максимального звука источника днём, Lwx, дБ",
                  segment, "Lwx(удельн.) + 10Lg(Lseg)")
        .Bands(p.maximum.Okt);
  }
}

void WriteAreaPieceRows(TExcelReport& report, const TSoundObj& snd, const TSnipLevel& e, bool night) {
  const TInitialSoundVals& data = snd.InitialData;
  const TPieceRowsPower p = PiecePowerForRows(snd, e, night, data.isMaxFromNearestPoint);
  const std::string area = "Sх = " + FormatFloat("0.0 м2", e.piece.Area);
  report
      .ParamRow(night ? "Приведённые уровни звуковой мощности источника ночью, Lw, дБ"
                      : "Приведённые уровни звуковой мощности источника днём, Lw, дБ",
                area, "Lw(удельн.) + 10Lg(Sx)")
      .Bands(p.power.Okt);
  if (!data.isPulse) return;
  if (data.isMaxFromNearestPoint) {
    report
        .ValueRow(night ? "Уровни звуковой мощности максимального звука источника ночью, Lwx, дБ"
                        : "Уровни звуковой мощности максимального звука источника днём, Lwx, дБ",
                  "[исходные данные]")
        .Bands(p.maximum.Okt);
  } else {
    report
        .ParamRow(night ? "Приведённые уровни звуковой мощности максимального звука источника ночью, Lwx, дБ"
                        : "Приведённые уровни звуковой мощности максимального звука источника днём, Lwx, дБ",
                  area, "Lwx(удельн.) + 10Lg(Sx)")
        .Bands(p.maximum.Okt);
  }
}

void WritePieceRows(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic, const TSnipLevel& e) {
  const TPeriods periods = PeriodsOf(Mic);
  auto write = snd.GeomTip == kSoundLine ? WriteLinePieceRows : WriteAreaPieceRows;
  if (periods.day) write(report, snd, e, false);
  if (periods.night) write(report, snd, e, true);
}

void WriteLevelRows(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic, const TSnipLevel& e) {
  const TInitialSoundVals& data = snd.InitialData;
  report.ValueRow("Расстояние между расчётной точкой и источником шума r, м", "исходные данные")
      .Small(kOriginColumn)
      .SingleValue(FormatFloat("0.00", e.r));
  report.ValueRow("Пространственный угол излучения источника W, рад", "исходные данные")
      .Symbol(1, 43)
      .Small(kOriginColumn)
      .SingleValue(FormatFloat("0.00", data.Teta));
  if (e.directed) {
    report
        .ParamRow("Показатель направленности источника, дБ", "угол разности = " + FormatFloat("0.0 °", e.angle),
                  data.OktavDirectivity.Source.Alias())
        .Bands(e.directivity)
        .Centre(kFirstBandColumn)
        .CellBold(kFirstBandColumn);
  } else {
    // The factor Φ the level was calculated with.
    report.ValueRow("Фактор направленности источника f", "исходные данные")
        .Symbol(1, 33)
        .Small(kOriginColumn)
        .SingleValue(FormatFloat("0.0", data.Fi));
  }
  report
      .ParamRow("Коэффициент влияния ближнего поля c",
                "r/lмакс. = " + FormatFloat("0.00", e.r) + "/" + FormatFloat("0.00", e.piece.Gabarit), "Табл.2 [1]")
      .Symbol(1, 35)
      .Subscript(3, 4, 4)
      .SingleValue(FormatFloat("0.0", e.chi));
  const TPeriods periods = PeriodsOf(Mic);
  if (periods.day)
    report.ValueRow("Уровни звукового давления от источника  в расчётной точке днём, дБ", "ф-ла(1)[1]")
        .Bold()
        .Small(kOriginColumn)
        .Levels(e.result.Day);
  if (periods.night)
    report.ValueRow("Уровни звукового давления от источника  в расчётной точке ночью, дБ", "ф-ла(1)[1]")
        .Bold()
        .Small(kOriginColumn)
        .Levels(e.result.Night);
}

void WriteSnipLevelRows(TExcelReport& report, const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                        const std::string& SubName, const TSnipLevel& e) {
  WriteTitleRow(report, snd, src, SubName.empty() ? snd.Name : SubName);
  if (snd.isComplexSound) {
    WriteCompositeRows(report, snd, Mic, e);
  } else if (snd.GeomTip == kSoundPoint) {
    WritePointPowerRows(report, snd, Mic);
  } else {
    WritePieceRows(report, snd, Mic, e);
  }
  WriteLevelRows(report, snd, Mic, e);
}

}  // namespace

double GetSNIPNearFieldKoef(double r, double lmax) {
  if (!(lmax > 0)) return 1;
  const double ratio = r / lmax;
  if (ratio <= kNearFieldTable.front().ratio) return kNearFieldTable.front().chi;
  for (std::size_t i = 1; i < kNearFieldTable.size(); ++i) {
    if (ratio < kNearFieldTable[i].ratio) {
      const TNearFieldPoint& lo = kNearFieldTable[i - 1];
      const TNearFieldPoint& hi = kNearFieldTable[i];
      return InterpolateClamped(lo.chi, lo.ratio, hi.chi, hi.ratio, ratio);
    }
  }
  return kNearFieldTable.back().chi;
}

TDayNightVals TSoundObj::SNIPRoomReduce(const TXYZ& src, const TMicrofObj& Mic, const std::string& SubName,
                                        TCalcContext& ctx) const {
  TDayNightVals result;
  result.Clear();
  if (Mic.ParentRoom == nullptr) return result;
  try {
    const TSnipLevel e = EvaluateSnipLevel(*this, src, Mic, Mic.ParentRoom->SoundProps, ctx.State(*this));
    result = e.result;
    if (ctx.WritesDetail()) {
      // The level is complete: a failing spreadsheet only cuts the block short.
      WriteSnipLevelRows(*ctx.Report(), *this, src, Mic, SubName, e);
    }
  } catch (const std::exception&) {
    // what was computed stays
  }
  return result;
}

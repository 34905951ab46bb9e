#include "noise/rooms/WindowSources.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/Predicates.h"
#include "core/VectorMath.h"
#include "noise/model/ExcelReport.h"
#include "noise/rooms/RoomAnswers.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/RoomPowerProtocol.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

constexpr double kTallRow = 40;
// The distance of a window source from the opening's outer face, m.
constexpr double kWindowSourceShift = 0.1;
constexpr double kHalfSpaceTeta = 6.28;
constexpr int kMethodSP254 = 1;
const char* const kPattern = "#0.00";

// The room's own sources: their summed power, how many were counted and whether one is
// impulsive.
struct TRoomTotal {
  TDayNightVals Lw;
  int count = 0;
  bool isPulse = false;
};

TRoomTotal SumRoomSources(const TRoom& r, bool growMax) {
  TRoomTotal total;
  total.Lw.Clear();
  for (TSoundObj* s : r.Sounds) {
    if (s == nullptr || !s->Visible || s->BadGeometry) continue;
    if (s->InitialData.isPulse) total.isPulse = true;
    s->PrepareForCalc();
    total.Lw.EnSum(s->Lw, growMax);
    ++total.count;
  }
  total.Lw.CalcLa();
  return total;
}

// 10 lg of every band; a value of 0 or less has no logarithm and gives 0.
TOktavArray Decibels(const TOktavArray& values) {
  TOktavArray result{};
  for (int i = 0; i < kOktavCount; ++i) result[i] = values[i] > 0 ? 10 * std::log10(values[i]) : 0;
  return result;
}

// The power through the opening, period by period: the room's power lowered by its constant
// (LB) and diffuseness (LK) in the sounding bands, raised by the opening's area in every band,
// lowered by its insulation R where sound is left; MaxLa keeps its distance above La.
TSoundVals PowerThroughOpening(const TSoundVals& room, const TOktavArray& LB, const TOktavArray& LK, double S,
                               const TOktavArray& R) {
  TSoundVals power = room;
  power.MinusToOktNoZero(LB);
  power.MinusToOktNoZero(LK);
  if (S > 0) power.PlusToOkt(10 * std::log10(S));
  power.MinusToOktNoZero(R);
  const double d = room.MaxLa - room.La;
  power.TempVal = d;
  power.CalcLa();
  power.MaxLa = power.La + d;
  return power;
}

std::string SourceName(const TRoom& r, int number) {
  const TFloor& floor = *r.ParentFloor;
  return "ИШк-" + std::to_string(number) + " (пом.: " + r.Name + "; этаж: " + floor.Name +
         "; здание: " + floor.ParentBody->Name + ")";
}

std::unique_ptr<TSoundObj> MakeWindowSource(TSoundCommander& commander, TRoom& r, const TXYZ& P, const TXYZ& N,
                                            const TXYZ& Q, const std::string& name, bool isPulse) {
  auto snd = std::make_unique<TSoundObj>(commander.ParentWorld);
  snd->SetPointGeometry(Q);
  snd->isComplexSound = true;
  snd->ParentPoint = P;
  snd->ParentNormal = N;
  snd->Direction = N;
  snd->ParentRoom = &r;
  snd->ParentFloor = r.ParentFloor;
  snd->ParentBody = r.ParentFloor->ParentBody;
  snd->Name = name;
  TInitialSoundVals& data = snd->InitialData;
  data.SoundTip = 0;
  data.InitialVariant = 0;
  data.SoundVals.Clear();
  data.SetVariant();
  data.Teta = kHalfSpaceTeta;
  data.isPulse = isPulse;
  return snd;
}

// Rows A to D of a window source: what it passes through, the insulation, the power.
void WriteWindowRows(TExcelReport& report, const TSoundObj& snd, const TGap& g, int w, int n, bool sp254) {
  report.NextRow()
      .Height(kTallRow)
      .Text(1, "Источник шума " + snd.Name + ", образованный в результате прохождения шума через преграду: Окно_" +
                   std::to_string(w) + "_" + std::to_string(n))
      .Merge(1, kProtocolColumnCount);
  const TSoundWallIsolation& isolation = g.Props.SoundProps.Isolation;
  report.NextRow()
      .Height(kTallRow)
      .Text(1, "Изоляция преградой R, дБ (S=" + FormatFloat("0.# м2", g.GapSurface()) + ")")
      .Merge(2, 3)
      .Text(2, "Материал: " + isolation.Name)
      .Text(kOriginColumn, isolation.Source.Alias())
      .Bands(isolation.Koef.OktavVals, kPattern);
  const std::string origin = sp254 ? "ф-ла (18) [21]" : "ф-ла (18) [1]";
  report.NextRow()
      .Height(kTallRow)
      .Text(1, "Уровни звуковой мощности источника " + snd.Name + " днём")
      .Merge(1, 3)
      .Text(kOriginColumn, origin)
      .Levels(snd.Lw.Day, kPattern)
      .Bold();
  report.NextRow()
      .Height(kTallRow)
      .Text(1, "Уровни звуковой мощности комплексного источника " + snd.Name + " ночью")
      .Merge(1, 3)
      .Text(kOriginColumn, origin)
      .Levels(snd.Lw.Night, kPattern)
      .Bold();
}

}  // namespace

void PrepareSoundRoom(TSoundCommander& commander, TRoom& r, std::vector<std::unique_ptr<TSoundObj>>* ComplexSndList,
                      const TRoomAnswers& answers) {
  if (std::none_of(r.Sounds.begin(), r.Sounds.end(), [](const TSoundObj* s) { return s != nullptr && s->Visible; }))
    return;
  const TBody* building = r.ParentBody();
  if (building == nullptr) throw std::runtime_error("a room outside a building");
  const bool sp254 = r.SoundProps.CalcMethod == kMethodSP254;
  if (ExcelProtocolWithDetail()) WriteRoomTitleRow(CommanderReport(commander), r, kTallRow, 0);
  const TRoomTotal total = SumRoomSources(r, commander.SoundParams.DoGrowMax);
  if (ExcelProtocolWithDetail() && total.count > 1) {
    WriteRoomTotalRows(CommanderReport(commander), total.Lw, sp254 ? "ф-ла (17) [21]" : "ф-ла (19) [1]", kPattern);
  }
  answers.AskRoomConstant(commander, r);
  const TOktavArray LB = Decibels(r.SoundProps.Bpom);
  const TOktavArray LK = Decibels(r.SoundProps.Kdiff);
  if (ExcelProtocolWithDetail()) {
    CommanderReport(commander)
        .NextRow()
        .Height(kTallRow)
        .Text(1, "Определение внешних комплексных источников шума от помещения")
        .Merge(1, kProtocolColumnCount)
        .CellBold(1);
  }
  // The room's own composite sources stay in its lists: the sources made here belong to the
  // caller's list alone.
  int number = 0;
  for (std::size_t w = 0; w < r.RoomWalls.size(); ++w) {
    TRoomWall& wall = *r.RoomWalls[w];
    for (std::size_t n = 0; n < wall.Gaps.size(); ++n) {
      TGap& g = *wall.Gaps[n];
      g.Recalc();
      TXYZ P = PointAlongLine(g.OutPoints[0], g.OutPoints[1], g.GapWidth / 2);
      P.z += g.GapHeight / 2;
      TXYZ N = wall.Normal;
      NegateVector(N);
      const TXYZ Q = PointAlongDirection(P, N, kWindowSourceShift);
      // A window inside the building's outline opens into the building, not outdoors.
      if (PointInPolygon2D(building->DownBound, Q)) continue;
      ++number;
      auto snd = MakeWindowSource(commander, r, P, N, Q, SourceName(r, number), total.isPulse);
      const double S = g.GapSurface();
      const TOktavArray& R = g.Props.SoundProps.Isolation.Koef.OktavVals;
      snd->Lw.Day = PowerThroughOpening(total.Lw.Day, LB, LK, S, R);
      snd->Lw.Night = PowerThroughOpening(total.Lw.Night, LB, LK, S, R);
      if (ExcelProtocolWithDetail()) {
        WriteWindowRows(CommanderReport(commander), *snd, g, static_cast<int>(w) + 1, static_cast<int>(n) + 1, sp254);
      }
      snd->Get_HeightToGround(Q);
      if (ComplexSndList != nullptr) ComplexSndList->push_back(std::move(snd));
    }
  }
}

/*
 * Computes the level of one source at a point inside a room. RoomReduce picks the room and goes by
 * the geometry kind: a point source goes straight to the room's method, while a line or area
 * source is cut into equivalent points that are evaluated one by one. The current piece travels to
 * the method through the context's record of the source, so it must be stored there before each
 * call. The pieces are gathered by AddRoomPiece and closed once by FinishRoomPieces. Protocol
 * blocks are written around the piece loop, and a failure anywhere on this path ends as an empty
 * result in RoomReduce.
 */
#include "noise/rooms/IndoorPropagation.h"

#include <exception>
#include <string>

#include "core/NumberText.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/AreaSplitting.h"
#include "noise/propagation/LineSplitting.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/rooms/RoomLevelSP254.h"
#include "noise/rooms/RoomLevelSnip.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"

namespace {

// TimeTip 0 stands for both periods, 1 for day only and 2 for night only. These two tests choose
// protocol rows alone; the levels of both periods are summed whatever TimeTip says.
bool Day(const TMicrofObj& Mic) {
  return Mic.TimeTip == 0 || Mic.TimeTip == 1;
}
bool Night(const TMicrofObj& Mic) {
  return Mic.TimeTip == 0 || Mic.TimeTip == 2;
}

// The level of the point (or of the piece the context holds) by the method of the room.
TDayNightVals RoomMethodLevel(const TSoundObj& snd, const TRoom& room, const TXYZ& src, const TMicrofObj& Mic,
                              const std::string& SubName, TCalcContext& ctx) {
  // The method belongs to the room passed in, which for a composite source may differ from
  // ParentRoom. SubName is the name under which the point or piece is passed on to the method.
  if (RoomMethodOf(room) == TRoomMethod::SP254) return SP254RoomReduce(snd, src, Mic, SubName, ctx);
  return SNIPRoomReduce(snd, src, Mic, SubName, ctx);
}

// The index counts from 0 and the name from 1, so the first piece of source A is "A_экв(1)".
std::string PieceName(const TSoundObj& snd, std::size_t index) {
  return snd.Name + "_экв(" + std::to_string(index + 1) + ")";
}

// The start of every sum of pieces and also the result wherever a source contributes nothing.
TDayNightVals EmptyLevels() {
  TDayNightVals levels;
  levels.Clear();
  return levels;
}

// ---- Protocol rows ----

void WriteHeaderRows(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic, const std::string& kind,
                     std::size_t pieces, const char* perUnit) {
  // The power rows show snd.Lw as it is stored, per metre or per square metre as perUnit says,
  // before it is shared out among the pieces.
  report.TitleRow(snd.Name);
  report.NextRow()
      .Merge(1, kProtocolColumnCount)
      .Text(1, kind + ". По положениям ГОСТ 31295-2 разбит на серию" +
                   " точечных эквивалентных источников. Количество эквивалентных источников: " +
                   std::to_string(pieces) + ". Расчёт эквивалентных источников шума: ");
  if (Day(Mic))
    report.ValueRow(std::string("Октавные уровни удельной звуковой мощности источника днем, Lw, ") + perUnit,
                    "исходные данные")
        .Small(kOriginColumn)
        .LevelBands(snd.Lw.Day.Okt);
  if (Night(Mic))
    report.ValueRow(std::string("Октавные уровни удельной звуковой мощности источника ночью, Lw, ") + perUnit,
                    "исходные данные")
        .Small(kOriginColumn)
        .LevelBands(snd.Lw.Night.Okt);
}

void WriteSumRows(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic, const char* kind,
                  const TDayNightVals& sum) {
  // The source name follows kind directly, so kind has to end with a space.
  const std::string head = std::string("Суммарные уровни звукового давления от ") + kind + snd.Name;
  if (Day(Mic))
    report.ValueRow(head + " в расчётной точке днём, дБ", "ф-ла (19) [1]")
        .Small(kOriginColumn)
        .Bold()
        .Height(40)
        .Levels(sum.Day);
  if (Night(Mic))
    report.ValueRow(head + " в расчётной точке ночью, дБ", "ф-ла (19) [1]")
        .Small(kOriginColumn)
        .Bold()
        .Height(40)
        .Levels(sum.Night);
}

// Rows are written while the context writes detail rows; a failing spreadsheet reaches the
// source's boundary (RoomReduce).
template <typename Write>
void WriteRows(TCalcContext& ctx, Write write) {
  // The report is dereferenced only after WritesDetail, so a run without detail rows never touches
  // it.
  if (ctx.WritesDetail()) write(*ctx.Report());
}

// ---- Line and area sources ----

TDayNightVals LineLevel(const TSoundObj& snd, const TRoom& room, const TMicrofObj& Mic, TCalcContext& ctx) {
  const TPolyLineBody* geometry = snd.LineGeometry();
  // Leaves before any protocol row is written, so a source without geometry has no header without
  // a sum.
  if (geometry == nullptr || snd.Commander == nullptr) return EmptyLevels();
  const TLineSourcePolyline line = LineSourcePolyline(snd);
  // The cut starts from the point of the line nearest to Mic, so the number and size of the pieces
  // change from one calculation point to the next and cannot be reused.
  const TLinePointsArray pieces = CutLineSource(snd, line.Points, Mic.Coord, line.Offset, kCutFromNearestPoint);
  WriteRows(ctx, [&](TExcelReport& report) {
    WriteHeaderRows(report, snd, Mic,
                    "Источник линейный, протяжённость = " + FormatFloat("0.00 м", geometry->LineLength), pieces.size(),
                    "дБ/м");
  });
  TDayNightVals sum = EmptyLevels();
  // A reference into the context, not a copy: the room method gets the same ctx and finds there
  // the piece stored below.
  TSoundCalcState& state = ctx.State(snd);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Must come before RoomMethodLevel. Only the position and name are passed as arguments; the
    // rest of the piece is held by the record, which would otherwise still show the previous one.
    state.LinePoint = pieces[i];
    AddRoomPiece(sum, RoomMethodLevel(snd, room, pieces[i].p, Mic, PieceName(snd, i), ctx));
  }
  FinishRoomPieces(sum);
  WriteRows(ctx, [&](TExcelReport& report) { WriteSumRows(report, snd, Mic, "линейного источника ", sum); });
  return sum;
}

TDayNightVals AreaLevel(const TSoundObj& snd, const TRoom& room, const TMicrofObj& Mic, TCalcContext& ctx) {
  const TPolygonBody* area = snd.AreaGeometry();
  // The test for empty Faces protects the front() below, which has no defined result on an empty
  // list.
  if (area == nullptr || area->Faces.empty()) return EmptyLevels();
  // The source lies ParentDeltaShift off the face it was put on.
  const TXYZ normal = area->Faces.front()->Normal;
  // The shift works on a local list of vertices, so the polygon of the model stays where it is.
  // Moving every vertex by the same distance along one normal keeps the shape, which is why the
  // unshifted Surface still fits the split.
  TAXYZ points = area->Perimeter;
  for (TXYZ& p : points) p = PointAlongDirection(p, normal, snd.ParentDeltaShift);
  const TSurfacePointsArray pieces = SplitAreaToPoints(points, Mic.Coord, area->Surface);
  WriteRows(ctx, [&](TExcelReport& report) {
    WriteHeaderRows(report, snd, Mic, "Источник площадной, площадь = " + FormatFloat("0.00 м", area->Surface),
                    pieces.size(), "дБ/м2");
  });
  TDayNightVals sum = EmptyLevels();
  TSoundCalcState& state = ctx.State(snd);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // As for a line, the record must hold this piece before the method runs; an area uses
    // SurfacePoint instead of LinePoint.
    state.SurfacePoint = pieces[i];
    AddRoomPiece(sum, RoomMethodLevel(snd, room, pieces[i].p, Mic, PieceName(snd, i), ctx));
  }
  FinishRoomPieces(sum);
  WriteRows(ctx, [&](TExcelReport& report) { WriteSumRows(report, snd, Mic, "площадного источника ", sum); });
  return sum;
}

}  // namespace

// The sum must start cleared. Two pieces of 60 dB in a band give about 63 dB there, while MaxLa of
// 65 and 62 gives 65. La is not kept up to date here and is valid only after FinishRoomPieces.
void AddRoomPiece(TDayNightVals& sum, const TDayNightVals& piece) {
  sum.Day.EnSumToOkt(piece.Day.Okt);
  sum.Day.GrowMax(piece.Day.MaxLa);
  sum.Night.EnSumToOkt(piece.Night.Okt);
  sum.Night.GrowMax(piece.Night.MaxLa);
}

void FinishRoomPieces(TDayNightVals& sum) {
  // La has to be taken from the finished bands first, because LaToMax then compares with it: a La
  // of 66 over a greatest piece MaxLa of 65 makes MaxLa 66.
  sum.CalcLa();
  sum.LaToMax();
}

TRoomMethod RoomMethodOf(const TRoom& room) {
  return room.SoundProps.CalcMethod == 1 ? TRoomMethod::SP254 : TRoomMethod::Snip;
}

TRoom* RoomOfCalc(const TSoundObj& snd) {
  // ComplexRoom wins when both are set. The result is null only if both links are null, so a
  // caller must check before dereferencing.
  return snd.ComplexRoom != nullptr ? snd.ComplexRoom : snd.ParentRoom;
}

TDayNightVals RoomReduce(const TSoundObj& snd, const TMicrofObj& Mic, TCalcContext& ctx) {
  TDayNightVals result = EmptyLevels();
  // This test also makes the dereference of RoomOfCalc below valid, since ParentRoom is its
  // fallback.
  if (snd.ParentRoom == nullptr) return result;
  try {
    TSoundCalcState& state = ctx.State(snd);
    // Both angles are taken afresh from the source at each call, so no working value left from an
    // earlier point is carried into this one.
    state.Teta = snd.InitialData.Teta;
    state.Fi = snd.InitialData.Fi;
    const TRoom& room = *RoomOfCalc(snd);
    TDayNightVals level = EmptyLevels();
    switch (snd.GeomTip) {
      case kSoundPoint:
        // A point source without a vertex keeps the cleared level and is not counted as a failure.
        if (const TMyVertex* vertex = snd.PointGeometry())
          level = RoomMethodLevel(snd, room, vertex->pnt, Mic, snd.Name, ctx);
        break;
      case kSoundLine:
        level = LineLevel(snd, room, Mic, ctx);
        break;
      case kSoundArea:
        level = AreaLevel(snd, room, Mic, ctx);
        break;
      default:
        break;
    }
    result = level;
  } catch (...) {
    // The boundary of the source's calculation at the point: the source contributes nothing, and
    // the failure is recorded for the point's mark and the message after the run.
    result = EmptyLevels();
    ctx.ContributionFailed(snd);
  }
  return result;
}

/*
 * Computes a room's acoustic constant by SP 254 in all bands. CalcBpomSP254 gathers surfaces,
 * bodies and the free volume into one TSP254Constant, from which ComputeBands takes the mean
 * absorption, adds the loss in air in the upper bands and derives B and k. The mean absorption
 * comes either from the surfaces and screens or from a table row chosen in the room. The results
 * are then stored in the room's SoundProps, and only after that are the protocol rows written from
 * the same record. The air loss needs the mean free path, so the volume must be settled before the
 * bands.
 */
#include "noise/rooms/RoomConstantSP254.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/TableInterpolation.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCommander.h"
#include "noise/rooms/RoomConstantSnip.h"
#include "noise/rooms/RoomSurfaces.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"

// The place in the list is the row number: TabulatedAlfa indexes it directly and the protocol
// cites the same number. Row 0 only stands for calculation from the surfaces, and its zeros are
// not read as absorption. Moving a row would change the meaning of indexes held by rooms.
const std::array<TAlfaMeanRow, 4> AlfaMeanList = {{
    {0, "Расчёт по характеристикам поверхностей", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1,
     "Машинные залы, генераторные, испытательные стенды, вентиляционные камеры, цехи предприятий пищевой "
     "промышленности с ограждениями, облицованными моющейся плиткой",
     {0.07, 0.07, 0.08, 0.08, 0.08, 0.08, 0.08, 0.09, 0.09}},
    {2,
     "Механические и металлообрабатывающие цехи; цеха агрегатной сборки в авиационной и судостроительной "
     "промышленности",
     {0.10, 0.10, 0.10, 0.10, 0.11, 0.12, 0.12, 0.12, 0.12}},
    {3,
     "Цехи деревообработки и предприятий текстильной промышленности, посты управления, лаборатории, "
     "конструкторские бюро, рабочие помещения управлений",
     {0.11, 0.11, 0.11, 0.12, 0.13, 0.14, 0.14, 0.14, 0.14}},
}};

// One row per temperature, its entries ordered by humidity; each entry holds m for 2000, 4000 and
// 8000 Hz. The bracket search needs both keys ascending, and the temperature of a row is read from
// its first entry, so all entries of a row must share it.
const std::array<std::array<TSP254AirAttenuation, kSP254HumidityEntries>, kSP254TemperatureRows>
    SP254AirAttenuationTable = {{
        {{{10, 10, {0.01, 0.016, 0.02}},
          {10, 20, {0.0074, 0.021, 0.039}},
          {10, 40, {0.0035, 0.012, 0.039}},
          {10, 60, {0.0023, 0.0081, 0.029}},
          {10, 80, {0.002, 0.0062, 0.022}}}},
        {{{20, 10, {0.0092, 0.025, 0.045}},
          {20, 20, {0.0044, 0.0155, 0.048}},
          {20, 40, {0.0025, 0.0078, 0.029}},
          {20, 60, {0.0022, 0.0057, 0.019}},
          {20, 80, {0.0022, 0.0049, 0.015}}}},
        {{{30, 10, {0.006, 0.02, 0.059}},
          {30, 20, {0.0032, 0.01, 0.035}},
          {30, 40, {0.0028, 0.0063, 0.019}},
          {30, 60, {0.0032, 0.0057, 0.015}},
          {30, 80, {0.0035, 0.0058, 0.013}}}},
    }};

namespace {

// The bands whose absorption in air SP 254 counts: 2000, 4000 and 8000 Hz.
constexpr int kFirstAirBand = 6;
// Below this m·l̄ formula (5) takes its linear form.
constexpr double kLinearAirAbsorptionLimit = 0.2;
// The shape groups' factors on a tabulated α0 (clause 5.3.2).
constexpr double kFlatRoomAlfaFactor = 1.4;
constexpr double kLongRoomAlfaFactor = 1.2;

// Also the guard for the three-value arrays: a band that passes gives an index of 0 to 2 after
// kFirstAirBand is subtracted.
bool IsAirBand(int octave) {
  return octave >= kFirstAirBand && octave < kOktavCount;
}

// The pair of neighbouring keys around x among count ascending keys: equal indexes when x lies
// below the first key or at or above the last.
template <typename Key>
void FindBracket(int count, Key key, double x, int& lower, int& upper) {
  // With humidity keys 10, 20, 40, 60, 80, x = 50 stops at lower 2 and upper 3, the entries 40 and
  // 60. For x = 5 the loop never runs and both stay 0. For x = 80 upper runs to 5 with lower at 4,
  // and the clamp brings upper back to 4. Equal indexes tell the caller to take the end value
  // without interpolating.
  lower = 0;
  upper = 0;
  while (upper < count && key(upper) <= x) {
    lower = upper;
    ++upper;
  }
  if (upper > count - 1) upper = count - 1;
}

// A visible screen standing in the room: half its wall area absorbs with each side's record.
struct TRoomScreen {
  // Not owned: it points at a body of the room and is used only during the call that collected it.
  const TBody* body;
  double halfArea;
};

// What one call of the SP 254 method computes, stored in the room all at once.
struct TSP254Constant {
  TRoomSurfaceSums sums;
  std::vector<TRoomScreen> screens;
  // Absorption of both sides of all screens, kept apart from the surface sums until ComputeBands
  // adds it.
  TOktavArray screenA{};
  double bodiesVolume = 0;
  double freeVolume = 0;
  double meanFreePath = 0;
  // True when the mean absorption comes from the table; it also decides which rows and which
  // citation the protocol shows.
  bool tabulated = false;
  std::array<double, 3> m{};
  TOktavArray A{};
  // The mean absorption before the loss in air; alfa below includes it, and the two are equal in
  // the bands under 2000 Hz.
  TOktavArray alfa0{};
  TOktavArray alfa{};
  TOktavArray B{};
  TOktavArray k{};
};

void CollectBodies(const TRoom& r, TSP254Constant& c) {
  for (const TBody* body : r.Bodies) {
    // Hidden bodies count neither as absorption nor as displaced volume.
    if (body == nullptr || !body->Visible) continue;
    if (body->BodyTip == kBodyScreen) {
      const double h = body->GetWallsSurface() / 2;
      const TOktavArray& outer = body->GlobalWallProps.SoundProps.Absorption.Koef.OktavVals;
      const TOktavArray& inner = body->ShieldBackSideProps.SoundProps.Absorption.Koef.OktavVals;
      // Each side absorbs over half the wall area with its own coefficient: walls of 20 m2 with
      // 0.5 outside and 0.1 inside add 10 * 0.5 + 10 * 0.1 = 6.
      for (int i = 0; i < kOktavCount; ++i) c.screenA[i] += h * outer[i] + h * inner[i];
      c.screens.push_back({body, h});
    } else {
      // Any other body takes away volume as its base area times its height. A screen is not
      // subtracted from the volume.
      c.bodiesVolume += body->GetDownSurface() * body->BodyHeight;
    }
  }
}

// Table 3 has rows 1 to 3; any other index computes α0 from the surfaces, as 0 does.
bool UsesTabulatedAlfa(const TRoomSoundProps& props) {
  // The upper limit keeps TabulatedAlfa, which does no check of its own, inside the list.
  return props.AlfaMeanListIndex > 0 && props.AlfaMeanListIndex < static_cast<int>(AlfaMeanList.size());
}

double TabulatedAlfa(const TRoomSoundProps& props, int band) {
  // The shape factor applies to table values only. Row 3 at 8000 Hz has 0.14, which becomes 0.196
  // in a flat room and 0.168 in a long one; other shapes keep 0.14.
  double alfa = AlfaMeanList[static_cast<std::size_t>(props.AlfaMeanListIndex)].Values[band];
  if (props.RoomGeomType == kRoomFlat) alfa *= kFlatRoomAlfaFactor;
  if (props.RoomGeomType == kRoomLong) alfa *= kLongRoomAlfaFactor;
  return alfa;
}

void ComputeBands(const TRoom& r, TSP254Constant& c) {
  const TRoomSoundProps& props = r.SoundProps;
  const double S = c.sums.S;
  // Starts from the absorption of the surfaces alone. With a tabulated mean nothing is added to
  // it, and it does not enter the constant.
  c.A = c.sums.A;
  for (int i = 0; i < kOktavCount; ++i) {
    if (c.tabulated) {
      c.alfa0[i] = TabulatedAlfa(props, i);
    } else {
      c.A[i] += c.sums.AbsorbersSum[i] + c.screenA[i];
      // A room without surface area gets 0 instead of a division by zero.
      c.alfa0[i] = S > 0 ? c.A[i] / S : 0;
    }
    c.alfa[i] = c.alfa0[i];
    if (IsAirBand(i)) {
      const double m = GetSP254AirAttenuation(props.Temperature, props.Humidity, i);
      c.m[static_cast<std::size_t>(i - kFirstAirBand)] = m;
      // With alfa0 = 0.14 at 4000 Hz, 20 degrees and 40 % humidity, m is 0.0078; a mean free path
      // of 10 m gives ml = 0.078 and alfa = 0.14 + 0.86 * 0.078 = 0.207.
      c.alfa[i] = SP254AlfaWithAir(c.alfa[i], m * c.meanFreePath);
    }
    // The absorption area is rebuilt as alfa * S rather than taken from c.A, so that it includes
    // the air and also holds for a tabulated mean.
    c.B[i] = RoomConstantOf(c.alfa[i] * S, c.alfa[i]);
    c.k[i] = GetKdifByAlfaMean(c.alfa[i]);
  }
}

// AlfaMean receives the mean with air and AlfaMean0 the one without. The mean free path is not
// stored here; CalcBpomSP254 writes it itself.
void StoreSP254Constant(TRoomSoundProps& props, const TSP254Constant& c) {
  props.AbsorbersSum = c.sums.AbsorbersSum;
  props.Sogr = c.sums.S;
  props.Asurf = c.A;
  props.AlfaMean = c.alfa;
  props.AlfaMean0 = c.alfa0;
  props.Bpom = c.B;
  props.Kdiff = c.k;
}

// ---- Protocol rows ----

const char* ShapeGroupText(int RoomGeomType) {
  switch (RoomGeomType) {
    case kRoomProportionate:
      return "помещение соразмерное";
    case kRoomFlat:
      return "помещение плоское";
    case kRoomLong:
      return "помещение длинное";
    // An unknown group leaves the cell blank instead of failing the protocol.
    default:
      return "";
  }
}

// The volume of objects shown is Vpr plus the collected bodies, the same two parts that were
// subtracted to get freeVolume. The Subscript and Superscript positions count characters of the
// texts beside them, so a changed text needs its positions changed too.
void WriteRoomShapeRows(TExcelReport& report, const TRoom& r, const TSP254Constant& c) {
  report.ValueRow("Размеры помещения (D - длина, G - ширина, H - высота), м", "архитектурные решения")
      .Merge(5, 8)
      .Text(5, "D = " + FormatFloat("0.##", r.avgRoomLength))
      .Merge(9, 12)
      .Text(9, "G = " + FormatFloat("0.##", r.avgRoomWidth))
      .Merge(13, 15)
      .Text(13, "H = " + FormatFloat("0.##", r.RoomHeight));
  report.ValueRow("Группа помещения в зависимости от соотношения размеров", "п.5.3.2 [21]")
      .Merge(5, kProtocolColumnCount)
      .Text(5, ShapeGroupText(r.SoundProps.RoomGeomType));
  report.ValueRow("Суммарная площадь поверхностей в помещении, Sпом, м2  ", "п.5.3.3 [21]")
      .Subscript(1, 46, 3)
      .Superscript(1, 52)
      .Merge(5, kProtocolColumnCount)
      .Text(5, "Sпом = " + FormatFloat("0.##", c.sums.S))
      .Subscript(5, 2, 3);
  report.NextRow()
      .Merge(1, 2)
      .Text(1, "Объем свободного пространства помещения, Vс.п., м3")
      .Subscript(1, 43, 4)
      .Superscript(1, 50)
      .Text(3, "Vпр = " + FormatFloat("0.##", r.SoundProps.Vpr + c.bodiesVolume) + " (объем предметов)")
      .Subscript(3, 2, 2)
      .Text(kOriginColumn, "V = D*G*H - Vпр")
      .Subscript(kOriginColumn, 14, 2)
      .Merge(5, kProtocolColumnCount)
      .Text(5, "Vс.п. = " + FormatFloat("0.##", c.freeVolume))
      .Subscript(5, 2, 4);
}

void WriteScreenRows(TExcelReport& report, const TSP254Constant& c) {
  for (const TRoomScreen& screen : c.screens) {
    // The bracket closed here is opened in the captions below; both sides of a screen show the
    // same half area.
    const std::string area = FormatFloat("0.# м2", screen.halfArea) + ")";
    WriteAbsorptionRow(report, screen.body->Name + " - внешняя сторона (S=" + area,
                       screen.body->GlobalWallProps.SoundProps.Absorption);
    WriteAbsorptionRow(report, screen.body->Name + " - внутренняя сторона (S=" + area,
                       screen.body->ShieldBackSideProps.SoundProps.Absorption);
  }
}

std::string AlfaMeanCitation(const TRoom& r, const TSP254Constant& c) {
  // The table is tested first, because screens are collected even for a tabulated room but play no
  // part in its mean.
  if (c.tabulated) return "п. " + std::to_string(r.SoundProps.AlfaMeanListIndex) + " в табл. 3 [21]";
  return c.screens.empty() ? "ф-ла (3) [21]" : "ф-ла (41) [21]";
}

void WriteAirRows(TExcelReport& report, const TRoom& r, const TSP254Constant& c) {
  TOktavArray path{};
  path.fill(c.meanFreePath);
  report.ValueRow("Средняя длина свободного пробега звуковых лучей в помещении, ḹ, м", "ф-ла (4) [21]")
      .Bands(path, "#0.00");
  TProtocolRow row = report.NextRow();
  row.Merge(1, 2)
      .Text(1, "Постоянная затухания звуковой энергии в воздухе, 1/м")
      .Text(3, "t = " + FormatFloat("0.0°C", r.SoundProps.Temperature) + ", влажность = " +
                   FormatFloat("0.0%", r.SoundProps.Humidity))
      .Text(kOriginColumn, "табл.4 [21]");
  for (int i = 0; i < kOktavCount; ++i) {
    // The lower bands show a dash, not a zero, since no loss in air is counted there.
    if (IsAirBand(i)) {
      row.Value(kFirstBandColumn + i, c.m[static_cast<std::size_t>(i - kFirstAirBand)], "#0.000");
    } else {
      row.Text(kFirstBandColumn + i, "-");
    }
  }
}

void WriteSP254Rows(TExcelReport& report, const TRoom& r, const TSP254Constant& c) {
  // Changes only the captions of B and k; the values are the same either way.
  const bool withSources = RoomHasNoiseSources(r);
  WriteRoomHeadingRow(report, r);
  WriteRoomShapeRows(report, r, c);
  // Surfaces and screens are listed only if the mean absorption was derived from them.
  if (!c.tabulated) {
    WriteRoomSurfaceRows(report, r, c.sums, "0.## м2");
    WriteScreenRows(report, c);
  }
  report.ValueRow("Средний коэффициент звукопоглощения ограждающих поверхностей, a0", AlfaMeanCitation(r, c))
      .Symbol(1, 63)
      .Subscript(1, 64, 2)
      .Bands(c.alfa0, "#0.000");
  WriteAirRows(report, r, c);
  report.ValueRow("Средний коэффициент звукопоглощения в помещении aср", "ф-ла (5) [21]")
      .Symbol(1, 49)
      .Subscript(1, 50, 2)
      .Bands(c.alfa, "#0.0000");
  report.ValueRow(withSources ? "Акустическая постоянная помещения с источниками шума Bш, м2"
                              : "Акустическая постоянная помещения B, м2",
                  "ф-ла (6) [21]")
      .Bands(c.B, "#0.00");
  report.ValueRow(withSources
                      ? "Коэффициент нарушения диффузности звукового поля в помещении с источниками шума kш"
                      : "Коэффициент нарушения диффузности звукового поля в помещении k",
                  "табл. 5 [21]")
      .Bands(c.k, "#0.00");
}

}  // namespace

double GetSP254AirAttenuationRow(int temperatureRow, double humidity, int octave) {
  // A wrong row or a band without air absorption answers 0, which also keeps the table indexes
  // below in range.
  if (temperatureRow < 0 || temperatureRow >= kSP254TemperatureRows || !IsAirBand(octave)) return 0;
  const auto& row = SP254AirAttenuationTable[static_cast<std::size_t>(temperatureRow)];
  const auto band = static_cast<std::size_t>(octave - kFirstAirBand);
  int lower = 0;
  int upper = 0;
  FindBracket(kSP254HumidityEntries, [&](int e) { return row[static_cast<std::size_t>(e)].Humidity; }, humidity,
              lower, upper);
  const TSP254AirAttenuation& lo = row[static_cast<std::size_t>(lower)];
  const TSP254AirAttenuation& hi = row[static_cast<std::size_t>(upper)];
  // Outside the humidities of the table the nearest entry holds, with no extrapolation: 5 % counts
  // as 10 %, and 95 % as 80 %.
  if (lower == upper) return lo.m[band];
  return InterpolateClamped(lo.m[band], lo.Humidity, hi.m[band], hi.Humidity, humidity);
}

double GetSP254AirAttenuation(double t, double humidity, int octave) {
  if (!IsAirBand(octave)) return 0;
  // Works in two steps: m is found for the humidity in each of two temperature rows, then between
  // those rows. For 15 degrees and 50 % these are the rows of 10 and 20 degrees, each read between
  // its entries for 40 and 60 %. Below 10 degrees or from 30 degrees up a single row answers.
  int lower = 0;
  int upper = 0;
  FindBracket(kSP254TemperatureRows,
              [](int row) { return SP254AirAttenuationTable[static_cast<std::size_t>(row)][0].Temperature; }, t,
              lower, upper);
  const double atLower = GetSP254AirAttenuationRow(lower, humidity, octave);
  if (lower == upper) return atLower;
  const double tLower = SP254AirAttenuationTable[static_cast<std::size_t>(lower)][0].Temperature;
  const double tUpper = SP254AirAttenuationTable[static_cast<std::size_t>(upper)][0].Temperature;
  return InterpolateClamped(atLower, tLower, GetSP254AirAttenuationRow(upper, humidity, octave), tUpper, t);
}

double SP254AlfaWithAir(double alfa0, double ml) {
  // The air acts on the part the surfaces do not absorb, 1 - alfa0. With alfa0 = 0.1, ml = 0.1
  // gives 0.1 + 0.9 * 0.1 = 0.19, and ml = 0.5 takes the exponential form, 1 - 0.9 * 0.607 =
  // 0.454. An ml of 0 returns alfa0 unchanged.
  if (ml < kLinearAirAbsorptionLimit) return alfa0 + (1 - alfa0) * ml;
  return 1 - (1 - alfa0) * std::exp(-ml);
}

TOktavArray CalcBpomSP254(TSoundCommander& commander, TRoom& r) {
  TSP254Constant c;
  c.sums = SumRoomSurfaces(r);
  // Needed for a tabulated room as well, since the bodies reduce the free volume and so shorten
  // the mean free path.
  CollectBodies(r, c);
  c.tabulated = UsesTabulatedAlfa(r.SoundProps);
  // Formula (4): l̄ = 4V/S over the free volume.
  c.freeVolume = r.RoomSurface * r.RoomHeight - r.SoundProps.Vpr - c.bodiesVolume;
  // A free volume of 180 m3 within 216 m2 of surfaces gives 4 * 180 / 216 = 3.33 m. Without
  // surfaces the path is 0 and the air adds nothing.
  c.meanFreePath = c.sums.S > 0 ? 4 * c.freeVolume / c.sums.S : 0;
  r.SoundProps.avgRayLength = c.meanFreePath;
  ComputeBands(r, c);
  StoreSP254Constant(r.SoundProps, c);
  // The room already holds its new values here, so an error while writing the rows does not leave
  // it with the old ones. Without a report the calculation is the same.
  if (TExcelReport* report = RoomConstantProtocol(commander)) {
    WriteSP254Rows(*report, r, c);
  }
  return c.B;
}

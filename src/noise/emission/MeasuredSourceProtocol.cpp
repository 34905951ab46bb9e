// The protocol rows of the measured-source model: what kind of source it is, the given values
// with their data source, the sizes, the measurement surface with its GOST R ISO 3744-2013
// formula, the resulting power and, for a single A-level, the spectral corrections with the
// octave power of the equivalent and of the maximum sound.

#include <string>

#include "core/NumberText.h"
#include "noise/emission/EmissionProtocol.h"
#include "noise/emission/MeasuredSource.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundObj.h"

namespace {

// Height for rows whose caption runs over several lines or whose cell 3 holds d and l on two
// lines.
constexpr double kTallRowHeight = 40;

// A text by the source's geometry: point, line, area.
struct TByGeometry {
  const char* point;
  const char* line;
  const char* area;
  // Position of the 2 of "м2" in the area's text, 0 for none.
  int areaSuperscript;
};

// Any value other than line or area reads as a point. Such a value can arrive here when power was
// given directly, since only the conversion from levels rejects an unknown geometry.
std::string Pick(const TByGeometry& texts, std::uint8_t GeomTip) {
  switch (GeomTip) {
    case kSoundLine: return texts.line;
    case kSoundArea: return texts.area;
    default: return texts.point;
  }
}

// A row of cells 1-3 merged with its caption (the area's "м2" superscript), the origin in 4.
TProtocolRow GeometryRow(TExcelReport& report, const TByGeometry& texts, std::uint8_t GeomTip,
                         const std::string& origin) {
  TProtocolRow row = report.ValueRow(Pick(texts, GeomTip), origin);
  // The position is valid for the area's text alone; in the point and line texts it would raise an
  // unrelated character.
  if (GeomTip == kSoundArea && texts.areaSuperscript > 0) row.Superscript(1, texts.areaSuperscript);
  return row;
}

// Positions count characters from 1: the 2 of "1м2" is the 32nd character of the area's text here
// and the 24th in kAPowerTexts. Rewording a caption ahead of that point means counting again.
constexpr TByGeometry kOctavePowerTexts = {
    "Октавные уровни звуковой мощности источника Lw, дБ",
    "Октавные уровни удельной (на 1м) звуковой мощности источника Lw, дБ",
    "Октавные уровни удельной (на 1м2) звуковой мощности источника Lw, дБ", 32};
constexpr TByGeometry kOctaveAPowerTexts = {
    "Октавные уровни А-корректированной звуковой мощности источника LwA, дБА",
    "Октавные уровни удельной (на 1м) А-корректированной звуковой мощности источника LwA, дБА",
    "Октавные уровни удельной (на 1м2) А-корректированной звуковой мощности источника LwA, дБА", 32};
constexpr TByGeometry kAPowerTexts = {"Уровень звуковой мощности источника LwА, дБА",
                                      "Уровень удельной (на 1м) звуковой мощности источника LwА, дБА",
                                      "Уровень удельной (на 1м2) звуковой мощности источника LwА, дБА", 24};

// The texts of the line source's equations, finite (0) and infinite (1) line.
struct TLineEquationTexts {
  const char* finite;
  const char* infinite;
};
// These texts must stay in step with LineSourceCorrection, which computes K by the same formulas.
// For d = 10 and l = 20 the finite line gives 10 + 8 - 10lg(1.571) = 16.04 dB, the infinite one 10
// + 3 = 13 dB.
constexpr TLineEquationTexts kLineLw = {"Lw = L + 10lg(d) + 8 - 10lg(2arctg(l/2d))", "Lw = L + 10lg(d) + 3"};
constexpr TLineEquationTexts kLineLwA = {"LwA = La + 10lg(d) + 8 - 10lg(2arctg(l/2d))", "LwA = La + 10lg(d) + 3"};
constexpr TLineEquationTexts kLineLwMax = {"LwMax = Lmax + 10lg(d) + 8 - 10lg(2arctg(l/2d))",
                                           "LwMax = Lmax + 10lg(d) + 3"};

// An equation other than the two has no text: its levels were taken as power per metre.
std::string LineEquation(const TLineEquationTexts& texts, int LineLwEquation) {
  // The numbers repeat kFiniteLineEquation and kInfiniteLineEquation, which are local to
  // MeasuredSource.cpp, so a change there has to be made here too.
  if (LineLwEquation == 0) return texts.finite;
  if (LineLwEquation == 1) return texts.infinite;
  return std::string();
}

// What kind of given values the flags stand for.
struct TGiven {
  bool levels;     // levels at a distance (else power)
  bool octave;     // nine bands (else one A-level)
  bool aWeighted;  // octave values A-weighted
};

// The fields are filled by position, and since all three are bool, a changed order in TGiven would
// swap meanings without a compile error.
TGiven GivenOf(const TInitialSoundVals& data) { return {data.isLp, data.isOktav, data.isAkorr}; }

std::string DistanceText(double d) { return "d = " + FormatFloat("0.## м", d); }
std::string DistanceLengthText(double d, double l) {
  return DistanceText(d) + "\nl = " + FormatFloat("0.## м", l);
}

// Works on a local spectrum, so the given levels in the record stay as they are for the row that
// shows them unconverted.
TOktavArray WithoutAWeighting(const TOktavArray& given) {
  TSoundVals v;
  v.Clear();
  v.Okt = given;
  v.MinusA();
  v.KillMinuses();
  return v.Okt;
}

// The octave power the rows show: the given values (without the A-weighting when it was given
// A-weighted), K added to the bands that hold a level.
TOktavArray OctavePower(const TInitialSoundVals& data, double K) {
  // The spectrum is worked out again from the given values because TMeasuredPower carries only the
  // corrections, not the bands. With K = 10 a band of 60 shows 70, while a band at 0 stays 0.
  TSoundVals v;
  v.Clear();
  v.Okt = data.SoundVals.Okt;
  if (data.isAkorr) v.MinusA();
  v.PlusToOktNoZero(K);
  return v.Okt;
}

// A single level spread over the bands: level in every band, K added to the bands that hold a
// level, the correction scale to the positive ones, small bands cleared.
TOktavArray SpreadLevel(double level, double K, const TOktavArray& scale) {
  TSoundVals v;
  v.Clear();
  // The level has to go in first: the bands start cleared, and the two additions after it skip a
  // band at 0. A level of 80 with K = 10 and a band correction of -5 goes 80, 90, 85.
  v.PlusToOkt(level);
  v.PlusToOktNoZero(K);
  v.PlusToOktNoZero(scale);
  v.KillMinuses();
  return v.Okt;
}

// ---- Header ----

std::string GeometryName(std::uint8_t GeomTip) {
  switch (GeomTip) {
    case kSoundLine: return "линейный";
    case kSoundArea: return "площадной";
    default: return "точечный";
  }
}

void WriteHeader(TExcelReport& report, const TInitialSoundVals& data) {
  // These general titles remain when the list has no group with the source's group ID; otherwise
  // the first matching group supplies its own.
  std::string nameTitle = "Вид агрегата/работ:";
  std::string subNameTitle = "Описание агрегата/работ:";
  for (const TSoundGroup& group : SoundGroupsList) {
    if (group.SSGroupID != data.AnySound.SSGroupID) continue;
    nameTitle = group.NameTitle + ":";
    subNameTitle = group.SubNameTitle + ":";
    break;
  }
  WriteEmissionHeaderRow(report, "Тип источника шума:", GeometryName(data.Owner->GeomTip));
  WriteEmissionHeaderRow(report, "Категория источника шума: ", data.AnySound.SSGroupName);
  WriteEmissionHeaderRow(report, nameTitle, data.AnySound.SSName);
  WriteEmissionHeaderRow(report, subNameTitle, data.AnySound.SSSubName);
  WriteSolidAngleRow(report, data.Teta);
}

// ---- Levels given at a distance ----

void WriteMeasuredInput(TExcelReport& report, const TInitialSoundVals& data, const TMeasuredPower& work) {
  const TGiven given = GivenOf(data);
  const std::string origin = data.SourceProps.Alias();
  // Starts a row with the caption, the distance and the origin, and returns it so that each case
  // below adds only its levels.
  const auto inputRow = [&](const std::string& caption, const std::string& rowOrigin) {
    TProtocolRow row = report.NextRow();
    // The distance is the one K was computed with: a line source given with d = 0 shows 1 m here,
    // because LineSourceCorrection replaces the 0.
    row.Merge(1, 2).Text(1, caption).Text(3, DistanceText(work.d)).Text(kOriginColumn, rowOrigin);
    return row;
  };
  if (given.octave && given.aWeighted) {
    // A-weighted bands take two rows, first as given with their data source, then as plain levels
    // with the conversion formula as their origin.
    inputRow("Уровни А-корректированного звукового давления Lа на опорном расстоянии d, дБА", origin)
        .LevelBands(data.SoundVals.Okt);
    inputRow("Уровни L на опорном расстоянии d, дБ", "L = La - Aкорр.").LevelBands(WithoutAWeighting(data.SoundVals.Okt));
  } else if (given.octave) {
    inputRow("Уровни звукового давления L на опорном расстоянии d, дБ", origin).LevelBands(data.SoundVals.Okt);
  } else if (data.isPulse) {
    inputRow("Эквивалентный (La) и максимальный (Lmax) уровни звука на опорном расстоянии d, дБА", origin)
        .Value(kLaColumn, data.SoundVals.La)
        .Value(kMaxLaColumn, data.SoundVals.MaxLa);
  } else {
    // For noise that is not pulsed GetSimpleLw has set MaxLa equal to La, so a maximum here would
    // only repeat the value.
    inputRow("Уровень звука La на опорном расстоянии d, дБА", origin).Value(kLaColumn, data.SoundVals.La);
  }
}

void WritePointSurface(TExcelReport& report, const TInitialSoundVals& data, const TMeasuredPower& work) {
  // The sizes are shown for the sphere too, because they decide the surface: with a largest size
  // of 4 m, d = 8 still takes the box and d = 9 the sphere. The subscripts lower the digits of l1,
  // l2 and l3, the 9th or 10th character of their cells.
  report.NextRow()
      .Merge(1, 3)
      .Merge(5, 7)
      .Merge(8, 10)
      .Merge(11, 13)
      .Text(1, "Габариты источника шума, м")
      .Text(kOriginColumn, "исходные данные")
      .Text(5, "длина (l1) = " + FormatFloat("0.00", data.SrcLength))
      .Subscript(5, 9, 1)
      .Text(8, "ширина (l2) = " + FormatFloat("0.00", data.SrcWidth))
      .Subscript(8, 10, 1)
      .Text(11, "высота (l3) = " + FormatFloat("0.00", data.SrcHeight))
      .Subscript(11, 10, 1);
  // A sphere leaves S and BoxFormula at 0, as its K comes straight from d and W, so there is no
  // surface or formula number to show.
  if (work.Surface != TMeasurementSurface::Box) return;
  // BoxFormula is the branch PointSourceCorrection took. With W above 6, sizes 2, 2 and 1 m and d
  // = 1, a, b and c are all 2, so formula 9 gives S = 4 * 12 = 48 m² and K = 16.81 dB.
  report.NextRow()
      .Merge(1, 3)
      .Merge(5, kProtocolColumnCount)
      .Height(kTallRowHeight)
      .Text(1,
            "Площадь измерительной поверхности, расположенной на расстоянии d от огибающего источник шума "
            "параллелепипеда, S, м2")
      .Text(kOriginColumn, "ф-ла (" + std::to_string(work.BoxFormula) + ") [18])")
      .Small(kOriginColumn)
      .Text(5, " S  = " + FormatFloat("0.00 м2", work.S));
}

void WritePointPower(TExcelReport& report, const TInitialSoundVals& data, const TMeasuredPower& work) {
  const bool box = work.Surface == TMeasurementSurface::Box;
  // One K serves both levels, because for a point source Kmax equals K.
  const double La = data.SoundVals.La + work.K;
  const double MaxLa = data.SoundVals.MaxLa + work.K;
  if (data.isOktav) {
    TProtocolRow row = report.ValueRow("Октавные уровни звуковой мощности источника Lw, дБ",
                                       box ? "Lw = L + 10lg(S)" : "Lw = L + 20lg(d) + 10lg(W)");
    // Character 25 of the sphere's formula is the W that is shown as Ω; the box formula has no W.
    // The A-level formulas are two characters longer ahead of it, hence 27 there.
    if (!box) row.Symbol(kOriginColumn, 25);
    row.LevelBands(OctavePower(data, work.K));
    return;
  }
  if (data.isPulse) {
    TProtocolRow row = report.ValueRow(
        "Эквивалентный (LwA) и максимальный (LwMax) уровни звуковой мощности источника, дБА",
        box ? "LwA = La + 10lg(S)\nLwMax = Lmax + 10lg(S)" : "LwA = La + 20lg(d) + 10lg(W)");
    if (!box) row.Symbol(kOriginColumn, 27);
    row.Value(kLaColumn, La).Value(kMaxLaColumn, MaxLa);
    return;
  }
  if (box) {
    report.ValueRow("Уровень звуковой мощности источника LwA, дБА", "LwA = L + 10lg(S)").Value(kLaColumn, La);
  } else {
    report.ValueRow("Уровни звуковой мощности источника LwA, дБА", "LwA = La + 20lg(d) + 10lg(W)")
        .Symbol(kOriginColumn, 27)
        .Value(kLaColumn, La);
  }
}

// L2 and A4: the maximum sound of a line or area source, as a point source's at d when taken
// from the nearest point.
TProtocolRow NearestPointMaximumRow(TExcelReport& report, const TInitialSoundVals& data,
                                    const TMeasuredPower& work) {
  // The row is returned unfinished when the maximum is not taken from the nearest point: the
  // caller then adds the formula of its own geometry.
  TProtocolRow row = report.NextRow();
  row.Merge(1, 2)
      .Height(kTallRowHeight)
      .Text(1, "Уровень звуковой мощности максимального звука источника LwMax, дБА")
      .Value(kMaxLaColumn, data.SoundVals.MaxLa + work.Kmax);
  // This is the Kmax of ExtendedSourceKmax: d = 10 and W = 6.28 give 20 + 7.98 = 27.98 dB, so an
  // Lmax of 80 becomes 107.98 dBA.
  if (data.isMaxFromNearestPoint)
    row.Text(3, DistanceText(work.d)).Text(kOriginColumn, "LwMax = Lmax + 20lg(d) + 10lg(W)").Symbol(kOriginColumn, 31);
  return row;
}

void WriteLinePower(TExcelReport& report, const TInitialSoundVals& data, const TMeasuredPower& work) {
  const int equation = data.Owner->LineLwEquation;
  const std::string dl = DistanceLengthText(work.d, work.LineLength);
  // Every line row repeats d and l, the two inputs of the finite-line formula, on two lines of
  // cell 3.
  const auto lineRow = [&](const std::string& caption, const std::string& formula) {
    TProtocolRow row = report.NextRow();
    row.Merge(1, 2).Height(kTallRowHeight).Text(1, caption).Text(3, dl).Text(kOriginColumn, formula);
    return row;
  };
  if (data.isOktav) {
    lineRow("Октавные уровни удельной (на 1м) звуковой мощности источника Lw, дБ", LineEquation(kLineLw, equation))
        .LevelBands(OctavePower(data, work.K));
    // Octave levels end here; the single-level rows and the maximum row below belong to one
    // A-level.
    return;
  }
  lineRow("Уровень звуковой мощности источника LwА, дБА", LineEquation(kLineLwA, equation))
      .Value(kLaColumn, data.SoundVals.La + work.K);
  if (!data.isPulse) return;
  TProtocolRow row = NearestPointMaximumRow(report, data, work);
  // Without the nearest-point option Kmax equals K, so the maximum follows the same line equation
  // as La, told with LwMax and Lmax.
  if (!data.isMaxFromNearestPoint) row.Text(3, dl).Text(kOriginColumn, LineEquation(kLineLwMax, equation));
}

void WriteAreaPower(TExcelReport& report, const TInitialSoundVals& data, const TMeasuredPower& work) {
  // For an area source S is the polygon's own surface, whereas for a point source the same field
  // holds the measurement box.
  report.ValueRow("Площадь источника шума S, м2", "исходные данные")
      .Superscript(1, 28)
      .Merge(5, kProtocolColumnCount)
      .Value(5, work.S, "0.00");
  // Sd is the area inside the outline moved outwards by d. With S = 100 and Sd = 200 m², K is
  // 10lg(2) = 3.01 dB, so a La of 70 gives 73.01 dBA per m².
  report.ValueRow(
            "Площадь измерительной поверхности, расположенной на расстоянии d от внешнего контура источника "
            "шума Sd, м2",
            "исходные данные")
      .Height(kTallRowHeight)
      .Subscript(1, 102, 1)
      .Superscript(1, 106)
      .Merge(5, kProtocolColumnCount)
      .Value(5, work.Sd, "0.00");
  if (data.isOktav) {
    report.ValueRow("Октавные уровни удельной (на 1м2) звуковой мощности источника Lw, дБ", "Lw = L + 10lg(Sd/S)")
        .Superscript(1, 32)
        .Subscript(kOriginColumn, 16, 1)
        .LevelBands(OctavePower(data, work.K));
    return;
  }
  report.ValueRow("Уровень звуковой мощности источника LwА, дБА", "LwA = La + 10lg(Sd/S)")
      .Subscript(kOriginColumn, 18, 1)
      .Value(kLaColumn, data.SoundVals.La + work.K);
  if (!data.isPulse) return;
  TProtocolRow row = NearestPointMaximumRow(report, data, work);
  // Here too Kmax equals K, so the maximum takes the area ratio; the nearest-point case already
  // has its formula from the shared row.
  if (!data.isMaxFromNearestPoint)
    row.Text(kOriginColumn, "LwMax = Lmax + 10lg(Sd/S)").Subscript(kOriginColumn, 22, 1);
}

// ---- Spectral conversion of a single A-level ----

void WriteScaleRow(TExcelReport& report, const TInitialSoundVals& data) {
  // Only this row gets the copy with NaN for bands without data; the octave power rows take the
  // stored scale, since NaN would carry through their additions. The D at character 25 is switched
  // to the symbol font, and the LA after it is lowered.
  report
      .ValueRow("Спектральные поправки К(DLA) для разложения общего уровня звуковой мощности в спектр по "
                "октавным полосам, дБ",
                data.KorrScale.Source.Alias())
      .Symbol(1, 25)
      .Subscript(1, 26, 2)
      .Bands(ShownScale(data.KorrScale.Scale));
}

void WriteSpectrumRows(TExcelReport& report, const TInitialSoundVals& data, const TMeasuredPower& work) {
  const std::uint8_t geom = data.Owner->GeomTip;
  WriteScaleRow(report, data);
  // The correction is applied on top of power, not of the measured level: La plus K first, then
  // the band's value from the scale.
  GeometryRow(report, kOctavePowerTexts, geom, "Lw = LwA + К(DLA)")
      .Symbol(kOriginColumn, 14)
      .Subscript(kOriginColumn, 15, 2)
      .LevelBands(SpreadLevel(data.SoundVals.La, work.K, data.KorrScale.Scale));
  if (!data.isPulse) return;
  const TByGeometry maximumTexts = {
      "Октавные уровни звуковой мощности максимального звука источника Lwx, дБ",
      "Октавные уровни удельной (на 1м) звуковой мощности максимального звука источника Lwx, дБ",
      "Октавные уровни удельной (на 1м2) звуковой мощности максимального звука источника Lwx, дБ", 0};
  // A maximum taken from the nearest point is converted as a point source's total power, so its
  // caption must not say per metre or per m², even for a line or area source.
  const std::uint8_t maximumGeom = data.isMaxFromNearestPoint ? kSoundPoint : geom;
  // Starts from MaxLa with Kmax, which differs from K when the nearest-point option is on for a
  // line or area source.
  GeometryRow(report, maximumTexts, maximumGeom, "Lwx = LwMax + К(DLA)")
      .Symbol(kOriginColumn, 17)
      .Subscript(kOriginColumn, 18, 2)
      .LevelBands(SpreadLevel(data.SoundVals.MaxLa, work.Kmax, data.KorrScale.Scale));
}

// ---- Power given ----

void WriteGivenPower(TExcelReport& report, const TInitialSoundVals& data) {
  const std::uint8_t geom = data.Owner->GeomTip;
  const std::string origin = data.SourceProps.Alias();
  // The A-weighted flag counts only together with octave values; a single level goes to the last
  // branch whatever the flag says.
  if (data.isOktav && data.isAkorr) {
    GeometryRow(report, kOctaveAPowerTexts, geom, origin).LevelBands(data.SoundVals.Okt);
    // The weighting stands between the given and the converted bands so that the subtraction can
    // be followed: 70 dBA with a weighting of -10 dB gives 80 dB.
    report.ValueRow("Шкала А-коррекции (А), дБ", "").Bands(kAWeighting);
    GeometryRow(report, kOctavePowerTexts, geom, "Lw = LwA - A").LevelBands(WithoutAWeighting(data.SoundVals.Okt));
  } else if (data.isOktav) {
    GeometryRow(report, kOctavePowerTexts, geom, origin).LevelBands(data.SoundVals.Okt);
  } else {
    GeometryRow(report, kAPowerTexts, geom, origin).Value(kLaColumn, data.SoundVals.La);
    WriteScaleRow(report, data);
    // K is 0 because the given level is already power; only the scale is applied.
    GeometryRow(report, kOctavePowerTexts, geom, "Lw = LwA + К(DLA)")
        .Symbol(kOriginColumn, 14)
        .Subscript(kOriginColumn, 15, 2)
        .LevelBands(SpreadLevel(data.SoundVals.La, 0, data.KorrScale.Scale));
  }
}

}  // namespace

// Has to run after the model's calculation: it needs the finished work values and reads what the
// model wrote back into the record, such as MaxLa raised to at least La. The source must be
// present, as its geometry is read without a check.
void WriteMeasuredSourceRows(TExcelReport& report, const TInitialSoundVals& data, const TMeasuredPower& work) {
  WriteHeader(report, data);
  // Power given directly has no distance or measurement surface, so its rows replace all those
  // below.
  if (!data.isLp) {
    WriteGivenPower(report, data);
    return;
  }
  WriteMeasuredInput(report, data, work);
  // The surface, not the source's geometry, selects the rows, so they match the branch that
  // produced K. Levels at a distance always come with a surface, because the conversion sets one
  // or throws.
  switch (work.Surface) {
    case TMeasurementSurface::Box:
    case TMeasurementSurface::Sphere:
      WritePointSurface(report, data, work);
      WritePointPower(report, data, work);
      break;
    case TMeasurementSurface::Line: WriteLinePower(report, data, work); break;
    case TMeasurementSurface::Area: WriteAreaPower(report, data, work); break;
    case TMeasurementSurface::None: break;
  }
  // Octave values already are a spectrum; only a single A-level has to be spread over the bands,
  // after its total power has been shown.
  if (!data.isOktav) WriteSpectrumRows(report, data, work);
}

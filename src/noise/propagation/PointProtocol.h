#pragma once
// The calculation protocol of one point source (or one equivalent point of a line or area) at one
// calculation point outdoors: the rows in which an engineer follows every term of ISO 9613-2 —
// the header with the power, directivity, divergence and air absorption (group A), the obstacle
// message (B), the direct sound before the image sources are added (C), each image in short form
// (D), the sum of the images (E) and the level of the source at the point (F). The rows of
// ground, screening, foliage and of each image source come from their own units between them.
//
// The writers only write: the caller decides by its protocol switches whether a group is wanted,
// and computes every value before it writes the rows that show it. A failure of the report
// reaches the caller.

#include <string>
#include <string_view>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/SoundPath.h"
#include "noise/propagation/WayLevels.h"

class TExcelReport;
class TProtocolRow;
class TSoundObj;
class TMicrofObj;
struct TPropagationState;
struct TSourceProps;

// Rows of the day are written for a point that evaluates the day (TimeTip 0 or 1), rows of the
// night for one that evaluates the night (TimeTip 0 or 2).
bool WritesDay(const TMicrofObj& Mic);
bool WritesNight(const TMicrofObj& Mic);
// The periods a point's rows show, as its TimeTip chooses them; kept by value with recorded rows,
// so that they are written without the point.
struct TRowPeriods {
  bool Day = true;
  bool Night = true;
};
TRowPeriods RowPeriodsOf(const TMicrofObj& Mic);
// "днём" or "ночью", as the captions name the period, and the levels of that period.
const char* PeriodWord(bool day);
const TSoundVals& PeriodOf(const TDayNightVals& vals, bool day);

// ---- Rows shared with the image sources ----

// "Поправка на телесный угол DW, дБ": the solid angle Teta, sr, and DW in every band.
void WriteSolidAngleRow(TExcelReport& report, double Teta, double DW);
// "Показатель направленности источника Di, дБ": the angle between the source's direction and the
// path, degrees (shown only with useDirection), the diagram's data source and Di per band.
void WriteDirectivityIndexRow(TExcelReport& report, bool useDirection, double angle,
                              const TSourceProps& source, const TOktavArray& Di);
// "Поправка на направленность источника <symbol>, дБ": the total DW + Di per band.
void WriteDirectivityRow(TExcelReport& report, const std::string& symbol, const TOktavArray& Dc);
// "Затухание из-за геометрической дивергенции, Adiv, дБ" over the distance, m.
void WriteDivergenceRow(TExcelReport& report, double distance, double Adiv);
// The air absorption coefficients of the calculation's atmosphere (the temperature written with
// temperaturePattern) and the attenuation Aatm per band.
void WriteAirAbsorptionRows(TExcelReport& report, const TPropagationState& air, const TOktavArray& Aatm,
                            std::string_view temperaturePattern);
// A bold row of levels: caption over cells 1-3, the citation small in 4, the bands, La and MaxLa.
TProtocolRow WriteLevelsRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                            const TSoundVals& levels);
// A title over cells 1-15, the whole row bold.
void WriteBoldNoteRow(TExcelReport& report, const std::string& text);
// La of the bands alone (as CalcLa finds it), for sums whose La was never computed.
double BandsLa(const TSoundVals& levels);

// ---- The point source's own rows ----

class TPointProtocol {
 public:
  // Rows of the point named Name of source Snd at calculation point Mic go into the report.
  TPointProtocol(TExcelReport& report, const TSoundObj& Snd, const TMicrofObj& Mic, const std::string& Name);
  TPointProtocol(TExcelReport& report, const TSoundObj& Snd, TRowPeriods periods, const std::string& Name);

  // Group A: the title, the power of the point (its piece), then directivity, divergence and air
  // absorption.
  void WriteHeader(const TSoundPath& path, const TWayPiece& piece, const TPointTerms& terms,
                   const TPropagationState& air);
  // Group A in its three parts, as the simplified mode writes them apart: the title; the power
  // (the gradient row citing the simplified mode's tables when `simplified`), directivity and
  // divergence; the air absorption.
  void WriteTitleRow(const TSoundPath& path);
  void WriteSourceTerms(const TSoundPath& path, const TWayPiece& piece, const TPointTerms& terms,
                        bool simplified);
  void WriteAirAbsorption(const TPointTerms& terms, const TPropagationState& air);
  // The simplified mode's background cut: the red row, then the levels L of the periods the
  // point evaluates.
  void WriteBackgroundCut(const TDayNightVals& L);
  // Group B: the source lies inside an obstacle.
  void WriteObstacle();
  // Group C: the direct sound L (and for an impulsive source the levels M of its maximum), then
  // the title of the reflected sound.
  void WriteDirectSound(const TDayNightVals& L, const TDayNightVals& M);
  // Group D: image number k in short form.
  void WriteImage(int k, const TDayNightVals& E);
  // Group E: the sum W of the images.
  void WriteImageSum(const TDayNightVals& W);
  // Group F: the level of the source at the point, citing the image sources when withImages.
  void WriteResult(const TDayNightVals& result, bool withImages);

 private:
  void WriteTitle(const TXYZ& P);
  void WritePointPower();
  void WriteLinePiecePower(const TWayPiece& piece, const TPointTerms& terms);
  void WriteSurfacePiecePower(const TWayPiece& piece);
  void WriteGradient(const TWayPiece& piece, bool simplified);

  TExcelReport& report_;
  const TSoundObj& snd_;
  std::string name_;
  bool day_;
  bool night_;
};

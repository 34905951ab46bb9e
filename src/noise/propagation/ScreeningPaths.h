#pragma once
// What the screening by obstacles (Screening.h, ISO 9613-2 clause 7.4) and its barrier variant
// (BarrierAttenuation.h, GOST R 56234) share: the four diffraction paths of a trace taken in the
// order upper, left, right, lower; the horizontal size of the screen; the path difference z,
// the meteorological correction Kmet, the constant C3 and the attenuation Dz of one path per
// octave band (formulas (14), (15) and (18)); the combination of several paths; and the protocol
// rows both write alike.

#include <array>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "world/queries/TraceResult.h"

class TExcelReport;
struct TPropagationState;

// The four paths in the order they are computed, combined and printed (Dz1 to Dz4).
enum class TScreeningSide { Up = 0, Left = 1, Right = 2, Down = 3 };
inline constexpr std::array<TScreeningSide, 4> kScreeningSides = {TScreeningSide::Up, TScreeningSide::Left,
                                                                  TScreeningSide::Right, TScreeningSide::Down};

// The screen's horizontal size a lone lateral path adds for the unknown far end, m.
inline constexpr double kLoneLateralPathExtra = 11;
// The caps of the total screening of clause 7.4 (Use2025): 20 dB, 25 dB once a path runs over a
// thick obstacle (e above kThickScreenEdgeDistance); without the switch, in practice none.
inline constexpr double kScreeningCap = 20;
inline constexpr double kThickScreeningCap = 25;
inline constexpr double kNoScreeningCap = 1000;
inline constexpr double kThickScreenEdgeDistance = 1;

bool IsLateral(TScreeningSide side);
TTrace& PathOf(TTraceResult& Trace, TScreeningSide side);
const TTrace& PathOf(const TTraceResult& Trace, TScreeningSide side);

// A path is used when it is not off and runs over at least one diffraction point (source, edge,
// receiver). Every path with fewer points is marked off. True when some path is used.
bool MarkEmptyPaths(TTraceResult& Trace);
bool IsUsedPath(const TTrace& path);

// The horizontal size lэкр of the screen from the distances of the lateral paths' first
// diffraction points to the segment pBeg-pEnd: both paths give the sum (near-miss paths the
// nearer, non-zero one); a lone path its own distance, plus kLoneLateralPathExtra unless the
// paths are near-miss paths; none gives 0. Left and right are treated alike, so that a scene
// and its mirror image get the same size.
double ScreenWidth(const TTraceResult& Trace);

// One diffraction path with the quantities of formulas (14) to (18).
struct TScreeningPath {
  TScreeningSide Side = TScreeningSide::Up;
  // First and last diffraction point.
  TXYZ Pss;
  TXYZ Psr;
  // Source-receiver distance, source to Pss, receiver to Psr, Pss to Psr, path difference; m.
  double d = 0;
  double dss = 0;
  double dsr = 0;
  double e = 0;
  double z = 0;
  double Kmet = 1;
  TOktavArray C3{};
  TOktavArray Dz{};
};

// The paths of one way round its obstacles, at most one per side in the order they are computed:
// part of the way's record, held without storage of its own so that a path costs no allocation,
// and with room only for the paths it holds: a way made with none (most ways are free) sets no
// byte of the room of four.
template <typename TPath>
class TPathsPerSide {
  static_assert(std::is_trivially_copyable_v<TPath> && std::is_trivially_destructible_v<TPath>,
                "the paths are copied as the bytes they are");

 public:
  void push_back(const TPath& path) {
    if (count_ == kScreeningSides.size()) throw std::out_of_range("more than one path per side");
    new (room_ + count_ * sizeof(TPath)) TPath(path);
    ++count_;
  }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  const TPath* begin() const { return std::launder(reinterpret_cast<const TPath*>(room_)); }
  const TPath* end() const { return begin() + count_; }
  TPath* begin() { return std::launder(reinterpret_cast<TPath*>(room_)); }
  TPath* end() { return begin() + count_; }

 private:
  alignas(TPath) unsigned char room_[kScreeningSides.size() * sizeof(TPath)];
  std::size_t count_ = 0;
};

// What the protocol shows of a trace's paths: near-miss paths (the way passes its obstacles, so
// z is negative), and both lateral paths used.
struct TTraceShape {
  bool NearMiss = false;
  bool BothSides = false;
};
TTraceShape TraceShapeOf(const TTraceResult& Trace);

// How e is measured: the straight distance Pss-Psr (clause 7.4), or along the path from Pss to
// Psr with edges closer than kSingleEdgeDistance counted as one (GOST R 56234).
enum class TEdgeDistance { Straight, AlongPath };
inline constexpr double kSingleEdgeDistance = 0.3;

// The screens on a way as the tracing measured them: the paths round the obstacles with their
// geometry (Pss, Psr, d, dss, dsr, e, z; the terms of a path are left for the screening to
// compute), the screen's horizontal size and the trace's shape. No path: none leads round.
struct TScreens {
  TPathsPerSide<TScreeningPath> Paths;
  double ScreenWidth = 0;
  TTraceShape Shape;
};

// The screens of a trace: every used path in the order upper, left, right, lower, its e measured
// as `edges` says; for the barrier variant (AlongPath) of an upper and a lower path only the upper
// one. Every path of the trace with no diffraction point is marked OffTrace.
TScreens MeasureScreens(TTraceResult& Trace, TEdgeDistance edges);

// The screens of a way as the screening (Screening.h) computed them: its paths, the screen's size
// and the trace's shape, with the terms computed from them: each path's Dz, the total before the
// cap, the cap in force and whether it acted.
struct TScreeningOutcome {
  TPathsPerSide<TScreeningPath> Paths;
  double ScreenWidth = 0;
  TTraceShape Shape;
  TOktavArray Uncapped{};
  double Cap = kNoScreeningCap;
  bool Capped = false;
  // The total Dz after the cap.
  TOktavArray Total{};
};

// The same for the barrier variant (BarrierAttenuation.h): each path with its Abar per band. Its
// total (BarrierTotalOf) starts from the cap in force before the first path and leaves the cap in
// force after the last one.
struct TBarrierPath {
  TScreeningPath Path;
  TOktavArray Abar{};
};
struct TBarrierOutcome {
  TPathsPerSide<TBarrierPath> Paths;
  double ScreenWidth = 0;
  TTraceShape Shape;
  double Cap = kNoScreeningCap;
  bool Capped = false;
  // The total Abar.
  TOktavArray Total{};
};

// The geometry of a used path: Pss, Psr, d, dss, dsr, e and z (negative for near-miss paths).
TScreeningPath MeasurePath(const TTraceResult& Trace, TScreeningSide side, TEdgeDistance edges);
// Kmet, C3 and Dz per band of a measured path; a lateral path gets Dz 0 in the bands whose
// wavelength exceeds the screen's size.
void DiffractPath(TScreeningPath& path, const TPropagationState& state, double screenWidth);

// Formula (18); 1 for z <= 0.
double ScreeningKmet(double dss, double dsr, double d, double z);
// Formula (15); 1 for a single diffraction (e = 0).
double ScreeningC3(double lambda, double e);
// Formula (14); 0 when negative or when the logarithm has no positive argument (a strongly
// negative z gives a NaN or -inf there).
double ScreeningDz(double lambda, double C2, double C3, double z, double Kmet);

// Combines one more path into the total by the inverse energy sum; the first path starts it.
void CombinePath(TSoundVals& total, bool first, const TOktavArray& path);
bool AnyBandAboveZero(const TOktavArray& bands);

// ---- Protocol rows shared by both screening calculations ----

// The start of a path's short-form caption ("Снижение уровня звукового давления препятствием
// сверху от трассы ИШ-РТ" ...); the calculation adds the quantity's name and unit.
std::string PathCaptionStart(TScreeningSide side, bool nearMiss);
// The full-form title of a path ("Препятствие сверху от трассы ИШ-РТ" ...).
std::string PathTitle(TScreeningSide side, bool nearMiss);
// "z = 0.50м (разность путей)".
std::string PathDifferenceText(double z);
void WriteScreeningTitleRow(TExcelReport& report);
void WriteWaveLengthRow(TExcelReport& report, const TPropagationState& state);
void WriteScreenWidthRow(TExcelReport& report, const TPropagationState& state, double screenWidth);
// Rows 5a to 5d of a path in the full form; the title in cell 1 is merged down over titleRows.
void WritePathDetailRows(TExcelReport& report, const TScreeningPath& path, bool nearMiss, double C2,
                         int titleRows);
void WriteNearMissNoteRow(TExcelReport& report);

#include "noise/model/Directivity.h"

#include <cmath>
#include <utility>

#include "core/Angles.h"
#include "core/VectorMath.h"

namespace {

// A step diagram longer than this cannot be meant (a step of a tiny fraction of a degree); it is
// left cleared instead of exhausting memory.
constexpr double kMaxStepDiagramEntries = 1e6;
// Length of the main direction when it is turned into a second point of its line, m.
constexpr double kDirectionPointDistance = 10;

// The value at ang between the entries lo and hi (lo.Angle < ang < hi.Angle).
double InterpolateValue(double lo, double hi, double loAngle, double hiAngle, double ang) {
  return hi - (hi - lo) / (hiAngle - loAngle) * (hiAngle - ang);
}

TOktavArray InterpolateValue(const TOktavArray& lo, const TOktavArray& hi, double loAngle, double hiAngle,
                             double ang) {
  TOktavArray result;
  for (int b = 0; b < kOktavCount; ++b) result[b] = InterpolateValue(lo[b], hi[b], loAngle, hiAngle, ang);
  return result;
}

// The operations below are shared by both diagram forms; Value is the type of one entry's
// correction (a real or an octave array), and Value{} is no correction.
template <typename Diagram, typename Value>
int AddEntry(Diagram& diagram, double angle, const Value& value) {
  auto& entries = diagram.Directions;
  if (entries.size() > 1) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].Angle == angle) {
        entries[i].Val = value;
        return static_cast<int>(i);
      }
    }
  }
  entries.push_back({angle, value});
  const int appendedAt = static_cast<int>(entries.size()) - 1;
  diagram.Sort();
  return appendedAt;
}

// Exchange sort: entry i is swapped with every later entry whose angle is smaller.
template <typename Diagram>
void SortEntries(Diagram& diagram) {
  diagram.Sorted = false;
  auto& entries = diagram.Directions;
  if (entries.size() < 2) return;
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      if (entries[j].Angle < entries[i].Angle) std::swap(entries[i], entries[j]);
    }
  }
  diagram.Sorted = true;
}

template <typename Diagram>
void FillStepEntries(Diagram& diagram, double angleStep) {
  if (angleStep <= 0) return;
  diagram.Clear();
  const double count = std::trunc(180 / angleStep) + 1;
  if (!(count <= kMaxStepDiagramEntries)) return;
  using Entry = typename decltype(diagram.Directions)::value_type;
  for (long long k = 0; k < static_cast<long long>(count); ++k) {
    Entry entry;
    entry.Angle = static_cast<double>(k) * angleStep;
    diagram.Directions.push_back(entry);
  }
}

template <typename Diagram>
void DeleteEntry(Diagram& diagram, int idx) {
  if (idx < 0 || idx >= static_cast<int>(diagram.Directions.size())) return;
  diagram.Directions.erase(diagram.Directions.begin() + idx);
}

// The value at ang in entries sorted by angle; no correction outside them or with fewer than two.
template <typename Entries>
auto ValueInSortedEntries(const Entries& entries, double ang) {
  using Value = decltype(entries.front().Val);
  if (entries.size() < 2) return Value{};
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    const auto& lo = entries[i];
    const auto& hi = entries[i + 1];
    if (ang == lo.Angle) return lo.Val;
    if (ang == hi.Angle) return hi.Val;
    if (lo.Angle < ang && ang < hi.Angle) return InterpolateValue(lo.Val, hi.Val, lo.Angle, hi.Angle, ang);
  }
  return Value{};
}

// A diagram of fewer than two entries is never marked sorted, and sorting it changes nothing.
template <typename Diagram>
bool NeedsSorting(const Diagram& diagram) {
  return !diagram.Sorted && diagram.Directions.size() >= 2;
}

template <typename Diagram>
auto ValueAtAngle(Diagram& diagram, double ang) {
  if (NeedsSorting(diagram)) diagram.Sort();
  return ValueInSortedEntries(diagram.Directions, ang);
}

// The same on a diagram that is only read: an unsorted one is sorted in a copy.
template <typename Diagram>
auto ValueAtAngleReadOnly(const Diagram& diagram, double ang) {
  if (!NeedsSorting(diagram)) return ValueInSortedEntries(diagram.Directions, ang);
  Diagram sorted = diagram;
  sorted.Sort();
  return ValueInSortedEntries(sorted.Directions, ang);
}

// The angle in degrees between the main direction and the line from sp to mp, into Ang; false
// (Ang 0) for a zero direction, which gives no correction.
bool AngleTowards(const TXYZ& direction, const TXYZ& sp, const TXYZ& mp, double& Ang) {
  Ang = 0;
  TXYZ unit = direction;
  NormalizeVector(unit);
  if (unit.x == 0 && unit.y == 0 && unit.z == 0) return false;
  const TXYZ ahead = MakeXYZ(sp.x + kDirectionPointDistance * unit.x, sp.y + kDirectionPointDistance * unit.y,
                             sp.z + kDirectionPointDistance * unit.z);
  double angle = AngleBetweenSegments(sp, ahead, sp, mp);
  if (angle > 180) angle = 360 - angle;
  Ang = angle;
  return true;
}

template <typename Diagram>
auto ValueTowards(Diagram& diagram, const TXYZ& direction, const TXYZ& sp, const TXYZ& mp, double& Ang) {
  using Value = decltype(ValueAtAngle(diagram, 0.0));
  return AngleTowards(direction, sp, mp, Ang) ? ValueAtAngle(diagram, Ang) : Value{};
}

}  // namespace

// ---- TOktavDirectivity -------------------------------------------------------------------------

void TOktavDirectionVal::AssignSingleVal(double fVal) {
  Val.fill(fVal);
}

int TOktavDirectivity::AddDirection(double Angle, const TOktavArray& Val) {
  return AddEntry(*this, Angle, Val);
}

int TOktavDirectivity::AddDirection(double Angle, double Val) {
  TOktavArray bands;
  bands.fill(Val);
  return AddEntry(*this, Angle, bands);
}

void TOktavDirectivity::AddStepDiagram(double AngleStep) {
  FillStepEntries(*this, AngleStep);
}

void TOktavDirectivity::Assign(const TOktavDirectivity& fDir) {
  *this = fDir;
}

void TOktavDirectivity::AssignSimpleDirectivity(const TDirectivity& fDir) {
  Name = fDir.Name;
  Sorted = fDir.Sorted;
  Source = fDir.Source;
  Directions.clear();
  for (const TDirectionVal& single : fDir.Directions) {
    TOktavDirectionVal entry;
    entry.Angle = single.Angle;
    entry.AssignSingleVal(single.Val);
    Directions.push_back(entry);
  }
}

void TOktavDirectivity::Clear() {
  Directions.clear();
  Sorted = false;
}

void TOktavDirectivity::DeleteDirection(int idx) {
  DeleteEntry(*this, idx);
}

void TOktavDirectivity::Sort() {
  SortEntries(*this);
}

TOktavArray TOktavDirectivity::GetValByAngle(double ang) {
  return ValueAtAngle(*this, ang);
}

TOktavArray TOktavDirectivity::GetValByDirection(const TXYZ& direction, const TXYZ& sp, const TXYZ& mp,
                                                 double& Ang) {
  return ValueTowards(*this, direction, sp, mp, Ang);
}

TOktavArray TOktavDirectivity::GetValByDirection(const TXYZ& direction, const TXYZ& sp, const TXYZ& mp,
                                                 double& Ang) const {
  return AngleTowards(direction, sp, mp, Ang) ? ValueAtAngleReadOnly(*this, Ang) : TOktavArray{};
}

// ---- TDirectivity ------------------------------------------------------------------------------

int TDirectivity::AddDirection(double Angle, double Val) {
  return AddEntry(*this, Angle, Val);
}

void TDirectivity::AddStepDiagram(double AngleStep) {
  FillStepEntries(*this, AngleStep);
}

void TDirectivity::Assign(const TDirectivity& fDir) {
  *this = fDir;
}

void TDirectivity::Clear() {
  Directions.clear();
  Sorted = false;
}

void TDirectivity::DeleteDirection(int idx) {
  DeleteEntry(*this, idx);
}

void TDirectivity::Sort() {
  SortEntries(*this);
}

double TDirectivity::GetValByAngle(double ang) {
  return ValueAtAngle(*this, ang);
}

double TDirectivity::GetValByDirection(const TXYZ& direction, const TXYZ& sp, const TXYZ& mp, double& Ang) {
  return ValueTowards(*this, direction, sp, mp, Ang);
}

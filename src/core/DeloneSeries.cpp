// The value series of a field: the table of series names and its text form, the switch of the
// current series, the interpolation of a level along an edge, and the field's limits (outline,
// plane frame, bounding boxes).

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "core/Offsets.h"
#include "core/Triangulation.h"

namespace {

// Closing point of an outline.
constexpr double kSamePoint = 0.001;
// The world outline lies this far outside the border ribs.
constexpr double kBorderOffset = 0.1;
// The separator of the text form of the series names, which a name therefore cannot hold.
constexpr char kNamesSeparator = ';';

constexpr const char* kNameCaption = "Ввод названия";
constexpr const char* kNamePrompt = "Введите новое название для ряда";

}  // namespace

bool TDelone::InitValuesArray(const std::vector<std::string>& fValueNames,
                              const std::vector<double>& fDefaultVals, int fValueIndex) {
  if (fValueNames.size() != fDefaultVals.size()) return false;
  if (fValueIndex < 0 || fValueIndex >= static_cast<int>(fValueNames.size())) return false;
  ValuesNames = fValueNames;
  CurValueIndex = fValueIndex;
  for (TNode* n : NodesList) {
    n->Values = fDefaultVals;
    n->ChangeVal(fValueIndex);
    n->ColorVal = kUncolouredNode;
  }
  return true;
}

int TDelone::ValueNameIndex(const std::string& ValueName) const {
  for (size_t i = 0; i < ValuesNames.size(); ++i)
    if (ValuesNames[i] == ValueName) return static_cast<int>(i);
  return -1;
}

TDelone::TSeriesNameCheck TDelone::CheckSeriesName(const std::string& name) const {
  TSeriesNameCheck check;
  check.Caption = kNameCaption;
  check.Prompt = kNamePrompt;
  // A name with the separator would come back from the field file as two names and shift
  // every series after it: it is refused and another name asked for.
  if (name.find(kNamesSeparator) != std::string::npos) {
    check.Kind = TSeriesNameCheck::TKind::Refused;
    check.Text = "Название ряда не может содержать символ \";\"!";
    check.Proposal = name;
    std::replace(check.Proposal.begin(), check.Proposal.end(), kNamesSeparator, ',');
    return check;
  }
  if (ValueNameIndex(name) >= 0) {
    check.Kind = TSeriesNameCheck::TKind::Taken;
    check.Text = "Ряд с таким названием (" + name + ") уже есть! Записать новые данные поверх старых?";
    check.Proposal = name + "_2";
  }
  return check;
}

int TDelone::AddToNamesArray(const std::string& fValueName, double fDefaultVal) {
  if (fValueName.find(kNamesSeparator) != std::string::npos) return -1;
  const int index = ValueNameIndex(fValueName);
  if (index >= 0) return index;
  ValuesNames.push_back(fValueName);
  for (TNode* n : NodesList) n->Values.push_back(fDefaultVal);
  return static_cast<int>(ValuesNames.size()) - 1;
}

std::string TDelone::SeriesDeletionRefusal(const std::string& ValueName) const {
  const int index = ValueNameIndex(ValueName);
  if (index < 0) return "Не выбран ряд для удаления!";
  if (index < kStandardSeriesCount) return "Стандартные ряды удалить нельзя!";
  return {};
}

std::string TDelone::SeriesDeletionQuestion(const std::string& ValueName) {
  return "Вы действительно хотите удалить ряд " + ValueName + "?";
}

bool TDelone::DeleteFromNamesArray(const std::string& ValueName) {
  if (!SeriesDeletionRefusal(ValueName).empty()) return false;
  const int index = ValueNameIndex(ValueName);
  ValuesNames.erase(ValuesNames.begin() + index);
  for (TNode* n : NodesList) n->DeleteVal(index);
  // The current series may have been the deleted one or one behind it: the field shows
  // series 0, as its nodes do, with the range and pictures to match.
  ChangeValueIndex(0);
  return true;
}

bool TDelone::HasLevel(double value) const {
  constexpr int kNoiseField = 0;
  constexpr int kRecalculatedAsNoise = 3;
  if (!std::isfinite(value)) return false;
  return value != 0 || (DataFieldType != kNoiseField && DataFieldType != kRecalculatedAsNoise);
}

void TDelone::WidenRange(double value) {
  if (!HasLevel(value)) return;
  if (!HasLevel(MinVal) || value < MinVal) MinVal = value;
  if (!HasLevel(MaxVal) || value > MaxVal) MaxVal = value;
}

void TDelone::ChangeValueIndex(int NewIndex) {
  if (NewIndex < 0 || NewIndex >= static_cast<int>(ValuesNames.size())) return;
  CurValueIndex = NewIndex;
  bool first = true;
  MinVal = MaxVal = 0;
  for (TNode* n : NodesList) {
    // A node laid in while forcing a constraint edge may still lack its values: it has none (0).
    if (n->Values.size() < ValuesNames.size()) n->Values.resize(ValuesNames.size());
    n->ChangeVal(NewIndex);
    if (!HasLevel(n->Val)) continue;
    if (first) {
      MinVal = MaxVal = n->Val;
      first = false;
    } else {
      if (n->Val < MinVal) MinVal = n->Val;
      if (n->Val > MaxVal) MaxVal = n->Val;
    }
  }
  if (!isManualLimits) {
    ManualMin = MinVal;
    ManualMax = MaxVal;
  }
  MakeIsolines();
  ResetColorSheme();
}

void TDelone::StrToValuesNames(const std::string& str) {
  std::vector<std::string> names;
  std::string current;
  for (char c : str) {
    if (c == kNamesSeparator) {
      names.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!names.empty()) ValuesNames = std::move(names);
}

std::string TDelone::ValuesNamesToStr() const {
  std::string out;
  for (const std::string& name : ValuesNames) {
    out += name;
    out += kNamesSeparator;
  }
  return out;
}

namespace {

TXYZ Interpolate(const TXYZ& c1, double v1, const TXYZ& c2, double v2, double val) {
  if (v2 == v1) return c2;
  const double k = (v2 - val) / (v2 - v1);
  return MakeXYZ(c2.x - k * (c2.x - c1.x), c2.y - k * (c2.y - c1.y), c2.z - k * (c2.z - c1.z));
}

}  // namespace

TXYZ TDelone::FindLinValPnt(const TNode* Node1, const TNode* Node2, double val) const {
  if (is3D) return FindLinValPnt3D(Node1, Node2, val);
  return Interpolate(Node1->Coord, Node1->Val, Node2->Coord, Node2->Val, val);
}

TXYZ TDelone::FindLinValPnt3D(const TNode* Node1, const TNode* Node2, double val) const {
  return Interpolate(Node1->Coord3D, Node1->Val, Node2->Coord3D, Node2->Val, val);
}

// The level falls by k·log10(r) at r metres from the louder node A: A.Val at 1 m, B.Val at B.
TXYZ TDelone::FindLogValPnt(const TNode* Node1, const TNode* Node2, double val) const {
  const TNode* A = Node1->Val > Node2->Val ? Node1 : Node2;
  const TNode* B = A == Node1 ? Node2 : Node1;
  const double d = Distance3D(A->Coord, B->Coord);
  const double k = (A->Val - B->Val) / std::log10(d);
  const double t = std::pow(10.0, (A->Val - val) / k);
  return PointAlongLine(A->Coord, B->Coord, t);
}

void TDelone::BoundsOfBorder2D() {
  if (Border2D.empty()) return;
  TXYZ lo = MakeXYZ(Border2D[0].x, Border2D[0].y, 0);
  TXYZ hi = lo;
  for (const TXYZ& p : Border2D) {
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
  }
  BoundBox2D = {lo, hi};
}

bool TDelone::SetLimits(const TAXYZ& fBorder, double Step, const TXYZ& fZeroPoint, const TXYZ& fNormal,
                        double XAng) {
  // A step that is not positive would divide by zero in the grid; one so fine that the grid
  // would not fit in memory is refused as well. Nothing changes then.
  if (!(Step > 0) || !std::isfinite(Step) || fBorder.empty()) return false;
  TAXYZ border3D = fBorder;
  if (!SamePoint3D(border3D.back(), border3D.front(), kSamePoint)) border3D.push_back(border3D.front());
  TXYZ normal = fNormal;
  NormalizeVector(normal);
  TMatrix4x4 m2{}, m3{};
  BuildLocalFrame(m2, m3, fZeroPoint, normal, XAng);
  TAXYZ border2D = TransformedPoints(border3D, m2);
  double x0 = border2D[0].x, x1 = x0, y0 = border2D[0].y, y1 = y0;
  for (const TXYZ& p : border2D) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  double cx = 0, cy = 0;
  if (!SuperGridSize(x0, x1, Step, cx) || !SuperGridSize(y0, y1, Step, cy)) return false;
  if (!((cx + 1) * (cy + 1) <= kMaxSuperGridNodes)) return false;

  SuperStep = Step;
  Border3D = std::move(border3D);
  ZeroPoint = fZeroPoint;
  Normal = normal;
  Matrix2D = m2;
  Matrix3D = m3;
  Border2D = std::move(border2D);
  BoundsOfBorder2D();
  if (!IsPolygonCCW3D(Border2D)) std::reverse(Border2D.begin(), Border2D.end());
  MakeSuperStructure();
  return true;
}

void TDelone::ResetLimits() {
  if (BorderRibs.empty()) {
    Border2D.resize(1);
    return;
  }
  Border2D.clear();
  for (const TRib* r : BorderRibs) Border2D.push_back(r->Node1->Coord);
  Border2D.push_back(Border2D.front());
  Border3D = TransformedPoints(OffsetPolyline(Border2D, kBorderOffset, false), Matrix3D);
  BoundsOfBorder2D();
  for (const TXYZ& corner : BoundBox2D)
    GrowBox(BoundBox3D[0], BoundBox3D[1], TransformPoint(corner, Matrix3D));
}

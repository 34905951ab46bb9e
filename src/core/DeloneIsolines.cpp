// Isolines of the current value series, traced level by level through the triangles, and the
// per-level isoline styles with their JSON form.

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/CommonFunctions.h"
#include "core/Delone.h"

namespace {

// ---- Tracing one level -----------------------------------------------------------------------

// A crossing of the level through a triangle: the point on the rib and the triangle beyond it.
struct Crossing {
  bool found = false;
  TXYZ point;
  TTriang* beyond = nullptr;
};

class LevelTracer {
 public:
  LevelTracer(const TDelone& field, double v) : field_(field), v_(v) {}

  bool Crossed(const TRib* r) const { return (r->Node1->Val - v_) * (r->Node2->Val - v_) < 0; }
  // A node value of exactly 0 marks a node without a value.
  static bool TouchesEmpty(const TRib* r) { return r->Node1->Val == 0 || r->Node2->Val == 0; }
  // The piece ends at the border and at constraint edges.
  static TTriang* Beyond(const TRib* r) {
    return r->MirrorRib != nullptr && r->tip == 0 ? r->MirrorRib->ParentTriang : nullptr;
  }
  Crossing On(const TRib* r) const { return {true, field_.FindLinValPnt(r->Node1, r->Node2, v_), Beyond(r)}; }

  // The first look at a triangle: its first two crossed ribs in ring order.
  bool FirstLook(const TTriang* t, Crossing& c1, Crossing& c2) const {
    int found = 0;
    for (const TTriRib* l : t->RibLinks()) {
      if (found == 2) break;
      if (!Crossed(l->Rib)) continue;
      if (TouchesEmpty(l->Rib)) break;
      (found == 0 ? c1 : c2) = On(l->Rib);
      ++found;
    }
    return found == 2;
  }

  // The step from P into C: out through the side after or before the entry rib.
  Crossing Step(const TTriang* P, const TTriang* C) const {
    const TTriRib* entry = nullptr;
    for (const TTriRib* lc : C->RibLinks()) {
      for (const TTriRib* lp : P->RibLinks())
        if (lc->Rib->MirrorRib == lp->Rib) entry = lc;
      if (entry != nullptr) break;
    }
    if (entry == nullptr) return {};
    const TRib* exit = nullptr;
    if (Crossed(entry->Next->Rib))
      exit = entry->Next->Rib;
    else if (Crossed(entry->Prev->Rib))
      exit = entry->Prev->Rib;
    if (exit == nullptr || TouchesEmpty(exit)) return {};
    return On(exit);
  }

  // Walks from T into first and on, appending a point per step; true when it came back to a
  // marked triangle (with closedTest) and so closed the piece.
  bool Walk(TTriang* T, TTriang* first, TAXYZ& pts, bool closedTest, int bound) const {
    TTriang* prev = T;
    TTriang* cur = first;
    for (int steps = 0; cur != nullptr && steps < bound; ++steps) {
      const bool closed = closedTest && cur->Marked;
      cur->Marked = true;
      const Crossing c = Step(prev, cur);
      pts.push_back(c.found ? c.point : pts.back());
      if (closed) {
        pts.push_back(pts.front());
        return true;
      }
      prev = cur;
      cur = c.beyond;
    }
    return false;
  }

 private:
  const TDelone& field_;
  double v_;
};

double PieceLength(const TAXYZ& pts, bool inSpace) {
  double length = 0;
  for (size_t k = 0; k + 1 < pts.size(); ++k)
    length += inSpace ? Distance3D(pts[k], pts[k + 1]) : Distance2D(pts[k], pts[k + 1]);
  return length;
}

}  // namespace

TIsoline TDelone::MakeDeloneIsoline(double val) {
  TIsoline result;
  result.val = val;
  result.visible = true;
  for (TTriang* t : TrianglesList) {
    t->Marked = false;
    t->NoSuchVal = false;
  }
  const LevelTracer tracer(*this, val);
  const int bound = TrianglesList.Count() + 2;
  for (TTriang* T : TrianglesList) {
    if (T->Marked || T->NoSuchVal || T->Ribs == nullptr) continue;
    Crossing c1, c2;
    if (!tracer.FirstLook(T, c1, c2)) {
      T->NoSuchVal = true;
      continue;
    }
    T->Marked = true;
    TSingleIsoline piece;
    if (c1.beyond == nullptr && c2.beyond == nullptr) {
      piece.XY = {c1.point, c2.point};
    } else {
      TAXYZ forward{c1.point};
      const bool closed = tracer.Walk(T, c1.beyond, forward, true, bound);
      if (closed) {
        piece.XY = std::move(forward);
      } else {
        // A step without a point repeats the backward walk's own last point, so a backward walk
        // that cannot leave its first triangle ends the piece at P2.
        TAXYZ backward{c2.point};
        tracer.Walk(T, c2.beyond, backward, false, bound);
        piece.XY.assign(backward.rbegin(), backward.rend());
        piece.XY.insert(piece.XY.end(), forward.begin(), forward.end());
      }
    }
    result.Lines.push_back(std::move(piece));
  }
  for (TSingleIsoline& piece : result.Lines) piece.length = PieceLength(piece.XY, is3D);
  return result;
}

bool TDelone::MakeIsolines() {
  const double lo = isManualLimits ? ManualMin : MinVal;
  const double hi = isManualLimits ? ManualMax : MaxVal;
  const double step = IsolinesStep;
  // A step that is not positive would divide by zero, a tiny one would make millions of
  // levels: the previous isolines stay.
  if (!(step > 0) || !std::isfinite(step)) return false;
  const double n = std::floor((hi - lo) / step);
  if (!(n >= 0) || n + 3 > kMaxValueLevels) return false;
  Isolines.clear();
  const double base = std::floor(lo / step) * step;
  for (int i = 0; i <= static_cast<int>(n) + 2; ++i) {
    const double v = i * step + base;
    TIsoline iso = MakeDeloneIsoline(v);
    const TIsolineVisualStyle look = IsolinesVisualStyleByVal(v);
    iso.val = v;
    iso.color = look.Color;
    iso.width = look.width;
    iso.style = look.style;
    iso.visible = look.visible;
    Isolines.push_back(std::move(iso));
  }
  return true;
}

// ---- Styles ----------------------------------------------------------------------------------

TIsolineVisualStyle TDelone::IsolinesVisualStyleByVal(double val) const {
  for (const TIsolineVisualStyle& s : IsolineVisualStyles)
    if (s.val == val) return s;
  return DefaultIsolineVisualStyle;
}

void TDelone::AddIsolinesVisualStyle(const TIsoline& Isol) {
  for (TIsolineVisualStyle& s : IsolineVisualStyles)
    if (s.val == Isol.val) {
      s.Color = Isol.color;
      s.width = Isol.width;
      s.style = Isol.style;
      s.visible = Isol.visible;
      return;
    }
  TIsolineVisualStyle s;
  s.val = Isol.val;
  s.Color = Isol.color;
  s.width = Isol.width;
  s.visible = Isol.visible;
  s.style = Isol.style;
  IsolineVisualStyles.push_back(s);
}

namespace {

// The colour names a style text may carry (the colours written by name).
struct NamedColour {
  const char* name;
  TColor value;
};
constexpr NamedColour kNamedColours[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
};

std::string ColourToText(TColor c) {
  for (const NamedColour& n : kNamedColours)
    if (n.value == c) return n.name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(c));
  return buf;
}

bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == 0;
}

[[noreturn]] void BadStyle(const std::string& what) {
  throw std::runtime_error("Неверный стиль изолинии: " + what);
}

// Each pair is read as text, whatever its JSON type.
std::string PairText(const nlohmann::json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) BadStyle(std::string("нет \"") + key + "\"");
  const nlohmann::json& v = j.at(key);
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) return FloatToStr(v.get<double>());
  BadStyle(key);
}

int PairInt(const nlohmann::json& j, const char* key) {
  int value = 0;
  if (!TryStrToInt(PairText(j, key), value)) BadStyle(key);
  return value;
}

TColor TextToColour(const std::string& text) {
  for (const NamedColour& n : kNamedColours)
    if (EqualNoCase(text, n.name)) return n.value;
  int value = 0;
  if (!TryStrToInt(text, value)) BadStyle("Color");
  return value;
}

bool TextToBool(const std::string& text) {
  if (EqualNoCase(text, "true")) return true;
  if (EqualNoCase(text, "false")) return false;
  int value = 0;
  if (!TryStrToInt(text, value)) BadStyle("Visible");
  return value != 0;
}

}  // namespace

std::string TIsolineVisualStyle::ToJSONString() const {
  nlohmann::ordered_json j;
  j["Value"] = val;
  j["Color"] = ColourToText(Color);
  j["Width"] = width;
  j["Visible"] = visible ? "-1" : "0";
  j["Style"] = style;
  return j.dump();
}

void TIsolineVisualStyle::FromJSONString(const std::string& jsonString) {
  const nlohmann::json j = nlohmann::json::parse(jsonString);
  double value = 0;
  if (j.is_object() && j.contains("Value") && j.at("Value").is_number())
    value = j.at("Value").get<double>();  // a number keeps every bit
  else if (!TryStrToFloat(PairText(j, "Value"), value))
    BadStyle("Value");
  val = value;
  Color = TextToColour(PairText(j, "Color"));
  width = PairInt(j, "Width");
  visible = TextToBool(PairText(j, "Visible"));
  style = PairInt(j, "Style");
}

std::string TDelone::IsolineVisualStylesToJSONString() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const TIsolineVisualStyle& s : IsolineVisualStyles)
    list.push_back(nlohmann::ordered_json::parse(s.ToJSONString()));
  nlohmann::ordered_json j;
  j["IsolineVisualStyles"] = std::move(list);
  return j.dump();
}

void TDelone::IsolineVisualStylesFromJSONString(const std::string& jsonString) {
  if (jsonString.empty()) return;
  const nlohmann::json j = nlohmann::json::parse(jsonString);
  if (!j.is_object() || !j.contains("IsolineVisualStyles") || !j.at("IsolineVisualStyles").is_array())
    BadStyle("нет списка \"IsolineVisualStyles\"");
  const nlohmann::json& list = j.at("IsolineVisualStyles");
  TIsolineVisualStyle zero;
  zero.width = 0;
  zero.visible = false;
  IsolineVisualStyles.assign(list.size(), zero);
  for (size_t i = 0; i < list.size(); ++i) IsolineVisualStyles[i].FromJSONString(list[i].dump());
}

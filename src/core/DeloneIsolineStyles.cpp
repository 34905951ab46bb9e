// The per-level isoline styles of a field: the look-up by level, the update from an edited
// isoline, and their JSON form in the field file.

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "platform/JsonNesting.h"

// Keeps one style per isoline level in a list and moves it to and from JSON. A level's value is
// the key: MakeIsolines asks for the style of each level it traces, and an edited isoline is
// written back under its own value. On saving, each style renders itself and the list wraps the
// results; on loading, each entry goes back through the style's own reader, which throws on a
// missing or unreadable pair. Values are compared exactly, so a level computed as i * step + base
// finds its style when it gives the same double.
TIsolineVisualStyle TDelone::IsolinesVisualStyleByVal(double val) const {
  for (const TIsolineVisualStyle& s : IsolineVisualStyles)
    if (s.val == val) return s;
  return DefaultIsolineVisualStyle;
}

// Overwrites the first entry with the isoline's value, or appends one if there is none, so
// repeated edits of a level do not add duplicates.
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

// ColorConstantName returns an empty name for a colour it has no constant for; such a colour is
// written as hex text.
std::string ColourToText(TColor c) {
  const std::string_view name = ColorConstantName(c);
  return name.empty() ? ColorToHexText(c) : std::string(name);
}

bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  // Both strings must end together: "tru" against "true" stops at i = 3 with 'e' still left in b,
  // so they differ.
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
  // Must come before the is_number test, which also holds for integers. Thus 3 and "3" both reach
  // the caller as "3".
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
  TColor value = 0;
  if (!TryTextToColor(text, value)) BadStyle("Color");
  return value;
}

// Takes true and false in any letter case, or an integer where nonzero means true: "-1" gives
// true, "0" gives false.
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
  // Written as text, not as a JSON boolean; TextToBool reads both forms back.
  j["Visible"] = visible ? "-1" : "0";
  j["Style"] = style;
  return j.dump();
}

void TIsolineVisualStyle::FromJSONString(const std::string& jsonString) {
  platform::RefuseDeepJson(jsonString);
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
  // Each style's text is parsed again so that it nests as an object, not as a quoted string;
  // ordered_json keeps the pairs in the order written.
  for (const TIsolineVisualStyle& s : IsolineVisualStyles)
    list.push_back(nlohmann::ordered_json::parse(s.ToJSONString()));
  nlohmann::ordered_json j;
  j["IsolineVisualStyles"] = std::move(list);
  return j.dump();
}

void TDelone::IsolineVisualStylesFromJSONString(const std::string& jsonString) {
  // Empty text leaves the present styles alone, whereas an empty JSON list clears them.
  if (jsonString.empty()) return;
  // Each style is turned back into text below, which recurses once per level.
  platform::RefuseDeepJson(jsonString);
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

// The sheet's item defaults and view templates. The sheet remembers per item tag the JSON of a
// tagged item and gives it back after a refill; a view template carries those styles with the
// page margins, the user's texts, the legends and the scale bars from one sheet to another.

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/JsonNesting.h"
#include "platform/NumberFormat.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPDrawingScale.h"
#include "views/drawings/GPDrawingText.h"
#include "views/drawings/SheetJson.h"

namespace {

using TTemplatePair = std::pair<std::string, nlohmann::json>;

constexpr const char* kTextGroupKey = "TextGroup";
constexpr const char* kLegendsKey = "Legends";
constexpr const char* kScalesKey = "Scales";
constexpr const char* kMarginKeys[] = {"BorderMMLeft", "BorderMMRight", "BorderMMTop", "BorderMMBottom"};

// A template legend starts with scheme 0, unit height 3 and a column; a template scale bar is
// 10 m long in steps of 2 m; both at the origin until their JSON is read.
constexpr int kTemplateLegendScheme = 0;
constexpr double kTemplateLegendUnit = 3.0;
constexpr double kTemplateScaleLength = 10.0;
constexpr double kTemplateScaleStep = 2.0;

// The pairs of the template's object in the text's order, repeated keys included.
std::vector<TTemplatePair> TemplatePairs(const std::string& text) {
  std::vector<TTemplatePair> pairs;
  std::string key;
  const nlohmann::json::parser_callback_t collect = [&](int depth, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (depth != 1) return true;
    if (event == Event::key) {
      key = parsed.get<std::string>();
    } else if (event == Event::value || event == Event::object_end || event == Event::array_end) {
      pairs.emplace_back(key, parsed);
      return false;
    }
    return true;
  };
  // Each pair's value is copied and later turned back into text, both recursing once per level.
  platform::RefuseDeepJson(text);
  nlohmann::json object;
  try {
    object = nlohmann::json::parse(text, collect);
  } catch (const nlohmann::json::exception& error) {
    throw ESheetJsonError(std::string("Текст шаблона не является JSON: ") + error.what());
  }
  if (!object.is_object()) throw ESheetJsonError("Текст шаблона не является объектом JSON");
  return pairs;
}

// The content of a pair whose value is JSON written into a string.
const std::string& StringContent(const TTemplatePair& pair) {
  if (!pair.second.is_string()) throw ESheetJsonError("Ключ \"" + pair.first + "\": значение не является строкой");
  return pair.second.get_ref<const std::string&>();
}

// The text of a plain value, as a margin is read from it.
std::string ValueText(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string: return value.get<std::string>();
    case nlohmann::json::value_t::number_integer: return std::to_string(value.get<long long>());
    case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<unsigned long long>());
    case nlohmann::json::value_t::number_float: return FloatToStr(value.get<double>());
    default: return {};
  }
}

int* MarginOf(TSheetBorders& borders, const std::string& key) {
  if (key == kMarginKeys[0]) return &borders.Left;
  if (key == kMarginKeys[1]) return &borders.Right;
  if (key == kMarginKeys[2]) return &borders.Top;
  if (key == kMarginKeys[3]) return &borders.Bottom;
  return nullptr;
}

const nlohmann::json& ArrayOf(const TTemplatePair& pair) {
  if (!pair.second.is_array()) throw ESheetJsonError("Ключ \"" + pair.first + "\": значение не является списком");
  return pair.second;
}

// Makes a top-level item of the template, visible, reads the element into it and marks it
// manual; an element that cannot be read leaves the item with what it read, not manual.
template <class Item, class... Args>
void AddTemplateItem(TGDIPPlot& plot, const nlohmann::json& element, Args&&... args) {
  Item& item = MakeDrawingItem<Item>(plot, nullptr, std::forward<Args>(args)...);
  item.visible = true;
  try {
    item.FromJSONString(element.dump(), false);
    item.isManual = true;
  } catch (const std::exception& error) {
    LogDrawingFailure(item.Name, error);
  }
}

}  // namespace

void TGDIPPlot::MakeDefaults() {
  ViewDefaults.clear();
  for (const auto& item : Items) {
    if (item->tag <= 0) continue;
    try {
      ViewDefaults[item->tag] = item->ToJSONString(false);
    } catch (const std::exception& error) {
      LogDrawingFailure(item->Name, error);
    }
  }
}

void TGDIPPlot::SetDefaults() {
  for (const auto& item : Items) {
    if (item->tag <= 0) continue;
    try {
      const auto remembered = ViewDefaults.find(item->tag);
      if (remembered != ViewDefaults.end()) item->FromJSONString(remembered->second, false);
      item->UpdateChilds();
    } catch (const std::exception& error) {
      LogDrawingFailure(item->Name, error);
    }
  }
}

std::string TGDIPPlot::MakeTemplateJSONString() {
  MakeDefaults();
  TSheetJsonWriter writer;
  for (const auto& [tag, style] : ViewDefaults) writer.Text(std::to_string(tag), style);
  writer.Integer(kMarginKeys[0], BordersMM.Left);
  writer.Integer(kMarginKeys[1], BordersMM.Right);
  writer.Integer(kMarginKeys[2], BordersMM.Top);
  writer.Integer(kMarginKeys[3], BordersMM.Bottom);
  std::vector<std::string> legends;
  std::vector<std::string> scales;
  for (const auto& item : Items) {
    if (dynamic_cast<const TGPDrawingTextGroup*>(item.get()) != nullptr)
      writer.Text(kTextGroupKey, item->ToJSONString(false));
    else if (dynamic_cast<const TGPDrawingLegend*>(item.get()) != nullptr)
      legends.push_back(item->ToJSONString(false));
    else if (dynamic_cast<const TGPDrawingScale*>(item.get()) != nullptr)
      scales.push_back(item->ToJSONString(false));
  }
  if (!legends.empty()) writer.Objects(kLegendsKey, legends);
  if (!scales.empty()) writer.Objects(kScalesKey, scales);
  return writer.Result();
}

void TGDIPPlot::SetTemplateJSONString(const std::string& JSContent) {
  ViewDefaults.clear();
  const std::vector<TTemplatePair> pairs = TemplatePairs(JSContent);
  for (const TTemplatePair& pair : pairs) {
    try {
      if (pair.first == kTextGroupKey) {
        ApplyTemplateTexts(StringContent(pair));
      } else if (pair.first == kLegendsKey) {
        for (const nlohmann::json& element : ArrayOf(pair))
          AddTemplateItem<TGPDrawingLegend>(*this, element, kTemplateLegendScheme, TXYZ{0, 0, 0},
                                            kTemplateLegendUnit, true);
      } else if (pair.first == kScalesKey) {
        for (const nlohmann::json& element : ArrayOf(pair))
          AddTemplateItem<TGPDrawingScale>(*this, element, kTemplateScaleLength, kTemplateScaleStep, TXYZ{0, 0, 0});
      } else if (int* margin = MarginOf(BordersMM, pair.first)) {
        *margin = SafeStrToInt(ValueText(pair.second));
      } else {
        int tag = 0;
        if (!TryStrToInt(pair.first, tag)) throw ESheetJsonError("Ключ \"" + pair.first + "\" не является номером");
        ViewDefaults[tag] = StringContent(pair);
      }
    } catch (const std::exception& error) {
      LogDrawingFailure("шаблон, ключ " + pair.first, error);
    }
  }
  SetDefaults();
}

void TGDIPPlot::ApplyTemplateTexts(const std::string& content) {
  if (auto* group = dynamic_cast<TGPDrawingTextGroup*>(GetItemByClassName("TGPDrawingTextGroup"))) {
    group->FromJSONString(content, false);
    return;
  }
  // The new group joins the sheet only when its texts could be read: a group that is not manual
  // would take the user's next texts and lose them with the next refill.
  auto group = std::make_unique<TGPDrawingTextGroup>(this, nullptr);
  group->FromJSONString(content, false);
  group->isManual = true;
  group->visible = true;
  TGPDrawingTextGroup& added = *group;
  AdoptDrawingItem(*this, nullptr, std::move(group));
  added.Name = kUserTextGroupName;
}

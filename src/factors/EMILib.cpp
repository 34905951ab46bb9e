#include "factors/EMILib.h"

#include <algorithm>

#include "platform/NumberFormat.h"

namespace {

constexpr char kValueSeparator = ';';

void FillValues(std::string_view text, std::array<double, kAntDiagrammValueCount>& values) {
  std::size_t index = 0;
  std::size_t begin = 0;
  for (std::size_t end = text.find(kValueSeparator); end != std::string_view::npos && index < values.size();
       begin = end + 1, end = text.find(kValueSeparator, begin)) {
    values[index++] = SafeStrToFloat(text.substr(begin, end - begin));
  }
}

std::string ValuesText(const std::array<double, kAntDiagrammValueCount>& values) {
  std::string text;
  for (double value : values) {
    text += FormatFixed(value, 3);
    text += kValueSeparator;
  }
  return text;
}

template <typename T>
T* TakeOnce(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item, TEmiManager* manager) {
  if (item == nullptr) return nullptr;
  const auto held = std::find_if(list.begin(), list.end(), [&](const auto& it) { return it.get() == item.get(); });
  if (held != list.end()) return item.release();  // the list already owns it
  item->Manager = manager;
  list.push_back(std::move(item));
  return list.back().get();
}

}  // namespace

void TAntDiagramm::FillVertVals(std::string_view valsstr) {
  FillValues(valsstr, VertVals);
}

void TAntDiagramm::FillHorVals(std::string_view valsstr) {
  FillValues(valsstr, HorVals);
}

std::string TAntDiagramm::GenVertValString() const {
  return ValuesText(VertVals);
}

std::string TAntDiagramm::GenHorValString() const {
  return ValuesText(HorVals);
}

TPointAntenna::TPointAntenna(const TXYZ& p) : Position(p) {
  Visible = true;
  IndexInGroup = -1;
}

TEmiCalcPoint::TEmiCalcPoint() {
  Visible = true;
  IndexInGroup = -1;
}

TEmiManager::TEmiManager() {
  Visible = true;
  IndexInGroup = -1;
}

TEmiManager::~TEmiManager() {
  while (!calcPoints_.empty()) calcPoints_.pop_back();  // last first
  while (!sources_.empty()) sources_.pop_back();
}

TPointAntenna* TEmiManager::AddSource(std::unique_ptr<TPointAntenna> Src) {
  return TakeOnce(sources_, std::move(Src), this);
}

TEmiCalcPoint* TEmiManager::AddCalcPoint(std::unique_ptr<TEmiCalcPoint> Cp) {
  return TakeOnce(calcPoints_, std::move(Cp), this);
}

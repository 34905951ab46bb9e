/*
 * Builds and walks the tree of drawing items: drawing, selection and letting go of a deleted
 * object pass from an item down through Childs. Hidden items stop drawing and selection but not
 * ForgetObject, since a hidden child may still hold the object.
 */
#include "views/drawings/CustomDrawingItem.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "views/drawings/GDIPPlot.h"

// Without a sheet the given parent is dropped as well, and the item starts hidden.
TCustomDrawingItem::TCustomDrawingItem(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : ParentPlot(fParentPlot), ParentDrawingItem(fParentPlot != nullptr ? fParentDrawingItem : nullptr),
      visible(fParentPlot != nullptr) {}

TCustomDrawingItem::~TCustomDrawingItem() {
  ClearChilds();
}

std::string TCustomDrawingItem::ToJSONString(bool) const {
  throw ENoJsonForm("Элемент чертежа " + ClassName() + " не имеет формы JSON");
}

void TCustomDrawingItem::FromJSONString(const std::string&, bool) {
  throw ENoJsonForm("Элемент чертежа " + ClassName() + " не имеет формы JSON");
}

// Pops one by one because vector::clear promises no order of destruction.
void TCustomDrawingItem::ClearChilds() {
  while (!Childs.empty()) Childs.pop_back();
}

void TCustomDrawingItem::ForgetObject(const TWorldBasis* obj) noexcept {
  for (const auto& child : Childs) child->ForgetObject(obj);
}

void TCustomDrawingItem::DrawChilds() {
  if (!visible) return;
  try {
    for (const auto& child : Childs)
      if (child->visible) child->Draw();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

// A hidden item returns before its flag changes, so one hidden while selected stays selected
// through UnSelect.
void TCustomDrawingItem::SetSelected(bool value) {
  if (!visible) return;
  selected = value;
  for (const auto& child : Childs) child->SetSelected(value);
}

void TCustomDrawingItem::Select() {
  SetSelected(true);
}

void TCustomDrawingItem::UnSelect() {
  SetSelected(false);
}

std::uint8_t TCustomDrawingItem::AlphaByte() const {
  return AlphaByteOf(Alfa);
}

std::uint8_t AlphaByteOf(double Alfa) {
  // 0.5 gives 127.5, cut to 127. The negated test below also sends NaN to 0, before a cast that
  // would be undefined for it.
  const double alpha = std::trunc(Alfa * 255.0);
  if (!(alpha > 0)) return 0;
  return static_cast<std::uint8_t>(std::min(alpha, 255.0));
}

void TDrawingItemsGroup::Draw() {
  DrawChilds();
}

void TDrawingItemsGroup::UpdateChildsAlfa() {
  for (const auto& child : Childs) child->Alfa = Alfa;
}

void AdoptDrawingItem(TGDIPPlot& plot, TCustomDrawingItem* parent, std::unique_ptr<TCustomDrawingItem> item) {
  // The name is counted before the append: the item joining a list of two becomes "#3", even if an
  // earlier "#3" is still there after a removal.
  auto& list = parent != nullptr ? parent->Childs : plot.Items;
  // Items that take their name from their content (callouts take their text) keep it.
  if (item->Name.empty()) item->Name = "#" + std::to_string(list.size() + 1);
  list.push_back(std::move(item));
}

void LogDrawingFailure(std::string_view where, const std::exception& error) {
  qWarning("drawing sheet: %.*s: %s", static_cast<int>(where.size()), where.data(), error.what());
}

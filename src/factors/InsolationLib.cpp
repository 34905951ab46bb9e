#include "factors/InsolationLib.h"

#include <algorithm>

TMeanSolarDiagramm::TMeanSolarDiagramm() {
  Visible = true;
  IndexInGroup = -1;
}

void TMeanSolarDiagramm::WalkReferences(TReferenceWalk& walk) {
  walk.Field(GapObj);
}

TInsolationManager::TInsolationManager() {
  Visible = true;
  IndexInGroup = -1;
}

TInsolationManager::~TInsolationManager() {
  while (!diagramms_.empty()) diagramms_.pop_back();  // last first
}

TMeanSolarDiagramm* TInsolationManager::AddDiagramm(std::unique_ptr<TMeanSolarDiagramm> dg) {
  if (dg == nullptr) return nullptr;
  dg->ParentWorldObj = ParentWorldObj;
  dg->Manager = this;
  diagramms_.push_back(std::move(dg));
  return diagramms_.back().get();
}

TMeanSolarDiagramm* TInsolationManager::GetDiagramm(int Index) const {
  if (Index < 0 || Index >= DiagrammsCount()) return nullptr;
  return diagramms_[static_cast<std::size_t>(Index)].get();
}

bool TInsolationManager::DeleteDiagramm(TMeanSolarDiagramm* dg) {
  auto it = std::find_if(diagramms_.begin(), diagramms_.end(), [dg](const auto& d) { return d.get() == dg; });
  if (dg == nullptr || it == diagramms_.end()) return false;
  diagramms_.erase(it);
  return true;
}

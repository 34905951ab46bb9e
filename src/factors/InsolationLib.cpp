#include "factors/InsolationLib.h"
#include "core/ObjectLists.h"

#include <algorithm>

TMeanSolarDiagramm::TMeanSolarDiagramm(const TXYZ& aPoint) : SolarPoint(aPoint) {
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
  return TakeOutOf(diagramms_, dg) != nullptr;
}

template <typename T>
void TInsolationManager::PassOn(T TMeanSolarDiagramm::*field, T& own, T value) {
  own = value;
  for (const auto& diagram : diagramms_) (*diagram).*field = value;
}

void TInsolationManager::SetDiagDay(int value) {
  PassOn(&TMeanSolarDiagramm::DiagDay, diagDay_, value);
}

void TInsolationManager::SetLat(double value) {
  PassOn(&TMeanSolarDiagramm::Lat, lat_, value);
}

void TInsolationManager::SetSceneRayLength(double value) {
  PassOn(&TMeanSolarDiagramm::SceneRayLength, sceneRayLength_, value);
}

void TInsolationManager::SetDecretHours(int value) {
  PassOn(&TMeanSolarDiagramm::DecretHours, decretHours_, value);
}

void TInsolationManager::SetTextHeight(double value) {
  PassOn(&TMeanSolarDiagramm::TextHeight, textHeight_, value);
}

void TInsolationManager::SetLineWidth(double value) {
  PassOn(&TMeanSolarDiagramm::LineWidth, lineWidth_, value);
}

void TInsolationManager::SetTextColor(TColor value) {
  PassOn(&TMeanSolarDiagramm::TextColor, textColor_, value);
}

void TInsolationManager::SetLineColor(TColor value) {
  PassOn(&TMeanSolarDiagramm::LineColor, lineColor_, value);
}

void TInsolationManager::SetUseNormativColors(bool value) {
  PassOn(&TMeanSolarDiagramm::UseNormativColors, useNormativColors_, value);
}

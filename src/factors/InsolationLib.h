#pragma once
// Insolation of windows: the insolation diagram of one window or site point (TMeanSolarDiagramm)
// and the world's list of them (TInsolationManager), which owns the diagrams.

#include <memory>
#include <vector>

#include "core/WorldBasis.h"

class TWorld;

class TMeanSolarDiagramm : public TWorldBasis {
 public:
  TMeanSolarDiagramm();
  const char* ClassName() const override { return "TMeanSolarDiagramm"; }
  // The window the diagram belongs to.
  void WalkReferences(TReferenceWalk& walk) override;

  // The window (opening of a room wall) the diagram belongs to; null for a free diagram.
  TWorldBasis* GapObj = nullptr;
  TWorld* ParentWorldObj = nullptr;
  class TInsolationManager* Manager = nullptr;
};

class TInsolationManager : public TWorldBasis {
 public:
  TInsolationManager();
  ~TInsolationManager() override;
  TInsolationManager(const TInsolationManager&) = delete;
  TInsolationManager& operator=(const TInsolationManager&) = delete;
  const char* ClassName() const override { return "TInsolationManager"; }

  TWorld* ParentWorldObj = nullptr;

  // Takes the diagram over (appended); it gets the manager's world and the manager. Returns the
  // listed diagram (null for none).
  TMeanSolarDiagramm* AddDiagramm(std::unique_ptr<TMeanSolarDiagramm> dg);
  int DiagrammsCount() const { return static_cast<int>(diagramms_.size()); }
  // The diagram at the index, null when the index is out of range.
  TMeanSolarDiagramm* GetDiagramm(int Index) const;
  // Takes the diagram out of the list and frees it; a diagram the manager does not hold is not
  // its to free and is left alone. True when it was freed.
  bool DeleteDiagramm(TMeanSolarDiagramm* dg);

 private:
  std::vector<std::unique_ptr<TMeanSolarDiagramm>> diagramms_;
};

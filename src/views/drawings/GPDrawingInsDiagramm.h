#pragma once
// Insolation diagrams on the plan: the item of one window or point diagram
// (TGPDrawingInsDiagramm), a small circle at the diagram's point with its name and insolation
// time beside it and sun-ray callouts where the runs of sun and shade begin and end; and the
// group "Точки инсоляции" (TDrawingInsolationGroup) that carries their common style and copies one
// field of it into every member at a time.

#include <string>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"

class TMeanSolarDiagramm;

class TGPDrawingInsDiagramm : public TCustomDrawingItem {
 public:
  TGPDrawingInsDiagramm(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  TColor SymbolColor = 0x0000FF;
  TColor LineColor = 0x0000FF;
  TColor BorderColor = 0x808080;
  // The label's font; its colour is given to the rays' texts.
  TFont TxtFont;
  int SymbolType = 0;
  // The circle's diameter, the texts' height and the rays' width, in metres of the plane with
  // SizeInMeters, else millimetres of the page.
  double SymbolHeight = 0.15;
  double TextHeight = 0.3;
  bool ShowName = true;
  bool ShowValue = true;
  // The diagram shown, not owned; none draws nothing.
  TMeanSolarDiagramm* diagramm = nullptr;
  double LineWidth = 0.01;
  bool SizeInMeters = true;

  std::string ClassName() const override { return "TGPDrawingInsDiagramm"; }
  // Binds the diagram and takes its style; the rays are not rebuilt. None changes nothing.
  void SetDiagramm(TMeanSolarDiagramm* fDiagramm);
  // The ray callouts anew: two per shaded run, to the first and the last point where its rays
  // were stopped (none when it has no such points); a sunlit run only at the day's ends, towards
  // the sun at its first minute (first run) and at its last (last run).
  void FillRays();
  // The circle, the label "name", "\n\r", "Тинс.= hh:mm", then the rays.
  void Draw() override;
  // A deleted diagram leaves the item without diagram and rays.
  void ForgetObject(const TWorldBasis* obj) noexcept override;
};

class TDrawingInsolationGroup : public TCustomDrawingItem {
 public:
  // The sizes start from the common text height and line width of the world's diagrams.
  TDrawingInsolationGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  TFont TxtFont;
  bool SizeInMeters = true;
  double SymbolHeight = 0;
  double TextHeight = 0;
  double LineWidth = 0;
  bool ShowName = true;
  bool ShowValue = true;

  std::string ClassName() const override { return "TDrawingInsolationGroup"; }
  void Draw() override;
  // Each copies one field into every member, stopping at the first failure; only the line width
  // rebuilds the members' rays.
  void UpdateChildsAlfa();
  void UpdateChildsFont();
  void UpdateChildsLineWidth();
  void UpdateChildsShowName();
  void UpdateChildsShowValue();
  void UpdateChildsSizeInMeters();
  void UpdateChildsSymbolHeight();
  void UpdateChildsTextHeight();

 private:
  template <class Copy>
  void ForEachMember(Copy copy);
};
